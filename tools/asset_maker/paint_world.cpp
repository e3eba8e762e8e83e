// Painters of the game world. Each draws in the image's own pixels unless it scales to a design frame.
#include <cmath>
#include <numbers>
#include <random>

#include "tools/asset_maker/images.h"
#include "tools/asset_maker/paint.h"

namespace asset_maker {

namespace {

// Paints the pictures of the game world with cairo, one per call, onto a context the caller
// supplies, with a size and usually a variant or pose that selects the look. Random detail comes
// from generators with fixed seeds, so the number and order of draws are part of each picture. The
// level backgrounds and the title backdrop share one landscape routine, and wide scenery is built
// on periodic ridges so that neighbouring images meet. Some painters change the context's
// transform, line cap or line join without restoring them, so a context should not be reused for
// another picture without a save and restore around the call.
constexpr double kPi = std::numbers::pi;
const Rgb kInk{0.16, 0.12, 0.14};
const Rgb kWood{0.74, 0.49, 0.25};
const Rgb kStone{0.62, 0.63, 0.66};
const Rgb kWhite{1, 1, 1};

// Each call advances the shared generator, so adding, removing or moving a call shifts every later
// value drawn from it. Needs lo <= hi, which puts a minimum size on images whose ranges are
// written as margins from the edges.
double uniform(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// A wavy line whose period divides `period`, so strips drawn from it tile side by side.
struct Ridge {
    // Mean row of the line. Rows grow downwards, so a smaller value is a higher hill.
    double base;
    // Their sum bounds the swing: 30, 16 and 7 keep a line within 53 rows of its base.
    double amplitudes[3];
    int cycles[3];  // whole cycles per period
    double phases[3];

    // Adding one period to x adds a whole number of turns to each sine, so the height repeats
    // exactly. Fractional cycles would leave a step at the seam.
    double at(double x, double period) const {
        double y = base;
        for (int i = 0; i < 3; ++i)
            y += amplitudes[i] * std::sin(2 * kPi * cycles[i] * x / period + phases[i]);
        return y;
    }
};

// Adds the area under `wave` (from its line down to `bottom`) for x in [offset, offset + w).
void areaUnder(cairo_t* cr, const Ridge& wave, double w, double bottom, double offset, double period) {
    cairo_move_to(cr, 0, bottom);
    for (double x = 0; x < w; x += 4) cairo_line_to(cr, x, wave.at(x + offset, period));
    // The loop stops short of w, so the right edge gets its own point. It is the height the next
    // strip computes at its x = 0, which makes the two meet.
    cairo_line_to(cr, w, wave.at(w + offset, period));
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
}

// Draws the same six circles twice: a bluish copy shifted down by 0.12 of the size, then a white
// one over it, so the first shows only as shading underneath. Each layer is filled as one path, so
// its translucent circles do not build up where they overlap.
void cloud(cairo_t* cr, double cx, double cy, double size) {
    const double puffs[][3] = {{-0.9, 0.15, 0.45}, {-0.4, -0.2, 0.6}, {0.25, -0.35, 0.7},
                               {0.85, 0.0, 0.5},   {0.2, 0.2, 0.55},  {-0.35, 0.25, 0.5}};
    for (int layer = 0; layer < 2; ++layer) {
        for (const auto& p : puffs) {
            // Without a new sub-path, cairo would join each arc to the end of the previous one
            // with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + p[0] * size, cy + p[1] * size + (layer == 0 ? size * 0.12 : 0), p[2] * size, 0,
                      2 * kPi);
        }
        setColor(cr, layer == 0 ? Rgb{0.78, 0.84, 0.92, 0.9} : Rgb{1, 1, 1, 0.97});
        cairo_fill(cr);
    }
}

// The night flag makes the landscape draw stars instead of clouds; glow colours both the disc and
// the halo around it.
struct Palette {
    Rgb skyTop, skyBottom, far, near, glow;
    bool night;
};

const Palette kDay{{0.33, 0.6, 0.92}, {0.8, 0.92, 1.0},  {0.55, 0.74, 0.56},
                   {0.36, 0.62, 0.3}, {1.0, 0.93, 0.55}, false};
const Palette kDusk{{0.14, 0.09, 0.3},  {0.96, 0.56, 0.36}, {0.36, 0.24, 0.44},
                    {0.17, 0.12, 0.24}, {0.98, 0.96, 0.85}, true};

// Where a landscape's sky puts its sun or moon, its clouds and its stars, in rows of the image.
struct SkyRows {
    double glow;                     // centre of the sun or moon
    double cloudTop, cloudBottom;    // range of the clouds' centres
    double starTop, starBottom;
};

// The glow around the sun or moon, and how far a cloud's puffs reach above its centre, per
// unit of its size.
constexpr double kHaloRadius = 180, kGlowRadius = 64;
// The reach comes from the third puff in cloud(): 0.35 up plus a radius of 0.7 gives 1.05. Change
// it together with the puffs, because paintBackground uses the product, 73.5 rows at the largest
// size, to keep clouds below the HUD.
constexpr double kCloudReachUp = 1.05, kMaxCloudSize = 70;

// Sky, a sun or moon at `glowX` (relative to this image) and two hill bands of a landscape
// `period` wide, of which this image shows x in [offset, offset + w).
void landscape(cairo_t* cr, double w, double h, double offset, double period, double horizon,
               const Palette& palette, double glowX, const SkyRows& sky) {
    verticalGradient(cr, palette.skyTop, palette.skyBottom, 0, horizon);
    cairo_paint(cr);
    // Seeding from the offset gives the two halves of a wide landscape different stars, clouds and
    // crosses, while the ridges stay continuous because they do not use the generator.
    std::mt19937 rng(static_cast<unsigned>(offset) + 7);
    if (palette.night) {
        // These draws come before those for the crosses, so changing the number of stars also
        // moves the crosses.
        for (int i = 0; i < 90; ++i) {
            ellipse(cr, uniform(rng, 10, w - 10), uniform(rng, sky.starTop, sky.starBottom), 1.6, 1.6);
        }
        setColor(cr, {1, 1, 0.9, 0.8});
        cairo_fill(cr);
    }
    // A glowX of zero or less means this image has no sun or moon, as in the right half of a level
    // background.
    if (glowX > 0) {
        cairo_pattern_t* halo = cairo_pattern_create_radial(glowX, sky.glow, 0, glowX, sky.glow, kHaloRadius);
        cairo_pattern_add_color_stop_rgba(halo, 0, palette.glow.r, palette.glow.g, palette.glow.b, 0.6);
        // The halo ends at zero alpha and the gradient holds that value beyond its radius, so
        // painting the whole surface leaves the rest of the sky as it was.
        cairo_pattern_add_color_stop_rgba(halo, 1, palette.glow.r, palette.glow.g, palette.glow.b, 0);
        cairo_set_source(cr, halo);
        cairo_paint(cr);
        cairo_pattern_destroy(halo);
        ellipse(cr, glowX, sky.glow, kGlowRadius, kGlowRadius);
        setColor(cr, palette.glow);
        cairo_fill(cr);
    }
    for (int i = 0; i < 3 && !palette.night; ++i) {
        // Size, row, then column: the order that keeps the title backdrop's clouds where they are.
        const double size = uniform(rng, 40, kMaxCloudSize);
        const double y = uniform(rng, sky.cloudTop, sky.cloudBottom);
        // The widest puffs reach 1.35 sizes sideways, 94.5 pixels at most here, so the margin of
        // 200 keeps clouds whole and away from the seam. It needs an image at least 400 wide.
        const double x = uniform(rng, 200, w - 200);
        cloud(cr, x, y, size);
    }
    const Ridge far{horizon - 110, {45, 24, 10}, {2, 5, 11}, {0.3, 1.7, 4.0}};
    const Ridge near{horizon - 20, {30, 16, 7}, {3, 7, 15}, {2.1, 0.4, 5.2}};
    // Painted back to front: the far hills cover the sky and any low part of the glow, then come
    // the crosses, then the near hills.
    areaUnder(cr, far, w, h, offset, period);
    verticalGradient(cr, palette.far, shade(palette.far, 0.8), horizon - 180, horizon + 100);
    cairo_fill(cr);
    // Grave crosses along the near hills, kept away from the image edges so halves still meet.
    for (double x = 140; x < w - 60; x += uniform(rng, 160, 320)) {
        const double y = near.at(x + offset, period);
        // The upright runs from 38 rows above the ridge to 4 below it. The near hills are filled
        // afterwards and hide the foot, so the cross appears to stand in the ground even on a
        // slope.
        cairo_rectangle(cr, x - 3, y - 38, 6, 42);
        cairo_rectangle(cr, x - 12, y - 28, 24, 6);
    }
    setColor(cr, shade(palette.near, 0.75));
    cairo_fill(cr);
    areaUnder(cr, near, w, h, offset, period);
    verticalGradient(cr, palette.near, shade(palette.near, 0.7), horizon - 60, h);
    cairo_fill(cr);
}

// The ghost in its 106 x 120 design frame: 0 waiting, 1 flying, 2 destroyed.
void ghostBody(cairo_t* cr, int pose) {
    cairo_move_to(cr, 15, 100);
    cairo_line_to(cr, 15, 52);
    // With y pointing down, the arc from pi to 2 pi goes over the top, from (15, 52) to (91, 52),
    // with the crown at row 14.
    cairo_arc(cr, 53, 52, 38, kPi, 2 * kPi);
    cairo_line_to(cr, 91, 100);
    // Four scallops of 19 run right to left across the 76 units between the sides. Their ends
    // alternate between rows 106 and 100, and the last lands on (15, 100), the starting point, so
    // the outline closes without a step.
    for (int i = 0; i < 4; ++i) {
        const double x = 91 - i * 19;
        cairo_curve_to(cr, x - 4, 112, x - 14, 112, x - 19, 100 + (i % 2 == 0 ? 6 : 0));
    }
    cairo_close_path(cr);
    const Rgb top = pose == 2 ? Rgb{0.8, 0.8, 0.82} : Rgb{1, 1, 1};
    const Rgb bottom = pose == 2 ? Rgb{0.58, 0.6, 0.66} : Rgb{0.7, 0.84, 1.0};
    verticalGradient(cr, top, bottom, 14, 112);
    cairo_fill_preserve(cr);
    setColor(cr, {0.2, 0.24, 0.4});
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    ellipse(cr, 32, 66, 6, 4);
    ellipse(cr, 74, 66, 6, 4);
    // The destroyed ghost's cheeks get zero alpha instead of being skipped, so the fill still
    // clears the path before the face is drawn.
    setColor(cr, {1, 0.5, 0.6, pose == 2 ? 0.0 : 0.5});
    cairo_fill(cr);
}

void ghostFace(cairo_t* cr, int pose) {
    setColor(cr, kInk);
    // The destroyed face is complete in this branch: crossed eyes and a zigzag mouth whose points
    // alternate between rows 73 and 78. The early return skips the open eyes.
    if (pose == 2) {
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double cx : {40.0, 66.0}) {
            cairo_move_to(cr, cx - 7, 43);
            cairo_line_to(cr, cx + 7, 57);
            cairo_move_to(cr, cx + 7, 43);
            cairo_line_to(cr, cx - 7, 57);
        }
        cairo_move_to(cr, 40, 78);
        for (int i = 1; i <= 4; ++i) cairo_line_to(cr, 40 + i * 6.5, i % 2 == 0 ? 78 : 73);
        cairo_stroke(cr);
        return;
    }
    // Moves pupils and highlights 4 units to the right together, so the flying ghost looks ahead.
    const double look = pose == 1 ? 4 : 0;
    ellipse(cr, 40 + look, 50, 7, 10);
    ellipse(cr, 66 + look, 50, 7, 10);
    cairo_fill(cr);
    ellipse(cr, 42 + look, 46, 2.5, 3.5);
    ellipse(cr, 68 + look, 46, 2.5, 3.5);
    setColor(cr, kWhite);
    cairo_fill(cr);
    setColor(cr, kInk);
    if (pose == 1) {
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, 32, 34);
        cairo_line_to(cr, 48, 38);
        cairo_move_to(cr, 76, 34);
        cairo_line_to(cr, 60, 38);
        cairo_stroke(cr);
        ellipse(cr, 55, 76, 9, 7);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 3.5);
        // Angles between 0 and pi lie below the centre because y points down, so this arc is a
        // smile.
        cairo_arc(cr, 53, 68, 10, 0.2 * kPi, 0.8 * kPi);
        cairo_stroke(cr);
    }
}

}  // namespace

