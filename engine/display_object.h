// The display tree: shared-handle nodes with position, scale, rotation, alpha, visibility and
// anchor, and groups that own their children in stacking order (later children drawn on top).
// Removing a node is idempotent: it leaves its parent, destroys its physics body, and leaves the
// handle valid but inert, so every later call on it does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"

namespace eng {

class Group;
class DisplayObject;

// Implemented by the physics layer for a node that has a body. The node tells it when game code
// moves the node by hand and when the node is removed; the hook outlives neither.
class BodyHook {
public:
    virtual void displayTransformSet(DisplayObject& node) = 0;
    virtual void displayRemoved(DisplayObject& node) = 0;

protected:
    ~BodyHook() = default;
};

enum class NodeKind { group, image, text, rect, roundedRect, circle, line, sprite };

// A touch listener returns true to stop the event; otherwise it goes on to the nodes beneath and
// finally to the stage listeners. Listeners may remove nodes, change scenes or set focus.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    NodeKind kind() const { return kind_; }

    // Position of the node's anchor point in its parent's coordinates (content units).
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    // Scale about the node's position; 1 is natural size.
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setXScale(double v);
    void setYScale(double v);
    void setScale(double both) { setScale(both, both); }
    void setScale(double sx, double sy);
    // Rotation in degrees, clockwise on screen (y grows downwards).
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    // Alpha 0..1, multiplied down the tree. A node whose alpha (or an ancestor's) is 0 takes no touch.
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    // Anchor as fractions of the node's own width and height: (0.5, 0.5) is the centre (default),
    // (0, 0.5) the left-centre, (0.5, 1) the bottom-centre. Groups ignore their anchor.
    double anchorX() const { return anchorX_; }
    double anchorY() const { return anchorY_; }
    void setAnchor(double ax, double ay);

    // A free-form tag that game code may test (for instance in contact listeners).
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Unscaled size of the node's own content (for a group: the box around its children).
    double width() const;
    double height() const;
    // The node's own content box in its local coordinates (anchor applied).
    virtual Box localBox() const;
    // Transform from the node's local coordinates to content coordinates, through every ancestor.
    Affine localToContent() const;
    Affine nodeTransform() const { return Affine::node(x_, y_, rotation_, xScale_, yScale_); }
    // Axis-aligned box around the node in content coordinates.
    Box contentBounds() const;
    // Whether the content point lies on this node's drawn area (for groups: on any visible child).
    virtual bool hitTest(Vec2 contentPoint) const;

    Group* parent() const { return parent_; }
    bool removed() const { return removed_; }
    // Visible, not removed, and every ancestor visible, up to a root without a parent.
    bool isShownInTree() const;
    // Product of alphas up to the root.
    double alphaInTree() const;
    // Takes the node off its parent and marks it and its subtree removed. Idempotent.
    void removeSelf();
    // Restack within the parent.
    void toFront();
    void toBack();

    void setTouchListener(TouchListener l) { if (!removed_) touchListener_ = std::move(l); }
    void setTapListener(TapListener l) { if (!removed_) tapListener_ = std::move(l); }
    const TouchListener& touchListener() const { return touchListener_; }
    const TapListener& tapListener() const { return tapListener_; }

    // Physics attachment (see BodyHook). The physics layer sets and clears it.
    void attachBodyHook(BodyHook* hook) { bodyHook_ = hook; }
    BodyHook* bodyHook() const { return bodyHook_; }
    // Used by the physics layer after a step: moves the node without telling the hook.
    void setTransformFromBody(double x, double y, double degrees);

protected:
    explicit DisplayObject(NodeKind kind) : kind_(kind) {}
    virtual void markRemoved();
    void notifyTransformSet();

private:
    friend class Group;
    NodeKind kind_;
    double x_ = 0, y_ = 0, xScale_ = 1, yScale_ = 1, rotation_ = 0, alpha_ = 1;
    double anchorX_ = 0.5, anchorY_ = 0.5;
    bool visible_ = true;
    bool removed_ = false;
    std::string tag_;
    Group* parent_ = nullptr;  // non-owning: the parent owns this node
    TouchListener touchListener_;
    TapListener tapListener_;
    BodyHook* bodyHook_ = nullptr;  // non-owning: the physics world owns bodies
};

using NodePtr = std::shared_ptr<DisplayObject>;

// A node that owns an ordered list of children; index 0 is drawn first (at the back).
class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create() { return std::shared_ptr<Group>(new Group()); }

    // Insert on top; a node that has another parent moves here. Removed nodes are ignored.
    void insert(const NodePtr& child);
    // Insert at a 0-based index (clamped to the child count).
    void insert(std::size_t index, const NodePtr& child);
    std::size_t numChildren() const { return children_.size(); }
    const NodePtr& child(std::size_t i) const { return children_.at(i); }
    const std::vector<NodePtr>& children() const { return children_; }
    // Index of `node` among the children, or -1.
    int indexOf(const DisplayObject* node) const;

    Box localBox() const override;
    bool hitTest(Vec2 contentPoint) const override;

protected:
    Group() : DisplayObject(NodeKind::group) {}
    void markRemoved() override;

private:
    friend class DisplayObject;
    void detach(DisplayObject* child);
    void moveToFront(DisplayObject* child);
    void moveToBack(DisplayObject* child);
    std::vector<NodePtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// Counts the nodes reachable from `root` (root included); used to check for leaks.
std::size_t countNodes(const DisplayObject& root);

}  // namespace eng
