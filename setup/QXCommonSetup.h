#pragma once
// QXCommonSetup: the instrument-wide settings of both tools. It stores nothing itself: every
// setting is one item of QXSetupManager under a fixed key and type. Getters ask the store
// afresh each time; a missing or unusable item gives the setting's default.

#include "QXLibSingleton.h"

class QXCommonSetup : public QXLib::ManagedSingleton {
public:
    enum UnitType { eMetric = 0, eEnglish = 1 };
    enum ChannelSetup { eCopyToAll = 0, eIndependent = 1 };
    enum InputRange { eAutorange = 0, eMaximum = 1, eEUUserSpecified = 2, eVUserSpecified = 3 };
    enum SpeedMeas { eSpeedMeasInactive = 0, eSpeedMeasCPM = 1, eSpeedMeasHz = 2 };
    enum FilterEntry { eFilterStepwise = 0, eFilterFreeEntry = 1 };
    enum TriggerSetup { eTriggerFixed = 0, eTriggerAutomatic = 1 };
    enum TriggerSlope { eSlopePositive = 0, eSlopeNegative = 1 };
    enum ActiveMemory { eMemoryInternal = 0, eMemoryCard = 1, eMemorySDCard = 2 };
    enum DateFormat { eDateDDMMYYYY = 0, eDateMMDDYYYY = 1, eDateYYYYMMDD = 2 };
    enum IcpMode : int { eIcpAutomatic = 0, eIcpOff = 1, eIcpOn = 2 };
    enum FrequencyUnits { eFreqHz = 0, eFreqCPM = 1, eFreqOrders = 2 };
    enum MachineSpeed { eMachineNormal = 0, eMachineSlow = 1, eMachineAuto = 2 };
    enum DisplayUpdates { eUpdatesSingle = 0, eUpdatesMultiple = 1, eUpdatesContinuous = 2 };
    enum YAxisMode { eYAxisLinear = 0, eYAxisLog = 1, eYAxisLogDB = 2, eYAxisAsDatabase = 3 };
    enum RouteIcpMode { eRouteIcpAutomatic = 0, eRouteIcpNever = 1, eRouteIcpAsDatabase = 2 };
    enum HistCollectMode { eHistAlwaysAppend = 0, eHistAlwaysOverwrite = 1, eHistAlwaysCollect = 2 };
    enum HierInfoMode { eHierInfoFull = 0, eHierInfoSummary = 1 };
    enum RouteFontMode { eRouteFontLarge = 0, eRouteFontSmall = 1 };
    enum ViewMPASpecMode { eMpaViewFirst = 0, eMpaViewLast = 1, eMpaViewAll = 2, eMpaViewNone = 3 };
    enum NavigationMode { eStandardNav = 0, eAdvancedNav = 1 };
    enum HeadphoneOutputDisplayMode { eHeadphoneNormal = 0, eHeadphoneHide = 1, eHeadphoneNoDisplay = 2 };
    enum OffrouteStrategy { eModuleOffroute = 0, eLegacyOffroute = 1 };

    // Never null.
    static QXCommonSetup* Instance();

    // Loads the settings file; when it cannot be loaded, writes every default, saves and
    // loads again.
    QXCommonSetup();
    ~QXCommonSetup() override = default;
    QXCommonSetup(const QXCommonSetup&) = delete;
    QXCommonSetup& operator=(const QXCommonSetup&) = delete;

    // Writes all 47 settings with their defaults (in memory; the store saves).
    void SetDefaults();

    UnitType GetUnitType();
    ChannelSetup GetChannelSetup();
    SpeedMeas GetSpeedMeas();
    FilterEntry GetFilterEntry();
    TriggerSetup GetTriggerSetup();
    TriggerSlope GetTriggerSlope();
    ActiveMemory GetActiveMemory();
    DateFormat GetDateFormat();
    IcpMode GetIcpMode();
    HeadphoneOutputDisplayMode GetHeadphoneDisplayMode();

    // A value outside the type's table logs two lines and writes the label of value 0.
    void SetUnitType(UnitType value);
    void SetChannelSetup(ChannelSetup value);
    void SetInputRange(InputRange value);
    void SetSpeedMeas(SpeedMeas value);
    void SetFilterEntry(FilterEntry value);
    void SetTriggerSetup(TriggerSetup value);
    void SetTriggerSlope(TriggerSlope value);
    void SetActiveMemory(ActiveMemory value);
    void SetDateFormat(DateFormat value);
    void SetIcpMode(IcpMode value);
    void SetFrequencyUnits(FrequencyUnits value);
    void SetMachineSpeed(MachineSpeed value);
    void SetDisplayUpdates(DisplayUpdates value);
    void SetYAxisMode(YAxisMode value);
    void SetRouteIcpMode(RouteIcpMode value);
    void SetHistCollectMode(HistCollectMode value);
    void SetHierarchyInfo(HierInfoMode value);
    void SetRouteFont(RouteFontMode value);
    void SetMpaViewOption(ViewMPASpecMode value);
    void SetNavigationMode(NavigationMode value);
    void SetHeadphoneDisplayMode(HeadphoneOutputDisplayMode value);
    void SetOffrouteStrategy(OffrouteStrategy value);

    // Both clamped to 1..1000 (logged).
    void SetSpeedRef(int numerator, int denominator);
    // Seconds, 0..20; a value that is not a finite number stores the default.
    void SetAutoAdvanceDitherTime(double seconds);
    void SetSettlingDelay(double seconds);
    double GetSettlingDelay();
    // Volts, -25..25.
    double GetFixedTriggerLevel();
    double GetDefaultFixedTriggerLevel() { return k_dDefaultFixedTriggerLevel; }
    bool GetTranslationDebug();
    // The user-interface language, migrating the legacy "Language ID" item when "Locale"
    // is unset.
    int GetLocale();
    int GetDefaultLocale() { return k_nDefaultLocale; }

private:
    static constexpr double k_dDefaultFixedTriggerLevel = 2.0;
    static constexpr double k_dDefaultSettlingDelay = 5.0;
    static constexpr int k_nDefaultLocale = 9;
    static double GetDefaultAutoAdvanceDitherTime();
};
