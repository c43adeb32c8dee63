#pragma once
// The pages of the FRF tool that other pages open, made in one place so a page needs only
// this header to hand over to another. Each returns null when the page cannot be made.

#include "QXLibStr.h"

class CWnd;
class ToolDialog;

namespace FRFPages {

// The setup page for the setup just loaded, titled with its item text.
ToolDialog* CreateSetupPage(CWnd* parent, const QXLib::Str& setupName);
// The measurement page.
ToolDialog* CreateDisplayPage(CWnd* parent, unsigned titleId);
// The file manager in one of its modes (2049 save measurement, 2050 review, ...).
ToolDialog* CreateFileManager(CWnd* parent, int mode, int fileManagerMode, const QXLib::Str& name);
// The review page of a stored measurement file already loaded into the document.
ToolDialog* CreateReviewPage(CWnd* parent, unsigned titleId, const QXLib::Str& path);
// A new main menu.
ToolDialog* CreateMainMenu(CWnd* parent);

} // namespace FRFPages
