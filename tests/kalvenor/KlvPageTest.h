#pragma once
// The world of a test of one acceptance-check page: the framework's test world with the
// program's own texts and templates in its resource library, a host window for the page, and
// the program's application once a test starts it under an executable's name.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CWinApp.h"
#include "KlvApp.h"
#include "ToolTestFixture.h"

namespace KlvTest {

using namespace Kalvenor; // the program's classes, as its pages name them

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
    }
    void TearDown() override
    {
        DestroyPage();
        host.DestroyWindow();
        app.reset();
        Ce::SetModuleFileName(L"");
        KlvApp::ResetEditionForTest();
        FrameworkTest::TearDown();
    }

    // The application of the executable of that name (the edition follows it).
    void Start(const wchar_t* exe)
    {
        Ce::SetModuleFileName(std::wstring(L"/opt/") + exe);
        KlvApp::ResetEditionForTest();
        app = std::make_unique<KlvApp>(L"Klv");
        app->OnStarted();
    }
    // The page under test (hPage), when it still lives; pages delete themselves once destroyed.
    void DestroyPage()
    {
        if (hPage && ::IsWindow(hPage))
            ::DestroyWindow(hPage);
        Pump();
    }

    std::unique_ptr<KlvApp> app;
    CWnd host;
    HWND hPage = nullptr;
};

} // namespace KlvTest
