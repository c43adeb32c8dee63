#pragma once
// QXFormattedTable: a few title lines and a grid of text cells as one plain-text block - the
// title in a "#" frame, the cells in "|" columns padded to a common width, ruled by "+---+"
// lines. Rows come as comma-separated texts; empty fields are skipped, so an empty cell is
// written "EMPTY" and stored as one blank. Lines end in CR LF.

#include <vector>

#include "QXLibStr.h"

namespace Kalvenor {

class QXFormattedTable {
public:
    static constexpr const wchar_t* k_szEmptyCell = L"EMPTY";

    explicit QXFormattedTable(int nColumns);
    QXFormattedTable(const QXFormattedTable&) = delete;
    QXFormattedTable& operator=(const QXFormattedTable&) = delete;
    virtual ~QXFormattedTable();

    void AddTitleLine(const wchar_t* text);
    // The caller's text is not changed: it is split on a copy.
    void AddHeaderRow(const wchar_t* commaText);
    void AddDataRow(const wchar_t* commaText);
    void Render(QXLib::Str& out) const;

    int GetNumColumns() const { return m_nColumns; }
    int GetColumnWidth(int column) const;

private:
    using Column = std::vector<QXLib::Str>;
    using Columns = std::vector<Column>;

    void AddRow(Columns& columns, const wchar_t* commaText);
    QXLib::Str MakeSeparator() const;
    QXLib::Str MakeTitleBox(int separatorLength) const;
    // Row r of the given cells; ends without "|" at the first column that has no cell r.
    QXLib::Str MakeRowLine(const Columns& columns, int row) const;

    Columns m_arrHeader; // one list per column
    Columns m_arrData;
    std::vector<QXLib::Str> m_arrTitle;
    int m_nTitleWidth = 0;
    int m_nColumns;
    std::vector<int> m_arrWidths;
};

} // namespace Kalvenor
