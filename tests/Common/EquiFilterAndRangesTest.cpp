/*
 * Tests the parser of per-sensor filter files: the name plus _eq.dat under the internal disk,
 * holding a version, a coefficient count and one coefficient per line. A file that is wrong in any
 * way yields no coefficients and an error in the log, while a missing file yields none without
 * logging. Also pins the fixed input ranges listed per unit.
 */
#include <gtest/gtest.h>

#include "EquiFilterFile.h"
#include "FixedInputRanges.h"
#include "TestSupport.h"

TEST(EquiFilterFile, GoodMissingAndBrokenFiles)
{
    QXTest::TempDeviceRoot root;
    // Version 1, three coefficients; lines past the count are ignored and unused slots read as
    // zero.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Acc1_eq.dat", "1\r\n3\r\n0.5\r\n1.25\r\n-2\r\nignored\r\n"));
    const EquiFilterFile good(L"Acc1");
    ASSERT_NE(nullptr, good.GetCoefficients());
    EXPECT_EQ(3, good.GetCoefficients()->nCount);
    EXPECT_EQ(0.5, good.GetCoefficients()->adCoefficients[0]);
    EXPECT_EQ(-2.0, good.GetCoefficients()->adCoefficients[2]);
    EXPECT_EQ(0.0, good.GetCoefficients()->adCoefficients[3]);

    QXTest::LogCapture log;
    EXPECT_EQ(nullptr, EquiFilterFile(L"Missing").GetCoefficients());
    // A parse failure is logged, but a missing file is quietly treated as no filter.
    EXPECT_TRUE(log.Records().empty()) << "a missing file is no error";

    struct Case { const char* name; const char* text; const char* logged; };
    // Each case fails at a different line: a wrong version, a count of 0 or 6, a coefficient that
    // is no number, fewer coefficients than the count, or an empty file; each logs a message
    // naming the failing part.
    for (const Case& c : {Case{"V2", "2\n1\n0.5\n", "version"}, Case{"N0", "1\n0\n", "num coefficients"},
                          Case{"N6", "1\n6\n1\n1\n1\n1\n1\n1\n", "num coefficients"},
                          Case{"Abc", "1\n2\n0.5\nabc\n", "Read cooef 1 error"}, Case{"Short", "1\n3\n0.5\n", "Read cooef 1"},
                          Case{"Empty", "", "version"}}) {
        const QXLib::Str device = QXLib::Str(L"\\Internal Disk\\") + QXLib::Str(c.name) + L"_eq.dat";
        ASSERT_TRUE(root.WriteFile(device, c.text));
        EXPECT_EQ(nullptr, EquiFilterFile(QXLib::Str(c.name)).GetCoefficients()) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
    // A sensor name is no path: it never reaches a file outside the folder.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\System\\X_eq.dat", "1\n1\n3\n"));
    EXPECT_EQ(nullptr, EquiFilterFile(L"System\\X").GetCoefficients());
    EXPECT_EQ(nullptr, EquiFilterFile(L"..\\Internal Disk\\Acc1").GetCoefficients());
}

TEST(EquiFilterFile, CoefficientsAreFiniteSinglePrecisionNumbersBeforeAnyNote)
{
    QXTest::TempDeviceRoot root;
    struct Case {
        const char* name;
        const char* text;
        int count; // 0: no filter
        double first;
    };
    // A note after a coefficient is allowed, yet text after the count is not; NaN, infinity and a
    // value beyond float range are rejected; 4294967297 wraps to 1 in 32 bits, so it must fail
    // rather than pass as version 1.
    const Case cases[] = {
        {"Note", "1\n2\n0.5 dB at 10 Hz\n-1.5\t(low)\n", 2, 0.5},
        {"Nan", "1\n1\nnan\n", 0, 0.0},
        {"Inf", "1\n2\n0.5\n-inf\n", 0, 0.0},
        {"BeyondFloat", "1\n1\n1e39\n", 0, 0.0},
        {"HugeCount", "1\n99999999999\n0.5\n", 0, 0.0},
        {"HugeVersion", "4294967297\n1\n0.5\n", 0, 0.0},
        {"CountWithText", "1\n1 coefficient\n0.5\n", 0, 0.0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(root.WriteFile(QXLib::Str(L"\\Internal Disk\\") + QXLib::Str(c.name) + L"_eq.dat", c.text));
        EquiFilterFile::CoefficientBlock block;
        // The block is prefilled with junk so the checks show that Read resets the count and every
        // slot, on failure as on success.
        block.nCount = 7;
        block.adCoefficients[5] = 3.0;
        EXPECT_EQ(EquiFilterFile::Read(QXLib::Str(c.name), block), c.count != 0) << c.name;
        EXPECT_EQ(block.nCount, c.count) << c.name;
        EXPECT_EQ(block.adCoefficients[0], c.first) << c.name;
        EXPECT_EQ(block.adCoefficients[5], 0.0) << c.name;
    }
    EquiFilterFile::CoefficientBlock block;
    ASSERT_TRUE(EquiFilterFile::Read(L"Note", block));
    EXPECT_EQ(block.adCoefficients[1], -1.5);
}

TEST(FixedInputRanges, RangesPerUnits)
{
    QXLib::Array<QXAqe::InputRange> ranges;
    ASSERT_TRUE(FixedInputRanges::GetRanges(3, ranges));
    ASSERT_EQ(11, ranges.GetNumElements());
    EXPECT_EQ(6, ranges[0]);
    EXPECT_EQ(16, ranges[10]);
    ASSERT_TRUE(FixedInputRanges::GetRanges(12, ranges));
    EXPECT_EQ(22, ranges.GetNumElements());
    QXTest::LogCapture log;
    EXPECT_FALSE(FixedInputRanges::GetRanges(24, ranges));
    // A failed lookup leaves the array as the earlier call for unit 12 filled it.
    EXPECT_EQ(22, ranges.GetNumElements()) << "untouched";
    EXPECT_TRUE(log.Contains("Failed to find range for unit 24"));
    // The full table holds more ranges than either unit's list.
    EXPECT_EQ(26, FixedInputRanges::GetAllRanges()->GetNumElements());
}
