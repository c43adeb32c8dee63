/*
 * Runs the FRF setup page as a list of settings bound to the shared FRFParams. The constructor
 * binds each LabelledEnum to its parameter field and fills the choices that depend on nothing
 * else. RebuildList then creates every row from the current parameters and records each row's
 * index, or -1 when the row is absent. Each change in the list runs ReadItems, which writes all
 * values back, updates the derived settings and rebuilds the list. This lets rows appear or
 * disappear and narrows the dependent choices, such as measurement, FRF units, lines and window.
 * The keys save the setup, start a measurement after confirmation, reload the setup file, toggle
 * details or go back to the main menu.
 */
#include "DlgMainSetup.h"

#include <cwchar>
#include <iterator>

#include "AutoPatienceDlg.h"
#include "CeDataExchange.h"
#include "FRFDoc.h"
#include "FRFMeasurement.h"
#include "FRFStringIds.h"
#include "FRFPages.h"
#include "FRFStartCheck.h"
#include "PageHandOver.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QXLibClock.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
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

// The busy delay is passed to the patience dialog during RebuildList. The two ranges are the
// bounds GetFrequencyRange clamps to, in Hz.
constexpr DWORD k_nBusyDelayMs = 100;
constexpr double k_dMinFrequencyRange = 1.0;
constexpr double k_dMaxFrequencyRange = 20000.0;

using F = DlgMainSetup::Function;
// Two layouts are given by the third field, 2 and 1. eDetailsOff shares eDetailsOn's position. The
// editor keys share the positions of Start and Back. Entries whose last flags are false are
// switched later by SetDetails and ShowEditorKeys.
const QXDialog::KeyInfo kKeys[] = {
    {0, F::eHelp, 2, true, true, IDS_KEY_HELP},           {1, F::eReload, 2, true, true, IDS_KEY_RESET},
    {2, F::eDetailsOn, 2, true, true, IDS_KEY_DETAILS},       {2, F::eDetailsOff, 2, true, false, IDS_KEY_NO_DETAILS},
    {3, F::eSaveSetup, 2, true, true, IDS_KEY_SAVE},      {4, F::eStart, 2, true, true, IDS_KEY_START_SELECTED},
    {4, F::eEditorBackspace, 2, false, false, IDS_KEY_BACKSPACE}, {5, F::eBack, 2, true, true, IDS_KEY_BACK},
    {5, F::eEditorEnter, 2, false, false, IDS_KEY_OK},  {0, F::eHelp, 1, true, true, IDS_KEY_HELP},
    {100, F::eDetailsOn, 1, true, true, IDS_KEY_DETAILS},     {100, F::eDetailsOff, 1, true, false, IDS_KEY_NO_DETAILS},
    {1, F::eSaveSetup, 1, true, true, IDS_KEY_SAVE},      {2, F::eStart, 1, true, true, IDS_KEY_START_SELECTED},
    {2, F::eEditorBackspace, 1, false, false, IDS_KEY_BACKSPACE}, {103, F::eReload, 1, true, true, IDS_KEY_RESET},
    {3, F::eBack, 1, true, true, IDS_KEY_BACK},           {3, F::eEditorEnter, 1, false, false, IDS_KEY_OK},
};

// The preferred frequency ranges 10 .. 80 Hz and their decades, up to the largest range.
QXLib::Array<double> FrequencyChoices(double largest)
{
    // The steps ascend, and so do the decades, so the first value above largest ends the list. For
    // example, largest 1000 gives 10 to 80, 100 to 800, then 1000, and stops at 1250: 21 values. A
    // largest below 10 gives an empty list.
    static const double kSteps[] = {10, 12.5, 16, 20, 25, 31.5, 40, 50, 63, 80};
    QXLib::Array<double> values;
    for (double decade : {1.0, 10.0, 100.0, 1000.0}) {
        for (double step : kSteps) {
            if (step * decade > largest)
                return values;
            values.Append(step * decade);
        }
    }
    return values;
}

// GetFrequencyRange parses this text back into a number.
QXLib::Str FrequencyText(double hz) { return QXLib::Str::SIFormat(hz) + L" " + LoadText(IDS_UNIT_HZ); }

} // namespace

