// The setup page's channel items: which channels show and on which physical inputs they lie,
// each channel's sensor, units, sensitivity, ICP power and input range, and reading them back.
// A sensor of the user's own (origin "user") is edited here; a library sensor is only shown.

#include <iterator>

#include "DlgMainSetup.h"
#include "FRFStringIds.h"
#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "SensorHandler.h"
#include "ToolStringIds.h"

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

using Units = SensorDefinition::SensorUnits;

// Label ids of the vibration units.
UINT UnitsLabelId(int units)
{
    return units >= SensorDefinition::eUnitsG && units <= SensorDefinition::eUnitsMILS
               ? static_cast<UINT>(IDS_UNIT_G + units)
               : 0;
}

// The units a user's sensor may take in the unit system of the common settings.
QXLib::Array<Units> OfferedUnits()
{
    QXLib::Array<Units> units;
    // The position in this array is what a units item's index means. AddUnitsItem and
    // ReadChannelItems must therefore see the same unit type, or an index maps to other units.
    if (QXCommonSetup::Instance()->GetUnitType() == QXCommonSetup::eMetric) {
        for (Units u : {SensorDefinition::eUnitsG, SensorDefinition::eUnitsMS2, SensorDefinition::eUnitsMMS,
                        SensorDefinition::eUnitsUM})
            units.Append(u);
    } else {
        for (Units u : {SensorDefinition::eUnitsG, SensorDefinition::eUnitsINS, SensorDefinition::eUnitsMILS})
            units.Append(u);
    }
    return units;
}

// The unit text of the input-range choices.
QXLib::Str RangeUnitText(int units)
{
    // m/s², newton and pound-force have their own range texts. Other units use their vibration
    // label, and an unknown value is logged and shown as g, so range choices always carry a unit.
    switch (units) {
    case SensorDefinition::eUnitsMS2: return LoadText(IDS_CHANNEL_UNIT_M_S2);
    case SensorDefinition::eUnitsNewton: return LoadText(IDS_UNIT_NEWTON);
    case SensorDefinition::eUnitsLbf: return LoadText(IDS_UNIT_POUND_FORCE);
    default: break;
    }
    if (UnitsLabelId(units) == 0) {
        QXLOG(2, "Unknown sensor type %d", units);
        return LoadText(IDS_UNIT_G);
    }
    return LoadText(UnitsLabelId(units));
}

bool IsOffered(const SensorDefinition& definition)
{
    // Speed sensors and sensors with process units are kept out of the sensor choices.
    return definition.GetType() != SensorDefinition::eTypeSpeed && !definition.HasProcessUnits();
}

} // namespace

void DlgMainSetup::CountChannels()
{
    const FRFParams& p = GetParams();
    // With the common setting to copy to all, one channel shows and labels get no prefix.
    // Otherwise the response channels count, plus one in continuous mode. The prefix is used only
    // when more than one channel shows: two response channels in continuous mode give three
    // prefixed channels, while one response channel in hammer mode gives one unprefixed.
    m_nChannelCount = p.GetNumResponseChannels();
    m_bChannelPrefix = false;
    if (QXCommonSetup::Instance()->GetChannelSetup() == QXCommonSetup::eCopyToAll) {
        m_nChannelCount = 1;
        return;
    }
    if (p.m_eAcqMode == FRFParams::eContinuous)
        ++m_nChannelCount; // the hammer's input is measured as one more channel
    m_bChannelPrefix = m_nChannelCount != 1;
}

