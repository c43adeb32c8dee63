#pragma once
// A page of the FRF tool hands over to the next one: the view creates the next page; only when
// that worked does the current page destroy its window and the new one take the focus. A next
// page the view refused is deleted.

class ToolDialog;

bool FRFHandOver(ToolDialog* current, ToolDialog* next, const char* failure);
