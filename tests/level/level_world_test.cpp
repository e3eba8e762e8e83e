// The static world: backgrounds, ground, the layout's pieces with their bodies, and the stacking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>
#include <string>

#include "level/styles/styles.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

using level::PieceKind;

// What every kind must give, with the xShape -10 and yShape 30 of every style.
struct KindExpect {
    PieceKind kind;
    const char* file;
    // The picture's size is checked apart from the body's, because neither follows simply from the
    // other: verticalWood has a 54 by 190 image but a 52 by 196 body, narrower and yet taller.
    double imageW, imageH;
    const char* tag;
    double density;
    double bodyW, bodyH;  // box bodies
    // Also picks the shape check: above 0 the body is tested as a circle, and 0 means a box of
    // bodyW by bodyH.
    double radius;        // the ball's circle
};

// One row per kind. The ball leaves its box size at 0 because only its radius is read. A kind that
// a layout starts to use needs its row here before LayoutBuild can check it.
constexpr KindExpect kindExpects[] = {
    {PieceKind::verticalWood, "vertical-wood.png", 54, 190, "wood", 1, 52, 196, 0},
    {PieceKind::horizontalWood, "horizontal-wood.png", 188, 64, "wood", 1, 196, 52, 0},
    {PieceKind::verticalStone, "vertical-stone.png", 94, 144, "stone", 1, 84, 132, 0},
    {PieceKind::tombstone, "tombstone.png", 68, 96, "tomb", 1, 76, 102, 0},
    {PieceKind::ball, "ball.png", 64, 64, "wood", 0.6, 0, 0, 33},
    {PieceKind::monster, "monster.png", 56, 70, "monster", 1, 44, 66, 0},
    {PieceKind::monster2, "monster2.png", 56, 70, "monster", 1, 44, 66, 0},
};

// Precondition: the kind has a row in kindExpects. The search result is dereferenced directly, so
// there is no fallback row for an unlisted kind.
const KindExpect& expectFor(PieceKind kind) {
    return *std::find_if(std::begin(kindExpects), std::end(kindExpects),
                         [kind](const KindExpect& e) { return e.kind == kind; });
}

// The outline's box size and centre.
struct OutlineBox {
    double w, h, cx, cy;
};

