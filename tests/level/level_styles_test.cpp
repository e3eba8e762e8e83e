#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_records.h"
#include "level/styles/styles.h"

namespace level {
namespace {

using styles::story1, styles::story2, styles::story3, styles::story4, styles::story5,
    styles::story6, styles::story7, styles::story8, styles::story9, styles::story10,
    styles::story11, styles::story12, styles::story13, styles::story14, styles::story15,
    styles::story16, styles::story17, styles::story18, styles::story19;

// Piece and monster counts as the level descriptions state them in words, so a dropped or
// doubled row shows up even where monsterCount was copied along with it.
struct StyleCase {
    int number;
    const LevelStyle* style;
    std::size_t pieceCount;
    int monsters;
};

const StyleCase styleCases[] = {
    {1, &story1, 11, 2},   {2, &story2, 18, 4},   {3, &story3, 22, 5},   {4, &story4, 20, 5},
    {5, &story5, 19, 3},   {6, &story6, 24, 7},   {7, &story7, 25, 5},   {8, &story8, 22, 5},
    {9, &story9, 26, 7},   {10, &story10, 21, 6}, {11, &story11, 18, 6}, {12, &story12, 17, 4},
    {13, &story13, 17, 4}, {14, &story14, 17, 4}, {15, &story15, 17, 4}, {16, &story16, 17, 4},
    {17, &story17, 17, 4}, {18, &story18, 17, 4}, {19, &story19, 17, 4},
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.style->name; }

constexpr double worldRight = 2360;  // a shot ends when the projectile passes this x

int monsterPieces(const LevelStyle& style) {
    int count = 0;
    for (const PieceSpec& piece : style.layout.pieces) {
        count += isMonsterKind(piece.kind) ? 1 : 0;
    }
    return count;
}

class LevelStyleRecord : public testing::TestWithParam<StyleCase> {};

TEST_P(LevelStyleRecord, IsRegisteredUnderItsNameAndHoldsAConsistentLayout) {
    const auto& [number, style, pieceCount, monsters] = GetParam();
    const std::string name = "story" + std::to_string(number);

    EXPECT_EQ(findLevelStyle(name), style);
    EXPECT_EQ(std::string_view(style->name), name);
    EXPECT_EQ(style->tuning.restartLevel, number);
    EXPECT_EQ(style->tuning.nextLevel, number + 1);

    const LevelLayout& layout = style->layout;
    EXPECT_STREQ(layout.bestScoreStem, "level1");
    EXPECT_EQ(layout.xShape, -10);
    EXPECT_EQ(layout.yShape, 30);
    EXPECT_TRUE(layout.position == 400 || layout.position == 500) << layout.position;
    EXPECT_EQ(layout.pieces.size(), pieceCount);
    EXPECT_EQ(layout.monsterCount, monsters);
    EXPECT_EQ(monsterPieces(*style), layout.monsterCount);

    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const double worldX = layout.pieces[i].x + layout.position;
        EXPECT_GE(worldX, 0) << "piece " << i + 1;
        EXPECT_LE(worldX, worldRight) << "piece " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(AllStyles, LevelStyleRecord, testing::ValuesIn(styleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) {
                             return "story" + std::to_string(info.param.number);
                         });

TEST(LevelStyles, HoldExactlyTheNineteenStoriesAndFindOnlyExactNames) {
    std::set<std::string> expected;
    for (int n = 1; n <= 19; ++n) {
        expected.insert("story" + std::to_string(n));
    }
    std::set<std::string> names;
    for (const auto& [name, style] : levelStyles()) {
        names.insert(name);
        EXPECT_EQ(std::string_view(style->name), name);
    }
    EXPECT_EQ(names, expected);

    for (const char* missing : {"story20", "story", "", "story01", "Story1", "story1 "}) {
        EXPECT_EQ(findLevelStyle(missing), nullptr) << '"' << missing << '"';
    }
}

// Statements of the form "only in ..." made by the level descriptions, checked over all 19
// records; they catch a value copied into the wrong style.
struct OnlyIn {
    const char* what;
    bool (*holds)(const StyleCase&);
    std::set<int> styles;
};

bool anyPiece(const LevelStyle& style, bool (*test)(const PieceSpec&)) {
    for (const PieceSpec& piece : style.layout.pieces) {
        if (test(piece)) {
            return true;
        }
    }
    return false;
}

const OnlyIn onlyInCases[] = {
    {"tutorial finger", [](const StyleCase& c) { return c.style->tuning.tutorialFinger; }, {1}},
    {"key handler", [](const StyleCase& c) { return c.style->tuning.keyHandler; }, {1}},
    {"projectile radius 25",
     [](const StyleCase& c) { return c.style->tuning.projectileRadius == 25; }, {6}},
    {"projectile damping 0.8",
     [](const StyleCase& c) { return c.style->tuning.projectileDamping == 0.8; }, {6}},
    {"spark preset rain",
     [](const StyleCase& c) { return std::string_view(c.style->tuning.sparkPreset) == "rain"; },
     {8}},
    {"rate prompt at least",
     [](const StyleCase& c) { return c.style->tuning.ratePromptTest == RatePromptTest::atLeast; },
     {5, 14}},
    {"draw mode normal",
     [](const StyleCase& c) { return std::string_view(c.style->tuning.drawMode) == "normal"; },
     {1, 6}},
    {"first round after 1000 ms",
     [](const StyleCase& c) { return c.style->tuning.firstRoundDelay == 1000; }, {1, 7}},
    {"break force 20.5", [](const StyleCase& c) { return c.style->tuning.breakForce == 20.5; },
     {1, 2}},
    {"break force 25.5", [](const StyleCase& c) { return c.style->tuning.breakForce == 25.5; },
     {3}},
    {"break force 55.5", [](const StyleCase& c) { return c.style->tuning.breakForce == 55.5; },
     {9}},
    {"plain backgrounds from level 9 on",
     [](const StyleCase& c) {
         return c.number >= 9 &&
                std::string_view(c.style->tuning.backgroundImages[0]) == "background1.png";
     },
     {10}},
    {"breakable stones",
     [](const StyleCase& c) {
         return anyPiece(*c.style, [](const PieceSpec& p) {
             return p.kind == PieceKind::verticalStone && p.breakable;
         });
     },
     {8}},
    {"nothing breakable but the monsters",
     [](const StyleCase& c) {
         return !anyPiece(*c.style, [](const PieceSpec& p) { return p.breakable; });
     },
     {11, 13, 14, 15, 16, 17, 18, 19}},
    {"the largest layout, 26 pieces",
     [](const StyleCase& c) { return c.style->layout.pieces.size() >= 26; }, {9}},
};

TEST(LevelStyles, DesignsOnlyInStatementsHold) {
    for (const OnlyIn& claim : onlyInCases) {
        std::set<int> found;
        for (const StyleCase& c : styleCases) {
            if (claim.holds(c)) {
                found.insert(c.number);
            }
        }
        EXPECT_EQ(found, claim.styles) << claim.what;
    }
}

TEST(LevelStyles, OnlyTheLowPlankOfLevelSevenHasAnotherFriction) {
    struct Grip {
        int style;
        std::size_t piece;
        double friction;
        bool operator==(const Grip&) const = default;
    };
    std::vector<Grip> found;
    for (const StyleCase& c : styleCases) {
        const auto pieces = c.style->layout.pieces;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].friction != 0.5) {
                found.push_back({c.number, i + 1, pieces[i].friction});
            }
        }
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (Grip{7, 15, 11.5}));
}

