// A push button: a group showing a normal image and, while a touch that began on it stays
// inside it, an optional pressed image (each image with its own size, both centred on the
// button's origin). One handler gets "press" when touched and "release" when the touch ends
// inside. `isActive` is true at creation; handlers that care test it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"

namespace eng {

class Runtime;

enum class ButtonPhase { press, release };

struct ButtonEvent {
    ButtonPhase phase = ButtonPhase::press;
    std::string id{};
};

struct ButtonSpec {
    std::string defaultFile{};
    double width = 0, height = 0;
    std::string overFile{};  // empty: no pressed image
    double overWidth = 0, overHeight = 0;
    std::string id{};
    std::function<void(const ButtonEvent&)> onEvent{};
};

class Button : public Group {
public:
    // Makes a button on top of `parent` (the stage by default).
    static std::shared_ptr<Button> create(Runtime& runtime, ButtonSpec spec, const GroupPtr& parent = nullptr);

    const std::string& id() const { return spec_.id; }
    bool isActive = true;
    // Whether the pressed image is showing.
    bool pressedShown() const { return over_ && over_->isVisible(); }
    bool hitTest(Vec2 contentPoint) const override;

private:
    Button(Runtime& runtime, ButtonSpec spec) : runtime_(runtime), spec_(std::move(spec)) {}
    bool onTouch(const TouchEvent& e);
    void showPressed(bool pressed);
    Runtime& runtime_;
    ButtonSpec spec_;
    std::shared_ptr<Image> default_;
    std::shared_ptr<Image> over_;
};

}  // namespace eng
