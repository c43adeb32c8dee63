#pragma once
// A page hands over to the next one: the view creates the next page; only when that worked
// does the current page destroy its window and the new one take the focus. A next page that
// got no window is deleted here and the current page stays.

class ToolDialog;

bool KlvHandOver(ToolDialog* current, ToolDialog* next);
