// DlgSaveData: saving a job's results, its spectra and its CSV export.

#include "DlgSaveData.h"

#include "AutoPatienceDlg.h"
#include "KlvApp.h"
#include "KlvIds.h"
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

constexpr DWORD k_nBusyDelayMs = 2000;
constexpr std::uint32_t k_nAfterSaveMs = 500;

} // namespace

DlgSaveData::DlgSaveData(CWnd* parent)
    : KlvFileMgr(IDS_SAVE_CAPTION, eModeSave, 1, L"*.ccr", GetSavedResultsFolder(), eOptionDelete, parent, QXLib::Str())
{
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

bool DlgSaveData::Save(const QXLib::Str& path)
{
    QXKlv::Results* results = GetKlvResults();
    UINT problem = 0;
    {
        AutoPatienceDlg busy(this, IDS_SAVING, k_nBusyDelayMs);
        if (results == nullptr || !results->SaveToFile(path, nullptr)) {
            QXLOG(2, "DlgSaveData: results not saved to %s", path.ToLPCSTR());
            busy.StopAndRestoreFocus();
            QueryDlg::MsgBoxId(IDS_SAVE_FAILED, MB_OK);
            FocusList();
            return false;
        }
        if (!results->ExportTempFiles(path))
            problem = IDS_SPECTRA_FAILED;
        if (results->IsCsvExport() && !ExportCsv(path))
            problem = IDS_CSV_FAILED;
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

namespace KlvPages {

ToolDialog* CreateSavePage(CWnd* parent) { return new DlgSaveData(parent); }

} // namespace KlvPages

} // namespace Kalvenor
