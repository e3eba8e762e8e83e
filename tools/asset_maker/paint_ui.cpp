// Painters of the interface. Buttons and hands draw in a fixed design frame scaled to the image.
#include <cmath>
#include <numbers>

#include "tools/asset_maker/images.h"
#include "tools/asset_maker/paint.h"

namespace asset_maker {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kInk{0.16, 0.12, 0.14};
const Rgb kWhite{1, 1, 1};
const Rgb kGold{1, 0.82, 0.18};
const Rgb kGoldEdge{0.75, 0.4, 0.05};

// Draws the icon in the 100 x 100 button frame in two passes, the outline under the face, so
// overlapping parts share one outline. The letter tiles draw their letter instead.
void drawIcon(cairo_t* cr, ButtonIcon icon, Rgb face, Rgb edge) {
    // Round joins and caps keep the widened outline pass an even margin around corners and open
    // line ends.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        // A stroke straddles its path, so 8 extra units of width show as a 4 unit margin outside
        // the shape.
        const double grow = pass == 0 ? 8 : 0;
        setColor(cr, pass == 0 ? edge : face);
        // Ends a closed shape. The first pass strokes and fills in the edge colour, the second
        // only fills, and both leave the path empty for the next shape.
        auto filled = [&] {
            cairo_set_line_width(cr, grow);
            if (grow > 0) cairo_stroke_preserve(cr);
            cairo_fill(cr);
        };
        // Ends an open line. Widening by the same 8 gives the same margin: a width of 10 is laid
        // over one of 18, which leaves 4 on each side.
        auto stroked = [&](double width) {
            cairo_set_line_width(cr, width + grow);
            cairo_stroke(cr);
        };
        switch (icon) {
            case kPlay:
                // The corners' x values average (38 + 74 + 38) / 3 = 50, so the triangle balances
                // on the button's centre though its box sits to the right.
                cairo_move_to(cr, 38, 28);
                cairo_line_to(cr, 74, 50);
                cairo_line_to(cr, 38, 72);
                cairo_close_path(cr);
                filled();
                break;
            case kPause:
                roundedRect(cr, 31, 28, 14, 44, 4);
                roundedRect(cr, 55, 28, 14, 44, 4);
                filled();
                break;
            case kMenu:
                // The bars share one path and a single fill. They span y 28 to 72, centred on 50.
                for (double y : {28.0, 45.5, 63.0}) roundedRect(cr, 27, y, 46, 9, 4);
                filled();
                break;
            case kNext: {
                const double arrow[][2] = {{26, 42}, {50, 42}, {50, 27}, {76, 50},
                                           {50, 73}, {50, 58}, {26, 58}};
                // The path is empty here, and cairo treats a line_to without a current point as a
                // move_to, so the first corner starts the arrow. A leftover path would be joined
                // to it.
                for (const auto& p : arrow) cairo_line_to(cr, p[0], p[1]);
                cairo_close_path(cr);
                filled();
                break;
            }
            case kRate:
                // A star with its tip up reaches further above its centre than below, 28 against
                // about 23, so the centre sits at y 52 to look level.
                starPath(cr, 50, 52, 28, 12);
                filled();
                break;
            case kRestart: {  // a clockwise ring with the arrow head where it ends, at the top
                // Angles grow clockwise because y points down. The ring runs from -18 degrees
                // round to 261, which is -99 plus a full turn, and leaves a gap of 81 degrees at
                // the upper right for the head.
                const double end = -0.55 * kPi, r = 18;
                cairo_arc(cr, 50, 52, r, -0.1 * kPi, end + 2 * kPi);
                stroked(10);
                const double px = 50 + r * std::cos(end), py = 52 + r * std::sin(end);
                const double tx = -std::sin(end), ty = std::cos(end);  // direction of travel
                // The head's point lies 14 units ahead of the ring's end along the tangent, at
                // about (61, 32). Its base is 22 wide across the ring's 10, so it stands out on
                // both sides.
                cairo_move_to(cr, px + 14 * tx, py + 14 * ty);
                cairo_line_to(cr, px + 11 * std::cos(end), py + 11 * std::sin(end));
                cairo_line_to(cr, px - 11 * std::cos(end), py - 11 * std::sin(end));
                cairo_close_path(cr);
                filled();
                break;
            }
            case kClose:
                // Both strokes of the cross go into one path, so they are painted together.
                cairo_move_to(cr, 33, 33);
                cairo_line_to(cr, 67, 67);
                cairo_move_to(cr, 67, 33);
                cairo_line_to(cr, 33, 67);
                stroked(14);
                break;
            case kQuillo:
            case kFennik:
                // outlinedText lays down its own outline, so one call in the last pass is enough.
                if (pass == 1) outlinedText(cr, icon == kQuillo ? "Q" : "F", 50, 49, 58, face, edge, 4);
                break;
        }
    }
}