int DlgMainSetup::GetPhysicalChannelIndex(int shown) const
{
    const FRFParams& p = GetParams();
    int physical = shown;
    // With input CH2 the first two shown channels swap inputs (shown 0 is input 1, shown 1 is
    // input 0), and any later shown channel gets -1, which the callers skip.
    if (p.GetInputChannels() == FRFParams::eCH2) {
        if (shown == 0) {
            physical = 1;
        } else if (shown == 1) {
            physical = 0;
        } else {
            QXLOG(0, "GetPhysicalChannelIndex called for irrelevant channel %d", shown);
            physical = -1;
        }
    } else if (QXCommonSetup::Instance()->GetChannelSetup() == QXCommonSetup::eIndependent &&
               p.m_eAcqMode == FRFParams::eContinuous && shown == m_nChannelCount - 1) {
        // In independent setup and continuous mode the last shown channel, the one CountChannels
        // added, is the force input.
        physical = p.GetForceChannel();
    }
    QXLOG(0, "Ch %d -> physical ch %d", shown, physical);
    return physical;
}

QXLib::Str DlgMainSetup::MakeChannelLabel(UINT textId, int physical) const
{
    const QXLib::Str text = LoadText(textId);
    // Labels are also the keys by which items are removed, read and looked up, so the same text id
    // and input must always give the same string. With the prefix, the physical input is numbered
    // from one.
    if (!m_bChannelPrefix)
        return text;
    return QXLib::FmtStr(L"%ls%d %ls", static_cast<const wchar_t*>(LoadText(IDS_CHANNEL_SHORT)), physical + 1,
                         static_cast<const wchar_t*>(text));
}

bool DlgMainSetup::IsHammerChannel(int physical) const
{
    const FRFParams& p = GetParams();
    // Only in hammer mode is the force input treated as the hammer; in continuous mode it is
    // handled like a response channel.
    return physical == p.GetForceChannel() && p.m_eAcqMode == FRFParams::eHammer;
}

bool DlgMainSetup::IsUserSensor(int physical) const
{
    return GetParams().GetSensorOrigin(physical) == SensorDefinition::eOriginUser;
}

int DlgMainSetup::GetChannelItemRow(ChannelItem item, int physical) const
{
    if (item < 0 || item >= eNumChannelItems || physical < 0 || physical >= FRFParams::k_nNumInputs)
        return -1;
    return m_aChannelRows[item][physical];
}

void DlgMainSetup::AddChannelItems(int& row)
{
    // Each shown channel adds its items in a fixed order: sensor, units, sensitivity, ICP, range.
    // Each item that adds a row advances row, so the recorded rows follow the list.
    for (int n = 0; n < m_nChannelCount; ++n) {
        const int p = GetPhysicalChannelIndex(n);
        if (p < 0 || p >= FRFParams::k_nNumInputs)
            continue;
        AddSensorItem(row, p);
        AddUnitsItem(row, p);
        AddSensitivityItem(row, p);
        AddIcpItem(row, p);
        AddInputRangeItem(row, p);
    }
}

void DlgMainSetup::AddSensorItem(int& row, int p)
{
    const QXLib::Str label = MakeChannelLabel(IDS_ITEM_SENSOR, p);
    // Removing an item of the same label first keeps a rebuild from adding it twice.
    m_list.RemoveItem(label);
    QXLOG(0, L"Set up sensor for ch %d (index %d)", p, row);
    if (!m_list.AddListBoxItem(label))
        return;
    m_list.RemoveOptionsFromListBoxItem(label, 0);
    FRFParams& params = GetParams();
    QXLib::Str current;
    params.GetSensorName(current, p);
    const QXLib::Array<SensorDefinition>& library = SensorHandler::GetInstance()->GetList();
    int selected = -1;
    int offered = 0;
    const SensorDefinition* firstOffered = nullptr;
    // selected counts only offered sensors, so it is a position among the options added, not in
    // the library.
    for (int i = 0; i < library.GetNumElements(); ++i) {
        const SensorDefinition& d = library[i];
        if (!IsOffered(d))
            continue;
        m_list.AddOptionToListBoxItem(label, 0, d.GetName());
        if (!firstOffered)
            firstOffered = &d;
        if (selected < 0 && d.GetName() == current) {
            selected = offered;
            // A library sensor's name, sensitivity, ICP power and units are copied into the
            // channel. A user's sensor keeps the values edited on this page.
            if (d.GetDefOrigin() != SensorDefinition::eOriginUser) {
                SensorDefinition& s = params.GetSensor(p);
                s.SetName(d.GetName());
                s.SetSensitivity(d.GetSensitivity());
                s.SetICPPower(d.GetICPPower());
                s.SetUnits(d.GetUnits());
            }
            params.SetSensorType(d.GetType(), p);
        }
        ++offered;
    }
    // A sensor the list does not offer becomes the first one offered, shown as chosen.
    if (selected < 0 && firstOffered) {
        QXLOG(0, L"Failed to find a matching sensor definition ('%ls').", static_cast<const wchar_t*>(current));
        // The whole definition is copied, so the channel also takes the first offered sensor's
        // values and origin.
        params.GetSensor(p) = *firstOffered;
        selected = 0;
    }
    // When the library offers no sensor at all, no option is chosen.
    if (selected >= 0)
        m_list.SetValueAsIndexForListBoxItem(label, 0, selected);
    m_aChannelRows[eSensorItem][p] = row;
    ++row;
}

