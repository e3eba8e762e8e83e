// The world's pictures where they meet the level's layout: nothing but sky where the camera
// brings a background under the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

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

}  // namespace
