/*
 * Checks the 32-bit fixed-point element by reading its two stored fields directly. Its value is
 * its mantissa divided by two to the power of its shift. The tests cover the default state,
 * conversion from and to double with an automatic or an explicit shift, in-place addition with
 * shift alignment, and wrap-around. Two complex-number checks follow: setting in polar form from
 * degrees, and the missing-number marker.
 */
#include "QXFixPnt32.h"

#include "QXComplex.h"
#include "QXLibBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The element as the signal library sees it: mantissa, then shift.
struct Fields { std::int32_t mantissa, shift; };

// Copies the object's bytes into the two fields, so every check relies on the element holding
// exactly a 32-bit mantissa followed by a 32-bit shift.
Fields Raw(const QXFixPnt32& f)
{
    Fields raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

QXFixPnt32 Make(double value, int shift)
{
    QXFixPnt32 f;
    f.SetFromDouble(value, shift);
    return f;
}

} // namespace

TEST(QXFixPnt32Test, DefaultIsZeroAtShift15)
{
    const QXFixPnt32 f;
    EXPECT_EQ(Raw(f).mantissa, 0);
    EXPECT_EQ(Raw(f).shift, 15);
    EXPECT_EQ(QXFixPnt32::GetDefaultShift(), 15);
}

TEST(QXFixPnt32Test, SetFromDouble)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Shift -1 asks for an automatic shift that starts at 15 and stays within 0 .. 31. It goes
    // down until the scaled value fits: 1e5 × 2^15 is beyond 2147483647, but 1e5 × 2^14 =
    // 1638400000 fits. It goes up until the value reaches one unit: 0.000001 × 2^20 ≈ 1.05. Below
    // one unit the mantissa is 0 and false is returned (0.9 units); 1.5 units rounds to 2.
    // Saturation holds the mantissa at ±2147483647 and returns false.
    const struct { double value; int shift; int storedShift; std::int64_t mantissa; bool ok; } cases[] = {
        {0.0, -1, 15, 0, false},
        {1.0, -1, 15, 32768, true},
        {1e5, -1, 14, 1638400000, true},
        {-2.5, 15, 15, -81920, true},
        {180.0, 15, 15, 5898240, true},
        {1.5 / 32768, 15, 15, 2, true},
        {-1.5 / 32768, 15, 15, -2, true},
        {0.5 / 32768, 15, 15, 0, false},
        {0.9 / 32768, 15, 15, 0, false},
        {0.000001, -1, 20, 1, true},
        {1e12, -1, 0, 2147483647, false},
        {-1e12, -1, 0, -2147483647, false},
        {65535.99996948242, -1, 15, 2147483647, false},
        {6e-10, -1, 31, 1, true},
        {1e-10, -1, 31, 0, false},
        {1.0, 31, 31, 2147483647, false},   // saturates: one is beyond 0x7FFFFFFF units
        {0.25, 31, 31, 536870912, true},
        {3.0, 40, 31, 2147483647, false},   // explicit shifts above 31 are held at 31
        {nan, 15, 15, 0, false},
        {nan, -1, 15, 0, false},
        {inf, -1, 0, 2147483647, false},
        {-inf, 3, 3, -2147483647, false},
    };
    for (const auto& c : cases) {
        QXFixPnt32 f;
        EXPECT_EQ(f.SetFromDouble(c.value, c.shift), c.ok) << c.value << " @" << c.shift;
        EXPECT_EQ(Raw(f).shift, c.storedShift) << c.value << " @" << c.shift;
        EXPECT_EQ(Raw(f).mantissa, c.mantissa) << c.value << " @" << c.shift;
    }
}

TEST(QXFixPnt32Test, ToDouble)
{
    EXPECT_DOUBLE_EQ(Make(-2.5, 15).ToDouble(), -2.5);
    EXPECT_DOUBLE_EQ(Make(1e5, -1).ToDouble(), 1e5);
    // The mantissa 536870912 divided by 2^31 gives back 0.25.
    const double atShift31 = Make(0.25, 31).ToDouble(); // positive at the largest shift
    EXPECT_DOUBLE_EQ(atShift31, 0.25);
}