DlgMainSetup::DlgMainSetup(CWnd* parent, const QXLib::Str& setupName)
    : ToolSetupDialog(k_nTemplate, parent, DLG_PAGE),
      m_strSetupName(setupName.IsEmpty() ? LoadText(IDS_UNNAMED_SETUP) : setupName)
{
    FRFParams& p = GetParams();
    // Each list enum reads and writes the FRFParams field it points to, so UpdateFromListBoxItem
    // changes the parameters directly.
    m_leInputChannels.SetValuePtr(&p.m_eInputChannels);
    m_leAcqMode.SetValuePtr(&p.m_eAcqMode);
    m_leHammerUnits.SetValuePtr(&p.m_eHammerUnits);
    m_leMeasurement.SetValuePtr(&p.m_eMeasurement);
    m_leFrfUnits.SetValuePtr(&p.m_eFRFUnits);
    m_leHammerRange.SetValuePtr(&p.m_eHammerInputRange);
    m_lePreview.SetValuePtr(&p.m_ePreview);
    m_leInvertPhase.SetValuePtr(&p.m_eInvertPhase);
    m_leSaveTo.SetValuePtr(&p.m_eSaveTo);
    m_leLines.SetValuePtr(&p.m_eLines);
    m_leWindow.SetValuePtr(&p.m_eWindowMode);
    m_leYAxis.SetValuePtr(&p.m_eYAxis);
    m_leHammerIcp.SetValuePtr(&p.m_eHammerICP);
    m_leAutoIncrement.SetValuePtr(&p.m_eAutoIncrementMode);
    for (int n = 0; n < FRFParams::k_nNumInputs; ++n)
        m_aleChannelRanges[n].SetValuePtr(&p.m_aeResponseInputRanges[n]);
    // -1 marks a row that is not in the list. RebuildList sets the real indices.
    for (auto& rows : m_aChannelRows)
        rows.fill(-1);
    m_aShownUnitsIndex.fill(-1);
    // Only choices that stay fixed are filled here. Measurement, FRF units, lines and window are
    // refilled on every rebuild, because they depend on other settings.
    FillFixedChoices();
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgMainSetup::~DlgMainSetup() = default;

void DlgMainSetup::FillFixedChoices()
{
    // When GetPlatformType returns 6, the CH2 choice is left out.
    if (QXLib::Plat::Instance()->GetPlatformType() != 6)
        m_leInputChannels.AddLabel(FRFParams::eCH2, IDS_CHANNELS_CH2);
    m_leInputChannels.AddLabel(FRFParams::eCH1, IDS_CHANNELS_CH1);
    m_leInputChannels.AddLabel(FRFParams::eCH1CH2, IDS_CHANNELS_CH1_CH2);
    m_leInputChannels.AddLabel(FRFParams::eCH1CH2CH3, IDS_CHANNELS_CH1_CH2_CH3);
    m_leAcqMode.AddLabel(FRFParams::eHammer, IDS_HAMMER);
    m_leAcqMode.AddLabel(FRFParams::eContinuous, IDS_CONTINUOUS);
    m_leHammerUnits.AddLabel(SensorDefinition::eUnitsNewton, IDS_UNIT_NEWTON);
    m_leHammerUnits.AddLabel(SensorDefinition::eUnitsLbf, IDS_UNIT_POUND_FORCE);
    m_lePreview.AddLabel(FRFParams::eManual, IDS_PREVIEW_MANUAL);
    m_lePreview.AddLabel(FRFParams::eAutoAccept, IDS_PREVIEW_AUTOMATIC);
    m_leInvertPhase.AddLabel(FRFParams::eInvertOff, IDS_OFF);
    m_leInvertPhase.AddLabel(FRFParams::eInvertOn, IDS_ON);
    m_leSaveTo.AddLabel(FRFParams::eSaveInternal, IDS_INTERNAL);
    // The storage-card choice exists only if the card path exists when the page is constructed.
    if (QXLib::FileSys::Exists(QXLib::Device::k_szStorageCard))
        m_leSaveTo.AddLabel(FRFParams::eSaveCard, IDS_STORAGE_CARD);
    m_leYAxis.AddLabel(FRFParams::eLinear, IDS_Y_LINEAR);
    m_leYAxis.AddLabel(FRFParams::eLog, IDS_Y_LOG);
    m_leYAxis.AddLabel(FRFParams::edB, IDS_UNIT_DB);
    for (auto* icp : {&m_leChannelIcp, &m_leHammerIcp}) {
        icp->AddLabel(SensorDefinition::eIcpOn, IDS_ICP_ON);
        icp->AddLabel(SensorDefinition::eIcpOff, IDS_ICP_OFF);
    }
    m_leAutoIncrement.AddLabel(FRFParams::eAutoIncOff, IDS_OFF);
    m_leAutoIncrement.AddLabel(FRFParams::eAutoIncOn, IDS_ON);
}

bool DlgMainSetup::ToolOnInitDialog()
{
    // The base result is ignored. Every path returns false, including this one after focus was
    // moved to the list.
    ToolSetupDialog::ToolOnInitDialog();
    FRFParams& p = GetParams();
    // Derived settings and units must be up to date before the list is built from them.
    p.UpdateDerivedSettings();
    p.TranslateUnits();
    // In screen mode 1 the caption is just the setup name. Otherwise it is "app name: setup name".
    SetCaption(GetScreenMode() == 1 ? m_strSetupName
                                    : QXLib::FmtStr(L"%ls: %ls", static_cast<const wchar_t*>(LoadText(IDS_APP_NAME)),
                                                    static_cast<const wchar_t*>(m_strSetupName)));
    SetDlgItemText(k_nStatusControlId, LoadText(IDS_CHANGE_HINT));
    if (CWnd* blockTime = GetDlgItem(k_nBlockTimeId))
        blockTime->SetFont(GetSecondFont(), TRUE);
    if (!CreateConfigListCtrl(&m_list, k_nListId, k_nPlaceholderId, 1))
        return false;
    PlaceControl(&m_list);
    // Rows must exist before the list is focused, any open editor is closed and row 0 is selected.
    RebuildList();
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
    SetDfltControl(&m_list);
    m_list.CloseEditor();
    AttachConfigList(&m_list);
    m_list.SelectItemByIndex(0);
    SetDataFolderFromSaveTo();
    return false;
}

void DlgMainSetup::SetDataFolderFromSaveTo()
{
    // A null label gives an empty folder.
    const wchar_t* folder = GetParams().m_leSaveTo.GetCurrentLabel();
    ToolView::GetDoc<FRFDoc>()->GetDataFolder().Set(folder ? folder : L"");
}

void DlgMainSetup::AddChoiceItem(int& row, std::int32_t& rowField, UINT labelId)
{
    const QXLib::Str label = LoadText(labelId);
    // Removing any item with the same label first means a label appears at most once.
    m_list.RemoveItem(label);
    // rowField is set only when the add succeeds, but row advances either way, so row counts every
    // attempted item.
    if (m_list.AddListBoxItem(label))
        rowField = row;
    ++row;
}

template <class T>
void DlgMainSetup::AddChoiceItem(int& row, std::int32_t& rowField, UINT labelId, LabelledEnum<T>& choices)
{
    AddChoiceItem(row, rowField, labelId);
    // Choices are filled only for an item that was actually added.
    if (rowField >= 0)
        choices.PopulateListBoxItem(LoadText(labelId), 0, m_list);
}

void DlgMainSetup::RebuildList()
{
    AutoPatienceDlg busy(this, QXDialog::k_nEmptyKeyText, k_nBusyDelayMs);
    // Redraw stays off while the rows are replaced and is turned back on at the end of the
    // rebuild.
    m_list.SendMessage(WM_SETREDRAW, 0, 0);
    m_list.RemoveAllItems();
    // Every row field is reset, so a row that is not added this time reads as absent. ReadItems
    // relies on this for the hammer sensitivity and the frequency range.
    for (std::int32_t* r : {&m_nInputChannelsRow, &m_nAcqModeRow, &m_nHammerUnitsRow, &m_nHammerSensRow,
                            &m_nHammerIcpRow, &m_nMeasurementRow, &m_nFrfUnitsRow, &m_nHammerRangeRow, &m_nLinesRow,
                            &m_nWindowRow, &m_nAveragesRow, &m_nPreviewRow, &m_nInvertRow, &m_nSaveToRow,
                            &m_nFreqRangeRow, &m_nYAxisRow, &m_nCoherenceRow, &m_nAutoIncRow})
        *r = -1;
    for (auto& rows : m_aChannelRows)
        rows.fill(-1);
    CountChannels();

    FRFParams& p = GetParams();
    // Hammer mode adds the hammer units, sensitivity, ICP, force range, measurement, FRF units and
    // preview rows. Continuous mode has none of them.
    const bool hammer = p.m_eAcqMode == FRFParams::eHammer;
    int row = 0;
    AddChoiceItem(row, m_nInputChannelsRow, IDS_ITEM_INPUT_CHANNELS, m_leInputChannels);
    AddChoiceItem(row, m_nAcqModeRow, IDS_ITEM_ACQ_MODE, m_leAcqMode);
    AddChannelItems(row);
    if (hammer) {
        AddChoiceItem(row, m_nHammerUnitsRow, IDS_ITEM_HAMMER_UNITS, m_leHammerUnits);
        // The label includes the current hammer unit, so it changes with that unit. ReadItems
        // finds the value through the stored label.
        m_strHammerSensLabel = LoadText(IDS_ITEM_HAMMER_SENSITIVITY) + LoadText(IDS_ITEM_SENSITIVITY_UNITS) +
                               QXLib::Str(m_leHammerUnits.GetCurrentLabel()) + L")";
        if (m_list.AddDoubleItem(m_strHammerSensLabel, 0.0001, 100000.0, 1.0, L"", 2)) {
            m_nHammerSensRow = row;
            m_list.SetDoubleItem(m_strHammerSensLabel, p.m_dHammerSensitivity, 2);
        }
        ++row;
        AddChoiceItem(row, m_nHammerIcpRow, IDS_ITEM_HAMMER_ICP, m_leHammerIcp);
        // The hammer's input may lie outside the input-channel choices; then it has no range item.
        if (p.GetForceChannel() >= 0)
            AddInputRangeItem(row, p.GetForceChannel());
        // Measurement comes before FRF units, because the unit choices depend on the measurement,
        // which PopulateMeasurementItem may reset.
        AddChoiceItem(row, m_nMeasurementRow, IDS_ITEM_MEASUREMENT);
        PopulateMeasurementItem();
        AddChoiceItem(row, m_nFrfUnitsRow, IDS_ITEM_FRF_UNITS);
        PopulateFrfUnitsItem();
    }
    AddChoiceItem(row, m_nYAxisRow, IDS_ITEM_Y_AXIS, m_leYAxis);
    AddFrequencyRangeItem(row);
    // Lines come before the window, because the window choices depend on the chosen lines.
    AddChoiceItem(row, m_nLinesRow, IDS_ITEM_LINES);
    PopulateLinesItem();
    AddChoiceItem(row, m_nWindowRow, IDS_ITEM_WINDOW);
    PopulateWindowItem();
    const QXLib::Str averages = LoadText(IDS_ITEM_AVERAGES);
    // Averages range from 1 to 255. ReadItems accepts only values in the same range.
    if (m_list.AddIntegerItem(averages, 1, 255, 1, L"")) {
        m_nAveragesRow = row;
        m_list.SetIntegerItem(averages, p.m_nNumAverages);
    }
    ++row;
    if (hammer)
        AddChoiceItem(row, m_nPreviewRow, IDS_ITEM_PREVIEW, m_lePreview);
    AddChoiceItem(row, m_nInvertRow, IDS_ITEM_INVERT_PHASE, m_leInvertPhase);
    const QXLib::Str coherence = LoadText(IDS_ITEM_COHERENCE);
    if (m_list.AddIntegerItem(coherence, 0, 100, 1, L"%")) {
        m_nCoherenceRow = row;
        m_list.SetIntegerItem(coherence, p.m_nGoodCoherence);
    }
    ++row;
    AddChoiceItem(row, m_nSaveToRow, IDS_ITEM_SAVE_TO, m_leSaveTo);
    AddChoiceItem(row, m_nAutoIncRow, IDS_ITEM_AUTO_NUMBERING, m_leAutoIncrement);
    // The flag tells ReadItems whether the next-number row exists to be read.
    m_bNextNumberShown = false;
    if (p.m_eAutoIncrementMode == FRFParams::eAutoIncOn) {
        const QXLib::Str next = LoadText(IDS_ITEM_NEXT_NUMBER);
        if (m_list.AddIntegerItem(next, 1, 9999, 1, L"")) {
            m_list.SetIntegerItem(next, p.m_nAutoIncrementNumber);
            m_bNextNumberShown = true;
        }
        ++row;
    }
    m_list.SendMessage(WM_SETREDRAW, 1, 0);
    // The block time shown depends on the lines and the range, so it is refreshed after each
    // rebuild.
    UpdateBlockTimeText();
}

void DlgMainSetup::AddFrequencyRangeItem(int& row)
{
    const FRFParams& p = GetParams();
    const QXLib::Str label = LoadText(IDS_ITEM_FREQUENCY_RANGE);
    // Without stepwise entry, the range is a free number from 10 to 10000 Hz with no decimals.
    if (!p.IsStepwiseFilterEntry()) {
        if (m_list.AddDoubleItem(label, 10.0, 10000.0, 1.0, LoadText(IDS_UNIT_HZ), 0)) {
            m_nFreqRangeRow = row;
            m_list.SetDoubleItem(label, p.m_dFmax, 0);
        }
        ++row;
        return;
    }
    AddChoiceItem(row, m_nFreqRangeRow, IDS_ITEM_FREQUENCY_RANGE);
    if (m_nFreqRangeRow < 0)
        return;
    // The choices go up to the largest range the parameters allow.
    const QXLib::Array<double> values = FrequencyChoices(p.GetFRFMaxFmax());
    int selected = -1;
    int count = 0;
    // count is the list index of the next option. For example, with m_dFmax 15: 10 and 12.5 take
    // indices 0 and 1, 15 is inserted at 2 and selected, and 16 goes to 3. A range above every
    // choice, or one below 1 Hz, is not inserted, and index 0 is selected.
    for (int i = 0; i < values.GetNumElements(); ++i, ++count) {
        // A range of a setup that is not in the list is offered as it is, so that reading the
        // list back keeps it.
        if (selected < 0 && values[i] > p.m_dFmax && p.m_dFmax >= k_dMinFrequencyRange) {
            m_list.AddOptionToListBoxItem(label, 0, FrequencyText(p.m_dFmax));
            selected = count++;
        }
        m_list.AddOptionToListBoxItem(label, 0, FrequencyText(values[i]));
        if (values[i] == p.m_dFmax)
            selected = count;
    }
    m_list.SetValueAsIndexForListBoxItem(label, 0, selected < 0 ? 0 : selected);
}

double DlgMainSetup::GetFrequencyRange()
{
    const QXLib::Str label = LoadText(IDS_ITEM_FREQUENCY_RANGE);
    // Starting from the stored range means a failed read keeps it.
    double value = GetParams().m_dFmax;
    if (!GetParams().IsStepwiseFilterEntry()) {
        m_list.GetDoubleItem(label, value);
    } else {
        const std::wstring text = m_list.GetSelectedTextFromListBoxItem(label);
        if (!text.empty()) {
            wchar_t* end = nullptr;
            // wcstod stops at the first character that is not part of the number. If that
            // character is an SI multiplier, the number is scaled by it.
            value = std::wcstod(text.c_str(), &end);
            if (end && *end && QXLib::Str::IsValidSIMultiplier(*end)) {
                value = QXLib::Str::ValueFromSIFormat(value, *end);
                QXLOG(0, L"Freq Range value '%ls' -> %g '%lc'", text.c_str(), value, *end);
            }
        }
    }
    // The negated test also catches NaN. Results are clamped to 1..20000, so 0.5 gives 1 and 25000
    // gives 20000.
    if (!(value >= k_dMinFrequencyRange))
        return k_dMinFrequencyRange;
    return value > k_dMaxFrequencyRange ? k_dMaxFrequencyRange : value;
}

void DlgMainSetup::PopulateMeasurementItem()
{
    FRFParams& p = GetParams();
    // A fresh enum bound to the measurement field drops the choices of the last rebuild.
    m_leMeasurement = LabelledEnum<FRFParams::MEASUREMENT>(&p.m_eMeasurement);
    struct Choice {
        FRFParams::MEASUREMENT value;
        UINT label;
    };
    static const Choice kAll[] = {
        {FRFParams::eApparentmass, IDS_FRF_APPARENT_MASS}, {FRFParams::eAccelereance, IDS_FRF_ACCELERANCE},
        {FRFParams::eImpedance, IDS_FRF_IMPEDANCE},        {FRFParams::eMobility, IDS_FRF_MOBILITY},
        {FRFParams::eStiffness, IDS_FRF_STIFFNESS},        {FRFParams::eCompliance, IDS_FRF_COMPLIANCE}};
    // kAll's order matters, because first skips its leading entries. Response units 2 or 3 start
    // at impedance, and 4 or 5 at stiffness. Other values log an error and keep all six.
    int first = 0;
    const int units = p.GetResponseUnits();
    if (units == 2 || units == 3)
        first = 2;
    else if (units == 4 || units == 5)
        first = 4;
    else if (units != 0 && units != 1)
        QXLOG(2, "Invalid response units %d", units);
    for (int i = first; i < static_cast<int>(std::size(kAll)); ++i)
        m_leMeasurement.AddLabel(kAll[i].value, kAll[i].label);
    // A measurement that is not offered is replaced by the first one that is.
    if (m_leMeasurement.GetIndex(p.m_eMeasurement) < 0)
        p.m_eMeasurement = kAll[first].value;
    if (m_nMeasurementRow >= 0)
        m_leMeasurement.PopulateListBoxItem(LoadText(IDS_ITEM_MEASUREMENT), 0, m_list);
}

void DlgMainSetup::PopulateFrfUnitsItem()
{
    FRFParams& p = GetParams();
    // Metric apparent mass and accelerance offer two units each. Every other measurement offers
    // one unit, and the default case offers none.
    m_leFrfUnits = LabelledEnum<FRFParams::FRF_MEAS_UNITS>(&p.m_eFRFUnits);
    const bool metric = QXCommonSetup::Instance()->GetUnitType() == QXCommonSetup::eMetric;
    using U = FRFParams;
    auto add = [this](FRFParams::FRF_MEAS_UNITS value, UINT label) { m_leFrfUnits.AddLabel(value, label); };
    switch (p.m_eMeasurement) {
    case U::eMobility:
        metric ? add(U::eMmsPerN, IDS_FRF_UNIT_MM_S_N) : add(U::eInsPerLbf, IDS_FRF_UNIT_IN_S_LBF);
        break;
    case U::eApparentmass:
        if (metric) {
            add(U::eNPerG, IDS_FRF_UNIT_N_G);
            add(U::eNPerMs2, IDS_FRF_UNIT_N_M_S2);
        } else {
            add(U::eLbfPerG, IDS_FRF_UNIT_LBF_G);
        }
        break;
    case U::eAccelereance:
        if (metric) {
            add(U::eGPerN, IDS_FRF_UNIT_G_N);
            add(U::eMs2PerN, IDS_FRF_UNIT_M_S2_N);
        } else {
            add(U::eGPerLbf, IDS_FRF_UNIT_G_LBF);
        }
        break;
    case U::eImpedance:
        metric ? add(U::eNPerMms, IDS_FRF_UNIT_N_MM_S) : add(U::eLbfPerIns, IDS_FRF_UNIT_LBF_IN_S);
        break;
    case U::eStiffness: metric ? add(U::eNPerUm, IDS_FRF_UNIT_N_UM) : add(U::eLbfPerMil, IDS_FRF_UNIT_LBF_MIL); break;
    case U::eCompliance: metric ? add(U::eUmPerN, IDS_FRF_UNIT_UM_N) : add(U::eMilPerLbf, IDS_FRF_UNIT_MIL_LBF); break;
    default: break;
    }
    // A unit of another measurement is not kept: the first one of this measurement is.
    if (m_leFrfUnits.GetNumEntries() > 0 && m_leFrfUnits.GetIndex(p.m_eFRFUnits) < 0)
        p.m_eFRFUnits = m_leFrfUnits.GetValueFromIndex(0);
    if (m_nFrfUnitsRow >= 0 && m_leFrfUnits.GetNumEntries() > 0)
        m_leFrfUnits.PopulateListBoxItem(LoadText(IDS_ITEM_FRF_UNITS), 0, m_list);
}

void DlgMainSetup::PopulateLinesItem()
{
    FRFParams& p = GetParams();
    m_leLines = LabelledEnum<FRFParams::LINES>(&p.m_eLines);
    m_strLinesLabel = LoadText(IDS_ITEM_LINES);
    // Automatic lines are offered only in hammer mode.
    if (p.m_eAcqMode == FRFParams::eHammer)
        m_leLines.AddLabel(FRFParams::eLinesAutomatic, IDS_RANGE_AUTOMATIC);
    static const FRFParams::LINES kLines[] = {FRFParams::eLines100,  FRFParams::eLines200,  FRFParams::eLines400,
                                              FRFParams::eLines800,  FRFParams::eLines1600, FRFParams::eLines3200,
                                              FRFParams::eLines6400};
    for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i)
        m_leLines.AddLabel(kLines[i], static_cast<unsigned>(IDS_LINES_100 + i));
    // Automatic lines are a hammer choice: continuous measurement falls back to a fixed count.
    if (m_leLines.GetIndex(p.m_eLines) < 0)
        p.m_eLines = FRFParams::eLines400;
    if (m_nLinesRow >= 0)
        m_leLines.PopulateListBoxItem(m_strLinesLabel, 0, m_list);
}

