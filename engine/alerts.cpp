/*
 * Builds a modal alert out of display shapes and turns a touch on one of its buttons into a call
 * of the listener. Showing an alert first closes any open one, wraps the message, and sizes the
 * panel from the resulting line count before it draws. An ended touch is matched against the
 * stored button rectangles and handed on as a 1-based index. The overlay group doubles as the open
 * flag, so closing must reset it together with the shapes and listener.
 */
#include "engine/alerts.h"

#include <algorithm>

namespace eng {

namespace {

constexpr double panelW = 560, panelH = 260;
constexpr double messageMargin = 30;  // between the message and the panel's side edges
constexpr const char* messageFont = "Arial";
constexpr double messageSize = 22;
constexpr double messageLineHeight = 28;

// With no measurer each text counts as 0 wide, so words join into one line and just a line end
// starts another.
double widthOf(const TextMeasurer* measurer, const std::string& text) {
    return measurer ? measurer->measure(text, messageFont, messageSize).x : 0;
}

// The length in bytes of the longest head of `text` no wider than `maxWidth`, cut between
// characters (never inside one) and at least one character long.
std::size_t fittingHead(const TextMeasurer* measurer, const std::string& text, double maxWidth) {
    // Stays 0 until one character is accepted, which lets the first character through however wide
    // it is. Empty text gives 0.
    std::size_t cut = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. For a two-byte character at the
        // start, i = 1 is skipped and the first possible cut is 2.
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (cut > 0 && widthOf(measurer, text.substr(0, i)) > maxWidth) break;
        cut = i;
    }
    return cut;
}

// Adds `word` to the last line when it fits there, else starts a new line with it; a word wider
// than a whole line is broken between characters.
void appendWord(const TextMeasurer* measurer, const std::string& word, double maxWidth,
                std::vector<std::string>& lines) {
    // Needs at least one entry in `lines`, because the last one is the line being filled.
    if (!lines.back().empty()) {
        std::string joined = lines.back() + " " + word;
        if (widthOf(measurer, joined) <= maxWidth) {
            lines.back() = std::move(joined);
            return;
        }
        lines.emplace_back();
    }
    std::string rest = word;
    while (widthOf(measurer, rest) > maxWidth) {
        const std::size_t cut = fittingHead(measurer, rest, maxWidth);
        if (cut >= rest.size()) break;  // one character wider than the line stays as it is
        lines.back() = rest.substr(0, cut);
        // Opens the line for the remainder; the last piece stays there unfinished, so the next
        // word can still join it.
        lines.emplace_back();
        rest.erase(0, cut);
    }
    lines.back() = rest;
}

}  // namespace

std::vector<std::string> Alerts::wrapMessage(const TextMeasurer* measurer, const std::string& message, double maxWidth) {
    // Starting with one empty line means the result is never empty, which the height sum in show()
    // relies on.
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < message.size()) {
        if (message[at] == '\n') {
            lines.emplace_back();
            ++at;
            continue;
        }
        // Spaces are dropped here and one is put back when words are joined: "a  b\n\nc" gives "a
        // b", "" and "c".
        if (message[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = message.find_first_of(" \n", at);
        const std::size_t stop = end == std::string::npos ? message.size() : end;
        appendWord(measurer, message.substr(at, stop - at), maxWidth, lines);
        at = stop;
    }
    return lines;
}

void Alerts::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                  std::function<void(int)> listener) {
    close();
    title_ = title;
    buttons_ = buttons;
    listener_ = std::move(listener);
    overlay_ = display_.newGroup();
    // Reaches 400 units past the content on the left and right and 200 at the top and bottom.
    auto shade = display_.newRect(contentCenterX, contentCenterY, contentWidth + 800, contentHeight + 400, overlay_);
    shade->setFillColor(0, 0, 0, 0.45);
    // The panel grows by a line height for every line of the message after the first.
    const std::vector<std::string> lines = wrapMessage(display_.measurer().get(), message, panelW - 2 * messageMargin);
    // Three lines give 260 + 2 * 28 = 316.
    const double height = panelH + static_cast<double>(lines.size() - 1) * messageLineHeight;
    const double top = contentCenterY - height / 2;
    panel_ = display_.newRoundedRect(contentCenterX, contentCenterY, panelW, height, 18, overlay_);
    panel_->setFillColor(0.95, 0.95, 0.97);
    auto t = display_.newText(title, contentCenterX, top + 45, "Helvetica-Bold", 30, overlay_);
    t->setFillColor(0.1, 0.1, 0.1);
    messageLines_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto m = display_.newText(lines[i], contentCenterX, top + 105 + static_cast<double>(i) * messageLineHeight,
                                  messageFont, messageSize, overlay_);
        m->setFillColor(0.2, 0.2, 0.2);
        messageLines_.push_back(m);
    }
    buttonRects_.clear();
    double n = static_cast<double>(buttons.size());
    // Two buttons would get 520 / 2 - 20 = 240 each and are capped at 220; three get about 153.
    // Zero buttons skip the division.
    double bw = n > 0 ? std::min(220.0, (panelW - 40) / n - 20) : 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Centres the row: two buttons of 220 sit 120 units left and right of the middle.
        double cx = contentCenterX - (n - 1) * (bw + 20) / 2 + static_cast<double>(i) * (bw + 20);
        auto b = display_.newRoundedRect(cx, top + height - 55, bw, 56, 12, overlay_);
        b->setFillColor(0.2, 0.45, 0.9);
        display_.newText(buttons[i], cx, top + height - 55, "Helvetica-Bold", 24, overlay_);
        buttonRects_.push_back(b);
    }
}

void Alerts::close() {
    if (overlay_) overlay_->removeSelf();
    overlay_.reset();
    panel_.reset();
    messageLines_.clear();
    buttonRects_.clear();
    listener_ = nullptr;
}

void Alerts::answer(int index) {
    if (!overlay_ || index < 1 || index > static_cast<int>(buttons_.size())) return;
    // The listener is taken out before close() clears it and called after, so it can show a new
    // alert without that one being closed here.
    auto listener = std::move(listener_);
    close();
    if (listener) listener(index);
}

void Alerts::touch(const TouchEvent& e) {
    if (e.phase != TouchPhase::ended) return;
    // Both the start and the end of the touch must lie on the same button, so sliding onto or off
    // a button presses nothing.
    for (std::size_t i = 0; i < buttonRects_.size(); ++i)
        if (buttonRects_[i]->hitTest({e.x, e.y}) && buttonRects_[i]->hitTest({e.xStart, e.yStart})) {
            answer(static_cast<int>(i) + 1);
            // Must leave at once: answer() empties `buttonRects_`, and the listener may have
            // filled it again for a new alert.
            return;
        }
}

void Alerts::keepOnTop() {
    if (overlay_ && overlay_->parent() && overlay_->parent()->numChildren() > 0 &&
        overlay_->parent()->child(overlay_->parent()->numChildren() - 1) != overlay_)
        overlay_->toFront();
}

}  // namespace eng
