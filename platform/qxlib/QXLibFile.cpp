/*
 * Wraps a C stdio stream opened on the host file behind a device path. Open turns the open mode
 * and access into an fopen mode string. Write counts as a device change and reserves room on the
 * volume through FileChanges before any byte goes out. The stream tracks whether the last
 * operation was a write, so it can put a positioning call between a write and a read, as stdio
 * requires. Failures set the system's last error, taken from errno where the C library reports
 * one.
 */
#include "QXLibFile.h"

#include "QXHostErrors.h"
#include "QXLibDevicePath.h"
#include "QXLibFileChanges.h"
#include "QXLibFileSys.h"
#include "QXWinTypes.h"

#include <cerrno>
#include <sys/stat.h>

namespace QXLib {
namespace {

// Turns the current errno into the system last error that callers read.
void SetErrno() { SetLastErrorFromHost(errno); }

} // namespace

File::~File() { Close(); }

bool File::Open(const Str& devicePath, int openMode, int access, int bufSize)
{
    // Any earlier stream is closed first, so a failed Open leaves the object closed.
    Close();
    std::filesystem::path host;
    if (!ToHostPath(devicePath, host)) return false;
    std::error_code ec;
    // A folder is reported as a missing file, because a folder cannot be opened as one.
    if (std::filesystem::is_directory(host, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // Existence is read once here and drives both the change check and the mode choice below. A
    // query error counts as missing.
    const bool bExists = std::filesystem::exists(host, ec);
    // Creating or emptying a file changes the device.
    if ((openMode == k_nCreateAlways || (openMode == k_nOpenAlways && !bExists)) && access != k_nRead &&
        !FileChanges::Begin())
        return false;
    const char* mode = nullptr;
    switch (openMode) {
    case k_nCreateAlways:
        // "wb" and "w+b" both truncate or create the file. Read-only access leaves no mode, which
        // fails below as an invalid parameter.
        mode = access == k_nRead ? nullptr : access == k_nWrite ? "wb" : "w+b";
        break;
    case k_nOpenExisting:
        if (!bExists) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
        // "r+b" keeps the content and starts at offset 0 for both write and read-write access.
        mode = access == k_nRead ? "rb" : "r+b";
        break;
    case k_nOpenAlways:
        if (!bExists && access != k_nRead) {
            // "r+b" cannot create a file, so append mode creates it first without truncating, and
            // the loop then reopens it.
            std::FILE* created = std::fopen(host.c_str(), "ab");
            if (!created) {
                SetErrno();
                return false;
            }
            std::fclose(created);
        }
        mode = access == k_nRead ? "rb" : "r+b";
        break;
    default:
        break;
    }
    // Catches an unknown open mode and any access outside 0 to 2, even when a mode string was
    // picked above.
    if (!mode || access < k_nRead || access > k_nReadWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // errno is cleared so SetErrno reports only this fopen's failure.
    errno = 0;
    m_pFile = std::fopen(host.c_str(), mode);
    if (!m_pFile) {
        SetErrno();
        return false;
    }
    // setvbuf must come before any I/O on the stream. A bufSize of 0 or -1 keeps the library's
    // buffering.
    if (bufSize > 0) std::setvbuf(m_pFile, nullptr, _IOFBF, static_cast<std::size_t>(bufSize));
    m_bLastWasWrite = false;
    // The host path is kept so Write can charge and refund room on its volume.
    m_host = host;
    return true;
}

void File::Close()
{
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool File::Read(void* buffer, std::uint32_t bytes, std::uint32_t* pRead, int /*timeoutMs*/)
{
    // The count is zeroed first, so every failure reports 0 bytes.
    if (pRead) *pRead = 0;
    // A null buffer is accepted only with a zero length.
    if (!m_pFile || (!buffer && bytes > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Switching from writing to reading needs a positioning call in between.
    if (m_bLastWasWrite) std::fseek(m_pFile, 0, SEEK_CUR);
    m_bLastWasWrite = false;
    const std::size_t got = std::fread(buffer, 1, bytes, m_pFile);
    if (pRead) *pRead = static_cast<std::uint32_t>(got);
    // A short read without a stream error is end of file, which succeeds with the partial count.
    // clearerr stops a stale error from failing the next call.
    if (got < bytes && std::ferror(m_pFile)) {
        SetErrno();
        std::clearerr(m_pFile);
        return false;
    }
    return true;
}

bool File::Write(const void* buffer, std::uint32_t bytes, std::uint32_t* pWritten, int /*timeoutMs*/)
{
    if (pWritten) *pWritten = 0;
    if (!m_pFile || (!buffer && bytes > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Each Write is one change and reserves the full length first. With 100 bytes of room left, a
    // 150-byte write fails as disk full and writes nothing.
    if (!FileChanges::Begin() || !FileChanges::TakeSpace(m_host, bytes)) return false;
    if (!m_bLastWasWrite) std::fseek(m_pFile, 0, SEEK_CUR);
    m_bLastWasWrite = true;
    errno = 0;
    const std::size_t put = std::fwrite(buffer, 1, bytes, m_pFile);
    if (pWritten) *pWritten = static_cast<std::uint32_t>(put);
    if (put < bytes) {
        SetErrno();
        std::clearerr(m_pFile);
        // Only the unwritten part is refunded: if 60 of 100 bytes went out, 40 go back to the
        // volume's room.
        FileChanges::ReturnSpace(m_host, bytes - put);
        return false;
    }
    return true;
}

bool File::Flush()
{
    if (!m_pFile) return false;
    if (std::fflush(m_pFile) != 0) {
        SetErrno();
        return false;
    }
    return true;
}

std::uint64_t File::GetSize() const
{
    if (!m_pFile) return 0;
    // Buffered bytes are flushed so fstat's size includes them.
    std::fflush(m_pFile);
    struct stat st {};
    if (fstat(fileno(m_pFile), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::int64_t File::GetPosition() const
{
    if (!m_pFile) return -1;
    // ftello accounts for buffered data and returns a 64-bit offset where off_t is 64 bits.
    return static_cast<std::int64_t>(ftello(m_pFile));
}

bool File::SeekTo(std::int64_t position)
{
    if (!m_pFile || position < 0) {
        SetLastError(m_pFile ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return false;
    }
    // Seeking past the end is allowed. A later write there extends the file.
    if (fseeko(m_pFile, static_cast<off_t>(position), SEEK_SET) != 0) {
        SetErrno();
        return false;
    }
    return true;
}

} // namespace QXLib
