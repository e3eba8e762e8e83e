// Files in the documents directory, read and written whole as text, and strict JSON.
// Every write replaces the file atomically (a temporary in the same folder renamed over it), so a
// failed or interrupted write leaves the old file as it was. Names are plain file names: anything
// that could reach outside the folder is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Documents {
public:
    // Uses `dir` as the documents directory, creating it (and its parents) when missing; a folder
    // that cannot be created is no error here: later reads give nothing and writes give false.
    explicit Documents(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }

    // True for a plain file name: not empty, not "." and without "/", "\\", "..", or a NUL byte.
    static bool isPlainName(std::string_view name);
    // The full path of `name` in the folder; nothing for a name that is not plain.
    std::optional<std::filesystem::path> path(std::string_view name) const;
    // Whether `name` is a regular file in the folder.
    bool exists(std::string_view name) const;

    // The whole content of `name`, byte for byte; nothing when it is missing, not a regular file,
    // unreadable, or the name is not plain.
    std::optional<std::string> readText(std::string_view name) const;
    // Replaces `name` with exactly `text`: writes a temporary in the folder, flushes it to disk,
    // renames it over the old file and syncs the folder. False when the name is not plain or any
    // step up to the rename fails; then the temporary is gone and the old file is untouched.
    bool writeText(std::string_view name, std::string_view text);

private:
    std::filesystem::path dir_;
    uint64_t tempCounter_ = 0;  // makes temporary names unique within this process
};

// Parses `text` as one strict JSON value: no comments, nothing but white space after it.
// Nothing when it does not parse; never throws.
std::optional<nlohmann::json> parseJson(std::string_view text);
// Compact JSON text of `value`; invalid UTF-8 in strings is replaced by U+FFFD rather than failing.
// Nothing when it cannot be encoded; never throws.
std::optional<std::string> encodeJson(const nlohmann::json& value);

}  // namespace eng
