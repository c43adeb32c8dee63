/*
 * Shows one stored FRF result file for review, from which the user can step to the previous or
 * next valid .csv file in the same folder, open the setup, start a measurement or leave. The
 * folder's sorted file list is fetched in the constructor and freed in the destructor. A step
 * finds the current file in that list by name, then walks to a neighbour. Each step, like every
 * other page change, hands over to a newly created page. The previous and next keys show only when
 * such a neighbour exists.
 */
#include "DlgReview.h"

#include <algorithm>
#include <iterator>

#include "FRFDoc.h"
#include "FRFStringIds.h"
#include "FRFPages.h"
#include "FRFParams.h"
#include "FRFScaledResult.h"
#include "FRFStartCheck.h"
#include "PageHandOver.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

namespace {

const QXDialog::KeyInfo k_aKeys[] = {
    {0, DlgReview::eSetUp, 2, true, true, IDS_MENU_SET_UP},
    {1, DlgReview::eReviewViewOptions, 2, true, true, IDS_KEY_VIEW},
    {2, DlgReview::ePreviousFile, 2, true, true, IDS_KEY_PREVIOUS_FILE},
    {3, DlgReview::eNextFile, 2, true, true, IDS_KEY_NEXT_FILE},
    {4, DlgReview::eStartMeasurement, 2, true, true, IDS_MENU_START},
    {5, DlgReview::eExitReview, 2, true, true, IDS_KEY_BACK},
    {0, DlgReview::eSetUp, 1, true, true, IDS_MENU_SET_UP},
    {1, DlgReview::eReviewViewOptions, 1, true, true, IDS_KEY_VIEW},
    {100, DlgReview::ePreviousFile, 1, true, true, IDS_KEY_PREVIOUS_FILE},
    {103, DlgReview::eNextFile, 1, true, true, IDS_KEY_NEXT_FILE},
    {2, DlgReview::eStartMeasurement, 1, true, true, IDS_MENU_START},
    {3, DlgReview::eExitReview, 1, true, true, IDS_KEY_BACK},
};

QXLib::Str NameOfPath(const QXLib::Str& path)
{
    // The text after the last backslash, or the whole path when it has none.
    const std::wstring text(static_cast<const wchar_t*>(path));
    const size_t slash = text.rfind(L'\\');
    return QXLib::Str(slash == std::wstring::npos ? text.c_str() : text.c_str() + slash + 1);
}

QXLib::Str FolderOfPath(const QXLib::Str& path)
{
    // The text up to and including the last backslash, or empty, so folder plus name rebuilds the
    // path.
    const std::wstring text(static_cast<const wchar_t*>(path));
    const size_t slash = text.rfind(L'\\');
    return QXLib::Str(slash == std::wstring::npos ? L"" : text.substr(0, slash + 1).c_str());
}

} // namespace

DlgReview::DlgReview(UINT titleId, const QXLib::Str& path, CWnd* parent) : DlgDisplay(titleId, parent), m_strPath(path)
{
    m_pFileList = QXFileMgr::GetSortedFileList(GetFilePattern(), m_nFileCount);
    SetKeyInfoMap(static_cast<int>(std::size(k_aKeys)), k_aKeys);
}

DlgReview::~DlgReview()
{
    if (m_pFileList)
        QXFileMgr::FreeFileList(m_pFileList);
}

// Only .csv files in the reviewed file's folder are listed.
QXLib::Str DlgReview::GetFilePattern() const { return FolderOfPath(m_strPath) + QXLib::Str(L"*.csv"); }

QXLib::Str DlgReview::GetFileTitle() const
{
    // The name without its last extension, so "run1.csv" gives "run1".
    const std::wstring name(static_cast<const wchar_t*>(NameOfPath(m_strPath)));
    const size_t dot = name.rfind(L'.');
    return QXLib::Str(dot == std::wstring::npos ? name.c_str() : name.substr(0, dot).c_str());
}

bool DlgReview::ToolOnInitDialog()
{
    m_strAlternateStatus = GetFileTitle();
    DlgDisplay::ToolOnInitDialog();
    QXLib::Str caption;
    caption.LoadStringW(m_nTitleId);
    SetCaption(caption);
    // Each check scans the file list for a valid neighbour.
    const bool hasPrevious = !GetPreviousFile().IsEmpty();
    const bool hasNext = !GetNextFile().IsEmpty();
    ChangeKeyInfoMap(ePreviousFile, hasPrevious ? BUTTON_VISIBLE : BUTTON_HIDDEN,
                     hasPrevious ? BUTTON_ENABLED : BUTTON_DISABLED, IDS_KEY_PREVIOUS_FILE);
    ChangeKeyInfoMap(eNextFile, hasNext ? BUTTON_VISIBLE : BUTTON_HIDDEN, hasNext ? BUTTON_ENABLED : BUTTON_DISABLED,
                     IDS_KEY_NEXT_FILE);
    return false;
}

