#pragma once
// A page hands over to the next one: the view creates the next page; only when that worked
// does the current page destroy its window. A next page without a window is deleted here.

class ToolDialog;

namespace ToolProg {

bool HandOver(ToolDialog* current, ToolDialog* next);

} // namespace ToolProg
