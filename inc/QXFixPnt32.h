#pragma once
// QXFixPnt32: a 32-bit fixed-point number carrying its own scale. The value is
// mantissa / 2^shift; the shift (fraction bits) is 0 to 31, 15 by default.
//
// Sample and spectrum buffers of the signal library are arrays of these, read and written in
// place: an element is exactly the two 32-bit fields, mantissa first.

#include <cmath>
#include <cstdint>
#include <type_traits>

class QXFixPnt32 {
public:
    QXFixPnt32() = default;

    static int GetDefaultShift() { return k_nDefaultShift; }

    double ToDouble() const { return static_cast<double>(m_nMantissa) / std::ldexp(1.0, m_nShift); }

    // Stores value at the given shift, or at one chosen for it when shift is negative. True
    // when the value was represented; false when it saturated (magnitude 0x7FFFFFFF), fell below
    // one unit (0; also for 0.0 itself) or was not a number (0).
    bool SetFromDouble(double value, int shift)
    {
        if (shift >= 0) {
            m_nShift = shift > k_nMaxShift ? k_nMaxShift : shift;
        } else {
            m_nShift = k_nDefaultShift;
            if (value != 0.0 && !std::isnan(value))
                m_nShift = ChooseShift(std::fabs(value));
        }
        if (std::isnan(value)) {
            m_nMantissa = 0;
            return false;
        }

        const double a = std::fabs(value);
        const double p = std::ldexp(1.0, m_nShift);
        bool bRepresented = true;
        std::int32_t nMagnitude;
        if (a >= k_dMaxMantissa / p) {
            nMagnitude = INT32_MAX;
            bRepresented = false;
        } else if (a < 1.0 / p) {
            nMagnitude = 0; // below one unit: flushed, not rounded
            bRepresented = false;
        } else {
            nMagnitude = static_cast<std::int32_t>(p * a + 0.5); // halves round away from zero
        }
        m_nMantissa = value < 0.0 ? -nMagnitude : nMagnitude;
        return bRepresented;
    }

    QXFixPnt32(const QXFixPnt32&) = default;
    QXFixPnt32& operator=(const QXFixPnt32&) = default;

    // Adds other, aligned to this value's shift (a right shift rounds down); the 32-bit sum
    // wraps, the caller keeps the operands in range.
    QXFixPnt32& operator+=(const QXFixPnt32& other)
    {
        std::int32_t nAligned;
        if (m_nShift < other.m_nShift)
            nAligned = other.m_nMantissa >> ClampShift(other.m_nShift - m_nShift);
        else
            nAligned = static_cast<std::int32_t>(static_cast<std::uint32_t>(other.m_nMantissa) << ClampShift(m_nShift - other.m_nShift));
        m_nMantissa = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nMantissa) + static_cast<std::uint32_t>(nAligned));
        return *this;
    }

private:
    static constexpr int k_nDefaultShift = 15;
    static constexpr int k_nMaxShift = 31;
    static constexpr double k_dMaxMantissa = 2147483647.0;

    static int ClampShift(int n) { return n < 0 ? 0 : (n > k_nMaxShift ? k_nMaxShift : n); }

    // From the default shift, the largest shift not above it at which a fits, or 0; then, if
    // a is below one unit there, the smallest shift above it at which a is at least one unit,
    // or 31. It does not seek the finest scale that still fits.
    static int ChooseShift(double a)
    {
        int shift = k_nDefaultShift;
        while (a > k_dMaxMantissa / std::ldexp(1.0, shift) && shift >= 1)
            --shift;
        while (a < 1.0 / std::ldexp(1.0, shift) && shift < k_nMaxShift)
            ++shift;
        return shift;
    }

    std::int32_t m_nMantissa = 0;
    std::int32_t m_nShift = k_nDefaultShift;
};

static_assert(sizeof(QXFixPnt32) == 8 && std::is_standard_layout_v<QXFixPnt32>, "the signal library's element layout");
