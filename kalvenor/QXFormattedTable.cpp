// QXFormattedTable: framed title, ruled and padded text columns.

#include "QXFormattedTable.h"

#include <algorithm>

namespace Kalvenor {

namespace {
const wchar_t* const k_szLineEnd = L"\r\n";
}

// A negative count becomes 0, and the header, data and width arrays all get that many columns.
QXFormattedTable::QXFormattedTable(int nColumns) : m_nColumns(std::max(nColumns, 0))
{
    const size_t columns = static_cast<size_t>(m_nColumns);
    m_arrHeader.resize(columns);
    m_arrData.resize(columns);
    m_arrWidths.assign(columns, 0);
}

QXFormattedTable::~QXFormattedTable() = default;

// A column outside 0..count-1 reports width 0.
int QXFormattedTable::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_nColumns ? m_arrWidths[static_cast<size_t>(column)] : 0;
}

void QXFormattedTable::AddTitleLine(const wchar_t* text)
{
    m_arrTitle.emplace_back(text != nullptr ? text : L"");
    // A null text adds an empty line. The title width is the longest title line so far.
    m_nTitleWidth = std::max(m_nTitleWidth, m_arrTitle.back().GetLength());
}

void QXFormattedTable::AddHeaderRow(const wchar_t* commaText) { AddRow(m_arrHeader, commaText); }

void QXFormattedTable::AddDataRow(const wchar_t* commaText) { AddRow(m_arrData, commaText); }

// Splits on commas and gives each non-empty field to the next column; empty fields are dropped and
// do not advance the column. With 3 columns, "a,,b,c,d" fills a, b and c, and "d" is ignored
// because every column already got a field.
void QXFormattedTable::AddRow(Columns& columns, const wchar_t* commaText)
{
    const std::wstring text = commaText != nullptr ? commaText : L"";
    int column = 0;
    size_t start = 0;
    // Allowing start to equal the size lets a last field with no trailing comma be read. After it,
    // start becomes size + 1 and the loop ends.
    while (start <= text.size() && column < m_nColumns) {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start) { // empty fields are skipped
            QXLib::Str field(text.substr(start, end - start));
            const size_t c = static_cast<size_t>(column);
            // The empty-cell marker stores one space and leaves the column's width unchanged.
            if (field == k_szEmptyCell) {
                columns[c].emplace_back(L" ");
            } else {
                m_arrWidths[c] = std::max(m_arrWidths[c], field.GetLength());
                columns[c].push_back(field);
            }
            ++column;
        }
        start = end + 1;
    }
}

// Each column gives "+" and width + 2 dashes, for one space of padding on each side. Widths 3 and
// 1 give "+-----+---+", 11 characters long.
QXLib::Str QXFormattedTable::MakeSeparator() const
{
    QXLib::Str line;
    for (int width : m_arrWidths)
        line += L"+" + QXLib::Str(L'-', width + 2);
    line += L"+";
    return line;
}

// The inner width is stretched so that the box, whose lines are width + 4 long, is as wide as the
// separator. With a separator of 11 and the title "Hi", the width becomes 7, and the rule reads
// "#=" plus 7 "=" plus "=#". A blank line follows the box.
QXLib::Str QXFormattedTable::MakeTitleBox(int separatorLength) const
{
    if (m_arrTitle.empty())
        return QXLib::Str();
    int width = m_nTitleWidth;
    if (width + 4 < separatorLength)
        width = separatorLength - 4;
    const QXLib::Str rule = L"#=" + QXLib::Str(L'=', width) + L"=#" + k_szLineEnd;
    QXLib::Str box = rule;
    for (const QXLib::Str& line : m_arrTitle)
        box += L"# " + line + QXLib::Str(L' ', width - line.GetLength()) + L" #" + k_szLineEnd;
    box += rule;
    box += k_szLineEnd;
    return box;
}

// Cells are left-aligned and padded to their column's width. A row stops at the first column that
// has no cell for it, so later columns' cells on that row are not printed.
QXLib::Str QXFormattedTable::MakeRowLine(const Columns& columns, int row) const
{
    QXLib::Str line;
    for (int c = 0; c < m_nColumns; ++c) {
        const Column& cells = columns[static_cast<size_t>(c)];
        if (row >= static_cast<int>(cells.size()))
            return line + k_szLineEnd; // a short row ends without its closing bar
        const QXLib::Str& cell = cells[static_cast<size_t>(row)];
        line += L"| " + cell + QXLib::Str(L' ', m_arrWidths[static_cast<size_t>(c)] - cell.GetLength()) + L" ";
    }
    return line + L"|" + k_szLineEnd;
}

// Writes the title box (if any), a separator, the header rows, a separator, the data rows and a
// closing separator. Row counts come from column 0 only. With zero columns, only the title box and
// a lone "+" line are written.
void QXFormattedTable::Render(QXLib::Str& out) const
{
    const QXLib::Str separator = MakeSeparator();
    const QXLib::Str separatorLine = separator + k_szLineEnd;
    out = MakeTitleBox(separator.GetLength()) + separatorLine;
    if (m_nColumns == 0)
        return;
    // Cells that other columns hold beyond column 0's count are never printed.
    const int headerRows = static_cast<int>(m_arrHeader[0].size());
    for (int r = 0; r < headerRows; ++r)
        out += MakeRowLine(m_arrHeader, r);
    out += separatorLine;
    const int dataRows = static_cast<int>(m_arrData[0].size());
    for (int r = 0; r < dataRows; ++r)
        out += MakeRowLine(m_arrData, r);
    out += separatorLine;
}

} // namespace Kalvenor
