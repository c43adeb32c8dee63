/*
 * Sets up the FRF application: it gives the file manager its module at construction, loads its
 * name from resources and builds a single-document template of FRFDoc, a frame window and FRFView.
 * GetParams reaches the application's one parameter set.
 */
#include "FRFApp.h"

#include "FRFDoc.h"
#include "FRFStringIds.h"
#include "FRFView.h"
#include "QXFileMgr.h"

namespace FRFTool {

using namespace FRFIds;

namespace {
} // namespace

FRFApp::FRFApp(const wchar_t* appName) : ToolApp(appName) { QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF); }

QXLib::Str FRFApp::GetAppName()
{
    QXLib::Str name;
    name.LoadStringW(IDS_APP_NAME);
    return name;
}

CDocTemplate* FRFApp::CreateDocTemplate()
{
    return new CSingleDocTemplate(IDS_DOC_TEMPLATE, RUNTIME_CLASS(FRFDoc), RUNTIME_CLASS(CFrameWnd),
                                  RUNTIME_CLASS(FRFView));
}

FRFParams& GetParams() { return ToolApp::GetApp<FRFApp>()->Params(); }

} // namespace FRFTool
