/*
 * Acceptance-check measurement parameters built on the engine's QXAqe::Params. Three extra fields,
 * the location index, the envelope band and the RPM, are reset and copied together with the base.
 * Choosing a channel also mutes the headphones, and the class converts the RPM to and from text
 * and writes the parameter rows of a spectrum CSV export. Copy construction runs the default
 * constructor first, so the smart-pointer label and the defaults are set before operator= copies
 * the base and the three fields.
 */
#include "KlvAcqParams.h"

#include <cmath>
#include <cwchar>

#include "DataAcquisition.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXLibTime.h"
#include "QXMtCsv.h"

KlvAcqParams::KlvAcqParams()
{
    SetSmartPtrLabel("KlvAcqParams::KlvAcqParams");
    // The qualified call runs this class's SetDefaults, which resets the base and then the three
    // added fields.
    KlvAcqParams::SetDefaults();
}

KlvAcqParams::KlvAcqParams(const KlvAcqParams& other) : KlvAcqParams()
{
    *this = other;
}

KlvAcqParams::~KlvAcqParams() = default;

void KlvAcqParams::SetDefaults()
{
    QXAqe::Params::SetDefaults();
    // These are the same starting values as the member initialisers.
    m_nLocationIndex = -1;
    m_nEnvelopeBand = 0;
    m_dRpm = 0.0;
}

KlvAcqParams& KlvAcqParams::operator=(const KlvAcqParams& other)
{
    // The base settings are copied first, then the three fields this class adds.
    QXAqe::Params::operator=(other);
    m_nEnvelopeBand = other.m_nEnvelopeBand;
    m_nLocationIndex = other.m_nLocationIndex;
    m_dRpm = other.m_dRpm;
    return *this;
}

bool KlvAcqParams::SetChannel(int ch)
{
    if (!QXAqe::Params::SetChannel(ch))
        return false;
    // Muting needs the acquisition interface; without one the channel is still set and true is
    // returned. VirToPhyChn gives the physical input to mute for the virtual channel.
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
        daq->SetHeadphoneOutput(VirToPhyChn(ch), 0, DataAcquisition::eHeadphoneMute);
    return true;
}

QXLib::Str KlvAcqParams::RpmToStr() const
{
    // The RPM is rounded through float first, so the text matches a value held at single
    // precision; %g keeps six significant digits.
    return QXLib::FmtStr(L"%g", static_cast<double>(static_cast<float>(m_dRpm)));
}

bool KlvAcqParams::RpmFromStr(const wchar_t* text)
{
    if (!text)
        return false;
    float value = 0.0f;
    // swscanf reads the first number of the text; a text with no number, or an infinite or NaN
    // value, leaves the RPM as it was.
    if (std::swscanf(text, L"%g", &value) != 1 || !std::isfinite(value))
        return false;
    m_dRpm = value;
    return true;
}

QXLib::Str KlvAcqParams::SensorUnitsText(int units)
{
    // Unknown codes are logged and written as "g".
    switch (units) {
    case 0: return L"g";
    case 2: return L"m/s2";
    case 4: return L"mm/s";
    case 6: return L"in/s";
    case 7: return L"um";
    case 9: return L"mil";
    case 11: return L"EU";
    case 14: return L"Volts (dc)";
    case 15: return L"Volts (ac)";
    case 16: return L"Pa";
    case 17: return L"N";
    case 29: return L"gE";
    default:
        QXLOG(2, "Invalid m_eMeasUnits: %d", units);
        return L"g";
    }
}

