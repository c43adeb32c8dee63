// The automatic set-up: the preview hits, measured with wide ranges and many lines, give the
// hammer and response ranges, the lines and the window of the measurement that follows.

#include <algorithm>

#include "FRFMeasurement.h"
#include "FRFParams.h"
#include "FRFStringIds.h"
#include "FRFText.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "SensorDefinitionHelper.h"

namespace FRFTool {

using namespace FRFIds;

// The outcome starts as eOverRange, so each early return reports the input it names. The hammer
// peak is checked when the hammer mode is automatic, then each response input's peak against its
// own range times sensitivity. The first input over its limit ends the hit uncounted. Only a hit
// that passes every check raises the hit count and the largest peaks; the k_nPreviewHits-th
// counted hit (the 3rd) returns ePreviewComplete.
FRFBlockOutcome FRFMeasurement::ProcessPreviewHit()
{
    const FRFParams& p = m_params;
    FRFBlockOutcome outcome;
    outcome.bPreview = true;
    outcome.kind = FRFBlockOutcome::eOverRange;
    double peaks[4] = {0, 0, 0, 0};
    const int target = FRFHit::BlockSamples(m_nFRFLines);
    const int pre = FRFHit::PreTrigger(target);
    const int f = p.GetForceChannel();
    if (p.m_eHammerInputMode == FRFParams::eAutomatic) {
        peaks[f] = FRFHit::GetBlockPeak(m_adHammerTarget.GetBufferPtrRO(), target);
        // The limit is the range times the sensitivity; for example, range 100 and sensitivity 5
        // allow a peak up to 500.
        if (peaks[f] > p.m_dHammerRange * p.m_dHammerSensitivity) {
            outcome.nInput = f == 0 ? 0 : 3; // the hammer is on the first or the last input
            return outcome;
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
                outcome.nInput = k;
                return outcome;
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
            // Each response must cross 20 mV over its sensitivity, or the whole hit is skipped
            // uncounted and the decay values found so far are not kept.
            const int start = FRFHit::FindTrigger(x, target, k_dPreviewTriggerMv / sensitivity);
            if (start < 0) {
                outcome.kind = FRFBlockOutcome::ePreviewHitSkipped; // this response never rose
                return outcome;
            }
            int decay = 0;
            const double c = FRFHit::CalcExpWindowCoeff(x, target, start, p.m_eWindowMode == FRFParams::eWinForceExp, decay);
            // The samples needed are decay plus pre-trigger, for example 900 + 100 = 1000. Both
            // this and the coefficient are running maxima over responses and hits.
            required = std::max(required, decay + pre);
            coefficient = std::max(coefficient, c);
        }
        m_nRequiredSamples = required;
        m_dExpCoefficient = coefficient;
    }
    ++m_nPreviewHits;
    // Peaks of inputs whose mode is fixed stay 0 here, so the largest peaks grow only in automatic
    // modes.
    m_dLargestForcePeak = std::max(m_dLargestForcePeak, peaks[f]);
    for (int k = 0; k < 4; ++k) {
        if (p.IsResponseChannel(k))
            m_dLargestResponsePeak = std::max(m_dLargestResponsePeak, peaks[k]);
    }
    outcome.kind = m_nPreviewHits < k_nPreviewHits ? FRFBlockOutcome::ePreviewHit : FRFBlockOutcome::ePreviewComplete;
    return outcome;
}

// Each range is GetNext125Value of 1.5 times the largest peak; a peak of 300 passes 450. One
// response range is filled into every input. In automatic lines mode the needed samples are scaled
// by fmax over the running span, then rounded up to a power of two from 256 to 16384. The lines
// are that count over 2.56, capped at 6400. Finally the coefficient goes to the parameters and the
// automatic values are remembered.
QXLib::Str FRFMeasurement::ApplyAutoSetup()
{
    FRFParams& p = m_params;
    // One short line, so that the box that shows it stays below the graphs.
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
        const double span = GetSpanOrFmax();
        if (!QXLib::IsEqual(span, p.m_dFmax))
            m_nRequiredSamples = static_cast<int>(p.m_dFmax / span * m_nRequiredSamples);
        int n = 256;
        // For example, 1000 needed samples stop at 1024, giving 1024 / 2.56 = 400 lines; a need
        // above 16384 stays at 16384 and gives 6400.
        while (m_nRequiredSamples > n && n < 16384)
            n *= 2;
        m_nRequiredSamples = n;
        p.m_nNumLines = std::min(static_cast<int>(n / 2.56), 6400);
        // Any positive coefficient from the preview selects the force-exponential window; none
        // gives uniform.
        p.m_eWindowMode = m_dExpCoefficient > 0.0 ? FRFParams::eWinForceExp : FRFParams::eWinUniform;
        add(FRFText::Fill(IDS_AUTO_LINES_ITEM, QXLib::FmtStr(L"%d", static_cast<int>(p.m_nNumLines))));
    }
    p.m_dExpWindowCoefficient = m_dExpCoefficient;
    p.RememberAutoSettings();
    return message;
}

// The hit chain starts again with the coefficient found, so the measurement proper begins from a
// fresh chain, and the preview count is ready for a later preview.
void FRFMeasurement::EndPreview()
{
    m_bPreview = false;
    m_nPreviewHits = 0;
    m_chain.Restart();
    m_chain.SetExpCoefficient(m_dExpCoefficient);
}

} // namespace FRFTool