// Gives the base colour that paintButton lightens and darkens for the face, border and icon edge.
// The default case serves kPause and kRestart.
Rgb buttonColour(ButtonIcon icon) {
    switch (icon) {
        case kPlay:
        case kNext:
            return {0.3, 0.75, 0.25};
        case kClose:
            return {0.88, 0.25, 0.2};
        case kRate:
            return {0.98, 0.7, 0.1};
        case kMenu:
            return {0.25, 0.55, 0.9};
        case kQuillo:
            return {0.15, 0.6, 0.65};
        case kFennik:
            return {0.9, 0.42, 0.15};
        default:
            return {0.97, 0.55, 0.12};
    }
}

// Adds an egg outline in the 70 x 70 frame.
void eggPath(cairo_t* cr) {
    // Four curves mirrored about x 35, widest at y 46. The control points beside each joint lie on
    // one line with it, level at top and bottom and upright at the sides, which keeps the outline
    // free of corners.
    cairo_move_to(cr, 35, 4);
    cairo_curve_to(cr, 53, 4, 63, 33, 63, 46);
    cairo_curve_to(cr, 63, 60, 51, 68, 35, 68);
    cairo_curve_to(cr, 19, 68, 7, 60, 7, 46);
    cairo_curve_to(cr, 7, 33, 17, 4, 35, 4);
    cairo_close_path(cr);
}

// The ink width of `text` in the bold face outlinedText draws with, at `size`.
double boldTextWidth(cairo_t* cr, const char* text, double size) {
    // Saving and restoring keeps the font choice from leaking into the caller's drawing. The face
    // must match the one outlinedText uses, or the measured width won't fit the drawn words.
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_restore(cr);
    return extents.width;
}

// A hand in a 100-wide frame, index finger up from y 0 to `finger`, cuff below the palm.
void handShape(cairo_t* cr, double finger, double cuff) {
    const Rgb skin{1, 0.84, 0.68}, line{0.55, 0.33, 0.2};
    // Parts go from back to front, each covering the seams of those before. The palm ends at
    // finger + 62, so it hides the top 4 units of the cuff.
    roundedRect(cr, 18, finger + 58, 66, cuff, 8);
    fillAndStroke(cr, {0.3, 0.45, 0.85}, {0.15, 0.2, 0.45}, 3);
    roundedRect(cr, 36, 0, 22, finger + 20, 11);
    fillAndStroke(cr, skin, line, 3);
    // The folded fingers step by 19 but are 20 high, so neighbours overlap by one unit. The palm,
    // drawn next, reaches x 80 and leaves only their last 6 units showing.
    for (int i = 0; i < 3; ++i) roundedRect(cr, 56, finger - 8 + i * 19, 30, 20, 9);
    fillAndStroke(cr, skin, line, 3);
    roundedRect(cr, 22, finger - 6, 58, 68, 20);
    fillAndStroke(cr, skin, line, 3);
    ellipse(cr, 22, finger + 22, 11, 19);
    fillAndStroke(cr, skin, line, 3);
    ellipse(cr, 47, 9, 6, 5);  // fingernail
    fillAndStroke(cr, {1, 0.92, 0.88}, line, 1.5);
}

}  // namespace

