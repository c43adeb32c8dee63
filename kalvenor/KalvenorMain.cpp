// The program factory of the acceptance-check program, called by the framework's WinMain.

#include "KlvApp.h"
#include <new>

#include "QXLibMem.h"
#include "ToolAppFactory.h"

ToolApp* CreateToolApp() { return new (std::nothrow) Kalvenor::KlvApp(L"Klv"); }

void DeleteToolApp(ToolApp* app)
{
    if (QXLib::_IsValidPtr(app))
        if (auto* klv = dynamic_cast<Kalvenor::KlvApp*>(app))
            delete klv;
}
