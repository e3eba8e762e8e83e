// A particle engine on a fake clock and a scripted random source, with a display whose assets
// folder holds tiny PNGs under the names the game's bursts use.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classes/ParticleZindle.h"
#include "engine/console.h"
#include "engine/display.h"
#include "engine/image_library.h"

namespace particles::testing {

// A valid 1 x 1 RGBA PNG.
inline const unsigned char onePixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// A fresh folder holding the images; removed with the object.
class AssetFolder {
public:
    AssetFolder() {
        static int serial = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "bvt-particles-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" +
                           (test ? test->name() : "x");
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / name;
        for (const char* file : {"image/c2.png", "image/p2.png", "image/s1.png", "image/s2.png", "image/s3.png",
                                 "a.png", "b.png", "c.png"}) {
            std::filesystem::path path = dir_ / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(onePixelPng), sizeof onePixelPng);
        }
    }
    ~AssetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// The raw bits whose random fraction is `f` (0 <= f < 1, a multiple of 2^-53).
inline std::uint64_t bitsFor(double f) { return static_cast<std::uint64_t>(f * 0x1.0p53) << 11; }

class ParticleTest : public ::testing::Test {
protected:
    AssetFolder assets;
    eng::Console console{false};
    eng::ImageLibrary images{assets.dir(), console};
    eng::Display display{images, nullptr};
    std::int64_t now = 0;
    // Fractions handed out in turn; 0 once they run out.
    std::vector<double> fractions;
    std::size_t nextFraction = 0;
    ParticleZindle engine{display, console, [this] { return now; },
                          [this] { return bitsFor(nextFraction < fractions.size() ? fractions[nextFraction++] : 0.0); }};
    eng::GroupPtr group = display.newGroup();

    // Advances the clock by `ms` and runs the frame step.
    void frame(std::int64_t ms) {
        now += ms;
        engine.enterFrame();
    }
    // An emitter pooled under `name` at (x, y) with `rotation`, its particles going into `group`.
    std::shared_ptr<Emitter> emitter(const std::string& name, double x = 100, double y = 100, double rotation = 0) {
        auto e = engine.newEmitter({.name = name, .x = x, .y = y, .rotation = rotation});
        e->setParentGroup(group);
        return e;
    }
    // A type whose particles are 4 x 4 images of "a.png", laid over `prop`.
    std::shared_ptr<ParticleType> imageType(const std::string& name, ParticlePropsPatch prop = {}) {
        if (!prop.lifeTime) prop.lifeTime = 10000;
        if (!prop.imagePath) prop.imagePath = FileList{"a.png"};
        prop.imageWidth = 4;
        prop.imageHeight = 4;
        return engine.newParticleType(name, prop);
    }
    std::size_t live() const { return engine.activeParticles().size(); }
    const EmissionLink& link(std::size_t i = 0) const { return engine.links().at(i); }
};

}  // namespace particles::testing
