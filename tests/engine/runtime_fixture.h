// A runtime on a fresh temporary documents folder, silent, for engine tests.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/runtime.h"

namespace enginetest {

// A random suffix keeps tests that run side by side out of each other's documents.
inline std::filesystem::path freshDir(const std::string& stem) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct RuntimeFixture {
    // Must stay declared above rt: members are built in declaration order, and rt's options take
    // this path.
    std::filesystem::path docs = freshDir("bvt-engine");
    eng::Runtime rt{eng::RuntimeOptions{BVT_ASSETS_DIR, docs, false, false, 1366, 768, 1}};

    ~RuntimeFixture() {
        // Passing an error code keeps a failed removal from throwing out of the destructor, which
        // would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.runFrame();
    }
    void touch(eng::TouchPhase phase, double x, double y, int id = 1) {
        rt.queueTouch({phase, x, y, x, y, id});
        rt.runFrame();
    }
};

}  // namespace enginetest
