// A fresh game for the benchmarks: a silent runtime on the generated assets and a temporary
// documents folder, an App on it, driven on the virtual clock with touches as a player would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/app.h"
#include "engine/runtime.h"

namespace benchgame {

struct Game {
    std::filesystem::path docs;
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<app::App> app;

    // `profile`, when given, is written as the player's saved profile before the game starts.
    explicit Game(const std::string& profile = "") {
        std::random_device rd;
        docs = std::filesystem::temp_directory_path() / ("bvt-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(docs);
        if (!profile.empty()) std::ofstream(docs / "player") << profile;
        eng::RuntimeOptions o;
        o.assetsDir = BVT_ASSETS_DIR;
        o.documentsDir = docs;
        o.echoConsole = false;
        rt = std::make_unique<eng::Runtime>(o);
        app = std::make_unique<app::App>(*rt);
    }
    ~Game() {
        app.reset();
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void runUntil(int64_t ms) {
        while (rt->now() < ms) rt->runFrame();
    }
    void touch(eng::TouchPhase phase, double x, double y) {
        rt->queueTouch({phase, x, y, x, y, 1});
        rt->runFrame();
    }
    void tap(double x, double y) {
        touch(eng::TouchPhase::began, x, y);
        touch(eng::TouchPhase::ended, x, y);
    }
    // Presses at (x1, y1), moves to (x2, y2) and lets go there, one frame each.
    void fling(double x1, double y1, double x2, double y2) {
        touch(eng::TouchPhase::began, x1, y1);
        touch(eng::TouchPhase::moved, x2, y2);
        touch(eng::TouchPhase::ended, x2, y2);
    }
    // Starts the game and waits on the title screen until its opening tweens are done.
    void toTitle() {
        app->start();
        runUntil(3000);
    }
    // Opens the level-select grid from the title screen and waits until it has grown.
    void openGrid() {
        toTitle();
        tap(512, 410);  // Play
        runUntil(3800);
    }
    // A new player's road into level 1, waiting until the ghost sits on the slingshot.
    void toLevelOne() {
        openGrid();
        tap(62, 174);  // level 1
        runUntil(9000);
    }
    // A new player's road into level 1 and a shot that wins it; ends on the result screen.
    void winLevelOne() {
        toLevelOne();
        fling(210, 518, 150, 500);
        runUntil(12800);
        tap(600, 300);  // tap to continue: the result opens
    }
};

}  // namespace benchgame
