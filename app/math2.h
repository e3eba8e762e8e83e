// math2: the level's mathematics. The standard functions come from <cmath>; these are the two
// additions of the game.
#pragma once

#include <cmath>

namespace app::math2 {

// 1 above zero, -1 below, 0 otherwise.
constexpr double sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// The largest whole number not above x + 0.5: halves go up (2.5 -> 3, -2.5 -> -2).
inline double round(double x) { return std::floor(x + 0.5); }

}  // namespace app::math2
