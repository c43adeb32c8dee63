/*
 * Shows the current results as a table and can show the machine picture in the same place instead.
 * Measurement rows come first, one per location and direction, followed by the process
 * measurements. Cell text and colours are produced on request by GetCellText, GetBandCellText and
 * GetRowStatus from the shared object that Results() returns. The fire key hands the selected row
 * to a measurement, running-speed or process-entry page. The soft keys skip rows, save, switch
 * between table and picture, scroll the band columns or leave with a confirmation. Switching to
 * the picture waits on a loader started during initialisation.
 */
#include "DlgMeasurementResults.h"

#include <cmath>
#include <iterator>

#include "AutoPatienceDlg.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvLoadFailure.h"
#include "KlvPages.h"
#include "PageHandOver.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

using D = DlgMeasurementResults;
constexpr int S = QXDialog::KEYMAP_SIX_KEYS;
constexpr int F = QXDialog::KEYMAP_FOUR_KEYS;

// Table shares the Graphics key position and starts hidden, and ShowKeys swaps the two. Brighter
// and darker are listed but never shown.
const QXDialog::KeyInfo kKeys[] = {
    {0, D::eCmdHelp, S, true, true, IDS_KEY_HELP},
    {5, D::eCmdExit, S, true, true, IDS_KEY_BACK},
    {2, D::eCmdGraphics, S, true, true, IDS_KEY_GRAPHICS},
    {2, D::eCmdTable, S, false, true, IDS_KEY_TABLE},
    {3, D::eCmdSkip, S, true, true, IDS_KEY_SKIP},
    {4, D::eCmdSave, S, true, true, IDS_KEY_SAVE_RESULTS},
    {100, D::eCmdBandsLeft, S, true, true, IDS_KEY_BANDS_LEFT},
    {105, D::eCmdBandsRight, S, true, true, IDS_KEY_BANDS_RIGHT},
    {103, D::eCmdBrighter, S, false, false, IDS_KEY_BRIGHTER},
    {102, D::eCmdDarker, S, false, false, IDS_KEY_DARKER},
    {3, D::eCmdExit, F, true, true, IDS_KEY_BACK},
    {0, D::eCmdGraphics, F, true, true, IDS_KEY_GRAPHICS},
    {0, D::eCmdTable, F, false, true, IDS_KEY_TABLE},
    {1, D::eCmdSkip, F, true, true, IDS_KEY_SKIP},
    {2, D::eCmdSave, F, true, true, IDS_KEY_SAVE_RESULTS},
    {100, D::eCmdBandsLeft, F, true, true, IDS_KEY_BANDS_LEFT},
    {103, D::eCmdBandsRight, F, true, true, IDS_KEY_BANDS_RIGHT},
    {102, D::eCmdBrighter, F, false, false, IDS_KEY_BRIGHTER},
    {101, D::eCmdDarker, F, false, false, IDS_KEY_DARKER},
};

// At most three band columns show at once; the others are reached with the band scroll keys.
constexpr int k_nMaxVisibleBands = 3;
// A skipped row shows this as both value and grade, and a taken result with no grade shows
// kNoGradeText as its grade.
const wchar_t* const kSkippedText = L"---";
const wchar_t* const kNoGradeText = L"[]";

