// Outlines of the vector shapes in their local coordinates (content units), for the renderer to
// fill as triangle fans and stroke as rings. No SDL here.
#pragma once

#include <array>
#include <vector>

#include "engine/geometry.h"

namespace eng {

// Segments for an arc of `sweepDegrees` at `screenRadius` pixels: about one every 3 pixels of
// arc, at least `minimum` and at most 256.
int arcSegments(double screenRadius, double sweepDegrees, int minimum);

// The largest factor by which `t` stretches a length (its larger column norm).
double maxStretch(const Affine& t);

// The closed outline of a rectangle `box` with corners rounded by `radius` (0: sharp), moved
// outwards by `offset` (negative: inwards), going clockwise on screen. Each rounded corner has
// `cornerSegments` + 1 points; a sharp rectangle has 4 points. Equal arguments but `offset`
// give outlines of equal point count, so two of them make a stroke ring.
std::vector<Vec2> rectOutline(const Box& box, double radius, double offset, int cornerSegments);

// `segments` points on a circle of `radius` about `center`, clockwise on screen from angle 0.
std::vector<Vec2> circleOutline(Vec2 center, double radius, int segments);

// The four corners of a straight stroke from a to b of `width`, in order around the quad.
// Empty when a and b coincide.
std::vector<Vec2> segmentQuad(Vec2 a, Vec2 b, double width);

// The corners of a picture on screen, in the order top-left, top-right, bottom-right,
// bottom-left of the picture.
using Quad = std::array<Vec2, 4>;

// `box` (local coordinates) through `t`, as a quad.
Quad quadOf(const Affine& t, const Box& box);

// Whether `quad` may be drawn as an upright rectangle: no corner lies 0.5 pixel or more from the
// matching corner of the upright rectangle with the same centre and side lengths. Turned,
// mirrored and sheared quads are not upright.
bool isUpright(const Quad& quad);

// The whole-pixel rectangle an upright quad is drawn in: its width and height rounded from its
// true side lengths, its left and top edges rounded, so a picture keeps its exact size wherever it
// stands.
PixelRect snappedRect(const Quad& quad);

// The whole-pixel rectangle between two corners of an upright rectangle, each edge rounded on
// its own, so rectangles that share an edge in content units share it in pixels.
PixelRect edgeRect(Vec2 topLeft, Vec2 bottomRight);

// Where the pixels of `visible` (a part of a picture of fromWidth x fromHeight) can show once the
// picture is stretched to toWidth x toHeight with a linear filter: the part scaled, widened by
// what the filter reaches, within the stretched picture.
PixelRect stretchedArea(const PixelRect& visible, int fromWidth, int fromHeight, int toWidth, int toHeight);

// The rectangle of `width` x `height` pixels whose point at the fractions (ax, ay) of its size
// (the anchor) lies where that point of the upright `quad` lies, in whole pixels.
PixelRect anchoredRect(const Quad& quad, int width, int height, double ax, double ay);

}  // namespace eng
