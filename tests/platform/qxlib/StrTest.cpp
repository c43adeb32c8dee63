/*
 * Tests the core string class: trimming, comparison and search with and without case, and
 * substrings and copies clamped to the text. It also tests Latin-1 and UTF-8 conversion, and
 * printf-style formatting with the device meanings of %s and %S. String IDs in %y resolve through
 * a loader set by a static function. That loader is shared by every string, so the test that
 * installs it removes it again.
 */
#include "QXLibStr.h"

#include <gtest/gtest.h>

using QXLib::Str;

TEST(Str, TrimRemovesBlanksTabsAndLineEndsAtBothEnds)
{
    Str s(L" \t\r\nName \r\n");
    // Spaces, tabs, CR and LF all count as blanks.
    EXPECT_EQ(std::wstring(L"Name"), s.Trim().W());
    Str path(L"\\\\Internal Disk\\Kalv\\");
    // With a custom set only backslashes are stripped, and the repeated ones at the start go as
    // well.
    EXPECT_EQ(std::wstring(L"Internal Disk\\Kalv"), path.Trim(L"\\").W());
    Str blank(L" \t ");
    // Text of only blanks trims to empty, which IsValid reports as false.
    EXPECT_FALSE(blank.Trim().IsValid());
}

TEST(Str, ComparisonAndSearch)
{
    EXPECT_EQ(0, Str(L"Rotavik").CompareIC(L"ROTAVIK"));
    EXPECT_NE(Str(L"Rotavik"), Str(L"rotavik"));
    // FindIC gives the index of the match ignoring case, 4 here.
    EXPECT_EQ(4, Str(L"app-Rotav").FindIC(L"rotav"));
    EXPECT_LT(Str(L"abc").Find(L"x"), 0);
    // A start index past the end gives -1.
    EXPECT_EQ(-1, Str(L"abc").Find(L"a", 9));
    EXPECT_EQ(5, Str(L"a\\b\\c.csv").ReverseFind(L'.'));
}

TEST(Str, PiecesClampToTheText)
{
    const Str s(L"Kalvenor");
    EXPECT_EQ(std::wstring(L"Kal"), s.Left(3).W());
    EXPECT_EQ(std::wstring(L"nor"), s.Right(3).W());
    EXPECT_EQ(std::wstring(L"venor"), s.Mid(3).W());
    // Positions and counts past the end are clamped: Mid from 30 is empty and Left(100) is the
    // whole text. Index -1 reads as NUL.
    EXPECT_EQ(std::wstring(L""), s.Mid(30, 2).W());
    EXPECT_EQ(std::wstring(L"Kalvenor"), s.Left(100).W());
    EXPECT_EQ(L'\0', s[-1]);
}

TEST(Str, CopyToIsBoundedAndTerminated)
{
    const Str s(L"abcdef");
    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    // The buffer size includes the terminator: 4 elements take 3 characters plus NUL and return 3,
    // and a size of 0 writes nothing and returns 0.
    EXPECT_EQ(3, s.CopyTo(wide, 4));
    EXPECT_STREQ(L"abc", wide);
    char narrow[3];
    EXPECT_EQ(2, s.CopyTo(narrow, 3));
    EXPECT_STREQ("ab", narrow);
    EXPECT_EQ(0, s.CopyTo(narrow, 0));
}

TEST(Str, NarrowTextIsLatin1)
{
    const Str s(L"V\u00e4rde \u20ac");
    // Characters above U+00FF, like the euro sign, become '?' in narrow text, while ä keeps its
    // single byte.
    EXPECT_STREQ("V\xe4rde ?", s.ToLPCSTR());
    EXPECT_EQ(std::wstring(L"V\u00e4rde"), Str("V\xe4rde").W());
    EXPECT_EQ(std::string("V\xc3\xa4rde"), Str(L"V\u00e4rde").ToUtf8());
    EXPECT_EQ(std::wstring(L"V\u00e4rde"), Str::FromUtf8("V\xc3\xa4rde").W());
}

