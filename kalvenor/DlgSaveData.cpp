// DlgSaveData: saving a job's results, its spectra and its CSV export.

#include "DlgSaveData.h"

#include "AutoPatienceDlg.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvJobSave.h"
#include "KlvPages.h"
#include "KlvResultsCsv.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

// The report of a save that failed in a step: a full storage is named as its cause.
UINT SaveReport(const KlvJobSave::Result& saved)
{
    // Example: eSpectraFailed with ERROR_DISK_FULL gives IDS_SPECTRA_FAILED_FULL. eResultsFailed
    // and any outcome not listed get the general save text.
    const bool full = saved.error == ERROR_DISK_FULL;
    switch (saved.outcome) {
    case KlvJobSave::eCsvFailed:
        return full ? IDS_CSV_FAILED_FULL : IDS_CSV_FAILED;
    case KlvJobSave::eSpectraFailed:
        return full ? IDS_SPECTRA_FAILED_FULL : IDS_SPECTRA_FAILED;
    default:
        return full ? IDS_SAVE_FAILED_FULL : IDS_SAVE_FAILED;
    }
}

// The busy box's delay, and a pause after a save before the page is left.
constexpr DWORD k_nBusyDelayMs = 2000;
constexpr std::uint32_t k_nAfterSaveMs = 500;

} // namespace

DlgSaveData::DlgSaveData(CWnd* parent)
    : KlvFileMgr(IDS_SAVE_CAPTION, eModeSave, 1, L"*.ccr", GetSavedResultsFolder(), eOptionDelete, parent, QXLib::Str())
{
    // The IsRotavikEdition edition offers the setup group name as the default file name; other
    // editions offer none.
    if (GetKlvApp()->IsRotavikEdition())
        SetDefaultName(KlvApp::GetSetupGroupName());
    else
        SetDefaultName(nullptr);
}

DlgSaveData::~DlgSaveData() = default;

bool DlgSaveData::ToolOnInitDialog() { return InitWithStatus(IDS_FILES_STATUS); }

QXLib::Str DlgSaveData::GetStatusText() { return KeypadStatusText(IDS_SAVE_STATUS, IDS_SAVE_STATUS_SIX_KEYS); }

void DlgSaveData::ShowModeHelp() { ShowHelpId(IDS_SAVE_HELP_TOPIC); }

bool DlgSaveData::FindFreeCopyName(const QXLib::Str& path, QXLib::Str& freePath)
{
    QXLib::Str folder, name, extension;
    QXLib::FileSys::Split(path, folder, name, extension);
    freePath = QXLib::FileSys::Join(folder, name + L"." + extension);
    // Tries the path itself, then name(2).ext, name(3).ext and so on. Example: with report.ccr and
    // report(2).ccr taken, freePath is report(3).ccr. Returns false once n passes
    // k_nMaxCopyNumber.
    for (int n = 2; QXLib::FileSys::Exists(freePath); ++n) {
        if (n > k_nMaxCopyNumber)
            return false;
        freePath = QXLib::FileSys::Join(folder, name + QXLib::FmtStr(L"(%d).", n) + extension);
    }
    return true;
}

int DlgSaveData::OverwriteFile(const QXLib::Str& name)
{
    QXLib::Str text;
    text.LoadStringW(IDS_RESULTS_EXIST);
    QueryDlg query;
    const int decision = query.DoModal(nullptr, GetKlvApp()->GetAppName(), text, IDS_KEY_REPLACE, IDS_KEY_NEW_COPY,
                                       IDS_KEY_CANCEL, QXDialog::k_nEmptyKeyText, eCancel);
    // Focus goes back to the file list before any answer is acted on.
    FocusList();
    QXLib::Str path;
    GetFilePath(path, name, eCurrentFolder);
    // Returns DoFileAction's 1 or 0. A cancel, no free copy name or an unknown answer returns 0
    // and the page stays.
    switch (decision) {
    case eOverwrite:
        return DoFileAction(path);
    case eNumberedCopy: {
        QXLib::Str copy;
        if (!FindFreeCopyName(path, copy)) {
            QXLOG(2, "DlgSaveData::OverwriteFile Too many files with same name!");
            return 0;
        }
        return DoFileAction(copy);
    }
    case eCancel:
        return 0;
    default:
        QXLOG(2, "DlgSaveData::OverwriteFile nDecision=%d", decision);
        return 0;
    }
}

bool DlgSaveData::ExportCsv(const QXLib::Str& path)
{
    QXKlv::Results* results = GetKlvResults();
    // Without results there is nothing to export, and the CSV step fails.
    return results != nullptr && KlvResultsCsv::Write(*results, path);
}

bool DlgSaveData::MakeFolderOf(const QXLib::Str& path)
{
    const QXLib::Str folder = QXLib::FileSys::GetFolder(path);
    // An existing folder or one made now passes. Otherwise the failure is logged and shown with
    // the folder's name.
    if (QXLib::FileSys::IsFolder(folder) || QXLib::FileSys::CreateFolder(folder))
        return true;
    QXLOG(2, "DlgSaveData: folder %s cannot be made", folder.ToLPCSTR());
    QXLib::Str text;
    text.LoadStringW(IDS_FOLDER_FAILED);
    QueryDlg::MsgBox(QXLib::FmtStr(text.c_str(), folder.c_str()), MB_OK);
    FocusList();
    return false;
}

bool DlgSaveData::Save(const QXLib::Str& path)
{
    QXKlv::Results* results = GetKlvResults();
    if (!MakeFolderOf(path))
        return false;
    // Starts as a results failure, so a missing results object is reported like a failed results
    // write.
    KlvJobSave::Result saved{KlvJobSave::eResultsFailed, ERROR_SUCCESS};
    {
        AutoPatienceDlg busy(this, IDS_SAVING, k_nBusyDelayMs);
        if (results != nullptr)
            saved = KlvJobSave::Save(*results, path, [this](const QXLib::Str& at) { return ExportCsv(at); });
        if (saved.outcome == KlvJobSave::eResultsFailed) {
            // A results failure is reported while still inside the busy box's scope, after
            // stopping it, and keeps the job on this page.
            busy.StopAndRestoreFocus();
            QueryDlg::MsgBoxId(SaveReport(saved), MB_OK);
            FocusList();
            return false;
        }
    }
    // A later step's failure (CSV or spectra) is reported after the busy box closes, yet the save
    // still counts as done and the page is left.
    if (saved.outcome != KlvJobSave::eSaved)
        QueryDlg::MsgBoxId(SaveReport(saved), MB_OK);
    QXLib::Plat::Instance()->Sleep(k_nAfterSaveMs);
    return true;
}

int DlgSaveData::DoFileAction(const QXLib::Str& path)
{
    QXLOG_BLOCK("DlgSaveData::DoFileAction");
    // On success the page goes back and reports 1.
    if (!Save(path))
        return 0; // the job stays on this page
    GoBack();
    return 1;
}

namespace KlvPages {

ToolDialog* CreateSavePage(CWnd* parent) { return new DlgSaveData(parent); }

} // namespace KlvPages

} // namespace Kalvenor
