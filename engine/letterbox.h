// Letterbox scaling: the 1024 x 768 content area scaled uniformly to fit a window and centred.
// What lies outside the content area is still drawn and touchable.
#pragma once

#include <algorithm>

#include "engine/geometry.h"

namespace eng {

struct Letterbox {
    double scale = 1;
    double offsetX = 0;  // window pixels left of content x 0
    double offsetY = 0;

    static Letterbox fit(int windowWidth, int windowHeight, double contentW = 1024, double contentH = 768) {
        double s = std::min(windowWidth / contentW, windowHeight / contentH);
        return {s, (windowWidth - contentW * s) / 2, (windowHeight - contentH * s) / 2};
    }
    Vec2 toWindow(Vec2 content) const { return {content.x * scale + offsetX, content.y * scale + offsetY}; }
    Vec2 toContent(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
    Affine contentToWindow() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

}  // namespace eng
