// The pages this build of the tool has. The setup page and the file manager come with their
// own files; until then their hand-overs fail with a log line and the page stays.

#include "FRFPages.h"

#include "DlgFRFFileMgr.h"
#include "DlgMain.h"
#include "DlgReview.h"
#include "QXLibLog.h"

namespace FRFPages {

ToolDialog* CreateSetupPage(CWnd*, const QXLib::Str&)
{
    QXLOG(2, "FRF setup page is not part of this build");
    return nullptr;
}

ToolDialog* CreateFileManager(CWnd* parent, int mode, int fileManagerMode, const QXLib::Str& name)
{
    return new DlgFRFFileMgr(mode, fileManagerMode, parent, name);
}

ToolDialog* CreateReviewPage(CWnd* parent, unsigned titleId, const QXLib::Str& path)
{
    return new DlgReview(titleId, path, parent);
}

ToolDialog* CreateMainMenu(CWnd* parent) { return new DlgMain(parent); }

} // namespace FRFPages
