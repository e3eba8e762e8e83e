// The drawable node kinds: images, frame-animation sprites, texts, rectangles, rounded
// rectangles, circles and lines. Create them through Display (engine/display.h), which places
// them on the stage or in a given group.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_object.h"

namespace eng {

// An image file shown at a width and height (content units). `missing` marks a file that could
// not be read: the renderer then draws a visible placeholder of the same size.
class Image : public DisplayObject {
public:
    Image(std::string file, double width, double height, bool missing)
        : DisplayObject(NodeKind::image), file_(std::move(file)), w_(width), h_(height), missing_(missing) {}
    const std::string& file() const { return file_; }
    bool missing() const { return missing_; }
    double imageWidth() const { return w_; }
    double imageHeight() const { return h_; }
    Box localBox() const override;

private:
    std::string file_;
    double w_, h_;
    bool missing_;
};

// A named run of frames of a sprite set: `count` frames from `start` (1-based) over `timeMs`,
// played `loopCount` times (0: without end).
struct SpriteSequence {
    std::string name{};
    int start = 1;
    int count = 1;
    int64_t timeMs = 0;
    int loopCount = 0;
    bool operator==(const SpriteSequence&) const = default;
};

// The frames of a sprite (image files of one size) and its named sequences.
struct SpriteSet {
    std::vector<std::string> files{};
    double width = 0, height = 0;
    std::vector<SpriteSequence> sequences{};
    bool operator==(const SpriteSet&) const = default;
};

// A frame animation made of images of one size; shows one frame at a time: the frame chosen by
// setFrame, or while a sequence plays, the frame of the clock's time within it.
class Sprite : public DisplayObject {
public:
    struct Frame {
        std::string file;
        bool missing = false;
    };
    Sprite(std::vector<Frame> frames, double width, double height, std::vector<SpriteSequence> sequences = {},
           std::function<int64_t()> clock = {})
        : DisplayObject(NodeKind::sprite), frames_(std::move(frames)), w_(width), h_(height),
          sequences_(std::move(sequences)), clock_(std::move(clock)) {}
    // Frames are numbered from 1; out-of-range numbers are ignored. Stops a playing sequence.
    void setFrame(int frame);
    int frame() const;
    int numFrames() const { return static_cast<int>(frames_.size()); }
    const Frame& currentFrame() const { return frames_.at(static_cast<std::size_t>(frame() - 1)); }
    // Prepares the named sequence (unknown names are ignored) and shows its first frame.
    void setSequence(const std::string& name);
    // Plays the prepared sequence from its start, on the display's clock; pause() keeps the frame.
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    double imageWidth() const { return w_; }
    double imageHeight() const { return h_; }
    Box localBox() const override;

private:
    std::vector<Frame> frames_;
    double w_, h_;
    int frame_ = 1;
    std::vector<SpriteSequence> sequences_;
    std::function<int64_t()> clock_;
    const SpriteSequence* sequence_ = nullptr;
    bool playing_ = false;
    int64_t startedAt_ = 0;
};

// Measures text for a font name and size; implemented by the font service.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height in content units of `text` drawn in `font` at `size`.
    virtual Vec2 measure(const std::string& text, const std::string& font, double size) const = 0;
};

// A single line of text in a named font ("Arial", "Helvetica-Bold" ...), filled with a colour.
class Text : public DisplayObject {
public:
    Text(std::string text, std::string font, double size, std::shared_ptr<const TextMeasurer> measurer);
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& font() const { return font_; }
    double fontSize() const { return size_; }
    Color fill() const { return fill_; }
    void setFillColor(double r, double g, double b, double a = 1);
    Box localBox() const override;

private:
    std::string text_, font_;
    double size_;
    std::shared_ptr<const TextMeasurer> measurer_;
    Vec2 measured_{};
    Color fill_{};
};

// Common fill and stroke of the vector shapes.
class Shape : public DisplayObject {
public:
    Color fill() const { return fill_; }
    void setFillColor(double r, double g, double b, double a = 1);
    Color stroke() const { return stroke_; }
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeColor(double r, double g, double b, double a = 1);
    void setStrokeWidth(double w);

protected:
    explicit Shape(NodeKind k) : DisplayObject(k) {}

private:
    Color fill_{};
    Color stroke_{0, 0, 0, 1};
    double strokeWidth_ = 0;
};

class RectShape : public Shape {
public:
    RectShape(double w, double h, double cornerRadius = 0)
        : Shape(cornerRadius > 0 ? NodeKind::roundedRect : NodeKind::rect), w_(w), h_(h), r_(cornerRadius) {}
    double rectWidth() const { return w_; }
    double rectHeight() const { return h_; }
    double cornerRadius() const { return r_; }
    Box localBox() const override;

private:
    double w_, h_, r_;
};

class Circle : public Shape {
public:
    explicit Circle(double radius) : Shape(NodeKind::circle), r_(radius) {}
    double radius() const { return r_; }
    Box localBox() const override;
    bool hitTest(Vec2 contentPoint) const override;

private:
    double r_;
};

// A straight line from the node's position to `end` (relative to that position). Drawn with the
// stroke colour and width; takes no touches.
class Line : public Shape {
public:
    explicit Line(Vec2 end) : Shape(NodeKind::line), end_(end) { setStrokeWidth(1); }
    Vec2 end() const { return end_; }
    Box localBox() const override;
    bool hitTest(Vec2) const override { return false; }

private:
    Vec2 end_;
};

}  // namespace eng
