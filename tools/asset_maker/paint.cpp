/*
 * Wraps common cairo steps for the painters. The shape helpers only add to the current path, so
 * several shapes can be gathered before one fill; the colour helpers only set the source;
 * fillAndStroke and outlinedText put paint on the surface. All work in the caller's current
 * coordinates.
 */
#include "tools/asset_maker/paint.h"

#include <cmath>
#include <numbers>

namespace asset_maker {

// Factors above 1 can push a component past 1, as 0.97 * 1.25 = 1.21 does; cairo clamps it when
// the colour is used.
Rgb shade(Rgb c, double factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

void setColor(cairo_t* cr, Rgb c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capped at half the shorter side, so a radius of 46 on a 92 x 88 box becomes 44 and the
    // corner arcs never overlap.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    const double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // The path survives the restore but the scale does not, so a later stroke has even width all
    // round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        // Five points give 10 corners, 36 degrees apart, starting straight up.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double radius = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void fillAndStroke(cairo_t* cr, Rgb fill, Rgb line, double width) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void outlinedText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb fill, Rgb outline,
                  double outlineWidth) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Centres the inked box, not the pen position: width 100 and bearing 4 at cx 200 give x = 146,
    // so ink spans 150 to 250.
    const double x = cx - extents.width / 2 - extents.x_bearing;
    const double y = cy - extents.height / 2 - extents.y_bearing;
    if (outlineWidth > 0) {
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text);
        setColor(cr, outline);
        // The fill drawn later hides the inner half of the stroke, so doubling leaves
        // `outlineWidth` visible.
        cairo_set_line_width(cr, 2 * outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    setColor(cr, fill);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

}  // namespace asset_maker
