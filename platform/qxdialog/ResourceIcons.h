#pragma once
// The bitmaps of the resource data, drawn by program rather than kept as binary files: the
// file manager's icons, the busy animation, the check icons, the menu and caption icons.
// The installer writes them where no bitmap of the same name came with the sources.

#include <functional>
#include <string>
#include <vector>

#include "Image.h"

namespace QXRes {

struct GeneratedIcon {
    std::string name; // "<id>.bmp" for bitmaps by id, else the file name in Extensions
    bool byId;
    std::function<QXGdi::Image()> draw;
};

const std::vector<GeneratedIcon>& GeneratedIcons();

} // namespace QXRes
