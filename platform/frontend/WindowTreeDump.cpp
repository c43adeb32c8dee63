#include "WindowTreeDump.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "CWnd.h"
#include "BmpCodec.h"
#include "QXLibStr.h"

namespace QXFrontend {

namespace {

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

std::string TypeName(const CWnd& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// Siblings of a window (itself included) from bottom to top.
std::vector<HWND> SiblingsBottomUp(HWND any)
{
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

void DumpWindow(HWND hwnd, int depth, HWND focus, std::string& out)
{
    wchar_t className[256] = {};
    ::GetClassName(hwnd, className, 256);
    const int length = ::GetWindowTextLength(hwnd);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowText(hwnd, text.data(), length + 1)));
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const LONG_PTR style = ::GetWindowLong(hwnd, GWL_STYLE);

    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += QXLib::Str(className).ToUtf8();
    if (CWnd* object = CWnd::FromHandlePermanent(hwnd))
        out += " object=" + TypeName(*object);
    out += " id=" + std::to_string(::GetDlgCtrlID(hwnd));
    out += " text=" + Quoted(text);
    out += " rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
    out += (style & WS_VISIBLE) ? " visible" : " hidden";
    out += (style & WS_DISABLED) ? " disabled" : " enabled";
    if (hwnd == focus)
        out += " focus";
    out += "\n";
    for (HWND child : SiblingsBottomUp(::GetWindow(hwnd, GW_CHILD)))
        DumpWindow(child, depth + 1, focus, out);
}

} // namespace

std::string DumpWindowTree()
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

bool WriteWindowTree(const std::string& hostPath, std::string& error)
{
    const std::string text = DumpWindowTree();
    if (!QXGdi::WriteFileAtomically(hostPath, reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
        error = "cannot write " + hostPath;
        return false;
    }
    return true;
}

} // namespace QXFrontend
