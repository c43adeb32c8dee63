/*
 * A modal question. Yes and No end it with IDYES and IDNO, and digit keys add to a typed string
 * shown live. A one-second timer started at init counts seconds on screen. Timer ids other than
 * its own go to the base class.
 */
#include "DlgQuestion.h"

#include <iterator>

#include "PageProgResources.h"

namespace PageProg {

namespace {

constexpr UINT_PTR kSecondTimer = 1;

const QXDialog::KeyInfo kKeys[] = {
    {0, DlgQuestion::eYes, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_YES},
    {1, DlgQuestion::eNo, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_NO},
    {0, DlgQuestion::eYes, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_YES},
    {1, DlgQuestion::eNo, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_NO},
};

} // namespace

DlgQuestion::DlgQuestion(CWnd* parent) : QXDialog(IDD_QUESTION, parent, DLG_MODAL)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

BOOL DlgQuestion::QXOnInitDialog()
{
    SetTimer(kSecondTimer, 1000, nullptr);
    return TRUE;
}

void DlgQuestion::OnSkey(KeyID key)
{
    if (key == eYes)
        EndDialog(IDYES);
    else if (key == eNo)
        EndDialog(IDNO);
}

void DlgQuestion::OnDigitButton(int digit)
{
    // Digit 7 appends '7', and the whole typed string is shown again after each digit.
    m_strTyped += static_cast<wchar_t>(L'0' + digit);
    SetDlgItemText(IDC_TYPED, QXLib::Str(L"Typed: ") + m_strTyped);
}

void DlgQuestion::OnTimer(UINT_PTR id)
{
    // Only this dialog's own timer advances the seconds count.
    if (id != kSecondTimer) {
        QXDialog::OnTimer(id);
        return;
    }
    QXLib::Str text;
    text.Format(L"Seconds: %d", ++m_nSeconds);
    SetDlgItemText(IDC_SECONDS, text);
}

} // namespace PageProg
