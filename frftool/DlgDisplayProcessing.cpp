// The measurement page's engine set-up and block processing: channels, the ring of blocks,
// hits and their analysis, continuous blocks, and the automatic set-up from preview hits.

#include <algorithm>
#include <cmath>

#include "DataAcquisition.h"
#include "DlgDisplay.h"
#include "EquiFilterFile.h"
#include "FRFDoc.h"
#include "FRFParams.h"
#include "FRFScaledResult.h"
#include "FRFStringIds.h"
#include "FRFText.h"
#include "QXCommonSetup.h"
#include "QXDspUnits.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "QueryDlg.h"
#include "SensorDefinitionHelper.h"
#include "ToolStringIds.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

namespace {

constexpr double k_dPreviewTriggerMv = 20.0;
constexpr double k_dPreviewRange = 40000.0;
constexpr int k_nPreviewHits = 3;

// Force and motion units (measurement-unit codes) of each FRF unit choice.
struct FrfUnitPair {
    int force, motion;
};
FrfUnitPair UnitsOf(int frfUnits)
{
    static constexpr FrfUnitPair kPairs[7] = {{17, 0}, {17, 2}, {18, 0}, {17, 4}, {18, 6}, {17, 7}, {18, 9}};
    if (frfUnits < 0 || frfUnits > 13) {
        QXLOG(2, "Unknown eFRFMeasUnits %d", frfUnits);
        return {17, 0};
    }
    return kPairs[frfUnits % 7];
}

} // namespace

int DlgDisplay::RoleInput(int role) const
{
    // Ring roles: responses 0 .. 2, then the hammer.
    if (GetParams().m_eInputChannels == FRFParams::eCH2) {
        static constexpr int kCH2[4] = {1, 2, 3, 0};
        return kCH2[role];
    }
    return role;
}

int DlgDisplay::GetVirtualChannelIndex(int input) const
{
    const FRFParams& p = GetParams();
    int result = input;
    if (p.m_eInputChannels == FRFParams::eCH2) {
        result = input == 0 ? 3 : (input == 1 ? 0 : -1);
        if (result < 0)
            QXLOG(2, "GetVirtualChannelIndex failed");
    } else if (QXCommonSetup::Instance()->GetChannelSetup() == QXCommonSetup::eIndependent &&
               p.m_eAcqMode == FRFParams::eContinuous && input == 3) {
        result = p.GetForceChannel();
    }
    QXLOG(0, "Ch %d -> virtual ch %d", input, result);
    return result;
}

bool DlgDisplay::SetupChannels()
{
    FRFParams& p = GetParams();
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    if (!daq)
        return false;
    daq->ResetAcquisition();
    daq->SetCheckMode(false);
    const int force = p.GetForceChannel();
    double span = 0.0;
    if (!m_bPreview) {
        if (p.m_eAcqMode == FRFParams::eContinuous) {
            p.m_dHammerRange = p.m_adResponseRanges[force];
            p.m_dHammerSensitivity = p.GetSensitivity(force);
        } else {
            p.m_adResponseRanges[force] = p.m_dHammerRange;
            p.SetSensitivity(p.m_dHammerSensitivity, force);
        }
        span = p.m_dFmax;
        m_nFRFLines = p.m_nNumLines;
        p.m_dTrigLevel = p.m_dHammerSensitivity * p.m_dHammerRange * 0.1;
    } else {
        span = p.m_eLinesMode == FRFParams::eAutomatic ? std::clamp(p.m_dFmax, 1000.0, 5000.0) : 10000.0;
        m_nFRFLines = 6400;
        p.m_dTrigLevel = k_dPreviewTriggerMv;
        if (p.m_eHammerInputMode == FRFParams::eAutomatic)
            p.m_dHammerRange = k_dPreviewRange;
        if (p.m_eResponseInputMode == FRFParams::eAutomatic)
            p.m_adResponseRanges.FillWith(k_dPreviewRange);
    }
    int ring = 1;
    if (p.m_eAcqMode == FRFParams::eHammer) {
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

    bool allSet = true;
    const SensorDefinitionHelper helper;
    for (int k = 0; k < FRFParams::k_nNumInputs; ++k) {
        const bool hammer = k == force && p.m_eAcqMode == FRFParams::eHammer;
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
            const EquiFilterFile filter(name);
            daq->SetEqualisationFilter(k, filter.GetCoefficients());
        }
        daq->ResetChannel(k);
        daq->SetAutorangeMode(k, p.m_eAutorangeMode);
    }
    daq->SetChannelTime(force, 10000);
    if (allSet)
        daq->ApplySetup();

    const int target = FRFHit::BlockSamples(m_nFRFLines);
    m_ring.Setup(FRFHit::BlockSamples(m_nBlockLines), target, ring);
    m_adHammerTarget.SetNumElements(target);
    for (QXLib::Array<double>& t : m_aadResponseTargets)
        t.SetNumElements(target);
    SetupChain();
    if (!allSet) {
        // A channel the engine refused: say so and do not start.
        SetStatus(IDS_INPUT_SETUP_FAILED);
    }
    return allSet;
}

