// The program entry of both tools, around the program's factory pair.

#include "CWinApp.h"
#include "CeWinMain.h"
#include "QXLibInit.h"
#include "QXLibLog.h"
#include "QXLibMem.h"
#include "ToolApp.h"
#include "ToolAppFactory.h"

// The application object must exist before AfxWinMain runs the framework. If the factory gives no
// valid object, the start-failure exit code stays the result and the library is still shut down.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
{
    QXLib::LibUp();
    int result = ToolApp::k_nStartFailedExitCode;
    ToolApp* app = CreateToolApp();
    if (QXLib::_IsValidPtr(app)) {
        result = AfxWinMain(instance, previous, commandLine, showCommand);
        DeleteToolApp(app);
    } else {
        QXLOG(2, "No application object: the program does not start");
    }
    QXLib::LibDown();
    // Leaks are logged last, after the library shut-down and the deletion of the application
    // object.
    QXLib::Mem::Instance()->LogMemoryLeaks();
    return result;
}
