/*
 * Assembles a button from one or two images and turns touch phases into press and release events.
 * A touch that begins takes the focus for its id, moves switch the picture as the touch leaves or
 * re-enters, and ending or cancelling gives the focus back.
 */
#include "engine/button.h"

#include "engine/runtime.h"

namespace eng {

std::shared_ptr<Button> Button::create(Runtime& runtime, ButtonSpec spec, const GroupPtr& parent) {
    // The images are inserted into the button through its shared pointer, which does not exist yet
    // inside a constructor.
    std::shared_ptr<Button> b(new Button(runtime, std::move(spec)));
    Display& d = runtime.display();
    b->default_ = d.newImage(b->spec_.defaultFile, b->spec_.width, b->spec_.height, b);
    if (!b->spec_.overFile.empty()) {
        b->over_ = d.newImage(b->spec_.overFile, b->spec_.overWidth, b->spec_.overHeight, b);
        b->over_->setVisible(false);
    }
    // The button stores this listener itself, so a strong pointer would form a cycle and keep it
    // alive forever.
    std::weak_ptr<Button> weak = b;
    b->setTouchListener([weak](const TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->onTouch(e) : false;
    });
    (parent ? parent : d.stage())->insert(b);
    return b;
}

// Asks the normal image alone, so the size of the pressed one has no effect.
bool Button::hitTest(Vec2 p) const { return default_ && default_->hitTest(p); }

void Button::showPressed(bool pressed) {
    if (!over_) return;
    over_->setVisible(pressed);
    default_->setVisible(!pressed);
}

bool Button::onTouch(const TouchEvent& e) {
    auto self = std::static_pointer_cast<Button>(shared_from_this());
    bool inside = hitTest({e.x, e.y});
    auto handler = spec_.onEvent;
    switch (e.phase) {
        case TouchPhase::began:
            runtime_.setFocus(self, e.id);
            showPressed(true);
            if (handler) handler({ButtonPhase::press, spec_.id});
            break;
        case TouchPhase::moved: showPressed(inside); break;
        case TouchPhase::ended:
            // The picture and focus are restored before the handler runs, so it starts from a
            // button at rest.
            showPressed(false);
            runtime_.releaseFocus(e.id);
            if (inside && handler) handler({ButtonPhase::release, spec_.id});
            break;
        case TouchPhase::cancelled:
            showPressed(false);
            runtime_.releaseFocus(e.id);
            break;
    }
    return true;
}

}  // namespace eng
