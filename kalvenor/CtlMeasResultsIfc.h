#pragma once
// How the owner-drawn results list asks its page for a cell: on entry text holds the stored
// text (a blank) and colour the default background; the owner replaces either.

#include "CeTypes.h"
#include "QXLibStr.h"

namespace Kalvenor {

class CtlMeasResultsIfc {
public:
    virtual ~CtlMeasResultsIfc() = default;
    virtual void GetCellText(int nRow, int nColumn, bool bAlternate, QXLib::Str& text, COLORREF& colour) = 0;
};

} // namespace Kalvenor
