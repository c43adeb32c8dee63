#pragma once
// The text files of a resource data folder, parsed strictly: a malformed line fails the whole
// file with its line number, so a broken resource file is found at once, never half used.
//
// Strings ("strings_<language>.txt", UTF-8): one string per line, "id<TAB>text". In the text
// "\n", "\r", "\t" and "\\" stand for line feed, carriage return, tab and backslash; any other
// backslash is kept as it is (device paths stay readable).
//
// Dialog templates ("dialogs.txt", UTF-8): a dialog line, then its control lines in tab order:
//   dialog<TAB>id<TAB>x<TAB>y<TAB>width<TAB>height<TAB>style<TAB>caption
//   control<TAB>id<TAB>class<TAB>x<TAB>y<TAB>width<TAB>height<TAB>style<TAB>text
// Numbers are decimal or 0x hexadecimal; a control id may be -1. A style is a list joined by
// "|" of numbers and style names (WS_CHILD, SS_NOPREFIX, ...); WS_EX_ names give the extended
// style. The last field runs to the end of the line and takes the same escapes as strings.
//
// In both files blank lines and lines starting with "#" are comments.

#include <cstddef>
#include <map>
#include <string>

#include "CeDialogTemplate.h"

namespace QXRes {

using StringTable = std::map<unsigned, std::wstring>;
using DialogTable = std::map<unsigned, Ce::DialogTemplate>;

// False with "line N: what" (the bad field named with its text); badLine, when given, gets N.
bool ParseStringTable(const std::string& utf8, StringTable& out, std::string& error, std::size_t* badLine = nullptr);
bool ParseDialogTemplates(const std::string& utf8, DialogTable& out, std::string& error, std::size_t* badLine = nullptr);

} // namespace QXRes
