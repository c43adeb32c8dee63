#pragma once
// Line layout of DrawText: prefix characters, line ends and word breaks, independent of any
// surface so that measuring (DT_CALCRECT) and drawing share one result.

#include <functional>
#include <string>
#include <vector>

#include "GdiTypes.h"

namespace QXGdi {

struct TextLine {
    std::wstring text;
    int width = 0;
    int underline = -1; // index of the character marked with '&', or -1
};

struct TextLayout {
    std::vector<TextLine> lines;
    int maxWidth = 0;
};

using MeasureFn = std::function<int(const std::wstring&)>;

// Lays out text for the DrawText format flags in a box of the given width.
// Line ends ("\r\n", "\n", "\r") start new lines unless DT_SINGLELINE; DT_WORDBREAK breaks
// between words so that lines fit the width; a word wider than the box keeps a line of its
// own, whole (the box then grows in DT_CALCRECT). Without DT_NOPREFIX "&&" shows "&" and
// "&x" shows x underlined. DT_END_ELLIPSIS cuts a line wider than the box at its end and
// marks the cut with "..." (one character), so nothing is clipped mid-letter.
TextLayout LayoutText(const std::wstring& text, UINT format, int boxWidth, const MeasureFn& measure);

} // namespace QXGdi