void paintPlank(cairo_t* cr, double w, double h, int) {
    double length = w, thickness = h;
    if (h > w) {  // vertical planks are the horizontal one turned a quarter
        // The turn maps (u, v) to (w - v, u). Without the shift by w the plank would land at
        // negative x; with it, the corner (h, w) of the turned frame falls on (0, h) of the image.
        cairo_translate(cr, w, 0);
        cairo_rotate(cr, kPi / 2);
        length = h;
        thickness = w;
    }
    roundedRect(cr, 2, 2, length - 4, thickness - 4, thickness * 0.2);
    verticalGradient(cr, shade(kWood, 1.18), shade(kWood, 0.82), 0, thickness);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColor(cr, {0.42, 0.25, 0.1, 0.55});
    cairo_set_line_width(cr, 1.4);
    // Five grain lines lie a sixth of the thickness apart and wobble by at most 0.035 of it, so
    // they cannot cross. At a thickness of 60 they are 10 apart and stray by 2.1. The phase
    // depends on i so they do not run in parallel.
    for (int i = 1; i <= 5; ++i) {
        const double y0 = thickness * i / 6;
        cairo_move_to(cr, 0, y0);
        for (double x = 0; x <= length; x += 6)
            cairo_line_to(cr, x, y0 + std::sin(x * 0.045 + i * 1.3) * thickness * 0.035);
        cairo_stroke(cr);
    }
    for (double r : {1.0, 0.6})
        ellipse(cr, length * 0.32, thickness * 0.56, thickness * 0.17 * r, thickness * 0.09 * r);
    cairo_stroke(cr);
    cairo_restore(cr);
    setColor(cr, {0.38, 0.22, 0.09});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : {10.0, length - 10}) {
        for (double y : {thickness * 0.28, thickness * 0.72}) ellipse(cr, x, y, 2.6, 2.6);
    }
    fillAndStroke(cr, {0.72, 0.72, 0.75}, {0.3, 0.3, 0.32}, 1);
}

