#pragma once
// Per-line functions of the FRF estimate, written so loops over lines vectorise: atan2 without
// a branch or a table (one division, selects and a polynomial), within 1e-15 rad of the
// library's, with the library's signs of zero and of pi.

#include <cmath>
#include <numbers>

namespace FRFFastMath {

inline double Atan2(double y, double x)
{
    constexpr double kTan3Pi8 = 2.41421356237309504880; // 1 + sqrt 2
    constexpr double kTanPi8 = 0.41421356237309504880;  // sqrt 2 - 1
    constexpr double kPi = std::numbers::pi;
    const double ax = std::fabs(x), ay = std::fabs(y);
    // atan(ay / ax) = base + atan(u), |u| <= tan(pi / 8), from one division.
    // Every alternative is computed and one selected, so nothing depends on a branch.
    const bool steep = ay > ax * kTan3Pi8;
    const bool middle = ay > ax * kTanPi8;
    const double diff = ay - ax, sum = ay + ax;
    const double num = steep ? -ax : (middle ? diff : ay);
    const double den = steep ? ay : (middle ? sum : ax);
    const double base = steep ? kPi / 2 : (middle ? kPi / 4 : 0.0);
    const double q = num / den;
    const double u = den != 0.0 ? q : 0.0; // 0 / 0 where x and y are both zero
    // atan(u) / u as a polynomial in u^2: the series economised on 0 .. 0.1716, error < 2e-17.
    const double z = u * u;
    double p = 0.021160659406873446;
    p = p * z - 0.04350236765267998;
    p = p * z + 0.056891514821951802;
    p = p * z - 0.066403970808890073;
    p = p * z + 0.076899735521333806;
    p = p * z - 0.09090774601216603;
    p = p * z + 0.11111106251209447;
    p = p * z - 0.14285714182861239;
    p = p * z + 0.19999999998880624;
    p = p * z - 0.33333333333328574;
    const double a = base + (u + u * (z * p));
    // The quadrant from the signs (of zeros too); copysign vectorises where signbit does not.
    const double left = kPi - a;
    const double b = std::copysign(1.0, x) < 0.0 ? left : a;
    return std::copysign(b, y); // b is never below +0
}

} // namespace FRFFastMath