// What UTF-16 cannot hold again is no character: a value beyond U+10FFFF, a surrogate (a pair
// of them would come back as another character) and an overlong form are malformed bytes.
TEST(Str, Utf8ReadsOnlyUnicodeScalarValues)
{
    struct Case {
        std::string utf8;
        std::wstring text;
    };
    // Each byte of a rejected sequence becomes its own '?', so the count of '?' matches the count
    // of bytes. Bytes after a bad sequence, like the 'x', are read normally.
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", L"\U0001F600"},   {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"\xF6\xA9\xA9\xA9x", L"????x"},         {"\xF4\x90\x80\x80", L"????"},
        {"\xED\xA0\x80\xED\xB0\x80", L"??????"}, {"\xC0\x80", L"??"},
        {"\xE0\x80\xAF", L"???"},                 {"\xEF\xBF\xBD", L"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str::FromUtf8(c.utf8).W(), c.text) << c.utf8;
}

TEST(StrFormat, FollowsTheDevicePrintfMeaning)
{
    struct Case { std::wstring got; std::wstring want; };
    // In a wide format %s takes wide text. In a narrow format %s takes narrow text and %S wide
    // text. %I64d, %lld and %zu read 64-bit and size arguments.
    const Case cases[] = {
        {QXLib::FmtStr(L"%s_%s.txt", L"help", L"en").W(), L"help_en.txt"},
        {QXLib::FmtStr(L"[%S]", "narrow").W(), L"[narrow]"},
        {QXLib::FmtStr("[%s|%S]", "narrow", L"wide").W(), L"[narrow|wide]"},
        {QXLib::FmtStr(L"%02d%02d%02d.tmp", 9, 5, 3).W(), L"090503.tmp"},
        {QXLib::FmtStr(L"VERIFY (0x%08X)", 0xBEEFu).W(), L"VERIFY (0x0000BEEF)"},
        {QXLib::FmtStr(L"%-6s|%5.1f|%*d", L"ab", 3.14159, 4, 7).W(), L"ab    |  3.1|   7"},
        {QXLib::FmtStr(L"%I64d %lld %zu", 1LL << 40, -2LL, std::size_t{3}).W(), L"1099511627776 -2 3"},
        {QXLib::FmtStr(L"%c%C%%", L'A', 'b').W(), L"Ab%"},
        {QXLib::FmtStr(L"%.3s", L"abcdef").W(), L"abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, c.got);
}

TEST(StrFormat, UnknownConversionIsReportedAndKeptAsWritten)
{
    Str s;
    // An unknown conversion makes Format return false and keeps the format text as written. A lone
    // % at the end is refused too.
    EXPECT_FALSE(s.Format(L"value %q end"));
    EXPECT_EQ(std::wstring(L"value %q end"), s.W());
    EXPECT_FALSE(s.Format(L"cut %"));
}

TEST(StrFormat, StringIdsAndDoubles)
{
    // The loader knows only ID 42, so 7 exercises the fallback.
    Str::SetStringLoader([](unsigned id, int, Str& out) {
        if (id != 42) return false;
        out = L"Forty-two";
        return true;
    });
    // %y prints the loaded string for a known ID and '#' plus the number for an unknown one. %z
    // prints a double.
    EXPECT_EQ(std::wstring(L"<Forty-two> <#7> <0.25>"), QXLib::FmtStr(L"<%y> <%y> <%z>", 42u, 7u, 0.25).W());
    Str s;
    // Without the fallback strategy an unknown ID fails to load. With GetStrFromIDStrategy(true)
    // it loads as "#7".
    EXPECT_FALSE(s.LoadStringW(7));
    Str::GetStrFromIDStrategy(true);
    EXPECT_TRUE(s.LoadStringW(7));
    EXPECT_EQ(std::wstring(L"#7"), s.W());
    // Both static settings are put back so later tests see the default behaviour.
    Str::GetStrFromIDStrategy(false);
    Str::SetStringLoader(nullptr);
}