OutlineBox boxOf(const eng::DebugOutline& o) {
    // The limits start inverted and far out, so the first point replaces all four. An outline
    // without points would give a width of -2e18, which no size check accepts.
    double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
    for (const eng::Vec2& p : o.points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // For example, corners at x 174 and 226 give a width of 52 and a centre of 200.
    return {x1 - x0, y1 - y0, (x0 + x1) / 2, (y0 + y1) / 2};
}

// Adds nothing to LevelTest but a suite name. The parameterised suites derive from it and mix in
// the level number through WithParamInterface.
class WorldTest : public LevelTest {};

// Every style's layout, piece by piece.
class LayoutBuild : public WorldTest, public testing::WithParamInterface<int> {};

// One index ties everything together: piece i of the layout must be entry i of the level's pieces,
// child i of piecesGroup and outline 4 + i of the physics world. A change in creation order
// therefore shows up here as wrong sizes or positions.
TEST_P(LayoutBuild, EveryPieceGetsItsKindsImageTagBodyAndHandler) {
    const int levelNumber = GetParam();
    enterLevel(levelNumber);
    level::Level1& l = lvl();
    const level::LevelLayout& layout = l.style->layout;
    // Fatal on a mismatch, since the loop below indexes the level's pieces by the layout's count.
    ASSERT_EQ(l.pieces.size(), layout.pieces.size());
    EXPECT_EQ(l.monstersLeft, layout.monsterCount);
    EXPECT_EQ(l.bestScoreStem, "level1");

    // Bodies are listed in creation order: three ground tiles, the projectile, then the pieces.
    rt.physics().setDrawMode("debug");
    const std::vector<eng::DebugOutline> outlines = rt.physics().outlines();
    // The 4 stands for the three ground tiles and the projectile. It must change together with the
    // offset used in the loop if the level creates another body before its pieces.
    ASSERT_EQ(outlines.size(), 4 + layout.pieces.size());

    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i + 1));
        const level::PieceSpec& spec = layout.pieces[i];
        const KindExpect& want = expectFor(spec.kind);
        const level::Piece& piece = *l.pieces[i];
        // Compares addresses, not contents: the piece has to point at the layout's own entry, and
        // an equal copy would fail.
        EXPECT_EQ(piece.spec, &spec);
        EXPECT_EQ(piece.image->file(), want.file);
        EXPECT_DOUBLE_EQ(piece.image->imageWidth(), want.imageW);
        EXPECT_DOUBLE_EQ(piece.image->imageHeight(), want.imageH);
        // The layout's position shifts its pieces sideways only, so it is added to x while y is
        // taken as given.
        EXPECT_DOUBLE_EQ(piece.image->x(), spec.x + layout.position);
        EXPECT_DOUBLE_EQ(piece.image->y(), spec.y);
        EXPECT_EQ(piece.image->tag(), want.tag);
        const bool monster = spec.kind == PieceKind::monster || spec.kind == PieceKind::monster2;
        // Monsters carry the hit flag whatever their spec says about breakable; other kinds carry
        // it only when the spec marks them so.
        EXPECT_EQ(piece.hasIsHit, monster || spec.breakable);
        EXPECT_FALSE(piece.isHit);
        // Drawn in list order.
        EXPECT_EQ(l.piecesGroup->indexOf(piece.image.get()), static_cast<int>(i));

        eng::Body* body = rt.physics().body(*piece.image);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->type(), eng::BodyType::dynamicBody);
        EXPECT_NEAR(body->density(), want.density, 1e-6);
        EXPECT_NEAR(body->bounce(), spec.kind == PieceKind::ball ? 0.5 : 0, 1e-6);
        EXPECT_NEAR(body->friction(), spec.friction, 1e-6);
        // Only monsters and breakable pieces report their impulses to the level.
        EXPECT_EQ(body->hasPostCollisionListener(), monster || spec.breakable);
        // Outlines 0 to 2 are the ground and 3 is the projectile, so the first piece is at 4.
        const eng::DebugOutline& o = outlines[4 + i];
        if (want.radius > 0) {
            EXPECT_NEAR(o.radius, want.radius, 1e-4);
            EXPECT_NEAR(o.center.x, spec.x + layout.position, 1e-3);
            EXPECT_NEAR(o.center.y, spec.y, 1e-3);
            // Mass is worked out from lengths divided by 30. The ball's radius of 33 becomes 1.1,
            // and pi * 1.21 * 0.6 gives about 2.281.
            const double r = want.radius / 30;
            EXPECT_NEAR(body->mass(), std::numbers::pi * r * r * want.density, 1e-4);
        } else {
            const OutlineBox box = boxOf(o);
            EXPECT_NEAR(box.w, want.bodyW, 1e-3);
            EXPECT_NEAR(box.h, want.bodyH, 1e-3);
            EXPECT_NEAR(box.cx, spec.x + layout.position, 1e-3);
            EXPECT_NEAR(box.cy, spec.y, 1e-3);
            // The same scale for boxes: verticalWood gives 52 / 30 * 196 / 30 * 1, about 11.324.
            EXPECT_NEAR(body->mass(), want.bodyW / 30 * want.bodyH / 30 * want.density, 1e-4);
        }
    }
}

// Range excludes its end, so this runs levels 1 to 19, each as a separate test with a fresh
// fixture.
INSTANTIATE_TEST_SUITE_P(Styles, LayoutBuild, testing::Range(1, 20),
                         [](const auto& info) { return "story" + std::to_string(info.param); });