// Undoes button(): variant 7 gives icon 3, kClose, with the remainder 1 meaning pressed. The scale
// and shift stay set on the context afterwards, so a caller that draws more must save and restore
// around the call.
void paintButton(cairo_t* cr, double w, double h, int variant) {
    const auto icon = static_cast<ButtonIcon>(variant / 2);
    const bool pressed = variant % 2 == 1;
    // From here all lengths are in hundredths of the image, line widths included: a 5 unit border
    // is 2.2 pixels on a 44 pixel button.
    cairo_scale(cr, w / 100, h / 100);
    const Rgb colour = shade(buttonColour(icon), pressed ? 0.72 : 1.0);
    const double sink = pressed ? 4 : 0;
    const bool round = icon == kPlay;
    const double radius = round ? 46 : 22;
    // The shadow ends at y 98 and the raised face at 92, so 6 units show beneath. A pressed button
    // has none, which makes it look pushed in.
    if (!pressed) {
        roundedRect(cr, 4, 8, 92, 90, radius);
        setColor(cr, {0, 0, 0, 0.3});
        cairo_fill(cr);
    }
    roundedRect(cr, 4, 4 + sink, 92, 88, radius);
    // The gradient's ends stay at 4 and 96 for both looks, which covers the face whether or not it
    // has sunk by 4.
    verticalGradient(cr, shade(colour, 1.25), shade(colour, 0.8), 4, 96);
    cairo_fill_preserve(cr);
    setColor(cr, pressed ? shade(colour, 0.5) : kWhite);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    if (pressed) {  // inner shadow along the top edge
        // The stroke above used up the path, so the shape is added again to serve as the clip. A
        // clip can only shrink, and restoring is what lets the icon draw freely later.
        cairo_save(cr);
        roundedRect(cr, 4, 4 + sink, 92, 88, radius);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, 100, 24 + sink);
        setColor(cr, {0, 0, 0, 0.2});
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        ellipse(cr, 50, 26, 34, 14);
        setColor(cr, {1, 1, 1, 0.25});
        cairo_fill(cr);
    }
    // Shifts the icon by the same 4 units as the face, since drawIcon works at fixed coordinates.
    cairo_translate(cr, 0, sink);
    drawIcon(cr, icon, pressed ? Rgb{0.86, 0.86, 0.86} : kWhite, shade(colour, 0.45));
}

// Works in pixels, with no design frame. Variant 1 is the pressed look: darker, with the label one
// pixel lower.
void paintShareBar(cairo_t* cr, double w, double h, int variant) {
    const Rgb blue = shade({0.26, 0.4, 0.7}, variant == 1 ? 0.75 : 1.0);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
    verticalGradient(cr, shade(blue, 1.2), shade(blue, 0.85), 0, h);
    cairo_fill_preserve(cr);
    setColor(cr, shade(blue, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A white square tile, 28 pixels wide when h is 40. The label's centre is moved 16 to the
    // right to make room for it.
    roundedRect(cr, 7, 6, h - 12, h - 12, 5);
    setColor(cr, kWhite);
    cairo_fill(cr);
    outlinedText(cr, "f", 7 + (h - 12) / 2 + 1, h / 2 + 2, h * 0.6, blue, blue, 0);
    outlinedText(cr, "Share your score", w / 2 + 16, h / 2 + (variant == 1 ? 1 : 0), h * 0.45, kWhite,
                 shade(blue, 0.5), 1.5);
}

// Places the words by fractions of the image but sizes them in pixels, so another image size would
// move them without scaling them.
void paintLogo(cairo_t* cr, double w, double h, int) {
    const Rgb shadow{0, 0, 0, 0.4};
    const struct {
        const char* text;
        double x, y, size;
        Rgb fill, edge;
    } words[] = {{"Brakel", 0.31, 0.31, 84, {0.86, 0.94, 1}, {0.15, 0.2, 0.42}},
                 {"Tovin", 0.71, 0.7, 84, {0.55, 0.88, 0.3}, {0.12, 0.3, 0.08}}};
    for (const auto& word : words) {
        // The same text goes down first in translucent black, offset by (5, 6), as a drop shadow.
        // The badge comes after the loop so that it lies over both words.
        outlinedText(cr, word.text, word.x * w + 5, word.y * h + 6, word.size, shadow, shadow, 6);
        outlinedText(cr, word.text, word.x * w, word.y * h, word.size, word.fill, word.edge, 6);
    }
    ellipse(cr, 0.63 * w, 0.3 * h, 32, 28);
    fillAndStroke(cr, {0.86, 0.18, 0.15}, {0.4, 0.05, 0.05}, 4);
    outlinedText(cr, "vs", 0.63 * w, 0.29 * h, 36, kGold, {0.4, 0.05, 0.05}, 2);
}

void paintSplash(cairo_t* cr, double w, double h, int) {
    // At 1024 x 768 the outer circle's radius is about 717, and the farthest corner is about 663
    // from its centre, so the blend reaches every corner.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * 0.4, 40, w / 2, h * 0.45, w * 0.7);
    cairo_pattern_add_color_stop_rgb(glow, 0, 0.42, 0.28, 0.62);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.08, 0.05, 0.16);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(glow);
    cairo_save(cr);
    // paintGhost draws from its own origin, so the shift by half of 318 centres it. The size is
    // three times the 106 x 120 projectile frame, which keeps its proportions.
    cairo_translate(cr, w / 2 - 159, h * 0.1);
    paintGhost(cr, 318, 360, 0);
    cairo_restore(cr);
    outlinedText(cr, "BRAKEL", w / 2, h * 0.7, 130, kWhite, {0.2, 0.1, 0.35}, 7);
    outlinedText(cr, "games", w / 2, h * 0.84, 54, {0.8, 0.75, 1}, {0.2, 0.1, 0.35}, 3);
}

void paintLoading(cairo_t* cr, double w, double h, int) {
    verticalGradient(cr, {0.07, 0.08, 0.22}, {0.2, 0.14, 0.38}, 0, h);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 106, h * 0.18);
    // Twice the projectile frame's size, with the same variant as ghost1.png.
    paintGhost(cr, 212, 240, 1);
    cairo_restore(cr);
    outlinedText(cr, "Loading...", w / 2, h * 0.62, 64, kWhite, {0.05, 0.05, 0.15}, 4);
}