void paintStone(cairo_t* cr, double w, double h, int) {
    roundedRect(cr, 2, 2, w - 4, h - 4, 10);
    fillAndStroke(cr, shade(kStone, 0.8), {0.25, 0.25, 0.28}, 3);
    roundedRect(cr, 9, 9, w - 18, h - 18, 7);
    verticalGradient(cr, shade(kStone, 1.2), kStone, 0, h);
    cairo_fill(cr);
    // The fixed seed gives every stone of one size the same speckles. The margins of 14 need both
    // sides to be at least 28.
    std::mt19937 rng(3);
    for (int i = 0; i < 26; ++i)
        ellipse(cr, uniform(rng, 14, w - 14), uniform(rng, 14, h - 14), uniform(rng, 1, 3),
                uniform(rng, 1, 2.5));
    setColor(cr, {0.35, 0.35, 0.38, 0.5});
    cairo_fill(cr);
    // Two cracks, zig-zagging in from an edge.
    const double cracks[][6] = {{w * 0.2, 2, w * 0.35, h * 0.18, w * 0.28, h * 0.33},
                                {w - 2, h * 0.62, w * 0.72, h * 0.7, w * 0.78, h * 0.86}};
    setColor(cr, {0.2, 0.2, 0.23});
    cairo_set_line_width(cr, 2.2);
    for (const auto& c : cracks) {
        cairo_move_to(cr, c[0], c[1]);
        cairo_line_to(cr, c[2], c[3]);
        cairo_line_to(cr, c[4], c[5]);
        // Extends each crack from its last listed point, so the first ends at 0.38 of the width
        // and 0.39 of the height.
        cairo_rel_line_to(cr, w * 0.1, h * 0.06);
    }
    cairo_stroke(cr);
}

