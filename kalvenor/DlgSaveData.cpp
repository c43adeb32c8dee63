// DlgSaveData: saving a job's results, its spectra and its CSV export.

#include "DlgSaveData.h"

#include "AutoPatienceDlg.h"
#include "KlvApp.h"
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
// Reports of a save that did not wholly succeed.
constexpr UINT k_nSaveFailed = 2110;
constexpr UINT k_nCsvFailed = 2111;
constexpr UINT k_nSpectraFailed = 2112;
constexpr UINT k_nFolderFailed = 2113;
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
    UINT problem = 0;
    {
        AutoPatienceDlg busy(this, k_nSavingText, k_nBusyDelayMs);
        if (results == nullptr || !results->SaveToFile(path, nullptr)) {
            QXLOG(2, "DlgSaveData: results not saved to %s", path.ToLPCSTR());
            busy.StopAndRestoreFocus();
            QueryDlg::MsgBoxId(k_nSaveFailed, MB_OK);
            FocusList();
            return false;
        }
        if (!results->ExportTempFiles(path))
            problem = k_nSpectraFailed;
        if (results->IsCsvExport() && !ExportCsv(path))
            problem = k_nCsvFailed;
    }
    if (problem != 0)
        QueryDlg::MsgBoxId(problem, MB_OK);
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
