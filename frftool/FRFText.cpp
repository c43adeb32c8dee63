/*
 * Loads resource texts and fills up to two "%s" places, left to right, by plain text replacement.
 */
#include "FRFText.h"

namespace FRFTool {

namespace FRFText {

QXLib::Str Load(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

QXLib::Str Fill(unsigned id, const QXLib::Str& first, const QXLib::Str& second)
{
    std::wstring text = static_cast<const wchar_t*>(Load(id));
    std::size_t from = 0;
    for (const QXLib::Str* value : {&first, &second}) {
        const std::size_t at = text.find(L"%s", from);
        if (at == std::wstring::npos)
            break;
        const std::wstring v = static_cast<const wchar_t*>(*value);
        text.replace(at, 2, v);
        // The next search starts after the inserted value, so "%s-%s" filled with "%s" and "b"
        // gives "%s-b".
        from = at + v.size();
    }
    return QXLib::Str(text.c_str());
}

QXLib::Str Number(double value) { return QXLib::Str::SIFormat(value, -1, 0); }

} // namespace FRFText

} // namespace FRFTool
