// Window enumeration and the text dump of the window tree.

#include <sstream>

#include "CeCore.h"
#include "CeHost.h"
#include "CeWinApi.h"

using namespace Ce::Detail;

namespace {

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

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param)
{
    for (HWND h : Descendants(parent))
        if (::IsWindow(h) && !callback(h, param))
            return FALSE;
    return TRUE;
}

namespace Ce {

std::wstring WindowTreeText()
{
    State& st = GetState();
    Lock lock(st.mutex);
    std::wostringstream out;
    for (HWND h : PaintOrder()) {
        Window* w = Find(h);
        int depth = 0;
        for (Window* p = Find(w->parent); p; p = Find(p->parent))
            ++depth;
        RECT r = ScreenRectOf(*w);
        out << std::wstring(static_cast<std::size_t>(depth) * 2, L' ') << w->className << L" id=" << w->id << L" \"" << w->text
            << L"\" (" << r.left << L"," << r.top << L")-(" << r.right << L"," << r.bottom << L")"
            << ((w->style & WS_VISIBLE) ? L" visible" : L" hidden") << ((w->style & WS_DISABLED) ? L" disabled" : L" enabled")
            << (st.focus == h ? L" focus" : L"") << L"\n";
    }
    return out.str();
}

} // namespace Ce
