// The HUD's white score stays legible over the sky: after a shot of level 2, whose camera has
// followed the projectile over to the structure, every pixel of the digits stands on sky dark
// enough to show white, and each character shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/letterbox.h"
#include "engine/screenshot_probe.h"
#include "level/level_fixture.h"
#include "tools/picture_pixels.h"

namespace {

using art_test::Picture;
using art_test::Rgba;

class HudScoreArt : public ::testing::Test, public leveltest::LevelHarness {};

TEST_F(HudScoreArt, TheScoreAfterAShotOfLevelTwoReadsAgainstTheSky) {
    // White on the plain day sky under the HUD gives 2.2 to 2.3; on a cloud or a pale moon 1.0 to 1.4.
    constexpr double minContrast = 2.0;
    const std::filesystem::path dir = shot_test::shotsDir(docs());
    enterLevelArmed(2);
    drag(210, 518, 150, 498);  // a full shot into the structure
    ASSERT_TRUE(runUntilTrue([this] { return lvl().awaitingTap; }, 8000));
    level::Level1& l = lvl();
    ASSERT_TRUE(runUntilTrue([&l] { return l.scoreText->xScale() == 0.5; }, 2000));
    ASSERT_NE(l.levelScore, 0);
    ASSERT_TRUE(screenshot(dir / "level2-score-after-shot.png"));
    // The same frame without the score: the sky behind it.
    l.scoreText->setVisible(false);
    ASSERT_TRUE(screenshot(dir / "level2-sky-behind-score.png"));
    l.scoreText->setVisible(true);
    const Picture shot(dir / "level2-score-after-shot.png"), sky(dir / "level2-sky-behind-score.png");
    ASSERT_TRUE(shot.loaded() && sky.loaded()) << IMG_GetError();

    // The score's box in window pixels.
    const eng::Letterbox box = eng::Letterbox::fit(shot.width(), shot.height());
    const double halfW = l.scoreText->width() * l.scoreText->xScale() / 2;
    const double halfH = l.scoreText->height() * l.scoreText->yScale() / 2;
    const eng::Vec2 topLeft = box.toWindow({l.scoreText->x() - halfW, l.scoreText->y() - halfH});
    const eng::Vec2 bottomRight = box.toWindow({l.scoreText->x() + halfW, l.scoreText->y() + halfH});
    const int left = static_cast<int>(std::floor(topLeft.x)), right = static_cast<int>(std::ceil(bottomRight.x));
    const int top = static_cast<int>(std::floor(topLeft.y)), bottom = static_cast<int>(std::ceil(bottomRight.y));
    ASSERT_GT(right - left, 10);

    const Rgba white{255, 255, 255, 255};
    auto nearWhite = [](Rgba c) { return std::min({c.r, c.g, c.b}) >= 240; };
    auto differs = [](Rgba a, Rgba b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) >= 48;
    };
    double worst = 21;
    int worstX = -1, worstY = -1;
    std::vector<bool> drawnColumn;
    for (int x = left; x < right; ++x) {
        bool drawn = false;
        for (int y = top; y < bottom; ++y) {
            const Rgba seen = shot.at(x, y), behind = sky.at(x, y);
            drawn = drawn || differs(seen, behind);
            if (!nearWhite(seen)) continue;
            if (const double c = art_test::contrast(white, behind); c < worst) worst = c, worstX = x, worstY = y;
        }
        drawnColumn.push_back(drawn);
    }
    EXPECT_GE(worst, minContrast) << "a digit's pixel stands on pale sky at window pixel (" << worstX << ", " << worstY
                                  << ")";
    // Each character is a run of columns where the score changes the picture, so a digit lost
    // in a cloud merges with its neighbours or goes missing.
    int runs = 0;
    for (std::size_t i = 0; i < drawnColumn.size(); ++i) runs += drawnColumn[i] && (i == 0 || !drawnColumn[i - 1]);
    EXPECT_EQ(runs, static_cast<int>(l.scoreText->text().size())) << "score " << l.scoreText->text();
}

}  // namespace
