/*
 * Stores every common setting as an item of QXSetupManager: getters read a key with a fallback
 * default, setters check their input and write it. Numbers pass through Limit or LimitSpeedRef,
 * and two getters clamp again on reading. The constructor seeds the store from SetDefaults when
 * the first load fails, and GetLocale moves a legacy key into Locale.
 */
#include "QXCommonSetup.h"

#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXSetupManager.h"
#include "QXLibSingleton.h"

#include <cmath>

namespace {

constexpr int k_nLocaleUnset = 65535;
constexpr int k_nLanguageIdZhTw = 1028;
constexpr int k_nLocaleZhTw = 50;
constexpr double k_dMaxDelay = 20.0;

// Limits a value to lo..hi; a value that is not a finite number gives the default.
double Limit(double x, double lo, double hi, double defaultValue)
{
    // Checked first because NaN fails every comparison and infinities would otherwise clamp, so
    // both give the default: Limit(+inf, 0, 20, 5) is 5, not 20.
    if (!std::isfinite(x))
        return defaultValue;
    // Written as !(x < hi) so x equal to hi also returns hi; Limit(30, 0, 20, 5) gives 20 and
    // Limit(-2, 0, 20, 5) gives 0.
    if (!(x < hi))
        return hi;
    return x > lo ? x : lo;
}

int LimitSpeedRef(int value, const char* message)
{
    // An out-of-range value is logged with the caller's format and pushed to the nearer bound: 0
    // gives 1, 5000 gives 1000.
    if (value < 1 || value > 1000) {
        QXLOG(2, message, value);
        return value < 1 ? 1 : 1000;
    }
    return value;
}

QXSetupManager* Store() { return QXSetupManager::Instance(); }

} // namespace

QXCommonSetup* QXCommonSetup::Instance()
{
    static const QXLib::Guid k_guid(L"{7E03BF37-0885-4510-9C85-2DF8B54CBE1A}");
    return QXLib::ManagedSingleton::GetInstance<QXCommonSetup>(k_guid, "QXCommonSetup");
}

QXCommonSetup::QXCommonSetup()
{
    if (Store()->Reload())
        return;
    // No usable settings file: start from the defaults and write them.
    SetDefaults();
    Store()->Save();
    // Loads the just-saved file back; its result is not checked.
    Store()->Reload();
}

double QXCommonSetup::GetDefaultAutoAdvanceDitherTime()
{
    // Model type 3 defaults to 0.5 s, every other model to 0.
    return QXLib::Plat::Instance()->GetModelType() == 3 ? 0.5 : 0.0;
}

