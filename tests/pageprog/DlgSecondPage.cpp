/*
 * The second page has a single soft key, Back. Both it and Esc hand over through SwitchPage to a
 * freshly built counter page, so the press count restarts at zero.
 */
#include "DlgSecondPage.h"

#include <iterator>

#include "DlgCounterPage.h"
#include "PageProgResources.h"
#include "PageSwitch.h"

namespace PageProg {

namespace {

const QXDialog::KeyInfo kKeys[] = {
    {0, DlgSecondPage::eBack, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_BACK},
    {0, DlgSecondPage::eBack, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_BACK},
};

} // namespace

DlgSecondPage::DlgSecondPage(CWnd* host) : QXDialog(IDD_SECOND_PAGE, host, DLG_PAGE)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

BOOL DlgSecondPage::QXOnInitDialog()
{
    SetCaption(L"Second page");
    return TRUE;
}

void DlgSecondPage::OnSkey(KeyID key)
{
    // Keys other than Back do nothing.
    if (key == eBack)
        SwitchPage(this, new DlgCounterPage(m_pParentWnd));
}

void DlgSecondPage::OnEscButton() { SwitchPage(this, new DlgCounterPage(m_pParentWnd)); }

} // namespace PageProg
