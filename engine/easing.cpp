/*
 * Maps an elapsed fraction to progress with plain formulas that keep no state. Apart from linear,
 * each out curve is its in curve turned half round, 1 - in(1 - p), and each in-out curve joins a
 * half-height in curve to a half-height out curve at p = 0.5, where both give 0.5.
 */
#include "engine/easing.h"

#include <cmath>
#include <numbers>

namespace eng::easing {

double linear(double p) { return p; }
double inQuad(double p) { return p * p; }
double outQuad(double p) { return -p * (p - 2); }
double inOutQuad(double p) {
    p *= 2;
    if (p < 1) return 0.5 * p * p;
    p -= 1;
    return -0.5 * (p * (p - 2) - 1);
}

// Without the test, p = 0 would give 2^-10, about 0.001, instead of 0.
double inExpo(double p) { return p == 0 ? 0 : std::pow(2, 10 * (p - 1)); }
double outExpo(double p) { return p == 1 ? 1 : 1 - std::pow(2, -10 * p); }
double inOutExpo(double p) {
    if (p == 0 || p == 1) return p;
    p *= 2;
    if (p < 1) return 0.5 * std::pow(2, 10 * (p - 1));
    return 0.5 * (2 - std::pow(2, -10 * (p - 1)));
}

// Four parabolas that meet at height 1: at p = 1 / d the first gives n / (d * d) = 1 and the
// second 0.25 + 0.75.
double outBounce(double p) {
    const double n = 7.5625, d = 2.75;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) { p -= 1.5 / d; return n * p * p + 0.75; }
    if (p < 2.5 / d) { p -= 2.25 / d; return n * p * p + 0.9375; }
    p -= 2.625 / d;
    return n * p * p + 0.984375;
}
double inBounce(double p) { return 1 - outBounce(1 - p); }
double inOutBounce(double p) { return p < 0.5 ? inBounce(p * 2) * 0.5 : outBounce(p * 2 - 1) * 0.5 + 0.5; }

namespace {
constexpr double tau = 2 * std::numbers::pi;
}

double inElastic(double p) {
    if (p == 0 || p == 1) return p;
    // The quarter-period shift puts the sine at -1 when p reaches 1, so the curve runs into 1
    // without a jump.
    const double period = 0.3, s = period / 4;
    p -= 1;
    return -(std::pow(2, 10 * p) * std::sin((p - s) * tau / period));
}
double outElastic(double p) {
    if (p == 0 || p == 1) return p;
    const double period = 0.3, s = period / 4;
    return std::pow(2, -10 * p) * std::sin((p - s) * tau / period) + 1;
}
double inOutElastic(double p) {
    if (p == 0 || p == 1) return p;
    const double period = 0.3 * 1.5, s = period / 4;
    p = p * 2 - 1;
    if (p < 0) return -0.5 * std::pow(2, 10 * p) * std::sin((p - s) * tau / period);
    return std::pow(2, -10 * p) * std::sin((p - s) * tau / period) * 0.5 + 1;
}

namespace {
// Makes inBack dip to about -0.1, near p = 0.42, before it rises.
constexpr double backS = 1.70158;
}
double inBack(double p) { return p * p * ((backS + 1) * p - backS); }
double outBack(double p) {
    p -= 1;
    return p * p * ((backS + 1) * p + backS) + 1;
}
double inOutBack(double p) {
    const double s = backS * 1.525;
    p *= 2;
    if (p < 1) return 0.5 * (p * p * ((s + 1) * p - s));
    p -= 2;
    return 0.5 * (p * p * ((s + 1) * p + s) + 2);
}

}  // namespace eng::easing
