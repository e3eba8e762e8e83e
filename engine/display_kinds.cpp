#include "engine/display_kinds.h"

#include <algorithm>

namespace eng {

static Box anchoredBox(double w, double h, double ax, double ay) {
    return {-ax * w, -ay * h, (1 - ax) * w, (1 - ay) * h};
}

Box Image::localBox() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

void Sprite::setFrame(int frame) {
    if (removed() || frame < 1 || frame > numFrames()) return;
    frame_ = frame;
    touchRevision();
}

Box Sprite::localBox() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

Text::Text(std::string text, std::string font, double size, std::shared_ptr<const TextMeasurer> measurer)
    : DisplayObject(NodeKind::text), text_(std::move(text)), font_(std::move(font)), size_(size),
      measurer_(std::move(measurer)) {
    if (measurer_) measured_ = measurer_->measure(text_, font_, size_);
}

void Text::setText(std::string t) {
    if (removed() || t == text_) return;
    text_ = std::move(t);
    if (measurer_) measured_ = measurer_->measure(text_, font_, size_);
    touchRevision();
}

void Text::setFillColor(double r, double g, double b, double a) {
    if (removed()) return;
    fill_ = Color::clamped(r, g, b, a);
    touchRevision();
}

Box Text::localBox() const { return anchoredBox(measured_.x, measured_.y, anchorX(), anchorY()); }

void Shape::setFillColor(double r, double g, double b, double a) {
    if (removed()) return;
    fill_ = Color::clamped(r, g, b, a);
    touchRevision();
}

void Shape::setStrokeColor(double r, double g, double b, double a) {
    if (removed()) return;
    stroke_ = Color::clamped(r, g, b, a);
    touchRevision();
}

void Shape::setStrokeWidth(double w) {
    if (removed()) return;
    strokeWidth_ = std::max(0.0, w);
    touchRevision();
}

Box RectShape::localBox() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

Box Circle::localBox() const { return {-r_, -r_, r_, r_}; }

bool Circle::hitTest(Vec2 contentPoint) const {
    Vec2 p = localToContent().inverse().apply(contentPoint);
    return p.x * p.x + p.y * p.y <= r_ * r_;
}

Box Line::localBox() const {
    return {std::min(0.0, end_.x), std::min(0.0, end_.y), std::max(0.0, end_.x), std::max(0.0, end_.y)};
}

}  // namespace eng
