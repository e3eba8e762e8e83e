// The world's pictures where they meet the level's layout: nothing but sky where the camera
// brings a background under the HUD, and slingshot struts whose tips carry the bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "level/level_fixture.h"
#include "tools/picture_pixels.h"

namespace {

const std::filesystem::path kAssets = BVT_ASSETS_DIR;

// The HUD's score and move icons cover content y 0 to 90. A background is 1068 rows high and
// centred at world y 384, so its top row lies at world y -150; the camera scales the world by 1
// to 1.1 about the content origin, so the HUD covers rows 150 to 240 at most. Ten rows more on
// each side, every column: any column can come under the HUD as the camera pans.
constexpr int kHudBandTop = 140, kHudBandBottom = 250;

// The sky is a vertical gradient, so a row of the band that holds anything else (a cloud, the
// moon or its glow, a star) is not one colour.
TEST(WorldArt, BackgroundsShowOnlySkyWhereTheHudStands) {
    constexpr int tolerance = 2;  // per channel, within a row
    for (const char* file : {"background1.png", "background2.png", "altbackground1.png", "altbackground2.png"}) {
        SCOPED_TRACE(file);
        const art_test::Picture picture(kAssets / file);
        ASSERT_TRUE(picture.loaded()) << IMG_GetError();
        ASSERT_GT(picture.height(), kHudBandBottom);
        int rowsWithMore = 0, firstRow = -1, firstColumn = -1;
        for (int y = kHudBandTop; y <= kHudBandBottom; ++y) {
            const art_test::Rgba sky = picture.at(0, y);
            for (int x = 0; x < picture.width(); ++x) {
                const art_test::Rgba p = picture.at(x, y);
                if (std::abs(p.r - sky.r) > tolerance || std::abs(p.g - sky.g) > tolerance ||
                    std::abs(p.b - sky.b) > tolerance) {
                    if (rowsWithMore++ == 0) firstRow = y, firstColumn = x;
                    break;
                }
            }
        }
        EXPECT_EQ(rowsWithMore, 0) << "rows of the HUD band holding more than the sky, the first at row " << firstRow
                                   << ", column " << firstColumn;
    }
}

class StrutArt : public ::testing::Test, public leveltest::LevelHarness {};

// Each band runs from the projectile to a fixed anchor; the strut behind it must end there, so
// that the band is tied to the wood, not to the air above or beside it. The struts are drawn at
// their pictures' own size, centred on their positions and scaled about them.
TEST_F(StrutArt, EachStrutsTipEndsAtItsBandsAnchor) {
    constexpr double tolerance = 6;  // content units from the tip's top to the anchor
    enterLevelArmed(2);
    level::Level1& l = lvl();
    touch(eng::TouchPhase::began, 210, 518);
    touch(eng::TouchPhase::moved, 150, 500);  // pulled back: both bands drawn
    ASSERT_TRUE(l.myLineBack && l.myLine);
    struct Case {
        const char* what;
        std::shared_ptr<eng::Image> strut;
        std::shared_ptr<eng::Line> band;
    };
    for (const Case& c : {Case{"back strut and band", l.strutBack, l.myLineBack},
                          Case{"front strut and band", l.strutFront, l.myLine}}) {
        SCOPED_TRACE(c.what);
        const art_test::Picture picture(kAssets / c.strut->file());
        ASSERT_TRUE(picture.loaded()) << IMG_GetError();
        ASSERT_EQ(c.strut->imageWidth(), picture.width());
        ASSERT_EQ(c.strut->imageHeight(), picture.height());
        const double scale = c.strut->xScale();
        ASSERT_EQ(c.strut->yScale(), scale);
        // World point of a point of the picture, in pixels from its top left corner, and back.
        auto toWorld = [&](double u, double v) {
            return eng::Vec2{c.strut->x() + (u - picture.width() / 2.0) * scale,
                             c.strut->y() + (v - picture.height() / 2.0) * scale};
        };
        const eng::Vec2 anchor{c.band->x() + c.band->end().x, c.band->y() + c.band->end().y};
        const double u = (anchor.x - c.strut->x()) / scale + picture.width() / 2.0;
        const double v = (anchor.y - c.strut->y()) / scale + picture.height() / 2.0;
        EXPECT_GE(picture.at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v))).a, 128)
            << "the band's anchor (" << anchor.x << ", " << anchor.y << ") lies off the strut";

        // The tip: the middle of the strut's topmost row of opaque pixels, at the row's top edge.
        int top = -1;
        double sumX = 0, count = 0;
        for (int y = 0; y < picture.height() && top < 0; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.at(x, y).a < 128) continue;
                top = y;
                sumX += x + 0.5;
                ++count;
            }
        }
        ASSERT_GE(top, 0) << "the strut's picture is empty";
        const eng::Vec2 tip = toWorld(sumX / count, top);
        EXPECT_LE(std::hypot(tip.x - anchor.x, tip.y - anchor.y), tolerance)
            << "tip at (" << tip.x << ", " << tip.y << "), anchor at (" << anchor.x << ", " << anchor.y << ")";
    }
}

}  // namespace
