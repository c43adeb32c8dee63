#include "ToolProgApp.h"

#include <string>

#include "DlgMain.h"
#include "PowerDownEvent.h"
#include "QXFileMgr.h"
#include "QXLibClock.h"
#include "QXLibLog.h"
#include "ToolAppFactory.h"
#include "ToolProgIds.h"
#include "ToolProgLibrary.h"
#include "ToolProgText.h"

namespace ToolProg {

void ToolProgView::OnInitialUpdate()
{
    ToolView::OnInitialUpdate();
    auto* page = new DlgMain(this);
    if (!CreatePage(page))
        delete page; // never had a window; the start then fails for want of a first page
}

namespace {


} // namespace

// The framework knows the folders of the shipped tools only; this program uses the FRF tool's.
ToolProgApp::ToolProgApp() : ToolApp(L"ToolProg") { QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF); }

const wchar_t* ToolProgApp::GetResourceDllName() { return k_szLibraryName; }

QXLib::Str ToolProgApp::GetAppName() { return Text(IDS_APP_NAME); }

CDocTemplate* ToolProgApp::CreateDocTemplate()
{
    return new CSingleDocTemplate(1, RUNTIME_CLASS(ToolProgDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(ToolProgView));
}

} // namespace ToolProg

// The framework's WinMain asks for the application object once the device root is in force,
// which is when the program's library can be put beside the shipped ones.
ToolApp* CreateToolApp()
{
    std::string error;
    if (!ToolProg::InstallLibrary(error)) {
        QXLOG(2, "ToolProg: %s", error.c_str());
        return nullptr;
    }
    return new ToolProg::ToolProgApp;
}

void DeleteToolApp(ToolApp* app) { delete app; }
