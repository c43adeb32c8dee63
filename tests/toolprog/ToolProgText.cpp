/*
 * Loads texts by id. TextWith uses the loaded text as the format for its one value, so that text
 * needs one matching placeholder.
 */
#include "ToolProgText.h"

namespace ToolProg {

QXLib::Str Text(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

QXLib::Str TextWith(UINT id, const QXLib::Str& value)
{
    QXLib::Str text;
    text.Format(static_cast<const wchar_t*>(Text(id)), static_cast<const wchar_t*>(value));
    return text;
}

QXLib::Str TextWith(UINT id, int value)
{
    QXLib::Str text;
    text.Format(static_cast<const wchar_t*>(Text(id)), value);
    return text;
}

} // namespace ToolProg
