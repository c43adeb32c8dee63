#pragma once
// The pages of the acceptance-check tool that other pages open: a page needs only this header
// to make the next one and hand over to it (PageHandOver). Each page's source defines its own
// makers, so no page includes another page's header.

#include "QXLibStr.h"

class CWnd;
class ToolDialog;

namespace Kalvenor {

namespace KlvPages {

// The main menu.
ToolDialog* CreateMainMenu(CWnd* parent);
// The job information page; select leads back to the main menu, or on to the stored results.
ToolDialog* CreateJobInfo(CWnd* parent);
ToolDialog* CreateJobInfoBeforeStoredResults(CWnd* parent);
// The setup chooser of one setup group.
ToolDialog* CreateSetupChooser(CWnd* parent, const QXLib::Str& groupFolder);
// The browser of saved results.
ToolDialog* CreateStoredResults(CWnd* parent);
// A saved results file shown read-only.
ToolDialog* CreateReview(CWnd* parent, const QXLib::Str& path);
ToolDialog* CreateOperatorID(CWnd* parent);
// The results page of the current job.
ToolDialog* CreateResults(CWnd* parent);
// The measurement of one row; returnId names the page to go back to.
ToolDialog* CreateMeasurement(CWnd* parent, int measIdx, int returnId);
// The typed running speed before a row with order bands, or a process value (tacho-read or
// typed by the user) with its alarm region and units.
ToolDialog* CreateRunningSpeedEntry(CWnd* parent, int measIdx, int returnId);
ToolDialog* CreateProcessEntry(CWnd* parent, int measIdx, int returnId, bool fromTacho, int alarmRegion,
                               const QXLib::Str& units);
// Saving the job's results.
ToolDialog* CreateSavePage(CWnd* parent);

} // namespace KlvPages

} // namespace Kalvenor