void DlgMainSetup::PopulateWindowItem()
{
    FRFParams& p = GetParams();
    m_leWindow = LabelledEnum<FRFParams::WINDOWMODE>(&p.m_eWindowMode);
    // Automatic lines force the automatic window. Hammer mode offers force-exponential or uniform,
    // defaulting to force-exponential. Continuous mode forces the value 3, labelled Hanning.
    if (p.m_eLines == FRFParams::eLinesAutomatic) {
        m_leWindow.AddLabel(FRFParams::eWinAutomatic, IDS_RANGE_AUTOMATIC);
        p.m_eWindowMode = FRFParams::eWinAutomatic;
    } else if (p.m_eAcqMode == FRFParams::eHammer) {
        m_leWindow.AddLabel(FRFParams::eWinForceExp, IDS_WINDOW_FORCE_EXP);
        m_leWindow.AddLabel(FRFParams::eWinUniform, IDS_WINDOW_UNIFORM);
        if (m_leWindow.GetIndex(p.m_eWindowMode) < 0)
            p.m_eWindowMode = FRFParams::eWinForceExp;
    } else {
        m_leWindow.AddLabel(static_cast<FRFParams::WINDOWMODE>(3), IDS_WINDOW_HANNING);
        p.m_eWindowMode = static_cast<FRFParams::WINDOWMODE>(3);
    }
    if (m_nWindowRow >= 0)
        m_leWindow.PopulateListBoxItem(LoadText(IDS_ITEM_WINDOW), 0, m_list);
}

