#pragma once
// QXComplex: a complex number in rectangular form, settable from magnitude and phase in
// degrees; the marker of a missing number; and the program-wide value of pi.

#include <bit>
#include <cmath>
#include <cstdint>

// atan(1.0) * 4.0, written out so that it is set before any code runs.
inline constexpr double PI = 3.141592653589793;

class QXComplex {
public:
    QXComplex(double dRe, double dIm) : re(dRe), im(dIm) {}
    QXComplex(const QXComplex&) = default;
    QXComplex& operator=(const QXComplex&) = default;
    virtual ~QXComplex() = default;

    // Sets this value from a magnitude and a phase in degrees; returns a copy of it.
    QXComplex SetPolar(const double& magnitude, const double& degrees)
    {
        const double r = (degrees * PI) / 180.0;
        re = magnitude * std::cos(r);
        im = magnitude * std::sin(r);
        return *this;
    }

    // The missing number: the quiet NaN with the sign clear and every fraction bit set.
    static double GetNaN() { return std::bit_cast<double>(std::uint64_t{0x7FFFFFFFFFFFFFFF}); }
    // True for any NaN, not only the marker.
    static bool IsNaN(double value) { return std::isnan(value); }

    double re;
    double im;
};
