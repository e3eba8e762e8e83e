/*
 * Computes point lists for vector shapes and whole-pixel rectangles for pictures, by plain
 * arithmetic on its arguments with no shared state. A picture starts as the Quad that quadOf
 * makes. isUpright then tells whether its centre and side lengths describe it closely enough, and
 * snappedRect and anchoredRect work from those values alone, so their results fit only quads that
 * pass that test.
 */
#include "engine/renderer_geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

int arcSegments(double screenRadius, double sweepDegrees, int minimum) {
    double arcPixels = std::abs(screenRadius) * degToRad(std::abs(sweepDegrees));
    double wanted = std::ceil(arcPixels / 3.0);
    // Clamping before the cast keeps a huge arc within int range. A radius of 30 over 90 degrees
    // is 47.1 pixels, so 16 segments.
    return static_cast<int>(std::clamp(wanted, static_cast<double>(minimum), 256.0));
}

double maxStretch(const Affine& t) {
    return std::sqrt(std::max(t.a * t.a + t.b * t.b, t.c * t.c + t.d * t.d));
}

std::vector<Vec2> rectOutline(const Box& box, double radius, double offset, int cornerSegments) {
    double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    // Arcs may not overlap, so the radius stops at half the shorter side: a 40 x 10 box with
    // radius 8 gets 5.
    double r = std::min({radius, w / 2, h / 2});
    if (r <= 0) {
        return {{box.xMin - offset, box.yMin - offset},
                {box.xMax + offset, box.yMin - offset},
                {box.xMax + offset, box.yMax + offset},
                {box.xMin - offset, box.yMax + offset}};
    }
    // An inward offset larger than the radius would turn the arcs inside out. At 0 the points of a
    // corner fall together on its centre but are still all emitted, which keeps the point count
    // independent of the offset.
    double rr = std::max(0.0, r + offset);
    // Corner centres with the angle each arc starts at, clockwise on screen (y down).
    const struct {
        double cx, cy, start;
    } corners[4] = {{box.xMin + r, box.yMin + r, 180},
                    {box.xMax - r, box.yMin + r, 270},
                    {box.xMax - r, box.yMax - r, 0},
                    {box.xMin + r, box.yMax - r, 90}};
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(4 * (cornerSegments + 1)));
    for (const auto& c : corners) {
        // Both ends of each arc are emitted; the straight sides run from the last point of one
        // corner to the first of the next. cornerSegments must be at least 1, as it is a divisor.
        for (int i = 0; i <= cornerSegments; ++i) {
            double a = degToRad(c.start + 90.0 * i / cornerSegments);
            out.push_back({c.cx + rr * std::cos(a), c.cy + rr * std::sin(a)});
        }
    }
    return out;
}

std::vector<Vec2> circleOutline(Vec2 center, double radius, int segments) {
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        double a = 2 * std::numbers::pi * i / segments;
        out.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    return out;
}

std::vector<Vec2> segmentQuad(Vec2 a, Vec2 b, double width) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    if (len == 0) return {};
    // The normal, half the width long: (0,0) to (10,0) with width 4 gives (0,2), so the stroke
    // spans y from -2 to 2.
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

Quad quadOf(const Affine& t, const Box& box) {
    return {t.apply({box.xMin, box.yMin}), t.apply({box.xMax, box.yMin}), t.apply({box.xMax, box.yMax}),
            t.apply({box.xMin, box.yMax})};
}

namespace {

struct UprightFit {
    Vec2 center;
    double width, height;
};

// Width is the length of the top side and height that of the left side, so any turn or mirroring
// is lost here.
UprightFit uprightFit(const Quad& q) {
    Vec2 center{(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
    return {center, std::hypot(q[1].x - q[0].x, q[1].y - q[0].y), std::hypot(q[3].x - q[0].x, q[3].y - q[0].y)};
}

}  // namespace

bool isUpright(const Quad& quad) {
    UprightFit f = uprightFit(quad);
    const double hw = f.width / 2, hh = f.height / 2;
    // Built in Quad's corner order, so a mirrored picture fails although it covers the same area:
    // its corner 0 lies a full width away.
    const Quad upright{{{f.center.x - hw, f.center.y - hh},
                        {f.center.x + hw, f.center.y - hh},
                        {f.center.x + hw, f.center.y + hh},
                        {f.center.x - hw, f.center.y + hh}}};
    for (std::size_t i = 0; i < quad.size(); ++i)
        if (std::hypot(quad[i].x - upright[i].x, quad[i].y - upright[i].y) >= 0.5) return false;
    return true;
}

PixelRect snappedRect(const Quad& quad) {
    UprightFit f = uprightFit(quad);
    // The size is rounded apart from the position: a left edge at 5.3 and a width of 20.4 give 5
    // and 20.
    return {static_cast<int>(std::lround(f.center.x - f.width / 2)),
            static_cast<int>(std::lround(f.center.y - f.height / 2)), static_cast<int>(std::lround(f.width)),
            static_cast<int>(std::lround(f.height))};
}

PixelRect edgeRect(Vec2 topLeft, Vec2 bottomRight) {
    int x0 = static_cast<int>(std::lround(topLeft.x)), y0 = static_cast<int>(std::lround(topLeft.y));
    // Sizes come from the rounded edges: 5.3 to 25.7 gives x 5 and width 21, and a neighbour
    // starting at 25.7 begins at 26 without a gap.
    int x1 = static_cast<int>(std::lround(bottomRight.x)), y1 = static_cast<int>(std::lround(bottomRight.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect stretchedArea(const PixelRect& visible, int fromWidth, int fromHeight, int toWidth, int toHeight) {
    // One source pixel and one stretched pixel to spare on every side covers the filter's reach.
    auto span = [](int start, int length, int from, int to, int& outStart, int& outLength) {
        const double k = static_cast<double>(to) / from;
        // For start 10, length 20, from 100 to 50, k is 0.5: first is floor(4.5) - 1 = 3 and end
        // is ceil(15.5) + 1 = 17.
        int first = static_cast<int>(std::floor((start - 1) * k)) - 1;
        int end = static_cast<int>(std::ceil((start + length + 1) * k)) + 1;
        first = std::clamp(first, 0, to);
        end = std::clamp(end, first, to);
        outStart = first;
        outLength = end - first;
    };
    PixelRect out;
    if (visible.w <= 0 || visible.h <= 0 || fromWidth <= 0 || fromHeight <= 0) return out;
    span(visible.x, visible.w, fromWidth, toWidth, out.x, out.w);
    span(visible.y, visible.h, fromHeight, toHeight, out.y, out.h);
    return out;
}

PixelRect anchoredRect(const Quad& quad, int width, int height, double ax, double ay) {
    UprightFit f = uprightFit(quad);
    // Finds the anchor on the quad, then steps back by the same fraction of the new width. With
    // centre 100, quad width 40, new width 30 and ax 1, x is 100 + 20 - 30 = 90, so both right
    // edges are at 120.
    double x = f.center.x + (ax - 0.5) * f.width - ax * width;
    double y = f.center.y + (ay - 0.5) * f.height - ay * height;
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), width, height};
}

}  // namespace eng