void paintTombstone(cairo_t* cr, double w, double h, int) {
    // The half circle sets the width: it spans x from 6 to w - 6 with its top at row 4. For w = 60
    // the radius is 24 and the centre (30, 28). The stone must be tall enough for the straight
    // sides below that centre.
    const double r = (w - 12) / 2;
    cairo_move_to(cr, 6, h - 4);
    // cairo joins the current point to the start of the arc, and that line is the left side of the
    // stone.
    cairo_arc(cr, w / 2, r + 4, r, kPi, 2 * kPi);
    cairo_line_to(cr, w - 6, h - 4);
    cairo_close_path(cr);
    verticalGradient(cr, {0.72, 0.73, 0.76}, {0.48, 0.49, 0.53}, 0, h);
    cairo_fill_preserve(cr);
    setColor(cr, {0.22, 0.22, 0.26});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The cross has a fixed size in pixels, unlike the lettering and grass, which follow the
    // width.
    cairo_rectangle(cr, w / 2 - 2.5, 12, 5, 22);
    cairo_rectangle(cr, w / 2 - 9, 18, 18, 5);
    setColor(cr, {0.32, 0.32, 0.36});
    cairo_fill(cr);
    outlinedText(cr, "RIP", w / 2, h * 0.55, w * 0.3, {0.3, 0.3, 0.34}, {0.85, 0.85, 0.88}, 0.8);
    // The grass is painted last so that it covers the foot of the stone.
    ellipse(cr, w * 0.3, h - 6, w * 0.28, 6);
    ellipse(cr, w * 0.72, h - 5, w * 0.22, 5);
    setColor(cr, {0.3, 0.55, 0.22});
    cairo_fill(cr);
}

