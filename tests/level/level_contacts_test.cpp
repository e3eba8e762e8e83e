// Contacts and scoring: which blows destroy a piece and what they score, the projectile's
// contacts, the score text and the grouping of digits.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "classes/ParticleZindle.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

using level::Level1;

// Level 2 ("story2"): breakForce 20.5, four monsters, breakable pieces, no tutorial finger.
constexpr int plainLevel = 2;

// Each test starts with an armed shot on a paused world and calls the level's contact handlers by
// hand, so a blow has exactly the force the test gives it. The settling world may already have
// broken pieces and scored points by then, which is why the tests compare with a score and a
// monster count taken just before the blow.
class ContactsTest : public LevelTest {
public:
    void SetUp() override {
        enterLevelArmed(plainLevel);
        // Blows come from the test alone: the world stands still.
        rt.physics().pause();
        runMs(1500);  // labels of pieces the settling world broke are gone by then
        // Settling may have printed lines and played sounds of its own. Both records are emptied
        // last, after the 1500 ms, or the exact counts in the tests would include them.
        rt.console().clear();
        rt.audio().clearRecord();
    }
    // Goes through lvl(), so it throws instead of returning a dangling level when another scene is
    // current.
    Level1& l() { return lvl(); }
    std::size_t destroyedLines() {
        std::size_t n = 0;
        // With start position 0, rfind can match only at the beginning of the line, which makes
        // this a starts-with check. The prefix ends before the tab and the number, so blows of any
        // force are counted.
        for (const auto& line : consoleLines()) n += line.rfind("Monster destroyed! Force: ", 0) == 0 ? 1 : 0;
        return n;
    }
    std::size_t labelsOnStage() {
        // Labels are recognised by their wording alone. The search skips removed nodes, so a label
        // that has finished its fade no longer counts.
        return findNodes(l().worldGroup, [](const eng::DisplayObject& d) {
                   if (d.kind() != eng::NodeKind::text) return false;
                   const auto& t = static_cast<const eng::Text&>(d).text();
                   return t == "200" || t == "50" || t == "100" || t == "150" || t == "300";
               }).size();
    }
};

enum class Target { monster, piece };

struct BlowCase {
    const char* name;
    Target target;
    double force;
    bool destroys;
    // The increase of levelScore caused by the blow, not the final score; 0 where the target
    // survives.
    int64_t points;
};

void PrintTo(const BlowCase& c, std::ostream* os) { *os << c.name; }

const BlowCase blowCases[] = {
    {"monster_at_threshold_stays", Target::monster, 4.5, false, 0},
    {"monster_just_above_goes", Target::monster, 4.51, true, 13530},
    {"monster_weak_blow", Target::monster, 1, false, 0},
    {"monster_infinite_force_ignored", Target::monster, std::numeric_limits<double>::infinity(), false, 0},
    {"monster_nan_force_ignored", Target::monster, std::numeric_limits<double>::quiet_NaN(), false, 0},
    {"piece_at_break_force_stays", Target::piece, 20.5, false, 0},
    {"piece_just_above_goes", Target::piece, 20.6, true, 10300},
    {"piece_rounds_up", Target::piece, 20.501, true, 10251},
    {"piece_infinite_force_ignored", Target::piece, std::numeric_limits<double>::infinity(), false, 0},
};

class BlowTest : public ContactsTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(BlowTest, DestroysOnlyAboveTheThresholdAndScoresTheRoundedUpProduct) {
    const BlowCase& c = GetParam();
    auto victims = c.target == Target::monster ? monstersOf(l()) : breakablesOf(l());
    ASSERT_FALSE(victims.empty());
    // The reference stays valid after the blow because the victims vector shares ownership of the
    // piece, even if the level lets go of it.
    level::Piece& victim = *victims.front();
    const int monstersBefore = l().monstersLeft;
    const int64_t scoreBefore = l().levelScore;

    if (c.target == Target::monster) {
        l().onMonsterPostCollision(victim, blow(c.force, victim.image));
    } else {
        l().onBlockPostCollision(victim, blow(c.force, victim.image));
    }

