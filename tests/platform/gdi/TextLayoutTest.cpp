/*
 * Checks LayoutText's line breaking, line ends, prefix marks, widest-line measure and end
 * ellipsis. The measure gives every character 10 pixels, so each expected break follows from
 * counting characters. Lines runs a layout and keeps only the text of each line, and the tests
 * compare those lists, or single TextLine fields, with worked cases.
 */
#include <gtest/gtest.h>

#include "TextLayout.h"

using namespace QXGdi;

namespace {

// Every character 10 pixels wide: breaks are easy to reason about.
int Fixed(const std::wstring& s) { return static_cast<int>(s.size()) * 10; }

// Keeps each line's text in order and drops width and underline, so a case compares as a plain
// list of strings.
std::vector<std::wstring> Lines(const std::wstring& text, UINT format, int width)
{
    std::vector<std::wstring> out;
    for (const TextLine& line : LayoutText(text, format, width, Fixed).lines)
        out.push_back(line.text);
    return out;
}

using V = std::vector<std::wstring>;

} // namespace

TEST(TextLayout, WordBreaksFitTheBoxAndDropBlanksAtTheBreak)
{
    struct Case {
        const wchar_t* text;
        int width;
        V lines;
    } cases[] = {
        {L"one two three", 75, {L"one two", L"three"}},
        {L"one two three", 130, {L"one two three"}},
        {L"one   two", 30, {L"one", L"two"}},
        {L"a b c d", 30, {L"a b", L"c d"}},
        {L"", 50, {L""}},
        {L"  lead", 60, {L"  lead"}},
        // A word wider than the box keeps its own line, whole.
        {L"go extraordinary now", 60, {L"go", L"extraordinary", L"now"}},
        {L"first\r\nsecond line", 60, {L"first", L"second", L"line"}},
    };
    // Each case runs with DT_WORDBREAK. For example, "one two three" at 75 keeps "one two" (7
    // characters, 70 pixels), because adding " three" would reach 130, and the blank at the break
    // is not kept.
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, DT_WORDBREAK, c.width), c.lines) << "text: " << c.text << " width " << c.width;
}

TEST(TextLayout, LineEndsAndSingleLine)
{
    EXPECT_EQ(Lines(L"a\r\nb\nc\rd", 0, 100), (V{L"a", L"b", L"c", L"d"}));
    EXPECT_EQ(Lines(L"a\r\n\r\nb", 0, 100), (V{L"a", L"", L"b"}));
    // With DT_SINGLELINE the line ends are removed, not turned into breaks. Word breaking is also
    // ignored, though "ab c" (40 pixels) is wider than 10.
    EXPECT_EQ(Lines(L"a\r\nb c", DT_SINGLELINE | DT_WORDBREAK, 10), (V{L"ab c"}));
}

TEST(TextLayout, PrefixCharacters)
{
    // The single & is removed and marks index 0 for underlining, and && becomes one literal &, so
    // 8 characters give width 80.
    TextLayout l = LayoutText(L"&File a&&b", 0, 500, Fixed);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, L"File a&b");
    EXPECT_EQ(l.lines[0].underline, 0);
    EXPECT_EQ(l.lines[0].width, 80);

    l = LayoutText(L"&File a&&b", DT_NOPREFIX, 500, Fixed);
    EXPECT_EQ(l.lines[0].text, L"&File a&&b");
    EXPECT_EQ(l.lines[0].underline, -1);

    // The mark follows its character onto the line it is broken to.
    l = LayoutText(L"ab c&d", DT_WORDBREAK, 20, Fixed);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[1].text, L"cd");
    EXPECT_EQ(l.lines[1].underline, 1);
}

TEST(TextLayout, MaxWidthIsTheWidestLine)
{
    const TextLayout l = LayoutText(L"go extraordinary now", DT_WORDBREAK, 60, Fixed);
    // The 13-character word stays whole at 130 pixels, and maxWidth reports that rather than the
    // 60-pixel box.
    EXPECT_EQ(l.maxWidth, 130);
}

TEST(TextLayout, EndEllipsisCutsWhatDoesNotFitAtAWholeCharacter)
{
    const UINT f = DT_SINGLELINE | DT_END_ELLIPSIS;
    EXPECT_EQ((V{L"Storage"}), Lines(L"Storage", f, 70)); // fits: unchanged
    // 60 pixels hold six characters, and the mark takes one of them, which leaves "Stora" plus the
    // mark.
    EXPECT_EQ((V{L"Stora\u2026"}), Lines(L"Storage Card", f, 60));
    EXPECT_EQ((V{L"Storage\u2026"}), Lines(L"Storage Card", f, 90)); // no blank before the mark
    // Even the 10-pixel mark is wider than 5, yet it is still the line.
    EXPECT_EQ((V{L"\u2026"}), Lines(L"Storage", f, 5)); // nothing fits: the mark alone
    EXPECT_EQ((V{L"Storage Card"}), Lines(L"Storage Card", DT_SINGLELINE, 60)); // only when asked
}
