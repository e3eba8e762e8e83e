// The game's command line:
//   brakel-vs-tovin [--headless --frames N [--script FILE] [--screenshot MS:FILE]...]
//                   [--data-dir DIR] [--assets DIR] [--seed N]
//   brakel-vs-tovin --help | -h
#pragma once

#include <cstdint>
#include <climits>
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
    bool help = false;  // --help or -h: show the usage and run nothing; what follows is not read
    std::string error;  // non-empty when the line could not be read
};

// The longest headless run: frame i starts at i * 1000 / 60 ms, which must not overflow.
constexpr int64_t maxFrames = INT64_MAX / 1000;
// The latest time any run can reach; script times, durations and screenshot times lie within it.
constexpr int64_t maxRunMs = (maxFrames - 1) * 1000 / 60;

CommandLine parseCommandLine(int argc, const char* const* argv);

// The game's data folder under the user's home, as SDL's preferences folder lies on Linux:
// $XDG_DATA_HOME/brakel/brakel-vs-tovin, else $HOME/.local/share/brakel/brakel-vs-tovin, where
// the home folder comes from the user's password entry when HOME is not set. Empty or relative
// variables count as not set. Nothing when there is no home folder at all: the caller must be
// given one (never a shared folder such as the temporary directory). Not created here.
std::optional<std::filesystem::path> defaultDocumentsDir();
// The folder that holds the running program.
std::filesystem::path executableDir();

}  // namespace eng