void paintBall(cairo_t* cr, double w, double h, int) {
    // The radius comes from the width alone, so the image should be square; a smaller height would
    // cut the ball off.
    const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.92, 0.68, 0.4);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.55, 0.32, 0.14);
    ellipse(cr, cx, cy, r, r);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setColor(cr, {0.35, 0.2, 0.08});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    setColor(cr, {0.4, 0.23, 0.1, 0.45});
    cairo_set_line_width(cr, 1.3);
    // The largest ring reaches 0.65 + 0.1 = 0.75 of the radius, so the rings stay inside the
    // outline despite their offset.
    for (double k : {0.25, 0.45, 0.65}) {
        ellipse(cr, cx + r * 0.1, cy + r * 0.1, r * k, r * k * 0.8);
        cairo_stroke(cr);
    }
    ellipse(cr, cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.13);
    setColor(cr, {1, 1, 1, 0.5});
    cairo_fill(cr);
}

void paintMonster(cairo_t* cr, double w, double h, int variant) {
    // Everything below uses a 56 x 70 design frame. Line widths scale with it too, so outlines
    // keep their proportion to the body.
    cairo_scale(cr, w / 56, h / 70);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb body = variant == 0 ? Rgb{0.36, 0.74, 0.25} : Rgb{0.58, 0.32, 0.72};
    const Rgb outline = shade(body, 0.4);
    for (double x : {18.0, 38.0}) ellipse(cr, x, 65, 8, 4.5);  // feet
    fillAndStroke(cr, shade(body, 0.8), outline, 1.5);
    // Each branch finishes its own headgear first and ends by leaving the body outline as the
    // current path, which the shared code below fills and strokes. Anything drawn after that
    // outline inside a branch would join or consume it.
    if (variant == 0) {
        for (int side : {-1, 1}) {  // horns
            cairo_move_to(cr, 28 + side * 8, 18);
            cairo_curve_to(cr, 28 + side * 14, 12, 28 + side * 20, 8, 28 + side * 22, 1);
            cairo_curve_to(cr, 28 + side * 22, 10, 28 + side * 18, 18, 28 + side * 16, 22);
            cairo_close_path(cr);
        }
        fillAndStroke(cr, {0.96, 0.92, 0.78}, {0.4, 0.35, 0.25}, 1.5);
        roundedRect(cr, 5, 12, 46, 52, 17);
    } else {
        cairo_move_to(cr, 28, 12);
        cairo_line_to(cr, 31, 3);
        setColor(cr, outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        ellipse(cr, 31.5, 3.5, 3, 3);
        fillAndStroke(cr, {1, 0.85, 0.3}, outline, 1.2);
        roundedRect(cr, 4, 10, 48, 54, 23);
    }
    verticalGradient(cr, shade(body, 1.2), shade(body, 0.8), 10, 64);
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipse(cr, 28, 50, 14, 10);  // belly
    setColor(cr, {1, 1, 1, 0.22});
    cairo_fill(cr);
    const double eyes[2][3] = {{19, 31, 6.5}, {37, 31, 6.5}};
    // Variant 0 takes both rows of the table; otherwise there is a single eye of radius 11 at (28,
    // 30), with an iris and a narrow pupil.
    const int eyeCount = variant == 0 ? 2 : 1;
    for (int i = 0; i < eyeCount; ++i) {
        const double x = variant == 0 ? eyes[i][0] : 28, y = variant == 0 ? eyes[i][1] : 30;
        const double r = variant == 0 ? eyes[i][2] : 11;
        ellipse(cr, x, y, r, r);
        fillAndStroke(cr, kWhite, outline, 1.5);
        ellipse(cr, x + r * 0.2, y + r * 0.1, r * 0.5, r * 0.5);
        setColor(cr, variant == 0 ? kInk : Rgb{0.9, 0.7, 0.1});
        cairo_fill(cr);
        if (variant == 1) {
            ellipse(cr, x + r * 0.2, y + r * 0.1, r * 0.22, r * 0.35);
            setColor(cr, kInk);
            cairo_fill(cr);
        }
    }
    if (variant == 0) {  // wide toothy mouth
        roundedRect(cr, 15, 42, 26, 12, 5);
        fillAndStroke(cr, {0.35, 0.05, 0.1}, outline, 1.5);
        // Gives four teeth, starting at 17, 22.5, 28 and 33.5. The last ends at 38, inside the
        // mouth's right edge at 41.
        for (double x = 17; x < 39; x += 5.5) {
            cairo_move_to(cr, x, 42.5);
            cairo_line_to(cr, x + 4.5, 42.5);
            cairo_line_to(cr, x + 2.2, 47);
            cairo_close_path(cr);
        }
        setColor(cr, kWhite);
        cairo_fill(cr);
    } else {  // grin with two fangs
        cairo_arc(cr, 28, 44, 10, 0.15 * kPi, 0.85 * kPi);
        setColor(cr, outline);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (double x : {22.0, 32.0}) {
            cairo_move_to(cr, x, 51.5);
            cairo_line_to(cr, x + 4, 51.5);
            cairo_line_to(cr, x + 2, 56);
            cairo_close_path(cr);
        }
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
}

void paintGhost(cairo_t* cr, double w, double h, int pose) {
    cairo_scale(cr, w / 106, h / 120);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (pose == 1) {  // speed streak behind the flying ghost
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double streaks[][3] = {{40, 28, 5}, {60, 18, 4}, {80, 24, 3.5}};
        for (const auto& s : streaks) {
            cairo_move_to(cr, 2, s[0]);
            cairo_line_to(cr, 2 + s[1], s[0]);
            setColor(cr, {0.6, 0.8, 1, 0.8});
            cairo_set_line_width(cr, s[2]);
            cairo_stroke(cr);
        }
        // Points pass through these steps from last to first: the frame's centre (53, 60) moves to
        // the origin, is shrunk and tilted 0.2 radians clockwise, then lands on (60, 62). The
        // streaks come earlier, so they stay level and at full size.
        cairo_translate(cr, 60, 62);
        cairo_rotate(cr, 0.2);
        cairo_scale(cr, 0.84, 0.84);
        cairo_translate(cr, -53, -60);
    }
    ghostBody(cr, pose);
    ghostFace(cr, pose);
}

void paintStrut(cairo_t* cr, double w, double h, int variant) {
    // The level draws each strut at its picture's own size, scaled 0.8 about its centre, at
    // (240, 613) behind the projectile and (170, 613) in front. Each band ends at a fixed point,
    // (229, 508) behind and (180, 513) in front: the strut's tip wraps that point, and its foot
    // stands in the grass at y 688, the tips leaning in towards each other.
    struct Place {
        double centreX, anchorX, anchorY, footX;
    };
    constexpr Place places[] = {{240, 229, 508, 244}, {170, 180, 513, 166}};  // back, front
    constexpr double scale = 0.8, centreY = 613, footY = 688;
    // The variant is used directly as an index, so only 0 and 1 are valid.
    const Place& place = places[variant];
    // Inverts the level's placement: subtract the centre, undo the 0.8 scale, add half the image.
    // The back anchor at x 229 becomes w / 2 - 13.75, and the foot at y 688 becomes h / 2 + 93.75.
    // If the level moves or rescales a strut, these constants must follow.
    auto pixelX = [&](double x) { return w / 2 + (x - place.centreX) / scale; };
    auto pixelY = [&](double y) { return h / 2 + (y - centreY) / scale; };
    // The stick's rounded end lies a little below the anchor, so the band's end is on the wood.
    const double tipX = pixelX(place.anchorX), tipY = pixelY(place.anchorY) + 4.5;
    const double baseX = pixelX(place.footX), baseY = pixelY(footY);
    const double rise = baseY - tipY, lean = baseX - tipX;
    // The stick: upright at the foot, bending in towards the tip.
    const double curve[4][2] = {{baseX, baseY},
                                {baseX, baseY - rise * 0.45},
                                {tipX + lean * 0.6, tipY + rise * 0.35},
                                {tipX, tipY}};
    // Evaluates the same cubic curve that cairo strokes, with t = 0 at the foot and t = 1 at the
    // tip; axis 0 is x and 1 is y. It lets the wrap follow the stick when the curve changes.
    auto along = [&](double t, int axis) {
        const double u = 1 - t;
        return u * u * u * curve[0][axis] + 3 * u * u * t * curve[1][axis] + 3 * u * t * t * curve[2][axis] +
               t * t * t * curve[3][axis];
    };
    const double dim = variant == 0 ? 0.82 : 1.0;  // the back strut sits in shade
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double widths[] = {19, 14, 3};
    const Rgb colours[] = {shade({0.3, 0.17, 0.07}, dim), shade(kWood, dim * 0.92), shade(kWood, dim * 1.3)};
    // Strokes one curve three times, each narrower than the last: the dark 19 shows 2.5 pixels on
    // each side of the 14 wide wood, and the highlight goes on top. The order matters because each
    // stroke covers the one before.
    for (int i = 0; i < 3; ++i) {
        const double shift = i == 2 ? -3 : 0;  // the highlight, on the side the light comes from
        cairo_move_to(cr, curve[0][0] + shift, curve[0][1]);
        cairo_curve_to(cr, curve[1][0] + shift, curve[1][1], curve[2][0] + shift, curve[2][1], curve[3][0] + shift,
                       curve[3][1]);
        setColor(cr, colours[i]);
        cairo_set_line_width(cr, widths[i]);
        cairo_stroke(cr);
    }
    for (double t : {0.99, 0.965, 0.94, 0.915}) {  // leather wrap holding the band
        const double x = along(t, 0), y = along(t, 1);
        cairo_move_to(cr, x - 9, y + 2.5);
        cairo_line_to(cr, x + 9, y - 2.5);
    }
    setColor(cr, shade({0.25, 0.14, 0.08}, dim));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void paintBackground(cairo_t* cr, double w, double h, int variant) {
    // Variants 0 and 1 are the left and right halves by day, 2 and 3 the same by dusk.
    const bool rightHalf = variant % 2 == 1;
    const Palette& palette = variant < 2 ? kDay : kDusk;
    const double glowX = rightHalf ? -1 : (variant < 2 ? 1150 : 900);
    // Wherever the camera stands, the HUD's score and move icons cover rows 140 to 250 of a
    // level's background: the sky's features all lie below, where the white HUD reads over them.
    constexpr double clearBelow = 260;
    // Puts the sun or moon at row 440, so its halo starts at 260. Cloud centres start at 333.5, so
    // even the largest cloud tops out at 260, and stars of radius 1.6 start just below that row.
    const SkyRows sky{.glow = clearBelow + kHaloRadius,
                      .cloudTop = clearBelow + kMaxCloudSize * kCloudReachUp,
                      .cloudBottom = 470,
                      .starTop = clearBelow + 2,
                      .starBottom = 600};
    // Both halves sample one landscape 2 * w wide, the right one from x = w. The hills therefore
    // meet in the middle and also where the right half is followed by the left again.
    landscape(cr, w, h, rightHalf ? w : 0, 2 * w, 820, palette, glowX, sky);
}

void paintGround(cairo_t* cr, double w, double h, int variant) {
    // The surface stays between rows 30 and 42. The period is the strip's width, so any variant
    // can stand beside any other.
    const Ridge edge{36, {3, 2, 1}, {4, 11, 23}, {0, 1, 2}};
    const Ridge layer{110, {6, 4, 0}, {3, 8, 1}, {1, 3, 0}};
    areaUnder(cr, edge, w, h, 0, w);
    verticalGradient(cr, {0.58, 0.38, 0.2}, {0.34, 0.2, 0.1}, 36, h);
    cairo_fill(cr);
    areaUnder(cr, layer, w, h, 0, w);
    setColor(cr, {0.28, 0.16, 0.08, 0.45});
    cairo_fill(cr);
    std::mt19937 rng(11 + variant);
    // Stones reach no higher than row 64, while the grass ends by row 61, so they stay clear of
    // it. The side margins keep them whole at the joins.
    for (int i = 0; i < 40; ++i)
        ellipse(cr, uniform(rng, 20, w - 20), uniform(rng, 70, h - 10), uniform(rng, 4, 10),
                uniform(rng, 3, 6));
    fillAndStroke(cr, {0.6, 0.56, 0.5}, {0.3, 0.25, 0.2}, 1.2);
    if (variant == 1) {  // a few old bones in the second strip
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i) {
            // Bones sit at fixed columns 120, 360, 600 and 840, so the strip must be wider than
            // about 862 to show them all.
            const double x = 120 + i * 240, y = uniform(rng, 90, 150);
            cairo_move_to(cr, x - 16, y - 4);
            cairo_line_to(cr, x + 16, y + 4);
            setColor(cr, {0.93, 0.9, 0.8});
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            for (double dx : {-17.0, 17.0}) ellipse(cr, x + dx, y + dx * 0.25, 5, 5);
            cairo_fill(cr);
        }
    }
    // Grass band with blades; every blade count divides the width so the strips join.
    cairo_move_to(cr, 0, edge.at(0, w) + 16);
    for (int i = 0; i <= 256; ++i) {
        const double x = i * w / 256;
        // Even points are blade tips 4 to 14 rows above the soil line, odd points are gaps 2 rows
        // below it. The tips' height makes 7 whole waves over 256 steps, so both ends stand 9 rows
        // up and match.
        const double y = edge.at(x, w) - (i % 2 == 0 ? 4 + 5 * (1 + std::sin(i * 2 * kPi * 7 / 256)) : -2);
        cairo_line_to(cr, x, y);
    }
    // Returns from right to left along the lower edge to close the band; its 16 whole waves also
    // match at the sides.
    for (int i = 256; i >= 0; --i) {
        const double x = i * w / 256;
        cairo_line_to(cr, x, edge.at(x, w) + 16 + 3 * std::sin(x * 2 * kPi * 16 / w));
    }
    cairo_close_path(cr);
    verticalGradient(cr, {0.5, 0.82, 0.3}, {0.25, 0.55, 0.16}, 20, 56);
    cairo_fill(cr);
}

void paintClouds(cairo_t* cr, double w, double h, int variant) {
    std::mt19937 rng(21 + variant);
    for (int i = 0; i < 4; ++i) {
        const double size = uniform(rng, 45, 80);
        // Four evenly spaced columns, each moved by up to 40. The largest cloud reaches 108
        // sideways and 84 up, so it stays at least 12 pixels from the sides and 6 from the top.
        cloud(cr, 160 + i * (w - 320) / 3 + uniform(rng, -40, 40), uniform(rng, 90, h * 0.45), size);
    }
}

void paintTitleBackdrop(cairo_t* cr, double w, double h, int variant) {
    if (variant == 1) {  // blurred: paint small, then stretch it back with a smooth filter
        const int shrink = 12;
        // The division drops the remainder, so one extra pixel ensures that the enlarged copy
        // covers the image: a width of 1000 gives 84, or 1008 after stretching.
        cairo_surface_t* small = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(w) / shrink + 1, static_cast<int>(h) / shrink + 1);
        cairo_t* smallCr = cairo_create(small);
        cairo_scale(smallCr, 1.0 / shrink, 1.0 / shrink);
        // Passing the full size with variant 0 keeps the layout identical to the sharp backdrop
        // and ends the recursion after one level.
        paintTitleBackdrop(smallCr, w, h, 0);
        cairo_destroy(smallCr);
        cairo_save(cr);
        cairo_scale(cr, shrink, shrink);
        cairo_set_source_surface(cr, small, 0, 0);
        // Filter and extend belong to the pattern made by setting the source, so they must come
        // after it. Padding repeats the border pixels; otherwise the smoothing would blend in
        // transparency at the edges.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(small);
        setColor(cr, {0.05, 0.05, 0.15, 0.35});
        cairo_paint(cr);
        return;
    }
    const double horizon = 660;
    // The period equals the width, so this landscape is complete in one image. The star rows have
    // no effect with the day palette.
    landscape(cr, w, h, 0, w, horizon, kDay, w * 0.8,
              {.glow = horizon * 0.3, .cloudTop = 120, .cloudBottom = horizon * 0.45, .starTop = 10,
               .starBottom = horizon * 0.55});
}

void paintPoof(cairo_t* cr, double w, double h, int) {
    const double puffs[][3] = {{0.3, 0.55, 0.22}, {0.5, 0.35, 0.26}, {0.7, 0.55, 0.22},
                               {0.5, 0.68, 0.24}, {0.2, 0.3, 0.12},  {0.82, 0.28, 0.1}};
    for (const auto& p : puffs) {
        // The radius follows the width only, so puffs stay round when the image is not square.
        const double x = p[0] * w, y = p[1] * h, r = p[2] * w;
        cairo_pattern_t* fill = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(fill, 0, 0.8, 1, 0.6, 0.95);
        cairo_pattern_add_color_stop_rgba(fill, 1, 0.25, 0.7, 0.2, 0.75);
        ellipse(cr, x, y, r, r);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    }
}

void paintParticle(cairo_t* cr, double w, double h, int variant) {
    if (variant == 0) {  // a soft glowing dot
        // Alpha reaches zero at half the width, so painting the whole surface leaves the corners
        // empty.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.4, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    } else if (variant == 1) {  // a leaf
        cairo_move_to(cr, 0.5, h / 2);
        cairo_curve_to(cr, w * 0.3, -0.5, w * 0.7, 0.5, w - 0.5, h / 2);
        cairo_curve_to(cr, w * 0.7, h - 0.5, w * 0.3, h + 0.5, 0.5, h / 2);
        fillAndStroke(cr, {0.35, 0.7, 0.2}, {0.15, 0.4, 0.1}, 0.8);
    } else {  // small stars, warmer with each star won
        const Rgb colours[] = {{1, 0.95, 0.5}, {1, 0.85, 0.25}, {1, 0.65, 0.15}};
        starPath(cr, w / 2, h / 2 + 0.5, w / 2 - 0.5, w / 5);
        // Variants 2, 3 and 4 pick colours 0, 1 and 2; any higher variant would index past the
        // table.
        fillAndStroke(cr, colours[variant - 2], {0.6, 0.35, 0.05}, 0.8);
    }
}

}  // namespace asset_maker
