#pragma once
// The pages of the FRF tool that other pages open: a page needs only this header to make the
// next one and hand over to it (PageHandOver). Each page's source defines its own makers, so no
// page includes another page's header. Each returns null when the page cannot be made.

#include "QXLibStr.h"

class CWnd;
class ToolDialog;

namespace FRFTool {

namespace FRFPages {

// The setup page for the setup just loaded, titled with its item text.
ToolDialog* CreateSetupPage(CWnd* parent, const QXLib::Str& setupName);
// The measurement page.
ToolDialog* CreateDisplayPage(CWnd* parent, unsigned titleId);
// The file manager saving the current setup, or the measurement just taken, under a name.
ToolDialog* CreateSetupSaver(CWnd* parent, const QXLib::Str& name);
ToolDialog* CreateMeasurementSaver(CWnd* parent, const QXLib::Str& name);
// The file manager choosing a stored measurement to review.
ToolDialog* CreateMeasurementBrowser(CWnd* parent);
// The review page of a stored measurement file already loaded into the document.
ToolDialog* CreateReviewPage(CWnd* parent, unsigned titleId, const QXLib::Str& path);
// A new main menu.
ToolDialog* CreateMainMenu(CWnd* parent);

} // namespace FRFPages

} // namespace FRFTool
