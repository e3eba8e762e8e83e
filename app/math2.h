// math2: the level's mathematics. The standard functions come from <cmath>; these are the
// additions of the game.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace app::math2 {

// 1 above zero, -1 below, 0 otherwise.
constexpr double sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// The largest whole number not above x + 0.5: halves go up (2.5 -> 3, -2.5 -> -2).
inline double round(double x) { return std::floor(x + 0.5); }

// a + b, held at the type's largest or smallest value instead of overflowing: stored counts and
// scores stop at their limit.
template <std::integral Int>
constexpr Int addSaturated(Int a, Int b) {
    Int sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace app::math2
