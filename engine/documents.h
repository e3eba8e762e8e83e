// Files in the documents directory, read and written whole as text, and strict JSON.
// Every write replaces the file atomically (a temporary in the same folder renamed over it), so a
// failed or interrupted write leaves the old file as it was. Names are plain file names: anything
// that could reach outside the folder is refused. Only regular files are read or replaced, and
// none larger than maxFileBytes is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/regular_file.h"

namespace eng {

class Console;

class Documents {
public:
    // The largest file read: anything larger counts as unreadable.
    static constexpr std::size_t maxFileBytes = std::size_t{1} << 20;

    // Uses `dir` as the documents directory, creating it (and its parents) when missing, each new
    // folder with mode 0700; a folder that cannot be created is no error here: later reads give
    // nothing and writes give false.
    // With a console, the first failed write of the run prints one line naming the folder and
    // the error; the console must outlive this object.
    explicit Documents(std::filesystem::path dir, Console* console = nullptr);

    const std::filesystem::path& dir() const { return dir_; }

    // True for a plain file name: not empty, not "." and without "/", "\\", "..", or a NUL byte.
    static bool isPlainName(std::string_view name);
    // The full path of `name` in the folder; nothing for a name that is not plain.
    std::optional<std::filesystem::path> path(std::string_view name) const;
    // Whether `name` is a regular file in the folder.
    bool exists(std::string_view name) const;

    // Reads `name` whole (see readRegularFile), at most maxFileBytes. A name that is not plain
    // is unreadable.
    FileRead read(std::string_view name) const;
    // The whole content of `name`, byte for byte; nothing when read() does not give ok.
    std::optional<std::string> readText(std::string_view name) const;
    // Replaces `name` with exactly `text`: writes a temporary beside the file, flushes it to disk,
    // renames it over the old file and syncs the folder. The new file has the permissions of the
    // one it replaces; a new one is made 0644 less the umask. A symbolic link of this user's, in a
    // folder nobody else can change, is written through: the temporary goes beside the regular
    // file it leads to and is renamed there, so the link stays. Any other link is replaced by the
    // new file, and what it leads to is untouched. False when the name is not plain, when the
    // name (or a followed link's end) is anything but a regular file or missing, or when any step
    // up to the rename fails; then the temporary is gone and the old file is untouched. False
    // too, writing nothing, for a name kept unchanged (see keepUnchanged).
    bool writeText(std::string_view name, std::string_view text);

    // Keeps `name` as it is for the rest of the run, or until allowChanges(name): writeText of it
    // writes nothing and gives false, and the first such write prints one console line,
    // "not saved", the name and `reason`. For a file this run could not read, whose content
    // would otherwise be lost to what the run saves in its place.
    void keepUnchanged(std::string_view name, std::string reason);
    // Lets writes of `name` through again (it has been read since).
    void allowChanges(std::string_view name);

    // The name a file is kept aside under: `name` followed by ".damaged".
    static std::string asideName(std::string_view name);
    // Renames `name` (the entry itself, a link stays a link) to asideName(name) in the folder,
    // replacing an older one. Empty on success, else the reason.
    std::error_code keepAside(std::string_view name);

    // Removes what a killed write left behind: regular files named "NAME.tmp-PID-N" (this class's
    // temporaries) for each NAME of `names`, whose writing process PID no longer runs or is this
    // very process. For a NAME that is a link writeText follows, the same goes for the
    // temporaries of the file it leads to, in that file's folder. Call it before this process
    // writes any of those names, at start-up; nothing else is touched. The number removed.
    int removeStaleTemporaries(std::span<const std::string> names);

private:
    bool replace(std::string_view name, std::string_view text, std::string& error);

    // A name kept unchanged: why, and whether a skipped write has said so.
    struct Unchanged {
        std::string reason;
        bool reported = false;
    };

    std::filesystem::path dir_;
    Console* console_ = nullptr;
    bool failureReported_ = false;
    std::map<std::string, Unchanged, std::less<>> unchanged_;
    uint64_t tempCounter_ = 0;  // makes temporary names unique within this process
};

// Parses `text` as one strict JSON value: no comments, nothing but white space after it, and no
// NUL byte anywhere.
// Nothing when it does not parse; never throws.
std::optional<nlohmann::json> parseJson(std::string_view text);
// Compact JSON text of `value`; invalid UTF-8 in strings is replaced by U+FFFD rather than failing.
// Nothing when it cannot be encoded; never throws.
std::optional<std::string> encodeJson(const nlohmann::json& value);

}  // namespace eng
