/*
 * Tests the less common string helpers. These cover splitting text into lines, saving and loading
 * files in two encodings with append, and SI-prefix formatting and parsing. They also cover the
 * 1-2-5 number series with tolerant equality, and scanf/printf wrappers with the device meaning of
 * %s and %S. Files are written under a temporary device root and read back through it.
 */
#include "QXLibBuf.h"
#include "QXLibStr.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QXLib;

TEST(StrLines, SplitsAtLfAndDropsCr)
{
    Array<Str::LineInfo> lines;
    const Str text(L"1\r\n2\n\n3.5");
    // Four lines: the CR before the LF is dropped, the empty line between two LFs counts, and the
    // last line needs no line ending.
    ASSERT_EQ(4, text.IterateThroughLines(lines));
    EXPECT_EQ(Str(L"1"), text.GetLine(lines[0]));
    EXPECT_EQ(Str(L""), text.GetLine(lines[2]));
    EXPECT_EQ(Str(L"3.5"), text.GetLine(lines[3]));
    // A trailing LF ends the last line without starting an empty one, so "a\nb\n" is two lines.
    EXPECT_EQ(2, Str(L"a\nb\n").IterateThroughLines(lines));
    EXPECT_EQ(0, Str().IterateThroughLines(lines));
    // Counting an empty string also empties the array instead of leaving the previous four
    // entries.
    EXPECT_EQ(0, lines.GetNumElements());
}

TEST(StrFiles, SaveAndLoadInBothEncodingsAndAppend)
{
    QXTest::TempDeviceRoot root;
    const Str text(L"Op\u00e9rateur 1\nB");
    ASSERT_TRUE(text.SaveToFile(L"\\Internal Disk\\OperatorID.txt", 1, 0));
    // With the last argument 0 the é is stored as the single byte E9, one byte per character.
    EXPECT_EQ("Op\xE9rateur 1\nB", root.ReadFile(L"\\Internal Disk\\OperatorID.txt"));
    Str loaded;
    // Device paths match regardless of case, so the lower-case name finds the file just written.
    ASSERT_TRUE(loaded.LoadFromFile(L"\\internal disk\\operatorid.txt"));
    EXPECT_EQ(text, loaded);

    const Str wide(L"\u20ac\U0001F600");
    // With last argument 1 the euro sign and a character outside the BMP survive the round trip,
    // which one byte per character could not hold.
    ASSERT_TRUE(wide.SaveToFile(L"\\Internal Disk\\w.txt", 1, 1));
    ASSERT_TRUE(loaded.LoadFromFile(L"\\Internal Disk\\w.txt"));
    EXPECT_EQ(wide, loaded);

    // A second argument of 2 adds to the end of the existing file instead of replacing it, so the
    // text now ends in "BC".
    ASSERT_TRUE(Str(L"C").SaveToFile(L"\\Internal Disk\\OperatorID.txt", 2, 0));
    ASSERT_TRUE(loaded.LoadFromFile(L"\\Internal Disk\\OperatorID.txt"));
    EXPECT_EQ(Str(L"Op\u00e9rateur 1\nBC"), loaded);

    EXPECT_FALSE(loaded.LoadFromFile(L"\\Internal Disk\\missing.txt"));
    EXPECT_EQ(Str(L"Op\u00e9rateur 1\nBC"), loaded); // unchanged
    // A path on \Storage Card is refused in this setup.
    EXPECT_FALSE(text.SaveToFile(L"\\Storage Card\\x.txt", 1, 0));
}

