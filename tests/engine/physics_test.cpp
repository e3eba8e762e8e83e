#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/display_kinds.h"
#include "engine/physics_world.h"

namespace eng {
namespace {

constexpr double dt = 1.0 / 60.0;
constexpr double groundTop = 676;  // the level's ground surface

std::vector<Vec2> boxCorners(double w, double h) {
    return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

// A started world and a root group, with helpers that put a body on a new node.
struct Scene {
    PhysicsWorld world;
    GroupPtr root = Group::create();

    explicit Scene(double gravity = 11) {
        world.start();
        world.setGravity(0, gravity);
    }

    NodePtr box(double x, double y, double w, double h, BodyType type, std::string tag = "") {
        BodyDef def;
        def.type = type;
        def.corners = boxCorners(w, h);
        return add(std::make_shared<RectShape>(w, h), x, y, def, std::move(tag));
    }
    NodePtr ball(double x, double y, double radius, BodyType type, std::string tag = "") {
        BodyDef def;
        def.type = type;
        def.radius = radius;
        return add(std::make_shared<Circle>(radius), x, y, def, std::move(tag));
    }
    // 1024 x 116 centred at y 734: its top is at groundTop.
    NodePtr ground() { return box(512, 734, 1024, 116, BodyType::staticBody, "ground"); }

    NodePtr add(NodePtr node, double x, double y, const BodyDef& def, std::string tag) {
        node->setPosition(x, y);
        node->setTag(std::move(tag));
        root->insert(node);
        EXPECT_NE(world.addBody(node, def), nullptr);
        return node;
    }
    Body& body(const NodePtr& node) { return *world.body(*node); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
};

// ---- Behaviour of single scenes ----

struct SceneCase {
    const char* name;
    std::function<void(Scene&)> play;  // builds the scene, steps it and checks the outcome
};

const SceneCase sceneCases[] = {
    {"boxDroppedOnGroundRestsOnItsTop",
     [](Scene& s) {
         s.ground();
         NodePtr box = s.box(300, 400, 50, 50, BodyType::dynamicBody);
         s.steps(180);
         int restingReports = 0;  // bodies never sleep: a resting one still reports its weight
         s.body(box).setPostCollisionListener([&](const PostCollisionEvent&) { ++restingReports; });
         s.steps(60);
         EXPECT_EQ(restingReports, 60);
         EXPECT_NEAR(box->y() + 25, groundTop, 1.0);
         EXPECT_NEAR(box->rotation(), 0, 0.1);
         EXPECT_NEAR(s.body(box).linearVelocity().y, 0, 0.5);
     }},
    {"oneStepForceChangesVelocityByForceTimesStepOverMass",
     [](Scene& s) {
         s.world.setGravity(0, 0);
         NodePtr box = s.box(300, 300, 60, 30, BodyType::dynamicBody);
         Body& b = s.body(box);
         const double fx = 120, fy = -45;
         b.applyForce(fx, fy, box->x(), box->y());
         s.steps(1);
         // Box2D works in metres; the API in content units per second.
         const double vx = fx * dt / b.mass() * pixelsPerMeter, vy = fy * dt / b.mass() * pixelsPerMeter;
         EXPECT_NEAR(b.linearVelocity().x, vx, std::abs(vx) * 1e-4);
         EXPECT_NEAR(b.linearVelocity().y, vy, std::abs(vy) * 1e-4);
         EXPECT_NEAR(b.angularVelocity(), 0, 1e-3);  // applied at the centre: no spin
         s.steps(1);                                  // the force acted for one step only
         EXPECT_NEAR(b.linearVelocity().x, vx, std::abs(vx) * 1e-4);
     }},
    {"forcesAndVelocitiesThatAreNoFloatAreIgnored",
     [](Scene& s) {
         s.world.setGravity(0, 0);
         NodePtr box = s.box(300, 300, 60, 30, BodyType::dynamicBody);
         Body& b = s.body(box);
         b.setLinearVelocity(30, -60);
         const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
         for (double bad : {inf, -inf, nan, 1e300}) {
             b.applyForce(bad, 10, box->x(), box->y());
             b.applyForce(10, 10, bad, box->y());
             b.setLinearVelocity(bad, 0);
             b.setAngularVelocity(bad);
         }
         s.steps(1);
         EXPECT_NEAR(b.linearVelocity().x, 30, 1e-3);
         EXPECT_NEAR(b.linearVelocity().y, -60, 1e-3);
         EXPECT_EQ(b.angularVelocity(), 0);
         EXPECT_NEAR(box->x(), 300.5, 1e-3);
     }},
    {"switchedOffBodyIsPassedThroughAndKeepsTypeAndPlace",
     [](Scene& s) {
         s.ground();
         NodePtr shelf = s.box(300, 500, 400, 20, BodyType::staticBody);
         NodePtr hovering = s.box(700, 300, 40, 40, BodyType::dynamicBody);
         NodePtr box = s.box(300, 400, 50, 50, BodyType::dynamicBody);
         s.body(shelf).setEnabled(false);
         s.body(hovering).setEnabled(false);
         s.steps(240);
         EXPECT_NEAR(box->y() + 25, groundTop, 1.0);  // fell through the shelf
         EXPECT_DOUBLE_EQ(hovering->y(), 300);       // an off body does not fall
         s.body(shelf).setEnabled(true);
         s.body(hovering).setEnabled(true);
         EXPECT_EQ(s.body(shelf).type(), BodyType::staticBody);
         EXPECT_EQ(s.body(hovering).type(), BodyType::dynamicBody);
         s.steps(1);
         EXPECT_GT(hovering->y(), 300);
         EXPECT_DOUBLE_EQ(shelf->y(), 500);
     }},
    {"staticAndKinematicBodiesMakeNoContacts",
     [](Scene& s) {
         s.world.setGravity(0, 0);
         NodePtr wall = s.box(300, 300, 40, 200, BodyType::staticBody);
         NodePtr slider = s.box(100, 300, 40, 40, BodyType::kinematicBody);
         NodePtr oncoming = s.box(500, 300, 40, 40, BodyType::kinematicBody);
         // Control: a kinematic body does touch a dynamic one.
         NodePtr pusher = s.box(100, 600, 40, 40, BodyType::kinematicBody);
         NodePtr pushed = s.box(300, 600, 40, 40, BodyType::dynamicBody);
         int staticOrKinematicContacts = 0, dynamicContacts = 0;
         for (const NodePtr& n : {wall, slider, oncoming})
             s.body(n).setCollisionListener([&](const CollisionEvent&) { ++staticOrKinematicContacts; });
         s.body(pushed).setCollisionListener([&](const CollisionEvent&) { ++dynamicContacts; });
         s.body(slider).setLinearVelocity(300, 0);
         s.body(oncoming).setLinearVelocity(-300, 0);
         s.body(pusher).setLinearVelocity(300, 0);
         s.steps(60);
         EXPECT_EQ(staticOrKinematicContacts, 0);
         EXPECT_GT(dynamicContacts, 0);
         EXPECT_NEAR(slider->x(), 400, 0.5);  // went straight through the wall and the other
         EXPECT_NEAR(oncoming->x(), 200, 0.5);
         EXPECT_GT(pushed->x(), 300);
     }},
    {"kinematicBodyPlacedByHandCarriesNoSpeedIntoDynamic",
     [](Scene& s) {
         NodePtr held = s.box(200, 400, 50, 50, BodyType::kinematicBody);
         for (int i = 1; i <= 10; ++i) {
             held->setPosition(200 + 15 * i, 400 - 5 * i);  // dragged fast, frame by frame
             s.steps(1);
         }
         EXPECT_DOUBLE_EQ(held->x(), 350);  // the node keeps the exact position it was given
         EXPECT_DOUBLE_EQ(held->y(), 350);
         Body& b = s.body(held);
         b.setType(BodyType::dynamicBody);
         EXPECT_EQ(b.linearVelocity().x, 0);
         EXPECT_EQ(b.linearVelocity().y, 0);
         s.steps(1);
         EXPECT_EQ(b.linearVelocity().x, 0);
         EXPECT_NEAR(b.linearVelocity().y, 11 * dt * pixelsPerMeter, 1e-3);  // gravity alone
     }},
    {"listenerSeesThisStepsPositionAndMaySetOneCoordinate",
     [](Scene& s) {
         s.ground();
         NodePtr box = s.box(300, 500, 50, 50, BodyType::dynamicBody);
         double before = 0, seen = 0;
         bool hit = false;
         s.body(box).setCollisionListener([&](const CollisionEvent& e) {
             if (hit) return;
             hit = true;
             seen = e.self->y();
             e.self->setRotation(30);  // by hand: x and y stay as simulated
         });
         for (int i = 0; i < 300 && !hit; ++i) {
             before = box->y();
             s.steps(1);
         }
         ASSERT_TRUE(hit);
         EXPECT_GT(seen, before + 1);  // where the contact was made, not the frame before
         EXPECT_EQ(box->y(), seen);
         EXPECT_EQ(box->rotation(), 30);
     }},
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class PhysicsScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PhysicsScene, BehavesAsSimulated) {
    Scene s;
    GetParam().play(s);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PhysicsScene, ::testing::ValuesIn(sceneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Post-collision force ----

struct DropCase {
    const char* name;
    bool circle;
    double height;  // fall of the body's bottom to the ground, content units
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class PhysicsPostCollisionForce : public ::testing::TestWithParam<DropCase> {};

// The force is an impulse (N*s). With no bounce the solver takes all of the falling momentum out in
// the first step of contact, in one event; the steps after it only carry the weight (m*g*dt each).
// So the largest single event is the impact, and that is what the game compares with its
// thresholds; a sum over several steps would add the resting weight to it.
TEST_P(PhysicsPostCollisionForce, LargestEventIsMomentumAtImpact) {
    const DropCase& c = GetParam();
    Scene s;
    s.ground();
    NodePtr body = c.circle ? s.ball(300, groundTop - 25 - c.height, 25, BodyType::dynamicBody)
                            : s.box(300, groundTop - 25 - c.height, 50, 50, BodyType::dynamicBody);
    double largest = 0;
    int events = 0;
    s.body(body).setPostCollisionListener([&](const PostCollisionEvent& e) {
        largest = std::max(largest, e.force);
        ++events;
        EXPECT_EQ(e.self, body);
        EXPECT_EQ(e.other->tag(), "ground");
    });
    s.steps(400);
    const double v = std::sqrt(2 * 11 * c.height / pixelsPerMeter);  // m/s at impact
    const double momentum = s.body(body).mass() * v;
    EXPECT_GT(events, 1);
    EXPECT_NEAR(largest, momentum, 0.1 * momentum);
}

INSTANTIATE_TEST_SUITE_P(Drops, PhysicsPostCollisionForce,
                         ::testing::Values(DropCase{"boxFrom100", false, 100},
                                           DropCase{"boxFrom600", false, 600},
                                           DropCase{"ballFrom300", true, 300},
                                           DropCase{"ballFrom2000", true, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Listeners that change the world during the dispatch ----

// A plank lands flat on two supports in one step, so it gets two "began" and two post-collision
// events in that step. Its listener does `action` at its first event.
struct DispatchCase {
    const char* name;
    // `listen` gives a body the plank's listeners.
    std::function<void(Scene&, const NodePtr& plank, const std::function<void(Body&)>& listen)> action;
    std::vector<std::string> plankEventsAfterAction;  // what still reaches the plank, in order
    bool worldRuns;
};

const DispatchCase dispatchCases[] = {
    {"switchOffAndRemove",
     [](Scene& s, const NodePtr& plank, auto&) {
         s.body(plank).setEnabled(false);
         plank->removeSelf();
     },
     {}, true},
    {"removeOnly", [](Scene&, const NodePtr& plank, auto&) { plank->removeSelf(); }, {}, true},
    // Not removed: the rest of its step's events still reach it, and after the next step the
    // "ended" reports of the two contacts that the change of type destroyed.
    {"makeStaticAndSwitchOff",
     [](Scene& s, const NodePtr& plank, auto&) {
         s.body(plank).setType(BodyType::staticBody);
         s.body(plank).setEnabled(false);
     },
     {"began", "post", "post", "ended", "ended"}, true},
    // The new body made none of those contacts, so the rest of them do not reach it.
    {"replaceBody",
     [](Scene& s, const NodePtr& plank, const std::function<void(Body&)>& listen) {
         BodyDef def;
         def.type = BodyType::staticBody;
         Body* replacement = s.world.addBody(plank, def);
         replacement->setEnabled(false);
         listen(*replacement);
     },
     {}, true},
    {"stopTheWorld", [](Scene& s, const NodePtr&, auto&) { s.world.stop(); }, {}, false},
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class PhysicsListenerChanges : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(PhysicsListenerChanges, LeaveTheWorldConsistent) {
    const DispatchCase& c = GetParam();
    Scene s;
    NodePtr left = s.box(250, 620, 60, 40, BodyType::staticBody, "left");
    NodePtr right = s.box(350, 620, 60, 40, BodyType::staticBody, "right");
    NodePtr plank = s.box(300, 560, 200, 20, BodyType::dynamicBody, "plank");

    std::vector<std::string> plankEvents;
    int supportEvents = 0, supportEventsAfterAction = 0;
    bool acted = false;
    std::vector<std::string> log;  // "self>other" per delivery
    std::function<void(Body&)> listen;
    auto onPlank = [&](const char* kind, const NodePtr& self, const NodePtr& other) {
        EXPECT_FALSE(self->removed());
        log.push_back(self->tag() + ">" + other->tag());
        if (acted) {
            plankEvents.push_back(kind);
            return;
        }
        acted = true;
        c.action(s, plank, listen);
    };
    listen = [&](Body& body) {
        body.setCollisionListener([&](const CollisionEvent& e) {
            onPlank(e.phase == CollisionPhase::began ? "began" : "ended", e.self, e.other);
        });
        body.setPostCollisionListener([&](const PostCollisionEvent& e) { onPlank("post", e.self, e.other); });
    };
    listen(s.body(plank));
    for (const NodePtr& n : {left, right}) {
        auto onSupport = [&](const NodePtr& self, const NodePtr& other) {
            ++supportEvents;
            if (acted) ++supportEventsAfterAction;
            log.push_back(self->tag() + ">" + other->tag());
        };
        s.body(n).setCollisionListener([=](const CollisionEvent& e) { onSupport(e.self, e.other); });
        s.body(n).setPostCollisionListener([=](const PostCollisionEvent& e) { onSupport(e.self, e.other); });
    }

    for (int i = 0; i < 120; ++i) {
        s.world.step();
        if (acted) break;
    }
    ASSERT_TRUE(acted);
    s.steps(60);  // later steps, and the "ended" reports of destroyed contacts, must be harmless

    EXPECT_EQ(plankEvents, c.plankEventsAfterAction);
    EXPECT_EQ(s.world.isRunning(), c.worldRuns);
    if (!c.worldRuns) {
        EXPECT_EQ(s.world.bodyCount(), 0u);
        EXPECT_EQ(supportEventsAfterAction, 0);  // nothing else of that dispatch was delivered
        for (const NodePtr& n : {left, right, plank}) EXPECT_EQ(n->bodyHook(), nullptr);
    }
    if (plank->removed()) {
        EXPECT_EQ(s.world.body(*plank), nullptr);
        EXPECT_EQ(plank->bodyHook(), nullptr);
        EXPECT_EQ(s.world.bodyCount(), 2u);
    }
    if (c.worldRuns) {
        EXPECT_GT(supportEvents, 0);
    }
    // Both bodies of a pair hear of it one after the other, the same order for every event of the
    // pair, unless the first one's listener removed a body in between.
    if (!c.plankEventsAfterAction.empty()) {
        ASSERT_GE(log.size(), 8u);
        for (std::size_t i = 0; i + 1 < 8; i += 2) {
            auto arrow = log[i].find('>');
            EXPECT_EQ(log[i + 1], log[i].substr(arrow + 1) + ">" + log[i].substr(0, arrow)) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, PhysicsListenerChanges, ::testing::ValuesIn(dispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Determinism ----

void buildPile(Scene& s, std::vector<NodePtr>& nodes) {
    nodes.push_back(s.ground());
    for (int i = 0; i < 12; ++i) {
        double x = 420 + (i % 4) * 47 + (i / 4) * 9, y = 560 - (i / 4) * 70;
        nodes.push_back(i % 3 == 2 ? s.ball(x, y, 22, BodyType::dynamicBody)
                                   : s.box(x, y, 44, 60, BodyType::dynamicBody));
    }
    NodePtr shot = s.ball(120, 500, 30, BodyType::dynamicBody);
    s.body(shot).setBullet(true);
    s.body(shot).applyForce(9000, -2500, 120, 500);
    nodes.push_back(shot);
}

TEST(PhysicsDeterminism, SameInputsGiveSamePositionsStepForStep) {
    Scene a, b;
    std::vector<NodePtr> na, nb;
    buildPile(a, na);
    buildPile(b, nb);
    for (int step = 0; step < 300; ++step) {
        a.world.step();
        b.world.step();
        for (std::size_t i = 0; i < na.size(); ++i) {
            ASSERT_EQ(na[i]->x(), nb[i]->x()) << "step " << step << " body " << i;
            ASSERT_EQ(na[i]->y(), nb[i]->y()) << "step " << step << " body " << i;
            ASSERT_EQ(na[i]->rotation(), nb[i]->rotation()) << "step " << step << " body " << i;
        }
    }
    EXPECT_GT(na.back()->x(), 300);  // the shot really flew into the pile
}

// ---- Lifetimes ----

TEST(PhysicsBodies, FollowTheirNodesAndGoWithThem) {
    Scene s;
    s.ground();
    NodePtr box = s.box(300, 600, 50, 50, BodyType::dynamicBody);
    s.steps(60);

    box->setX(700);  // moving the node by hand moves the body
    s.steps(1);
    EXPECT_NEAR(box->x(), 700, 0.1);

    s.world.pause();
    double y = box->y();
    box->setY(y - 100);
    s.steps(10);
    EXPECT_EQ(box->y(), y - 100);  // paused: nothing moves
    s.world.resume();
    s.steps(1);
    EXPECT_GT(box->y(), y - 100);

    box->removeSelf();
    EXPECT_EQ(s.world.body(*box), nullptr);
    EXPECT_EQ(s.world.bodyCount(), 1u);
    EXPECT_EQ(s.world.addBody(box, BodyDef{}), nullptr);  // a removed node gets no body

    NodePtr other = s.box(500, 300, 50, 50, BodyType::dynamicBody);
    s.world.addBody(other, BodyDef{});  // a second body replaces the first
    EXPECT_EQ(s.world.bodyCount(), 2u);
    s.world.stop();
    EXPECT_EQ(s.world.bodyCount(), 0u);
    EXPECT_EQ(other->bodyHook(), nullptr);
    other->setX(10);  // no hook left to call
    EXPECT_EQ(s.world.addBody(other, BodyDef{}), nullptr);
    s.world.start();
    EXPECT_NE(s.world.addBody(other, BodyDef{}), nullptr);
}

TEST(PhysicsBodies, DegenerateShapesAreRefused) {
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {10, 0}},                             // too few corners
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}},           // a line
        {{0, 0}, {0.01, 0}, {0, 0.01}, {0.01, 0.01}},  // a speck
        {{0, 0}, {0.01, 0}, {0, 100}},                 // two corners at one point
        std::vector<Vec2>(9, Vec2{1, 1}),              // too many corners
    };
    Scene s;
    for (const auto& corners : shapes) {
        auto node = std::make_shared<RectShape>(10, 10);
        s.root->insert(node);
        BodyDef def;
        def.corners = corners;
        EXPECT_EQ(s.world.addBody(node, def), nullptr);
        EXPECT_EQ(node->bodyHook(), nullptr);
    }
    auto empty = std::make_shared<RectShape>(0, 0);  // no corners, no radius, no size
    EXPECT_EQ(s.world.addBody(empty, BodyDef{}), nullptr);
    EXPECT_EQ(s.world.bodyCount(), 0u);
}

// ---- Debug drawing ----

struct DrawModeCase {
    const char* name;
    PhysicsWorld::DrawMode mode;
};

TEST(PhysicsDrawMode, NamesGiveTheirModeAndAnythingElseIsNormal) {
    const DrawModeCase cases[] = {
        {"normal", PhysicsWorld::DrawMode::normal}, {"hybrid", PhysicsWorld::DrawMode::hybrid},
        {"debug", PhysicsWorld::DrawMode::debug},   {"hybr", PhysicsWorld::DrawMode::normal},
        {"Debug", PhysicsWorld::DrawMode::normal},  {"", PhysicsWorld::DrawMode::normal},
    };
    PhysicsWorld world;
    for (const auto& c : cases) {
        world.setDrawMode("debug");
        world.setDrawMode(c.name);
        EXPECT_EQ(world.drawMode(), c.mode) << '"' << c.name << '"';
    }
}

TEST(PhysicsDrawMode, OutlinesAreInTheParentsCoordinates) {
    Scene s(0);
    GroupPtr camera = Group::create();
    camera->setPosition(-200, 10);
    camera->setScale(0.5);
    s.root->insert(camera);
    auto plank = std::make_shared<RectShape>(100, 20);
    plank->setPosition(400, 300);
    plank->setRotation(90);
    camera->insert(plank);
    BodyDef def;
    def.type = BodyType::staticBody;  // no node size: the box covers the node
    s.world.addBody(plank, def);
    auto ball = std::make_shared<Circle>(15);
    ball->setPosition(50, 60);
    s.root->insert(ball);
    def.radius = 15;
    s.world.addBody(ball, def);
    auto off = std::make_shared<Circle>(5);
    s.root->insert(off);
    s.world.addBody(off, def)->setEnabled(false);

    EXPECT_TRUE(s.world.outlines().empty());  // normal mode draws no outlines
    s.world.setDrawMode("hybrid");
    auto outlines = s.world.outlines();
    ASSERT_EQ(outlines.size(), 2u);  // the switched-off body is not drawn

    const DebugOutline& box = outlines[0];
    ASSERT_EQ(box.points.size(), 4u);
    for (Vec2 p : box.points) {  // turned a quarter: 20 wide, 100 high about (400, 300)
        EXPECT_NEAR(std::abs(p.x - 400), 10, 1e-3);
        EXPECT_NEAR(std::abs(p.y - 300), 50, 1e-3);
    }
    Vec2 origin = box.toContent.apply({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, -200);
    EXPECT_DOUBLE_EQ(origin.y, 10);
    EXPECT_DOUBLE_EQ(box.toContent.apply({400, 0}).x, 0);

    const DebugOutline& circle = outlines[1];
    EXPECT_TRUE(circle.points.empty());
    EXPECT_NEAR(circle.center.x, 50, 1e-3);
    EXPECT_NEAR(circle.center.y, 60, 1e-3);
    EXPECT_NEAR(circle.radius, 15, 1e-4);
}

}  // namespace
}  // namespace eng
