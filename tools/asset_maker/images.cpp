/*
 * Lays out, as data fixed at compile time, what has to be drawn: a row joins a file name and pixel
 * size to a painter function and a variant number. A row is drawn by calling its painter with the
 * row's own width, height and variant on a cleared surface of that size. Painters are shared
 * between rows, so one function can serve several sizes and looks, and the variant is what tells
 * the looks apart. The table stays private to this file, and imageTable() is the way to it from
 * outside.
 */
#include "tools/asset_maker/images.h"

#include <array>

namespace asset_maker {

namespace {

// Backgrounds come in left/right pairs of one wide landscape: variant = palette * 2 + half.
constexpr int kDayLeft = 0, kDayRight = 1, kDuskLeft = 2, kDuskRight = 3;

// Values follow ImageSpec's field order, and std::to_array counts the rows, so a new row needs no
// length changed. What a variant means is up to its painter: 3 is the right dusk half for
// paintBackground, the pressed pause button for paintButton (kPause is 1, so 1 * 2 + 1) and three
// lit stars for paintStarRow. The two looks of a button may differ in size, 150 against 96 pixels
// for play, because paintButton scales its frame to fit. The world art test counts on backgrounds
// 1068 rows high.
constexpr std::array kImages = std::to_array<ImageSpec>({
    // Level pieces, at the size the level shows them.
    {"vertical-wood.png", 54, 190, paintPlank, 0},
    {"horizontal-wood.png", 188, 64, paintPlank, 1},
    {"vertical-stone.png", 94, 144, paintStone, 0},
    {"tombstone.png", 68, 96, paintTombstone, 0},
    {"ball.png", 64, 64, paintBall, 0},
    {"monster.png", 56, 70, paintMonster, 0},
    {"monster2.png", 56, 70, paintMonster, 1},
    // The projectile's three frames and the slingshot.
    {"ghost1-waiting.png", 106, 120, paintGhost, 0},
    {"ghost1.png", 106, 120, paintGhost, 1},
    {"ghost1-destroyed.png", 106, 120, paintGhost, 2},
    {"images/slingshot_strut_back.png", 60, 280, paintStrut, 0},
    {"images/slingshot_strut_front.png", 60, 280, paintStrut, 1},
    {"greenpoof.png", 80, 70, paintPoof, 0},
    // Scenery.
    {"background1.png", 1524, 1068, paintBackground, kDayLeft},
    {"background2.png", 1524, 1068, paintBackground, kDayRight},
    {"altbackground1.png", 1524, 1068, paintBackground, kDuskLeft},
    {"altbackground2.png", 1524, 1068, paintBackground, kDuskRight},
    {"ground1.png", 1024, 188, paintGround, 0},
    {"ground2.png", 1024, 188, paintGround, 1},
    {"clouds-left.png", 1024, 768, paintClouds, 0},
    {"clouds-right.png", 1024, 768, paintClouds, 1},
    {"mainmenu.png", 1424, 768, paintTitleBackdrop, 0},
    {"mainmenublur.png", 1424, 768, paintTitleBackdrop, 1},
    {"loading.png", 1424, 768, paintLoading, 0},
    {"brakel.png", 1024, 768, paintSplash, 0},
    {"logo.png", 620, 202, paintLogo, 0},
    // The two characters of the title screen.
    {"brak.png", 270, 332, paintGhost, 0},
    {"tovin.png", 270, 332, paintMonster, 0},
    // Buttons, each with its pressed look.
    {"playbtn.png", 150, 150, paintButton, button(kPlay, false)},
    {"playbtn-over.png", 96, 96, paintButton, button(kPlay, true)},
    {"pausebtn.png", 44, 44, paintButton, button(kPause, false)},
    {"pausebtn-over.png", 120, 120, paintButton, button(kPause, true)},
    {"pausemenubtn.png", 44, 44, paintButton, button(kMenu, false)},
    {"pausemenubtn-over.png", 120, 120, paintButton, button(kMenu, true)},
    {"menubtn.png", 60, 60, paintButton, button(kMenu, false)},
    {"menubtn-over.png", 60, 60, paintButton, button(kMenu, true)},
    {"restartbtn.png", 60, 60, paintButton, button(kRestart, false)},
    {"restartbtn-over.png", 60, 60, paintButton, button(kRestart, true)},
    {"nextlevelbtn.png", 60, 60, paintButton, button(kNext, false)},
    {"nextlevelbtn-over.png", 60, 60, paintButton, button(kNext, true)},
    {"closebtn.png", 44, 44, paintButton, button(kClose, false)},
    {"closebtn-over.png", 44, 44, paintButton, button(kClose, true)},
    {"Ratebtn.png", 44, 44, paintButton, button(kRate, false)},
    {"Ratebtn-over.png", 44, 44, paintButton, button(kRate, true)},
    {"Quillobtn.png", 44, 44, paintButton, button(kQuillo, false)},
    {"Fennikbtn.png", 44, 44, paintButton, button(kFennik, false)},
    {"facebookbtn.png", 302, 40, paintShareBar, 0},
    {"facebookbtn-over.png", 302, 40, paintShareBar, 1},
    // Level select, result screen and HUD.
    {"level_egg_2.png", 70, 70, paintEgg, 2},
    {"level_egg_3.png", 70, 70, paintEgg, 3},
    {"level_egg_4.png", 70, 70, paintEgg, 4},
    {"level_egg_locked.png", 70, 70, paintEgg, 0},
    {"star_0.png", 53, 18, paintStarRow, 0},
    {"star_1.png", 53, 18, paintStarRow, 1},
    {"star_2.png", 53, 18, paintStarRow, 2},
    {"star_3.png", 53, 18, paintStarRow, 3},
    {"star.png", 134, 134, paintBigStar, 0},
    {"youwin.png", 970, 404, paintBanner, 1},
    {"youlose.png", 970, 404, paintBanner, 0},
    {"lifeicon.png", 50, 55, paintGhost, 0},
    {"showhand.png", 150, 155, paintHand, 0},
    {"finger.png", 160, 480, paintHand, 1},
    // Particles.
    {"image/c2.png", 10, 10, paintParticle, 0},
    {"image/p2.png", 9, 6, paintParticle, 1},
    {"image/s1.png", 14, 14, paintParticle, 2},
    {"image/s2.png", 14, 14, paintParticle, 3},
    {"image/s3.png", 14, 14, paintParticle, 4},
});

}  // namespace

// The span points into the constant array above, which lives as long as the program, so a caller
// may keep it and has nothing to free. Rows come in table order.
std::span<const ImageSpec> imageTable() {
    return kImages;
}

}  // namespace asset_maker
