/*
 * Ties one Box2D body to one display node and converts between their units: content units to
 * metres, degrees to radians, double to float. Position flows both ways: moving the node by hand
 * calls the hook, which places the simulated body, and copyToNode carries simulated motion back.
 * Both directions record the transform last exchanged, so a body at rest does not overwrite the
 * node's own values. Velocity and force setters drop a call whose numbers do not fit a float.
 */
#include "engine/physics_body.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "engine/physics_world.h"

namespace eng {

namespace {

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::staticBody: return b2_staticBody;
        case BodyType::kinematicBody: return b2_kinematicBody;
        case BodyType::dynamicBody: return b2_dynamicBody;
    }
    return b2_staticBody;
}

// Box2D works in float: a value that is not finite, or beyond float's range, would make the body
// infinite or NaN for good.
bool fitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

// Divides in double and narrows last; 45 content units become 1.5 m.
b2Vec2 meters(double x, double y) {
    return b2Vec2(static_cast<float>(x / pixelsPerMeter), static_cast<float>(y / pixelsPerMeter));
}

}  // namespace

Body::Body(PhysicsWorld& world, const NodePtr& node, b2Body* body, std::uint64_t serial)
    : world_(world), node_(node.get()), nodeRef_(node), body_(body), serial_(serial) {
    // The user data leads from the simulated body back to this object, so a Body must keep its
    // address while the simulation can still reach it.
    body_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
    node_->attachBodyHook(this);
    rememberSynced();
}

Body::~Body() {
    // On removal the node has already cleared its hook; on stop() it still points here.
    if (node_->bodyHook() == this) node_->attachBodyHook(nullptr);
}

BodyType Body::type() const {
    switch (body_->GetType()) {
        case b2_staticBody: return BodyType::staticBody;
        case b2_kinematicBody: return BodyType::kinematicBody;
        case b2_dynamicBody: return BodyType::dynamicBody;
    }
    return BodyType::staticBody;
}

void Body::setType(BodyType type) { body_->SetType(toBox2d(type)); }

bool Body::isEnabled() const { return body_->IsEnabled(); }

void Body::setEnabled(bool on) { body_->SetEnabled(on); }

Vec2 Body::linearVelocity() const {
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * pixelsPerMeter, v.y * pixelsPerMeter};
}

void Body::setLinearVelocity(double vx, double vy) {
    // Tests the value in metres, since that is what gets narrowed. One bad component drops the
    // whole call and the old velocity stays.
    if (!fitsFloat(vx / pixelsPerMeter) || !fitsFloat(vy / pixelsPerMeter)) return;
    body_->SetLinearVelocity(meters(vx, vy));
}

double Body::angularVelocity() const { return radToDeg(body_->GetAngularVelocity()); }

void Body::setAngularVelocity(double degPerSec) {
    if (!fitsFloat(degToRad(degPerSec))) return;
    body_->SetAngularVelocity(static_cast<float>(degToRad(degPerSec)));
}

void Body::applyForce(double fx, double fy, double atX, double atY) {
    // Only the point is scaled to metres; the force is in newtons already. The final true wakes a
    // sleeping body, which would otherwise ignore the force.
    if (!fitsFloat(fx) || !fitsFloat(fy) || !fitsFloat(atX / pixelsPerMeter) || !fitsFloat(atY / pixelsPerMeter)) return;
    body_->ApplyForce(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), meters(atX, atY), true);
}

void Body::setFixedRotation(bool on) { body_->SetFixedRotation(on); }

void Body::setBullet(bool on) { body_->SetBullet(on); }

double Body::mass() const { return body_->GetMass(); }

// Listeners are shared so that a dispatch holds its own reference: a listener that replaces
// itself while it runs is not destroyed under its own feet.
void Body::setCollisionListener(CollisionListener listener) {
    collision_ = listener ? std::make_shared<const CollisionListener>(std::move(listener)) : nullptr;
}

void Body::setPostCollisionListener(PostCollisionListener listener) {
    postCollision_ = listener ? std::make_shared<const PostCollisionListener>(std::move(listener)) : nullptr;
}

void Body::displayTransformSet(DisplayObject& node) {
    body_->SetTransform(meters(node.x(), node.y()), static_cast<float>(degToRad(node.rotation())));
    // The node keeps the exact values it was given until the body really moves.
    rememberSynced();
}

// Destruction goes through the world, which owns the simulation; treat this Body as gone once the
// call returns.
void Body::displayRemoved(DisplayObject&) { world_.destroyBody(*this); }

void Body::rememberSynced() {
    // Reads back the floats the simulation holds, not the node's doubles, so that copyToNode can
    // compare exactly.
    const b2Vec2& p = body_->GetPosition();
    syncedX_ = p.x;
    syncedY_ = p.y;
    syncedAngle_ = body_->GetAngle();
}

void Body::copyToNode() {
    const b2Vec2& p = body_->GetPosition();
    float angle = body_->GetAngle();
    // A node put at x 100 is held as about 3.3333333 m, which would come back as roughly
    // 99.999998. Returning while nothing has moved keeps the 100.
    if (p.x == syncedX_ && p.y == syncedY_ && angle == syncedAngle_) return;
    syncedX_ = p.x;
    syncedY_ = p.y;
    syncedAngle_ = angle;
    node_->setTransformFromBody(p.x * pixelsPerMeter, p.y * pixelsPerMeter, radToDeg(angle));
}

// A body without a fixture has no material to read and reports 0, here and in the two getters
// below.
double Body::friction() const {
    const b2Fixture* f = body_->GetFixtureList();
    return f ? f->GetFriction() : 0;
}
double Body::bounce() const {
    const b2Fixture* f = body_->GetFixtureList();
    return f ? f->GetRestitution() : 0;
}
double Body::density() const {
    const b2Fixture* f = body_->GetFixtureList();
    return f ? f->GetDensity() : 0;
}
double Body::linearDamping() const { return body_->GetLinearDamping(); }
double Body::angularDamping() const { return body_->GetAngularDamping(); }
bool Body::isBullet() const { return body_->IsBullet(); }
bool Body::isFixedRotation() const { return body_->IsFixedRotation(); }

}  // namespace eng