TEST_F(WorldTest, FrictionIsTheLayoutsOwnWhereItGivesOne) {
    enterLevel(7);
    const level::LevelLayout& layout = lvl().style->layout;
    // Guards the direct read of index 14 on the next line.
    ASSERT_GE(layout.pieces.size(), 15u);
    EXPECT_EQ(layout.pieces[14].friction, 11.5);
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        eng::Body* body = rt.physics().body(*lvl().pieces[i]->image);
        ASSERT_NE(body, nullptr);
        // Index 14 is the fifteenth piece, the only one expected to differ from 0.5. The message
        // counts from 1 to match.
        EXPECT_NEAR(body->friction(), i == 14 ? 11.5 : 0.5, 1e-6) << "piece " << i + 1;
    }
}

TEST_F(WorldTest, TheGroundIsThreeStaticTilesWithTheirSurfaceAt676) {
    for (int levelNumber : {1, 3}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        enterLevel(levelNumber);
        level::Level1& l = lvl();
        // Only the third tile's x comes from the style; the first two stand at fixed places.
        const double thirdX = l.style->tuning.thirdGroundX;
        const std::shared_ptr<eng::Image> tiles[3] = {l.groundTile1, l.groundTile2, l.groundObject3};
        const char* files[3] = {"ground1.png", "ground2.png", "ground1.png"};
        const double xs[3] = {0, 1024, thirdX};
        rt.physics().setDrawMode("debug");
        const auto outlines = rt.physics().outlines();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tiles[i]->file(), files[i]);
            EXPECT_DOUBLE_EQ(tiles[i]->imageWidth(), 1024);
            EXPECT_DOUBLE_EQ(tiles[i]->imageHeight(), 188);
            EXPECT_DOUBLE_EQ(tiles[i]->x(), xs[i]);
            EXPECT_DOUBLE_EQ(tiles[i]->y(), 734);
            EXPECT_EQ(tiles[i]->tag(), "ground");
            eng::Body* body = rt.physics().body(*tiles[i]);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->type(), eng::BodyType::staticBody);
            EXPECT_NEAR(body->friction(), 0.5, 1e-6);
            EXPECT_NEAR(body->bounce(), 0, 1e-6);
            EXPECT_NEAR(body->density(), 1, 1e-6);
            EXPECT_FALSE(body->hasPostCollisionListener());
            const OutlineBox box = boxOf(outlines[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(box.w, 1024, 1e-3);
            EXPECT_NEAR(box.h, 116, 1e-3);
            // y grows downwards, so the top edge is the centre minus half the height: 734 - 58 =
            // 676.
            EXPECT_NEAR(box.cy - box.h / 2, 676, 1e-3);
        }
        leaveScene();
    }
}

TEST_F(WorldTest, BackgroundsAreAnchoredAtTheirLeftEdges) {
    enterLevel(2);
    level::Level1& l = lvl();
    const auto& files = l.style->tuning.backgroundImages;
    EXPECT_EQ(l.backgroundLeft->file(), files[0]);
    EXPECT_EQ(l.backgroundRight->file(), files[1]);
    for (const auto& bg : {l.backgroundLeft, l.backgroundRight}) {
        EXPECT_DOUBLE_EQ(bg->imageWidth(), 1524);
        EXPECT_DOUBLE_EQ(bg->imageHeight(), 1068);
        EXPECT_DOUBLE_EQ(bg->anchorX(), 0);
        EXPECT_DOUBLE_EQ(bg->anchorY(), 0.5);
        EXPECT_DOUBLE_EQ(bg->y(), 384);
    }
    // With left anchors, the first picture spans -186 to 1338 and the second starts at 1336, so
    // they overlap by 2 and leave no gap.
    EXPECT_DOUBLE_EQ(l.backgroundLeft->x(), -186);
    EXPECT_DOUBLE_EQ(l.backgroundRight->x(), 1336);
}

