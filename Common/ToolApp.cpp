/*
 * Runs the start-up and shut-down of a tool program around the class library's application object.
 * InitInstance walks a fixed sequence and hands every failure to FailStart, which returns FALSE
 * with exit code 1. ExitInstance undoes the acquisition, document, power-down and logger steps in
 * turn. The derived program supplies its resource library, tag, name and document template through
 * pure virtual methods, and the static queries read the command line that InitInstance parsed.
 */
#include "ToolApp.h"

#include <cstdlib>
#include <cwchar>

#include "DataAcquisition.h"
#include "PowerDownEvent.h"
#include "QXCommonSetup.h"
#include "QXDialog.h"
#include "QXLibMem.h"
#include "QXLibPlat.h"
#include "QXSplash.h"
#include "ToolGlobals.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace {

using namespace ToolIds;
// The three LEDs are set together: state 1 while starting, and 0 once the main window is shown or
// the start fails.
constexpr int k_anLeds[] = {1, 2, 3};
constexpr unsigned k_nProductText = 65534;

void SwitchLeds(int state)
{
    QXLib::LedIfc leds;
    for (int led : k_anLeds)
        leds.SetState(led, state);
}

QXLib::Str LoadText(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

// A heap copy the class library may free, as it holds its application name.
wchar_t* HeapCopy(const wchar_t* text)
{
    // The count includes the terminator. Using malloc matches the free in ReplaceAppName, and a
    // null result on failure is passed back to it.
    const std::size_t count = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(count * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, count);
    return copy;
}

} // namespace

ToolApp::ToolApp(LPCTSTR appName) : CWinApp(appName) {}

ToolApp::ToolApp(LPCTSTR, KeepExeName) : CWinApp(nullptr) {}

ToolApp::~ToolApp() = default;

BOOL ToolApp::InitInstance()
{
    m_logger.Init();
    m_logger.Start();
    // Start, exit and power cycles are the log's landmarks: severity 1, so they reach the file
    // while traces are off.
    QXLOG(1, "Program start");
    SwitchLeds(1);
    AfxEnableControlContainer();
    SetRegistryKey(L"Quorvane");
    // The setup singleton is created before the resource library, whose language comes from it.
    QXCommonSetup::Instance();

    if (!LoadResourceLibrary())
        return FailStart("Resource library could not be loaded");

    if (!QXLib::_IsValidPtr(DataAcquisitionIfc::Instance())) {
        QXLOG(2, "DataAcquisitionIfc::Instance is NULL!!!");
        return FailStart("No acquisition interface");
    }

    ReplaceAppName();
    SwitchSensorSupply(true);

    AddDocTemplate(CreateDocTemplate());
    QXLOG(0, "Document templates registered\n");

    ParseCommandLine(m_cmdInfo);

    QXSplash::ShowSplashScreen(GetVersionText());
    QXSplash::SetStatusMsg(LoadText(IDS_SPLASH_STARTING));
    // The splash item colours become the page background and part colours that each ToolDialog
    // reads when it initialises. They are therefore set before any page is made.
    g_crPageBackground = QXSplash::GetItemColour(1);
    g_crPartColour0 = QXSplash::GetItemColour(2);
    g_crPartColour1 = QXSplash::GetItemColour(3);

    OnStarted();

    // The shell command is forced to a new document whatever the command line held, so a start
    // always opens the program's one document.
    m_cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!ProcessShellCommand(m_cmdInfo))
        return FailStart("No main window: frame, document or view not created");
    // A program's view reports a missing first page and goes on; without a page the
    // instrument could not be used, so the start fails here.
    if (!ToolView::GetToolView()->GetCurrentPage())
        return FailStart("Error creating first page");

    QXSplash::HideSplashScreen();
    m_pMainWnd->ShowWindow(SW_SHOW);
    QXLOG(0, "Main window (%#x) shown\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_pMainWnd->m_hWnd)));
    m_pMainWnd->UpdateWindow();
    SwitchLeds(0);
    return TRUE;
}

