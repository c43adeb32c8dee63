#pragma once
// Texts of the FRF program's resource library, with their "%s" places filled in order. The
// values are never read as formats.

#include "QXLibStr.h"

namespace FRFTool {

namespace FRFText {

QXLib::Str Load(unsigned id);
QXLib::Str Fill(unsigned id, const QXLib::Str& first, const QXLib::Str& second = QXLib::Str());
QXLib::Str Number(double value); // the short SI form of a range or value

} // namespace FRFText

} // namespace FRFTool
