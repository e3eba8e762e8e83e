/*
 * Keeps a tree in which groups own their children through shared handles and each child points
 * back with a plain pointer. Walks up to the root rely on that pointer, so it changes together
 * with the child list. Moving or rotating a node by hand tells its body hook. Removal runs from
 * removeSelf() through detach() to markRemoved(), which for a group goes down the whole subtree.
 */
#include "engine/display_object.h"

#include <algorithm>
#include <limits>

namespace eng {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::ended: return "ended";
        case TouchPhase::cancelled: return "cancelled";
    }
    return "";
}

const char* phaseName(KeyPhase p) { return p == KeyPhase::down ? "down" : "up"; }

DisplayObject::~DisplayObject() {
    // Reached with a hook when a node is dropped without removeSelf(). No shared handle can be
    // obtained from the node any more, so the hook must not try.
    if (bodyHook_) {
        BodyHook* hook = bodyHook_;
        bodyHook_ = nullptr;
        hook->displayRemoved(*this);
    }
}

void DisplayObject::setX(double v) {
    if (removed_) return;
    x_ = v;
    notifyTransformSet();
}
void DisplayObject::setY(double v) {
    if (removed_) return;
    y_ = v;
    notifyTransformSet();
}
// The hook is told once, after both coordinates are set; setX() and setY() in turn would show it a
// half-moved node.
void DisplayObject::setPosition(double x, double y) {
    if (removed_) return;
    x_ = x;
    y_ = y;
    notifyTransformSet();
}
void DisplayObject::setXScale(double v) {
    if (!removed_) xScale_ = v;
}
void DisplayObject::setYScale(double v) {
    if (!removed_) yScale_ = v;
}
void DisplayObject::setScale(double sx, double sy) {
    if (removed_) return;
    xScale_ = sx;
    yScale_ = sy;
}
void DisplayObject::setRotation(double degrees) {
    if (removed_) return;
    rotation_ = degrees;
    notifyTransformSet();
}
void DisplayObject::setAlpha(double a) {
    if (!removed_) alpha_ = std::clamp(a, 0.0, 1.0);
}
void DisplayObject::setVisible(bool v) {
    if (!removed_) visible_ = v;
}
void DisplayObject::setAnchor(double ax, double ay) {
    if (removed_) return;
    anchorX_ = ax;
    anchorY_ = ay;
}

// Telling the hook here would send the physics layer's own result back to it as if game code had
// moved the node.
void DisplayObject::setTransformFromBody(double x, double y, double degrees) {
    if (removed_) return;
    x_ = x;
    y_ = y;
    rotation_ = degrees;
}

void DisplayObject::notifyTransformSet() {
    if (bodyHook_) bodyHook_->displayTransformSet(*this);
}

double DisplayObject::width() const {
    Box b = localBox();
    return b.xMax - b.xMin;
}
double DisplayObject::height() const {
    Box b = localBox();
    return b.yMax - b.yMin;
}

Box DisplayObject::localBox() const { return {}; }

Affine DisplayObject::localToContent() const {
    // Each ancestor is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    Affine t = nodeTransform();
    for (const Group* p = parent_; p; p = p->parent_) t = p->nodeTransform() * t;
    return t;
}