void DlgDisplay::SetupChain()
{
    FRFParams& p = GetParams();
    FRFChainSettings s;
    s.nLines = m_nFRFLines;
    s.nResponses = m_nResponses;
    s.nWindow = p.m_eAcqMode == FRFParams::eHammer ? 3 : 0;
    s.nWindowMode = m_bPreview || p.m_eAcqMode != FRFParams::eHammer ? 0 : p.m_eWindowMode;
    s.bHammerHits = p.m_eAcqMode == FRFParams::eHammer;
    s.dTriggerLevel = 0.1 * p.m_dHammerRange;
    s.dForceLimit = p.m_dHammerRange > 0.0 ? p.m_dHammerRange : 1e300;
    for (int r = 0; r < m_nResponses; ++r) {
        const double limit = p.m_adResponseRanges[p.GetPhysicalChannel(r)];
        s.adResponseLimits[r] = limit > 0.0 ? limit : 1e300;
    }
    s.bInvertForcePhase = p.m_eInvertPhase == FRFParams::eInvertOn;
    s.bPhaseInverted = m_bPhaseInverted;
    s.nGoodCoherence = p.m_nGoodCoherence;
    FRFHitChain& chain = p.m_eAcqMode == FRFParams::eHammer ? m_chain : m_continuous;
    chain.Setup(s);
    chain.SetExpCoefficient(m_dExpCoefficient);
    if (p.m_eAcqMode == FRFParams::eHammer) {
        // Spectra in the FRF's units: the hammer's force unit and each response's own sensor.
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        const double span = daq && daq->GetFrequencySpan() > 0.0 ? daq->GetFrequencySpan() : p.m_dFmax;
        const int cut = static_cast<int>(m_nFRFLines * p.m_dHighPassFilter / span + 0.5);
        const FrfUnitPair to = UnitsOf(p.m_eFRFUnits);
        int detection = p.m_eDetection;
        if (detection < 0 || detection > 4) {
            QXLOG(2, "Unknown detection type %d", detection);
            detection = 0;
        }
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
}

bool DlgDisplay::StartAcquisitionRun()
{
    QXLOG(0, "Start acquisition...\r\n");
    FRFParams& p = GetParams();
    m_pDoc->ClearResults();
    m_pDoc->SetNumLines(m_nResponses, m_nFRFLines);
    QXLib::Array<int> ranges;
    ranges.SetNumElements(4);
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
    return QXDlgDataAcq::StartAcquisition(p.m_eRangeMode, 4, ranges);
}

bool DlgDisplay::ReadBlock()
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    if (!daq || m_ring.GetRingLength() < 1)
        return false;
    double scales[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        daq->ReadTimeData(k, scales[k], m_aanBlock[k], 2);
        QXLOG(0, "Read time data: Ch%d", k + 1);
    }
    if (QXLib::FileSys::Exists(QXLib::Device::k_szFrfEmulationFile)) {
        QXLOG(0, "Emulating, use dummy data");
        ReadEmulationData(scales);
    }
    const int n = m_aanBlock[0].GetNumElements();
    if (n < 1) {
        QXLOG_VERIFY();
        return false; // nothing to process: a stale ring block must not trigger again
    }
    const int samples = std::min(n, m_ring.GetBlockSamples());
    for (int role = 0; role < FRFBlockRing::k_nRoles; ++role) {
        const int input = RoleInput(role);
        const QXLib::Array<long>& src = m_aanBlock[input];
        double* dst = m_ring.CurrentBlock(role);
        const int have = src.GetNumElements();
        for (int i = 0; i < m_ring.GetBlockSamples(); ++i)
            dst[i] = i < samples && i < have ? src[i] * scales[input] : 0.0;
    }
    return true;
}

