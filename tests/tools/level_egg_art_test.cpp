// The white level numbers of the level-select grid read on every open egg: wherever a number
// stands, as the grid lays it out, each pixel of the egg's picture beneath it gives white a
// contrast of at least 3:1, the common floor for large text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/documents.h"
#include "scenes/mainmenu.h"
#include "tools/picture_pixels.h"

namespace {

// A number's box in the pixels of its egg's 70 x 70 picture.
struct NumberBox {
    int level;
    eng::Box box;
};

// Opens the grid with every level open and reads where each number stands on its egg.
std::vector<NumberBox> numberBoxesOnTheGrid() {
    const auto docs = shell_test::freshDir();
    app::Player everyLevelWon;
    for (auto& record : everyLevelWon.levels) record.highScore = 1'000'000;
    eng::Documents(docs).writeText("player", *eng::encodeJson(app::profileToJson(everyLevelWon)));
    shell_test::Game g(docs);
    g.app->start();
    g.runUntil(1700);
    g.tap(512, 410);  // Play, once it has dropped into place
    g.runFor(700);    // the grid has grown to its full size
    auto* menu = dynamic_cast<scenes::MainMenu*>(g.rt->scenes().current());
    EXPECT_TRUE(menu && menu->Button);
    std::vector<NumberBox> boxes;
    if (!menu || !menu->Button) return boxes;
    for (int n = 1; n <= 21; ++n) {
        auto level = std::static_pointer_cast<eng::Group>(menu->Button->child(static_cast<std::size_t>(n - 1)));
        auto egg = std::dynamic_pointer_cast<eng::Image>(level->child(0));
        auto number = level->numChildren() > 1 ? std::dynamic_pointer_cast<eng::Text>(level->child(1)) : nullptr;
        EXPECT_TRUE(egg && number && number->text() == std::to_string(n)) << "level " << n << " is not open";
        if (!egg || !number) continue;
        const eng::Box e = egg->contentBounds(), t = number->contentBounds();
        const double sx = 70 / (e.xMax - e.xMin), sy = 70 / (e.yMax - e.yMin);
        boxes.push_back({n, {(t.xMin - e.xMin) * sx, (t.yMin - e.yMin) * sy, (t.xMax - e.xMin) * sx,
                             (t.yMax - e.yMin) * sy}});
    }
    return boxes;
}

double contrastWithWhite(const art_test::Rgba& p) { return art_test::contrast(p, {255, 255, 255, 255}); }

class LevelEggArt : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { boxes_ = numberBoxesOnTheGrid(); }
    static std::vector<NumberBox> boxes_;
};

std::vector<NumberBox> LevelEggArt::boxes_;

TEST_P(LevelEggArt, WhiteNumbersHaveContrastWhereTheyStand) {
    ASSERT_EQ(boxes_.size(), 21u);
    const art_test::Picture egg(std::filesystem::path(BVT_ASSETS_DIR) / GetParam());
    ASSERT_TRUE(egg.loaded()) << IMG_GetError();
    ASSERT_EQ(egg.width(), 70);
    ASSERT_EQ(egg.height(), 70);
    double worst = 21;
    std::string where;
    for (const NumberBox& number : boxes_) {
        const eng::Box& b = number.box;
        const std::string level = "level " + std::to_string(number.level);
        ASSERT_TRUE(b.xMin >= 0 && b.yMin >= 0 && b.xMax <= 70 && b.yMax <= 70) << level << " stands off the picture";
        int painted = 0, pixels = 0;
        // Every pixel whose centre lies under the number, in the egg's own colour however much of
        // the pixel the egg covers.
        for (int y = static_cast<int>(std::ceil(b.yMin - 0.5)); y + 0.5 <= b.yMax; ++y) {
            for (int x = static_cast<int>(std::ceil(b.xMin - 0.5)); x + 0.5 <= b.xMax; ++x) {
                ++pixels;
                const art_test::Rgba p = egg.at(x, y);
                if (p.a == 0) continue;
                ++painted;
                if (const double c = contrastWithWhite(p); c < worst) {
                    worst = c;
                    where = level + ", pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        EXPECT_GE(painted, pixels * 9 / 10) << level << " stands off the egg";
    }
    EXPECT_GE(worst, 3.0) << "white on " << where;
}

INSTANTIATE_TEST_SUITE_P(OpenEggs, LevelEggArt,
                         ::testing::Values("level_egg_2.png", "level_egg_3.png", "level_egg_4.png"),
                         [](const auto& info) { return std::string(info.param).substr(10, 1); });

}  // namespace
