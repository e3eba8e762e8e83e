/*
 * Checks the 19 level records and the table of piece kinds against values typed in by hand,
 * without running a level. styleCases pairs each record with its number and expected counts; the
 * parameterised test and several loops walk it, so a new style needs a row there. Other tests look
 * at values that belong to named styles, at sample pieces and at styles derived from one another.
 * Levels 12 to 19 form a chain: 13 is checked against 12, 14 against 13, and 15 to 19 against 14,
 * so changing an early record can make a later comparison fail.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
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

// Counts from the pieces themselves, so that the result can be held against the monsterCount
// written in the same record. Both monster kinds count.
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

    // Pointers are compared, so the registry has to hand out the very record and not an equal
    // copy.
    EXPECT_EQ(findLevelStyle(name), style);
    EXPECT_EQ(std::string_view(style->name), name);
    EXPECT_EQ(style->tuning.restartLevel, number);
    // Holds for the last style too: story19 names level 20 as its next, although the lookup of
    // story20 is expected to give null.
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
        // Piece positions are stored relative to the layout's position. A plank at x 170 ends up
        // at world x 570 or 670, depending on whether position is 400 or 500.
        const double worldX = layout.pieces[i].x + layout.position;
        EXPECT_GE(worldX, 0) << "piece " << i + 1;
        EXPECT_LE(worldX, worldRight) << "piece " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(AllStyles, LevelStyleRecord, testing::ValuesIn(styleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) {
                             // GoogleTest wants generated names to be unique and made of letters,
                             // digits and underscores; the level number gives both.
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
    // Comparing the collected names as a set finds a missing style as well as an extra one.
    EXPECT_EQ(names, expected);

    // Near misses: a number past the end, the bare stem, an empty text, a leading zero, a capital
    // letter and a trailing space. The lookup answers each with null, so callers have to test the
    // result.
    for (const char* missing : {"story20", "story", "", "story01", "Story1", "story1 "}) {
        EXPECT_EQ(findLevelStyle(missing), nullptr) << '"' << missing << '"';
    }
}

// Statements of the form "only in ..." made by the level descriptions, checked over all 19
// records; they catch a value copied into the wrong style.
struct OnlyIn {
    const char* what;
    // A plain function pointer, which a lambda converts to only if it captures nothing; a
    // condition therefore has to find what it needs in the StyleCase.
    bool (*holds)(const StyleCase&);
    std::set<int> styles;
};

// Stops at the first match and gives false for a layout without pieces. Monsters are handed to the
// test like other pieces.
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
         // The number check limits the claim to levels 9 to 19; an earlier level with
         // background1.png does not count against it.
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
         // Monster rows are not skipped, so their stored flag has to be false in these levels too.
         // Level 12 is not in the set because its vertical wood breaks.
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
        // Comparing whole sets fails both ways: when a named style lacks the value and when
        // another style has it.
        EXPECT_EQ(found, claim.styles) << claim.what;
    }
}

// Pieces typed from the level descriptions: the first, one inside and the last of every style,
// and level 7's low plank, the one piece with another friction. A monster's breakable flag is
// not looked at: a monster always takes the monster rule.
struct TypedPiece {
    int style;
    std::size_t number;  // 1 is the first piece created
    PieceKind kind;
    double x;
    double y;
    std::optional<bool> breakable;  // empty for a monster
    // Used by the rows that leave it out, which is all but level 7's low plank with 11.5.
    double friction = 0.5;
};

TEST(LevelStyles, PiecesMatchTheLevelDescriptions) {
    using enum PieceKind;
    // A row reads style, piece number, kind, x, y, breakable and, in one case, friction. The {}
    // makes an empty optional, which switches the breakable check off for that row.
    const TypedPiece cases[] = {
        {1, 1, verticalWood, 523, 640, true},        {1, 6, ball, 871, 640, true},
        {1, 11, monster, 530, 470, {}},              {2, 1, verticalWood, 583, 590, true},
        {2, 9, horizontalWood, 1080, 470, false},    {2, 18, monster2, 720, 640, {}},
        {3, 1, verticalWood, 623, 640, false},       {3, 2, verticalWood, 723, 640, true},
        {3, 22, monster, 400, 670, {}},              {4, 1, verticalWood, 603, 640, true},
        {4, 10, horizontalWood, 403, 470, true},     {4, 20, monster2, 664, 670, {}},
        {5, 1, verticalWood, 623, 640, true},        {5, 10, horizontalWood, 800, 510, true},
        {5, 19, monster, 400, 670, {}},              {6, 1, verticalWood, 623, 640, true},
        {6, 9, verticalWood, 913, 440, false},       {6, 24, monster, 400, 670, {}},
        {7, 1, verticalWood, 623, 640, false},       {7, 13, horizontalWood, 800, 510, true},
        {7, 15, horizontalWood, 170, 590, true, 11.5}, {7, 25, monster, 400, 670, {}},
        {8, 1, verticalWood, 603, 640, true},        {8, 9, verticalStone, 143, 640, true},
        {8, 22, monster2, 664, 670, {}},             {9, 1, verticalWood, 603, 665, true},
        {9, 13, horizontalWood, 420, 490, true},     {9, 26, monster2, 630, 280, {}},
        {10, 1, verticalWood, 623, 665, false},      {10, 11, horizontalWood, 300, 510, true},
        {10, 21, monster, 400, 670, {}},             {11, 1, verticalWood, 623, 665, false},
        {11, 9, horizontalWood, 604, 510, false},    {11, 18, monster, 400, 670, {}},
        {12, 1, verticalWood, 623, 665, true},       {12, 9, horizontalWood, 800, 510, false},
        {12, 17, monster, 400, 670, {}},             {13, 1, verticalWood, 623, 665, false},
        {13, 9, horizontalWood, 800, 510, false},    {13, 17, monster, 400, 670, {}},
        {14, 1, verticalWood, 623, 615, false},      {14, 9, horizontalWood, 800, 460, false},
        {14, 17, monster, 400, 620, {}},             {15, 1, verticalWood, 623, 615, false},
        {15, 16, monster2, 680, 620, {}},            {15, 17, monster, 400, 620, {}},
        {16, 1, verticalWood, 623, 615, false},      {16, 5, verticalStone, 913, 615, false},
        {16, 17, monster, 400, 620, {}},             {17, 1, verticalWood, 623, 615, false},
        {17, 11, tombstone, 736, 328, false},        {17, 17, monster, 400, 620, {}},
        {18, 1, verticalWood, 623, 615, false},      {18, 8, horizontalWood, 624, 460, false},
        {18, 17, monster, 400, 620, {}},             {19, 1, verticalWood, 623, 615, false},
        {19, 14, monster, 736, 320, {}},             {19, 17, monster, 400, 620, {}},
    };
    std::set<int> stylesSeen;
    for (const TypedPiece& c : cases) {
        SCOPED_TRACE("story" + std::to_string(c.style) + " piece " + std::to_string(c.number));
        stylesSeen.insert(c.style);
        const LevelStyle* style = findLevelStyle("story" + std::to_string(c.style));
        ASSERT_NE(style, nullptr);
        // Protects the index on the next line. A number of 0 would pass here and wrap round in the
        // subtraction, so rows must count from 1.
        ASSERT_LE(c.number, style->layout.pieces.size());
        const PieceSpec& piece = style->layout.pieces[c.number - 1];
        EXPECT_EQ(piece.kind, c.kind);
        EXPECT_EQ(piece.x, c.x);
        EXPECT_EQ(piece.y, c.y);
        if (c.breakable) {
            EXPECT_EQ(piece.breakable, *c.breakable);
        }
        EXPECT_EQ(piece.friction, c.friction);
    }
    // Makes sure the table has at least one row for each of the 19 styles; a style left out would
    // otherwise go unnoticed.
    EXPECT_EQ(stylesSeen.size(), 19u);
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
    // Must stop on failure, since found[0] is read next.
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
    // A kind that a layout does not contain can be listed without effect. story1 lists
    // verticalStone, but the claim above that breakable stones occur in level 8 alone means level
    // 1 has none, so that entry is not put to the test.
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
                // Works in both directions: a breakable piece of an unlisted kind fails, and so
                // does an unbreakable piece of a listed kind. In story7 the vertical wood of piece
                // 1 must not break, while the horizontal wood of piece 13 must.
                EXPECT_EQ(pieces[i].breakable, kinds.contains(pieces[i].kind))
                    << style->name << " piece " << i + 1;
            }
        }
    }
}

// Compares field by field so that a failure tells which field differs; the trace turns the
// zero-based index into the piece number used in the tables.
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
        // Works on a copy with the one intended difference applied, so kind, place and friction
        // still have to match. The first vertical wood stays at (623, 665) and just loses its
        // breakable flag.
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
        // y grows downwards, so 50 higher means 50 less: the vertical wood at y 665 moves to 615,
        // the plank at 510 to 460. The flags are copied along, so level 14 must have nothing
        // breakable either.
        expected.y -= 50;
        expectSamePiece(fourteen[i], expected, i);
    }
}

// Every field of a record as one comparable value, texts compared as text. The bindings name
// every field, so a field added to StyleTuning or LevelLayout stops this file from compiling
// until it is compared here too.
auto tuningFields(const StyleTuning& t) {
    // Bindings go by declaration order, not by name. Reordering fields of compatible types would
    // only swap the labels, and the result would stay right because both sides of a comparison
    // pass through this function.
    const auto& [backgroundImages, thirdGroundX, sparkPreset, sparkCount, projectileRadius, projectileDamping,
                 breakForce, dragClampX, swipeBackX, followLimitX, drawMode, firstRoundDelay, groundHitPoofDelay,
                 ratePromptTest, restartLevel, nextLevel, starFadeOutDelay, tutorialFinger, keyHandler,
                 launchSoundChannel] = t;
    // The string_view wrappers make the tuple compare characters; plain const char* members would
    // compare addresses, and equal texts stored apart would count as different. The views do not
    // own the text, so the strings must outlive the tuple.
    return std::tuple{std::string_view(backgroundImages[0]), std::string_view(backgroundImages[1]),
                      thirdGroundX, std::string_view(sparkPreset), sparkCount, projectileRadius,
                      projectileDamping, breakForce, dragClampX, swipeBackX, followLimitX,
                      std::string_view(drawMode), firstRoundDelay, groundHitPoofDelay,
                      static_cast<int>(ratePromptTest), restartLevel, nextLevel, starFadeOutDelay,
                      tutorialFinger, keyHandler, launchSoundChannel};
}

auto layoutFields(const LevelLayout& l) {
    const auto& [bestScoreStem, monsterCount, position, xShape, yShape, pieces] = l;
    // The pieces are compared by address and length, not by content, so a layout with its own copy
    // of the same pieces would fail. That is how the test below can tell sharing from copying.
    return std::tuple{std::string_view(bestScoreStem), monsterCount, position, xShape, yShape,
                      static_cast<const void*>(pieces.data()), pieces.size()};
}

// Levels 15 to 19 share one tuning that differs from level 14's only in the rate prompt test
// and the two level numbers, and they are built from level 14's very pieces.
TEST(LevelStyles, LevelsFifteenToNineteenReuseLevelFourteen) {
    for (const StyleCase& c : styleCases) {
        if (c.number < 15) {
            continue;
        }
        const LevelStyle* style = c.style;
        SCOPED_TRACE(style->name);
        // Starts from a copy and changes three fields, so the others have to be equal. For story17
        // that means restartLevel 17 and nextLevel 18, with atMost in place of level 14's atLeast.
        StyleTuning expected = story14.tuning;
        expected.ratePromptTest = RatePromptTest::atMost;
        expected.restartLevel = c.number;
        expected.nextLevel = c.number + 1;
        EXPECT_EQ(tuningFields(style->tuning), tuningFields(expected));
        EXPECT_EQ(layoutFields(style->layout), layoutFields(story14.layout));
        // The layout comparison shows that both records point to one array; this line shows that
        // the array is story14Pieces.
        EXPECT_EQ(style->layout.pieces.data(), styles::story14Pieces.data());
    }
}

// The kind table as the level records describe it: shown image sizes with every style's xShape
// -10 and yShape 30, and each body's corners in order around the piece's centre.
struct KindCase {
    PieceKind kind;
    const char* image;
    double shownWidth;
    double shownHeight;
    const char* myName;
    double density;
    double bounce;
    std::array<Corner, 4> box;  // unused for the ball's circle
    double circleRadius;
    bool monster;
};

TEST(PieceKinds, GiveImageTagMaterialAndBodyOfEachKind) {
    using enum PieceKind;
    // Corners run clockwise on screen from the top left and are compared by index, so the same box
    // started at another corner would fail. Bodies do not match their images exactly: the vertical
    // wood shows 54 by 190 over a 52 by 196 body, the ball 64 across over a circle of 66.
    const KindCase cases[] = {
        {verticalWood, "vertical-wood.png", 54, 190, "wood", 1, 0, {{{-26, -98}, {26, -98}, {26, 98}, {-26, 98}}},
         0, false},
        {horizontalWood, "horizontal-wood.png", 188, 64, "wood", 1, 0,
         {{{-98, -26}, {98, -26}, {98, 26}, {-98, 26}}}, 0, false},
        {verticalStone, "vertical-stone.png", 94, 144, "stone", 1, 0, {{{-42, -66}, {42, -66}, {42, 66}, {-42, 66}}},
         0, false},
        {tombstone, "tombstone.png", 68, 96, "tomb", 1, 0, {{{-38, -51}, {38, -51}, {38, 51}, {-38, 51}}}, 0, false},
        {ball, "ball.png", 64, 64, "wood", 0.6, 0.5, {}, 33, false},
        {monster, "monster.png", 56, 70, "monster", 1, 0, {{{-22, -33}, {22, -33}, {22, 33}, {-22, 33}}}, 0, true},
        {monster2, "monster2.png", 56, 70, "monster", 1, 0, {{{-22, -33}, {22, -33}, {22, 33}, {-22, 33}}}, 0,
         true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.image);
        const PieceKindInfo& info = pieceKindInfo(c.kind);
        EXPECT_STREQ(info.image, c.image);
        // shapeAdjusts decides whether the style's -10 and 30 apply to a kind. If it is set, a
        // shown size of 54 by 190 means a stored 64 by 160; if not, the stored size is the shown
        // one.
        EXPECT_EQ(info.imageWidth + (info.shapeAdjusts ? -10 : 0), c.shownWidth);
        EXPECT_EQ(info.imageHeight + (info.shapeAdjusts ? 30 : 0), c.shownHeight);
        EXPECT_STREQ(info.myName, c.myName);
        EXPECT_EQ(info.density, c.density);
        EXPECT_EQ(info.bounce, c.bounce);
        EXPECT_EQ(info.circleRadius, c.circleRadius);
        // Radius 0 marks a kind with a box. The ball has radius 33, so its box is left unchecked
        // whatever it holds.
        if (c.circleRadius == 0) {
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(info.box[i].x, c.box[i].x) << "corner " << i;
                EXPECT_EQ(info.box[i].y, c.box[i].y) << "corner " << i;
            }
        }
        EXPECT_EQ(isMonsterKind(c.kind), c.monster);
    }
}

}  // namespace
}  // namespace level
