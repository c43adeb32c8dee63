#pragma once
// A page hands over to the next one: the view creates the next page; only when that worked
// does the current page destroy its window and the new one take the focus. A next page the
// view refused is deleted and the current page stays.

class ToolDialog;

// failure is the log line for a refused page; without one the failed check is logged with the
// thread's last error, as the device's checks do.
bool HandOverPage(ToolDialog* current, ToolDialog* next, const char* failure = nullptr);
