/*
 * Implements the file manager page in save mode. Each save writes a fixed-size data file and
 * refreshes the list. A static line at the bottom of the client area lists every entry, with the
 * selected one in brackets. RefreshList and OnItemChanged call the base first and then redraw that
 * line, so it follows each change of the list or selection.
 */
#include "DlgToolFiles.h"

#include <string>

#include "DlgHelp.h"
#include "DlgMain.h"
#include "PageHandOver.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolProgIds.h"
#include "ToolProgText.h"

namespace ToolProg {

namespace {

constexpr int k_nEntriesHeight = 40;
constexpr int k_nReportView = 1; // one entry a row: up and down step by one

} // namespace

DlgToolFiles::DlgToolFiles(CWnd* parent)
    : QXFileMgr(IDS_SAVE_DATA, eModeSave, k_nReportView, k_szFilter, GetPath(eFileData), eOptionCopy | eOptionDelete, parent, L"")
{
}

bool DlgToolFiles::ToolOnInitDialog()
{
    RECT client{};
    GetClientRect(&client);
    const RECT line{client.left + 4, client.bottom - k_nEntriesHeight, client.right - 4, client.bottom};
    // The line is created before the base initialisation, and ShowEntries runs after it, so the
    // line shows the entries the base has loaded.
    m_entries.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, line, this, IDC_ENTRIES);
    const bool result = QXFileMgr::ToolOnInitDialog();
    ShowEntries();
    return result;
}

int DlgToolFiles::DoFileAction(const QXLib::Str& path)
{
    std::string bytes = "ToolProg data, save " + std::to_string(m_nSaves + 1) + "\n";
    // Pads with dots up to k_nDataFileBytes, or truncates a longer header, so every saved file has
    // the same size.
    bytes.resize(k_nDataFileBytes, '.');
    if (!QXLib::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        QXLOG(2, L"ToolProg: cannot save '%s'", static_cast<const wchar_t*>(path));
        // On failure the save count is not raised, so the next attempt writes the same save
        // number.
        return 0;
    }
    ++m_nSaves;
    RefreshList();
    return 1;
}

int DlgToolFiles::GoBack() { return HandOver(this, new DlgMain(GetParent())) ? 1 : 0; }

void DlgToolFiles::ShowModeHelp()
{
    DlgHelp help(this);
    help.Run(k_szHelpTopic, QXLib::Str(), nullptr);
    FocusList();
}

int DlgToolFiles::RefreshList()
{
    const int result = QXFileMgr::RefreshList();
    ShowEntries();
    return result;
}

void DlgToolFiles::OnItemChanged(int item)
{
    QXFileMgr::OnItemChanged(item);
    ShowEntries();
}

void DlgToolFiles::ShowEntries()
{
    // Returns early until ToolOnInitDialog has created the line window.
    if (!::IsWindow(m_entries.m_hWnd))
        return;
    const int selected = GetListIndex();
    QXLib::Str list;
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (i > 0)
            list += L" | ";
        // E.g. entries a, b, c with index 1 selected give "a | [b] | c".
        list += i == selected ? QXLib::Str(L"[") + GetEntryText(i) + L"]" : GetEntryText(i);
    }
    m_entries.SetWindowText(TextWith(IDS_ENTRIES, list));
}

} // namespace ToolProg