TEST(QXFixPnt32Test, AddAlignsToThisShift)
{
    // The right operand is brought to the left one's shift before adding. 0.5 at shift 16 is
    // 32768, shifted right to 16384, and 32768 + 16384 = 49152. In the reverse order 32768 is
    // shifted left to 65536, so the sum is 98304 at shift 16.
    QXFixPnt32 one = Make(1.0, 15);
    one += Make(0.5, 16);
    EXPECT_EQ(Raw(one).mantissa, 49152);
    EXPECT_EQ(Raw(one).shift, 15);

    QXFixPnt32 half = Make(0.5, 16);
    half += Make(1.0, 15);
    EXPECT_EQ(Raw(half).mantissa, 98304);
    EXPECT_EQ(Raw(half).shift, 16);

    // -1 at shift 16, shifted right by one, stays -1 instead of becoming 0.
    QXFixPnt32 zero = Make(0.0, 15);
    zero += Make(-1.0 / 65536, 16); // the right shift rounds down
    EXPECT_EQ(Raw(zero).mantissa, -1);

    // Phases in place: 180 degrees added to -90.
    QXLib::Array<QXFixPnt32> phases(2);
    phases[0].SetFromDouble(-90.0, 15);
    phases[1].SetFromDouble(10.0, 15);
    // The sum is written back into each array element in place.
    for (int i = 0; i < 2; ++i) phases[i] += Make(180.0, 15);
    EXPECT_DOUBLE_EQ(phases[0].ToDouble(), 90.0);
    EXPECT_DOUBLE_EQ(phases[1].ToDouble(), 190.0);
}

TEST(QXFixPnt32Test, AddWrapsWithoutUndefinedBehaviour)
{
    // Sums wrap modulo 2^32. 2147483647 + 1 gives the int32 minimum, and -1 shifted left by 31
    // adds 0x80000000 to 536870912.
    QXFixPnt32 big = Make(1e12, -1); // 0x7FFFFFFF at shift 0
    big += Make(1.0, 0);
    EXPECT_EQ(Raw(big).mantissa, std::numeric_limits<std::int32_t>::min());

    QXFixPnt32 wide = Make(0.25, 31);
    wide += Make(-1.0, 0); // shifted left by 31
    EXPECT_EQ(Raw(wide).mantissa, static_cast<std::int32_t>(536870912u + 0x80000000u));
}

TEST(QXComplexTest, SetPolarFromDegrees)
{
    QXComplex c(0.0, 0.0);
    // SetPolar changes the object and also returns a copy equal to it.
    const QXComplex copy = c.SetPolar(2.0, 90.0);
    EXPECT_DOUBLE_EQ(c.im, 2.0);
    // Degrees go to radians through PI, so the real part is exactly 2·cos(PI/2), which in double
    // precision is tiny but not zero.
    EXPECT_EQ(c.re, 2.0 * std::cos(PI / 2));
    EXPECT_NE(c.re, 0.0);
    EXPECT_EQ(copy.re, c.re);
    EXPECT_EQ(copy.im, c.im);

    c.SetPolar(1.0, 180.0);
    EXPECT_DOUBLE_EQ(c.re, -1.0);
    EXPECT_EQ(PI, std::atan(1.0) * 4.0);
}

TEST(QXComplexTest, MissingNumberMarker)
{
    const double nan = QXComplex::GetNaN();
    std::uint64_t bits;
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
    EXPECT_TRUE(QXComplex::IsNaN(nan));
    // IsNaN accepts a NaN with the sign bit set and rejects infinity.
    EXPECT_TRUE(QXComplex::IsNaN(-std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(QXComplex::IsNaN(0.0));
    EXPECT_FALSE(QXComplex::IsNaN(std::numeric_limits<double>::infinity()));
    EXPECT_NE(nan, nan);
}
