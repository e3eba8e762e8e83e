// The table of every image the game loads, each with its pixel size and the painter that draws it.
#pragma once

#include <cairo.h>

#include <span>

namespace asset_maker {

// Draws one image into `cr`, whose surface is w x h pixels, cleared to transparent.
// `variant` picks between looks that share a painter (pressed button, left or right half ...).
using Painter = void (*)(cairo_t* cr, double w, double h, int variant);

struct ImageSpec {
    const char* name;  // file name under the assets folder, may hold a sub-folder
    int width;
    int height;
    Painter paint;
    int variant;
};

// Painters of the world: pieces, the projectile, characters, backgrounds and ground.
void paintPlank(cairo_t* cr, double w, double h, int variant);
void paintStone(cairo_t* cr, double w, double h, int variant);
void paintTombstone(cairo_t* cr, double w, double h, int variant);
void paintBall(cairo_t* cr, double w, double h, int variant);
void paintMonster(cairo_t* cr, double w, double h, int variant);
void paintGhost(cairo_t* cr, double w, double h, int variant);
void paintStrut(cairo_t* cr, double w, double h, int variant);
void paintBackground(cairo_t* cr, double w, double h, int variant);
void paintGround(cairo_t* cr, double w, double h, int variant);
void paintClouds(cairo_t* cr, double w, double h, int variant);
void paintTitleBackdrop(cairo_t* cr, double w, double h, int variant);
void paintPoof(cairo_t* cr, double w, double h, int variant);
void paintParticle(cairo_t* cr, double w, double h, int variant);

// Painters of the interface: buttons, screens, banners, eggs, stars and hands.
void paintButton(cairo_t* cr, double w, double h, int variant);
void paintShareBar(cairo_t* cr, double w, double h, int variant);
void paintLogo(cairo_t* cr, double w, double h, int variant);
void paintSplash(cairo_t* cr, double w, double h, int variant);
void paintLoading(cairo_t* cr, double w, double h, int variant);
void paintBanner(cairo_t* cr, double w, double h, int variant);
void paintEgg(cairo_t* cr, double w, double h, int variant);
void paintStarRow(cairo_t* cr, double w, double h, int variant);
void paintBigStar(cairo_t* cr, double w, double h, int variant);
void paintHand(cairo_t* cr, double w, double h, int variant);

// Variants of paintButton: the icon times two, plus one for the pressed look.
enum ButtonIcon { kPlay, kPause, kMenu, kClose, kRestart, kNext, kRate, kQuillo, kFennik };
constexpr int button(ButtonIcon icon, bool pressed) {
    return icon * 2 + (pressed ? 1 : 0);
}

// Every image of the game.
std::span<const ImageSpec> imageTable();

}  // namespace asset_maker
