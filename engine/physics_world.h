// The rigid-body world: one simulation of bodies attached to display nodes, stepped once per frame
// at 1/60 s. Units at this interface: content units (30 per metre, pixelsPerMeter), degrees,
// seconds; gravity in m/s^2, forces in N, densities in kg/m^2. Sleeping is off: every body stays awake.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/physics_body.h"

class b2World;

namespace eng {

class PhysicsWorld {
public:
    // normal: images only; hybrid: body outlines over the images; debug: outlines only.
    enum class DrawMode { normal, hybrid, debug };

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Stops the world, so no node keeps a hook into it.
    ~PhysicsWorld();

    // Creates the simulation (not paused). Does nothing while running.
    void start();
    // A paused world keeps its bodies but does not step and raises no events.
    void pause();
    void resume();
    // Destroys every body and the simulation and clears each node's hook. Inside a contact
    // listener, no further event of that dispatch is delivered. Does nothing when not running.
    void stop();
    bool isRunning() const { return world_ != nullptr; }
    bool isPaused() const { return paused_; }

    // m/s^2, y down; kept across stop and start. The default is (0, 9.8).
    void setGravity(double gx, double gy);

    // "normal", "hybrid" or "debug"; any other name counts as "normal".
    void setDrawMode(std::string_view name);
    DrawMode drawMode() const { return drawMode_; }
    // Outlines of the bodies that are switched on, for the renderer; empty in normal mode. Points are
    // in the local coordinates of the node's parent (toContent = the parent's localToContent()).
    std::vector<DebugOutline> outlines() const;

    // One step of 1/60 s unless not running or paused (ignored while its own listeners run). Then
    // every node takes its body's position and rotation, and the contact events of the step are
    // dispatched, pair by pair in the simulation's order, the first body of a pair first. Contacts
    // ended by switching off, retyping or destroying a body report "ended" with the next step.
    void step();

    // Gives `node` a body with the node's current x, y and rotation; a body it had is replaced.
    // Returns nullptr (and adds nothing) when not running, the node is removed, its hook belongs to
    // something else, or the shape is degenerate. The world owns the body.
    Body* addBody(const NodePtr& node, const BodyDef& def);
    // The node's body in this world, or nullptr.
    Body* body(const DisplayObject& node) const;
    std::size_t bodyCount() const { return bodies_.size(); }

private:
    friend class Body;
    class Recorder;

    // One contact report of a step, delivered to both bodies. Nodes are weak: an event keeps
    // nothing alive, and one whose node or body has gone is skipped.
    struct ContactRecord {
        enum class Kind : std::uint8_t { began, ended, postSolve };
        Kind kind;
        std::weak_ptr<DisplayObject> nodeA, nodeB;
        std::uint64_t serialA, serialB;
        double force, friction;
    };

    void destroyBody(Body& body);
    void dispatchContacts();
    void deliver(const ContactRecord& record, const NodePtr& self, std::uint64_t serial,
                 const NodePtr& other);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Recorder> recorder_;
    std::vector<std::unique_ptr<Body>> bodies_;  // in creation order
    std::unordered_map<const DisplayObject*, Body*> byNode_;
    std::vector<ContactRecord> pending_;      // reported since the last dispatch
    std::vector<ContactRecord> dispatching_;  // the batch being delivered
    bool paused_ = false;
    bool inDispatch_ = false;
    double gravityX_ = 0, gravityY_ = 9.8;
    DrawMode drawMode_ = DrawMode::normal;
    std::uint64_t nextSerial_ = 1;  // never reused, also across stop and start
};

}  // namespace eng
