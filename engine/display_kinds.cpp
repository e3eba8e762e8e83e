/*
 * Works out the local boxes, hit areas and current animation frame of the drawable nodes. A sprite
 * stores no advancing frame: setSequence picks a run, play records the clock, and frame derives
 * the number from elapsed time on each call. Setters leave a removed node unchanged.
 */
#include "engine/display_kinds.h"

#include <algorithm>

namespace eng {

// The local origin is the anchor point: w = 100 with ax = 0.25 spans x from -25 to 75.
static Box anchoredBox(double w, double h, double ax, double ay) {
    return {-ax * w, -ay * h, (1 - ax) * w, (1 - ay) * h};
}

Box Image::localBox() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

void Sprite::setFrame(int frame) {
    if (removed() || frame < 1 || frame > numFrames()) return;
    playing_ = false;
    frame_ = frame;
}

int Sprite::frame() const {
    if (!playing_ || !sequence_ || numFrames() == 0) return frame_;
    const SpriteSequence& s = *sequence_;
    int64_t elapsed = (clock_ ? clock_() : 0) - startedAt_;
    // Multiplying first keeps the integer division from losing partial steps: 500 ms into 4 frames
    // over 800 ms is step 2.
    int64_t step = s.timeMs > 0 ? elapsed * s.count / s.timeMs : 0;
    // Finished loops hold the last frame of the run.
    if (s.loopCount > 0 && step >= static_cast<int64_t>(s.loopCount) * s.count) step = s.count - 1;
    int f = s.start + static_cast<int>(step % s.count);
    return std::clamp(f, 1, numFrames());
}

void Sprite::setSequence(const std::string& name) {
    if (removed()) return;
    for (const SpriteSequence& s : sequences_)
        if (s.name == name && s.count > 0) {
            // Points into sequences_, so that vector must not change afterwards. The count check
            // above keeps the modulo in frame() from dividing by zero.
            sequence_ = &s;
            playing_ = false;
            frame_ = std::clamp(s.start, 1, std::max(1, numFrames()));
        }
}

void Sprite::play() {
    if (removed() || !sequence_) return;
    playing_ = true;
    startedAt_ = clock_ ? clock_() : 0;
}

void Sprite::pause() {
    if (!playing_) return;
    // Must run while playing_ is still true, or frame() would return the old stored frame.
    frame_ = frame();
    playing_ = false;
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
    // localBox reads this cached size, so each text change has to measure again.
    if (measurer_) measured_ = measurer_->measure(text_, font_, size_);
}

void Text::setFillColor(double r, double g, double b, double a) {
    if (removed()) return;
    fill_ = Color::clamped(r, g, b, a);
}

Box Text::localBox() const { return anchoredBox(measured_.x, measured_.y, anchorX(), anchorY()); }

void Shape::setFillColor(double r, double g, double b, double a) {
    if (removed()) return;
    fill_ = Color::clamped(r, g, b, a);
}

void Shape::setStrokeColor(double r, double g, double b, double a) {
    if (removed()) return;
    stroke_ = Color::clamped(r, g, b, a);
}

void Shape::setStrokeWidth(double w) {
    if (removed()) return;
    strokeWidth_ = std::max(0.0, w);
}

Box RectShape::localBox() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

Box Circle::localBox() const { return {-r_, -r_, r_, r_}; }

// Testing in local coordinates makes scale and rotation count; the rim itself is a hit.
bool Circle::hitTest(Vec2 contentPoint) const {
    Vec2 p = localToContent().inverse().apply(contentPoint);
    return p.x * p.x + p.y * p.y <= r_ * r_;
}

Box Line::localBox() const {
    // The end may lie left of or above the origin: (-30, 40) gives x from -30 to 0 and y from 0 to
    // 40.
    return {std::min(0.0, end_.x), std::min(0.0, end_.y), std::max(0.0, end_.x), std::max(0.0, end_.y)};
}

}  // namespace eng
