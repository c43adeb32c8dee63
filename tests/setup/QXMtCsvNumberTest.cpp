// The number text: six decimals when written, a strict parse when read.

#include "QXMtCsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST(QXMtCsvNumber, FormatsSixDecimalsWithoutTrailingZeros)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},          {2.5, "2.5"},          {0.25, "0.25"},  {1234.0, "1234"},
        {100.0, "100"},      {0.5, "0.5"},          {-2.125, "-2.125"}, {0.1234567, "0.123457"},
        {0.0000001, "0"},    {-0.0000001, "-0"},    {0.0000004, "0"},   {0.0000006, "0.000001"},
        {1e15, "1000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, QXMtCsv::FormatNumber(c.value)) << c.value;
    // NaN is written as the missing-number text "***".
    EXPECT_STREQ("***", QXMtCsv::FormatNumber(std::numeric_limits<double>::quiet_NaN()));
}

TEST(QXMtCsvNumber, HugeAndInfiniteValuesStayWithinTheBufferAndReadBack)
{
    // -1.5e300 written in plain six-decimal digits would take over 300 characters. It must come
    // out shorter than 40 and still parse back to the same value.
    const std::string huge = QXMtCsv::FormatNumber(-1.5e300);
    EXPECT_LT(huge.size(), 40u);
    bool ok = false;
    EXPECT_DOUBLE_EQ(-1.5e300, QXMtCsv::ParseNumber(huge.c_str(), &ok));
    EXPECT_TRUE(ok);
    // Infinity is written as "***", the same as NaN.
    EXPECT_STREQ("***", QXMtCsv::FormatNumber(std::numeric_limits<double>::infinity()));
}

TEST(QXMtCsvNumber, ParsesOnlyWellFormedNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12.0},       {"-3.5", true, -3.5},     {"1e3", true, 1000.0},
        {"2.5E-2", true, 0.025},  {"1.5E3", true, 1500.0},  {"12.50", true, 12.5},
        {"-0.25", true, -0.25},   {"-5", true, -5.0},       {"010", true, 10.0},
        {"5.", true, 5.0},        {"0.000001", true, 0.000001},
        // Malformed texts are errors, never a partial number.
        {".5", false, 0.0},       {"+1", false, 0.0},       {"1-2", false, 0.0},
        {"abc", false, 0.0},      {"", false, 0.0},         {"1.2.3", false, 0.0},
        {"2e3e", false, 0.0},     {"-", false, 0.0},        {"1x", false, 0.0},
        {"1e", false, 0.0},       {"-e5", false, 0.0},      {"1.5 ", false, 0.0},
        {"1e999", false, 0.0},
    };
    for (const Case& c : cases) {
        // ok starts at the opposite of the expected result, so a ParseNumber that never writes it
        // is caught.
        bool ok = !c.ok;
        const double d = QXMtCsv::ParseNumber(c.text, &ok);
        EXPECT_EQ(c.ok, ok) << '"' << c.text << '"';
        // On failure the result is 0.0, never the number read before the bad character.
        EXPECT_NEAR(c.value, d, 1e-12) << '"' << c.text << '"';
    }
    bool ok = true;
    // A null text fails and gives 0.0.
    EXPECT_EQ(0.0, QXMtCsv::ParseNumber(nullptr, &ok));
    EXPECT_FALSE(ok);
}

TEST(QXMtCsvNumber, MissingNumberTexts)
{
    // "***" and these NaN spellings, in either case and with text around them, parse as a missing
    // number: the result is NaN and ok is true.
    for (const char* text : {"***", "#qnan", "1.#QNAN", "-1.#QNAN0", "x#NaNx"}) {
        bool ok = false;
        EXPECT_TRUE(std::isnan(QXMtCsv::ParseNumber(text, &ok))) << text;
        EXPECT_TRUE(ok) << text;
    }
    bool ok = true;
    // A shortened "**" is not the missing-number text and fails.
    QXMtCsv::ParseNumber("**", &ok);
    EXPECT_FALSE(ok);
}

TEST(QXMtCsvNumber, SixDecimalTextsReadBackWithinOneUnitInTheLastPlace)
{
    for (double x : {0.1234567, -98765.4321, 3.0 / 7.0, 1e-6, 299792.458}) {
        bool ok = false;
        const double back = QXMtCsv::ParseNumber(QXMtCsv::FormatNumber(x), &ok);
        ASSERT_TRUE(ok);
        // Six decimals lose at most half a unit in the last place, 5e-7. The small relative term
        // covers rounding for the larger values, such as 299792.458.
        EXPECT_NEAR(x, back, 5e-7 + std::fabs(x) * 1e-15) << x;
    }
}
