// DlgSetups: the setup chooser.

#include "DlgSetups.h"

#include "KlvIds.h"
#include "KlvJobStart.h"
#include "KlvPages.h"

namespace Kalvenor {

using namespace KlvIds;

namespace {

} // namespace

DlgSetups::DlgSetups(CWnd* parent, const QXLib::Str& groupFolder)
    : KlvFileMgr(IDS_SETUPS_CAPTION, eModeOpen, 1, L"*.ccs", groupFolder, 0, parent, QXLib::Str())
{
}

DlgSetups::~DlgSetups() = default;

QXLib::Str DlgSetups::GetStatusText()
{
    QXLib::Str text;
    if (!ReadFolderStatusText(text))
        text.LoadStringW(IDS_SETUPS_STATUS);
    return text;
}

int DlgSetups::RefreshList()
{
    const int result = QXFileMgr::RefreshList();
    if (HasStatusControl())
        ::SetDlgItemText(m_hWnd, k_nStatusControlId, GetStatusText());
    return result;
}

void DlgSetups::ShowModeHelp() { ShowHelpId(IDS_SETUPS_HELP_TOPIC); }

int DlgSetups::DoFileAction(const QXLib::Str& path) { return KlvJobStart::OpenSetup(this, path) ? 1 : 0; }

namespace KlvPages {

ToolDialog* CreateSetupChooser(CWnd* parent, const QXLib::Str& groupFolder) { return new DlgSetups(parent, groupFolder); }

} // namespace KlvPages

} // namespace Kalvenor
