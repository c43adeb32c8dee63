/*
 * Mem gets blocks from malloc and records each live one in a map keyed by its address, with its
 * size and origin, all under one mutex. Free takes the entry out and releases the block.
 * LogMemoryLeaks reports whatever is still in the map. FailAllocationAfter makes one chosen Alloc
 * return null.
 */
#include "QXLibMem.h"

#include "QXLibLog.h"

#include <cstdlib>

namespace QXLib {

Mem* Mem::Instance()
{
    static Mem* s_pMem = new Mem; // never destroyed: blocks may be freed during static teardown
    return s_pMem;
}

void* Mem::Alloc(std::size_t bytes, const char* file, int line, MemStrategy* /*strategy*/)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With n = 2 the first Alloc takes the countdown to 1 and succeeds, and the second takes it to
    // 0 and returns null. After that the countdown stays 0 and allocations succeed again.
    if (m_failCountdown > 0 && --m_failCountdown == 0) return nullptr;
    // A 0-byte request still gets 1 byte, so it has its own address in the map; the recorded size
    // stays 0.
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) return nullptr;
    m_blocks[p] = Block{bytes, file ? file : "", line};
    m_bytes += bytes;
    return p;
}

void Mem::Free(void* p)
{
    if (!p) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_blocks.find(p);
    // A pointer with no entry is logged and not passed to free.
    if (it == m_blocks.end()) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "Mem::Free of a block not allocated here (%p)", p);
        return;
    }
    m_bytes -= it->second.bytes;
    m_blocks.erase(it);
    std::free(p);
}

int Mem::LogMemoryLeaks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [p, block] : m_blocks)
        Log::Instance()->Printf(2, block.file.c_str(), block.line, "Memory leak: %zu bytes at %p", block.bytes, p);
    return static_cast<int>(m_blocks.size());
}

int Mem::GetNumAllocations()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_blocks.size());
}

std::size_t Mem::GetBytesAllocated()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

void Mem::FailAllocationAfter(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failCountdown = n > 0 ? n : 0;
}

} // namespace QXLib
