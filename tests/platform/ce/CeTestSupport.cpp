#include "CeTestSupport.h"

#include <algorithm>

#include "CeLoop.h"
#include "QXLibClock.h"
#include "WindowPump.h"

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

void WindowTest::Drain() { QXTest::PumpMessages(); }

int RecordingWnd::Count(UINT message) const
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

BOOL RecordingWnd::CreateTop(int x, int y, int w, int h)
{
    return CreateEx(0, nullptr, L"test", WS_POPUP | WS_VISIBLE, RECT{x, y, x + w, y + h}, nullptr, 0);
}

} // namespace CeTest
