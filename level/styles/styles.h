// The level style records, one per level from 1 to 19, each defined in its own file.
#pragma once

#include <array>

#include "level/level_records.h"

namespace level::styles {

extern const LevelStyle story1;
extern const LevelStyle story2;
extern const LevelStyle story3;
extern const LevelStyle story4;
extern const LevelStyle story5;
extern const LevelStyle story6;
extern const LevelStyle story7;
extern const LevelStyle story8;
extern const LevelStyle story9;
extern const LevelStyle story10;
extern const LevelStyle story11;
extern const LevelStyle story12;
extern const LevelStyle story13;
extern const LevelStyle story14;
extern const LevelStyle story15;
extern const LevelStyle story16;
extern const LevelStyle story17;
extern const LevelStyle story18;
extern const LevelStyle story19;

// The pieces of level 14; levels 15 to 19 are built from this same array.
extern const std::array<PieceSpec, 17> story14Pieces;

}  // namespace level::styles