void DlgMainSetup::UpdateBlockTimeText()
{
    const FRFParams& p = GetParams();
    // Block time is lines divided by range. For example, 400 lines at 1000 Hz gives 0.4 s. A range
    // of 0 or less shows 0.
    const double seconds = p.m_dFmax > 0.0 ? p.m_nNumLines / p.m_dFmax : 0.0;
    SetDlgItemText(k_nBlockTimeId, QXLib::FmtStr(L"%ls: %ls %ls", static_cast<const wchar_t*>(LoadText(IDS_BLOCK_TIME)),
                                                 static_cast<const wchar_t*>(QXLib::Str::SIFormat(seconds)),
                                                 static_cast<const wchar_t*>(LoadText(IDS_BLOCK_TIME_UNIT))));
}

void DlgMainSetup::ReadItems()
{
    FRFParams& p = GetParams();
    m_leInputChannels.UpdateFromListBoxItem(m_list);
    m_leAcqMode.UpdateFromListBoxItem(m_list);
    m_leHammerUnits.UpdateFromListBoxItem(m_list);
    m_leHammerIcp.UpdateFromListBoxItem(m_list);
    m_leMeasurement.UpdateFromListBoxItem(m_list);
    m_leFrfUnits.UpdateFromListBoxItem(m_list);
    m_leYAxis.UpdateFromListBoxItem(m_list);
    m_leHammerRange.UpdateFromListBoxItem(m_list);
    m_lePreview.UpdateFromListBoxItem(m_list);
    m_leInvertPhase.UpdateFromListBoxItem(m_list);
    m_leSaveTo.UpdateFromListBoxItem(m_list);
    m_leLines.UpdateFromListBoxItem(m_list);
    m_leWindow.UpdateFromListBoxItem(m_list);
    m_leAutoIncrement.UpdateFromListBoxItem(m_list);
    ReadChannelItems();
    double sensitivity = 0.0;
    // A sensitivity is taken only when its row exists and the value is positive. Otherwise the old
    // value stays.
    if (m_nHammerSensRow >= 0 && m_list.GetDoubleItem(m_strHammerSensLabel, sensitivity) && sensitivity > 0.0)
        p.m_dHammerSensitivity = sensitivity;
    SetDataFolderFromSaveTo();
    // The range is read only when its row exists.
    if (m_nFreqRangeRow >= 0)
        p.m_dFmax = GetFrequencyRange();
    int value = 0;
    // Values outside the row's range are ignored, and the old value is kept.
    if (m_list.GetIntegerItem(LoadText(IDS_ITEM_COHERENCE), value) && value >= 0 && value <= 100)
        p.m_nGoodCoherence = value;
    if (m_list.GetIntegerItem(LoadText(IDS_ITEM_AVERAGES), value) && value >= 1 && value <= 255)
        p.m_nNumAverages = value;
    if (m_bNextNumberShown && m_list.GetIntegerItem(LoadText(IDS_ITEM_NEXT_NUMBER), value) && value >= 0)
        p.m_nAutoIncrementNumber = value;
    // Derived settings are recomputed last, so they reflect every value read above.
    p.UpdateDerivedSettings();
}