// Any nonzero `won` gives the winning look. The tails are drawn first so that the panel hides
// their inner ends.
void paintBanner(cairo_t* cr, double w, double h, int won) {
    const Rgb ribbon = won ? Rgb{0.95, 0.6, 0.12} : Rgb{0.45, 0.45, 0.58};
    for (int side : {-1, 1}) {  // folded tails behind the panel
        const double edge = side < 0 ? 0 : w, in = side < 0 ? 130 : w - 130;
        cairo_move_to(cr, edge, 0.35 * h);
        cairo_line_to(cr, in, 0.35 * h);
        cairo_line_to(cr, in, 0.95 * h);
        cairo_line_to(cr, edge, 0.95 * h);
        // Moves the middle of the outer edge inwards by 70, to x 70 on the left and w - 70 on the
        // right, which cuts a swallowtail notch.
        cairo_line_to(cr, edge - side * 70, 0.65 * h);
        cairo_close_path(cr);
    }
    fillAndStroke(cr, shade(ribbon, 0.7), shade(ribbon, 0.35), 6);
    roundedRect(cr, 70, 0.12 * h, w - 140, 0.7 * h, 40);
    verticalGradient(cr, shade(ribbon, 1.2), shade(ribbon, 0.85), 0, h);
    cairo_fill_preserve(cr);
    setColor(cr, shade(ribbon, 0.4));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // A thin light line inside the panel, 25 units in from the sides and 22 from top and bottom.
    roundedRect(cr, 95, 0.12 * h + 22, w - 190, 0.7 * h - 44, 26);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The result screen puts its stars over the right of the panel's top and its buttons over
    // the middle and right of its bottom; the words stand in two lines at the left, clear of both.
    const Rgb textColour = won ? kGold : Rgb{0.95, 0.35, 0.3};
    const char* lines[] = {"YOU", won ? "WIN!" : "LOSE"};
    const double column = 0.24 * w, widest = 0.25 * w;
    double size = 110;
    for (const char* line : lines) size = std::fmin(size, 110 * widest / boldTextWidth(cr, line, 110));
    outlinedText(cr, lines[0], column, 0.34 * h, size, textColour, kInk, 8);
    outlinedText(cr, lines[1], column, 0.6 * h, size, textColour, kInk, 8);
}

