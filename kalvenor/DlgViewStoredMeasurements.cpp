// DlgViewStoredMeasurements: browsing, reviewing and (Rotavik) resuming saved results.

#include "DlgViewStoredMeasurements.h"

#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvJobData.h"
#include "KlvJobStart.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXLibLog.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;

namespace {

} // namespace

// Lists "*.ccr" files of the saved-results folder, with copy and delete. initialName preselects a
// file.
DlgViewStoredMeasurements::DlgViewStoredMeasurements(CWnd* parent, const QXLib::Str& initialName)
    : KlvFileMgr(IDS_STORED_CAPTION, eModeOpen, 1, L"*.ccr", GetSavedResultsFolder(), eOptionCopy | eOptionDelete,
                 parent, initialName)
{
    if (GetKlvApp()->IsRotavikEdition())
        ShowResumeKey(true);
}

DlgViewStoredMeasurements::~DlgViewStoredMeasurements() = default;

// The help key's slot is relabelled as the resume key. Hiding it hides help as well.
void DlgViewStoredMeasurements::ShowResumeKey(bool bVisible)
{
    ChangeKeyInfoMap(eKeyHelp, bVisible ? BUTTON_VISIBLE : BUTTON_HIDDEN, BUTTON_ENABLED, IDS_KEY_RESUME);
}

bool DlgViewStoredMeasurements::ToolOnInitDialog() { return InitWithStatus(IDS_FILES_STATUS); }

QXLib::Str DlgViewStoredMeasurements::GetStatusText()
{
    return KeypadStatusText(IDS_STORED_STATUS, IDS_STORED_STATUS_SIX_KEYS);
}

// Always reports the action as handled, whatever the hand-over did.
int DlgViewStoredMeasurements::DoFileAction(const QXLib::Str& path)
{
    HandOverPage(this, KlvPages::CreateReview(ToolView::GetToolView(), path));
    return 1;
}

void DlgViewStoredMeasurements::ShowModeHelp()
{
    if (GetKlvApp()->IsRotavikEdition())
        Resume();
    else
        ShowHelpId(IDS_STORED_HELP_TOPIC);
}

// In the Rotavik edition the resume key follows the action key's visibility. Its text and the
// buttons are then redrawn.
void DlgViewStoredMeasurements::UpdateActionKey(bool bVisible)
{
    QXFileMgr::UpdateActionKey(bVisible);
    if (GetKlvApp()->IsRotavikEdition()) {
        ShowResumeKey(bVisible);
        InfoMapToButtonText();
        UpdateButtons();
    }
}

void DlgViewStoredMeasurements::ResumeFailed()
{
    QXLOG(2, "Failed to resume measurement.");
    GoBack();
}

void DlgViewStoredMeasurements::Resume()
{
    QXLOG_BLOCK("DlgViewStoredMeasurements::Resume");
    // A resume needs job information to be set first; otherwise the page returns to the main menu.
    if (!KlvJobData::IsJobSet()) {
        QXLOG(2, "Job info not set!");
        ResumeFailed();
        return;
    }
    QXKlv::Results* results = GetKlvResults();
    QXLib::Str path;
    GetSelectedPath(path);
    // A missing results object or an empty selection counts as load error -1, so every failure
    // takes the same path.
    const int loaded = results != nullptr && !path.IsEmpty() ? results->LoadFromFile(path) : -1;
    if (loaded != 0) {
        QXLOG(2, "Failed to load results:%s, ErrCode:%d", path.ToLPCSTR(), loaded);
        ResumeFailed();
        return;
    }
    // A new job on the file's setup: the take-over clears the values, the operator ID stays.
    const QXLib::Str setupPath = results->GetSetupLocation();
    // When the setup cannot be opened, the failure is only logged and this page stays.
    if (!KlvJobStart::OpenSetup(this, setupPath))
        QXLOG(0, "Failed to load setup:%s, ErrCode:%d", setupPath.ToLPCSTR(), 0);
}

namespace KlvPages {

// The stored-results page starts with no file preselected.
ToolDialog* CreateStoredResults(CWnd* parent) { return new DlgViewStoredMeasurements(parent, QXLib::Str()); }

} // namespace KlvPages

} // namespace Kalvenor
