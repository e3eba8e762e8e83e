#include "engine/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/box2d.h>

namespace eng {

namespace {

constexpr float stepSeconds = 1.0f / 60.0f;
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

b2Vec2 toMeters(Vec2 p) {
    return b2Vec2(static_cast<float>(p.x / pixelsPerMeter), static_cast<float>(p.y / pixelsPerMeter));
}

Vec2 toContent(const b2Vec2& p) { return {p.x * pixelsPerMeter, p.y * pixelsPerMeter}; }

// Builds the polygon in metres, or nothing when Box2D could not make a solid polygon of it:
// corners are welded when closer than a slop, and at least three of the rest must span an area.
std::optional<b2PolygonShape> polygonShape(const std::vector<Vec2>& corners) {
    if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices) return std::nullopt;
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;
    for (Vec2 c : corners) {
        b2Vec2 p = toMeters(c);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        bool welded = std::any_of(points, points + count, [&](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < b2_linearSlop * b2_linearSlop;
        });
        if (!welded) points[count++] = p;
    }
    float largest = 0;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            for (int k = j + 1; k < count; ++k)
                largest = std::max(largest, std::abs(b2Cross(points[j] - points[i], points[k] - points[i])));
    if (largest < b2_linearSlop * b2_linearSlop) return std::nullopt;
    b2PolygonShape shape;
    shape.Set(points, count);
    return shape;
}

}  // namespace

// Collects Box2D's contact reports during a step (and the "ended" reports of contacts destroyed
// by switching off, retyping or destroying a body). It only records: nothing runs inside the lock.
// Pairs where neither body listens for that kind of event are not recorded.
class PhysicsWorld::Recorder final : public b2ContactListener {
public:
    explicit Recorder(PhysicsWorld& world) : world_(world) {}

    void BeginContact(b2Contact* contact) override { touch(contact, ContactRecord::Kind::began); }
    void EndContact(b2Contact* contact) override { touch(contact, ContactRecord::Kind::ended); }

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        Body* a = bodyOf(contact->GetFixtureA());
        Body* b = bodyOf(contact->GetFixtureB());
        if (!a || !b || (!a->postCollision_ && !b->postCollision_)) return;
        double force = 0, friction = 0;
        for (int i = 0; i < impulse->count; ++i) {
            force += impulse->normalImpulses[i];
            friction += impulse->tangentImpulses[i];
        }
        record(ContactRecord::Kind::postSolve, *a, *b, force, friction);
    }

private:
    static Body* bodyOf(b2Fixture* fixture) {
        return reinterpret_cast<Body*>(fixture->GetBody()->GetUserData().pointer);
    }

    void touch(b2Contact* contact, ContactRecord::Kind kind) {
        Body* a = bodyOf(contact->GetFixtureA());
        Body* b = bodyOf(contact->GetFixtureB());
        if (a && b && (a->collision_ || b->collision_)) record(kind, *a, *b, 0, 0);
    }

    void record(ContactRecord::Kind kind, const Body& a, const Body& b, double force, double friction) {
        world_.pending_.push_back({kind, a.nodeRef_, b.nodeRef_, a.serial_, b.serial_, force, friction});
    }

    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() { stop(); }

void PhysicsWorld::start() {
    if (world_) return;
    world_ = std::make_unique<b2World>(b2Vec2(static_cast<float>(gravityX_), static_cast<float>(gravityY_)));
    world_->SetAllowSleeping(false);
    recorder_ = std::make_unique<Recorder>(*this);
    world_->SetContactListener(recorder_.get());
    paused_ = false;
}

void PhysicsWorld::pause() {
    if (world_) paused_ = true;
}

void PhysicsWorld::resume() { paused_ = false; }

void PhysicsWorld::stop() {
    if (!world_) return;
    // Deleting the simulation frees every b2Body without contact callbacks; the Body objects then
    // only unhook their nodes.
    world_->SetContactListener(nullptr);
    bodies_.clear();
    byNode_.clear();
    pending_.clear();
    world_.reset();
    recorder_.reset();
    paused_ = false;
}

void PhysicsWorld::setGravity(double gx, double gy) {
    gravityX_ = gx;
    gravityY_ = gy;
    if (world_) world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

void PhysicsWorld::setDrawMode(std::string_view name) {
    if (name == "hybrid") drawMode_ = DrawMode::hybrid;
    else if (name == "debug") drawMode_ = DrawMode::debug;
    else drawMode_ = DrawMode::normal;
}

std::vector<DebugOutline> PhysicsWorld::outlines() const {
    std::vector<DebugOutline> out;
    if (drawMode_ == DrawMode::normal) return out;
    for (const auto& body : bodies_) {
        const b2Body& b = *body->body_;
        if (!b.IsEnabled()) continue;
        const Group* parent = body->node_->parent();
        Affine toParentContent = parent ? parent->localToContent() : Affine{};
        const b2Transform& xf = b.GetTransform();
        for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            DebugOutline outline;
            outline.toContent = toParentContent;
            if (f->GetType() == b2Shape::e_circle) {
                const auto& circle = static_cast<const b2CircleShape&>(*f->GetShape());
                outline.center = toContent(b2Mul(xf, circle.m_p));
                outline.radius = circle.m_radius * pixelsPerMeter;
            } else if (f->GetType() == b2Shape::e_polygon) {
                const auto& polygon = static_cast<const b2PolygonShape&>(*f->GetShape());
                for (int i = 0; i < polygon.m_count; ++i)
                    outline.points.push_back(toContent(b2Mul(xf, polygon.m_vertices[i])));
            }
            out.push_back(std::move(outline));
        }
    }
    return out;
}

