// The native alert, drawn as an in-game modal overlay on top of the stage: a title, a message
// wrapped onto as many lines as it needs inside the panel (which grows to fit) and buttons.
// It is asynchronous: the listener gets the 1-based index of the button pressed.
// While an alert is open the game behind it takes no touches. Only one is open at a time; a new
// one replaces the old (whose listener is not called).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/events.h"

namespace eng {

class Alerts {
public:
    explicit Alerts(Display& display) : display_(display) {}

    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int)> listener);
    bool isOpen() const { return static_cast<bool>(overlay_); }
    const std::string& title() const { return title_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    // The open alert's panel and its message lines, top first (empty when none is open).
    const std::shared_ptr<RectShape>& panel() const { return panel_; }
    const std::vector<std::shared_ptr<Text>>& messageLines() const { return messageLines_; }

    // `message` broken at spaces (and at line ends) into lines no wider than `maxWidth` content
    // units as `measurer` measures the message font; a word wider than a line is broken between
    // characters. Without a measurer the message stays one line.
    static std::vector<std::string> wrapMessage(const TextMeasurer* measurer, const std::string& message,
                                                double maxWidth);

    // Presses button `index` (1-based) of the open alert; anything else does nothing.
    void answer(int index);
    // Touches while open: an ended touch on a button presses it.
    void touch(const TouchEvent& e);
    // Keeps the overlay the top-most node of the stage.
    void keepOnTop();

private:
    void close();
    Display& display_;
    GroupPtr overlay_;
    std::shared_ptr<RectShape> panel_;
    std::vector<std::shared_ptr<Text>> messageLines_;
    std::vector<std::shared_ptr<RectShape>> buttonRects_;
    std::function<void(int)> listener_;
    std::string title_;
    std::vector<std::string> buttons_;
};

}  // namespace eng