void DlgMainSetup::AddUnitsItem(int& row, int p)
{
    const FRFParams& params = GetParams();
    // The units and sensitivity items always show for a user's sensor, and for a library sensor
    // only when details are on.
    if (!m_bDetails && !IsUserSensor(p))
        return;
    const QXLib::Str label = MakeChannelLabel(IDS_ITEM_UNITS, p);
    m_list.RemoveItem(label);
    if (!m_list.AddListBoxItem(label))
        return;
    m_list.RemoveOptionsFromListBoxItem(label, 0);
    const int units = params.GetSensorUnits(p);
    // This stays -1 for a library sensor. For a user's sensor, ReadChannelItems compares the
    // chosen index with it.
    m_aShownUnitsIndex[p] = -1;
    if (IsUserSensor(p)) {
        const QXLib::Array<Units> offered = OfferedUnits();
        int selected = -1;
        for (int i = 0; i < offered.GetNumElements(); ++i) {
            m_list.AddOptionToListBoxItem(label, 0, LoadText(UnitsLabelId(offered[i])));
            if (offered[i] == units)
                selected = i;
        }
        if (selected < 0)
            QXLOG(2, "Sensor units not found");
        // Units that are not offered show as the first offered but are recorded as shown, so the
        // parameter keeps its units until the user picks another.
        m_aShownUnitsIndex[p] = selected < 0 ? 0 : selected;
        m_list.SetValueAsIndexForListBoxItem(label, 0, m_aShownUnitsIndex[p]);
    } else {
        // A library sensor gets one option, its units. Unknown units are logged and shown as g.
        UINT id = UnitsLabelId(units);
        if (id == 0) {
            QXLOG(2, "Invalid Sensor unit %d", units);
            id = IDS_UNIT_G;
        }
        m_list.AddOptionToListBoxItem(label, 0, LoadText(id));
        m_list.SetValueAsIndexForListBoxItem(label, 0, 0);
    }
    m_aChannelRows[eUnitsItem][p] = row;
    ++row;
}

void DlgMainSetup::AddSensitivityItem(int& row, int p)
{
    const FRFParams& params = GetParams();
    if (!m_bDetails && !IsUserSensor(p))
        return;
    const QXLib::Str label = MakeChannelLabel(IDS_ITEM_SENSITIVITY, p);
    // The unit text is the units item's selected text, so AddUnitsItem must run first for the same
    // input.
    const QXLib::Str units =
        QXLib::Str(L" mV/") +
        QXLib::Str(m_list.GetSelectedTextFromListBoxItem(MakeChannelLabel(IDS_ITEM_UNITS, p)).c_str());
    m_list.RemoveItem(label);
    bool added = false;
    // A library sensor shows one SI-formatted option. A user's sensor gets an editable value
    // between -100000 and 100000 with step 1 and two decimals.
    if (!IsUserSensor(p)) {
        added = m_list.AddListBoxItem(label);
        if (added) {
            m_list.AddOptionToListBoxItem(label, 0, QXLib::Str::SIFormat(params.GetSensitivity(p)) + units);
            m_list.SetValueAsIndexForListBoxItem(label, 0, 0);
        }
    } else {
        added = m_list.AddDoubleItem(label, -100000.0, 100000.0, 1.0, units, 2);
        if (added)
            m_list.SetDoubleItem(label, params.GetSensitivity(p), 2);
    }
    if (added) {
        m_aChannelRows[eSensitivityItem][p] = row;
        ++row;
    }
}