    EXPECT_EQ(victim.isHit, c.destroys);
    EXPECT_EQ(victim.image->removed(), c.destroys);
    EXPECT_EQ(l().levelScore - scoreBefore, c.points);
    EXPECT_EQ(l().monstersLeft, monstersBefore - (c.destroys && c.target == Target::monster ? 1 : 0));
    const char* sound = c.target == Target::monster ? "monsterpoof.ogg" : "Explosion1.ogg";
    EXPECT_EQ(playsOf(sound), c.destroys ? 1u : 0u);
    // Monsters and pieces print the same "Monster destroyed!" line, so the count does not depend
    // on the target.
    EXPECT_EQ(destroyedLines(), c.destroys ? 1u : 0u);
    if (c.destroys) {
        EXPECT_EQ(rt.console().count("Monster destroyed! Force: \t" + eng::Console::number(c.force)), 1u);
    }
    EXPECT_EQ(labelsOnStage(), c.destroys ? 1u : 0u);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Thresholds, BlowTest, ::testing::ValuesIn(blowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, PointsStopAtTheLargestScore) {
    // Only 10 points of room are left, while the blow is worth about 3e303. That force is finite,
    // so it passes the check that turns infinity away. The product does not fit an int64_t, and
    // converting it would be undefined, so the cap has to apply before the conversion.
    l().levelScore = std::numeric_limits<int64_t>::max() - 10;
    level::Piece& monster = *monstersOf(l()).front();
    l().onMonsterPostCollision(monster, blow(1e300, monster.image));
    EXPECT_TRUE(monster.isHit);
    EXPECT_EQ(l().levelScore, std::numeric_limits<int64_t>::max());
}

TEST_F(ContactsTest, TwoBlowsInOneStepDestroyAPieceOnce) {
    level::Piece& monster = *monstersOf(l()).front();
    const int monstersBefore = l().monstersLeft;
    const int64_t scoreBefore = l().levelScore;
    // isHit, set by the first blow, has to turn the second away. Only the forces 10 and 30 may
    // score: 10 * 3000 + 30 * 500 = 45000. Had the later blows counted too, another 60000 and
    // 20000 would appear.
    l().onMonsterPostCollision(monster, blow(10, monster.image));
    l().onMonsterPostCollision(monster, blow(20, monster.image));
    level::Piece& piece = *breakablesOf(l()).front();
    l().onBlockPostCollision(piece, blow(30, piece.image));
    l().onBlockPostCollision(piece, blow(40, piece.image));

    EXPECT_EQ(l().monstersLeft, monstersBefore - 1);
    EXPECT_EQ(l().levelScore - scoreBefore, 30000 + 15000);
    EXPECT_EQ(playsOf("monsterpoof.ogg"), 1u);
    EXPECT_EQ(playsOf("Explosion1.ogg"), 1u);
    EXPECT_EQ(destroyedLines(), 2u);
}

TEST_F(ContactsTest, TwoMonstersInOneStepBothCountAndTheSecondBurstTakesThePoolSlot) {
    auto monsters = monstersOf(l());
    ASSERT_GE(monsters.size(), 2u);
    const int monstersBefore = l().monstersLeft;
    const int64_t scoreBefore = l().levelScore;
    l().onMonsterPostCollision(*monsters[0], blow(5, monsters[0]->image));
    const auto firstEmitter = app->particleEngine->getEmitter("pointLoopEm");
    // No frame runs between the two blows, so no particle can expire and the two counts compare
    // directly.
    const std::size_t particlesAfterFirst = app->particleEngine->activeParticles().size();
    l().onMonsterPostCollision(*monsters[1], blow(6, monsters[1]->image));

    EXPECT_EQ(l().monstersLeft, monstersBefore - 2);
    EXPECT_EQ(l().levelScore - scoreBefore, 15000 + 18000);
    EXPECT_EQ(playsOf("monsterpoof.ogg"), 2u);
    EXPECT_EQ(labelsOnStage(), 2u);
    // One emitter of the name in the pool, now the second; the first burst's particles fly on.
    std::size_t named = 0;
    for (const auto& e : app->particleEngine->emitterPool()) named += e.name == "pointLoopEm" ? 1 : 0;
    EXPECT_EQ(named, 1u);
    EXPECT_NE(app->particleEngine->getEmitter("pointLoopEm"), firstEmitter);
    EXPECT_GT(particlesAfterFirst, 0u);
    EXPECT_GT(app->particleEngine->activeParticles().size(), particlesAfterFirst);
}

TEST_F(ContactsTest, BurstsUseTheirRecipes) {
    level::Piece& monster = *monstersOf(l()).front();
    // The position is read before the blow, because the emitter is expected where the monster
    // stood when it was hit.
    const double mx = monster.image->x(), my = monster.image->y();
    l().onMonsterPostCollision(monster, blow(5, monster.image));
    auto& engine = *app->particleEngine;
    auto emitter = engine.getEmitter("pointLoopEm");
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->x, mx);
    EXPECT_EQ(emitter->y, my);
    EXPECT_EQ(emitter->group.lock(), l().worldGroup);
    EXPECT_FALSE(emitter->active);  // a burst leaves its emitter stopped
    const auto star = engine.getParticleType("starPt");
    ASSERT_TRUE(star && star->prop);
    EXPECT_EQ(star->prop->scaleVariation, 2);
    EXPECT_EQ(star->prop->velocityVariation, 400);
    EXPECT_EQ(star->prop->fadeOutDelay, 400);
    EXPECT_EQ(star->prop->imagePath, particles::FileList{"image/c2.png"});