void KlvAcqParams::WriteCsvParams(QXMtCsv& csv, int ch)
{
    // The local time when the rows are written, not the time of the measurement.
    const QXLib::Str dateTime = QXLib::Time::Now().ToLocal().ToStr(L"DD MS YYYY hh.mm.ss");
    csv.SetParam("Date/Time", dateTime);
    csv.SetParam("Application", "KlV");
    csv.SetParam("User ID", "");
    csv.SetParam("Unit ID", QXLib::Plat::Instance()->GetUnitIdStr());
    csv.SetParam("Data Version", "2.00");
    csv.SetParam("Trigger Type", TriggerTypeToStr());
    csv.SetParam("Trigger Level", TriggerLevelToStr());
    csv.SetParam("Slope", TriggerSlopeToStr());
    csv.SetParam("Transducer Units", XducerTypeToStr(ch));
    csv.SetParam("Sensitivity", SensitivityToStr(ch));
    csv.SetParam("Transducer Offset", XducerOffsetToStr(ch));
    csv.SetParam("Display Units", DisplayUnitsToStr(ch, eStrShort));
    csv.SetParam("High Pass Filter", HighPassFilterToStr(ch));
    csv.SetParam("Coupling Type", CouplingToStr(ch));
    csv.SetParam("Channel Input", InputToStr(ch));
    csv.SetParam("Freq Type", FreqTypeToStr());
    csv.SetParam("Max Freq / Orders", FMaxToStr());
    csv.SetParam("No. of Averages", NumAveragesToStr());
    csv.SetParam("Average Type", AverageTypeToStr());
    csv.SetParam("Overlap (%)", OverlapToStr());
    csv.SetParam("Detection", DetectionToStr(ch));
    csv.SetParam("No. of Lines", NumLinesToStr());
    csv.SetParam("Window Type", WindowToStr(ch));
    csv.SetParam("Input Range Mode", RangeModeToStr(ch));
    csv.SetParam("Fixed Range Value", InputRangeToStr(ch));
    csv.SetParam("Auto Mode", AutoRangeModeToStr(ch));
    csv.SetParam("Meas. Type", MeasTypeToStr(ch));
    csv.SetParam("Meas. Domain", MeasDomainToStr(ch));
    csv.SetParam("Trigger Hysteresis", TriggerHystVoltsToStr());
    csv.SetParam("Trigger Pullup", TriggerPullupToStr());
    csv.SetParam("Bin Zeroing", BinZeroingToStr());
    csv.SetParam("Units String", DisplayUnitsToStr(ch, eStrShort));
    csv.SetParam("Y-axis Units", YAxisUnitsToStr(ch));
    csv.SetParam("X-axis Units", XAxisUnitsToStr(ch));
    csv.SetParam("View Signal", InputToStr(ch));
    csv.SetParam("Y-axis Display", YAxisTypeToStr(ch));
    // Sensor Type uses the long form of the measured units, while the Units rows use the short
    // display units.
    csv.SetParam("Sensor Type", MeasUnitsToStr(GetMeasUnits(ch), eStrLong));
    csv.SetParam("RPM", RpmToStr());
    csv.SetParam("Input Channels", "CH1");
    // The channel rows are always labelled for the first channel.
    csv.SetParam("CH1 Sensor", "Variable");
    // Sensor Units is looked up from the measured units code of channel ch.
    csv.SetParam("CH1 Sensor Units", SensorUnitsText(GetMeasUnits(ch)));
    csv.SetParam("CH1 Sensor Sens", SensitivityToStr(ch));
    csv.SetParam("CH1 Sensor ICP", "Off");
    csv.SetParam("CH1 Sensor Offset", "0");
    csv.SetParam("CH1 Input Range", QXMtCsv::GetNotAvailableText());
    csv.SetParam("CH1 Units", DisplayUnitsToStr(ch, eStrShort));
    csv.SetParam("CH1 Detection", DetectionToStr(ch));
    csv.SetParam("CH1 High-Pass", HighPassFilterToStr(ch));
    csv.SetParam("CH1 Y-Axis", "Linear");
    csv.SetParam("CH1 dB Ref", QXMtCsv::GetNotAvailableText());
    csv.SetParam("CH1 dB Ref Units", QXMtCsv::GetNotAvailableText());
    csv.SetParam("CH1 Display Format", "FFT");
}
