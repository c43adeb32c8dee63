// The acquisition plan of a location.

#include "KlvAcqPlan.h"

#include "DataAcquisition.h"
#include "KlvAcqParams.h"
#include "KlvTachoTrigger.h"
#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"

namespace {

// Every direction tries these envelope classes in order, 0 baseband and then 1..4; SetupDirection
// skips a class when the setup has no bands for it.
const int kEnvelopeClasses[] = {0, 1, 2, 3, 4};

// For positions 0, 1, 2 of a triaxial group: the direction offset each is stored under.
const int kTriaxSequences[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};

// The trigger source passed to the tachometer trigger's level search, and the trigger type set on
// the parameters of a speed measurement.
constexpr int k_nTriggerSourceTacho = 2;
constexpr int k_nTriggerTypeTacho = 2;

// The level limits of the instrument's trigger input, in volts (0 and 0 without an interface).
void TriggerLimits(double& upper, double& lower)
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    DataAcquisition::TriggerInput* input = daq ? daq->GetTriggerInput() : nullptr;
    upper = input ? input->GetUpperLevelLimit() : 0.0;
    lower = input ? input->GetLowerLevelLimit() : 0.0;
}

} // namespace

// pTrigger may be null; SetupTrigger then uses the common setup's fixed level without a search.
KlvAcqPlan::KlvAcqPlan(const QXKlv::Setup& setup, KlvTachoTrigger* pTrigger) : m_setup(setup), m_pTrigger(pTrigger) {}

int KlvAcqPlan::ChooseHighPassFilter(double fFltMin, int nEnvBand)
{
    // An envelope class fixes the filter whatever the band edges; only class 0, or any other
    // value, picks the filter by the lowest band edge.
    switch (nEnvBand) {
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 8;
    case 4:
        return 12;
    default:
        break;
    }
    // Thresholds on the lowest baseband edge in Hz. Example: 5 Hz is below 10 and gives 3, while
    // 100 Hz gives 7.
    if (fFltMin < 0.36)
        return 0;
    if (fFltMin < 1.1)
        return 1;
    if (fFltMin < 2.0)
        return 2;
    if (fFltMin < 10.0)
        return 3;
    if (fFltMin < 70.0)
        return 5;
    return 7;
}

int KlvAcqPlan::GetTriaxMeasIndex(int nIdx, int nSequence)
{
    // An out-of-range sequence is logged and sequence 0, the unchanged order, is used instead.
    if (nSequence < 0 || nSequence > 5) {
        QXLOG(2, "Invalid triax sequence: %d", nSequence);
        nSequence = 0;
    }
    // The group of three is kept and only the position within it is remapped. Example: nIdx 4 with
    // sequence 1 gives 3 + kTriaxSequences[1][1] = 3.
    return 3 * (nIdx / 3) + kTriaxSequences[nSequence][nIdx % 3];
}

bool KlvAcqPlan::Create(int nMeasIdx, ParamsArray& arrParams)
{
    // Any earlier content is dropped, and the result is true only when something was added.
    arrParams.RemoveAll();
    const int rows = m_setup.GetNumLocations() * m_setup.GetNumDirections();
    if (nMeasIdx < 0) {
        QXLOG(2, "Bad meas index = %d", nMeasIdx);
    } else if (nMeasIdx < rows) {
        const bool triax = m_setup.IsTriaxial();
        const int first = triax ? (nMeasIdx / 3) * 3 : nMeasIdx;
        const int count = triax ? 3 : 1;
        for (int idx = first; idx < first + count; ++idx) {
            if (!SetupDirection(idx, arrParams)) {
                arrParams.RemoveAll();
                break;
            }
        }
    } else {
        // Indices at or past rows are process values, matching the reader, which stores their
        // limits at rows + p. Each gets one default parameter set that carries only its location
        // index.
        QXLib::SmartPtr<QXAqe::Params> params(new KlvAcqParams);
        auto* klv = dynamic_cast<KlvAcqParams*>(params.Get());
        if (klv && arrParams.Append(params))
            klv->SetLocationIndex(nMeasIdx);
        else
            arrParams.RemoveAll();
    }
    return arrParams.GetNumElements() > 0;
}

int KlvAcqPlan::IcpPowering() const
{
    // The common ICP setting wins when it is on or off. The automatic mode, and an unknown mode
    // after it is logged, follow the setup.
    const int mode = QXCommonSetup::Instance()->GetIcpMode();
    switch (mode) {
    case QXCommonSetup::eIcpOff:
        return 2;
    case QXCommonSetup::eIcpOn:
        return 1;
    case QXCommonSetup::eIcpAutomatic:
        break;
    default:
        QXLOG(2, "Unknown ICP mode %d", mode);
        break;
    }
    return m_setup.IsIcpPowered() ? 1 : 2;
}

