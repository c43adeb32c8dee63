#pragma once
// The program's file manager on the framework's file-manager page, in save mode on the data
// folder: a save writes a data file (the count of saves so far in its first line, so a test
// can tell whether a file was replaced), copy and delete are offered, help shows the file
// manager's help text, Back returns to a new main menu. A line under the list shows the
// entries and the selected one, for the window-tree dumps.

#include "CStatic.h"
#include "QXFileMgr.h"

namespace ToolProg {

class DlgToolFiles : public QXFileMgr {
public:
    static constexpr const wchar_t* k_szFilter = L"*.tpd";
    static constexpr const wchar_t* k_szHelpTopic = L"FileManager";
    static constexpr std::size_t k_nDataFileBytes = 4096; // a data file is larger than 2 KiB

    explicit DlgToolFiles(CWnd* parent);

    bool ToolOnInitDialog() override;
    int DoFileAction(const QXLib::Str& path) override;
    int GoBack() override;
    void ShowModeHelp() override;
    int RefreshList() override;
    void OnItemChanged(int item) override;
    QXLib::Str GetDefaultName() override { return L"P"; }

private:
    void ShowEntries();

    CStatic m_entries;
    int m_nSaves = 0;
};

} // namespace ToolProg
