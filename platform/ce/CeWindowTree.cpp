// Window enumeration and the text dump of the window tree.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CeCore.h"
#include "CeHost.h"
#include "CeWinApi.h"
#include "QXLibStr.h"

using namespace Ce::Detail;

namespace {

// Walks the tree depth first, putting each window before its own children. Children are pushed in
// reverse so the first entry of each children list is popped first. For a parent with children [A,
// B], where A has [A1], the result is A, A1, B. The list is taken under the state lock so that
// callers can run callbacks after it is released.
std::vector<HWND> Descendants(HWND parent)
{
    State& st = GetState();
    Lock lock(st.mutex);
    std::vector<HWND> all;
    std::vector<HWND> stack;
    if (Window* w = Find(parent))
        stack.assign(w->children.rbegin(), w->children.rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        all.push_back(h);
        if (Window* w = Find(h))
            stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
    return all;
}

} // namespace

// The top-level list is copied under the lock, and the callback runs after the lock is released,
// so a callback may create or destroy windows. The IsWindow check skips any window destroyed since
// the copy was taken.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM param)
{
    std::vector<HWND> tops;
    {
        State& st = GetState();
        Lock lock(st.mutex);
        tops = st.topLevel;
    }
    for (HWND h : tops)
        if (::IsWindow(h) && !callback(h, param))
            return FALSE;
    return TRUE;
}

// Works on the snapshot from Descendants, so windows created during the walk are not visited, and
// windows destroyed during it are skipped.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param)
{
    for (HWND h : Descendants(parent))
        if (::IsWindow(h) && !callback(h, param))
            return FALSE;
    return TRUE;
}

namespace Ce {

namespace {

// Converts the text to UTF-8 and escapes it so that one window stays on one dump line. Bytes of
// multibyte characters pass through unchanged, and any other control byte becomes a hex escape;
// for example, byte 0x07 becomes \x07.
std::string Quoted(const std::wstring& text)
{
    const std::string utf8 = QXLib::Str(text.c_str()).ToUtf8();
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            // The cast to unsigned char matters because char may be signed, which would make UTF-8
            // lead and continuation bytes negative and so below 0x20.
            if (static_cast<unsigned char>(c) < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// What the layers above keep with the window say about it (the attached object's type).
std::string ExtensionText(HWND hwnd)
{
    // The shared_ptr copies are gathered under the window lock, and DumpText is called after the
    // lock is released. The copies keep each extension alive even if the window goes away in
    // between.
    std::vector<std::shared_ptr<Ce::WindowExtension>> extensions;
    {
        LockedWindow w(hwnd);
        if (!w)
            return {};
        for (const auto& [key, data] : w->extensions)
            extensions.push_back(data);
    }
    std::string text;
    for (const auto& data : extensions)
        text += data->DumpText();
    return text;
}

// Siblings of a window (itself included) from bottom to top.
std::vector<HWND> SiblingsBottomUp(HWND any)
{
    // GW_CHILD yields the top child, so the code first walks down with GW_HWNDNEXT to the bottom
    // sibling and then climbs with GW_HWNDPREV to list every sibling. A null window gives an empty
    // list.
    std::vector<HWND> list;
    if (!any)
        return list;
    HWND bottom = any;
    while (HWND below = ::GetWindow(bottom, GW_HWNDNEXT))
        bottom = below;
    for (HWND h = bottom; h; h = ::GetWindow(h, GW_HWNDPREV))
        list.push_back(h);
    return list;
}

// Writes one line per window, indented two spaces per depth, then recurses into the children. A
// line looks like: Button id=1 text="OK" rect=10,20,90,44 visible enabled. Any extension text
// follows the class name directly.
void DumpWindow(HWND hwnd, int depth, HWND focus, std::string& out)
{
    wchar_t className[256] = {};
    ::GetClassName(hwnd, className, 256);
    const int length = ::GetWindowTextLength(hwnd);
    // The buffer holds length plus one characters for the terminator, with a negative length
    // counted as zero. It is then cut to the count GetWindowText reports, which drops the
    // terminator.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowText(hwnd, text.data(), length + 1)));
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const LONG_PTR style = ::GetWindowLong(hwnd, GWL_STYLE);

    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += QXLib::Str(className).ToUtf8();
    out += ExtensionText(hwnd);
    out += " id=" + std::to_string(::GetDlgCtrlID(hwnd));
    out += " text=" + Quoted(text);
    out += " rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
    // Reads the window's own WS_VISIBLE bit rather than IsWindowVisible, so a child of a hidden
    // parent can still show as visible.
    out += (style & WS_VISIBLE) ? " visible" : " hidden";
    out += (style & WS_DISABLED) ? " disabled" : " enabled";
    if (hwnd == focus)
        out += " focus";
    out += "\n";
    for (HWND child : SiblingsBottomUp(::GetWindow(hwnd, GW_CHILD)))
        DumpWindow(child, depth + 1, focus, out);
}

} // namespace

// The captureless lambda converts to WNDENUMPROC, and the vector's address travels through the
// LPARAM. Focus is read once, so at most one line is marked focus.
std::string WindowTreeText()
{
    std::vector<HWND> tops;
    ::EnumWindows(
        [](HWND hwnd, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    std::string out;
    const HWND focus = ::GetFocus();
    for (HWND top : tops)
        DumpWindow(top, 0, focus, out);
    if (out.empty())
        out = "(no windows)\n";
    return out;
}

} // namespace Ce
