/*
 * Implements the main menu page. The constructor registers the Exit soft key, whose slot depends
 * on the keymap, and the page keeps a label showing the selected item's text in step with the
 * list. Starting a setup or the review replaces this page with a newly created page through
 * HandOver.
 */
#include "DlgMain.h"

#include <iterator>

#include "CeDataExchange.h"
#include "DlgSetupPage.h"
#include "DlgToolFiles.h"
#include "PageHandOver.h"
#include "ToolProgIds.h"
#include "ToolProgText.h"

namespace ToolProg {

namespace {

// Exit sits on the last key of each layout: index 5 of six keys, 3 of four.
const QXDialog::KeyInfo kKeys[] = {
    {5, DlgMain::eKeyExit, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_EXIT},
    {3, DlgMain::eKeyExit, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_EXIT},
};

} // namespace

DlgMain::DlgMain(CWnd* parent) : ToolDialogMain(IDD_MAIN, parent)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

void DlgMain::DoDataExchange(CDataExchange* dx)
{
    ToolDialogMain::DoDataExchange(dx);
    DDX_Control(dx, IDC_MAIN_LIST, m_itemList);
}

bool DlgMain::ToolOnInitDialog()
{
    const bool result = ToolDialogMain::ToolOnInitDialog();
    // The label is filled once here after base initialisation; later selection changes update it
    // through OnItemChanged.
    ShowSelected(m_itemList.GetSelectedIndex());
    return result;
}

void DlgMain::OnSkey(KeyID key)
{
    if (key == eKeyExit)
        ExitTool();
}

void DlgMain::OnItemChanged(int item) { ShowSelected(item); }

void DlgMain::ShowSelected(int item)
{
    SetDlgItemText(IDC_SELECTED, TextWith(IDS_SELECTED, m_itemList.GetItemText(item)));
}

void DlgMain::DoSetup(const QXLib::Str& setupPath, const QXLib::Str& itemText)
{
    HandOver(this, new DlgSetupPage(GetParent(), itemText, setupPath));
}

void DlgMain::OnReview() { HandOver(this, new DlgToolFiles(GetParent())); }

} // namespace ToolProg