// Levels whose descriptions say which kinds break: a piece is breakable exactly when its kind
// is in the set (monsters follow their own rule and are left out).
struct BreakableKinds {
    const LevelStyle* style;
    std::set<PieceKind> kinds;
};

TEST(LevelStyles, BreakablePiecesFollowTheKindsTheDescriptionsName) {
    using enum PieceKind;
    const BreakableKinds cases[] = {
        {&story1, {verticalWood, horizontalWood, verticalStone, tombstone, ball}},
        {&story5, {verticalWood, horizontalWood}},
        {&story7, {horizontalWood}},
        {&story8, {verticalWood, verticalStone, horizontalWood}},
        {&story10, {horizontalWood}},
        {&story12, {verticalWood}},
    };
    for (const auto& [style, kinds] : cases) {
        const auto pieces = style->layout.pieces;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!isMonsterKind(pieces[i].kind)) {
                EXPECT_EQ(pieces[i].breakable, kinds.contains(pieces[i].kind))
                    << style->name << " piece " << i + 1;
            }
        }
    }
}

void expectSamePiece(const PieceSpec& actual, const PieceSpec& expected, std::size_t index) {
    SCOPED_TRACE("piece " + std::to_string(index + 1));
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.breakable, expected.breakable);
    EXPECT_EQ(actual.friction, expected.friction);
}

TEST(LevelStyles, LevelThirteenIsLevelTwelveWithNothingBreakable) {
    const auto twelve = story12.layout.pieces;
    const auto thirteen = story13.layout.pieces;
    ASSERT_EQ(thirteen.size(), twelve.size());
    for (std::size_t i = 0; i < twelve.size(); ++i) {
        PieceSpec expected = twelve[i];
        expected.breakable = false;
        expectSamePiece(thirteen[i], expected, i);
    }
}