void DlgDisplay::ReadEmulationData(double scales[4])
{
    if (!m_bEmulationOpen && m_wav.Open(QXLib::Device::k_szFrfEmulationFile, 16384)) {
        m_bEmulationOpen = true;
        m_nEmulationPosition = 0;
    }
    const int n = m_aanBlock[0].GetNumElements();
    if (!m_bEmulationOpen || n < 1)
        return; // the engine's samples stay when there is no recording to read
    m_anEmulation.resize(static_cast<std::size_t>(n));
    for (int input = 0; input < 4; ++input) {
        scales[input] = -1000.0 / 8388607.0; // a full-scale 16-bit value reads about 1000 units
        QXLib::Array<long>& out = m_aanBlock[input];
        out.SetNumElements(n);
        int filled = 0;
        std::int64_t position = m_nEmulationPosition;
        // A recording shorter than the block is read from its start again until the block is full.
        for (int pass = 0; filled < n && pass < 1 + n; ++pass) {
            const int got = m_wav.Read(input, position, n - filled, m_anEmulation.data() + filled);
            if (got <= 0) {
                if (position == 0)
                    break; // nothing to read on this channel
                position = 0;
                continue;
            }
            filled += got;
            position += got;
        }
        for (int i = 0; i < n; ++i)
            out[i] = i < filled ? static_cast<long>(m_anEmulation[i]) * -256 : 0;
    }
    m_nEmulationPosition += n;
    if (m_nEmulationPosition >= m_wav.GetNumFrames())
        m_nEmulationPosition %= std::max<std::int64_t>(m_wav.GetNumFrames(), 1);
}

void DlgDisplay::ProcessData()
{
    if (!ReadBlock())
        return;
    QXLOG(0, "Initial block count = %d (skip %d)", m_nInitialBlockCount, 1);
    if (m_nInitialBlockCount < 1) {
        ++m_nInitialBlockCount;
        QXLOG(0, "Skipping this block");
        return;
    }
    QXLOG(0, "Valid data acquired");
    m_bDataShown = true;
    ++m_nBlocksProcessed;
    if (GetParams().m_eAcqMode == FRFParams::eContinuous) {
        if (!ProcessContinuousBlock()) {
            QXLOG(0, "Continuous mode block rejected");
            return;
        }
        SetStatus(IDS_CONTINUOUS_AVERAGE);
        CompleteUpdate();
        return;
    }
    ProcessHammerBlock();
}

void DlgDisplay::ProcessHammerBlock()
{
    const FRFParams& p = GetParams();
    const double threshold =
        m_bPreview ? k_dPreviewTriggerMv / (p.m_dHammerSensitivity != 0.0 ? p.m_dHammerSensitivity : 1.0)
                   : 0.1 * p.m_dHammerRange;
    switch (m_ring.OnBlock(threshold)) {
    case FRFBlockRing::eNoHit:
        if (m_bPreview && m_nBlocksProcessed % 3 == 0) {
            QXLOG(0, "Redraw preview time traces");
            DisplayTraces(0);
        }
        SetStatus(m_bPreview ? IDS_PREVIEW_HIT : IDS_AVERAGE_HIT);
        return;
    case FRFBlockRing::eCollecting:
        SetStatus(IDS_HIT_FOUND);
        return;
    case FRFBlockRing::eHitComplete:
        break;
    }
    double* targets[4] = {m_aadResponseTargets[0].GetBufferPtr(), m_aadResponseTargets[1].GetBufferPtr(),
                          m_aadResponseTargets[2].GetBufferPtr(), m_adHammerTarget.GetBufferPtr()};
    m_ring.CreateTargetBlocks(targets);
    if (m_bPreview) {
        ProcessPreviewHit();
        return;
    }
    const bool update = ProcessHit();
    SetStatus(IDS_AVERAGE_HIT);
    if (update)
        CompleteUpdate();
}