// The tachometer trigger of a speed measurement; none without a speed measurement.
void KlvAcqPlan::SetupTrigger(QXAqe::Params& params)
{
    QXCommonSetup* common = QXCommonSetup::Instance();
    // Unless the model number is 6 and a speed measurement is active, the trigger is cleared.
    if (QXLib::Plat::Instance()->GetModelNumber() != 6 || common->GetSpeedMeas() == QXCommonSetup::eSpeedMeasInactive) {
        params.SetTriggerType(0);
        params.SetTriggerSlope(0);
        params.SetTriggerPullup(0);
        params.SetTriggerLevel(0.0);
        params.SetTriggerHysteresis(0.0);
        return;
    }
    int slope = 0, edge = 1;
    const int commonSlope = common->GetTriggerSlope();
    // A negative slope maps to slope 1 and edge 2 for the level search; positive and unsupported
    // slopes keep 0 and 1.
    if (commonSlope == QXCommonSetup::eSlopeNegative) {
        slope = 1;
        edge = 2;
    } else if (commonSlope != QXCommonSetup::eSlopePositive) {
        QXLOG(2, "Unsupported trigger slope: %d", commonSlope);
    }
    int mode = KlvTachoTrigger::k_nModeFixed;
    const int commonMode = common->GetTriggerSetup();
    // An automatic setup asks for an automatic level; any other value searches in fixed mode, and
    // unsupported values are logged.
    if (commonMode == QXCommonSetup::eTriggerAutomatic)
        mode = KlvTachoTrigger::k_nModeAutomatic;
    else if (commonMode != QXCommonSetup::eTriggerFixed)
        QXLOG(2, "Unsupported trigger setup: %d", commonMode);

    double upper = 0.0, lower = 0.0;
    TriggerLimits(upper, lower);
    const double fixed = common->GetFixedTriggerLevel();
    // The level is searched within the input's level limits, or the fixed level is used unchanged
    // when there is no trigger object.
    const double level = m_pTrigger ? m_pTrigger->FindLevel(fixed, k_nTriggerSourceTacho, edge, mode, upper, lower) : fixed;
    params.SetTriggerType(k_nTriggerTypeTacho);
    params.SetTriggerSlope(slope);
    params.SetTriggerPullup(0);
    params.SetTriggerLevel(level);
    params.SetTriggerHysteresis(k_dTachoHysteresisV);
}

bool KlvAcqPlan::SetupDirection(int nMeasIdx, ParamsArray& arrParams)
{
    const bool triax = m_setup.IsTriaxial();
    int axis = 0;
    // In a triaxial setup the axis is the position within the group; otherwise it is axis 0, so
    // sensitivity 0 and input 0 are used.
    if (triax) {
        axis = nMeasIdx % 3;
        if (axis < 0) {
            QXLOG(2, "Bad meas index = %d", nMeasIdx);
            axis = 0;
        }
    }
    QXLib::Plat* plat = QXLib::Plat::Instance();
    bool added = false;
    for (int env : kEnvelopeClasses) {
        double fFMax = 0.0, fFltMin = 0.0;
        if (!m_setup.GetBandsFMax(env, fFMax) || !m_setup.GetBandsFMin(env, fFltMin))
            continue;
        QXLib::SmartPtr<QXAqe::Params> element(new KlvAcqParams);
        auto* params = dynamic_cast<KlvAcqParams*>(element.Get());
        if (!params) {
            QXLOG(2, "Could not create parameters object");
            return false;
        }
        // The element is appended first and then filled through params.
        if (!arrParams.Append(element)) {
            QXLOG(2, "Could not grow params array");
            return false;
        }
        const int filter = ChooseHighPassFilter(fFltMin, env);
        QXLOG(0, "fFltMin(%g) -> eHPF(%d)", fFltMin, filter);
        const int lines = env == 0 ? m_setup.GetNumLines() : m_setup.GetEnvNumLines();
        const int icp = IcpPowering();

        params->SetDefaults();
        // Platform type 5 measures axis 1 on two channels, and every channel after the first reads
        // input 1.
        const int channels = plat->GetPlatformType() == 5 && axis == 1 ? 2 : 1;
        params->SetNumChannels(channels);
        for (int ch = 0; ch < channels; ++ch) {
            params->SetMeasUnits(ch, m_setup.GetMeasUnits());
            params->SetDisplayUnits(ch, m_setup.GetBandUnits(nMeasIdx));
            params->SetMeasDomain(ch, 0);
            params->SetMeasType(ch, env == 0 ? QXAqe::eMeasTypeBaseband : QXAqe::eMeasTypeEnvelope);
            params->SetSensitivity(ch, m_setup.GetSensitivity(axis));
            params->SetTransducerOffset(ch, 0.0);
            params->SetHighPassFilter(ch, filter);
            params->SetDetection(ch, 0);
            params->SetWindow(ch, m_setup.GetWindow());
            params->SetAutorangeMode(ch, 0);
            params->SetRangeMode(ch, 1);
            params->SetCoupling(ch, 1);
            params->SetYAxisType(ch, 0);
            params->SetXAxisUnits(ch, 0);
            params->SetIcpPowering(ch, icp);
            params->SetInput(ch, ch == 0 ? axis : 1);
        }
        // Triaxial results go to the index remapped by the setup's sequence.
        params->SetLocationIndex(triax ? GetTriaxMeasIndex(nMeasIdx, m_setup.GetTriaxSequence()) : nMeasIdx);
        params->SetEnvelopeBand(env);
        params->SetFMax(fFMax);
        // Envelope classes use a single average; baseband uses the setup's count.
        params->SetNumAverages(env == 0 ? m_setup.GetNumAverages() : 1);
        params->SetOverlap(m_setup.GetOverlap());
        params->SetNumLines(lines);
        params->SetMaxAcqTime(k_dMaxAcqTimeS);
        SetupTrigger(*params);
        params->SetAvgType(m_setup.GetAvgType());
        params->SetFreqType(0);
        params->SetBinZeroing(1);
        added = true;
    }
    // False when no envelope class had bands.
    return added;
}
