#include "CeTestSupport.h"

#include <algorithm>

#include "CeLoop.h"
#include "QXLibClock.h"

namespace CeTest {

void WindowTest::SetUp()
{
    QXLib::Clock::SetVirtual(true);
    Ce::ResetForTests();
    Ce::SetUiThread();
    Ce::SetScreenSize(320, 240);
}

void WindowTest::TearDown()
{
    Ce::ResetForTests();
    QXLib::Clock::SetVirtual(false);
}

int WindowTest::RunLoop()
{
    int code = 0;
    while (Ce::PumpOneMessage(&code)) {
    }
    return code;
}

void WindowTest::Drain()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!Ce::PreTranslateChain(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

int RecordingWnd::Count(UINT message) const
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

BOOL RecordingWnd::CreateTop(int x, int y, int w, int h)
{
    return CreateEx(0, nullptr, L"test", WS_POPUP | WS_VISIBLE, RECT{x, y, x + w, y + h}, nullptr, 0);
}

void ScriptSource::Key(BYTE vk)
{
    Down(vk);
    Up(vk);
}

void ScriptSource::Down(BYTE vk)
{
    Step s;
    s.event.vk = vk;
    s.event.down = true;
    m_steps.push_back(s);
}

void ScriptSource::Up(BYTE vk)
{
    Step s;
    s.event.vk = vk;
    s.event.down = false;
    m_steps.push_back(s);
}

void ScriptSource::Wait(std::uint32_t ms)
{
    Step s;
    s.isWait = true;
    s.ms = ms;
    m_steps.push_back(s);
}

bool ScriptSource::Poll(Ce::InputEvent& event)
{
    if (m_steps.empty() || m_steps.front().isWait)
        return false;
    event = m_steps.front().event;
    m_steps.pop_front();
    return true;
}

void ScriptSource::Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken)
{
    if (woken())
        return;
    if (m_steps.empty()) {
        ::PostQuitMessage(99);
        return;
    }
    Step& s = m_steps.front();
    if (!s.isWait)
        return;
    std::uint32_t step = std::min(s.ms, timeoutMs);
    QXLib::Clock::Advance(step);
    s.ms -= step;
    if (s.ms == 0)
        m_steps.pop_front();
}

} // namespace CeTest