void DlgDisplay::OverRangeStatus(int input)
{
    static constexpr int kIds[4] = {IDS_CH1_OVER_RANGE, IDS_CH2_OVER_RANGE, IDS_CH3_OVER_RANGE, IDS_CH4_OVER_RANGE};
    if (input < 0 || input > 3) {
        QXLOG(2, "How can channel index be %d?", input);
        input = 0;
    }
    SetStatus(kIds[input]);
}

bool DlgDisplay::ProcessHit()
{
    const FRFParams& p = GetParams();
    double* responses[3] = {m_aadResponseTargets[0].GetBufferPtr(), m_aadResponseTargets[1].GetBufferPtr(),
                            m_aadResponseTargets[2].GetBufferPtr()};
    QXLOG(0, "Pre-trigger delay = %d samples", m_chain.GetPreTrigger());
    switch (m_chain.PrepareHit(m_adHammerTarget.GetBufferPtr(), responses)) {
    case FRFHitChain::eForceOverRange:
        OverRangeStatus(p.GetForceChannel());
        return false;
    case FRFHitChain::eResponseOverRange:
        OverRangeStatus(p.GetPhysicalChannel(m_chain.GetLastOverRangeResponse()));
        return false;
    case FRFHitChain::eDoubleHit:
        SetStatus(IDS_DOUBLE_HIT);
        return false;
    case FRFHitChain::eTransformFailed:
        return false; // dropped: the averages stay as they were
    case FRFHitChain::eAccepted:
        break;
    }
    if (p.m_ePreview == FRFParams::eManual) {
        const bool accepted = QueryAcceptHit();
        Invalidate(FALSE);
        if (!accepted)
            return false;
    }
    m_chain.AcceptHit();
    m_dExpCoefficient = m_chain.GetExpCoefficient();
    // With manual acceptance the FRF is shown only once the last average is in.
    return !(p.m_ePreview == FRFParams::eManual && GetAveragesDone() < p.m_nNumAverages);
}

bool DlgDisplay::QueryAcceptHit()
{
    DisplayTraces(1);
    QXLib::VarSaver<bool> saver(m_bQueryOpen);
    m_bQueryOpen = true;
    QueryDlg query(this);
    const int answer = query.DoCustomQuery(this, IDS_QUERY_TITLE, IDS_ACCEPT_HIT_QUESTION, QXDialog::k_nEmptyKeyText,
                                           IDS_KEY_ACCEPT, IDS_KEY_REJECT, QXDialog::k_nEmptyKeyText, 2);
    SetFocus();
    return answer == 2;
}

bool DlgDisplay::ProcessContinuousBlock()
{
    double* responses[3] = {m_ring.CurrentBlock(0), m_ring.CurrentBlock(1), m_ring.CurrentBlock(2)};
    const FRFHitChain::HitStatus status = m_continuous.PrepareHit(m_ring.CurrentBlock(3), responses);
    if (status == FRFHitChain::eForceOverRange) {
        OverRangeStatus(GetParams().GetForceChannel());
        return false;
    }
    if (status == FRFHitChain::eResponseOverRange) {
        OverRangeStatus(GetParams().GetPhysicalChannel(m_continuous.GetLastOverRangeResponse()));
        return false;
    }
    if (status != FRFHitChain::eAccepted)
        return false;
    m_continuous.AcceptHit();
    return true;
}

