/*
 * Turns a settings row's stored value into display text and editor text, and back again. Numbers
 * are formatted with their decimals and units, and typed text is parsed strictly and taken only
 * inside the item's limits. The stepping and sign helpers rewrite only the editor's text and leave
 * the stored value alone. Choice items have no typed text; their value is the chosen position.
 */
#include "ConfigListItem.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <cwchar>

namespace {

std::wstring FormatDouble(double value, int decimals)
{
    wchar_t buffer[64];
    // A negative decimals count prints with no decimals; for example, 2.456 with 2 decimals gives
    // 2.46.
    std::swprintf(buffer, std::size(buffer), L"%.*f", decimals < 0 ? 0 : decimals, value);
    return buffer;
}

// The whole text must be one number.
bool ParseDouble(const std::wstring& text, double& value)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    // wcstod sets errno only when it fails, so errno is cleared first. end must reach the
    // terminator, so 12abc and 12 followed by a space are both refused.
    errno = 0;
    value = std::wcstod(text.c_str(), &end);
    return errno == 0 && end != nullptr && *end == 0;
}

bool ParseInteger(const std::wstring& text, int& value)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(text.c_str(), &end, 10);
    // The int limits keep a value parsed into a wider long from being cut down when it is cast.
    if (errno != 0 || end == nullptr || *end != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

std::wstring WithUnits(std::wstring value, const std::wstring& units)
{
    // For example, 5 and mm give "5 mm"; with no units there is no trailing space.
    return units.empty() ? value : value + L" " + units;
}

} // namespace

std::wstring ConfigListItem::ValueText() const
{
    switch (kind) {
    case eChoice:
        // A chosen value of -1 (none) or one past the options shows an empty column.
        return chosen >= 0 && chosen < static_cast<int>(options.size()) ? options[chosen] : std::wstring();
    case eDouble:
        return WithUnits(FormatDouble(dValue, decimals), units);
    case eInteger:
        return WithUnits(std::to_wstring(nValue), units);
    case eText:
        return text;
    }
    return {};
}

std::wstring ConfigListItem::EditText() const
{
    switch (kind) {
    case eDouble:
        return FormatDouble(dValue, decimals);
    case eInteger:
        return std::to_wstring(nValue);
    case eText:
        return text;
    case eChoice:
        // A choice is edited by position, so it has no editor text.
        break;
    }
    return {};
}

bool ConfigListItem::Commit(const std::wstring& typed)
{
    switch (kind) {
    case eDouble: {
        double value = 0;
        if (!ParseDouble(typed, value) || value < dMin || value > dMax)
            return false;
        dValue = value;
        return true;
    }
    case eInteger: {
        int value = 0;
        if (!ParseInteger(typed, value) || value < nMin || value > nMax)
            return false;
        nValue = value;
        return true;
    }
    case eText:
        text = typed;
        return true;
    case eChoice:
        // Choices never take typed text, so they always report false here.
        break;
    }
    return false;
}

int ConfigListItem::NotifyValue() const
{
    switch (kind) {
    case eChoice:
        return chosen;
    case eInteger:
        return nValue;
    default:
        // Double and text items report 0.
        return 0;
    }
}

std::wstring ConfigListItem::MinText() const
{
    // Every item that is not a double shows its integer limits, text items included.
    return kind == eDouble ? FormatDouble(dMin, decimals) : std::to_wstring(nMin);
}

std::wstring ConfigListItem::MaxText() const
{
    return kind == eDouble ? FormatDouble(dMax, decimals) : std::to_wstring(nMax);
}

std::wstring ConfigListItem::Stepped(const std::wstring& typed, int steps) const
{
    if (kind == eDouble) {
        double value = dValue;
        if (!ParseDouble(typed, value))
            value = dValue;
        const double step = dStep > 0 ? dStep : 1.0;
        // A step of 0 or less counts as 1. For example, typed 1.25 with step 0.5 and 2 decimals,
        // one step up, gives 1.75.
        return FormatDouble(std::clamp(value + steps * step, dMin, dMax), decimals);
    }
    if (kind == eInteger) {
        int value = nValue;
        if (!ParseInteger(typed, value))
            value = nValue;
        const long long step = nStep > 0 ? nStep : 1;
        // The sum is done in long long so steps times step cannot overflow int. For example, value
        // 5, step 2 and limits 0..6, one step up, gives 7, which is clamped to 6.
        const long long moved = std::clamp(static_cast<long long>(value) + steps * step, static_cast<long long>(nMin),
                                           static_cast<long long>(nMax));
        return std::to_wstring(moved);
    }
    return typed;
}

std::wstring ConfigListItem::SignToggled(const std::wstring& typed)
{
    // For example, -12 gives 12, 12 gives -12, and empty text gives -.
    if (!typed.empty() && typed.front() == L'-')
        return typed.substr(1);
    return L"-" + typed;
}
