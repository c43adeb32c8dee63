/*
 * The program's first page. Its soft keys ask a modal question and show its end code and typed
 * digits, count presses, hand over to the second page, or quit. The key table maps soft keys to
 * Key values for both the six-key and four-key layouts, and OnSkey dispatches on those values. The
 * press count lives only in this object, so a page created anew starts again at zero.
 */
#include "DlgCounterPage.h"

#include <iterator>

#include "DlgQuestion.h"
#include "DlgSecondPage.h"
#include "PageProgResources.h"
#include "PageSwitch.h"

namespace PageProg {

namespace {

// Exit takes 5 on the six-key map and 3 on the four-key map, the last key of each.
const QXDialog::KeyInfo kKeys[] = {
    {0, DlgCounterPage::eAsk, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_ASK},
    {1, DlgCounterPage::eCount, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_COUNT},
    {2, DlgCounterPage::eNext, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_NEXT},
    {5, DlgCounterPage::eExit, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_EXIT},
    {0, DlgCounterPage::eAsk, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_ASK},
    {1, DlgCounterPage::eCount, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_COUNT},
    {2, DlgCounterPage::eNext, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_NEXT},
    {3, DlgCounterPage::eExit, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_EXIT},
};

} // namespace

DlgCounterPage::DlgCounterPage(CWnd* host) : QXDialog(IDD_COUNTER_PAGE, host, DLG_PAGE)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

BOOL DlgCounterPage::QXOnInitDialog()
{
    SetCaption(L"Counter page");
    // Shows the count, which is zero for a new page.
    ShowPresses();
    return TRUE;
}

void DlgCounterPage::OnSkey(KeyID key)
{
    switch (key) {
    case eAsk:
        Ask();
        break;
    case eCount:
        ++m_nPresses;
        ShowPresses();
        break;
    case eNext:
        // SwitchPage destroys this page once the new one is up, so nothing after this call may use
        // members.
        SwitchPage(this, new DlgSecondPage(m_pParentWnd));
        break;
    case eExit:
        ::PostQuitMessage(0);
        break;
    default:
        break;
    }
}

void DlgCounterPage::OnEscButton() { ::PostQuitMessage(0); }

void DlgCounterPage::Ask()
{
    DlgQuestion question(this);
    // DoModal runs a nested loop until the question ends. The code is IDYES or IDNO from the soft
    // keys, or whatever code Esc ends it with.
    const INT_PTR code = question.DoModal();
    QXLib::Str text;
    // The question object is still alive here, so its typed digits can be read after its loop has
    // ended.
    text.Format(L"Answer: %d, typed %s", static_cast<int>(code), static_cast<const wchar_t*>(question.GetTyped()));
    SetDlgItemText(IDC_ANSWER, text);
}

void DlgCounterPage::ShowPresses()
{
    QXLib::Str text;
    text.Format(L"Presses: %d", m_nPresses);
    SetDlgItemText(IDC_PRESSES, text);
}

} // namespace PageProg
