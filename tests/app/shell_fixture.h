// A fresh game on the virtual clock: a runtime on the generated assets and a new documents
// folder, an App on it, driven frame by frame with queued touches.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/audio.h"
#include "engine/runtime.h"

namespace shell_test {

namespace fs = std::filesystem;

// A new, empty folder under the system's temporary folder.
inline fs::path freshDir() {
    std::string pattern = (fs::temp_directory_path() / "bvt-shell-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return fs::path(pattern);
}

inline std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

class Game {
public:
    // A runtime on `documents` (a fresh folder when empty) and an App on it, not yet started.
    explicit Game(std::optional<fs::path> documents = std::nullopt) : docs(documents ? *documents : freshDir()) {
        eng::RuntimeOptions options;
        options.assetsDir = BVT_ASSETS_DIR;
        options.documentsDir = docs;
        options.echoConsole = false;
        rt = std::make_unique<eng::Runtime>(options);
        app = std::make_unique<app::App>(*rt);
    }
    ~Game() {
        app.reset();
        rt.reset();
        std::error_code ec;
        fs::remove_all(docs, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    fs::path playerFile() const { return docs / "player"; }

    // Runs frames until one that starts at `ms` or later has run.
    void runUntil(int64_t ms) {
        do rt->runFrame();
        while (rt->now() < ms);
    }
    void runFor(int64_t ms) { runUntil(rt->now() + ms); }
    // Runs every frame that starts before `ms` (the clock never pauses in these tests).
    void runBefore(int64_t ms) {
        while (static_cast<int64_t>(rt->framesRun() * 1000 / 60) < ms) rt->runFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->runFrame();
    }
    // A click at (x, y): the touch begins in one frame and ends (with the tap) in the next.
    void tap(double x, double y) {
        rt->queueTouch({eng::TouchPhase::began, x, y, x, y, 7});
        rt->runFrame();
        rt->queueTouch({eng::TouchPhase::ended, x, y, x, y, 7});
        rt->runFrame();
    }
    const std::string& scene() const { return rt->scenes().currentName(); }
    // How often `file` was asked to play so far.
    std::size_t plays(const std::string& file) const {
        std::size_t n = 0;
        for (const auto& p : rt->audio().plays()) n += p.file == file;
        return n;
    }

    fs::path docs;
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<app::App> app;
};

}  // namespace shell_test
