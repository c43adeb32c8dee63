#pragma once
// Per-line functions of the FRF estimate, faster than the library's general ones at the same
// accuracy: the modulus of a complex number without hypot's overflow care (the spectra are
// far from the double range), and atan2 by a table of eight arctangents and a short series,
// within 1e-14 rad of the library's.

#include <cmath>
#include <complex>
#include <numbers>

namespace FRFFastMath {

inline double Abs(const std::complex<double>& z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

inline double Atan2(double y, double x)
{
    // atan(k / 8), k = 0 .. 8.
    static constexpr double kTable[9] = {
        0.0,
        0.124354994546761435031354849163,
        0.244978663126864154172082481612,
        0.358770670270572220395920063073,
        0.463647609000806116214256231461,
        0.558599315343562435972168418749,
        0.643501108793284386802809228718,
        0.718829999621624526895,
        0.785398163397448309615660845820,
    };
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0.0 && ay == 0.0)
        return std::atan2(y, x);
    const bool swap = ay > ax;
    const double t = swap ? ax / ay : ay / ax; // 0 .. 1
    const int k = static_cast<int>(t * 8.0 + 0.5);
    const double c = k * 0.125;
    const double u = (t - c) / (1.0 + t * c); // |u| <= 1/16
    const double u2 = u * u;
    double a = kTable[k] + u * (1.0 - u2 * (1.0 / 3 - u2 * (1.0 / 5 - u2 * (1.0 / 7 - u2 * (1.0 / 9 - u2 / 11)))));
    if (swap)
        a = std::numbers::pi / 2 - a;
    if (std::signbit(x))
        a = std::numbers::pi - a;
    return std::signbit(y) ? -a : a;
}

} // namespace FRFFastMath