// Takes variants 0 to 4, which index the colour list directly. The table asks for 0, the locked
// egg, and 2 to 4; the empty entry at 1 only keeps the others in place.
void paintEgg(cairo_t* cr, double w, double h, int variant) {
    cairo_scale(cr, w / 70, h / 70);
    // The grid writes each level's number in white across the egg's middle, from about y 18 to
    // 54: the open eggs are deep enough there for white to read, and their spots, bands and
    // highlight keep to the top and bottom.
    const Rgb colours[] = {{0.62, 0.62, 0.65}, {}, {0.2, 0.45, 0.88}, {0.84, 0.28, 0.52}, {0.74, 0.45, 0}};
    const Rgb colour = colours[variant];
    eggPath(cr);
    verticalGradient(cr, shade(colour, 1.15), shade(colour, 0.75), 4, 68);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Cuts the decorations off at the egg's edge. Clipping also uses up the path, so the outline
    // has to add it again further down.
    cairo_clip(cr);
    setColor(cr, {1, 1, 1, 0.75});
    if (variant == 2) {  // white spots
        const double spots[][3] = {{43, 11, 3}, {20, 59, 3.5}, {35, 62, 4}, {50, 59, 3.5}};
        for (const auto& s : spots) ellipse(cr, s[0], s[1], s[2], s[2]);
        cairo_fill(cr);
    } else if (variant == 3) {  // zig-zag band
        cairo_move_to(cr, 0, 60);
        // Corners fall every 7 units from x 0 to 70, swinging between y 57 and 63, below the
        // number. The clip trims the ends.
        for (int i = 0; i <= 10; ++i) cairo_line_to(cr, i * 7, i % 2 == 0 ? 57 : 63);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (variant == 4) {  // band of dots
        cairo_rectangle(cr, 0, 56, 70, 8);
        setColor(cr, {0.3, 0.6, 0.2, 0.85});
        cairo_fill(cr);
        // Gives five dots, at x 15, 25, 35, 45 and 55, along the middle of the band.
        for (double x = 15; x < 60; x += 10) ellipse(cr, x, 60, 2, 2);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    if (variant == 0) {
        ellipse(cr, 25, 20, 6, 10);
    } else {  // the highlight stays above the number
        ellipse(cr, 28, 11, 5, 4);
    }
    setColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline waits until the clip is lifted, as the outer half of its stroke would otherwise
    // be cut away. It also covers the rough ends of the decorations.
    eggPath(cr);
    setColor(cr, shade(colour, 0.4));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (variant == 0) {  // padlock
        // Half a circle over the top, from (27, 38) to (43, 38). The body drawn next starts at y
        // 37 and hides the shackle's ends.
        cairo_arc(cr, 35, 38, 8, kPi, 2 * kPi);
        setColor(cr, {0.3, 0.3, 0.34});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundedRect(cr, 24, 37, 22, 18, 3);
        fillAndStroke(cr, kGold, kGoldEdge, 2);
        ellipse(cr, 35, 45, 2.5, 2.5);
        cairo_rectangle(cr, 34, 45, 2, 6);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
}

// Draws the first `filled` stars in gold and the rest in grey, so 0 gives three grey ones and 3 or
// more gives all gold.
void paintStarRow(cairo_t* cr, double w, double h, int filled) {
    for (int i = 0; i < 3; ++i) {
        // The centres lie at 1/6, 3/6 and 5/6 of the width. In the 53 x 18 image each star is
        // about 16 wide in a share of 17.7, so neighbours stay apart.
        starPath(cr, w * (i * 2 + 1) / 6, h / 2 + 0.5, h / 2 - 0.5, h / 4.5);
        if (i < filled) {
            fillAndStroke(cr, kGold, kGoldEdge, 1.2);
        } else {
            fillAndStroke(cr, {0.25, 0.25, 0.3, 0.55}, {0.55, 0.55, 0.6}, 1.2);
        }
    }
}

void paintBigStar(cairo_t* cr, double w, double h, int) {
    // The centre lies a little below the middle because the upper tip reaches further than the
    // lower ones.
    starPath(cr, w / 2, h * 0.53, w * 0.47, w * 0.21);
    cairo_pattern_t* fill = cairo_pattern_create_radial(w * 0.45, h * 0.4, 4, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgb(fill, 0, 1, 0.97, 0.6);
    cairo_pattern_add_color_stop_rgb(fill, 1, 1, 0.7, 0.1);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setColor(cr, kGoldEdge);
    cairo_set_line_width(cr, 5);
    // With cairo's default mitred joins the border would run out into long spikes at the tips.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    ellipse(cr, w * 0.42, h * 0.4, w * 0.08, h * 0.05);
    setColor(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
}

void paintHand(cairo_t* cr, double w, double h, int variant) {
    if (variant == 0) {  // a tapping hand with rings round the fingertip
        cairo_set_line_width(cr, 5);
        for (double r : {14.0, 26.0}) {
            // The arcs cover only the upper side, 162 degrees each. They are drawn first so that
            // the hand lies over them.
            cairo_arc(cr, w * 0.43, 34, r, -0.95 * kPi, -0.05 * kPi);
            setColor(cr, {1, 1, 1, 0.9});
            cairo_stroke(cr);
        }
        // The index finger's middle is x 47 in the hand's frame, so taking off 47 * 1.05 puts it
        // under the rings' centre. The 1.05 must match the scale below, and the shift comes first
        // because it is in pixels.
        cairo_translate(cr, w * 0.43 - 47 * 1.05, 28);
        cairo_scale(cr, 1.05, 1.05);
        // Passing the image height as the cuff's length makes the sleeve run past the bottom edge,
        // so its end never shows.
        handShape(cr, 34, h);
    } else {  // a long pointing finger on a sleeve
        // Both axes use the width's factor, 1.6 for 160 pixels, so the hand isn't stretched in the
        // tall image.
        cairo_scale(cr, w / 100, w / 100);
        handShape(cr, 120, h);
    }
}

}  // namespace asset_maker