void DlgMainSetup::AddIcpItem(int& row, int p)
{
    FRFParams& params = GetParams();
    const bool user = IsUserSensor(p);
    // The ICP item shows for a user's sensor only when it has vibration units; otherwise it shows
    // only with details on.
    if (!m_bDetails && !(user && params.GetSensor(p).HasVibrationUnits()))
        return;
    const QXLib::Str label = MakeChannelLabel(IDS_ITEM_ICP, p);
    m_list.RemoveItem(label);
    if (!m_list.AddListBoxItem(label))
        return;
    m_list.RemoveOptionsFromListBoxItem(label, 0);
    const int icp = params.GetICPPower(p);
    if (user) {
        for (int i = 0; i < m_leChannelIcp.GetNumEntries(); ++i)
            m_list.AddOptionToListBoxItem(label, 0, m_leChannelIcp.GetLabel(m_leChannelIcp.GetValueFromIndex(i)));
        // An ICP value not among the choices shows the first choice.
        const int index = m_leChannelIcp.GetIndex(static_cast<SensorDefinition::ICPPower>(icp));
        m_list.SetValueAsIndexForListBoxItem(label, 0, index < 0 ? 0 : index);
    } else {
        UINT id = IDS_ICP_ON;
        // For a library sensor, every value but off is shown as on, and values other than on are
        // also logged.
        if (icp == SensorDefinition::eIcpOff)
            id = IDS_ICP_OFF;
        else if (icp != SensorDefinition::eIcpOn)
            QXLOG(2, "Invalid SensorICPPower %d", icp);
        m_list.AddOptionToListBoxItem(label, 0, LoadText(id));
        m_list.SetValueAsIndexForListBoxItem(label, 0, 0);
    }
    m_aChannelRows[eIcpItem][p] = row;
    ++row;
}

void DlgMainSetup::AddInputRangeItem(int& row, int p)
{
    const QXLib::Str label = MakeChannelLabel(IDS_ITEM_INPUT_RANGE, p);
    // The hammer's item is labelled as the hammer's, apart from the response channels'.
    const QXLib::Str shown = IsHammerChannel(p) ? LoadText(IDS_ITEM_HAMMER_RANGE) : label;
    m_list.RemoveItem(shown);
    // The row is recorded inside PopulateInputRangeItem, and the hammer's goes to
    // m_nHammerRangeRow rather than the channel rows.
    if (m_list.AddListBoxItem(shown))
        PopulateInputRangeItem(shown, p, row);
    ++row;
}