void DlgDisplay::StoreResults()
{
    const FRFHitChain& chain = GetParams().m_eAcqMode == FRFParams::eHammer ? m_chain : m_continuous;
    for (int r = 0; r < m_nResponses; ++r) {
        const FRFHitChain::Result& res = chain.GetResult(r);
        const int n = static_cast<int>(res.storedMagnitude.size());
        QXLib::Array<long>& mag = m_pDoc->GetMagnitude(r);
        QXLib::Array<long>& ph = m_pDoc->GetPhase(r);
        QXLib::Array<long>& coh = m_pDoc->GetCoherence(r);
        mag.SetNumElements(n);
        ph.SetNumElements(n);
        coh.SetNumElements(n);
        m_aanGoodCoherence[r].SetNumElements(n);
        for (int i = 0; i < n; ++i) {
            mag[i] = res.storedMagnitude[i];
            ph[i] = res.storedPhase[i];
            coh[i] = res.storedCoherence[i];
            m_aanGoodCoherence[r][i] = res.goodCoherenceMagnitude[i];
        }
        m_pDoc->SetMagnitudeScale(r, res.magnitudeScale);
        m_pDoc->SetPhaseScale(r, FRFScaled::k_dPhaseScale);
        m_pDoc->SetCoherenceScale(r, FRFScaled::k_dCoherenceScale);
    }
}

void DlgDisplay::CompleteUpdate()
{
    FRFParams& p = GetParams();
    StoreResults();
    if (GetAveragesDone() >= p.m_nNumAverages) {
        QXLOG(0, "Collected %d averages, stop", GetAveragesDone());
        StopAcquisition();
        m_bMeasurementComplete = true;
        SetStatus(p.m_eAcqMode == FRFParams::eContinuous ? IDS_CONTINUOUS_DONE : IDS_AVERAGES_DONE);
        ChangeKeyInfoMap(eSave, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_SAVE);
    }
    DisplayTraces(2);
    ChangeKeyInfoMap(eRestart, BUTTON_VISIBLE, BUTTON_ENABLED, IDS_KEY_RESTART);
}

void DlgDisplay::ProcessPreviewHit()
{
    FRFParams& p = GetParams();
    double peaks[4] = {0, 0, 0, 0};
    const int target = FRFHit::BlockSamples(m_nFRFLines);
    const int pre = FRFHit::PreTrigger(target);
    DisplayTraces(1);
    const int f = p.GetForceChannel();
    if (p.m_eHammerInputMode == FRFParams::eAutomatic) {
        peaks[f] = FRFHit::GetBlockPeak(m_adHammerTarget.GetBufferPtrRO(), target);
        if (peaks[f] > p.m_dHammerRange * p.m_dHammerSensitivity) {
            SetStatus(f == 0 ? IDS_CH1_OVER_RANGE : IDS_CH4_OVER_RANGE);
            return;
        }
    }
    // Ranges and sensitivities of a response are those of its own physical input.
    if (p.m_eResponseInputMode == FRFParams::eAutomatic) {
        for (int k = 0; k < 4; ++k) {
            if (!p.IsResponseChannel(k))
                continue;
            const int r = p.GetLogicalChannel(k);
            peaks[k] = FRFHit::GetBlockPeak(m_aadResponseTargets[r].GetBufferPtrRO(), target);
            if (peaks[k] > p.m_adResponseRanges[k] * p.GetSensitivity(k)) {
                OverRangeStatus(k);
                return;
            }
        }
    }
    if (p.m_eLinesMode == FRFParams::eAutomatic) {
        double coefficient = m_dExpCoefficient;
        int required = m_nRequiredSamples;
        for (int k = 0; k < 4; ++k) {
            if (!p.IsResponseChannel(k))
                continue;
            const int r = p.GetLogicalChannel(k);
            const double* x = m_aadResponseTargets[r].GetBufferPtrRO();
            const double sensitivity = p.GetSensitivity(k) != 0.0 ? p.GetSensitivity(k) : 1.0;
            const int start = FRFHit::FindTrigger(x, target, k_dPreviewTriggerMv / sensitivity);
            if (start < 0)
                return; // this response never rose: the hit does not count
            int decay = 0;
            const double c = FRFHit::CalcExpWindowCoeff(x, target, start, p.m_eWindowMode == FRFParams::eWinForceExp, decay);
            required = std::max(required, decay + pre);
            coefficient = std::max(coefficient, c);
        }
        m_nRequiredSamples = required;
        m_dExpCoefficient = coefficient;
    }
    ++m_nPreviewHits;
    m_dLargestForcePeak = std::max(m_dLargestForcePeak, peaks[f]);
    for (int k = 0; k < 4; ++k) {
        if (p.IsResponseChannel(k))
            m_dLargestResponsePeak = std::max(m_dLargestResponsePeak, peaks[k]);
    }
    if (m_nPreviewHits < k_nPreviewHits) {
        SetStatus(IDS_PREVIEW_HIT);
        return;
    }
    ApplyAutoSetup();
    m_bPreview = false;
    m_nPreviewHits = 0;
    StopAcquisition();
    m_chain.Restart();
    m_chain.SetExpCoefficient(m_dExpCoefficient);
    if (SetupChannels())
        StartAcquisitionRun();
}

