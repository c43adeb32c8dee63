// The pages this build of the tool has. The setup page and the file manager come with their
// own files; until then their hand-overs fail with a log line and the page stays.

#include "FRFPages.h"

#include "DlgMain.h"
#include "QXLibLog.h"

namespace FRFPages {

ToolDialog* CreateSetupPage(CWnd*, const QXLib::Str&)
{
    QXLOG(2, "FRF setup page is not part of this build");
    return nullptr;
}

ToolDialog* CreateFileManager(CWnd*, int mode, int, const QXLib::Str&)
{
    QXLOG(2, "FRF file manager (mode %d) is not part of this build", mode);
    return nullptr;
}

ToolDialog* CreateMainMenu(CWnd* parent) { return new DlgMain(parent); }

} // namespace FRFPages