void DlgMainSetup::PopulateInputRangeItem(const QXLib::Str& label, int p, int row)
{
    FRFParams& params = GetParams();
    const bool hammerChannel = IsHammerChannel(p);
    // The choices are rebuilt around the address of the field they edit: the hammer's range or
    // this input's response range. UpdateFromListBoxItem later reads into that field.
    LabelledEnum<FRFParams::INPUT_RANGE>& choices = hammerChannel ? m_leHammerRange : m_aleChannelRanges[p];
    // A negative row leaves the recorded rows as they were.
    if (row >= 0) {
        if (hammerChannel)
            m_nHammerRangeRow = row;
        else
            m_aChannelRows[eRangeItem][p] = row;
    }
    choices = LabelledEnum<FRFParams::INPUT_RANGE>(hammerChannel ? &params.m_eHammerInputRange
                                                                 : &params.m_aeResponseInputRanges[p]);
    // Automatic is offered only in hammer mode and comes first. The loop below skips automatic
    // entries from the range list, so it appears at most once and never in continuous mode.
    if (params.m_eAcqMode == FRFParams::eHammer)
        choices.AddLabel(FRFParams::eRangeAutomatic, IDS_RANGE_AUTOMATIC);
    // The ranges and their unit text follow the hammer's units or the channel sensor's units, so
    // changing a sensor's units changes the offered ranges.
    const Units units = hammerChannel ? params.m_eHammerUnits : params.GetSensorUnits(p);
    const QXLib::Str unitText = RangeUnitText(units);
    QXLib::Array<FRFParams::INPUT_RANGE> ranges;
    params.GetInputRangesForUnit(units, ranges);
    for (int i = 0; i < ranges.GetNumElements(); ++i) {
        if (ranges[i] == FRFParams::eRangeAutomatic)
            continue;
        // Each label is the range's value followed by the unit text.
        choices.AddLabel(ranges[i], QXLib::FmtStr(L"%z %ls", params.InputRangeToValue(ranges[i]),
                                                  static_cast<const wchar_t*>(unitText)));
    }
    // A range the list does not hold is shown as the first choice; reading back stores it.
    choices.PopulateListBoxItem(label, 0, m_list);
    if (choices.GetIndex(choices.GetCurrentValue()) < 0)
        m_list.SetValueAsIndexForListBoxItem(label, 0, 0);
}

void DlgMainSetup::ReadChannelItems()
{
    FRFParams& params = GetParams();
    // Shown channels are walked as in AddChannelItems, so the labels built here match the items in
    // the list.
    for (int n = 0; n < m_nChannelCount; ++n) {
        const int p = GetPhysicalChannelIndex(n);
        if (p < 0 || p >= FRFParams::k_nNumInputs)
            continue;
        const std::wstring sensor = m_list.GetSelectedTextFromListBoxItem(MakeChannelLabel(IDS_ITEM_SENSOR, p));
        QXLib::Str current;
        params.GetSensorName(current, p);
        // A new sensor replaces the channel's sensor by name. Its units, sensitivity and ICP items
        // are not read then, since they still show the old sensor's values.
        if (!sensor.empty() && QXLib::Str(sensor.c_str()) != current)
            params.SetSensorByName(QXLib::Str(sensor.c_str()), p);
        else if (IsUserSensor(p)) {
            // Units are written back only when the user chose others than shown.
            const QXLib::Str unitsLabel = MakeChannelLabel(IDS_ITEM_UNITS, p);
            const int index = m_list.GetValueAsIndexFromListBoxItem(unitsLabel);
            const QXLib::Array<Units> offered = OfferedUnits();
            // The index must also fall inside the offered units.
            if (index >= 0 && index != m_aShownUnitsIndex[p] && index < offered.GetNumElements())
                params.SetSensorUnits(offered[index], p);
            double sensitivity = 0.0;
            // Sensitivity is stored only when the item yields a value.
            if (m_list.GetDoubleItem(MakeChannelLabel(IDS_ITEM_SENSITIVITY, p), sensitivity))
                params.SetSensitivity(sensitivity, p);
            const int icp = m_list.GetValueAsIndexFromListBoxItem(MakeChannelLabel(IDS_ITEM_ICP, p));
            // Only a non-negative ICP index is stored, so without an ICP item the power is left as
            // it was.
            if (icp >= 0)
                params.SetICPPower(m_leChannelIcp.GetValueFromIndex(icp), p);
        }
        // The hammer's range is not read here.
        if (!IsHammerChannel(p))
            m_aleChannelRanges[p].UpdateFromListBoxItem(m_list);
    }
}

} // namespace FRFTool