static Box transformBox(const Affine& t, const Box& b) {
    // After rotation any corner may be the extreme one, so all four are mapped: a 10 x 10 square
    // turned by 45 degrees gives a box about 14.1 wide.
    Vec2 corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    Box out{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (Vec2 c : corners) {
        Vec2 p = t.apply(c);
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

Box DisplayObject::contentBounds() const { return transformBox(localToContent(), localBox()); }

bool DisplayObject::hitTest(Vec2 contentPoint) const {
    Vec2 local = localToContent().inverse().apply(contentPoint);
    return localBox().contains(local);
}

bool DisplayObject::isShownInTree() const {
    // Removing a group marks its subtree too, so the node's own flag is enough.
    if (removed_) return false;
    for (const DisplayObject* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

double DisplayObject::alphaInTree() const {
    double a = 1;
    for (const DisplayObject* n = this; n; n = n->parent_) a *= n->alpha_;
    return a;
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Keep this node alive while it is taken out of its parent.
    auto self = weak_from_this().lock();
    if (parent_) parent_->detach(this);
    markRemoved();
}

void DisplayObject::markRemoved() {
    // Set first, so a removeSelf() called from the hook returns at once. Dropping the listeners
    // releases what they hold, which may be a handle to this very node.
    removed_ = true;
    touchListener_ = nullptr;
    tapListener_ = nullptr;
    if (bodyHook_) {
        BodyHook* hook = bodyHook_;
        bodyHook_ = nullptr;
        hook->displayRemoved(*this);
    }
}

void DisplayObject::toFront() {
    if (!removed_ && parent_) parent_->moveToFront(this);
}
void DisplayObject::toBack() {
    if (!removed_ && parent_) parent_->moveToBack(this);
}

// ---- Group ----

void Group::insert(const NodePtr& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, const NodePtr& child) {
    if (!child || child->removed_ || removed() || child.get() == this) return;
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child.get()) return;  // would make a cycle
    // A copy, since child may refer to the very slot of the old parent's list that detach()
    // erases.
    NodePtr keep = child;
    if (child->parent_) child->parent_->detach(child.get());
    // Clamped after detaching, because leaving this same group shortens the list: in A, B, C,
    // inserting A at 3 clamps to 2 and gives B, C, A.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
}

int Group::indexOf(const DisplayObject* node) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == node) return static_cast<int>(i);
    return -1;
}

void Group::detach(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    // Cleared before the erase, which may destroy the node. The node is not marked removed, so it
    // can be inserted elsewhere.
    child->parent_ = nullptr;
    children_.erase(children_.begin() + i);
}

void Group::moveToFront(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    // Holds the node while its slot is erased, as that could be the last handle.
    NodePtr keep = children_[static_cast<std::size_t>(i)];
    children_.erase(children_.begin() + i);
    children_.push_back(keep);
}

void Group::moveToBack(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    NodePtr keep = children_[static_cast<std::size_t>(i)];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin(), keep);
}

void Group::markRemoved() {
    // Marking the group first makes insert() refuse new children. The list is then swapped out, so
    // a hook that removes a sibling cannot disturb the loop.
    DisplayObject::markRemoved();
    std::vector<NodePtr> kids;
    kids.swap(children_);
    for (auto& k : kids) {
        k->parent_ = nullptr;
        k->markRemoved();
    }
}

Box Group::localBox() const {
    bool any = false;
    Box out{};
    for (const auto& c : children_) {
        // Hidden children count too, and an empty group gives a default Box. Two 10-wide rects at
        // x 0 and 100 span -5 to 105.
        Box b = transformBox(c->nodeTransform(), c->localBox());
        if (!any) {
            out = b;
            any = true;
        } else {
            out.xMin = std::min(out.xMin, b.xMin);
            out.yMin = std::min(out.yMin, b.yMin);
            out.xMax = std::max(out.xMax, b.xMax);
            out.yMax = std::max(out.yMax, b.yMax);
        }
    }
    return out;
}

bool Group::hitTest(Vec2 contentPoint) const {
    // Gaps between children are no hit, though the group's box covers them. The group's own
    // visibility and alpha are left to the caller.
    for (const auto& c : children_)
        if (c->isVisible() && c->alpha() > 0 && c->hitTest(contentPoint)) return true;
    return false;
}

std::size_t countNodes(const DisplayObject& root) {
    std::size_t n = 1;
    if (root.kind() == NodeKind::group)
        for (const auto& c : static_cast<const Group&>(root).children()) n += countNodes(*c);
    return n;
}

}  // namespace eng
