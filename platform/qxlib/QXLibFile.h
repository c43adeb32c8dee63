#pragma once
// QXLib::File: one open file on a device path. Closed by the destructor.

#include "QXLibStr.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace QXLib {

class File {
public:
    // Open modes.
    static constexpr int k_nCreateAlways = 1; // create, or replace an existing file
    static constexpr int k_nOpenExisting = 2; // fails when the file is missing
    static constexpr int k_nOpenAlways = 3;   // open, creating it when missing
    // Access modes.
    static constexpr int k_nRead = 0;
    static constexpr int k_nWrite = 1;
    static constexpr int k_nReadWrite = 2;

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // bufSize only tunes buffering (-1 = default). False (GetLastError set) on failure.
    bool Open(const Str& devicePath, int openMode, int access, int bufSize = -1);
    void Close();
    bool IsValid() const { return m_pFile != nullptr; }

    // End of file is success with 0 bytes. timeoutMs is accepted for the device's signature;
    // host files never block.
    bool Read(void* buffer, std::uint32_t bytes, std::uint32_t* pRead, int timeoutMs = -1);
    // *pWritten is the real count; a short write is a failure.
    bool Write(const void* buffer, std::uint32_t bytes, std::uint32_t* pWritten, int timeoutMs = -1);
    bool Flush();

    std::uint64_t GetSize() const;     // 0 when not open
    std::int64_t GetPosition() const;  // -1 when not open
    bool SeekTo(std::int64_t position); // from the start; negative fails

private:
    std::FILE* m_pFile = nullptr;
    bool m_bLastWasWrite = false;
    std::filesystem::path m_host; // for the volume's room
};

} // namespace QXLib