TEST_F(WorldTest, RaiseLayersStacksPiecesBetweenTheThirdTileAndTheFirstTwo) {
    enterLevel(1);
    level::Level1& l = lvl();
    // Listed from back to front. The projectile sits between the two struts, and the whole list is
    // compared, so adding any child to worldGroup means updating it.
    const std::vector<eng::NodePtr> want = {l.backgroundLeft, l.backgroundRight, l.groundObject3, l.trailGroup,
                                            l.strutBack,      l.projectile,      l.strutFront,    l.piecesGroup,
                                            l.groundTile1,    l.groundTile2,     l.greenPoof};
    EXPECT_EQ(l.worldGroup->children(), want);
    // The world is the scene's view; the HUD lies on the stage, in front of it.
    EXPECT_EQ(l.worldGroup->parent(), rt.scenes().view().get());
    const auto& stage = rt.display().stage();
    EXPECT_EQ(l.hudGroup->parent(), stage.get());
    // Indexes can be compared only between children of one parent, here the stage.
    EXPECT_GT(stage->indexOf(l.hudGroup.get()), stage->indexOf(app->rootGroup.get()));
    // The slingshot: struts at their own size, scaled 0.8; the poof hidden.
    EXPECT_DOUBLE_EQ(l.strutBack->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(l.strutBack->x(), 240);
    EXPECT_DOUBLE_EQ(l.strutBack->y(), 613);
    EXPECT_DOUBLE_EQ(l.strutFront->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(l.strutFront->x(), 170);
    EXPECT_DOUBLE_EQ(l.strutFront->y(), 613);
    EXPECT_FALSE(l.greenPoof->isVisible());
    EXPECT_DOUBLE_EQ(l.greenPoof->imageWidth(), 80);
    EXPECT_DOUBLE_EQ(l.greenPoof->imageHeight(), 70);
    // The projectile waits hidden above the slingshot until the first round.
    EXPECT_FALSE(l.projectile->isVisible());
    EXPECT_DOUBLE_EQ(l.projectile->x(), 200);
    EXPECT_DOUBLE_EQ(l.projectile->y(), 398);
    EXPECT_EQ(l.projectile->frame(), 1);
    EXPECT_EQ(l.projectile->numFrames(), 3);
}

// Settling: every layout left alone for 3 s stays finite and inside the world. What breaks while
// the overlapping pieces push apart is printed, not judged: such kills count in the game.
class Settling : public WorldTest, public testing::WithParamInterface<int> {};

TEST_P(Settling, LayoutsStayInsideTheWorldWithNoInput) {
    const int levelNumber = GetParam();
    enterLevel(levelNumber);
    // Read before the run, because monstersLeft drops as monsters fall.
    const int monsters = lvl().monstersLeft;
    std::vector<std::shared_ptr<eng::Image>> images;
    for (const auto& p : lvl().pieces) images.push_back(p->image);
    runMs(3000);
    int broken = 0;
    for (const auto& p : lvl().pieces) {
        // Destroyed pieces are only counted; the position checks apply to survivors.
        if (p->isHit) {
            ++broken;
            continue;
        }
        const double x = p->image->x(), y = p->image->y();
        // y has no upper bound check below, so a piece flung to minus infinity would be caught
        // only here.
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << p->image->file();
        EXPECT_GT(x, -512) << p->image->file();
        EXPECT_LT(x, 2552) << p->image->file();
        // 734 is the tiles' own y, 58 below their surface at 676. A standing piece has its centre
        // above the surface: an upright verticalWood, 196 high, rests near 578.
        EXPECT_LT(y, 734) << p->image->file() << " fell through the ground";
    }
    const int monstersLost = monsters - lvl().monstersLeft;
    std::printf("[settling] story%d: %d of %d monsters lost, %d of %zu pieces destroyed (monsters included) in 3 s\n",
                levelNumber, monstersLost, monsters, broken, lvl().pieces.size());
}

INSTANTIATE_TEST_SUITE_P(AllStyles, Settling, testing::Range(1, 20),
                         [](const auto& info) { return "story" + std::to_string(info.param); });

}  // namespace
}  // namespace leveltest
