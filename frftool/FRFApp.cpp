#include "FRFApp.h"

#include "FRFDoc.h"
#include "FRFView.h"
#include "QXFileMgr.h"

namespace {
constexpr unsigned k_nIdAppName = 2028;
constexpr unsigned k_nIdDocTemplate = 101;
} // namespace

FRFApp::FRFApp(const wchar_t* appName) : ToolApp(appName) { QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF); }

QXLib::Str FRFApp::GetAppName()
{
    QXLib::Str name;
    name.LoadStringW(k_nIdAppName);
    return name;
}

CDocTemplate* FRFApp::CreateDocTemplate()
{
    return new CSingleDocTemplate(k_nIdDocTemplate, RUNTIME_CLASS(FRFDoc), RUNTIME_CLASS(CFrameWnd),
                                  RUNTIME_CLASS(FRFView));
}

FRFParams& GetParams() { return ToolApp::GetApp<FRFApp>()->Params(); }
