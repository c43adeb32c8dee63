// The enum settings: their value tables (value, short name, label, in the order added, which
// decides the matching of stored texts), getters and setters.

#include "QXCommonSetup.h"

#include "QXSetupManager.h"

#include <cstddef>

namespace {

// One row of a value table: the enum value as an int, and the short name and label that AddEnum
// receives for it.
struct EnumEntry {
    // Cast to the table's enum type in BuildTable, so it must be one of that type's enumerators.
    int value;
    const wchar_t* name;
    const wchar_t* label;
};

using QCS = QXCommonSetup;

// Every table must keep a row for value 0, since the getters pass 0 as their fallback and the
// setters fall back to it.
constexpr EnumEntry k_unitType[] = {{0, L"Met", L"Metric"}, {1, L"Eng", L"English"}};
constexpr EnumEntry k_channelSetup[] = {{0, L"Copy", L"Copy To All"}, {1, L"Ind", L"Independent"}};
constexpr EnumEntry k_inputRange[] = {
    {0, L"Auto", L"Autorange"}, {1, L"Max", L"Maximum"}, {2, L"EU", L"EU User-Specified"}, {3, L"V", L"V User-Specified"}};
constexpr EnumEntry k_speedMeas[] = {{0, L"Inact", L"Inactive"}, {1, L"CPM", L"CPM"}, {2, L"Hz", L"Hz"}};
constexpr EnumEntry k_filterEntry[] = {{0, L"Step", L"Stepwise"}, {1, L"Free", L"Free Entry"}};
constexpr EnumEntry k_triggerSetup[] = {{0, L"Fix", L"Fixed"}, {1, L"Aut", L"Automatic"}};
constexpr EnumEntry k_triggerSlope[] = {{0, L"Pos", L"Positive"}, {1, L"Neg", L"Negative"}};
constexpr EnumEntry k_activeMemory[] = {{0, L"Int", L"Internal"}, {1, L"Car", L"Card"}, {2, L"SD", L"SD Card"}};
constexpr EnumEntry k_dateFormat[] = {{0, L"DD", L"DD/MM/YYYY"}, {1, L"MM", L"MM/DD/YYYY"}, {2, L"YY", L"YYYY/MM/DD"}};
// On is added before Off.
constexpr EnumEntry k_icpMode[] = {{0, L"Au", L"Automatic"}, {2, L"On", L"On"}, {1, L"Of", L"Off"}};
// Apart from k_icpMode, each table lists its values in ascending order, so a row's position
// matches its value.
constexpr EnumEntry k_frequencyUnits[] = {{0, L"Hz", L"Hz"}, {1, L"CPM", L"CPM"}, {2, L"Orders", L"Orders"}};
constexpr EnumEntry k_machineSpeed[] = {{0, L"Normal", L"Normal"}, {1, L"Slow", L"Slow"}, {2, L"Auto", L"Auto"}};
constexpr EnumEntry k_displayUpdates[] = {
    {0, L"Single", L"Single"}, {1, L"Multiple", L"Multiple"}, {2, L"Continuous", L"Continuous"}};
constexpr EnumEntry k_yAxisMode[] = {
    {0, L"Linear", L"Linear"}, {1, L"Log", L"Log"}, {2, L"Log dB", L"Log dB"}, {3, L"As database", L"As database"}};
constexpr EnumEntry k_routeIcpMode[] = {
    {0, L"Automatic", L"Automatic"}, {1, L"Never", L"Never"}, {2, L"As Database", L"As Database"}};
// In this and the tables after it, the name and the label of each row are the same text.
constexpr EnumEntry k_histCollectMode[] = {{0, L"Always Append", L"Always Append"},
                                           {1, L"Always Overwrite", L"Always Overwrite"},
                                           {2, L"Always Collect", L"Always Collect"}};
constexpr EnumEntry k_navigationMode[] = {{0, L"StandardNav", L"StandardNav"}, {1, L"AdvancedNav", L"AdvancedNav"}};
constexpr EnumEntry k_hierInfoMode[] = {{0, L"Full", L"Full"}, {1, L"Summary", L"Summary"}};
constexpr EnumEntry k_routeFontMode[] = {{0, L"Large", L"Large"}, {1, L"Small", L"Small"}};
constexpr EnumEntry k_viewMpaSpecMode[] = {{0, L"First", L"First"}, {1, L"Last", L"Last"}, {2, L"All", L"All"}, {3, L"None", L"None"}};
constexpr EnumEntry k_headphoneDisplayMode[] = {{0, L"Normal", L"Normal"}, {1, L"Hide", L"Hide"}, {2, L"NoDisplay", L"NoDisplay"}};
constexpr EnumEntry k_offrouteStrategy[] = {{0, L"ModuleOffroute", L"ModuleOffroute"}, {1, L"LegacyOffroute", L"LegacyOffroute"}};

// Builds a fresh QXLabelledEnum from a row array in array order; N is deduced from the array, so
// adding a row needs no other change.
template <class T, std::size_t N>
QXLabelledEnum<T> BuildTable(const EnumEntry (&entries)[N])
{
    QXLabelledEnum<T> table;
    for (const EnumEntry& entry : entries)
        table.AddEnum(static_cast<T>(entry.value), entry.name, entry.label);
    return table;
}

template <class T, std::size_t N>
T GetEnumSetting(const wchar_t* key, const EnumEntry (&entries)[N])
{
    // The table is rebuilt on every call; nothing is cached between reads.
    QXLabelledEnum<T> table = BuildTable<T>(entries);
    // GetEnum's return value is not used: the result is read from the table's m_eCurrentValue
    // afterwards, with value 0 passed as the fallback.
    QXSetupManager::Instance()->GetEnum<T>(key, table, static_cast<T>(0));
    return table.m_eCurrentValue;
}

// A value outside the table keeps the table's current value, 0.
template <class T, std::size_t N>
void SetEnumSetting(const wchar_t* key, const EnumEntry (&entries)[N], T value)
{
    // Built per call like the getter's table, so the setter checks against exactly the rows the
    // getter matches.
    QXLabelledEnum<T> table = BuildTable<T>(entries);
    // SetValue puts the requested value into the table before the store writes the table under the
    // key.
    table.SetValue(value);
    QXSetupManager::Instance()->SetEnum<T>(key, table);
}

} // namespace

