#include "engine/command_line.h"

#include <charconv>

namespace eng {

namespace {
template <typename T>
bool toNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                cl.error = "missing value after " + a;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            auto v = value();
            if (v && (!toNumber(*v, cl.frames) || cl.frames < 0)) cl.error = "bad --frames " + *v;
        } else if (a == "--script") {
            if (auto v = value()) cl.script = *v;
        } else if (a == "--screenshot") {
            if (auto v = value()) {
                auto colon = v->find(':');
                int64_t ms = 0;
                if (colon == std::string::npos || !toNumber(v->substr(0, colon), ms) || colon + 1 >= v->size())
                    cl.error = "bad --screenshot " + *v + " (want MS:FILE)";
                else
                    cl.screenshots.emplace_back(ms, v->substr(colon + 1));
            }
        } else if (a == "--data-dir") {
            if (auto v = value()) cl.dataDir = *v;
        } else if (a == "--assets") {
            if (auto v = value()) cl.assetsDir = *v;
        } else if (a == "--seed") {
            auto v = value();
            if (v && !toNumber(*v, cl.seed)) cl.error = "bad --seed " + *v;
        } else {
            cl.error = "unknown option " + a;
        }
        if (!cl.error.empty()) break;
    }
    return cl;
}

}  // namespace eng

#include <SDL.h>

namespace eng {

std::filesystem::path defaultDocumentsDir() {
    if (char* p = SDL_GetPrefPath("brakel", "brakel-vs-tovin")) {
        std::filesystem::path out(p);
        SDL_free(p);
        return out;
    }
    return std::filesystem::temp_directory_path() / "brakel-vs-tovin";
}

std::filesystem::path executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace eng