    level::Piece& piece = *breakablesOf(l()).front();
    l().onBlockPostCollision(piece, blow(25, piece.image));
    const auto leaf = engine.getParticleType("leafPt");
    ASSERT_TRUE(leaf && leaf->prop);
    EXPECT_EQ(leaf->prop->scaleStart, 2);
    EXPECT_EQ(leaf->prop->velocityChange, -0.05);
    EXPECT_EQ(leaf->prop->rotationVariation, 460);
    EXPECT_EQ(leaf->prop->alphaStart, 0.91);
    EXPECT_EQ(leaf->prop->fadeInSpeed, 0.5);
    EXPECT_EQ(leaf->prop->imageWidth, 9);
    EXPECT_EQ(leaf->prop->imageHeight, 6);
    // The expectations inside the loop run only for a matching link. Without this flag a missing
    // link would let the test pass with nothing checked.
    bool linked = false;
    for (const auto& link : engine.links()) {
        if (link.emitterName == "LoopEm" && link.particleTypeName == "leafPt") {
            linked = true;
            EXPECT_EQ(link.emissionRate, 300);
            EXPECT_EQ(link.duration, 300);
            EXPECT_EQ(link.delay, 0);
        }
    }
    EXPECT_TRUE(linked);
}

TEST_F(ContactsTest, BonusLabelGrowsStandsFadesAndGoes) {
    level::Piece& monster = *monstersOf(l()).front();
    const double mx = monster.image->x(), my = monster.image->y();
    l().onMonsterPostCollision(monster, blow(5, monster.image));
    // The whole world is expected to hold a single text node, so any text will do here and the
    // label's wording need not be known.
    auto labels = findNodes(l().worldGroup, [](const eng::DisplayObject& d) { return d.kind() == eng::NodeKind::text; });
    ASSERT_EQ(labels.size(), 1u);
    auto label = labels.front();
    EXPECT_EQ(l().worldGroup->children().back(), label);  // on top of the world, burst included
    EXPECT_EQ(label->x(), mx);
    EXPECT_EQ(label->y(), my - 30);
    EXPECT_DOUBLE_EQ(label->xScale(), 0.2);
    // Frames start at floor(i * 1000 / 60), so 700 ms are exactly 42 frames and 1400 ms exactly
    // 84. The checks therefore land on the very frame where a stage of the animation ends.
    const int64_t made = rt.now();
    runUntil(made + 700);
    EXPECT_DOUBLE_EQ(label->xScale(), 1);
    EXPECT_DOUBLE_EQ(label->alpha(), 1);
    EXPECT_TRUE(happensAt(*this, made + 1400, [&] { return label->removed(); }));
}

TEST_F(ContactsTest, GreenPoofFlashesAtABreakAndAMonsterStopsItsFlashIn) {
    auto pieces = breakablesOf(l());
    ASSERT_GE(pieces.size(), 1u);
    level::Piece& piece = *pieces.front();
    l().onBlockPostCollision(piece, blow(25, piece.image));
    EXPECT_TRUE(l().greenPoof->isVisible());
    EXPECT_EQ(l().greenPoof->x(), piece.image->x());
    EXPECT_EQ(l().greenPoof->alpha(), 0);
    // 50 ms are three frames, so after two the alpha must lie strictly between 0 and 1. That
    // unfinished value is what shows later that the monster's blow froze the flash where it was.
    frames(2);  // part of the 50 ms flash-in
    const double reached = l().greenPoof->alpha();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    level::Piece& monster = *monstersOf(l()).front();
    l().onMonsterPostCollision(monster, blow(5, monster.image));
    // A full second would be ample for the flash-in to finish or a fade-out to start, so an
    // unchanged alpha means neither is still running.
    runMs(1000);
    EXPECT_EQ(l().greenPoof->alpha(), reached);  // no fade-out either
    EXPECT_TRUE(l().greenPoof->isVisible());
}

