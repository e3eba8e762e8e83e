/*
 * Turns the argument list into one CommandLine value and works out two folders from the
 * environment and the system. parseCommandLine walks the arguments once from left to right, taking
 * option values through a local helper and stopping at the first error, which it reports in the
 * result's error text. The folder lookup is separate from parsing: defaultDocumentsDir tries
 * environment variables first and the password entry last, taking only absolute paths.
 */
#include "engine/command_line.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace eng {

namespace {
template <typename T>
bool toNumber(const std::string& s, T& out) {
    // from_chars stops at the first character it cannot use, so the end pointer is compared too:
    // "12x" parses 12 but is refused. An empty string, a leading space or "+", and a value too
    // large for T fail as well, as does "-1" for the unsigned seed.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value, so the loop never reads it as an option; the next argument is
        // taken even when it starts with "--".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                cl.error = "missing value after " + a;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
            break;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            auto v = value();
            if (v && (!toNumber(*v, cl.frames) || cl.frames < 0 || cl.frames > maxFrames)) cl.error = "bad --frames " + *v;
        } else if (a == "--script") {
            if (auto v = value()) cl.script = *v;
        } else if (a == "--screenshot") {
            if (auto v = value()) {
                auto colon = v->find(':');
                int64_t ms = 0;
                // Splits at the first colon, so the file name may hold more: "1500:a:b.png" gives
                // 1500 and "a:b.png". The npos test must come first, since colon + 1 would wrap to
                // 0.
                if (colon == std::string::npos || !toNumber(v->substr(0, colon), ms) || ms < 0 || ms > maxRunMs ||
                    colon + 1 >= v->size())
                    cl.error = "bad --screenshot " + *v + " (want MS:FILE)";
                else
                    cl.screenshots.emplace_back(ms, v->substr(colon + 1));
            }
        } else if (a == "--data-dir") {
            if (auto v = value()) {
                if (v->empty()) cl.error = "bad --data-dir (an empty name)";
                else cl.dataDir = *v;
            }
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

namespace {

// An environment variable that names an absolute folder; empty or relative ones count as unset.
std::optional<std::filesystem::path> folderVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// The home folder of the user's password entry, when it has an absolute one.
std::optional<std::filesystem::path> passwordHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = ::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found);
        // A buffer that is too small doubles until it reaches 1 MiB; ERANGE after that ends as no
        // home folder.
        if (rc == ERANGE && buf.size() < (std::size_t{1} << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        if (rc != 0 || !found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
        // pw_dir points into buf, so the path is copied before buf goes away.
        std::filesystem::path home(found->pw_dir);
        if (!home.is_absolute()) return std::nullopt;
        return home;
    }
}

}  // namespace

std::optional<std::filesystem::path> defaultDocumentsDir() {
    std::optional<std::filesystem::path> base = folderVariable("XDG_DATA_HOME");
    if (!base) {
        std::optional<std::filesystem::path> home = folderVariable("HOME");
        if (!home) home = passwordHome();
        if (!home) return std::nullopt;
        base = *home / ".local" / "share";
    }
    return *base / "brakel" / "brakel-vs-tovin";
}

std::filesystem::path executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace eng