TEST(SIFormat, EngineeringTextsReadBack)
{
    struct Case { double value; int digits; int type; const wchar_t* text; };
    // Each case is value, digits (-1 for the default), type and expected text. By default 3150
    // becomes "3.15k" but 2000 stays "2000". Small and negative values keep three significant
    // digits, such as 0.001234 to "0.00123" and -4.5678 to "-4.57".
    for (const Case& c : {Case{20000, -1, 0, L"20k"}, Case{3150, -1, 0, L"3.15k"}, Case{2500, -1, 0, L"2.5k"},
                          Case{2000, -1, 0, L"2000"}, Case{12.5, -1, 0, L"12.5"}, Case{0.8, -1, 0, L"0.8"},
                          Case{0.001234, -1, 0, L"0.00123"}, Case{-4.5678, -1, 0, L"-4.57"}, Case{0, -1, 0, L"0"},
                          Case{2.5e6, -1, 0, L"2.5M"}, Case{1234.6, 2, 0, L"1235"}, Case{2987.3, -1, 2, L"2987.3"},
                          Case{31.5, -1, 2, L"31.5"}}) {
        EXPECT_EQ(Str(c.text), Str::SIFormat(c.value, c.digits, c.type)) << c.value;
    }
    double back = 0;
    // Formatting 6300 and parsing the text again gives exactly 6300.
    ASSERT_TRUE(Str::ValueFromSIFormat(Str::SIFormat(6300), back));
    EXPECT_DOUBLE_EQ(6300, back);
    EXPECT_TRUE(Str::IsValidSIMultiplier(L'k'));
    EXPECT_FALSE(Str::IsValidSIMultiplier(L' '));
    // The two-argument form scales a number by a prefix letter: 3.15 with 'k' is 3150.
    EXPECT_DOUBLE_EQ(3150, Str::ValueFromSIFormat(3.15, L'k'));
    EXPECT_FALSE(Str::ValueFromSIFormat(L"12x", back));
}

TEST(Numbers, OneTwoFiveSeriesAndEquality)
{
    struct Case { double v; double next; double prev; };
    // Each case is value, next step and previous step. A value on the series is its own next step
    // (2.0) but its previous step is the one below (1.0). 1.98 lies between 1 and 2, so it gets
    // 2.0 and 1.0.
    for (const Case& c : {Case{150, 200, 100}, Case{2.0, 2.0, 1.0}, Case{3.2, 5.0, 2.0}, Case{0.1, 0.1, 0.05},
                          Case{0.3, 0.5, 0.2}, Case{7, 10, 5}, Case{1.98, 2.0, 1.0}}) {
        EXPECT_DOUBLE_EQ(c.next, GetNext125Value(c.v)) << c.v;
        EXPECT_DOUBLE_EQ(c.prev, GetPrev125Value(c.v)) << c.v;
    }
    // Never zero or negative, so a scale made from it is usable.
    for (double bad : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_GT(GetNext125Value(bad), 0.0);
        EXPECT_GT(GetPrev125Value(bad), 0.0);
    }
    // IsEqual tolerates the float rounding of 0.1 but not 0.001 on 1.0, and treats two NaNs as
    // equal while NaN never equals a number.
    EXPECT_TRUE(IsEqual(0.1, static_cast<double>(static_cast<float>(0.1))));
    EXPECT_FALSE(IsEqual(1.0, 1.001));
    EXPECT_TRUE(IsEqual(std::nan(""), std::nan("")));
    EXPECT_FALSE(IsEqual(std::nan(""), 0.0));
}

TEST(Scan, DeviceMeaningOfSAndCapitalS)
{
    wchar_t wide[16] = {};
    char narrow[16] = {};
    int n = 0;
    // %s fills the wide buffer and %S the narrow one. The width 15 leaves room for the terminator
    // in the 16-element buffers.
    EXPECT_EQ(3, QXLib::swscanf(L"Pump 12 Fan", L"%15s %d %15S", wide, &n, narrow));
    EXPECT_EQ(Str(L"Pump"), Str(wide));
    EXPECT_EQ(12, n);
    EXPECT_STREQ("Fan", narrow);
    EXPECT_EQ(2, QXLib::sscanf("ver 1", "%15s %d", narrow, &n));
    EXPECT_STREQ("ver", narrow);
    float f = 0;
    EXPECT_EQ(1, QXLib::sscanf("0.25", "%g", &f));
    EXPECT_FLOAT_EQ(0.25f, f);

    wchar_t buf[8];
    // The return value is the count of characters written, 5 for "ab=12".
    EXPECT_EQ(5, QXLib::swprintf(buf, 8, L"%s=%d", L"ab", 12));
    EXPECT_EQ(Str(L"ab=12"), Str(buf));
    // Text that does not fit in 4 characters returns -1, but the buffer still holds the first
    // three characters, terminated.
    EXPECT_EQ(-1, QXLib::swprintf(buf, 4, L"%S", "abcdef"));
    EXPECT_EQ(Str(L"abc"), Str(buf));
}
