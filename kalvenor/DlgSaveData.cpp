// DlgSaveData: saving a job's results, its spectra and its CSV export.

#include "DlgSaveData.h"

#include "AutoPatienceDlg.h"
#include "KlvApp.h"
#include "KlvJobSave.h"
#include "KlvResultsCsv.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QueryDlg.h"

namespace {

constexpr UINT k_nHelpTopic = 2055;
constexpr UINT k_nStatusFourKeys = 10114;
constexpr UINT k_nStatusSixKeys = 10117;
constexpr UINT k_nStatusInit = 10115;
constexpr UINT k_nSavingText = 10248;
constexpr UINT k_nOverwriteQuestion = 2080;
constexpr UINT k_nOverwriteLabel = 2081;
constexpr UINT k_nCopyLabel = 2082;
constexpr UINT k_nCancelLabel = 10099;
// Reports of a save that did not wholly succeed, in general and on a full storage.
constexpr UINT k_nSaveFailed = 2110;
constexpr UINT k_nCsvFailed = 2111;
constexpr UINT k_nSpectraFailed = 2112;
constexpr UINT k_nSaveFailedFull = 2114;
constexpr UINT k_nCsvFailedFull = 2115;
constexpr UINT k_nSpectraFailedFull = 2116;

// The report of a save that failed in a step: a full storage is named as its cause.
UINT SaveReport(const KlvJobSave::Result& saved)
{
    const bool full = saved.error == ERROR_DISK_FULL;
    switch (saved.outcome) {
    case KlvJobSave::eCsvFailed:
        return full ? k_nCsvFailedFull : k_nCsvFailed;
    case KlvJobSave::eSpectraFailed:
        return full ? k_nSpectraFailedFull : k_nSpectraFailed;
    default:
        return full ? k_nSaveFailedFull : k_nSaveFailed;
    }
}
constexpr UINT k_nFolderFailed = 2117;
constexpr DWORD k_nBusyDelayMs = 2000;
constexpr std::uint32_t k_nAfterSaveMs = 500;

} // namespace

DlgSaveData::DlgSaveData(CWnd* parent)
    : KlvFileMgr(k_nCaptionId, eModeSave, 1, L"*.ccr", GetSavedResultsFolder(), eOptionDelete, parent, QXLib::Str())
{
    if (GetKlvApp()->IsRotavikEdition())
        SetDefaultName(KlvApp::GetSetupGroupName());
    else
        SetDefaultName(nullptr);
}

DlgSaveData::~DlgSaveData() = default;

bool DlgSaveData::ToolOnInitDialog() { return InitWithStatus(k_nStatusInit); }

QXLib::Str DlgSaveData::GetStatusText() { return KeypadStatusText(k_nStatusFourKeys, k_nStatusSixKeys); }

void DlgSaveData::ShowModeHelp() { ShowHelpId(k_nHelpTopic); }

bool DlgSaveData::FindFreeCopyName(const QXLib::Str& path, QXLib::Str& freePath)
{
    QXLib::Str folder, name, extension;
    QXLib::FileSys::Split(path, folder, name, extension);
    freePath = QXLib::FileSys::Join(folder, name + L"." + extension);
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
    text.LoadStringW(k_nOverwriteQuestion);
    QueryDlg query;
    const int decision = query.DoModal(nullptr, GetKlvApp()->GetAppName(), text, k_nOverwriteLabel, k_nCopyLabel,
                                       k_nCancelLabel, QXDialog::k_nEmptyKeyText, eCancel);
    FocusList();
    QXLib::Str path;
    GetFilePath(path, name, eCurrentFolder);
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
    return results != nullptr && KlvResultsCsv::Write(*results, path);
}

bool DlgSaveData::MakeFolderOf(const QXLib::Str& path)
{
    const QXLib::Str folder = QXLib::FileSys::GetFolder(path);
    if (QXLib::FileSys::IsFolder(folder) || QXLib::FileSys::CreateFolder(folder))
        return true;
    QXLOG(2, "DlgSaveData: folder %s cannot be made", folder.ToLPCSTR());
    QXLib::Str text;
    text.LoadStringW(k_nFolderFailed);
    QueryDlg::MsgBox(QXLib::FmtStr(text.c_str(), folder.c_str()), MB_OK);
    FocusList();
    return false;
}

bool DlgSaveData::Save(const QXLib::Str& path)
{
    QXKlv::Results* results = GetKlvResults();
    if (!MakeFolderOf(path))
        return false;
    KlvJobSave::Result saved{KlvJobSave::eResultsFailed, ERROR_SUCCESS};
    {
        AutoPatienceDlg busy(this, k_nSavingText, k_nBusyDelayMs);
        if (results != nullptr)
            saved = KlvJobSave::Save(*results, path, [this](const QXLib::Str& at) { return ExportCsv(at); });
        if (saved.outcome == KlvJobSave::eResultsFailed) {
            busy.StopAndRestoreFocus();
            QueryDlg::MsgBoxId(SaveReport(saved), MB_OK);
            FocusList();
            return false;
        }
    }
    if (saved.outcome != KlvJobSave::eSaved)
        QueryDlg::MsgBoxId(SaveReport(saved), MB_OK);
    QXLib::Plat::Instance()->Sleep(k_nAfterSaveMs);
    return true;
}

int DlgSaveData::DoFileAction(const QXLib::Str& path)
{
    QXLOG_BLOCK("DlgSaveData::DoFileAction");
    if (!Save(path))
        return 0; // the job stays on this page
    GoBack();
    return 1;
}
