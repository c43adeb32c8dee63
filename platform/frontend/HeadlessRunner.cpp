#include "HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "CeHost.h"
#include "CeWinApi.h"
#include "Framebuffer.h"
#include "GdiLock.h"
#include "QXLibClock.h"
#include "QXLibLog.h"
#include "QXLibStr.h"

namespace QXFrontend {

namespace {

constexpr std::uint32_t kSettleCapMs = 200;
constexpr std::uint32_t kPowerSettleCapMs = 2000;
// Real time without news after which the other threads count as settled.
constexpr auto kQuietTime = std::chrono::milliseconds(2);
// After the script the program gets this much virtual time to end before the run gives up.
constexpr int kMaxIdleAfterQuit = 600;
constexpr std::uint32_t kQuitStepMs = 100;

// Another thread's timed wait is due now (it is about to wake and run).
bool OtherThreadDue()
{
    std::uint64_t deadline = 0;
    return QXLib::Clock::GetNextDeadline(deadline) && deadline <= QXLib::Clock::GetTickCount64();
}

// What names a dialog for the user: its title, else the first text of its controls.
std::string DialogText(HWND dialog)
{
    auto text = [](HWND w) {
        wchar_t buffer[256] = {};
        ::GetWindowText(w, buffer, 256);
        return QXLib::Str(buffer).ToUtf8();
    };
    std::string found = text(dialog);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); found.empty() && child; child = ::GetWindow(child, GW_HWNDNEXT))
        found = text(child);
    return found;
}

} // namespace

HeadlessRunner::HeadlessRunner(ScriptPlayer& player, DeviceControls& device) : m_player(player), m_device(device) {}

bool HeadlessRunner::Poll(Ce::InputEvent& event)
{
    if (!m_keyReady || m_keys.empty())
        return false;
    event = m_keys.front();
    m_keys.pop_front();
    m_keyReady = false; // the next key once the program has handled this one
    return true;
}

void HeadlessRunner::SendKey(UINT vk, bool down)
{
    Ce::InputEvent ev;
    ev.vk = static_cast<BYTE>(vk);
    ev.down = down;
    m_keys.push_back(ev);
}

bool HeadlessRunner::TakeShot(const std::string& hostPath, std::string& error)
{
    QXGdi::GdiLock lock;
    if (!QXGdi::Framebuffer::Instance().SavePng(hostPath)) {
        error = "cannot write " + hostPath;
        return false;
    }
    return true;
}

void HeadlessRunner::Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    if (!m_keys.empty()) {
        Settle(woken, kSettleCapMs); // threads the last key started have their turn first
        m_keyReady = true;
        return;
    }
    if (m_waitLeft > 0) {
        StepWait(timeoutMs, woken);
        return;
    }
    if (m_quitAsked) {
        AskToQuit(timeoutMs);
        return;
    }
    std::uint32_t waitMs = 0;
    switch (m_player.RunNext(*this, waitMs)) {
    case ScriptPlayer::Step::eKeys:
        m_keyReady = true;
        break;
    case ScriptPlayer::Step::eWait:
        m_waitLeft = waitMs;
        StepWait(timeoutMs, woken);
        break;
    case ScriptPlayer::Step::ePowerCycle:
        Settle([&] { return woken() || !m_device.HasPendingPowerNotification(); }, kPowerSettleCapMs);
        Settle(woken, kSettleCapMs);
        break;
    case ScriptPlayer::Step::eDone:
        Settle(woken, kSettleCapMs);
        break;
    case ScriptPlayer::Step::eEnd:
    case ScriptPlayer::Step::eError:
        AskToQuit(timeoutMs);
        break;
    }
}

void HeadlessRunner::StepWait(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    // Up to the next event: the end of the wait, the loop's next timer, another thread's wake.
    std::uint64_t step = m_waitLeft;
    if (timeoutMs != QXLib::k_nInfinite)
        step = std::min<std::uint64_t>(step, timeoutMs);
    std::uint64_t deadline = 0;
    const std::uint64_t now = QXLib::Clock::GetTickCount64();
    if (QXLib::Clock::GetNextDeadline(deadline))
        step = std::min<std::uint64_t>(step, deadline > now ? deadline - now : 0);
    if (step > 0) {
        QXLib::Clock::Advance(step);
        m_waitLeft -= step;
    }
    Settle(woken, kSettleCapMs);
}

void HeadlessRunner::Settle(const std::function<bool()>& woken, std::uint32_t capMs)
{
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    auto quietSince = start;
    while (!woken()) {
        const auto now = Steady::now();
        if (now - start >= std::chrono::milliseconds(capMs))
            return;
        if (OtherThreadDue())
            quietSince = now;
        else if (now - quietSince >= kQuietTime)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void HeadlessRunner::AskToQuit(std::uint32_t timeoutMs)
{
    if (!m_quitAsked) {
        m_quitAsked = true;
        if (HWND dialog = Ce::GetOpenModalDialog()) {
            // Quitting ends the dialog unanswered: the run did not end where the script meant.
            m_bEndedInDialog = true;
            m_openDialogText = DialogText(dialog);
        }
        QXLOG(0, "Script %s: asking the program to quit", m_player.HasFailed() ? "failed" : "ended");
        ::PostQuitMessage(0);
        return;
    }
    // The program goes on (a loop that does not end on WM_QUIT): let its timers run, ask again,
    // and give up after a while rather than hang.
    if (++m_idleAfterQuit > kMaxIdleAfterQuit) {
        std::fprintf(stderr, "the program did not end within %d s after the script\n",
                     static_cast<int>(kMaxIdleAfterQuit * kQuitStepMs / 1000));
        std::fflush(stderr);
        std::_Exit(4);
    }
    QXLib::Clock::Advance(std::min(timeoutMs, kQuitStepMs));
    ::PostQuitMessage(0);
}

} // namespace QXFrontend
