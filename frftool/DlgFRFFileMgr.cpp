/*
 * A file-manager page that saves or opens FRF setups and measurements, in one of four modes fixed
 * at construction, and then hands over to the next page. DoFileAction dispatches on the mode.
 * Saves first ask about overwriting any existing target, then run behind a busy dialog and keep
 * the system error to choose the failure message. Opens load the file, clear the remembered
 * automatic settings and go to the setup or review page, depending on whether the file is a valid
 * measurement CSV. The document's file name is set before the hand-over and restored if the
 * hand-over fails.
 */
#include "DlgFRFFileMgr.h"

#include <optional>

#include "AutoPatienceDlg.h"
#include "FRFDoc.h"
#include "FRFStringIds.h"
#include "FRFPages.h"
#include "FRFParams.h"
#include "PageHandOver.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXMtCsv.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

namespace {

QXLib::Str LoadText(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

// The delay passed to every busy dialog on this page.
constexpr DWORD k_nBusyDelayMs = 2000;

// Relies on the modes running contiguously from eSaveSetup to eReview.
bool IsKnownMode(int mode) { return mode >= DlgFRFFileMgr::eSaveSetup && mode <= DlgFRFFileMgr::eReview; }

} // namespace

DlgFRFFileMgr::DlgFRFFileMgr(int mode, int fileManagerMode, CWnd* parent, const QXLib::Str& initialName)
    : QXFileMgr(static_cast<UINT>(mode), fileManagerMode, 1, L"*.csv", ToolView::GetDoc<FRFDoc>()->GetDataFolder().Get(),
                eOptionCopy | eOptionDelete, parent, initialName),
      m_nMode(mode)
{
    // An unknown mode gets an empty status text.
    SetStatusText(IsKnownMode(mode) ? LoadText(IDS_FILES_STATUS) : QXLib::Str());
}

void DlgFRFFileMgr::DoDataExchange(CDataExchange* dx) { QXFileMgr::DoDataExchange(dx); }

// Save modes have status text only on platform types 3 and 5 and none elsewhere. Open modes use
// the six-key text on type 5 and the general text otherwise.
QXLib::Str DlgFRFFileMgr::GetStatusText()
{
    const int platform = QXLib::Plat::Instance()->GetPlatformType();
    switch (m_nMode) {
    case eSaveSetup:
    case eSaveMeasurement:
        if (platform == 3)
            return LoadText(IDS_FILES_SAVE_STATUS);
        return platform == 5 ? LoadText(IDS_FILES_SAVE_STATUS_SIX_KEYS) : QXLib::Str();
    case eOpenSetup:
    case eReview:
        return LoadText(platform == 5 ? IDS_FILES_OPEN_STATUS_SIX_KEYS : IDS_FILES_OPEN_STATUS);
    default:
        return QXLib::Str();
    }
}

void DlgFRFFileMgr::ShowModeHelp()
{
    // An unknown mode falls back to the application-name topic.
    UINT topic = IDS_APP_NAME;
    switch (m_nMode) {
    case eSaveSetup: topic = IDS_HELP_SAVE_SETUP; break;
    case eOpenSetup: topic = IDS_HELP_OPEN_SETUP; break;
    case eSaveMeasurement: topic = IDS_HELP_SAVE_MEASUREMENT; break;
    case eReview: topic = IDS_HELP_REVIEW; break;
    default: break;
    }
    ShowHelpId(topic);
}

// Anything that is not a valid measurement CSV is treated as a setup when opened.
bool DlgFRFFileMgr::IsMeasurementFile(const QXLib::Str& path) { return QXMtCsv::IsValidCsvFile(path); }

DlgFRFFileMgr::Overwrite DlgFRFFileMgr::AskOverwrite(const QXLib::Str& path)
{
    QXLib::Array<QXLib::Str> paths;
    paths.Append(path);
    return AskOverwrite(paths);
}

// Asks only once, at the first path that exists, and that answer covers every path. Yes writes, No
// declines, and any other answer counts as unanswered. When no path exists the files are written
// without asking.
DlgFRFFileMgr::Overwrite DlgFRFFileMgr::AskOverwrite(const QXLib::Array<QXLib::Str>& paths)
{
    for (int i = 0; i < paths.GetNumElements(); ++i) {
        if (!QXLib::FileSys::Exists(paths[i]))
            continue;
        const int answer = QueryDlg::MsgBoxId(IDS_OVERWRITE_QUESTION, MB_YESNO);
        FocusList();
        if (answer == IDYES)
            return Overwrite::eWrite;
        return answer == IDNO ? Overwrite::eDeclined : Overwrite::eUnanswered;
    }
    return Overwrite::eWrite;
}

// Resolves the name in the current folder and runs the same action as choosing that file.
int DlgFRFFileMgr::OverwriteFile(const QXLib::Str& name)
{
    QXLib::Str path;
    GetFilePath(path, name, eCurrentFolder);
    return DoFileAction(path);
}

void DlgFRFFileMgr::Report(UINT textId)
{
    QueryDlg::MsgBoxId(textId, MB_OK);
    FocusList();
}

// Only a failure is reported; an unanswered overwrite quietly returns false.
bool DlgFRFFileMgr::Succeeded(Saved saved)
{
    if (saved == Saved::eFailed)
        Report(SaveFailureText());
    return saved == Saved::eYes;
}

UINT DlgFRFFileMgr::SaveFailureText() const
{
    return m_nSaveError == ERROR_DISK_FULL ? IDS_STORAGE_FULL : IDS_SAVE_FAILED;
}

// A declined overwrite returns eFailed and an unanswered one eUnanswered, with nothing written in
// either case. The last error is cleared first so that only the save's own error is kept.
DlgFRFFileMgr::Saved DlgFRFFileMgr::SaveSetup(const QXLib::Str& path)
{
    m_nSaveError = ERROR_SUCCESS;
    const Overwrite answer = AskOverwrite(path);
    if (answer != Overwrite::eWrite)
        return answer == Overwrite::eDeclined ? Saved::eFailed : Saved::eUnanswered;
    AutoPatienceDlg busy(this, IDS_SAVING, k_nBusyDelayMs);
    ::SetLastError(ERROR_SUCCESS);
    const bool saved = ToolView::GetDoc<FRFDoc>()->SaveSetupFile(path);
    m_nSaveError = saved ? ERROR_SUCCESS : ::GetLastError();
    return saved ? Saved::eYes : Saved::eFailed;
}

// Every response channel's file is written; any that fails makes the save a failure.
DlgFRFFileMgr::Saved DlgFRFFileMgr::SaveMeasurement(const QXLib::Str& path)
{
    m_nSaveError = ERROR_SUCCESS;
    FRFParams& params = GetParams();
    QXLib::Array<QXLib::Str> names;
    for (int c = 0; c < params.GetNumResponseChannels(); ++c)
        names.Append(FRFDoc::BuildSaveFileName(c, path));
    const Overwrite answer = AskOverwrite(names);
    if (answer != Overwrite::eWrite)
        return answer == Overwrite::eDeclined ? Saved::eFailed : Saved::eUnanswered;
    AutoPatienceDlg busy(this, IDS_SAVING, k_nBusyDelayMs);
    FRFDoc* doc = ToolView::GetDoc<FRFDoc>();
    bool allSaved = true;
    for (int c = 0; c < names.GetNumElements(); ++c) {
        ::SetLastError(ERROR_SUCCESS);
        if (!doc->SaveDataFile(c, names[c])) {
            // Only the first channel's error is kept for the message; the remaining channels are
            // still attempted.
            if (m_nSaveError == ERROR_SUCCESS)
                m_nSaveError = ::GetLastError();
            QXLOG(2, L"Channel %d not saved to '%s' (0x%08X)", c, static_cast<const wchar_t*>(names[c]),
                  static_cast<unsigned>(m_nSaveError));
            allSaved = false;
        }
    }
    // The auto number advances even when some channels failed.
    params.IncrementAutoNumber();
    return allSaved ? Saved::eYes : Saved::eFailed;
}

bool DlgFRFFileMgr::OpenFile(const QXLib::Str& path, ToolDialog*& next, bool& isSetup)
{
    bool loaded = false;
    {
        // The busy dialog is scoped to the load alone, so it closes before the next page is
        // created.
        AutoPatienceDlg busy(this, IDS_LOADING, k_nBusyDelayMs);
        loaded = ToolView::GetDoc<FRFDoc>()->LoadDataFile(path);
    }
    if (!loaded)
        return false;
    // The remembered automatic values belong to the set just replaced.
    GetParams().ClearAutoSettings();
    isSetup = !IsMeasurementFile(path);
    next = isSetup ? FRFPages::CreateSetupPage(GetParent(), QXLib::FileSys::GetFileTitle(path))
                   : FRFPages::CreateReviewPage(GetParent(), eReview, path);
    return true;
}

// Always returns 0. A saved setup leads to the setup page named after the file, and a saved
// measurement leads to the main menu. Failures are reported and stay on this page.
int DlgFRFFileMgr::DoFileAction(const QXLib::Str& path)
{
    ToolDialog* next = nullptr;
    bool openedSetup = false;
    switch (m_nMode) {
    case eSaveSetup:
        if (!Succeeded(SaveSetup(path)))
            return 0;
        next = FRFPages::CreateSetupPage(GetParent(), QXLib::FileSys::GetFileTitle(path));
        break;
    case eOpenSetup:
    case eReview:
        if (!OpenFile(path, next, openedSetup)) {
            Report(IDS_LOAD_FAILED);
            return 0;
        }
        break;
    case eSaveMeasurement:
        if (!Succeeded(SaveMeasurement(path)))
            return 0;
        next = FRFPages::CreateMainMenu(GetParent());
        break;
    default:
        QXLOG(2, "Unknown file dialog ID %d -- no action taken", m_nMode);
        return 0;
    }
    if (next == nullptr)
        return 0;
    // A setup opened here is offered again as the name of its next save.
    FRFDoc* doc = ToolView::GetDoc<FRFDoc>();
    const QXLib::Str previousName = doc->GetFileName();
    // Only an opened setup keeps its title as the document name; saves and reviews clear the name.
    doc->SetFileName(openedSetup ? QXLib::FileSys::GetFileTitle(path) : QXLib::Str());
    if (!HandOverPage(this, next, "Error changing to new page"))
        doc->SetFileName(previousName);
    return 0;
}

int DlgFRFFileMgr::GoBack()
{
    // Save modes go back to the setup page with no name; open modes go back to the main menu.
    ToolDialog* next = m_nMode == eSaveSetup || m_nMode == eSaveMeasurement
                           ? FRFPages::CreateSetupPage(GetParent(), QXLib::Str())
                           : FRFPages::CreateMainMenu(GetParent());
    HandOverPage(this, next, "Error changing to new page");
    return 0;
}

// A path that finds nothing returns false. Folders are deleted with the busy dialog shown only for
// a single delete. A single delete removes only .csv files, while a bulk delete removes any file.
bool DlgFRFFileMgr::DeletePath(const QXLib::Str& path, bool bBulk)
{
    if (QXLib::FileFind::Find(path).GetNumElements() == 0)
        return false;
    if (QXLib::FileSys::IsFolder(path)) {
        std::optional<AutoPatienceDlg> busy;
        if (!bBulk)
            busy.emplace(this, IDS_DELETING, k_nBusyDelayMs);
        return QXLib::FileSys::DeleteFolder(path, true);
    }
    if (!bBulk && QXLib::FileSys::GetExtension(path).CompareNoCase(L"csv") != 0)
        return false;
    return QXLib::FileSys::DeleteFile(path);
}

bool DlgFRFFileMgr::CanCopy(const QXLib::Str& path)
{
    // Works on a copy, so the caller's path is unchanged. Copying is allowed only when the path is
    // not redirected to storage.
    QXLib::Str copy = path;
    return !RedirectToStorage(copy);
}

namespace FRFPages {

// The caller takes the new page; the factories differ only in mode, save or open, and the initial
// name.
ToolDialog* CreateSetupSaver(CWnd* parent, const QXLib::Str& name)
{
    return new DlgFRFFileMgr(DlgFRFFileMgr::eSaveSetup, QXFileMgr::eModeSave, parent, name);
}

ToolDialog* CreateMeasurementSaver(CWnd* parent, const QXLib::Str& name)
{
    return new DlgFRFFileMgr(DlgFRFFileMgr::eSaveMeasurement, QXFileMgr::eModeSave, parent, name);
}

ToolDialog* CreateMeasurementBrowser(CWnd* parent)
{
    return new DlgFRFFileMgr(DlgFRFFileMgr::eReview, QXFileMgr::eModeOpen, parent, QXLib::Str());
}

} // namespace FRFPages

} // namespace FRFTool
