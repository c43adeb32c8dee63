// The pages of the tool, made in one place.

#include "FRFPages.h"

#include "DlgFRFFileMgr.h"
#include "DlgMain.h"
#include "DlgMainSetup.h"
#include "DlgReview.h"

namespace FRFPages {

// Each maker allocates its page with new and gives it to the caller; FRFHandOver deletes it if the
// view refuses it.
ToolDialog* CreateSetupPage(CWnd* parent, const QXLib::Str& setupName) { return new DlgMainSetup(parent, setupName); }

// The file manager's constructor takes the two modes before the parent.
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
