/*
 * Keeps the backlight levels in the registry and reapplies them on a worker thread each time the
 * change event is seen set. The thread sleeps on the shared clock with no time-out and wakes on
 * Clock::Notify, which Stop also calls. Apply copies both levels into atomics and counts the
 * applications.
 */
#include "CeBacklight.h"

#include "QXLibClock.h"
#include "QXLibEvent.h"
#include "QXLibLog.h"
#include "QXLibRegistry.h"

namespace Ce {

bool BacklightDriver::InstallDefaults(int onLevel, int dimLevel)
{
    QXLib::Registry key;
    if (!key.Open(QXLib::Registry::eCurrentUser, k_szKey, QXLib::Registry::eReadWrite)) {
        QXLOG(2, "Backlight: cannot open %S", k_szKey);
        return false;
    }
    int value = 0;
    bool ok = true;
    // Each value is written only when it cannot be read; ok turns false if any write fails.
    if (!key.GetValue(k_szOnLevel, value))
        ok = key.SetValue(k_szOnLevel, onLevel) && ok;
    if (!key.GetValue(k_szDimLevel, value))
        ok = key.SetValue(k_szDimLevel, dimLevel) && ok;
    return ok;
}

BacklightDriver::~BacklightDriver() { Stop(); }

bool BacklightDriver::Start()
{
    if (m_thread.Joinable())
        return false;
    m_bStop = false;
    // Runs until m_bStop; the clock predicate wakes on a stop or a set event.
    m_thread = QXLib::ClockThread("backlight driver", [this] {
        QXLib::Event change(k_szChangeEvent);
        while (!m_bStop.load()) {
            // Stop and Set both notify the clock, so no time-out is needed (and a headless run's
            // virtual clock gets no deadline to step to every 250 ms).
            QXLib::Clock::WaitUntil([this, &change] { return m_bStop.load() || change.IsSet(); }, QXLib::k_nInfinite,
                                    "a backlight change");
            // The event is checked without waiting, so a wake-up caused by a stop does not apply.
            if (change.Wait(0))
                Apply();
        }
    });
    return true;
}

void BacklightDriver::Stop()
{
    if (!m_thread.Joinable())
        return;
    // The flag is set before Notify so the waiting predicate sees it when the clock wakes.
    m_bStop = true;
    QXLib::Clock::Notify();
    m_thread.Join();
}

bool BacklightDriver::Apply()
{
    QXLib::Registry key;
    int on = 0;
    int dim = 0;
    if (!key.Open(QXLib::Registry::eCurrentUser, k_szKey, QXLib::Registry::eRead) || !key.GetValue(k_szOnLevel, on) ||
        !key.GetValue(k_szDimLevel, dim)) {
        QXLOG(2, "Backlight: levels missing in %S", k_szKey);
        return false;
    }
    m_nOnLevel = on;
    m_nDimLevel = dim;
    ++m_nApplied;
    return true;
}

} // namespace Ce
