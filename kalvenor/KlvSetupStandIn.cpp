/*
 * Takes the first ".ccs" file that is not a folder, in the sorted list's order. It loads that file
 * into the current results, clears the results' temporary files and builds the results page.
 */
#include "KlvSetupStandIn.h"

#include "DlgMeasurementResults.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "QueryDlg.h"
#include "ToolView.h"

namespace KlvSetupStandIn {

ToolDialog* OpenFirstSetup(const QXLib::Str& folder)
{
    int count = 0;
    WIN32_FIND_DATA* files = QXFileMgr::GetSortedFileList(QXLib::FileSys::Join(folder, L"*.ccs"), count);
    QXLib::Str path;
    // The loop stops at the first entry that is not a directory. The list is freed before the path
    // is used.
    for (int i = 0; i < count && path.IsEmpty(); ++i)
        if (!(files[i].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            path = QXLib::FileSys::Join(folder, files[i].cFileName);
    QXFileMgr::FreeFileList(files);

    QXKlv::Results* results = GetKlvResults();
    QXKlv::Setup setup;
    // A folder with no setup gives code 1, which shows the load-failed message like an unreadable
    // file. Codes 2 and 3 show the version message, and a missing results object also shows
    // load-failed.
    const int code = path.IsEmpty() ? 1 : setup.LoadFromFile(path);
    if (!results || code != 0) {
        QueryDlg::MsgBoxId(code == 2 || code == 3 ? KlvIds::IDS_SETUP_VERSION : KlvIds::IDS_SETUP_LOAD_FAILED, MB_OK);
        return nullptr;
    }
    QXKlv::Results::DeleteTempFiles(results->GetTempFilesFolder());
    results->SetSetup(setup);
    CtlMeasResults::ResetTextSwitch();
    return new DlgMeasurementResults(ToolView::GetToolView());
}

} // namespace KlvSetupStandIn
