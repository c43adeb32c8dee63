// The window classes every program finds registered: plain windows, dialogs and controls.

#include <mutex>

#include "CeControlProcs.h"
#include "CeCore.h"
#include "CeWinApi.h"

namespace Ce::Detail {

// Fills the class table with the built-in classes once per process; keys are lower-cased names, so
// lookups ignore case.
void RegisterBuiltinClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct Builtin {
            const wchar_t* name;
            WNDPROC proc;
        };
        const Builtin builtins[] = {
            {L"CeWnd", ::DefWindowProc},
            {WC_DIALOG, DialogProc},
            {WC_STATIC, StaticProc},
            {WC_BUTTON, ButtonProc},
            {WC_EDIT, EditProc},
            {PROGRESS_CLASS, ProgressProc},
            {WC_LISTVIEW, ListViewProc},
        };
        State& st = GetState();
        Lock lock(st.mutex);
        for (const auto& b : builtins) {
            WindowClass cls;
            cls.name = b.name;
            cls.proc = b.proc;
            // Assigning by key overwrites any class already stored under that name, unlike
            // RegisterClass, which refuses duplicates.
            st.classes[Lower(b.name)] = cls;
        }
    });
}

} // namespace Ce::Detail
