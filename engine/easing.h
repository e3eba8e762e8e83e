// Easing curves: a function from elapsed fraction p (0..1) to progress; every curve gives 0 at
// p = 0 and 1 at p = 1 (elastic and back overshoot in between).
#pragma once

namespace eng {

using Easing = double (*)(double p);

namespace easing {
double linear(double p);
double inQuad(double p);
double outQuad(double p);
double inOutQuad(double p);
double inExpo(double p);
double outExpo(double p);
double inOutExpo(double p);
double inBounce(double p);
double outBounce(double p);
double inOutBounce(double p);
double inElastic(double p);
double outElastic(double p);
double inOutElastic(double p);
double inBack(double p);
double outBack(double p);
double inOutBack(double p);
}  // namespace easing

}  // namespace eng
