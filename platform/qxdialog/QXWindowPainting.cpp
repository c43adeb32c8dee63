#include "QXWindowPainting.h"

#include <mutex>
#include <set>
#include <string>

void QXRegisterPlainWindowClass(const wchar_t* className)
{
    static std::mutex mutex;
    static std::set<std::wstring> registered;
    std::lock_guard<std::mutex> lock(mutex);
    if (!className || registered.count(className))
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = className;
    if (::RegisterClass(&wc))
        registered.insert(className);
}
