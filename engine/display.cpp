/*
 * Builds display nodes and returns them already placed in the tree. A factory constructs its node,
 * sets the position where it takes one, and hands it to place(), which inserts it into the given
 * group or the stage. Image and sprite factories first ask the image library whether a file is
 * missing and store the answer in the node.
 */
#include "engine/display.h"

#include "engine/image_library.h"

namespace eng {

Display::Display(ImageLibrary& images, std::shared_ptr<const TextMeasurer> measurer)
    : images_(images), measurer_(std::move(measurer)), stage_(Group::create()) {}

// insert() ignores a parent that has been removed; the node is then returned without a parent, and
// only the caller's handle keeps it alive.
template <typename T>
std::shared_ptr<T> Display::place(std::shared_ptr<T> node, const GroupPtr& parent) {
    (parent ? parent : stage_)->insert(node);
    return node;
}

GroupPtr Display::newGroup(const GroupPtr& parent) { return place(Group::create(), parent); }

std::shared_ptr<Image> Display::newImage(const std::string& file, double width, double height,
                                         const GroupPtr& parent) {
    bool missing = images_.info(file).missing;
    return place(std::make_shared<Image>(file, width, height, missing), parent);
}

std::shared_ptr<Image> Display::newImage(const std::string& file, const GroupPtr& parent) {
    ImageLibrary::Info info = images_.info(file);
    double w = info.missing ? 64 : info.width, h = info.missing ? 64 : info.height;
    return place(std::make_shared<Image>(file, w, h, info.missing), parent);
}

std::shared_ptr<Sprite> Display::newSprite(const std::vector<std::string>& files, double width, double height,
                                           const GroupPtr& parent) {
    std::vector<Sprite::Frame> frames;
    for (const auto& f : files) frames.push_back({f, images_.info(f).missing});
    // Without sequences play() has nothing to start, so such a sprite changes frame through
    // setFrame() alone.
    return place(std::make_shared<Sprite>(std::move(frames), width, height), parent);
}

std::shared_ptr<Sprite> Display::newSprite(const SpriteSet& set, const GroupPtr& parent) {
    std::vector<Sprite::Frame> frames;
    for (const auto& f : set.files) frames.push_back({f, images_.info(f).missing});
    // The sprite gets its own copy of the clock, so setClock() must come first: a later call does
    // not reach sprites already made.
    return place(std::make_shared<Sprite>(std::move(frames), set.width, set.height, set.sequences, clock_), parent);
}

std::shared_ptr<Text> Display::newText(const std::string& text, double x, double y, const std::string& font,
                                       double size, const GroupPtr& parent) {
    auto node = std::make_shared<Text>(text, font, size, measurer_);
    node->setPosition(x, y);
    return place(node, parent);
}

std::shared_ptr<RectShape> Display::newRect(double x, double y, double w, double h, const GroupPtr& parent) {
    auto node = std::make_shared<RectShape>(w, h);
    node->setPosition(x, y);
    return place(node, parent);
}

std::shared_ptr<RectShape> Display::newRoundedRect(double x, double y, double w, double h, double radius,
                                                   const GroupPtr& parent) {
    // A negative radius becomes 0, which makes RectShape a plain rect.
    auto node = std::make_shared<RectShape>(w, h, radius > 0 ? radius : 0);
    node->setPosition(x, y);
    return place(node, parent);
}

std::shared_ptr<Circle> Display::newCircle(double x, double y, double radius, const GroupPtr& parent) {
    auto node = std::make_shared<Circle>(radius);
    node->setPosition(x, y);
    return place(node, parent);
}

std::shared_ptr<Line> Display::newLine(double x1, double y1, double x2, double y2, const GroupPtr& parent) {
    // The end is stored relative to the first point: (10, 20) to (30, 50) gives position (10, 20)
    // and end (20, 30).
    auto node = std::make_shared<Line>(Vec2{x2 - x1, y2 - y1});
    node->setPosition(x1, y1);
    return place(node, parent);
}

}  // namespace eng
