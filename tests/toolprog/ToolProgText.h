#pragma once
// Texts of the program's resource library, plain or with one value put in.

#include "CeTypes.h"
#include "QXLibStr.h"

namespace ToolProg {

QXLib::Str Text(UINT id);
QXLib::Str TextWith(UINT id, const QXLib::Str& value);
QXLib::Str TextWith(UINT id, int value);

} // namespace ToolProg
