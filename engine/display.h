// The stage and the factories of display nodes. Every factory places the new node on top of
// `parent`, or of the stage when no parent is given, like a script engine's display library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_kinds.h"

namespace eng {

class ImageLibrary;
class Console;

// The content area the game lays out in; the window letterboxes it.
constexpr double contentWidth = 1024;
constexpr double contentHeight = 768;
constexpr double contentCenterX = 512;
constexpr double contentCenterY = 384;

class Display {
public:
    Display(ImageLibrary& images, std::shared_ptr<const TextMeasurer> measurer);

    const GroupPtr& stage() const { return stage_; }

    GroupPtr newGroup(const GroupPtr& parent = nullptr);
    // An image shown at width x height (content units), centred on its position.
    std::shared_ptr<Image> newImage(const std::string& file, double width, double height,
                                    const GroupPtr& parent = nullptr);
    // An image shown at the file's own pixel size (a missing file gives a 64 x 64 placeholder).
    std::shared_ptr<Image> newImage(const std::string& file, const GroupPtr& parent = nullptr);
    // A frame animation of images of one size, showing frame 1.
    std::shared_ptr<Sprite> newSprite(const std::vector<std::string>& files, double width, double height,
                                      const GroupPtr& parent = nullptr);
    // A sprite of a sprite set, whose sequences play on the display's clock.
    std::shared_ptr<Sprite> newSprite(const SpriteSet& set, const GroupPtr& parent = nullptr);
    // The clock sprite sequences play on (ms); the runtime sets its game clock.
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
    // A text in font `font` at `size` content units, white, centred on (x, y).
    std::shared_ptr<Text> newText(const std::string& text, double x, double y, const std::string& font,
                                  double size, const GroupPtr& parent = nullptr);
    // A rectangle of w x h centred on (x, y), filled white.
    std::shared_ptr<RectShape> newRect(double x, double y, double w, double h, const GroupPtr& parent = nullptr);
    std::shared_ptr<RectShape> newRoundedRect(double x, double y, double w, double h, double radius,
                                              const GroupPtr& parent = nullptr);
    std::shared_ptr<Circle> newCircle(double x, double y, double radius, const GroupPtr& parent = nullptr);
    // A line from (x1, y1) to (x2, y2); its position is the first point.
    std::shared_ptr<Line> newLine(double x1, double y1, double x2, double y2, const GroupPtr& parent = nullptr);

    const std::shared_ptr<const TextMeasurer>& measurer() const { return measurer_; }
    ImageLibrary& images() { return images_; }

private:
    template <typename T>
    std::shared_ptr<T> place(std::shared_ptr<T> node, const GroupPtr& parent);
    ImageLibrary& images_;
    std::shared_ptr<const TextMeasurer> measurer_;
    GroupPtr stage_;
    std::function<int64_t()> clock_;
};

}  // namespace eng
