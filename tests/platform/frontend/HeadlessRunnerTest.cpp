// The headless runner as the input source of a message loop on the virtual clock.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CWnd.h"
#include "CeLoop.h"
#include "HeadlessRunner.h"
#include "QXLibClock.h"
#include "TestSupport.h"
#include "WindowLayerFixture.h"

namespace {

// Records keys and timer ticks with the virtual time they came at.
class RecordingWnd : public CWnd {
public:
    std::vector<std::string> events;
    // Times are relative to start, which Play sets after the window is made, so keys sent at once
    // read @0 on the virtual clock. Every message still goes on to CWnd so its default handling
    // runs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto at = std::to_string(QXLib::Clock::GetTickCount64() - start);
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            events.push_back((message == WM_KEYDOWN ? "down " : "up ") + std::to_string(wParam) + " @" + at);
        if (message == WM_TIMER)
            events.push_back("tick @" + at);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Zero until Play sets it just before the timer starts.
    std::uint64_t start = 0;
};

// The window layer, virtual clock and UI thread come from WindowLayerFixture.
class HeadlessRunnerTest : public WindowLayerFixture {
protected:
    // Plays a script against one focused window with a one-second timer; the loop's quit code.
    int Play(const std::string& script, QXFrontend::ScriptPlayer*& playerOut)
    {
        std::string error;
        EXPECT_TRUE(QXFrontend::ParseKeyScript(script, commands, error)) << error;
        player = std::make_unique<QXFrontend::ScriptPlayer>(commands, root.Host() / "out", device);
        std::filesystem::create_directories(root.Host() / "out");
        playerOut = player.get();
        Ce::SetInputSource(std::make_shared<QXFrontend::HeadlessRunner>(*player, device));
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, L"keys", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320}, nullptr, 0));
        ::SetFocus(wnd.m_hWnd);
        wnd.start = QXLib::Clock::GetTickCount64();
        wnd.SetTimer(1, 1000, nullptr);
        int code = 0;
        while (Ce::PumpOneMessage(&code)) {
        }
        return code;
    }

    QXTest::TempDeviceRoot root;
    std::vector<QXFrontend::ScriptCommand> commands;
    // The runner and the player both get device, which wraps this power source.
    std::shared_ptr<Ce::ScriptedPowerSource> power = std::make_shared<Ce::ScriptedPowerSource>();
    QXFrontend::DeviceControls device{power};
    std::unique_ptr<QXFrontend::ScriptPlayer> player;
    RecordingWnd wnd;
};

} // namespace

// F1 is virtual key 112. The 2500 ms wait lets the one-second timer fire at 1000 and 2000 but not
// at 3000. The virtual clock ends exactly 2500 ms after start. The tree file then shows the window
// with its text, rect, state and focus.
TEST_F(HeadlessRunnerTest, KeysThenAWaitOnTheVirtualClockThenTheEnd)
{
    QXFrontend::ScriptPlayer* p = nullptr;
    EXPECT_EQ(0, Play("key F1\nwait 2500\ntree t.txt\n", p));
    EXPECT_TRUE(p->IsFinished());
    EXPECT_FALSE(p->HasFailed());
    EXPECT_EQ((std::vector<std::string>{"down 112 @0", "up 112 @0", "tick @1000", "tick @2000"}), wnd.events);
    EXPECT_EQ(2500u, QXLib::Clock::GetTickCount64() - wnd.start);
    std::ifstream tree(root.Host() / "out" / "t.txt");
    std::stringstream text;
    text << tree.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("text=\"keys\" rect=0,0,240,320 visible enabled focus")) << text.str();
}

TEST_F(HeadlessRunnerTest, AFailedCommandStopsTheRun)
{
    QXFrontend::ScriptPlayer* p = nullptr;
    Play("card remove\nkey F1\n", p);
    EXPECT_TRUE(p->HasFailed());
    EXPECT_EQ("line 1: the Storage Card is not in", p->Error());
    EXPECT_TRUE(wnd.events.empty()); // the key after it never came
    EXPECT_EQ("line 2 (key F1)", p->NextCommandText());
}
