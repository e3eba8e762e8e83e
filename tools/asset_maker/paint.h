// Small cairo drawing helpers shared by the image painters.
#pragma once

#include <cairo.h>

namespace asset_maker {

// A colour with components in 0..1.
struct Rgb {
    double r, g, b, a = 1.0;
};

// Returns the colour with r, g and b multiplied by `factor` (below 1 darkens), alpha kept.
Rgb shade(Rgb c, double factor);

void setColor(cairo_t* cr, Rgb c);

// Adds a closed rounded rectangle to the current path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// Adds a closed ellipse centred at (cx, cy) to the current path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Adds a closed star with `points` tips, the first pointing up, to the current path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);

// Sets a linear gradient from `top` at y0 to `bottom` at y1 as the source.
void verticalGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1);

// Fills the current path with `fill`, then strokes it with `line` at `width`; clears the path.
void fillAndStroke(cairo_t* cr, Rgb fill, Rgb line, double width);

// Draws bold DejaVu Sans text of `size` centred on (cx, cy), outlined `outlineWidth` wide.
void outlinedText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb fill, Rgb outline,
                  double outlineWidth);

}  // namespace asset_maker
