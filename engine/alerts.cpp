#include "engine/alerts.h"

#include <algorithm>

namespace eng {

void Alerts::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                  std::function<void(int)> listener) {
    close();
    title_ = title;
    buttons_ = buttons;
    listener_ = std::move(listener);
    overlay_ = display_.newGroup();
    auto shade = display_.newRect(contentCenterX, contentCenterY, contentWidth + 800, contentHeight + 400, overlay_);
    shade->setFillColor(0, 0, 0, 0.45);
    const double panelW = 560, panelH = 260, top = contentCenterY - panelH / 2;
    auto panel = display_.newRoundedRect(contentCenterX, contentCenterY, panelW, panelH, 18, overlay_);
    panel->setFillColor(0.95, 0.95, 0.97);
    auto t = display_.newText(title, contentCenterX, top + 45, "Helvetica-Bold", 30, overlay_);
    t->setFillColor(0.1, 0.1, 0.1);
    auto m = display_.newText(message, contentCenterX, top + 105, "Arial", 22, overlay_);
    m->setFillColor(0.2, 0.2, 0.2);
    buttonRects_.clear();
    double n = static_cast<double>(buttons.size());
    double bw = n > 0 ? std::min(220.0, (panelW - 40) / n - 20) : 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        double cx = contentCenterX - (n - 1) * (bw + 20) / 2 + static_cast<double>(i) * (bw + 20);
        auto b = display_.newRoundedRect(cx, top + panelH - 55, bw, 56, 12, overlay_);
        b->setFillColor(0.2, 0.45, 0.9);
        display_.newText(buttons[i], cx, top + panelH - 55, "Helvetica-Bold", 24, overlay_);
        buttonRects_.push_back(b);
    }
}

void Alerts::close() {
    if (overlay_) overlay_->removeSelf();
    overlay_.reset();
    buttonRects_.clear();
    listener_ = nullptr;
}

void Alerts::answer(int index) {
    if (!overlay_ || index < 1 || index > static_cast<int>(buttons_.size())) return;
    auto listener = std::move(listener_);
    close();
    if (listener) listener(index);
}

void Alerts::touch(const TouchEvent& e) {
    if (e.phase != TouchPhase::ended) return;
    for (std::size_t i = 0; i < buttonRects_.size(); ++i)
        if (buttonRects_[i]->hitTest({e.x, e.y}) && buttonRects_[i]->hitTest({e.xStart, e.yStart})) {
            answer(static_cast<int>(i) + 1);
            return;
        }
}

void Alerts::keepOnTop() {
    if (overlay_ && overlay_->parent() && overlay_->parent()->numChildren() > 0 &&
        overlay_->parent()->child(overlay_->parent()->numChildren() - 1) != overlay_)
        overlay_->toFront();
}

}  // namespace eng
