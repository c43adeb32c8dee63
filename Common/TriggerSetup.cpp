/*
 * Chooses and applies a trigger level through the Daq interface. Free-run and external sources get
 * preset levels. Other sources use the fixed level, or in automatic mode the midpoint of the
 * levels measured from free-run tachometer blocks. SetupAutotriggerChannel must run before
 * AcquireTachoSignal. AcquireTachoSignal switches the +5 V supply on for the measurement and turns
 * it off again only if it was off before.
 */
#include "TriggerSetup.h"

#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "ToolApp.h"
#include "TriggerSetupDaq.h"

namespace {

constexpr int k_nTachoLines = 6400;
// Only logged; the rate passed to SetupChannel is the literal 20000.0.
constexpr int k_nTachoRateHz = 20000;

} // namespace

// Delegates to the interface-taking constructor with the program-wide interface.
TriggerSetup::TriggerSetup() : TriggerSetup(ProgramTriggerDaq()) {}

TriggerSetup::TriggerSetup(Daq& daq) : m_daq(daq)
{
    // A failed allocation is only logged; the object is still built.
    if (!m_arrSamples.SetNumElements(k_nNumSamples))
        QXLOG_VERIFY();
}

TriggerSetup::~TriggerSetup() { m_arrSamples.RemoveAll(); }

double TriggerSetup::SetupTrigger(double fFixedLevel, int nSource, int nEdge, int nMode, double fUpperLimit,
                                  double fLowerLimit)
{
    if (nSource == k_nSourceFreeRun) {
        // Free run ignores the edge and mode and always reports level 0.0.
        m_daq.SetTrigger(k_nSourceFreeRun, 1.0, 1, k_dHysteresisV, 1);
        return 0.0;
    }
    if (nSource == k_nSourceExternal) {
        // External triggering keeps the caller's edge but always uses 2.0 V, whatever fFixedLevel
        // is.
        m_daq.SetTrigger(k_nSourceExternal, 2.0, nEdge, k_dHysteresisV, 1);
        return 2.0;
    }
    // The fixed level is both the level of fixed mode and the fallback for every automatic failure
    // below.
    double level = fFixedLevel;
    if (nMode == k_nModeAutomatic) {
        double fMax = 0.0, fMin = 0.0;
        if (!SetupAutotriggerChannel(fUpperLimit)) {
            QXLOG(2, "Error setting channel for automatic trigger settings");
        } else if (!AcquireTachoSignal(fMax, fMin)) {
            // No block: the fixed level, as for every other failure here.
        } else if (fMax > fMin) {
            // For example, fMax 4.0 and fMin 1.0 give 2.5. With an upper limit of 2.0 that becomes
            // 2.0. The lower check runs last, so it wins when the limits overlap.
            level = (fMax + fMin) * 0.5;
            if (level >= fUpperLimit)
                level = fUpperLimit;
            if (level <= fLowerLimit)
                level = fLowerLimit;
        } else {
            QXLOG(2, "fMax = %f <= fMin %f", fMax, fMin);
        }
    } else if (nMode != k_nModeFixed) {
        QXLOG(2, "Unknown trigger mode %d", nMode);
    }
    QXLOG(0, "Set trigger to %1.1fV", level);
    m_daq.SetTrigger(nSource, level, nEdge, k_dHysteresisV, 1);
    return level;
}

bool TriggerSetup::SetupAutotriggerChannel(double fUpperLimit)
{
    // Any earlier acquisition is reset before the channel is reconfigured.
    m_daq.ResetAcquisition();
    if (!m_daq.SetTrigger(2, 1.0, 1, k_dHysteresisV, 1))
        return false;
    QXLOG(0, "Set trigger OFF (free run)");
    // Free run lets the blocks arrive without waiting for a trigger event.
    m_daq.SetTrigger(k_nSourceFreeRun, 1.0, 1, k_dHysteresisV, 1);
    const int ch = m_daq.GetTriggerChannel();
    QXLOG(0, "Autotrigger - %d lines @%dHz from channel %d", k_nTachoLines, k_nTachoRateHz, ch);
    if (!m_daq.SetupChannel(ch, 3, 1000.0, 0.0, 7, 0.0, 2, 4, 20000.0, 0, 1, 0, 0, 4, 2, k_nTachoLines, 0)) {
        QXLOG(2, "Error %#x setting up chan %d\r\n", static_cast<unsigned>(::GetLastError()), ch);
        return false;
    }
    // The upper limit in volts goes in as millivolts: 2.5 becomes 2500.
    m_daq.SetInputRange(ch, static_cast<int>(static_cast<unsigned>(fUpperLimit * 1000.0)));
    return true;
}

bool TriggerSetup::WaitForBlock(int block)
{
    const std::uint32_t timeout = block == 0 ? k_nFirstBlockTimeoutMs : k_nNextBlockTimeoutMs;
    // Polls at once and then every 320 ms. The first block gets 38 sleeps (about 12.2 s) before it
    // fails, and later blocks get 7 sleeps (about 2.2 s).
    for (std::uint32_t waited = 0;; waited += k_nPollMs) {
        if (m_daq.IsDataReady())
            return true;
        if (waited >= timeout)
            return false;
        QXLib::Plat::Instance()->Sleep(k_nPollMs);
    }
}

bool TriggerSetup::AcquireTachoSignal(double& fMax, double& fMin)
{
    auto* app = dynamic_cast<ToolApp*>(AfxGetApp());
    // The supply state is read before switching it on, so it can be put back afterwards.
    const int supply = app ? app->Get5VState() : ToolApp::eSupplyNotSet;
    if (app)
        app->Switch5VOn();

    int read = 0;
    fMax = fMin = 0.0;
    if (!m_daq.Start()) {
        QXLOG(2, "TriggerSetup::AcquireTachoSignal -- Unable to Start");
    } else {
        const int ch = m_daq.GetTriggerChannel();
        for (int k = 0; k < k_nNumBlocks; ++k) {
            // A timeout ends the loop, but a failed read does not; only successful reads count.
            if (!WaitForBlock(k)) {
                QXLOG(2, "Timed out waiting for autotrigger block #%d", k);
                break;
            }
            if (m_daq.ReadTimeData(ch, m_arrSamples))
                ++read;
            QXLOG(0, "Data available - Read %d time samples from channel %d", m_arrSamples.GetNumElements(), ch);
        }
        if (read > 0) {
            // The levels come from the interface's own measurement of the channel, not from
            // m_arrSamples.
            fMax = m_daq.GetMaxLevel(ch);
            fMin = m_daq.GetMinLevel(ch);
        }
        QXLOG(0, "Stop autotrigger acquisition");
        // Stop and reset run whenever Start succeeded, whether or not any block arrived.
        m_daq.Stop();
        m_daq.ResetAcquisition();
    }
    // The supply is turned off only when it was off before. With no app, or a state not yet set,
    // it is left on.
    if (app && supply == ToolApp::eSupplyOff) {
        QXLOG(0, "+5V status was %d: turn it off again", supply);
        app->StopDataAcquisition();
    }
    return read > 0;
}
