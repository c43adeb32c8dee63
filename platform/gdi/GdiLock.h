#pragma once
// One lock over all drawing state: the busy indicator paints from its own thread while the
// user-interface thread draws pages, and Cairo faces and our object tables are shared.

#include <mutex>

namespace QXGdi {

std::recursive_mutex& GdiMutex();

class GdiLock {
public:
    GdiLock() : m_lock(GdiMutex()) {}

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

} // namespace QXGdi