void DlgMainSetup::OnChangeConfigList(int row)
{
    ReadItems();
    // The whole list is rebuilt, because a change can add or remove rows. The same index is
    // selected afterwards, not the same label.
    RebuildList();
    m_list.SelectItemByIndex(row);
}

void DlgMainSetup::OnEditorOpened(int row)
{
    QXLOG(0, "Editor opened for item #%d", row);
    // Backspace is shown only for type-in items. Enter is always shown.
    if (!ShowEditorKeys(m_list.IsTypeInItem(row) ? eEditorBackspace : -1, eEditorEnter))
        QXLOG(2, "Error saving key info map");
    // Numeric entry starts with the editor; OnEditorClosed stops it.
    StartNumericEntry();
}

void DlgMainSetup::OnEditorClosed(int row)
{
    QXLOG(0, "Editor closed for item #%d", row);
    if (!RestoreKeyInfoMap())
        QXLOG(2, "Error restoring key info map");
    StopNumericEntry();
}

bool DlgMainSetup::HandOver(ToolDialog* next)
{
    // A page that could not be created is logged, and the current page stays.
    if (!next) {
        QXLOG(2, "Error creating new page");
        return false;
    }
    return HandOverPage(this, next, "Error changing to new page");
}

void DlgMainSetup::SetDetails(bool on)
{
    // The editor closes even when the details state does not change.
    m_list.CloseEditor();
    if (m_bDetails == on)
        return;
    m_bDetails = on;
    // Exactly one of the two details keys is visible and enabled at a time.
    ChangeKeyInfoMap(eDetailsOff, on ? BUTTON_VISIBLE : BUTTON_HIDDEN, on ? BUTTON_ENABLED : BUTTON_DISABLED,
                     IDS_KEY_NO_DETAILS);
    ChangeKeyInfoMap(eDetailsOn, on ? BUTTON_HIDDEN : BUTTON_VISIBLE, on ? BUTTON_DISABLED : BUTTON_ENABLED,
                     IDS_KEY_DETAILS);
    RebuildListKeepingChoice();
}

