// The game's command line:
//   brakel-vs-tovin [--headless --frames N [--script FILE] [--screenshot MS:FILE]...]
//                   [--data-dir DIR] [--assets DIR] [--seed N]
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct CommandLine {
    bool headless = false;
    int64_t frames = 0;
    std::optional<std::filesystem::path> script;
    std::vector<std::pair<int64_t, std::filesystem::path>> screenshots;  // at ms, file
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    uint64_t seed = 1;
    std::string error;  // non-empty when the line could not be read
};

CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace eng

namespace eng {

// SDL's preferences folder for the game (created if needed), e.g. ~/.local/share/brakel/brakel-vs-tovin/.
std::filesystem::path defaultDocumentsDir();
// The folder that holds the running program.
std::filesystem::path executableDir();

}  // namespace eng
