#pragma once
// The world of the file-manager and help tests: a fresh device root with the repository's own
// resource data installed and loaded, a view window for pages, and a keypad script whose steps
// are key presses or actions run on the UI thread when the loop reaches them (to type into an
// entry field or to look at an open query).

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CeHost.h"
#include "CeInput.h"
#include "CeLoop.h"
#include "CWnd.h"
#include "QXDialog.h"
#include "QXFileMgr.h"
#include "QXKeypad.h"
#include "QXLibClock.h"
#include "QXLibFileSys.h"
#include "QXLibPlat.h"
#include "QXLibSingleton.h"
#include "QueryDlg.h"
#include "ResourceInstaller.h"
#include "ResourceLibrary.h"
#include "TestSupport.h"

namespace FileMgrTest {

// Soft keys of the six-key layout.
constexpr BYTE F(int n) { return static_cast<BYTE>(VK_F1 + n - 1); }

class Script : public Ce::InputSource {
public:
    void Key(BYTE vk)
    {
        Step s;
        s.event = Ce::InputEvent{vk, true, 0, 0};
        m_steps.push_back(s);
        s.event.down = false;
        m_steps.push_back(s);
    }
    void Do(std::function<void()> action)
    {
        Step s;
        s.action = std::move(action);
        m_steps.push_back(std::move(s));
    }
    bool Poll(Ce::InputEvent& event) override
    {
        while (!m_steps.empty() && m_steps.front().action) {
            auto action = std::move(m_steps.front().action);
            m_steps.pop_front();
            action();
        }
        if (m_steps.empty())
            return false;
        event = m_steps.front().event;
        m_steps.pop_front();
        return true;
    }
    void Idle(std::uint32_t, const std::function<bool()>& woken) override
    {
        if (!woken() && m_steps.empty())
            ::PostQuitMessage(99);
    }
    bool Done() const { return m_steps.empty(); }

private:
    struct Step {
        Ce::InputEvent event;
        std::function<void()> action;
    };
    std::deque<Step> m_steps;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXLib::SingletonManager::Instance()->Reset();
        QXLib::Plat::Instance()->Reset();
        Ce::ResetForTests();
        Ce::SetUiThread();
        Ce::SetScreenSize(240, 320);
        QXDialog::SetScreenMode(1);
        QXDialog::SetKeymapType(2);
        QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF);
        QXFileMgr::SetDefaultName(nullptr);
        std::string error;
        const std::filesystem::path source = std::filesystem::path(QX_SOURCE_ROOT) / "resources";
        ASSERT_TRUE(QXRes::ResourceInstaller::InstallToDevice(source, error)) << error;
        ASSERT_TRUE(QXDialog::LoadResources(L"\\Internal Disk\\System\\Extensions\\FRF_rc.dll", L"frf", 9));
        int w = 0, h = 0;
        QXDialog::GetScreenDimensions(w, h);
        ASSERT_TRUE(view.CreateEx(0, WC_STATIC, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, w, h}, nullptr, 0));
        script = std::make_shared<Script>();
        Ce::SetInputSource(script);
    }
    void TearDown() override
    {
        Ce::SetInputSource(nullptr);
        Ce::ResetForTests();
        QXRes::ResourceLibrary::Instance().Unload();
        QXLib::FileSys::ClearFreeBytesOverrides();
        QXLib::Plat::Instance()->Reset();
        QXLib::SingletonManager::Instance()->Reset();
        QXFileMgr::SetDefaultName(nullptr);
        QXDialog::SetScreenMode(2);
    }
    // Runs the loop until the script is used up.
    void Run()
    {
        int code = 0;
        while (Ce::PumpOneMessage(&code)) {
        }
        EXPECT_TRUE(script->Done());
    }
    // Remembers the message of the query open now, then answers it with a soft key.
    void Answer(BYTE key, std::vector<std::string>* messages = nullptr)
    {
        script->Do([messages] {
            QueryDlg* query = QueryDlg::GetCurrent();
            ASSERT_NE(nullptr, query) << "no query open";
            if (messages)
                messages->push_back(query->GetMessageText().ToUtf8());
        });
        script->Key(key);
    }
    static std::string Text(UINT id)
    {
        QXLib::Str text;
        text.LoadStringW(id);
        return text.ToUtf8();
    }
    bool Exists(const wchar_t* path) const { return std::filesystem::exists(root.HostPath(path)); }

    QXTest::TempDeviceRoot root;
    QXTest::VirtualClock clock;
    CWnd view;
    std::shared_ptr<Script> script;
};

} // namespace FileMgrTest