void DlgDisplay::ApplyAutoSetup()
{
    FRFParams& p = GetParams();
    // One short line under a title of its own, so that the box stays below the graphs.
    QXLib::Str message;
    const auto add = [&message](const QXLib::Str& part) {
        if (message.Find(part) >= 0)
            return; // response channels of one unit share their range
        if (!message.IsEmpty())
            message += L", ";
        message += part;
    };
    const SensorDefinitionHelper helper;
    if (p.m_eHammerInputMode == FRFParams::eAutomatic) {
        p.m_dHammerRange = QXLib::GetNext125Value(m_dLargestForcePeak * 1.5);
        const wchar_t* unit = p.m_leHammerUnits.GetLabel(p.m_eHammerUnits);
        add(FRFText::Fill(IDS_AUTO_FORCE_ITEM, FRFText::Number(p.m_dHammerRange), unit ? unit : L""));
    }
    if (p.m_eResponseInputMode == FRFParams::eAutomatic) {
        const double r = QXLib::GetNext125Value(m_dLargestResponsePeak * 1.5);
        p.m_adResponseRanges.FillWith(r);
        for (int k = 0; k < 4; ++k) {
            if (p.IsChannelUsed(k) && !p.IsForceChannel(k))
                add(FRFText::Fill(IDS_AUTO_RESPONSE_ITEM, FRFText::Number(p.m_adResponseRanges[k]),
                                  FRFText::Load(helper.GetUnitNameId(p.GetSensorUnits(k)))));
        }
    }
    if (p.m_eLinesMode == FRFParams::eAutomatic) {
        DataAcquisition* daq = DataAcquisitionIfc::Instance();
        const double span = daq ? daq->GetFrequencySpan() : p.m_dFmax;
        if (span > 0.0 && !QXLib::IsEqual(span, p.m_dFmax))
            m_nRequiredSamples = static_cast<int>(p.m_dFmax / span * m_nRequiredSamples);
        int n = 256;
        while (m_nRequiredSamples > n && n < 16384)
            n *= 2;
        m_nRequiredSamples = n;
        p.m_nNumLines = std::min(static_cast<int>(n / 2.56), 6400);
        p.m_eWindowMode = m_dExpCoefficient > 0.0 ? FRFParams::eWinForceExp : FRFParams::eWinUniform;
        add(FRFText::Fill(IDS_AUTO_LINES_ITEM, QXLib::FmtStr(L"%d", static_cast<int>(p.m_nNumLines))));
    }
    {
        QXLib::VarSaver<bool> saver(m_bQueryOpen);
        m_bQueryOpen = true;
        QueryDlg query;
        query.DoModal(this, FRFText::Load(IDS_AUTO_SETUP_TITLE), message, QueryDlg::eQueryOk, QueryDlg::eKeyOk);
    }
    p.m_dExpWindowCoefficient = m_dExpCoefficient;
    p.RememberAutoSettings();
    RefreshDisplay(0, 0);
}

} // namespace FRFTool
