#pragma once
// The world the tool-framework tests run in: a fresh device root with a small resource
// library, a clean window layer, platform record, singletons and
// acquisition interface, and a page class that records what reaches it.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CeHost.h"
#include "CeInput.h"
#include "CeLoop.h"
#include "DataAcquisition.h"
#include "QXDialog.h"
#include "QXLibException.h"
#include "QXLibPlat.h"
#include "QXLibSingleton.h"
#include "QXSplash.h"
#include "ResourceLibrary.h"
#include "TestSupport.h"
#include "ToolDialog.h"
#include "WindowPump.h"

namespace ToolTest {

inline const wchar_t* const kLibraryName = L"Test_rc.dll";
inline const wchar_t* const kLibraryPath = L"\\Internal Disk\\System\\Extensions\\Test_rc.dll";
constexpr UINT kPageTemplate = 200;
constexpr UINT kUnknownTemplate = 999;

// Soft keys of the test page: id 7 at position 4 of the six-key layout only.
inline const QXDialog::KeyInfo kKeys[] = {
    {0, 5, 2, true, true, 10045},
    {4, 7, 2, true, true, 10045},
    {0, 5, 1, true, true, 10045},
};

class TestPage : public ToolDialog {
public:
    TestPage(UINT id, CWnd* parent, DLG_MODE mode = DLG_PAGE) : ToolDialog(id, parent, mode)
    {
        SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
    }
    void OnSkey(KeyID key) override { keys.push_back(key); }
    bool ProcessKeyCode(std::int32_t code) override
    {
        codes.push_back(code);
        return code == acceptCode;
    }
    bool IsBackspaceKey(UINT vk) override { return vk == VK_F5; }
    bool IsEnterKey(UINT vk) override { return vk == VK_F6; }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            keysDown.push_back(static_cast<UINT>(msg->wParam));
        return ToolDialog::PreTranslateMessage(msg);
    }
    void OnArrowLeftReleased() override { released.push_back(VK_LEFT); }
    void OnArrowDownReleased() override { released.push_back(VK_DOWN); }
    void OnPowerCycled() override
    {
        ++powerCycles;
        if (throwOnPowerCycle)
            throw std::runtime_error("page failed");
    }

    std::vector<int> keys;
    std::vector<std::int32_t> codes;
    std::vector<UINT> keysDown;
    std::vector<UINT> released;
    std::int32_t acceptCode = -2;
    int powerCycles = 0;
    bool throwOnPowerCycle = false;
};

// Keys for modal loops; when they run out the loop is ended rather than left waiting.
class KeyScript : public Ce::InputSource {
public:
    void Key(BYTE vk)
    {
        m_events.push_back(Ce::InputEvent{vk, true, 0, 0});
        m_events.push_back(Ce::InputEvent{vk, false, 0, 0});
    }
    bool Poll(Ce::InputEvent& event) override
    {
        if (m_events.empty())
            return false;
        event = m_events.front();
        m_events.pop_front();
        return true;
    }
    void Idle(std::uint32_t, const std::function<bool()>& woken) override
    {
        if (m_events.empty() && !woken())
            ::PostQuitMessage(99);
    }

private:
    std::deque<Ce::InputEvent> m_events;
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXLib::SingletonManager::Instance()->Reset();
        Ce::ResetForTests();
        Ce::SetUiThread();
        Ce::SetScreenSize(320, 240);
        QXDialog::SetScreenMode(1);
        QXDialog::SetKeymapType(2);
        QXLib::Plat::Instance()->Reset();
        QXLib::Exception::Reset();
        DataAcquisitionIfc::SetAvailable(true);
        DataAcquisition::Simulated().ResetForTests();
        WriteLibrary("strings_9.txt", "10204\tStarting\n65534\tTester\n65533\t1.2 RC3 build 77\n");
        // The shared templates (message box, ...) and a plain page.
        WriteLibrary("dialogs.txt", ReadSource("resources/common/dialogs.txt") +
                                        "dialog\t200\t0\t18\t240\t302\tWS_CHILD|WS_VISIBLE\tPage\n"
                                        "control\t1040\tSTATIC\t10\t20\t100\t30\tWS_CHILD|WS_VISIBLE\tBody\n");
    }
    void TearDown() override
    {
        Ce::SetInputSource(nullptr);
        Ce::ResetForTests();
        if (QXSplash::IsShown())
            QXSplash::HideSplashScreen();
        QXRes::ResourceLibrary::Instance().Unload();
        DataAcquisitionIfc::SetAvailable(true);
        DataAcquisition::Simulated().ResetForTests();
        QXLib::Plat::Instance()->Reset();
        QXLib::SingletonManager::Instance()->Reset();
        QXDialog::SetScreenMode(2);
    }
    void WriteLibrary(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(root.WriteFile(QXLib::Str(kLibraryPath) + L"\\" + QXLib::Str(QXLib::FromLatin1(name).c_str()), bytes));
    }
    static std::string ReadSource(const char* relative)
    {
        const std::filesystem::path path = std::filesystem::path(QX_SOURCE_ROOT) / relative;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
    }
    void LoadLibrary() { ASSERT_TRUE(QXDialog::LoadResources(kLibraryPath, L"test", 9)); }
    // Everything ready now, through the pre-translation chain as the main loop does.
    static void Pump() { QXTest::PumpMessages(); }
    static void Key(HWND focus, UINT message, UINT vk) { QXTest::SendKeyMessage(focus, message, vk); }
    static std::vector<int> Leds()
    {
        std::vector<int> states;
        for (int led = 1; led <= 3; ++led)
            states.push_back(QXLib::Plat::Instance()->GetLed(led));
        return states;
    }

    // First in, last out: every step of the test, set-up and tear-down included, runs on it.
    QXTest::VirtualClock clock;
    QXTest::TempDeviceRoot root;
};

} // namespace ToolTest
