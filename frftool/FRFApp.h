#pragma once
// FRFApp: the FRF program's application: the shared application base with the tool's resource
// library, tool tag, name and document template, and the one FRF parameter set.

#include "FRFParams.h"
#include "ToolApp.h"

namespace FRFTool {

class FRFApp : public ToolApp {
public:
    explicit FRFApp(const wchar_t* appName);
    ~FRFApp() override = default;

    const wchar_t* GetResourceDllName() override { return L"FRF_rc.dll"; }
    const wchar_t* GetToolTag() override { return L"frf_"; }
    QXLib::Str GetAppName() override;
    CDocTemplate* CreateDocTemplate() override;

    FRFParams& Params() { return m_params; }

private:
    FRFParams m_params;
};

} // namespace FRFTool
