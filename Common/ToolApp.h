#pragma once
// The application base of both tools: start-up (logger, LEDs, settings, resource library,
// acquisition interface, sensor supply, document template, command line, splash, first page)
// and shut-down in a fixed order. A program adds its own through the virtual hooks.
//
// A start that fails switches the LEDs off, takes the splash down, logs why and ends the
// program with a non-zero exit code.

#include <cstdint>
#include <type_traits>

#include "CWinApp.h"
#include "QXLibDefaultLogger.h"
#include "QXLibDeviceFolders.h"
#include "QXLibLog.h"
#include "QXLibStr.h"
#include "ToolAppCommandLineInfo.h"

class ToolApp : public CWinApp {
public:
    // Sensor +5 V supply as last set by the application.
    enum SensorSupplyState { eSupplyOn = 0, eSupplyOff = 1, eSupplyNotSet = 2 };
    static constexpr int k_nStartFailedExitCode = 1;
    // The system's Extensions folder with its trailing "\\".
    static constexpr auto k_extensionsFolderPath = QXLib::Device::JoinPath(QXLib::Device::k_extensionsFolder.text, L"\\");
    static constexpr const wchar_t* k_szExtensionsFolder = k_extensionsFolderPath.text;

    explicit ToolApp(LPCTSTR appName);
    // Hands the class library no name, so the executable's name stays in force until
    // GetAppName replaces it (a program may choose its edition by that name).
    struct KeepExeName {};
    ToolApp(LPCTSTR appName, KeepExeName);
    ~ToolApp() override;

    // File name of the program's resource library.
    virtual const wchar_t* GetResourceDllName() = 0;
    // Tool tag the dialog library uses with the resource library.
    virtual const wchar_t* GetToolTag() = 0;
    // The application name that replaces the class library's one.
    virtual QXLib::Str GetAppName() = 0;
    // The program's single-document template; the class library owns it once registered.
    virtual CDocTemplate* CreateDocTemplate() = 0;
    // Called once during start-up after the splash status is set.
    virtual void OnStarted() {}

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Stops a running acquisition, idles the interface and switches the sensor supply off.
    void StopDataAcquisition();
    int GetSensorSupplyState() const { return m_nSensorSupplyState; }
    // The sensor supply switched on (state 0); Get5VState: 0 on, 1 off, 2 not yet switched.
    void Switch5VOn() { SwitchSensorSupply(true); }
    int Get5VState() const { return m_nSensorSupplyState; }

    static bool IsOffRoute();
    static bool IsMemDB();

    // The splash version text: string 65534, a blank, string 65533 cut before "RC" and then
    // before "build".
    QXLib::Str GetVersionText();

    // The application object as the program's class; never null: without one it logs and
    // answers a static object of that class, which stays inert (never the application).
    template <class TApp>
    static TApp* GetApp();

private:
    bool LoadResourceLibrary();
    void ReplaceAppName();
    void SwitchSensorSupply(bool bOn);
    BOOL FailStart(const char* reason);

    QXLib::DefaultLogger m_logger;
    std::int32_t m_nSensorSupplyState = eSupplyNotSet;
    ToolAppCommandLineInfo m_cmdInfo;
};

template <class TApp>
TApp* ToolApp::GetApp()
{
    if (auto* app = dynamic_cast<TApp*>(AfxGetApp()))
        return app;
    QXLOG(2, "No ToolApp instance!");
    static TApp* const fallback = [] {
        CInertAppScope inert;
        if constexpr (std::is_constructible_v<TApp, std::nullptr_t>) {
            static TApp app(nullptr);
            return &app;
        } else {
            static TApp app;
            return &app;
        }
    }();
    return fallback;
}