// The magnitude where the stored coherence is above the good level, by the measurement's rule.
void DlgReview::StoreGoodCoherenceMag()
{
    const FRFParams& params = GetParams();
    // The loop is bounded by both the response channels and the document's channels.
    for (int r = 0; r < params.GetNumResponseChannels() && r < FRFDoc::k_nNumChannels; ++r) {
        QXLib::Array<long>& good = m_aanGoodCoherence[r];
        // The result is sized to the magnitude and zeroed, and only the first n points are filled.
        // Points beyond the coherence data therefore stay 0.
        good.SetNumElements(m_pDoc->GetMagnitude(r).GetNumElements());
        good.FillWith(0);
        const int n = std::min(good.GetNumElements(), m_pDoc->GetCoherence(r).GetNumElements());
        FRFScaled::GoodCoherenceMagnitude(m_pDoc->GetMagnitude(r).GetBufferPtrRO(),
                                          m_pDoc->GetCoherence(r).GetBufferPtrRO(), m_pDoc->GetCoherenceScale(r), n,
                                          params.m_nGoodCoherence, good.GetBufferPtr());
    }
}

bool DlgReview::StartAcquisitionRun()
{
    QXLOG(0, "StartAcquisition() for review? nothing to do!");
    // No acquisition runs; the document already holds the loaded file's results, which are shown
    // at once.
    m_pDoc = ToolView::GetDoc<FRFDoc>();
    m_measurement.SetDataShown(true);
    StoreGoodCoherenceMag();
    DisplayTraces(2);
    SetStatus(-1);
    return true;
}

QXLib::Str DlgReview::StepFile(int direction)
{
    const QXLib::Str name = NameOfPath(m_strPath);
    int current = -1;
    for (int i = 0; i < m_nFileCount; ++i) {
        // Names compare without case. When the current file is not in the list there is no
        // neighbour, and an empty string is returned.
        if (QXLib::Str(m_pFileList[i].cFileName).CompareNoCase(name) == 0) {
            current = i;
            break;
        }
    }
    if (current < 0)
        return QXLib::Str();
    const QXLib::Str folder = FolderOfPath(m_strPath);
    // Invalid data files are skipped. For example, direction -1 from index 3 tries 2, 1 and 0, and
    // an empty string means none was found.
    for (int i = current + direction; i >= 0 && i < m_nFileCount; i += direction) {
        if (QXFileMgr::IsValidDataFile(folder, m_pFileList[i].cFileName))
            return folder + QXLib::Str(m_pFileList[i].cFileName);
    }
    return QXLib::Str();
}

QXLib::Str DlgReview::GetNextFile() { return StepFile(1); }

QXLib::Str DlgReview::GetPreviousFile() { return StepFile(-1); }

void DlgReview::OnSkey(KeyID key)
{
    switch (key) {
    case eExitReview: ExitDialog(); break;
    case eNextFile: LoadFile(GetNextFile()); break;
    case ePreviousFile: LoadFile(GetPreviousFile()); break;
    case eReviewViewOptions: ShowViewOptions(); break;
    case eSetUp: OpenSetup(); break;
    case eStartMeasurement: StartMeasurement(); break;
    default: break;
    }
}

// Another stored file as a new review; a file that cannot be read leaves this page and says so.
void DlgReview::LoadFile(const QXLib::Str& path)
{
    // An empty path means there is no neighbour, so nothing happens.
    if (path.IsEmpty())
        return;
    FRFDoc* doc = ToolView::GetDoc<FRFDoc>();
    if (!doc->LoadDataFile(path)) {
        QueryDlg::MsgBoxId(IDS_FILE_SKIPPED, MB_OK);
        return;
    }
    // Automatic settings are cleared before the new file's page takes over.
    GetParams().ClearAutoSettings();
    HandOverPage(this, FRFPages::CreateReviewPage(GetParent(), m_nTitleId, path), "Error changing to new page");
}

void DlgReview::OpenSetup()
{
    // The shown results are cleared before the setup page opens.
    ToolView::GetDoc<FRFDoc>()->ClearResults();
    HandOverPage(this, FRFPages::CreateSetupPage(GetParent(), QXLib::Str()), "Error changing to new page");
}

void DlgReview::StartMeasurement()
{
    // The measurement page opens only when the start is confirmed.
    if (FRFConfirmStart(GetParams()))
        HandOverPage(this, FRFPages::CreateDisplayPage(GetParent(), IDS_MEASUREMENT_TITLE),
                     "Error changing to new page");
}

namespace FRFPages {

ToolDialog* CreateReviewPage(CWnd* parent, unsigned titleId, const QXLib::Str& path)
{
    return new DlgReview(titleId, path, parent);
}

} // namespace FRFPages

} // namespace FRFTool
