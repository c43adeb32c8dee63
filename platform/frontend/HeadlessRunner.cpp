#include "HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CeHost.h"
#include "CeWinApi.h"
#include "Framebuffer.h"
#include "GdiLock.h"
#include "QXLibClock.h"
#include "QXLibLog.h"
#include "QXLibStr.h"

namespace QXFrontend {

namespace {

// After the script the program gets this much virtual time to end before the run gives up.
constexpr int k_nMaxIdleAfterQuit = 600;
constexpr std::uint32_t k_nQuitStepMs = 100;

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
        // The next key once every thread has reacted to the last one and the UI thread has
        // nothing left to do.
        if (!QXLib::Clock::WaitUntilSettled(woken))
            m_keyReady = true;
        return;
    }
    if (m_waitLeft > 0) {
        StepWait(timeoutMs, woken);
        return;
    }
    if (m_quitAsked) {
        AskToQuit(timeoutMs, woken);
        return;
    }
    // Every thread reacts to what came before the next command (a shot shows the settled screen).
    if (QXLib::Clock::WaitUntilSettled(woken))
        return;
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
        QXLib::Clock::WaitUntilSettled([&] { return woken() || !m_device.HasPendingPowerNotification(); });
        break;
    case ScriptPlayer::Step::eDone:
        break;
    case ScriptPlayer::Step::eEnd:
    case ScriptPlayer::Step::eError:
        AskToQuit(timeoutMs, woken);
        break;
    }
}

void HeadlessRunner::StepWait(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    // Up to the end of the wait or the loop's next timer; the clock runs the other threads at
    // their own deadlines in between, and a post to the loop ends the step early.
    std::uint64_t step = m_waitLeft;
    if (timeoutMs != QXLib::k_nInfinite)
        step = std::min<std::uint64_t>(step, timeoutMs);
    const std::uint64_t start = QXLib::Clock::GetTickCount64();
    if (step > 0)
        QXLib::Clock::WaitUntil(woken, static_cast<std::uint32_t>(step), "the script's wait");
    const std::uint64_t passed = QXLib::Clock::GetTickCount64() - start;
    m_waitLeft -= std::min(passed, m_waitLeft);
}

void HeadlessRunner::AskToQuit(std::uint32_t timeoutMs, const std::function<bool()>& woken)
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
    if (++m_idleAfterQuit > k_nMaxIdleAfterQuit) {
        std::fprintf(stderr, "the program did not end within %d s after the script\n",
                     static_cast<int>(k_nMaxIdleAfterQuit * k_nQuitStepMs / 1000));
        std::fflush(stderr);
        std::_Exit(4);
    }
    QXLib::Clock::WaitUntil(woken, std::min(timeoutMs, k_nQuitStepMs), "the program to end");
    ::PostQuitMessage(0);
}

} // namespace QXFrontend
