// utils: tables to JSON files in the documents directory and back, and two console dumps.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Runtime;
}

namespace app {

// What was found under a documents file name.
enum class FileState {
    usable,       // read, and its content is what the caller wants
    missing,      // no such file
    keptAside,    // it exists but could not be read or used: moved aside to "NAME.damaged"
    leftInPlace,  // not a regular file (a folder, FIFO, device, socket), or reading it failed
                  // for a reason that may pass (too many open files): left as it is
    stuck,        // it could not be read or used, and moving it aside failed: it is still there
};

struct DataFile {
    FileState state = FileState::missing;
    std::string text;  // the content, when usable
};

struct LoadedTable {
    std::optional<nlohmann::json> table;  // the decoded JSON, when the file was usable
    FileState file = FileState::missing;
};

class Utils {
public:
    explicit Utils(eng::Runtime& runtime) : runtime_(runtime) {}

    // Writes `table` as JSON to the documents file `fileName`, atomically. True on success;
    // false (leaving the old file as it was) when encoding, writing or replacing fails.
    bool saveTable(const nlohmann::json& table, const std::string& fileName) const;
    // The decoded JSON of the documents file `fileName`, or nothing when the file cannot be
    // read or is not valid JSON; the file is only read, whatever it holds.
    std::optional<nlohmann::json> loadTable(const std::string& fileName) const;
    // loadTable for a file the caller replaces when it is unusable (the profile at start-up),
    // telling what was found: a file that cannot be read, is too large or is not JSON is kept
    // aside (see readUsableFile).
    LoadedTable readTable(const std::string& fileName) const;
    // Reads the documents file `fileName`. A file that its permissions keep from being read, is
    // larger than the documents' limit, or whose text `usable` refuses (`refusal` says why, for the
    // console), is moved aside to "NAME.damaged" (replacing an older one) so nothing is lost when
    // the caller writes a fresh one; anything but a regular file, and a file whose read failed for
    // a reason that may pass, is left in place. Each of these prints one console line. What is
    // left in place or stuck is not replaced for the rest of the run (saves of it are skipped,
    // see Documents::keepUnchanged) unless a later read finds it usable, missing or kept aside.
    DataFile readUsableFile(const std::string& fileName, const std::function<bool(const std::string&)>& usable,
                            const std::string& refusal) const;
    // One console line per entry: key, tab, value (an inner table shows its values).
    void printTable(const nlohmann::json& table) const;
    // "MEMORY = %.3f KB" of the process, a tab, "TEXTURE = " texture memory in MiB.
    void printMemoryUsed() const;

private:
    // readUsableFile without its effect on later saves.
    DataFile findUsableFile(const std::string& fileName, const std::function<bool(const std::string&)>& usable,
                            const std::string& refusal) const;

    eng::Runtime& runtime_;
};

}  // namespace app
