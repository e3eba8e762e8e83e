// utils: tables to JSON files in the documents directory and back, and two console dumps.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Runtime;
}

namespace app {

class Utils {
public:
    explicit Utils(eng::Runtime& runtime) : runtime_(runtime) {}

    // Writes `table` as JSON to the documents file `fileName`, atomically. True on success;
    // false (leaving the old file as it was) when encoding, writing or replacing fails.
    bool saveTable(const nlohmann::json& table, const std::string& fileName) const;
    // The decoded JSON of the documents file `fileName`, or nothing when the file cannot be
    // read or is not valid JSON.
    std::optional<nlohmann::json> loadTable(const std::string& fileName) const;
    // One console line per entry: key, tab, value (an inner table shows its values).
    void printTable(const nlohmann::json& table) const;
    // "MEMORY = %.3f KB" of the process, a tab, "TEXTURE = " texture memory in MiB.
    void printMemoryUsed() const;

private:
    eng::Runtime& runtime_;
};

}  // namespace app