void DlgMainSetup::RebuildListKeepingChoice()
{
    const int active = m_list.GetActiveItem();
    // The active row's label is what lets the selection follow it across the rebuild.
    const CString label = active >= 0 ? m_list.GetItemText(active, 0) : CString();
    RebuildList();
    // The setting the user was on stays chosen (and its label beside its own value), though
    // rows above it came or went; one that went gives the first row.
    int row = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (!label.IsEmpty() && m_list.GetItemText(i, 0) == label) {
            row = i;
            break;
        }
    }
    m_list.SelectItemByIndex(row);
}

void DlgMainSetup::OnSkey(KeyID key)
{
    switch (key) {
    case eHelp:
        ShowHelp(L"FRF_Setup");
        break;
    case eBack:
        m_list.CloseEditor();
        // Each input's channel setup is applied before returning to the main menu.
        for (int c = 0; c < FRFParams::k_nNumInputs; ++c)
            ApplyChannelSetup(c);
        HandOver(FRFPages::CreateMainMenu(GetParent()));
        break;
    case eSaveSetup:
        // Values are read before the editor closes. The data folder is then switched to the
        // file-data path for the saver.
        ReadItems();
        m_list.CloseEditor();
        ToolView::GetDoc<FRFDoc>()->GetDataFolder().Set(QXFileMgr::GetPath(QXFileMgr::eFileData));
        HandOver(FRFPages::CreateSetupSaver(GetParent(), ToolView::GetDoc<FRFDoc>()->GetFileName()));
        break;
    case eStart:
        OnFire();
        break;
    case eReload: {
        // With an editor open, Reset only closes it. A second press reloads.
        if (m_list.IsEditorOpen()) {
            m_list.CloseEditor();
            break;
        }
        FRFParams& p = GetParams();
        QXLib::Str path = p.GetSetupFnm();
        // Without a setup file name, the tool's default setup in the program-data folder is
        // loaded.
        if (path.IsEmpty())
            path = QXFileMgr::GetPath(QXFileMgr::eFileProgramData) + FRFDoc::GetToolName() + FRFDoc::GetFileExt();
        // Automatic settings are cleared before loading. If the load fails, the list is not
        // rebuilt.
        p.ClearAutoSettings();
        if (ToolView::GetDoc<FRFDoc>()->LoadDataFile(path))
            RebuildListKeepingChoice();
        break;
    }
    case eDetailsOn:
        SetDetails(true);
        break;
    case eDetailsOff:
        SetDetails(false);
        break;
    case eEditorBackspace:
    case eEditorEnter:
        break; // they act in the open editor
    default:
        QXLOG(2, "Unknown function code %d", key);
        break;
    }
}

void DlgMainSetup::OnFire()
{
    // With an editor open, Start only closes it. A second press starts the measurement.
    if (m_list.IsEditorOpen()) {
        m_list.CloseEditor();
        return;
    }
    ReadItems();
    FRFParams& p = GetParams();
    // If FRFConfirmStart returns false, the page stays.
    if (!FRFConfirmStart(p))
        return;
    ToolDialog* page = FRFPages::CreateDisplayPage(GetParent(), IDS_MEASUREMENT_TITLE);
    if (!page)
        return;
    // The last-measurement setup is saved only once the display page exists, as in
    // DlgMain::DoStart.
    ToolView::GetDoc<FRFDoc>()->SaveSetupFile(FRFDoc::GetLastMeasPath());
    HandOverPage(this, page, "Error changing to new page");
}

void DlgMainSetup::ApplyChannelSetup(int channel) { FRFMeasurement::ApplyChannelSetup(GetParams(), channel); }

namespace FRFPages {

ToolDialog* CreateSetupPage(CWnd* parent, const QXLib::Str& setupName) { return new DlgMainSetup(parent, setupName); }

} // namespace FRFPages

} // namespace FRFTool