// Each getter must use the same key and table as its setter; a different key would read an item
// the setter never writes.
QCS::UnitType QCS::GetUnitType() { return GetEnumSetting<UnitType>(L"UnitType", k_unitType); }
QCS::ChannelSetup QCS::GetChannelSetup() { return GetEnumSetting<ChannelSetup>(L"ChannelSetup", k_channelSetup); }
QCS::SpeedMeas QCS::GetSpeedMeas() { return GetEnumSetting<SpeedMeas>(L"SpeedMeas", k_speedMeas); }
QCS::FilterEntry QCS::GetFilterEntry() { return GetEnumSetting<FilterEntry>(L"FilterEntry", k_filterEntry); }
QCS::TriggerSetup QCS::GetTriggerSetup() { return GetEnumSetting<TriggerSetup>(L"TriggerSetup", k_triggerSetup); }
QCS::TriggerSlope QCS::GetTriggerSlope() { return GetEnumSetting<TriggerSlope>(L"TriggerSlope", k_triggerSlope); }
QCS::ActiveMemory QCS::GetActiveMemory() { return GetEnumSetting<ActiveMemory>(L"ActiveMemory", k_activeMemory); }
QCS::DateFormat QCS::GetDateFormat() { return GetEnumSetting<DateFormat>(L"DateFormat", k_dateFormat); }
QCS::IcpMode QCS::GetIcpMode() { return GetEnumSetting<IcpMode>(L"IcpMode", k_icpMode); }
QCS::HeadphoneOutputDisplayMode QCS::GetHeadphoneDisplayMode()
{
    // Key and table match SetHeadphoneDisplayMode below.
    return GetEnumSetting<HeadphoneOutputDisplayMode>(L"HeadphoneDisplayMode", k_headphoneDisplayMode);
}

