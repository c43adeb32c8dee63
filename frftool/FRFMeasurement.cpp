// The measurement's engine set-up (channels, ring, chains), the start of a run, the engine's
// state for the page, and the hand-over of the results to the document.

#include "FRFMeasurement.h"

#include <algorithm>

#include "DataAcquisition.h"
#include "EquiFilterFile.h"
#include "FRFDoc.h"
#include "FRFParams.h"
#include "FRFScaledResult.h"
#include "QXLibLog.h"
#include "SensorDefinitionHelper.h"

namespace FRFTool {

namespace {

// Force and motion units (measurement-unit codes) of each FRF unit choice.
struct FrfUnitPair {
    // Measurement-unit codes, passed to the estimator's conversions.
    int force, motion;
};
FrfUnitPair UnitsOf(int frfUnits)
{
    // Codes 0 to 13 map onto seven pairs that repeat, so 3 and 10 give the same pair. Out-of-range
    // codes are logged and get the first pair.
    static constexpr FrfUnitPair kPairs[7] = {{17, 0}, {17, 2}, {18, 0}, {17, 4}, {18, 6}, {17, 7}, {18, 9}};
    if (frfUnits < 0 || frfUnits > 13) {
        QXLOG(2, "Unknown eFRFMeasUnits %d", frfUnits);
        return {17, 0};
    }
    return kPairs[frfUnits % 7];
}

} // namespace

FRFMeasurement::FRFMeasurement(FRFParams& params, FRFDoc* doc) : m_params(params), m_pDoc(doc)
{
    const FRFParams& p = m_params;
    m_nResponses = p.GetNumResponseChannels();
    m_dExpCoefficient = p.m_dExpWindowCoefficient;
    m_nFRFLines = m_nBlockLines = p.m_nNumLines;
    // A preview runs when any of the three modes is automatic; it uses fixed lines and ranges (see
    // SetupChannels).
    m_bPreview = p.m_eHammerInputMode == FRFParams::eAutomatic || p.m_eResponseInputMode == FRFParams::eAutomatic ||
                 p.m_eLinesMode == FRFParams::eAutomatic;
    const int m = p.m_eMeasurement;
    // Phase is inverted for every measurement except apparent mass, impedance and stiffness.
    m_bPhaseInverted = !(m == FRFParams::eApparentmass || m == FRFParams::eImpedance || m == FRFParams::eStiffness);
    QXLOG(0, m_bPhaseInverted ? "Measurement %d is inverted" : "Measurement %d is NOT inverted", m);
}

bool FRFMeasurement::IsHammer() const { return m_params.m_eAcqMode == FRFParams::eHammer; }

int FRFMeasurement::RoleInput(int role) const
{
    // Ring roles: responses 0 .. 2, then the hammer.
    if (m_params.m_eInputChannels == FRFParams::eCH2) {
        // With eCH2, response roles 0 to 2 use inputs 1 to 3 and the hammer role 3 uses input 0;
        // otherwise role equals input.
        static constexpr int kCH2[4] = {1, 2, 3, 0};
        return kCH2[role];
    }
    return role;
}

FRFMeasurement::ChannelSetup FRFMeasurement::SetupChannels()
{
    FRFParams& p = m_params;
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    if (!daq)
        return eNoEngine;
    daq->ResetAcquisition();
    daq->SetCheckMode(false);
    const int force = p.GetForceChannel();
    double span = 0.0;
    if (!m_bPreview) {
        // Continuous mode copies the force input's response range and sensitivity into the hammer
        // fields, and hammer mode copies the other way. Either way both views of the force input
        // agree before channels are set.
        if (p.m_eAcqMode == FRFParams::eContinuous) {
            p.m_dHammerRange = p.m_adResponseRanges[force];
            p.m_dHammerSensitivity = p.GetSensitivity(force);
        } else {
            p.m_adResponseRanges[force] = p.m_dHammerRange;
            p.SetSensitivity(p.m_dHammerSensitivity, force);
        }
        span = p.m_dFmax;
        m_nFRFLines = p.m_nNumLines;
        // The trigger level is 10% of the hammer's range times its sensitivity.
        p.m_dTrigLevel = p.m_dHammerSensitivity * p.m_dHammerRange * 0.1;
    } else {
        // A preview with automatic lines clamps Fmax to 1000..5000, so 8000 becomes 5000.
        // Otherwise a preview spans 10000, and it always uses 6400 lines.
        span = p.m_eLinesMode == FRFParams::eAutomatic ? std::clamp(p.m_dFmax, 1000.0, 5000.0) : 10000.0;
        m_nFRFLines = 6400;
        p.m_dTrigLevel = k_dPreviewTriggerMv;
        if (p.m_eHammerInputMode == FRFParams::eAutomatic)
            p.m_dHammerRange = k_dPreviewRange;
        if (p.m_eResponseInputMode == FRFParams::eAutomatic)
            p.m_adResponseRanges.FillWith(k_dPreviewRange);
    }
    int ring = 1;
    if (IsHammer()) {
        // n doubles from 256 until it holds a block's samples, capped at 16384, and lines are n /
        // 2.56; n = 2048 gives 800 lines. The ring gets FRF lines / block lines + 1 blocks, so
        // 6400 / 800 + 1 = 9 before clamping to 2..k_nMaxBlocks.
        m_nBlockLines = static_cast<int>(span * 0.5);
        const int s = FRFHit::BlockSamples(m_nBlockLines);
        int n = 256;
        while (s > n && n < 16384)
            n *= 2;
        m_nBlockLines = static_cast<int>(n / 2.56);
        ring = std::clamp(m_nFRFLines / m_nBlockLines + 1, 2, FRFBlockRing::k_nMaxBlocks);
    } else {
        m_nBlockLines = m_nFRFLines;
    }
    daq->SetAcquisitionOption(0);
    p.m_eInput = static_cast<DataAcquisition::Input>(0);

    // After the first refused channel, later channels skip SetupChannel but are still reset and
    // given their autorange mode. ApplySetup runs only when every channel was accepted.
    bool allSet = true;
    const SensorDefinitionHelper helper;
    for (int k = 0; k < FRFParams::k_nNumInputs; ++k) {
        const bool hammer = k == force && IsHammer();
        // Inputs that are neither force nor response are left alone; in hammer mode the force
        // input takes the hammer branch.
        if (!hammer && !p.IsForceChannel(k) && !p.IsResponseChannel(k))
            continue;
        if (hammer) {
            QXLOG(0, "Set up hammer, sensitivity %g mV/EU", p.m_dHammerSensitivity);
            if (allSet)
                allSet = daq->SetupChannel(k, 3, p.m_dHammerSensitivity, p.m_dXducerOffset, 8, p.m_dHighPassFilter,
                                           helper.GetIcpPower(p.m_eHammerICP), k, span, p.m_eFreqType, 1,
                                           p.m_eAvgType, p.m_nOverlap, p.m_eDetection, 2, m_nBlockLines, p.m_eWindow);
        } else {
            QXLOG(0, "Set up chan %d, sensitivity %g mV/EU", k, p.GetSensitivity(k));
            const SensorDefinition::SensorUnits units = p.GetSensorUnits(k);
            if (allSet)
                allSet = daq->SetupChannel(k, helper.GetXducerUnits(units), p.GetTranslatedSensitivity(k),
                                           p.m_dXducerOffset, helper.GetDisplayUnits(units), p.m_dHighPassFilter,
                                           helper.GetIcpPower(p.GetICPPower(k)), k, span, p.m_eFreqType, 1,
                                           p.m_eAvgType, p.m_nOverlap, p.m_eDetection, 2, m_nBlockLines, p.m_eWindow);
            QXLib::Str name;
            p.GetSensorName(name, k);
            // Each response input gets the equalisation filter of the file named after its sensor.
            const EquiFilterFile filter(name);
            daq->SetEqualisationFilter(k, filter.GetCoefficients());
        }
        daq->ResetChannel(k);
        daq->SetAutorangeMode(k, p.m_eAutorangeMode);
    }
    daq->SetChannelTime(force, 10000);
    if (allSet)
        daq->ApplySetup();

    // The ring collects blocks of the block-line sample count into one target of the FRF-line
    // count. The hammer and response targets are sized to match.
    const int target = FRFHit::BlockSamples(m_nFRFLines);
    m_ring.Setup(FRFHit::BlockSamples(m_nBlockLines), target, ring);
    m_adHammerTarget.SetNumElements(target);
    for (QXLib::Array<double>& t : m_aadResponseTargets)
        t.SetNumElements(target);
    // The chains are set after the ring, from the line counts just chosen.
    SetupChain();
    return allSet ? eChannelsSet : eChannelRefused;
}

void FRFMeasurement::SetupChain()
{
    const FRFParams& p = m_params;
    FRFChainSettings s;
    s.nLines = m_nFRFLines;
    s.nResponses = m_nResponses;
    s.nWindow = IsHammer() ? 3 : 0;
    s.nWindowMode = m_bPreview || !IsHammer() ? 0 : p.m_eWindowMode;
    s.bHammerHits = IsHammer();
    s.dTriggerLevel = 0.1 * p.m_dHammerRange;
    // A range of zero or less means no limit.
    s.dForceLimit = p.m_dHammerRange > 0.0 ? p.m_dHammerRange : 1e300;
    for (int r = 0; r < m_nResponses; ++r) {
        const double limit = p.m_adResponseRanges[p.GetPhysicalChannel(r)];
        s.adResponseLimits[r] = limit > 0.0 ? limit : 1e300;
    }
    s.bInvertForcePhase = p.m_eInvertPhase == FRFParams::eInvertOn;
    s.bPhaseInverted = m_bPhaseInverted;
    s.nGoodCoherence = p.m_nGoodCoherence;
    // Hammer runs use m_chain and continuous runs use m_continuous; only the hammer chain gets
    // unit conversions below.
    FRFHitChain& chain = IsHammer() ? m_chain : m_continuous;
    chain.Setup(s);
    chain.SetExpCoefficient(m_dExpCoefficient);
    if (!IsHammer())
        return;
    // Spectra in the FRF's units: the hammer's force unit and each response's own sensor.
    const double span = GetSpanOrFmax();
    // The high-pass frequency as a line index; for 6400 lines, a 10 filter and a 1000 span, it is
    // 64.
    const int cut = static_cast<int>(m_nFRFLines * p.m_dHighPassFilter / span + 0.5);
    const FrfUnitPair to = UnitsOf(p.m_eFRFUnits);
    int detection = p.m_eDetection;
    if (detection < 0 || detection > 4) {
        QXLOG(2, "Unknown detection type %d", detection);
        detection = 0;
    }
    // Newton maps to 17 and lbf to 18; any other hammer unit is logged and kept at 17.
    int from = 17;
    if (p.m_eHammerUnits == SensorDefinition::eUnitsLbf)
        from = 18;
    else if (p.m_eHammerUnits != SensorDefinition::eUnitsNewton)
        QXLOG(2, "Unknown eHammerUnits %d", static_cast<int>(p.m_eHammerUnits));
    chain.GetEstimator().SetForceConversion(from, to.force, span, detection, cut);
    const SensorDefinitionHelper helper;
    for (int r = 0; r < m_nResponses; ++r)
        chain.GetEstimator().SetResponseConversion(r, helper.GetMeasUnits(p.GetSensorUnits(p.GetPhysicalChannel(r))),
                                                   to.motion, span, detection, cut);
}

QXLib::Array<int> FRFMeasurement::PrepareRun()
{
    const FRFParams& p = m_params;
    if (m_pDoc) {
        m_pDoc->ClearResults();
        // The document is emptied and sized for the run's responses before any result arrives.
        m_pDoc->SetNumLines(m_nResponses, m_nFRFLines);
    }
    QXLib::Array<int> ranges;
    ranges.SetNumElements(4);
    // A preview keeps this default for all four inputs. Otherwise each force or response input
    // gets range times sensitivity; range 50 with sensitivity 10 gives 500.
    ranges.FillWith(static_cast<int>(k_dPreviewRange));
    if (!m_bPreview) {
        // Each physical input gets its own range in mV: the hammer's, or its sensor's.
        for (int k = 0; k < FRFParams::k_nNumInputs; ++k) {
            if (p.IsForceChannel(k))
                ranges[k] = static_cast<int>(p.m_dHammerRange * p.m_dHammerSensitivity);
            else if (p.IsResponseChannel(k))
                ranges[k] = static_cast<int>(p.m_adResponseRanges[k] * p.GetSensitivity(k));
        }
    }
    m_nInitialBlockCount = 0;
    m_bDataShown = false;
    return ranges;
}

void FRFMeasurement::Restart()
{
    m_chain.Restart();
    m_continuous.Restart();
    // The coefficient set here reaches a chain on the next SetupChain, which passes
    // m_dExpCoefficient.
    m_dExpCoefficient = 0.0;
}

bool FRFMeasurement::IsEngineLocked() const
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    return daq && daq->IsOrderLocked();
}