TEST_F(ContactsTest, FirstContactWithTheGroundScores500AndTakesTheGroundPath) {
    EXPECT_FALSE(l().projectileIsHit);
    const int64_t scoreBefore = l().levelScore;
    const int64_t t0 = rt.now();
    l().onProjectileCollision({eng::CollisionPhase::began, l().projectile, l().groundTile1});
    EXPECT_TRUE(l().projectileIsHit);
    EXPECT_EQ(l().levelScore - scoreBefore, 500);
    EXPECT_EQ(l().movesLeft, 3);
    EXPECT_EQ(l().projectile->frame(), 3);
    EXPECT_EQ(playsOf("impact.ogg"), 1u);
    // The expected text is built from scoreBefore, since settling may have scored points before
    // the test began.
    EXPECT_EQ(l().scoreText->text(), Level1::formatThousands(scoreBefore + 500));
    // The ground path: the projectile vanishes after the style's groundHitPoofDelay, not 1200.
    EXPECT_TRUE(happensAt(*this, t0 + l().style->tuning.groundHitPoofDelay,
                          [&] { return !l().projectile->isVisible(); }));

    // A later contact of the same shot: the sound again, no points.
    l().onProjectileCollision({eng::CollisionPhase::began, l().projectile, breakablesOf(l()).front()->image});
    // By now the projectile is already invisible, yet the handler still answers a contact with the
    // sound. projectileIsHit is what keeps the points and the move from being counted twice.
    EXPECT_EQ(playsOf("impact.ogg"), 2u);
    EXPECT_EQ(l().levelScore - scoreBefore, 500);
    EXPECT_EQ(l().movesLeft, 3);
    // A contact that ends changes nothing.
    l().onProjectileCollision({eng::CollisionPhase::ended, l().projectile, l().groundTile1});
    EXPECT_EQ(playsOf("impact.ogg"), 2u);
}

struct FormatCase {
    std::string value;
    std::string text;
};

// formatThousands is called without a level, so no fixture is needed. Grouping stops at the
// decimal point, as in 1,234,567.891, and the sign is not counted as a digit: -999 must not become
// "-,999".
TEST(FormatThousands, GroupsTheLeadingDigits) {
    const FormatCase cases[] = {
        {"0", "0"},         {"999", "999"},         {"1000", "1,000"},       {"1234567", "1,234,567"},
        {"-1234", "-1,234"}, {"1234.5", "1,234.5"}, {"-999", "-999"},        {"1234567.891", "1,234,567.891"},
    };
    for (const auto& c : cases) EXPECT_EQ(Level1::formatThousands(c.value), c.text) << c.value;
    EXPECT_EQ(Level1::formatThousands(int64_t{1234567}), "1,234,567");
    EXPECT_EQ(Level1::formatThousands(int64_t{-1234}), "-1,234");
}

TEST_F(ContactsTest, SetScoreClampsAtZeroAndKeepsTheRightEdgeAt1009) {
    const int64_t values[] = {-5, 0, 7, 1000, 123456, 9876543210};
    for (int64_t v : values) {
        // No frame runs between these calls, so each one is checked in its starting state, before
        // the pop has changed the scale. The last value does not fit in 32 bits.
        l().setScore(v);
        const auto& text = *l().scoreText;
        EXPECT_EQ(l().levelScore, v < 0 ? 0 : v);
        EXPECT_EQ(text.text(), Level1::formatThousands(v < 0 ? int64_t{0} : v));
        EXPECT_DOUBLE_EQ(text.xScale(), 0.5);
        // The text is placed by its centre and width() is taken before scaling, hence the factor
        // 0.5. A text 100 wide is drawn 50 wide and has to sit at x 984 for its right edge to
        // reach 1009.
        EXPECT_DOUBLE_EQ(text.x() + text.width() * 0.5 / 2, 1009) << v;
        EXPECT_EQ(text.y(), 43);
    }
    // The pop: up to 1.2 in 300 ms, back to 0.5 300 ms later.
    const int64_t t0 = rt.now();
    runUntil(t0 + 300);
    EXPECT_DOUBLE_EQ(l().scoreText->xScale(), 1.2);
    // The shrinking ends at 600 ms; the extra 50 ms, three frames, check that the scale then stays
    // at rest.
    runUntil(t0 + 650);
    EXPECT_DOUBLE_EQ(l().scoreText->xScale(), 0.5);
}

}  // namespace
}  // namespace leveltest
