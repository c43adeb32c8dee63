#pragma once
// A page template of the resource data: the dialog's rectangle, style and caption, and its
// controls in tab order (id, window class, rectangle, style, text). Rectangles are pixels.

#include <string>
#include <vector>

#include "GdiTypes.h"

namespace QXRes {

struct ControlTemplate {
    int id = 0;
    std::wstring className;
    RECT rect;
    DWORD style = 0;
    std::wstring text;
};

struct DialogTemplate {
    unsigned id = 0;
    RECT rect;
    DWORD style = 0;
    std::wstring caption;
    std::vector<ControlTemplate> controls;
};

} // namespace QXRes
