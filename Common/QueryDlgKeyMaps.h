#pragma once
// The soft-key tables of the query types, for both keypad layouts: the buttons sit in the
// middle of the row of keys.

#include <array>

#include "QXDialog.h"

namespace QueryDlgKeyMaps {

constexpr int k_nCustomRows = 8;

struct Table {
    const QXDialog::KeyInfo* rows = nullptr;
    int count = 0;
    const char* logLine = ""; // logged when the table is chosen
};

// The fixed table of query types 0 to 5; false for any other type.
bool GetFixedTable(int queryType, Table& table);

// The custom table: the rows of every button whose label is not the empty text become visible
// and enabled with that label; the others stay hidden and disabled.
std::array<QXDialog::KeyInfo, k_nCustomRows> MakeCustomTable(const UINT (&labels)[4]);

} // namespace QueryDlgKeyMaps