TEST(LevelStyles, LevelFourteenIsLevelThirteenFiftyHigher) {
    const auto thirteen = story13.layout.pieces;
    const auto fourteen = story14.layout.pieces;
    ASSERT_EQ(fourteen.size(), thirteen.size());
    for (std::size_t i = 0; i < thirteen.size(); ++i) {
        PieceSpec expected = thirteen[i];
        expected.y -= 50;
        expectSamePiece(fourteen[i], expected, i);
    }
}

// Levels 15 to 19 share one tuning that differs from level 14's only in the rate prompt test
// and the two level numbers, and they are built from level 14's very pieces.
TEST(LevelStyles, LevelsFifteenToNineteenReuseLevelFourteen) {
    const StyleTuning& base = story14.tuning;
    for (const LevelStyle* style : {&story15, &story16, &story17, &story18, &story19}) {
        SCOPED_TRACE(style->name);
        EXPECT_EQ(style->layout.pieces.data(), story14.layout.pieces.data());
        EXPECT_EQ(style->layout.pieces.size(), story14.layout.pieces.size());
        EXPECT_EQ(style->layout.pieces.data(), styles::story14Pieces.data());

        const StyleTuning& t = style->tuning;
        EXPECT_EQ(t.ratePromptTest, RatePromptTest::atMost);
        EXPECT_STREQ(t.backgroundImages[0], base.backgroundImages[0]);
        EXPECT_STREQ(t.backgroundImages[1], base.backgroundImages[1]);
        EXPECT_EQ(t.thirdGroundX, base.thirdGroundX);
        EXPECT_STREQ(t.sparkPreset, base.sparkPreset);
        EXPECT_EQ(t.sparkCount, base.sparkCount);
        EXPECT_EQ(t.projectileRadius, base.projectileRadius);
        EXPECT_EQ(t.projectileDamping, base.projectileDamping);
        EXPECT_EQ(t.breakForce, base.breakForce);
        EXPECT_EQ(t.dragClampX, base.dragClampX);
        EXPECT_EQ(t.swipeBackX, base.swipeBackX);
        EXPECT_EQ(t.followLimitX, base.followLimitX);
        EXPECT_STREQ(t.drawMode, base.drawMode);
        EXPECT_EQ(t.firstRoundDelay, base.firstRoundDelay);
        EXPECT_EQ(t.groundHitPoofDelay, base.groundHitPoofDelay);
        EXPECT_EQ(t.starFadeOutDelay, base.starFadeOutDelay);
        EXPECT_EQ(t.tutorialFinger, base.tutorialFinger);
        EXPECT_EQ(t.keyHandler, base.keyHandler);
        EXPECT_EQ(t.launchSoundChannel, base.launchSoundChannel);
    }
}

// The shown image sizes with every style's xShape -10 and yShape 30, as the kind table states.
struct KindCase {
    PieceKind kind;
    const char* image;
    double shownWidth;
    double shownHeight;
    const char* myName;
    double density;
    double bounce;
    const std::array<Corner, 4>* box;  // nullptr for the ball's circle
    double circleRadius;
    bool monster;
};

TEST(PieceKinds, GiveImageTagMaterialAndBodyOfEachKind) {
    using enum PieceKind;
    const KindCase cases[] = {
        {verticalWood, "vertical-wood.png", 54, 190, "wood", 1, 0, &verticalWoodShape, 0, false},
        {horizontalWood, "horizontal-wood.png", 188, 64, "wood", 1, 0, &horizontalWoodShape, 0,
         false},
        {verticalStone, "vertical-stone.png", 94, 144, "stone", 1, 0, &stoneShape, 0, false},
        {tombstone, "tombstone.png", 68, 96, "tomb", 1, 0, &tombShape, 0, false},
        {ball, "ball.png", 64, 64, "wood", 0.6, 0.5, nullptr, 33, false},
        {monster, "monster.png", 56, 70, "monster", 1, 0, &monsterShape, 0, true},
        {monster2, "monster2.png", 56, 70, "monster", 1, 0, &monsterShape, 0, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.image);
        const PieceKindInfo& info = pieceKindInfo(c.kind);
        EXPECT_STREQ(info.image, c.image);
        EXPECT_EQ(info.imageWidth + (info.shapeAdjusts ? -10 : 0), c.shownWidth);
        EXPECT_EQ(info.imageHeight + (info.shapeAdjusts ? 30 : 0), c.shownHeight);
        EXPECT_STREQ(info.myName, c.myName);
        EXPECT_EQ(info.density, c.density);
        EXPECT_EQ(info.bounce, c.bounce);
        EXPECT_EQ(info.circleRadius, c.circleRadius);
        if (c.box != nullptr) {
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(info.box[i].x, (*c.box)[i].x) << "corner " << i;
                EXPECT_EQ(info.box[i].y, (*c.box)[i].y) << "corner " << i;
            }
        }
        EXPECT_EQ(isMonsterKind(c.kind), c.monster);
    }
}

}  // namespace
}  // namespace level
