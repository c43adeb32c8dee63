#pragma once
// What a layer above the window manager (the class library) keeps with a window, without
// the window manager knowing it: data under a key of its own that lives as long as the window,
// a hook that hears each new window before its WM_CREATE, and the reflection of a child's
// notifications to the child's own window procedure before its parent hears them.

#include <memory>
#include <string>

#include "CeMessages.h"

namespace Ce {

// Data kept with a window; released after the window's last message (WM_NCDESTROY).
struct WindowExtension {
    virtual ~WindowExtension() = default;
    // What the window tree dump shows after the class name (" object=TYPE"); empty for nothing.
    virtual std::string DumpText() const { return {}; }
};

// key: the address of something of the caller's own. Null data removes the entry; false when
// hwnd is no window.
bool SetWindowExtension(HWND hwnd, const void* key, std::shared_ptr<WindowExtension> data);
std::shared_ptr<WindowExtension> GetWindowExtension(HWND hwnd, const void* key);
template <class T> std::shared_ptr<T> GetWindowExtensionAs(HWND hwnd, const void* key)
{
    return std::dynamic_pointer_cast<T>(GetWindowExtension(hwnd, key));
}

// Called on the creating thread for every new window once it exists, before it hears
// WM_CREATE; one hook for the process (the class library's), null for none.
using WindowCreateHook = void (*)(HWND hwnd);
void SetWindowCreateHook(WindowCreateHook hook);

// Sent to a child window before its parent hears WM_NOTIFY, WM_DRAWITEM or WM_COMMAND from it
// (lParam: ReflectedMessage*); a handler that sets handled keeps it from the parent, which
// then gets result. Default window procedures ignore it.
constexpr UINT WM_CE_REFLECT = 0x0390;
struct ReflectedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    BOOL handled = FALSE;
};

} // namespace Ce
