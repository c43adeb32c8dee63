#pragma once
// The world of the message box, text entry and progress tests: the framework test world with
// the repository's own resource data installed and loaded (the real templates, texts and
// busy frames), and a scripted keypad that the modal loops read.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CeScriptedInput.h"
#include "QXLibClock.h"
#include "ResourceInstaller.h"
#include "ToolTestFixture.h"

namespace DialogBoxTest {

inline std::filesystem::path ResourceSource()
{
    return std::filesystem::path(QX_SOURCE_ROOT) / "resources";
}

class DialogBoxTest : public ToolTest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        std::string error;
        ASSERT_TRUE(QXRes::ResourceInstaller::InstallToDevice(ResourceSource(), error)) << error;
        ASSERT_TRUE(QXDialog::LoadResources(L"\\Internal Disk\\System\\Extensions\\FRF_rc.dll", L"frf", 9));
        script = std::make_shared<Ce::ScriptedInputSource>();
        // A script that runs dry ends a modal loop instead of hanging the test.
        script->QuitWhenDone(99);
        Ce::SetInputSource(script);
    }
    void TearDown() override
    {
        Ce::SetInputSource(nullptr);
        FrameworkTest::TearDown();
    }
    // Keys in order, each pressed and released.
    void Keys(std::initializer_list<BYTE> keys)
    {
        for (BYTE vk : keys)
            script->Key(vk);
    }
    // Lets other threads (the busy indicator's) run, and up to ms of virtual time pass, until
    // pred holds.
    static bool Eventually(const std::function<bool()>& pred, int ms = 3000)
    {
        return QXTest::RunUntil(pred, static_cast<std::uint64_t>(ms));
    }
    static std::wstring Text(HWND hwnd)
    {
        wchar_t buffer[256] = {};
        ::GetWindowText(hwnd, buffer, 256);
        return buffer;
    }
    static bool HasVisibleStyle(HWND hwnd)
    {
        return hwnd && (static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0;
    }

    std::shared_ptr<Ce::ScriptedInputSource> script;
};

} // namespace DialogBoxTest