void PhysicsWorld::step() {
    if (!world_ || paused_ || inDispatch_) return;
    world_->Step(stepSeconds, velocityIterations, positionIterations);
    // Nodes first, so listeners read this step's positions, and a listener that sets one
    // coordinate by hand does not pull the body back to the last frame's other coordinates.
    // Nothing but such hand moves changes a position during the dispatch, and those reach the
    // node and the body together.
    for (const auto& body : bodies_) body->copyToNode();
    dispatchContacts();
}

void PhysicsWorld::dispatchContacts() {
    if (pending_.empty()) return;
    // Reports raised while listeners run (bodies switched off or destroyed end their contacts)
    // go to pending_ and are delivered after the next step.
    dispatching_.swap(pending_);
    inDispatch_ = true;
    for (const ContactRecord& record : dispatching_) {
        NodePtr a = record.nodeA.lock();
        NodePtr b = record.nodeB.lock();
        if (!a || !b) continue;
        deliver(record, a, record.serialA, b);
        deliver(record, b, record.serialB, a);
    }
    dispatching_.clear();
    inDispatch_ = false;
}

void PhysicsWorld::deliver(const ContactRecord& record, const NodePtr& self, std::uint64_t serial,
                           const NodePtr& other) {
    // Its body was destroyed since (removing a node does that), replaced, or the world stopped.
    Body* receiver = body(*self);
    if (!receiver || receiver->serial_ != serial) return;
    if (record.kind == ContactRecord::Kind::postSolve) {
        std::shared_ptr<const PostCollisionListener> listener = receiver->postCollision_;
        if (listener) (*listener)(PostCollisionEvent{record.force, record.friction, self, other});
    } else {
        std::shared_ptr<const CollisionListener> listener = receiver->collision_;
        auto phase = record.kind == ContactRecord::Kind::began ? CollisionPhase::began : CollisionPhase::ended;
        if (listener) (*listener)(CollisionEvent{phase, self, other});
    }
}

Body* PhysicsWorld::addBody(const NodePtr& node, const BodyDef& def) {
    if (!world_ || !node || node->removed()) return nullptr;
    Body* old = body(*node);
    if (node->bodyHook() && !old) return nullptr;

    b2CircleShape circle;
    std::optional<b2PolygonShape> polygon;
    const b2Shape* shape = nullptr;
    if (!def.corners.empty()) {
        polygon = polygonShape(def.corners);
    } else if (def.radius > 0) {
        circle.m_radius = static_cast<float>(def.radius / pixelsPerMeter);
        shape = &circle;
    } else {
        Box box = node->localBox();
        polygon = polygonShape(
            {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}});
    }
    if (polygon) shape = &*polygon;
    if (!shape) return nullptr;

    if (old) destroyBody(*old);

    b2BodyDef bodyDef;
    switch (def.type) {
        case BodyType::staticBody: bodyDef.type = b2_staticBody; break;
        case BodyType::kinematicBody: bodyDef.type = b2_kinematicBody; break;
        case BodyType::dynamicBody: bodyDef.type = b2_dynamicBody; break;
    }
    bodyDef.position = toMeters({node->x(), node->y()});
    bodyDef.angle = static_cast<float>(degToRad(node->rotation()));
    bodyDef.linearDamping = static_cast<float>(def.linearDamping);
    bodyDef.angularDamping = static_cast<float>(def.angularDamping);
    bodyDef.bullet = def.bullet;
    bodyDef.fixedRotation = def.fixedRotation;
    b2Body* simulated = world_->CreateBody(&bodyDef);

    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.density = static_cast<float>(std::max(0.0, def.density));  // Box2D asserts on a negative one
    fixture.friction = static_cast<float>(def.friction);
    fixture.restitution = static_cast<float>(def.bounce);
    simulated->CreateFixture(&fixture);

    bodies_.push_back(std::unique_ptr<Body>(new Body(*this, node, simulated, nextSerial_++)));
    Body* added = bodies_.back().get();
    byNode_[node.get()] = added;
    return added;
}

Body* PhysicsWorld::body(const DisplayObject& node) const {
    auto it = byNode_.find(&node);
    return it == byNode_.end() ? nullptr : it->second;
}

void PhysicsWorld::destroyBody(Body& body) {
    // Box2D reports the end of the body's touching contacts from here (into pending_), so the
    // Body must still exist while the simulated body goes.
    world_->DestroyBody(body.body_);
    byNode_.erase(body.node_);
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == &body; });
    bodies_.erase(it);
}

}  // namespace eng
