/*
 * RunLoop pumps through the class library until PumpOneMessage reports the quit, then returns its
 * code; Drain pumps only what is queued; RecordingWnd counts messages and creates top windows.
 */
#include "AfxTestSupport.h"

#include <algorithm>

#include "CeLoop.h"
#include "WindowPump.h"

namespace AfxTest {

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

} // namespace AfxTest
