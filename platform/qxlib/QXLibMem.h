#pragma once
// QXLib::Mem: labelled allocations with a leak report. Every block remembers the source file
// and line that asked for it; LogMemoryLeaks lists the blocks still held.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace QXLib {

class MemStrategy; // opaque; nothing in the system sets one

class Mem {
public:
    static Mem* Instance();

    // Null (which fails _IsValidPtr) when memory is short.
    void* Alloc(std::size_t bytes, const char* file, int line, MemStrategy* strategy = nullptr);
    // Accepts null.
    void Free(void* p);

    // Logs every block still held, one error line each; returns their number.
    int LogMemoryLeaks();
    int GetNumAllocations();
    std::size_t GetBytesAllocated();

    // Test seam: the n-th Alloc from now fails (1 = the next); 0 switches it off.
    void FailAllocationAfter(int n);

private:
    struct Block { std::size_t bytes; std::string file; int line; };
    std::mutex m_mutex;
    std::map<void*, Block> m_blocks;
    std::size_t m_bytes = 0;
    int m_failCountdown = 0;
};

// False for null.
inline bool _IsValidPtr(const void* p) { return p != nullptr; }

} // namespace QXLib
