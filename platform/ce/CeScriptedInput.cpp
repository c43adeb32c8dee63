/*
 * A thread-safe queue of scripted steps stands in for a keypad: key presses and releases feed
 * Poll, and wait steps are spent by Idle, which moves the virtual clock forward. Push appends
 * under the mutex and then wakes the clock so an idle loop rechecks the queue. A wait at the front
 * blocks every later key until Idle has used up its milliseconds. With the queue empty, Idle posts
 * WM_QUIT if a quit code was set, and otherwise sleeps until a new step or a wake arrives.
 */
#include "CeScriptedInput.h"

#include <algorithm>

#include "CeWinApi.h"
#include "QXLibClock.h"

namespace Ce {

void ScriptedInputSource::Push(const Step& step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.push_back(step);
    }
    // Called after the lock is released, so a woken loop can take the mutex at once.
    QXLib::Clock::Notify(); // an idle loop looks again
}

void ScriptedInputSource::Down(BYTE vk)
{
    Step s;
    s.event.vk = vk;
    s.event.down = true;
    Push(s);
}

void ScriptedInputSource::Up(BYTE vk)
{
    Step s;
    s.event.vk = vk;
    s.event.down = false;
    Push(s);
}

void ScriptedInputSource::Key(BYTE vk)
{
    Down(vk);
    Up(vk);
}

void ScriptedInputSource::Wait(std::uint32_t ms)
{
    Step s;
    s.isWait = true;
    s.ms = ms;
    Push(s);
}

void ScriptedInputSource::QuitWhenDone(int exitCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quitCode = exitCode;
}

bool ScriptedInputSource::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_steps.empty();
}

bool ScriptedInputSource::Poll(InputEvent& event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_steps.empty() || m_steps.front().isWait)
        return false;
    event = m_steps.front().event;
    m_steps.pop_front();
    return true;
}

void ScriptedInputSource::Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    if (woken())
        return;
    std::uint32_t step = 0;
    std::size_t pending = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_steps.empty()) {
            Step& s = m_steps.front();
            if (!s.isWait)
                return; // a key is ready
            // Consumes at most the loop's timeout; for example, a 500 ms wait with a 200 ms
            // timeout advances 200 ms and leaves 300 ms at the front.
            step = std::min(s.ms, timeoutMs);
            s.ms -= step;
            if (s.ms == 0)
                m_steps.pop_front();
            // A zero-length wait is popped without advancing. With a zero timeout, control falls
            // through to the wait below instead.
            if (step == 0 && timeoutMs > 0)
                return; // an empty wait is done
        } else if (m_quitCode) {
            ::PostQuitMessage(*m_quitCode);
            return;
        }
        // The queue size is snapshotted so the predicate below can tell that a Push happened.
        pending = m_steps.size();
    }
    if (step > 0) {
        QXLib::Clock::Advance(step);
        return;
    }
    // Nothing to play now: wait for a post, a new step or the next timer.
    QXLib::Clock::WaitUntil(
        [this, &woken, pending] {
            if (woken())
                return true;
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_steps.size() != pending;
        },
        timeoutMs);
}

} // namespace Ce
