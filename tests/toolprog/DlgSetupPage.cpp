/*
 * Implements the setup page. Its soft keys open a text entry, a yes/no box and a timed progress
 * dialog, or return to the main menu. Each action ends in ShowState, which rewrites all five
 * labels from the member fields. The page owns the progress dialog through m_pProgress and drives
 * it with its own timer. EndProgress is the teardown used before a new run, at 100 %, when the
 * dialog has vanished, and from OnDestroy.
 */
#include "DlgSetupPage.h"

#include <iterator>

#include "AlphaNumDlg.h"
#include "DlgMain.h"
#include "PageHandOver.h"
#include "QueryDlg.h"
#include "ToolProgIds.h"
#include "ToolProgText.h"

namespace ToolProg {

namespace {

using K = DlgSetupPage::Key;
constexpr int k6 = QXDialog::KEYMAP_SIX_KEYS;
constexpr int k4 = QXDialog::KEYMAP_FOUR_KEYS;

// Both layouts use the same keys; only Back moves, to the last slot (5 of six, 3 of four).
const QXDialog::KeyInfo kKeys[] = {
    {0, K::eKeyName, k6, true, true, IDS_NAME_KEY}, {1, K::eKeyAsk, k6, true, true, IDS_ASK_KEY},
    {2, K::eKeyRun, k6, true, true, IDS_RUN_KEY},   {5, K::eKeyBack, k6, true, true, IDS_BACK_KEY},
    {0, K::eKeyName, k4, true, true, IDS_NAME_KEY}, {1, K::eKeyAsk, k4, true, true, IDS_ASK_KEY},
    {2, K::eKeyRun, k4, true, true, IDS_RUN_KEY},   {3, K::eKeyBack, k4, true, true, IDS_BACK_KEY},
};

// Any result other than yes, no or cancel is shown as its number, e.g. 42 gives "42".
QXLib::Str AnswerText(int answer)
{
    switch (answer) {
    case IDYES: return Text(IDS_YES);
    case IDNO: return Text(IDS_NO);
    case IDCANCEL: return Text(IDS_CANCELLED);
    default: {
        QXLib::Str number;
        number.Format(L"%d", answer);
        return number;
    }
    }
}

} // namespace

DlgSetupPage::DlgSetupPage(CWnd* parent, const QXLib::Str& itemText, const QXLib::Str& setupPath)
    : ToolSetupDialog(IDD_SETUP, parent, DLG_PAGE), m_strItemText(itemText), m_strSetupPath(setupPath),
      m_strAnswer(Text(IDS_NONE))
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgSetupPage::~DlgSetupPage() = default;

bool DlgSetupPage::ToolOnInitDialog()
{
    const bool result = ToolSetupDialog::ToolOnInitDialog();
    SetCaption(m_strSetupPath);
    ShowState();
    return result;
}

void DlgSetupPage::OnSkey(KeyID key)
{
    switch (key) {
    case eKeyName: EnterName(); break;
    case eKeyAsk: AskAboutName(); break;
    case eKeyRun: StartProgress(); break;
    case eKeyBack: GoBack(); break;
    default: break;
    }
}

void DlgSetupPage::EnterName()
{
    AlphaNumDlg entry(this);
    // The current name is offered as the starting text; if the entry is not confirmed with OK, the
    // name stays unchanged.
    if (entry.DoModal(Text(IDS_TYPE_NAME), m_strName, QXDialog::k_nEmptyKeyText, this) == IDOK)
        m_strName = entry.GetText();
    ShowState();
}

void DlgSetupPage::AskAboutName()
{
    m_strAnswer = AnswerText(QueryDlg::MsgBox(TextWith(IDS_KEEP_NAME, m_strName), MB_YESNO));
    ShowState();
}

void DlgSetupPage::StartProgress()
{
    // Any running progress is ended first, so starting again restarts at 0 with one timer and one
    // dialog.
    EndProgress();
    m_nPercent = 0;
    m_pProgress = std::make_unique<PatienceDlg>(this);
    if (!m_pProgress->Create(this, Text(IDS_MEASUREMENT), Text(IDS_MEASURING), 0)) {
        // When Create fails, no timer is set and no dialog object is kept.
        m_pProgress.reset();
        return;
    }
    SetTimer(k_nProgressTimer, k_nProgressStepMs);
    ShowState();
}

void DlgSetupPage::OnTimer(UINT_PTR id)
{
    if (id == k_nProgressTimer)
        StepProgress();
    else
        ToolSetupDialog::OnTimer(id);
}

void DlgSetupPage::StepProgress()
{
    // A power cycle or a newer progress dialog may have ended ours.
    if (!m_pProgress || !::IsWindow(m_pProgress->m_hWnd)) {
        EndProgress();
        return;
    }
    // With a step of 25, four ticks reach 100 (25, 50, 75, 100), which is 2 s at 500 ms per tick.
    m_nPercent += k_nProgressStep;
    m_pProgress->SetProgress(static_cast<DWORD>(m_nPercent));
    ShowState();
    if (m_nPercent >= 100)
        EndProgress();
}

void DlgSetupPage::EndProgress()
{
    // KillTimer needs a window handle, so it is skipped when the page has none.
    if (m_hWnd)
        KillTimer(k_nProgressTimer);
    if (m_pProgress && ::IsWindow(m_pProgress->m_hWnd))
        m_pProgress->DestroyWindow();
    // The object is freed even when its window was already destroyed elsewhere.
    m_pProgress.reset();
}

void DlgSetupPage::OnPowerCycled()
{
    ++m_nPowerCycles;
    ShowState();
}

void DlgSetupPage::OnDestroy()
{
    // Progress is torn down before the base handles destruction, while m_hWnd is still valid for
    // KillTimer.
    EndProgress();
    ToolSetupDialog::OnDestroy();
}

void DlgSetupPage::GoBack() { HandOver(this, new DlgMain(GetParent())); }

void DlgSetupPage::ShowState()
{
    SetDlgItemText(IDC_SETUP_OF, TextWith(IDS_SETUP_OF, m_strItemText));
    SetDlgItemText(IDC_NAME, TextWith(IDS_NAME, m_strName));
    SetDlgItemText(IDC_ANSWER, TextWith(IDS_ANSWER, m_strAnswer));
    SetDlgItemText(IDC_PROGRESS, TextWith(IDS_PROGRESS, m_nPercent));
    SetDlgItemText(IDC_POWER_CYCLES, TextWith(IDS_POWER_CYCLES, m_nPowerCycles));
}

} // namespace ToolProg
