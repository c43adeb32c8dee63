#pragma once
// Dialog templates: what a dialog window and its controls look like, by template id.
// The resource loader installs the loader function; dialogs ask it by id. Rectangles are
// pixels: the dialog's in its parent's client area (screen for popups), the controls' in
// the dialog's client area. Control classes are the window class names ("STATIC",
// "BUTTON", "EDIT", "SysListView32", "msctls_progress32" or a registered one). Controls
// take part in the tab order when their style has WS_TABSTOP.

#include <functional>
#include <string>
#include <vector>

#include "CeTypes.h"

namespace Ce {

struct DialogControlTemplate {
    int id = 0;
    std::wstring className;
    RECT rect;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id = 0;
    RECT rect;
    std::wstring caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::vector<DialogControlTemplate> controls;
};

// Fills the template of an id; false when the id is unknown.
using DialogTemplateLoader = std::function<bool(UINT id, DialogTemplate& out)>;
void SetDialogTemplateLoader(DialogTemplateLoader loader);

// The template of an id; an unknown id (or no loader) is logged and gives false.
bool LoadDialogTemplate(UINT id, DialogTemplate& out);

// A hidden dialog window of the template with its controls (a control that fails is logged
// and skipped); modal: a popup owned by parent. It has not had WM_INITDIALOG. Null when the
// dialog window itself failed.
HWND CreateDialogWindow(const DialogTemplate& t, HWND parent, bool modal);
// Focuses the first control in the dialog's tab order, or the dialog when it has none.
void FocusFirstControl(HWND dialog);
// A modal dialog's loop runs between these: the dialog is on the modal stack meanwhile.
void BeginModal(HWND dialog);
void EndModal(HWND dialog);

} // namespace Ce