// The template arguments are deduced from the value's enum type and the table's size, so each
// setter names only its key and table.
void QCS::SetUnitType(UnitType value) { SetEnumSetting(L"UnitType", k_unitType, value); }
void QCS::SetChannelSetup(ChannelSetup value) { SetEnumSetting(L"ChannelSetup", k_channelSetup, value); }
// k_inputRange has four rows, one for each InputRange enumerator from eAutorange to
// eVUserSpecified.
void QCS::SetInputRange(InputRange value) { SetEnumSetting(L"InputRange", k_inputRange, value); }
void QCS::SetSpeedMeas(SpeedMeas value) { SetEnumSetting(L"SpeedMeas", k_speedMeas, value); }
void QCS::SetFilterEntry(FilterEntry value) { SetEnumSetting(L"FilterEntry", k_filterEntry, value); }
void QCS::SetTriggerSetup(TriggerSetup value) { SetEnumSetting(L"TriggerSetup", k_triggerSetup, value); }
void QCS::SetTriggerSlope(TriggerSlope value) { SetEnumSetting(L"TriggerSlope", k_triggerSlope, value); }
void QCS::SetActiveMemory(ActiveMemory value) { SetEnumSetting(L"ActiveMemory", k_activeMemory, value); }
void QCS::SetDateFormat(DateFormat value) { SetEnumSetting(L"DateFormat", k_dateFormat, value); }
void QCS::SetIcpMode(IcpMode value) { SetEnumSetting(L"IcpMode", k_icpMode, value); }
void QCS::SetFrequencyUnits(FrequencyUnits value) { SetEnumSetting(L"FrequencyUnits", k_frequencyUnits, value); }
void QCS::SetMachineSpeed(MachineSpeed value) { SetEnumSetting(L"MachineSpeed", k_machineSpeed, value); }
void QCS::SetDisplayUpdates(DisplayUpdates value) { SetEnumSetting(L"DisplayUpdates", k_displayUpdates, value); }
void QCS::SetYAxisMode(YAxisMode value) { SetEnumSetting(L"YAxisMode", k_yAxisMode, value); }
void QCS::SetRouteIcpMode(RouteIcpMode value) { SetEnumSetting(L"RouteIcpMode", k_routeIcpMode, value); }
void QCS::SetHistCollectMode(HistCollectMode value) { SetEnumSetting(L"HistCollectMode", k_histCollectMode, value); }
void QCS::SetHierarchyInfo(HierInfoMode value) { SetEnumSetting(L"HierarchyInfo", k_hierInfoMode, value); }
void QCS::SetRouteFont(RouteFontMode value) { SetEnumSetting(L"RouteFont", k_routeFontMode, value); }
// This key's text differs in style from the others but still names the stored item, so it must
// stay exactly as written or saved values are no longer found.
void QCS::SetMpaViewOption(ViewMPASpecMode value) { SetEnumSetting(L"mpa view option", k_viewMpaSpecMode, value); }
void QCS::SetNavigationMode(NavigationMode value) { SetEnumSetting(L"NavigationMode", k_navigationMode, value); }
void QCS::SetHeadphoneDisplayMode(HeadphoneOutputDisplayMode value)
{
    SetEnumSetting(L"HeadphoneDisplayMode", k_headphoneDisplayMode, value);
}
// No getter reads OffrouteStrategy here; the item is written only by this setter, which
// SetDefaults calls with eModuleOffroute.
void QCS::SetOffrouteStrategy(OffrouteStrategy value) { SetEnumSetting(L"OffrouteStrategy", k_offrouteStrategy, value); }