void QXCommonSetup::SetDefaults()
{
    QXSetupManager* store = Store();
    store->SetInt(L"BatteryTimeout", 0);
    store->SetBool(L"IrDA", false);
    store->SetInt(L"BaudRate", 115200);
    store->SetBool(L"LaserTacho", false);
    SetUnitType(eMetric);
    SetChannelSetup(eCopyToAll);
    SetInputRange(eMaximum);
    SetSpeedMeas(eSpeedMeasInactive);
    SetSpeedRef(1, 1);
    SetFilterEntry(eFilterStepwise);
    SetTriggerSetup(eTriggerFixed);
    store->SetFloat(L"FixedTriggerLevel", k_dDefaultFixedTriggerLevel);
    SetTriggerSlope(eSlopePositive);
    SetActiveMemory(eMemoryInternal);
    SetDateFormat(eDateDDMMYYYY);
    SetIcpMode(eIcpAutomatic);
    SetFrequencyUnits(eFreqCPM);
    store->SetBool(L"AutoStore", false);
    store->SetInt(L"AutoStoreTime", 5);
    store->SetInt(L"AutoStorePercent", 30);
    store->SetBool(L"AutoAdvance", false);
    // Passed through the setter, so the model default is clamped like any other value.
    SetAutoAdvanceDitherTime(GetDefaultAutoAdvanceDitherTime());
    SetMachineSpeed(eMachineAuto);
    SetDisplayUpdates(eUpdatesSingle);
    SetSettlingDelay(k_dDefaultSettlingDelay);
    SetYAxisMode(eYAxisAsDatabase);
    store->SetBool(L"ExceptionReport", true);
    store->SetBool(L"ExceptionReboot", true);
    store->SetInt(L"MPAInAFlashMinSize", 3);
    store->SetBool(L"DBaseAdvance", true);
    SetRouteIcpMode(eRouteIcpAsDatabase);
    SetHistCollectMode(eHistAlwaysAppend);
    store->SetBool(L"DisableIcpCheck", false);
    store->SetBool(L"SensorChangeWarning", false);
    store->SetBool(L"BiasCheck", false);
    SetHierarchyInfo(eHierInfoFull);
    SetRouteFont(eRouteFontLarge);
    store->SetBool(L"FillSignature", false);
    store->SetBool(L"ShowGrid", true);
    store->SetBool(L"I2CDebug", false);
    store->SetBool(L"TranslationDebug", false);
    SetMpaViewOption(eMpaViewFirst);
    store->SetInt(L"Locale", k_nDefaultLocale);
    SetNavigationMode(eStandardNav);
    SetHeadphoneDisplayMode(eHeadphoneNormal);
    SetOffrouteStrategy(eModuleOffroute);
}

void QXCommonSetup::SetSpeedRef(int numerator, int denominator)
{
    numerator = LimitSpeedRef(numerator, "Invalid numerator value %d");
    denominator = LimitSpeedRef(denominator, "Invalid denominator value %d");
    Store()->SetInt(L"SpeedRefNum", numerator);
    Store()->SetInt(L"SpeedRefDenom", denominator);
}

void QXCommonSetup::SetAutoAdvanceDitherTime(double seconds)
{
    Store()->SetFloat(L"AutoAdvanceDitherTime", Limit(seconds, 0.0, k_dMaxDelay, GetDefaultAutoAdvanceDitherTime()));
}

void QXCommonSetup::SetSettlingDelay(double seconds)
{
    Store()->SetFloat(L"SettlingDelay", Limit(seconds, 0.0, k_dMaxDelay, k_dDefaultSettlingDelay));
}

double QXCommonSetup::GetSettlingDelay()
{
    const double seconds = Store()->GetFloat(L"SettlingDelay", k_dDefaultSettlingDelay);
    // Clamped again on reading, so a stored 35 reads as 20 and a stored NaN as 5.
    return Limit(seconds, 0.0, k_dMaxDelay, k_dDefaultSettlingDelay);
}

double QXCommonSetup::GetFixedTriggerLevel()
{
    const double volts = Store()->GetFloat(L"FixedTriggerLevel", k_dDefaultFixedTriggerLevel);
    // The same clamping with -25..25: a stored 40 reads as 25.
    return Limit(volts, -25.0, 25.0, k_dDefaultFixedTriggerLevel);
}

bool QXCommonSetup::GetTranslationDebug()
{
    return Store()->GetBool(L"TranslationDebug", false);
}

int QXCommonSetup::GetLocale()
{
    // 65535 is the fallback for a missing item, so it marks Locale as unset.
    const int locale = Store()->GetInt(L"Locale", k_nLocaleUnset);
    if (locale != k_nLocaleUnset)
        return locale;
    // Migrate the legacy item of older firmware.
    const int languageId = Store()->GetInt(L"Language ID", 0);
    // Neither item set: the default is returned without being stored.
    if (languageId == 0)
        return k_nDefaultLocale;
    // Other IDs keep their low byte: 1033 (0x409) becomes 9.
    const int migrated = languageId == k_nLanguageIdZhTw ? k_nLocaleZhTw : (languageId & 0xFF);
    // Stored so the next call finds Locale set and skips the migration.
    Store()->SetInt(L"Locale", migrated);
    return migrated;
}
