// DlgReviewMeasurements: a saved job shown read-only.

#include "DlgReviewMeasurements.h"

#include <iterator>

#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvLoadFailure.h"
#include "KlvPages.h"
#include "KlvResultsCsv.h"
#include "PageHandOver.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

using D = DlgReviewMeasurements;
constexpr int S = QXDialog::KEYMAP_SIX_KEYS;
constexpr int F = QXDialog::KEYMAP_FOUR_KEYS;

// Eight commands for each layout: a print command, and no skip, save or help commands. Graphics
// and table share one key position in each layout.
const QXDialog::KeyInfo kReviewKeys[] = {
    {5, D::eCmdExit, S, true, true, IDS_KEY_BACK},
    {2, D::eCmdGraphics, S, true, true, IDS_KEY_GRAPHICS},
    {2, D::eCmdTable, S, false, true, IDS_KEY_TABLE},
    {4, D::eCmdPrint, S, true, true, IDS_KEY_PRINT},
    {100, D::eCmdBandsLeft, S, true, true, IDS_KEY_BANDS_LEFT},
    {105, D::eCmdBandsRight, S, true, true, IDS_KEY_BANDS_RIGHT},
    {103, D::eCmdBrighter, S, false, false, IDS_KEY_BRIGHTER},
    {102, D::eCmdDarker, S, false, false, IDS_KEY_DARKER},
    {3, D::eCmdExit, F, true, true, IDS_KEY_BACK},
    {0, D::eCmdGraphics, F, true, true, IDS_KEY_GRAPHICS},
    {0, D::eCmdTable, F, false, true, IDS_KEY_TABLE},
    {2, D::eCmdPrint, F, true, true, IDS_KEY_PRINT},
    {100, D::eCmdBandsLeft, F, true, true, IDS_KEY_BANDS_LEFT},
    {103, D::eCmdBandsRight, F, true, true, IDS_KEY_BANDS_RIGHT},
    {102, D::eCmdBrighter, F, false, false, IDS_KEY_BRIGHTER},
    {101, D::eCmdDarker, F, false, false, IDS_KEY_DARKER},
};

QXLib::Str Text(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace

DlgReviewMeasurements::DlgReviewMeasurements(CWnd* pParent, const QXLib::Str& strFileName)
    : DlgMeasurementResults(pParent), m_strFileName(strFileName)
{
    // Installs the review table, which is set after the results page's constructor has run.
    SetKeyInfoMap(static_cast<int>(std::size(kReviewKeys)), kReviewKeys);
}

DlgReviewMeasurements::~DlgReviewMeasurements() = default;

int DlgReviewMeasurements::LoadForReview(QXKlv::Results& results, const QXLib::Str& fileName)
{
    // The file is read first into a separate Results on the same temp folder, so results stay
    // untouched until the file is known to load. Example: a probe load of 0 with a readable setup
    // reloads results on that setup and takes the CSV wish from them; an empty or unreadable setup
    // location copies the probe and keeps the wish as whether the CSV file exists.
    QXKlv::Results probe(results.GetTempFilesFolder());
    int loaded = probe.LoadFromFile(fileName);
    bool csvWanted = QXLib::FileSys::Exists(KlvResultsCsv::GetCsvPath(fileName));
    if (loaded == 0) {
        // The setup it was taken with supplies what the results file does not hold.
        QXKlv::Setup setup;
        if (!probe.GetSetupLocation().IsEmpty() && setup.LoadFromFile(probe.GetSetupLocation()) == 0) {
            loaded = results.LoadFromFileOnSetup(fileName, setup);
            csvWanted = results.IsCsvExport();
        } else {
            results = probe;
        }
    }
    // Any nonzero code, from the probe or from the load on the setup, empties results and skips
    // MakeAgree.
    if (loaded != 0) {
        QXLOG(2, "Results %s not loaded: %d", fileName.ToLPCSTR(), loaded);
        results.Clear();
        return loaded;
    }
    // A save that ended early may have left the export of other results beside this file.
    KlvResultsCsv::MakeAgree(results, fileName, csvWanted);
    return loaded;
}

bool DlgReviewMeasurements::ToolOnInitDialog()
{
    QXKlv::Results* results = GetKlvResults();
    // No results object counts as a failed load with code -1.
    const int loaded = results != nullptr ? LoadForReview(*results, m_strFileName) : -1;
    // The base page is built even after a failed load, so the report and the exit below run on an
    // initialised page. The title is set after it so the base does not replace it.
    DlgMeasurementResults::ToolOnInitDialog();
    SetWindowText(Text(IDS_REVIEW_TITLE));
    if (loaded != 0) {
        KlvLoadFailure::Show(loaded, m_strFileName);
        DispatchFunctionKey(eCmdExit); // back to the browser once initialised
    }
    return false;
}

QXLib::Str DlgReviewMeasurements::GetCaption() const
{
    const QXKlv::Results* results = GetKlvResults();
    const QXLib::Str caption = results != nullptr ? MakeCaption(results->GetFileName()) : QXLib::Str();
    return caption.IsEmpty() ? ToolDialog::GetCaption() : caption;
}

QXLib::Str DlgReviewMeasurements::MakeCaption(const QXLib::Str& filePath)
{
    return QXLib::FileSys::GetFileTitle(filePath);
}

QXLib::Str DlgReviewMeasurements::GetStatusText() { return Text(IDS_REVIEW_STATUS); }

void DlgReviewMeasurements::OnSkey(KeyID command)
{
    switch (command) {
    // Exit is handled here so it reaches this class's ExitToMainMenu. Print is added, and every
    // other command falls to the results page.
    case eCmdExit:
        ExitToMainMenu();
        break;
    case eCmdPrint:
        PrintPage();
        break;
    default:
        DlgMeasurementResults::OnSkey(command);
        break;
    }
}

void DlgReviewMeasurements::PrintPage() { PrintScreen(); }

void DlgReviewMeasurements::ExitToMainMenu()
{
    HandOverPage(this, KlvPages::CreateStoredResults(ToolView::GetToolView()));
}

namespace KlvPages {

ToolDialog* CreateReview(CWnd* parent, const QXLib::Str& path) { return new DlgReviewMeasurements(parent, path); }

} // namespace KlvPages

} // namespace Kalvenor
