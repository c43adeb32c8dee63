// Dialogs from templates: the template loader, the dialog window class, dialog windows with
// their controls, the modal stack.

#include <algorithm>
#include <mutex>

#include "CeCore.h"
#include "CeDialogTemplate.h"
#include "CeWinApi.h"
#include "Gdi.h"
#include "QXLibLog.h"

using namespace Ce::Detail;

namespace {

// Control data that marks a window as a dialog made by CreateDialogWindow; lastFocus is written by
// NoteDialogFocus and read back when the dialog gets WM_SETFOCUS.
struct DialogData : ControlData {
    HWND lastFocus = nullptr;
};

// The loader has its own mutex, apart from the window state lock, so installing or reading it
// never touches the window table.
struct LoaderHolder {
    std::mutex mutex;
    Ce::DialogTemplateLoader loader;
};

// A function-local static, built on the first call and then shared by SetDialogTemplateLoader and
// LoadDialogTemplate.
LoaderHolder& Loader()
{
    static LoaderHolder holder;
    return holder;
}

} // namespace

namespace Ce {

void FocusFirstControl(HWND dialog)
{
    // With a null start control, GetNextDlgTabItem gives the first WS_TABSTOP control in tab
    // order.
    HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
    ::SetFocus(first ? first : dialog);
}

void SetDialogTemplateLoader(DialogTemplateLoader loader)
{
    std::lock_guard<std::mutex> lock(Loader().mutex);
    Loader().loader = std::move(loader);
}

bool LoadDialogTemplate(UINT id, DialogTemplate& out)
{
    // The loader is copied under the lock and called after it is released, so a loader may itself
    // call SetDialogTemplateLoader without blocking on the non-recursive mutex.
    DialogTemplateLoader loader;
    {
        std::lock_guard<std::mutex> lock(Loader().mutex);
        loader = Loader().loader;
    }
    // Reset first, so on any failure the caller holds an empty template rather than a partly
    // filled one.
    out = DialogTemplate{};
    if (!loader) {
        QXLOG(2, "Dialog template %u: no template loader installed", id);
        return false;
    }
    if (!loader(id, out)) {
        QXLOG(2, "Dialog template %u not found", id);
        return false;
    }
    // The requested id overrides whatever id the loader wrote.
    out.id = id;
    return true;
}

} // namespace Ce

namespace Ce::Detail {

void NoteDialogFocus(HWND control)
{
    HWND parent = ::GetParent(control);
    if (!parent)
        return;
    // Only a parent carrying DialogData records the control; focus changes inside other parents
    // are ignored.
    if (auto data = ControlOf<DialogData>(parent))
        data->lastFocus = control;
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        // A non-zero low word of lParam means wParam is the control itself; otherwise wParam
        // non-zero steps backwards through the tab order from the focused control.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = ::GetNextDlgTabItem(hwnd, ::GetFocus(), wParam != 0);
        // Only a descendant of this dialog takes the focus, so a handle from elsewhere is ignored.
        if (target && ::IsChild(hwnd, target))
            ::SetFocus(target);
        return 0;
    }
    case WM_SETFOCUS: {
        auto data = ControlOf<DialogData>(hwnd);
        HWND last = data ? data->lastFocus : nullptr;
        // The remembered control is used only while it still exists, belongs to the dialog and is
        // enabled; otherwise focus falls back to the first tab item.
        if (last && ::IsWindow(last) && ::IsChild(hwnd, last) && ::IsWindowEnabled(last))
            ::SetFocus(last);
        else
            Ce::FocusFirstControl(hwnd);
        return 0;
    }
    case WM_CLOSE:
        ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_ERASEBKGND: {
        // Without a device context in wParam nothing is erased and 0 reports that.
        if (!wParam)
            return 0;
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        // The brush is made and deleted on each erase, so nothing is held between paints.
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        return 1;
    }
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace Ce::Detail

namespace Ce {

HWND CreateDialogWindow(const DialogTemplate& t, HWND parent, bool modal)
{
    // The dialog starts hidden so the caller can send WM_INITDIALOG and show it afterwards.
    DWORD style = t.style & ~WS_VISIBLE;
    if (modal)
        style &= ~WS_CHILD; // a modal dialog is a popup owned by its parent
    HWND hwnd = ::CreateWindowEx(t.exStyle, WC_DIALOG, t.caption.c_str(), style, t.rect.left, t.rect.top,
                                 t.rect.right - t.rect.left, t.rect.bottom - t.rect.top, parent, nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    // The DialogData is attached before any control is created.
    Detail::SetControl(hwnd, std::make_shared<DialogData>());
    for (const auto& c : t.controls) {
        // WS_CHILD is forced on every control, and the control id travels in the menu argument.
        HWND control = ::CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, c.rect.left,
                                        c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, hwnd,
                                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)), nullptr, nullptr);
        if (!control)
            QXLOG(2, "Dialog template %u: control %d of class '%S' skipped", t.id, c.id, c.className.c_str());
    }
    return hwnd;
}

void BeginModal(HWND dialog)
{
    State& st = GetState();
    Lock lock(st.mutex);
    st.modalStack.push_back(dialog);
}

void EndModal(HWND dialog)
{
    State& st = GetState();
    Lock lock(st.mutex);
    auto& stack = st.modalStack;
    // Every entry for this dialog is removed, and the order of the remaining dialogs is kept.
    stack.erase(std::remove(stack.begin(), stack.end(), dialog), stack.end());
}

} // namespace Ce
