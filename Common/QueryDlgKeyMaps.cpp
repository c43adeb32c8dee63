/*
 * Holds the soft-key rows a query dialog shows for each fixed query type, and builds the rows of a
 * custom query from four labels. GetFixedTable hands out a pointer to one of the static arrays,
 * with its row count and a log line, so the caller reads rows that live for the whole program.
 * MakeCustomTable returns its eight rows by value instead. Each row belongs to one keypad layout,
 * six keys or four, so every table carries each button once per layout.
 */
#include "QueryDlgKeyMaps.h"

#include <cstddef>

#include "QueryDlg.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace QueryDlgKeyMaps {

namespace {

constexpr int k6 = QXDialog::KEYMAP_SIX_KEYS;
constexpr int k4 = QXDialog::KEYMAP_FOUR_KEYS;

using K = QueryDlg::QueryKey;

// Every fixed table lists each of its buttons once with k6 and once with k4, at a lower position
// in the four-key layout. A button added to one layout needs its row in the other as well.
const QXDialog::KeyInfo k_aOk[] = {
    {5, K::eKeyOk, k6, true, true, IDS_KEY_OK},
    {3, K::eKeyOk, k4, true, true, IDS_KEY_OK},
};
const QXDialog::KeyInfo k_aOkCancel[] = {
    {2, K::eKeyOk, k6, true, true, IDS_KEY_OK},
    {3, K::eKeyCancel, k6, true, true, IDS_KEY_CANCEL},
    {1, K::eKeyOk, k4, true, true, IDS_KEY_OK},
    {2, K::eKeyCancel, k4, true, true, IDS_KEY_CANCEL},
};
const QXDialog::KeyInfo k_aAbortRetryIgnore[] = {
    {2, K::eKeyAbort, k6, true, true, IDS_KEY_ABORT},  {3, K::eKeyRetry, k6, true, true, IDS_KEY_RETRY},
    {4, K::eKeyIgnore, k6, true, true, IDS_KEY_IGNORE}, {1, K::eKeyAbort, k4, true, true, IDS_KEY_ABORT},
    {2, K::eKeyRetry, k4, true, true, IDS_KEY_RETRY},  {3, K::eKeyIgnore, k4, true, true, IDS_KEY_IGNORE},
};
const QXDialog::KeyInfo k_aYesNoCancel[] = {
    {2, K::eKeyYes, k6, true, true, IDS_KEY_YES},    {3, K::eKeyNo, k6, true, true, IDS_KEY_NO},
    {4, K::eKeyCancel, k6, true, true, IDS_KEY_CANCEL}, {1, K::eKeyYes, k4, true, true, IDS_KEY_YES},
    {2, K::eKeyNo, k4, true, true, IDS_KEY_NO},      {3, K::eKeyCancel, k4, true, true, IDS_KEY_CANCEL},
};
const QXDialog::KeyInfo k_aYesNo[] = {
    {2, K::eKeyYes, k6, true, true, IDS_KEY_YES},
    {3, K::eKeyNo, k6, true, true, IDS_KEY_NO},
    {1, K::eKeyYes, k4, true, true, IDS_KEY_YES},
    {2, K::eKeyNo, k4, true, true, IDS_KEY_NO},
};
const QXDialog::KeyInfo k_aRetryCancel[] = {
    {2, K::eKeyRetry, k6, true, true, IDS_KEY_RETRY},
    {3, K::eKeyCancel, k6, true, true, IDS_KEY_CANCEL},
    {1, K::eKeyRetry, k4, true, true, IDS_KEY_RETRY},
    {2, K::eKeyCancel, k4, true, true, IDS_KEY_CANCEL},
};

// The row count comes from the array's own size, so k_aOkCancel gives a count of 4. A row added to
// a table needs no count changed by hand.
template <std::size_t N>
Table Make(const QXDialog::KeyInfo (&rows)[N], const char* logLine)
{
    return Table{rows, static_cast<int>(N), logLine};
}

} // namespace

bool GetFixedTable(int queryType, Table& table)
{
    switch (queryType) {
    case QueryDlg::eQueryOk: table = Make(k_aOk, "Use OK keymap"); return true;
    case QueryDlg::eQueryOkCancel: table = Make(k_aOkCancel, "Use OK/Cancel keymap"); return true;
    case QueryDlg::eQueryAbortRetryIgnore: table = Make(k_aAbortRetryIgnore, "Use Abort/Retry/Ignore keymap"); return true;
    case QueryDlg::eQueryYesNoCancel: table = Make(k_aYesNoCancel, "Use Yes/No/Cancel keymap"); return true;
    case QueryDlg::eQueryYesNo: table = Make(k_aYesNo, "Use Yes/No keymap"); return true;
    case QueryDlg::eQueryRetryCancel: table = Make(k_aRetryCancel, "Use Retry/Cancel keymap"); return true;
    // An unknown type leaves the caller's table as it was.
    default: return false;
    }
}

std::array<QXDialog::KeyInfo, k_nCustomRows> MakeCustomTable(const UINT (&labels)[4])
{
    std::array<QXDialog::KeyInfo, k_nCustomRows> rows{};
    // Six keys: the buttons at positions 1 to 4; four keys: at 0 to 3.
    for (int n = 0; n < 4; ++n) {
        // Rows 0 to 3 hold the six-key layout and rows 4 to 7 the four-key one. Every row starts
        // hidden, disabled and with the empty text.
        rows[static_cast<std::size_t>(n)] = {n + 1, n + 1, k6, false, false, QXDialog::k_nEmptyKeyText};
        rows[static_cast<std::size_t>(n + 4)] = {n, n + 1, k4, false, false, QXDialog::k_nEmptyKeyText};
    }
    for (QXDialog::KeyInfo& row : rows) {
        // nKeyID runs 1 to 4, so it indexes labels 0 to 3. With labels {a, empty, b, c}, both rows
        // of key 2 stay hidden while the other six show their labels.
        const UINT label = labels[row.nKeyID - 1];
        if (label != QXDialog::k_nEmptyKeyText) {
            row.nTextID = label;
            row.bVisible = true;
            row.bEnabled = true;
        }
    }
    return rows;
}

} // namespace QueryDlgKeyMaps
