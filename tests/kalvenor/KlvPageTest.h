#pragma once
// The world of a test of one acceptance-check page: the framework's test world with the
// program's own texts and templates in its resource library, a host window for the page and
// the program's application started as Kalvenor.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CWinApp.h"
#include "KlvApp.h"
#include "ToolTestFixture.h"

namespace KlvTest {

// A file of the program's resource data.
inline std::string Resource(const char* relative)
{
    std::ifstream in(std::filesystem::path(KLV_RESOURCES) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
}

class PageTest : public ToolTest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        WriteLibrary("strings_9.txt", Resource("common/strings_9.txt") + Resource("Klv_shared/strings_9.txt") + "2031\tKalvenor\n");
        WriteLibrary("dialogs.txt", Resource("common/dialogs.txt") + Resource("Klv_shared/dialogs.txt"));
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        Ce::SetModuleFileName(L"/opt/Kalvenor");
        KlvApp::ResetEditionForTest();
        app = std::make_unique<KlvApp>(L"Klv");
        app->OnStarted();
    }
    void TearDown() override
    {
        if (page && ::IsWindow(page->m_hWnd))
            page->DestroyWindow();
        Pump();
        host.DestroyWindow();
        app.reset();
        Ce::SetModuleFileName(L"");
        KlvApp::ResetEditionForTest();
        FrameworkTest::TearDown();
    }

    std::unique_ptr<KlvApp> app;
    CWnd host;
    CWnd* page = nullptr; // the page under test, destroyed at the end when it still lives
};

} // namespace KlvTest
