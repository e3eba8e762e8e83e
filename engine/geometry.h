// Small value types of the display: points, rectangles, colours and 2D affine transforms.
// Units are content units (the 1024 x 768 content area), angles in degrees, y grows downwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

struct Vec2 {
    double x = 0;
    double y = 0;
};

// Axis-aligned box given by its edges.
struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool operator==(const Box&) const = default;
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// A rectangle of whole pixels: its left and top edges, its width and height.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Colour channels are fractions 0..1; values above 1 count as 1, below 0 as 0.
struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color clamped(double r, double g, double b, double a = 1) {
        auto c = [](double v) { return std::clamp(v, 0.0, 1.0); };
        return {c(r), c(g), c(b), c(a)};
    }
};

inline double degToRad(double deg) { return deg * std::numbers::pi / 180.0; }
inline double radToDeg(double rad) { return rad * 180.0 / std::numbers::pi; }

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool operator==(const Affine&) const = default;
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Translate to (x, y), rotate by `degrees`, scale by (sx, sy): the transform of a display node.
    static Affine node(double x, double y, double degrees, double sx, double sy) {
        double r = degToRad(degrees);
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
};

}  // namespace eng

#include <vector>

namespace eng {

// A physics body's outline for debug drawing: a polygon (points) or a circle (radius > 0 about
// `center`), in the local coordinates of `toContent`, which maps them to content coordinates.
struct DebugOutline {
    Affine toContent;
    std::vector<Vec2> points;
    Vec2 center;
    double radius = 0;
};

}  // namespace eng