bool ToolApp::LoadResourceLibrary()
{
    const QXLib::Str path = QXLib::Str(k_szExtensionsFolder) + GetResourceDllName();
    const int language = QXCommonSetup::Instance()->GetLocale();
    if (QXDialog::LoadResources(path, GetToolTag(), language))
        return true;
    // When the chosen language has no resources, the default locale is tried before giving up.
    const int fallback = QXCommonSetup::Instance()->GetDefaultLocale();
    if (QXDialog::LoadResources(path, GetToolTag(), fallback))
        return true;
    QXLOG(2, L"Resource library '%s' missing for languages %d and %d", static_cast<const wchar_t*>(path), language, fallback);
    return false;
}

void ToolApp::ReplaceAppName()
{
    wchar_t* copy = HeapCopy(GetAppName());
    if (!QXLib::_IsValidPtr(copy)) {
        // Keep the old name rather than leave the class library without one.
        QXLOG_VERIFY();
        return;
    }
    // The old name is freed only once the copy exists.
    std::free(const_cast<wchar_t*>(m_pszAppName));
    m_pszAppName = copy;
}

void ToolApp::SwitchSensorSupply(bool bOn)
{
    QXLib::Plat::Instance()->SetSensorPower(bOn ? 1 : 0);
    // The stored state follows the request, not a reading taken back from the platform.
    m_nSensorSupplyState = bOn ? eSupplyOn : eSupplyOff;
}

BOOL ToolApp::FailStart(const char* reason)
{
    QXLOG(2, "Start failed: %s", reason);
    if (QXSplash::IsShown())
        QXSplash::HideSplashScreen();
    SwitchLeds(0);
    m_nExitCode = k_nStartFailedExitCode;
    return FALSE;
}

void ToolApp::StopDataAcquisition()
{
    // Shut-down also runs after a start that failed for want of the interface.
    if (QXLib::_IsValidPtr(DataAcquisitionIfc::Instance())) {
        DataAcquisition& daq = *DataAcquisitionIfc::Instance();
        if (daq.GetDataAcqState() != DataAcquisition::eStateStopped) {
            QXLOG(0, "Stopping Data Acquisition\r\n");
            daq.Stop();
        }
        // The interface is idled even when the acquisition was already stopped.
        daq.SetIdle(4, 40.0, 1);
    }
    SwitchSensorSupply(false);
}

int ToolApp::ExitInstance()
{
    // Acquisition stops before the interface closes. The logger stops last, so the exit line still
    // reaches it.
    StopDataAcquisition();
    if (QXLib::_IsValidPtr(DataAcquisitionIfc::Instance()))
        DataAcquisitionIfc::Instance()->Close();
    CloseAllDocuments(TRUE);
    CPowerDownEvent::Instance()->ShutDown();
    QXLOG(1, L"Program exit: %s, code %d", m_pszAppName ? m_pszAppName : L"", m_nExitCode);
    m_logger.Stop();
    return CWinApp::ExitInstance();
}

bool ToolApp::IsOffRoute()
{
    const auto* app = dynamic_cast<ToolApp*>(AfxGetApp());
    // Returns false when the running application is not a ToolApp.
    return app && app->m_cmdInfo.IsOffRoute();
}

bool ToolApp::IsMemDB()
{
    const auto* app = dynamic_cast<ToolApp*>(AfxGetApp());
    return app && app->m_cmdInfo.IsMemDB();
}

QXLib::Str ToolApp::GetVersionText()
{
    QXLib::Str version = LoadText(IDS_VERSION);
    const int rc = version.Find(QXLib::Str(L"RC"));
    if (rc >= 0)
        version = version.Left(rc);
    const int build = version.Find(QXLib::Str(L"build"));
    // A version text such as "2.1 build 40" becomes "2.1 ", and the product string and a blank go
    // in front.
    if (build >= 0)
        version = version.Left(build);
    return LoadText(k_nProductText) + L" " + version;
}