double FRFMeasurement::GetFrequencySpan() const
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    return daq ? daq->GetFrequencySpan() : 0.0;
}

double FRFMeasurement::GetSpanOrFmax() const
{
    const double span = GetFrequencySpan();
    // Falls back to Fmax when the engine reports no span, as it does when there is no engine (0).
    return span > 0.0 ? span : m_params.m_dFmax;
}

std::uint32_t FRFMeasurement::GetIcpErrorInputs(bool& engine) const
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    // engine tells "no engine" apart from "no ICP errors", since both return 0.
    engine = daq != nullptr;
    return daq ? daq->GetIcpErrorChanBits() : 0;
}

void FRFMeasurement::KeepExpCoefficient() { m_params.m_dExpWindowCoefficient = m_chain.GetExpCoefficient(); }

void FRFMeasurement::StoreResults()
{
    if (!m_pDoc)
        return;
    // Each response's stored integers are copied over. The magnitude scale comes from the result,
    // while phase and coherence use fixed scales.
    const FRFHitChain& chain = GetResultChain();
    for (int r = 0; r < m_nResponses; ++r) {
        const FRFHitChain::Result& res = chain.GetResult(r);
        const int n = static_cast<int>(res.storedMagnitude.size());
        QXLib::Array<long>& mag = m_pDoc->GetMagnitude(r);
        QXLib::Array<long>& ph = m_pDoc->GetPhase(r);
        QXLib::Array<long>& coh = m_pDoc->GetCoherence(r);
        mag.SetNumElements(n);
        ph.SetNumElements(n);
        coh.SetNumElements(n);
        for (int i = 0; i < n; ++i) {
            mag[i] = res.storedMagnitude[i];
            ph[i] = res.storedPhase[i];
            coh[i] = res.storedCoherence[i];
        }
        m_pDoc->SetMagnitudeScale(r, res.magnitudeScale);
        m_pDoc->SetPhaseScale(r, FRFScaled::k_dPhaseScale);
        m_pDoc->SetCoherenceScale(r, FRFScaled::k_dCoherenceScale);
    }
}

// Sets up one channel from the parameter set's single-channel fields and applies it at once,
// without touching the ring or the chains.
void FRFMeasurement::ApplyChannelSetup(const FRFParams& p, int channel)
{
    int input = channel;
    if (channel < 0 || channel >= FRFParams::k_nNumInputs) {
        QXLOG(2, "Illegal channel index %d", channel);
        input = 0;
    }
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    if (!daq)
        return;
    daq->SetupChannel(channel, p.m_eXducerUnits, p.m_dSensitivity, p.m_dXducerOffset, p.m_eDisplayUnits,
                      p.m_dHighPassFilter, 1, input, p.m_dFmax, p.m_eFreqType, p.m_nNumAverages, p.m_eAvgType,
                      p.m_nOverlap, p.m_eDetection, 0, p.m_nNumLines, p.m_eWindow);
    daq->ApplySetup();
}

} // namespace FRFTool
