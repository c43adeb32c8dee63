/*
 * Scripts and the keypad share one table of names and virtual keys, and every lookup here walks it
 * from the start, so the first matching entry always wins. Names match ignoring ASCII case, text
 * typing accepts only digits and the dot, and the key list for messages keeps the table's order.
 */
#include "KeypadKeys.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "QXKeypad.h"

namespace QXFrontend {

namespace {

struct NamedKey {
    const char* name;
    UINT vk;
};

// The order matters: NameOfKey returns the first entry with a given virtual key, and KeyNameList
// prints the names in this order.
constexpr NamedKey kKeys[] = {
    {"F1", VK_F1}, {"F2", VK_F1 + 1}, {"F3", VK_F1 + 2}, {"F4", VK_F1 + 3}, {"F5", VK_F1 + 4}, {"F6", VK_F1 + 5},
    {"Shift", QXKeypad::kShift}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
    {"Enter", QXKeypad::kEnter}, {"Esc", QXKeypad::kEscape}, {"Fire", QXKeypad::kFire}, {"Dot", QXKeypad::kDot},
    {"PlusMinus", QXKeypad::kPlusMinus}, {"PrintScreen", QXKeypad::kPrintScreen},
    {"0", '0'}, {"1", '1'}, {"2", '2'}, {"3", '3'}, {"4", '4'}, {"5", '5'}, {"6", '6'}, {"7", '7'}, {"8", '8'}, {"9", '9'},
};

// The cast to unsigned char keeps std::tolower defined for bytes above 127; lengths are compared
// first so std::equal never reads past the shorter name.
bool SameIgnoringCase(const std::string& a, const char* b)
{
    const std::string bs(b);
    return a.size() == bs.size() && std::equal(a.begin(), a.end(), bs.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool KeyFromName(const std::string& name, UINT& vk)
{
    auto it = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const NamedKey& k) { return SameIgnoringCase(name, k.name); });
    if (it == std::end(kKeys))
        return false;
    vk = it->vk;
    return true;
}

std::string NameOfKey(UINT vk)
{
    auto it = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const NamedKey& k) { return k.vk == vk; });
    return it == std::end(kKeys) ? std::string() : std::string(it->name);
}

// keys is cleared first and, on failure, holds the keys of the characters before the bad one:
// "1.5x" leaves '1', Dot and '5' with bad set to 'x'. An empty text gives no keys and true.
bool KeysForText(const std::string& text, std::vector<UINT>& keys, char& bad)
{
    keys.clear();
    for (char c : text) {
        if (c >= '0' && c <= '9')
            keys.push_back(static_cast<UINT>(c));
        else if (c == '.')
            keys.push_back(QXKeypad::kDot);
        else {
            bad = c;
            return false;
        }
    }
    return true;
}

std::string KeyNameList()
{
    std::string list;
    for (const NamedKey& k : kKeys) {
        // Single-digit names are skipped here and added once as "0-9", so the list reads "F1, F2,
        // ..., PrintScreen, 0-9".
        if (k.name[0] >= '0' && k.name[0] <= '9' && k.name[1] == 0)
            continue; // digits are listed as one range
        list += list.empty() ? "" : ", ";
        list += k.name;
    }
    return list + ", 0-9";
}

} // namespace QXFrontend
