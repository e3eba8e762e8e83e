// A rigid body attached to a display node. The physics world creates and destroys bodies; game code
// reaches one through PhysicsWorld::addBody or PhysicsWorld::body(node). A Body pointer is valid
// until the node is removed or the world is stopped; look it up again rather than keeping it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display_object.h"
#include "engine/geometry.h"

class b2Body;

namespace eng {

class PhysicsWorld;

// Content units per metre: the one scale between the display and the simulation.
inline constexpr double pixelsPerMeter = 30;

// Static bodies never move; kinematic bodies move only by their velocity and are not pushed;
// dynamic bodies are moved by forces and contacts. Static and kinematic bodies never touch each other.
enum class BodyType { staticBody, kinematicBody, dynamicBody };

// What a new body is made of. Lengths in content units.
struct BodyDef {
    BodyType type = BodyType::dynamicBody;
    double density = 1;    // kg/m^2; a negative one counts as 0
    double friction = 0.3;
    double bounce = 0;     // restitution, 0 = no bounce
    // Shape: a convex polygon of 3 to 8 corners relative to the node's position, turning with the
    // node; when empty, a circle of `radius` when radius > 0; otherwise a box over the node's own
    // content box (localBox, anchor applied).
    std::vector<Vec2> corners;
    double radius = 0;
    double linearDamping = 0;
    double angularDamping = 0;
    bool bullet = false;         // continuous collision against dynamic bodies too (fast movers)
    bool fixedRotation = false;  // the body never turns
};

enum class CollisionPhase { began, ended };

// Sent to each body of a pair when their shapes begin or cease to touch. `self` is the receiving
// node, `other` the other body's node; neither is null, `other` may already be removed.
struct CollisionEvent {
    CollisionPhase phase = CollisionPhase::began;
    NodePtr self;
    NodePtr other;
};

// Sent to each body of a touching pair once a step for each contact (again for a continuous-
// collision sub-step). `force` is the sum of the contact points' normal impulses and `friction`
// the sum of their tangent impulses, both in N*s: a body of mass m landing at speed v without
// bounce reports about m*v in the step it lands, and its weight times 1/60 s in each step after.
struct PostCollisionEvent {
    double force = 0;
    double friction = 0;
    NodePtr self;
    NodePtr other;
};

// Listeners run after the step, outside the simulation: they may change types, switch bodies off,
// move or remove nodes (destroying bodies) and stop the world; each change takes effect at once.
using CollisionListener = std::function<void(const CollisionEvent&)>;
using PostCollisionListener = std::function<void(const PostCollisionEvent&)>;

class Body final : public BodyHook {
public:
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;
    // Detaches from the node; the world has already destroyed (or is discarding) the simulated body.
    ~Body();

    // Any type at any time. Making a body static stops it.
    BodyType type() const;
    void setType(BodyType type);
    // An off body takes no part in the world (no contacts, no motion) and keeps its type and place.
    bool isEnabled() const;
    void setEnabled(bool on);
    // Content units per second. A velocity that is not finite (or beyond float's range) is ignored.
    Vec2 linearVelocity() const;
    void setLinearVelocity(double vx, double vy);
    // Degrees per second, clockwise on screen; a value that is not finite is ignored.
    double angularVelocity() const;
    void setAngularVelocity(double degPerSec);
    // A force (N) at a point in the node's parent's coordinates; it acts during the next step only.
    // A force or point that is not finite (or beyond float's range) is ignored.
    void applyForce(double fx, double fy, double atX, double atY);
    void setFixedRotation(bool on);
    void setBullet(bool on);
    // Kilograms (area in m^2 times density); 1 kg for a dynamic body of density 0, 0 when not dynamic.
    double mass() const;

    // What the body was made of (its first shape), read back.
    double friction() const;
    double bounce() const;
    double density() const;
    double linearDamping() const;
    double angularDamping() const;
    bool isBullet() const;
    bool isFixedRotation() const;
    bool hasCollisionListener() const { return static_cast<bool>(collision_ && *collision_); }
    bool hasPostCollisionListener() const { return static_cast<bool>(postCollision_ && *postCollision_); }

    // Replace (or clear, with nullptr) this body's listeners. See CollisionListener for what they may do.
    void setCollisionListener(CollisionListener listener);
    void setPostCollisionListener(PostCollisionListener listener);

    // BodyHook: the node moved by hand (the body follows, velocity unchanged) or was removed
    // (the body is destroyed).
    void displayTransformSet(DisplayObject& node) override;
    void displayRemoved(DisplayObject& node) override;

private:
    friend class PhysicsWorld;
    Body(PhysicsWorld& world, const NodePtr& node, b2Body* body, std::uint64_t serial);
    // Writes the simulated position and rotation to the node when they changed since the last sync.
    void copyToNode();
    void rememberSynced();

    PhysicsWorld& world_;
    DisplayObject* node_;                 // non-owning: the node's removal destroys this body first
    std::weak_ptr<DisplayObject> nodeRef_;  // for events, which must not keep nodes alive
    b2Body* body_;                        // owned by the world's simulation
    std::uint64_t serial_;                // tells a body from a later one on the same node
    std::shared_ptr<const CollisionListener> collision_;
    std::shared_ptr<const PostCollisionListener> postCollision_;
    // The simulated transform last written to or read from the node (metres, radians).
    float syncedX_ = 0, syncedY_ = 0, syncedAngle_ = 0;
};

}  // namespace eng