QXLib::Str Text(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace

DlgMeasurementResults::DlgMeasurementResults(CWnd* pParent) : ToolDialog(IDD_MEAS_RESULTS, pParent, DLG_PAGE)
{
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgMeasurementResults::~DlgMeasurementResults() = default;

void DlgMeasurementResults::DoDataExchange(CDataExchange* dx) { ToolDialog::DoDataExchange(dx); }

QXKlv::Results& DlgMeasurementResults::Results()
{
    // Uses the app's results when there are any, otherwise a static empty object, so callers never
    // get null.
    if (QXKlv::Results* results = GetKlvResults())
        return *results;
    static QXKlv::Results empty(KlvApp::k_szInternalResultsFolder);
    return empty;
}

int DlgMeasurementResults::GetNumMeasRows()
{
    QXKlv::Results& r = Results();
    // For example, 4 locations with 3 directions give 12 measurement rows, and the process rows
    // follow them.
    return r.GetNumLocations() * r.GetNumDirections();
}

QXLib::Str DlgMeasurementResults::GetStatusText() { return Text(IDS_RESULTS_STATUS); }

QXLib::Str DlgMeasurementResults::GetCaption() const { return KlvApp::GetJobPageCaption(ToolDialog::GetCaption()); }

bool DlgMeasurementResults::ToolOnInitDialog()
{
    SetWindowText(Text(IDS_APP_NAME));
    const bool picture = Results().HasPicture();
    QXLOG(0, picture ? "Setup has picture => show Graphics button" : "Setup has NO picture => hide Graphics button");
    // The Graphics key is shown only when the setup has a picture, and Table stays hidden until
    // graphics mode.
    ChangeKeyInfoMap(eCmdGraphics, picture ? BUTTON_VISIBLE : BUTTON_HIDDEN, picture ? BUTTON_ENABLED : BUTTON_DISABLED,
                     IDS_KEY_GRAPHICS);
    ChangeKeyInfoMap(eCmdTable, BUTTON_HIDDEN, BUTTON_DISABLED, IDS_KEY_GRAPHICS);
    InitListAndPicture();
    // Starts on the first row that is still to be measured.
    SelectNextToMeasure(0);
    GotoDlgCtrl(&m_ctlResults);
    return false;
}

void DlgMeasurementResults::InitListAndPicture()
{
    RECT rect{0, 0, 0, 0};
    // The list and the picture both take the placeholder's rectangle, and the placeholder is
    // destroyed so it does not sit under them. Without a placeholder, both get an empty rectangle.
    if (CWnd* placeholder = GetDlgItem(IDC_RESULTS_LIST)) {
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->DestroyWindow();
    }
    if (!m_ctlResults.Create(rect, this, this)) {
        QXLOG_VERIFY();
        return;
    }
    m_ctlResults.SetFont(GetFont());
    InsertColumns();
    // The row count covers the measurement rows plus the process rows.
    m_ctlResults.SetItemCount(GetNumMeasRows() + Results().GetNumProcessMeas());
    m_ctlResults.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const QXLib::Str pictureFile = GetKlvApp()->GetMachinePictureFile();
    // Picture loading starts now, so switching to graphics later waits only for the rest of the
    // load.
    m_picLoader.Start(Results(), pictureFile);
    if (!m_ctlPicture.Create(this, pictureFile, 0, rect, CtlBitmap::eLoadAtFirstPaint))
        QXLOG_VERIFY();
}

int DlgMeasurementResults::GetNumFixedColumns()
{
    QXKlv::Results& r = Results();
    // With no locations there is one fixed column; otherwise a direction column is added unless
    // there is exactly one direction.
    if (r.GetNumLocations() == 0)
        return 1;
    return r.GetNumDirections() != 1 ? 2 : 1;
}

void DlgMeasurementResults::InsertColumns()
{
    QXKlv::Results& r = Results();
    const int fixed = GetNumFixedColumns();
    if (fixed == 1) {
        m_ctlResults.AddColumn(Text(IDS_COL_LOCATION) + L"          ");
    } else {
        m_ctlResults.AddColumn(Text(IDS_COL_LOCATION));
        m_ctlResults.AddColumn(Text(IDS_COL_DIRECTION));
    }
    int bands = r.GetNumBands();
    // With no locations, one placeholder band column replaces the band labels, and bands becomes 1
    // for the visible-column limit.
    if (r.GetNumLocations() == 0) {
        m_ctlResults.AddColumn(Text(IDS_COL_NO_LOCATION));
        bands = 1;
    } else {
        for (int b = 0; b < bands; ++b)
            m_ctlResults.AddColumn(r.GetBandLabel(b));
    }
    m_ctlResults.SetNumFixedColumns(fixed);
    // With locations, 5 bands show 3 at once; with no locations exactly 1 shows.
    m_ctlResults.SetVisibleBandColumns(fixed, std::min(bands, r.GetNumLocations() == 0 ? 1 : k_nMaxVisibleBands));
}

void DlgMeasurementResults::SplitMeasIndex(int nRow, int& nLocation, int& nDirection)
{
    // A row is location × directions + direction, so with 3 directions row 7 gives location 2 and
    // direction 1. The minimum of 1 avoids dividing by zero.
    const int m = std::max(1, Results().GetNumDirections());
    nLocation = nRow / m;
    nDirection = nRow % m;
}

QXLib::Str DlgMeasurementResults::GetLocationText(int nRow)
{
    QXKlv::Results& r = Results();
    // Process rows show their label in place of a location number.
    if (r.IsProcessMeasIndex(nRow))
        return r.GetProcessMeasLabel(r.MeasToProcessMeas(nRow));
    int location = 0, direction = 0;
    SplitMeasIndex(nRow, location, direction);
    // Only the first direction row of a location shows its 1-based number, and the other rows show
    // a space.
    if (direction != 0)
        return L" ";
    QXLib::Str text;
    text.Format(L"%d", location + 1);
    return text;
}

QXLib::Str DlgMeasurementResults::GetDirectionText(int nRow)
{
    QXKlv::Results& r = Results();
    if (r.IsProcessMeasIndex(nRow))
        return QXLib::Str();
    int location = 0, direction = 0;
    SplitMeasIndex(nRow, location, direction);
    // The direction label is cut to three characters.
    return r.GetEnabledDirectionLabel(direction).Left(3);
}

COLORREF DlgMeasurementResults::GetGradeColour(int nGrade, int nNumGrades)
{
    // No grade, meaning a negative value, is white, and so is any grade beyond the fixed palettes.
    if (nGrade < 0)
        return k_crWhite;
    switch (nNumGrades) {
    case 1:
        return nGrade == 0 ? k_crGreen : k_crWhite;
    case 2: {
        const COLORREF colours[] = {k_crGreen, k_crRed};
        return nGrade < 2 ? colours[nGrade] : k_crWhite;
    }
    case 3: {
        const COLORREF colours[] = {k_crGreen, k_crYellow, k_crRed};
        return nGrade < 3 ? colours[nGrade] : k_crWhite;
    }
    case 4: {
        const COLORREF colours[] = {k_crGreen, k_crYellow, k_crOrange, k_crRed};
        return nGrade < 4 ? colours[nGrade] : k_crWhite;
    }
    default:
        break;
    }
    // With five or more grades the colour runs from green to red: with 5 grades, grade 0 gives p =
    // 0 and RGB(0,200,0), grade 2 gives p = 50 and RGB(255,255,0), and grade 4 gives p = 100 and
    // RGB(255,0,0).
    if (nNumGrades < 1)
        return k_crWhite;
    const int p = nGrade * 100 / (nNumGrades - 1);
    if (100 - p < 51)
        return RGB(255, (100 - p) * 255 / 50, 0);
    return RGB(((p - 50) * 255 / 50 + 255) % 256, 200, 0);
}

bool DlgMeasurementResults::GetRowStatus(int nRow, QXLib::Str&, QXLib::Str&, COLORREF& colour)
{
    QXKlv::Results& r = Results();
    // A row that is not taken leaves colour unchanged and returns false.
    if (!r.IsTaken(nRow))
        return false;
    int grade = -1;
    // The worst grade across the row decides the colour of the fixed columns.
    r.GetWorstResult(nRow, &grade);
    colour = GetGradeColour(grade, r.GetNumGrades());
    return true;
}

QXLib::Str DlgMeasurementResults::FormatBandValue(double value)
{
    const double size = std::fabs(value);
    // Values of 0.01 and above, zero and NaN are printed as they are. Smaller values are scaled:
    // 0.005 prints as 5 with "m", and 0.0005 prints as 500 with the micro sign.
    if (!(size < 0.01) || size == 0.0)
        return QXLib::Str::SIFormat(value, -1, 0);
    if (size >= 1e-3)
        return QXLib::Str::SIFormat(value * 1e3, -1, 0) + L"m";
    return QXLib::Str::SIFormat(value * 1e6, -1, 0) + L"\u00B5";
}

bool DlgMeasurementResults::GetBandCellText(int nRow, int nBand, QXLib::Str& value, QXLib::Str& grade, COLORREF& colour)
{
    QXKlv::Results& r = Results();
    // Skipped rows are checked before taken rows.
    if (r.IsSkipped(nRow)) {
        value = grade = kSkippedText;
        return true;
    }
    if (!r.IsTaken(nRow)) {
        value = grade = L" ";
        return true;
    }
    const bool process = r.IsProcessMeasIndex(nRow);
    // A process row holds one value, in band 0. Band 1 carries the units as its grade text, and
    // later bands are empty.
    if (process && nBand >= 1) {
        value = QXLib::Str();
        grade = nBand == 1 ? r.GetProcessMeasUnits(r.MeasToProcessMeas(nRow)) : QXLib::Str();
        return true;
    }
    int g = -1;
    // GetResult fills g, and a negative g shows kNoGradeText in white.
    const double v = r.GetResult(nRow, nBand, &g);
    colour = GetGradeColour(g, r.GetNumGrades());
    value = FormatBandValue(v);
    grade = g < 0 ? QXLib::Str(kNoGradeText) : r.GetGradeLabel(g);
    return true;
}

void DlgMeasurementResults::GetCellText(int nRow, int nColumn, bool bAlternate, QXLib::Str& text, COLORREF& colour)
{
    QXKlv::Results& r = Results();
    const int fixed = GetNumFixedColumns();
    const bool process = r.IsProcessMeasIndex(nRow);
    // Fixed columns take the row status colour, except process rows, which are always white.
    if (nColumn < fixed) {
        QXLib::Str unused1, unused2;
        if (process)
            colour = k_crWhite;
        else
            GetRowStatus(nRow, unused1, unused2, colour);
        if (nColumn == 0)
            text = GetLocationText(nRow);
        else if (nColumn == 1)
            text = GetDirectionText(nRow);
        else
            QXLOG(2, "Unknown fixed column %d", nColumn);
        return;
    }
    const int band = nColumn - fixed;
    // Columns past the last band leave text and colour untouched.
    if (band >= r.GetNumBands())
        return;
    QXLib::Str value, grade;
    if (!GetBandCellText(nRow, band, value, grade, colour))
        return;
    value.Trim();
    grade.Trim();
    // Process values carry their units after a space.
    if (process && !value.IsEmpty())
        value += QXLib::Str(L" ") + r.GetProcessMeasUnits(r.MeasToProcessMeas(nRow));
    // bAlternate picks the other half of each cell: with IsValueFirst the main text is the value
    // and the alternate text is the grade, and the reverse otherwise.
    const bool showValue = r.IsValueFirst() ? !bAlternate : bAlternate;
    text = showValue ? value : grade;
}

void DlgMeasurementResults::SelectNextToMeasure(int nStartRow)
{
    QXKlv::Results& r = Results();
    // Scans from nStartRow to the end without wrapping; if no later row is still to be measured,
    // the selection stays.
    for (int row = std::max(0, nStartRow); row < m_ctlResults.GetItemCount(); ++row) {
        if (!r.IsNotTaken(row))
            continue;
        m_ctlResults.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_ctlResults.EnsureVisible(row, FALSE);
        m_ctlResults.RedrawItems(row, row);
        GotoDlgCtrl(&m_ctlResults);
        return;
    }
}

int DlgMeasurementResults::GetSelectedRow(int& nLocation, int& nDirection)
{
    const int row = m_ctlResults.GetNextItem(-1, LVNI_SELECTED);
    // Location and direction are left unchanged when nothing is selected.
    if (row >= 0)
        SplitMeasIndex(row, nLocation, nDirection);
    return row;
}

void DlgMeasurementResults::OnFire()
{
    int location = 0, direction = 0;
    const int row = GetSelectedRow(location, direction);
    if (row < 0)
        return;
    // A taken row needs confirmation before it is measured again.
    if (Results().IsTaken(row) && QueryDlg::MsgBoxId(IDS_REMEASURE, MB_YESNO) != IDYES)
        return;
    MeasureRow(row);
}

void DlgMeasurementResults::MeasureRow(int nRow)
{
    QXKlv::Results& r = Results();
    CWnd* view = ToolView::GetToolView();
    ToolDialog* next = nullptr;
    if (!r.IsProcessMeasIndex(nRow)) {
        // Setups with bands in orders need the running speed first, and that page then opens the
        // measurement.
        if (!r.HasOrderBands()) {
            next = KlvPages::CreateMeasurement(view, nRow, IDD_MEAS_RESULTS);
        } else {
            next = KlvPages::CreateRunningSpeedEntry(view, nRow, IDD_MEAS_RESULTS);
        }
    } else {
        const int p = r.MeasToProcessMeas(nRow);
        // Process type 1 opens the entry page with the live tachometer reading, and the alarm
        // region and units come from the process measurement.
        next = KlvPages::CreateProcessEntry(view, nRow, IDD_MEAS_RESULTS, r.GetProcessMeasType(p) == 1,
                                            r.GetProcessMeasAlarmRegion(p), r.GetProcessMeasUnits(p));
    }
    HandOverPage(this, next);
}

void DlgMeasurementResults::SkipRow()
{
    int location = 0, direction = 0;
    const int row = GetSelectedRow(location, direction);
    if (row < 0)
        return;
    QXKlv::Results& r = Results();
    // Only rows not yet taken are skipped; the row is then redrawn and the search for the next row
    // starts from it.
    if (r.IsNotTaken(row))
        r.SkipMeasurement(row);
    m_ctlResults.RedrawItems(row, row);
    SelectNextToMeasure(row);
}

void DlgMeasurementResults::SaveResults()
{
    QXKlv::Results& r = Results();
    if (!r.AreAllMeasurementsDone()) {
        QXLib::Str question;
        // The question gives the number of rows not taken, and No is the default button.
        question.Format(static_cast<const wchar_t*>(Text(IDS_SAVE_NOT_DONE)), r.GetNumNotTaken());
        const int answer = QueryDlg::MsgBox(question, MB_YESNO | MB_DEFBUTTON2);
        // Focus returns to the table whatever the answer.
        GotoDlgCtrl(&m_ctlResults);
        if (answer != IDYES)
            return;
    }
    OpenSavePage();
}

void DlgMeasurementResults::OpenSavePage()
{
    HandOverPage(this, KlvPages::CreateSavePage(ToolView::GetToolView()));
}

void DlgMeasurementResults::ExitToMainMenu()
{
    // Leaving after any measurement needs confirmation, because the main menu empties the results
    // when it initialises.
    if (Results().IsAnyMeasurementDone()) {
        const int answer = QueryDlg::MsgBoxId(IDS_LEAVE_RESULTS, MB_YESNO | MB_DEFBUTTON2);
        GotoDlgCtrl(&m_ctlResults);
        if (answer != IDYES)
            return;
    }
    OpenMainMenu();
}

void DlgMeasurementResults::OpenMainMenu() { HandOverPage(this, KlvPages::CreateMainMenu(ToolView::GetToolView())); }

void DlgMeasurementResults::ShowKeys(std::initializer_list<KeyID> commands, bool bShow)
{
    for (KeyID command : commands) {
        const int index = GetKeyIndex(command);
        // Keeps each key's own label from the key map, and an unknown command gets label 0.
        const UINT label = index >= 0 ? GetKeyInfoMap()[static_cast<std::size_t>(index)].nTextID : 0;
        ChangeKeyInfoMap(command, bShow ? BUTTON_VISIBLE : BUTTON_HIDDEN, bShow ? BUTTON_ENABLED : BUTTON_DISABLED,
                         static_cast<int>(label));
    }
}

void DlgMeasurementResults::ShowGraphics()
{
    if (!Results().HasPicture())
        return;
    QXLOG(0, "Change to Graphics mode");
    ShowKeys({eCmdTable}, true);
    // The keys switch before the wait, so that on failure ShowTable restores them.
    ShowKeys({eCmdGraphics, eCmdSkip, eCmdSave, eCmdExit}, false);
    // Blocks until the picture loader finishes; a failed load shows a message and returns to the
    // table.
    if (!m_picLoader.WaitUntilDone()) {
        QueryDlg::MsgBoxId(IDS_PICTURE_FAILED, MB_OK);
        ShowTable();
        return;
    }
    m_ctlPicture.ShowWindow(SW_SHOW);
    m_ctlResults.ShowWindow(SW_HIDE);
    m_bGraphics = true;
}

void DlgMeasurementResults::ShowTable()
{
    QXLOG(0, "Change to Table mode");
    ShowKeys({eCmdTable}, false);
    ShowKeys({eCmdGraphics, eCmdSkip, eCmdSave, eCmdExit}, true);
    m_ctlResults.ShowWindow(SW_SHOW);
    m_ctlPicture.ShowWindow(SW_HIDE);
    m_bGraphics = false;
    GotoDlgCtrl(&m_ctlResults);
}

void DlgMeasurementResults::ScrollBandsLeft()
{
    m_ctlResults.ScrollLeft();
    KickShiftTimeout();
}

void DlgMeasurementResults::ScrollBandsRight()
{
    m_ctlResults.ScrollRight();
    KickShiftTimeout();
}

bool DlgMeasurementResults::LoadSetup(const QXLib::Str& fileName)
{
    QXKlv::Results* results = GetKlvResults();
    if (!results) {
        QXLOG(2, "No results object to operate on!");
        return false;
    }
    QXKlv::Setup setup;
    int code = 0;
    {
        AutoPatienceDlg busy(this, IDS_LOADING, 2000);
        code = setup.LoadFromFile(fileName);
    }
    if (code != 0)
        KlvLoadFailure::Show(code, fileName);
    // The setup is handed to the results whatever the load code was, and the return value tells
    // whether it loaded.
    results->SetSetup(setup);
    return code == 0;
}

void DlgMeasurementResults::OnSkey(KeyID command)
{
    switch (command) {
    case eCmdHelp:
        ShowHelpId(IDS_HELP_TOPIC);
        break;
    case eCmdExit:
        ExitToMainMenu();
        break;
    case eCmdGraphics:
        ShowGraphics();
        break;
    case eCmdTable:
        ShowTable();
        break;
    case eCmdSkip:
        SkipRow();
        break;
    case eCmdSave:
        SaveResults();
        break;
    case eCmdBandsLeft:
        ScrollBandsLeft();
        break;
    case eCmdBandsRight:
        ScrollBandsRight();
        break;
    case eCmdBrighter:
        IncreaseBrightness();
        break;
    case eCmdDarker:
        DecreaseBrightness();
        break;
    default:
        break;
    }
}

namespace KlvPages {

// Factory that DlgManualEntry::DoReturn uses to come back to this page.
ToolDialog* CreateResults(CWnd* parent) { return new DlgMeasurementResults(parent); }

} // namespace KlvPages

} // namespace Kalvenor
