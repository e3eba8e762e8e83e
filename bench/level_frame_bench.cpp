// One level frame during a shot on the largest layout (story9, 26 pieces): the whole runtime
// frame with the level's physics, contacts, camera, trail and particles, against raw Box2D
// stepping an equivalent world (the same bodies, shapes, densities, frictions and launch).
// Each shot is measured over its first second (60 frames): flight and impact; the level is
// rebuilt between shots with the timer paused.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <memory>

#include "app/app.h"
#include "engine/physics_world.h"
#include "engine/runtime.h"
#include "level/level1.h"
#include "level/level_records.h"
#include "level/styles/styles.h"

namespace {

constexpr int framesPerShot = 60;
constexpr int benchLevel = 9;
// The release point of the measured shot (content units): a pull back and down from the rest
// position (210, 518) that sends the projectile into the structure.
constexpr double releaseX = 100, releaseY = 560;

eng::RuntimeOptions options() {
    eng::RuntimeOptions o;
    o.assetsDir = BVT_ASSETS_DIR;
    o.documentsDir = std::filesystem::temp_directory_path() / "bvt-level-frame-bench";
    o.echoConsole = false;
    return o;
}

// A started game with a level scene it can re-enter.
struct Game {
    eng::Runtime rt{options()};
    std::unique_ptr<app::App> app = std::make_unique<app::App>(rt);
    Game() { app->start(); }
    ~Game() {
        // Leave the level while the App lives (its clean uses it).
        rt.scenes().gotoScene("loadmainmenu");
        rt.runFrame();
        app.reset();
    }
    level::Level1* level() { return dynamic_cast<level::Level1*>(rt.scenes().current()); }

    // Enters the level afresh, waits until the shot is armed and the world stands at x 0, and
    // launches the projectile.
    void startShot() {
        app->player.currentLevel = benchLevel;
        rt.scenes().gotoScene("level1");
        rt.runFrame();
        while (!(level()->shotArmed && level()->worldGroup->x() == 0)) rt.runFrame();
        rt.queueTouch({eng::TouchPhase::began, 210, 518, 210, 518, 1});
        rt.runFrame();
        rt.queueTouch({eng::TouchPhase::moved, releaseX, releaseY, 210, 518, 1});
        rt.runFrame();
        rt.queueTouch({eng::TouchPhase::ended, releaseX, releaseY, 210, 518, 1});
        // The release is dispatched in the first measured frame.
    }
};

void BM_LevelFrameDuringShot(benchmark::State& state) {
    Game game;
    int frame = framesPerShot;
    for (auto _ : state) {
        if (frame == framesPerShot) {
            state.PauseTiming();
            game.startShot();
            frame = 0;
            state.ResumeTiming();
        }
        game.rt.runFrame();
        ++frame;
    }
    // What the last shot did in its first second, to show it was a shot into the structure.
    for (; frame < framesPerShot; ++frame) game.rt.runFrame();
    state.counters["bodies"] = static_cast<double>(game.rt.physics().bodyCount());
    state.counters["score"] = static_cast<double>(game.level()->levelScore);
    state.counters["monstersLeft"] = game.level()->monstersLeft;
}
BENCHMARK(BM_LevelFrameDuringShot)->Unit(benchmark::kMicrosecond);

// ---- the same world in raw Box2D ----

constexpr float metres(double contentUnits) { return static_cast<float>(contentUnits / eng::pixelsPerMeter); }

// The one fixture of a body, with the same material values the game's bodies get.
b2Body* withFixture(b2Body* body, const b2Shape& shape, double density, double friction, double bounce) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = static_cast<float>(density);
    fd.friction = static_cast<float>(friction);
    fd.restitution = static_cast<float>(bounce);
    body->CreateFixture(&fd);
    return body;
}

b2Body* addBox(b2World& world, b2BodyType type, double x, double y, const std::array<level::Corner, 4>& corners,
               double density, double friction, double bounce) {
    b2BodyDef bd;
    bd.type = type;
    bd.position.Set(metres(x), metres(y));
    b2Body* body = world.CreateBody(&bd);
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i) points[i].Set(metres(corners[static_cast<std::size_t>(i)].x), metres(corners[static_cast<std::size_t>(i)].y));
    b2PolygonShape shape;
    shape.Set(points, 4);
    return withFixture(body, shape, density, friction, bounce);
}

b2Body* addCircle(b2World& world, b2BodyType type, double x, double y, double radius, double density,
                  double friction, double bounce) {
    b2BodyDef bd;
    bd.type = type;
    bd.position.Set(metres(x), metres(y));
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape shape;
    shape.m_radius = metres(radius);
    return withFixture(body, shape, density, friction, bounce);
}

// The ground, the layout's pieces and the projectile leaving the slingshot with the velocity
// that the level's launch force gives it in its first step.
std::unique_ptr<b2World> buildRawWorld() {
    const level::LevelStyle& style = level::styles::story9;
    auto world = std::make_unique<b2World>(b2Vec2(0, 11));
    world->SetAllowSleeping(false);
    const std::array<level::Corner, 4> groundBox{{{-512, -58}, {512, -58}, {512, 58}, {-512, 58}}};
    for (double x : {0.0, 1024.0, style.tuning.thirdGroundX}) addBox(*world, b2_staticBody, x, 734, groundBox, 1, 0.5, 0);
    for (const level::PieceSpec& spec : style.layout.pieces) {
        const level::PieceKindInfo& kind = level::pieceKindInfo(spec.kind);
        const double x = spec.x + style.layout.position;
        if (kind.circleRadius > 0)
            addCircle(*world, b2_dynamicBody, x, spec.y, kind.circleRadius, kind.density, spec.friction, kind.bounce);
        else
            addBox(*world, b2_dynamicBody, x, spec.y, kind.box, kind.density, spec.friction, kind.bounce);
    }
    b2Body* projectile =
        addCircle(*world, b2_dynamicBody, releaseX, releaseY, style.tuning.projectileRadius, 1.7, 0.15, 0);
    projectile->SetBullet(true);
    projectile->SetLinearDamping(static_cast<float>(style.tuning.projectileDamping));
    projectile->SetAngularDamping(0.8f);
    projectile->SetFixedRotation(true);
    const float fx = static_cast<float>((270 - releaseX) * 200), fy = static_cast<float>((498 - releaseY) * 200);
    projectile->ApplyForceToCenter(b2Vec2(fx, fy), true);
    return world;
}

void BM_RawBox2dStepSameWorld(benchmark::State& state) {
    std::unique_ptr<b2World> world;
    int frame = framesPerShot;
    for (auto _ : state) {
        if (frame == framesPerShot) {
            state.PauseTiming();
            world.reset();
            world = buildRawWorld();
            frame = 0;
            state.ResumeTiming();
        }
        world->Step(1.0f / 60.0f, 8, 3);
        ++frame;
    }
    state.counters["bodies"] = static_cast<double>(world->GetBodyCount());
}
BENCHMARK(BM_RawBox2dStepSameWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
