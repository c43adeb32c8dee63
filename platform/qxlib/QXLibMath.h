#pragma once
// Number helpers of the foundation library.

namespace QXLib {

// Doubles equal within a relative 1e-6 (single-precision round trips count as equal) or an
// absolute 1e-12; two NaNs (the missing number) are equal.
bool IsEqual(double a, double b);
// The 1-2-5 series (..., 0.5, 1, 2, 5, 10, ...): the value at or above v, and the value below
// v. Results stay within 1e-12 .. 1e300: never 0 or negative, so a scale from them is usable.
double GetNext125Value(double v);
double GetPrev125Value(double v);

} // namespace QXLib
