// Fonts by family name, resolved through fontconfig ("Arial" and "Driod-Sans" to a sans face,
// "Helvetica-Bold" to a bold sans; anything unknown falls back to DejaVu Sans), opened with
// SDL_ttf at a pixel size and kept for the run. Measures text for Text nodes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/display_kinds.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Fonts : public TextMeasurer {
public:
    Fonts();
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Width and height in content units of one line of `text` at `size` (size = pixel height).
    Vec2 measure(const std::string& text, const std::string& font, double size) const override;
    // The opened font, or nullptr when no font file could be found at all. Owned by Fonts.
    TTF_Font* font(const std::string& family, int pixelSize) const;
    // The font file that `family` resolves to (empty when none).
    std::string resolve(const std::string& family) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
