// The formatted text table: framed title, ruled and padded columns, "EMPTY" cells, skipped
// empty fields and short rows.

#include <gtest/gtest.h>

#include "QXFormattedTable.h"

using namespace Kalvenor;

namespace {

std::wstring Render(const QXFormattedTable& table)
{
    QXLib::Str out;
    table.Render(out);
    return out.W();
}

} // namespace

TEST(QXFormattedTableTest, RendersTheWorkedExample)
{
    QXFormattedTable table(2);
    table.AddTitleLine(L"AB");
    table.AddHeaderRow(L"X,Y");
    table.AddDataRow(L"1,EMPTY");
    EXPECT_EQ(Render(table), L"#=======#\r\n# AB    #\r\n#=======#\r\n\r\n+---+---+\r\n| X | Y |\r\n+---+---+\r\n"
                             L"| 1 |   |\r\n+---+---+\r\n");
}

TEST(QXFormattedTableTest, EmptyFieldsAreSkippedAndEmptyMarksFillACell)
{
    QXFormattedTable table(3);
    table.AddDataRow(L"A,EMPTY,B");
    table.AddDataRow(L"A,,B");
    // The second row fills only two columns, so it ends after them without its closing bar.
    EXPECT_EQ(Render(table), L"+---+---+---+\r\n+---+---+---+\r\n| A |   | B |\r\n| A | B \r\n+---+---+---+\r\n");
    EXPECT_EQ(table.GetColumnWidth(1), 1); // "EMPTY" leaves the width alone
}

TEST(QXFormattedTableTest, ColumnsTakeTheLongestCellOfHeaderAndData)
{
    QXFormattedTable table(2);
    table.AddHeaderRow(L"Loc,Velocity");
    table.AddDataRow(L"12345,1");
    table.AddDataRow(L"1,2,ignored");
    EXPECT_EQ(Render(table), L"+-------+----------+\r\n| Loc   | Velocity |\r\n+-------+----------+\r\n"
                             L"| 12345 | 1        |\r\n| 1     | 2        |\r\n+-------+----------+\r\n");
}

TEST(QXFormattedTableTest, ALongTitleWidensOnlyItsBox)
{
    QXFormattedTable table(1);
    table.AddTitleLine(L"A long title");
    table.AddTitleLine(L"");
    table.AddDataRow(L"x");
    EXPECT_EQ(Render(table), L"#==============#\r\n# A long title #\r\n#              #\r\n#==============#\r\n\r\n"
                             L"+---+\r\n+---+\r\n| x |\r\n+---+\r\n");
}

TEST(QXFormattedTableTest, TheCallersTextIsLeftAsItWas)
{
    wchar_t text[] = L"a,b";
    QXFormattedTable table(2);
    table.AddDataRow(text);
    table.AddDataRow(text);
    EXPECT_STREQ(text, L"a,b");
    EXPECT_NE(Render(table).find(L"| a | b |\r\n| a | b |"), std::wstring::npos);
}
