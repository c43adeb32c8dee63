// The FRF program's entry hooks: the framework's WinMain builds the application through
// CreateToolApp and releases it through DeleteToolApp.

#include <new>

#include "FRFApp.h"
#include "ToolAppFactory.h"

ToolApp* CreateToolApp() { return new (std::nothrow) FRFTool::FRFApp(L"FRF"); }

void DeleteToolApp(ToolApp* app)
{
    if (auto* frf = dynamic_cast<FRFTool::FRFApp*>(app))
        delete frf;
}
