// The cost of the physics layer over raw Box2D: the same 30 dynamic boxes and circles falling
// onto a static ground between two walls and settling, stepped 10,000 times at 1/60 s with
// sleeping off. Compare the per-step times of PhysicsLayer and RawBox2d (the layer should stay
// within 1.2 times); PhysicsLayerWithListeners adds a post-collision listener on every body, as
// the level does for its breakable pieces.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/display_kinds.h"
#include "engine/physics_world.h"

namespace {

constexpr int stepsPerRun = 10000;

// Seconds per step, from the time of a run of stepsPerRun steps.
benchmark::Counter perStep() {
    return benchmark::Counter(stepsPerRun,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The static ground, with a wall at each end so that nothing rolls away; content units.
struct Slab {
    double x, y, w, h;
};
const Slab slabs[] = {{512, 734, 1024, 116}, {10, 400, 20, 600}, {1014, 400, 20, 600}};

// One dynamic body of the scene, in content units.
struct Piece {
    bool circle;
    double x, y, size;  // size: box side or circle radius
};

std::vector<Piece> scenePieces() {
    std::vector<Piece> pieces;
    for (int i = 0; i < 30; ++i) {
        int column = i % 10, row = i / 10;
        double x = 150 + column * 75 + row * 12, y = 560 - row * 90;
        pieces.push_back(i % 2 == 0 ? Piece{false, x, y, 44} : Piece{true, x, y, 22});
    }
    return pieces;
}

void runLayer(benchmark::State& state, bool listeners) {
    const auto pieces = scenePieces();
    long reports = 0;
    double finalY = 0;
    for (auto _ : state) {
        eng::PhysicsWorld world;
        world.start();
        world.setGravity(0, 11);
        auto root = eng::Group::create();
        for (const Slab& slab : slabs) {
            auto node = std::make_shared<eng::RectShape>(slab.w, slab.h);
            node->setPosition(slab.x, slab.y);
            root->insert(node);
            eng::BodyDef def;
            def.type = eng::BodyType::staticBody;
            def.friction = 0.5;
            world.addBody(node, def);
        }
        for (const Piece& p : pieces) {
            eng::NodePtr node = p.circle ? eng::NodePtr(std::make_shared<eng::Circle>(p.size))
                                         : eng::NodePtr(std::make_shared<eng::RectShape>(p.size, p.size));
            node->setPosition(p.x, p.y);
            root->insert(node);
            eng::BodyDef def;
            def.friction = 0.5;
            def.radius = p.circle ? p.size : 0;
            eng::Body* body = world.addBody(node, def);
            if (listeners) body->setPostCollisionListener([&](const eng::PostCollisionEvent&) { ++reports; });
        }
        for (int i = 0; i < stepsPerRun; ++i) world.step();
        finalY = root->child(root->numChildren() - 1)->y();
    }
    state.counters["final_y"] = finalY;  // equal to RawBox2d's: the same bodies, the same motion
    state.counters["per_step"] = perStep();
    if (listeners)
        state.counters["reports_per_step"] = static_cast<double>(reports) / (state.iterations() * stepsPerRun);
}

void PhysicsLayer(benchmark::State& state) { runLayer(state, false); }
void PhysicsLayerWithListeners(benchmark::State& state) { runLayer(state, true); }

void RawBox2d(benchmark::State& state) {
    const auto pieces = scenePieces();
    // Metres exactly as the layer converts them, so both simulate the very same bodies.
    auto m = [](double v) { return static_cast<float>(v / eng::pixelsPerMeter); };
    auto box = [&](double w, double h) {
        b2Vec2 corners[4] = {
            {m(-w / 2), m(-h / 2)}, {m(w / 2), m(-h / 2)}, {m(w / 2), m(h / 2)}, {m(-w / 2), m(h / 2)}};
        b2PolygonShape shape;
        shape.Set(corners, 4);
        return shape;
    };
    double finalY = 0;
    for (auto _ : state) {
        b2World world(b2Vec2(0, 11));
        world.SetAllowSleeping(false);
        for (const Slab& slab : slabs) {
            b2BodyDef def;
            def.position.Set(m(slab.x), m(slab.y));
            b2PolygonShape shape = box(slab.w, slab.h);
            world.CreateBody(&def)->CreateFixture(&shape, 1)->SetFriction(0.5f);
        }
        b2Body* last = nullptr;
        for (const Piece& p : pieces) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(m(p.x), m(p.y));
            last = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = m(p.size);
            b2PolygonShape square = box(p.size, p.size);
            b2FixtureDef fixture;
            fixture.shape = p.circle ? static_cast<const b2Shape*>(&circle) : &square;
            fixture.density = 1;
            fixture.friction = 0.5f;
            last->CreateFixture(&fixture);
        }
        for (int i = 0; i < stepsPerRun; ++i) world.Step(1.0f / 60.0f, 8, 3);
        finalY = last->GetPosition().y * eng::pixelsPerMeter;
    }
    state.counters["final_y"] = finalY;
    state.counters["per_step"] = perStep();
}

}  // namespace

BENCHMARK(RawBox2d)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsLayerWithListeners)->Unit(benchmark::kMillisecond);
