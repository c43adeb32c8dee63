// The measurement's block processing: a block from the engine into the ring, the hits cut from
// the ring through the hit chain, and continuous blocks through the continuous chain. What a
// block did comes back as an outcome; nothing here draws or asks.

#include <algorithm>

#include "DataAcquisition.h"
#include "FRFMeasurement.h"
#include "FRFParams.h"
#include "QXLibDeviceFolders.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"

namespace FRFTool {

// Reads all four engine channels with their scales, lets the emulation recording replace them when
// its file exists, then fills each ring role from the physical input RoleInput gives for it, as
// sample times scale. Returns false with no engine, a ring of no blocks, or an empty read on
// channel 0, so ProcessBlock then reports nothing.
bool FRFMeasurement::ReadBlock()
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
    // Samples past the shorter of the read and the ring's block, or past a channel's own length
    // (have), are zero. For example, a 1024-sample read into a 2048-sample block fills 1024
    // samples and zeroes the other 1024.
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

// While m_nInitialBlockCount is below 1, a block is read but only counted and dropped with an
// eNothing outcome. Later blocks mark data as shown, raise m_nBlocksProcessed and go to the hammer
// path or the continuous path.
FRFBlockOutcome FRFMeasurement::ProcessBlock()
{
    if (!ReadBlock())
        return {};
    QXLOG(0, "Initial block count = %d (skip %d)", m_nInitialBlockCount, 1);
    if (m_nInitialBlockCount < 1) {
        ++m_nInitialBlockCount;
        QXLOG(0, "Skipping this block");
        return {};
    }
    QXLOG(0, "Valid data acquired");
    m_bDataShown = true;
    ++m_nBlocksProcessed;
    return IsHammer() ? ProcessHammerBlock() : ProcessContinuousBlock();
}

FRFBlockOutcome FRFMeasurement::ProcessHammerBlock()
{
    const FRFParams& p = m_params;
    // In the preview the trigger is 20 mV over the hammer sensitivity, with a zero sensitivity
    // taken as 1. With the default 5 that gives 4. Otherwise the trigger is a tenth of the hammer
    // range, for example 10 for a range of 100.
    const double threshold =
        m_bPreview ? k_dPreviewTriggerMv / (p.m_dHammerSensitivity != 0.0 ? p.m_dHammerSensitivity : 1.0)
                   : 0.1 * p.m_dHammerRange;
    FRFBlockOutcome outcome;
    outcome.bPreview = m_bPreview;
    switch (m_ring.OnBlock(threshold)) {
    case FRFBlockRing::eNoHit:
        outcome.kind = FRFBlockOutcome::eNoHit;
        // Live traces are redrawn only in the preview, on every third processed block (3, 6, 9,
        // ...).
        outcome.bRedrawLive = m_bPreview && m_nBlocksProcessed % 3 == 0;
        return outcome;
    case FRFBlockRing::eCollecting:
        outcome.kind = FRFBlockOutcome::eCollecting;
        return outcome;
    case FRFBlockRing::eHitComplete:
        break;
    }
    // The responses come first and the hammer last, which matches the ring's roles, where role 3
    // is the force; the continuous path also reads role 3 as the force.
    double* targets[4] = {m_aadResponseTargets[0].GetBufferPtr(), m_aadResponseTargets[1].GetBufferPtr(),
                          m_aadResponseTargets[2].GetBufferPtr(), m_adHammerTarget.GetBufferPtr()};
    m_ring.CreateTargetBlocks(targets);
    return m_bPreview ? ProcessPreviewHit() : ProcessHit();
}

// The input to report is the force channel for a force over-range. Otherwise it is the physical
// input of the response the chain last found over range.
FRFBlockOutcome FRFMeasurement::OverRange(const FRFHitChain& chain, FRFHitChain::HitStatus status) const
{
    FRFBlockOutcome outcome;
    outcome.kind = FRFBlockOutcome::eOverRange;
    outcome.nInput = status == FRFHitChain::eForceOverRange
                         ? m_params.GetForceChannel()
                         : m_params.GetPhysicalChannel(chain.GetLastOverRangeResponse());
    return outcome;
}

// Over-range, double hits and failed transforms end the hit with the averages unchanged. An
// accepted hit either waits for the user's answer (manual) or is averaged at once, with
// bShowResults taken from AcceptHit.
FRFBlockOutcome FRFMeasurement::ProcessHit()
{
    double* responses[3] = {m_aadResponseTargets[0].GetBufferPtr(), m_aadResponseTargets[1].GetBufferPtr(),
                            m_aadResponseTargets[2].GetBufferPtr()};
    QXLOG(0, "Pre-trigger delay = %d samples", m_chain.GetPreTrigger());
    FRFBlockOutcome outcome;
    switch (const FRFHitChain::HitStatus status = m_chain.PrepareHit(m_adHammerTarget.GetBufferPtr(), responses)) {
    case FRFHitChain::eForceOverRange:
    case FRFHitChain::eResponseOverRange:
        return OverRange(m_chain, status);
    case FRFHitChain::eDoubleHit:
        outcome.kind = FRFBlockOutcome::eDoubleHit;
        return outcome;
    case FRFHitChain::eTransformFailed:
        outcome.kind = FRFBlockOutcome::eHitDropped; // the averages stay as they were
        return outcome;
    case FRFHitChain::eAccepted:
        break;
    }
    if (m_params.m_ePreview == FRFParams::eManual) {
        outcome.kind = FRFBlockOutcome::eHitToAccept;
        return outcome;
    }
    outcome.kind = FRFBlockOutcome::eHitAveraged;
    outcome.bShowResults = AcceptHit();
    return outcome;
}

// Adds the prepared hit and keeps the chain's window coefficient for the file. In automatic
// acceptance it returns true for every hit. In manual acceptance it returns true only once the
// averages reach m_nNumAverages: with 5, hits 1 to 4 give false and hit 5 gives true.
bool FRFMeasurement::AcceptHit()
{
    m_chain.AcceptHit();
    m_dExpCoefficient = m_chain.GetExpCoefficient();
    // With manual acceptance the FRF is shown only once the last average is in.
    return !(m_params.m_ePreview == FRFParams::eManual && GetAveragesDone() < m_params.m_nNumAverages);
}

// The ring's current blocks go straight into the continuous chain, with no trigger and no target
// blocks. A rejected block returns eOverRange with its input for an over-range status, else the
// default eNothing, and the averages stay as they were.
FRFBlockOutcome FRFMeasurement::ProcessContinuousBlock()
{
    double* responses[3] = {m_ring.CurrentBlock(0), m_ring.CurrentBlock(1), m_ring.CurrentBlock(2)};
    const FRFHitChain::HitStatus status = m_continuous.PrepareHit(m_ring.CurrentBlock(3), responses);
    FRFBlockOutcome outcome;
    if (status == FRFHitChain::eForceOverRange || status == FRFHitChain::eResponseOverRange)
        outcome = OverRange(m_continuous, status);
    if (status != FRFHitChain::eAccepted) {
        QXLOG(0, "Continuous mode block rejected");
        return outcome;
    }
    m_continuous.AcceptHit();
    outcome.kind = FRFBlockOutcome::eContinuousAveraged;
    return outcome;
}

} // namespace FRFTool
