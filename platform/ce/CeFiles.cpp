// File system calls over the device-path mapping.

#include "CeFiles.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <filesystem>
#include <vector>

#include "CeKernel.h"
#include "CeKernelTable.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"

namespace fs = std::filesystem;

namespace {

// Holds the whole listing taken at FindFirstFile; next is the index of the entry FindNextFile
// returns.
struct SearchObject : Ce::Detail::KernelObject {
    std::vector<WIN32_FIND_DATA> entries;
    std::size_t next = 0;
};

// Only the size is recorded at open, and GetFileSize reports it from here.
struct FileObject : Ce::Detail::KernelObject {
    std::uint64_t size = 0;
};

bool Matches(const wchar_t* pattern, const wchar_t* name)
{
    // Iterative wildcard match, case ignored; "*.*" matches names without a dot too.
    if (std::wcscmp(pattern, L"*.*") == 0)
        return true;
    const wchar_t* star = nullptr;
    const wchar_t* retry = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            // Remember where the star is and where in the name it started; on a later mismatch the
            // star swallows one more character and matching resumes after it. Example: "*.txt"
            // against "a.b.txt" fails at ".b", retries, and matches at ".txt".
            star = pattern++;
            retry = name;
        } else if (*pattern == L'?' || std::towlower(static_cast<wint_t>(*pattern)) == std::towlower(static_cast<wint_t>(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++retry;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

FILETIME ToFileTime(fs::file_time_type t)
{
    auto system = std::chrono::file_clock::to_sys(t);
    // Milliseconds times 10000 give FILETIME's 100-nanosecond ticks, so anything finer than a
    // millisecond is dropped.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
    auto ticks = static_cast<std::uint64_t>(ms + 11644473600000LL) * 10000ULL;
    FILETIME f;
    f.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    f.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return f;
}

bool ToHost(LPCWSTR path, fs::path& host)
{
    // A null path and a path with no host mapping both give ERROR_PATH_NOT_FOUND.
    if (!path || !QXLib::ToHostPath(path, host)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return true;
}

QXLib::Str ParentOf(const QXLib::Str& path) { return QXLib::FileSys::GetFolder(path); }

} // namespace

HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring full(pattern);
    auto slash = full.find_last_of(L"\\/");
    // The pattern is split at its last slash. Example: "\Data\*.txt" gives folder "\Data" and mask
    // "*.txt"; with no slash the root folder is searched. A pattern ending in a slash leaves an
    // empty mask that matches no name.
    std::wstring folder = slash == std::wstring::npos ? L"" : full.substr(0, slash);
    std::wstring mask = slash == std::wstring::npos ? full : full.substr(slash + 1);
    fs::path host;
    if (!ToHost(folder.empty() ? L"\\" : folder.c_str(), host))
        return INVALID_HANDLE_VALUE;
    auto search = std::make_shared<SearchObject>();
    std::error_code ec;
    // An error while listing ends the listing quietly; what was gathered so far is kept.
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        if (e.is_symlink(ec))
            continue; // never followed, never listed
        std::wstring name = e.path().filename().wstring();
        // A name no device path can spell is no entry of the device (the removed cards' store).
        if (!QXLib::IsValidFileName(QXLib::Str(name.c_str())) || name.size() >= static_cast<std::size_t>(MAX_PATH) ||
            !Matches(mask.c_str(), name.c_str()))
            continue;
        WIN32_FIND_DATA d;
        bool folderEntry = e.is_directory(ec);
        d.dwFileAttributes = folderEntry ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        std::uint64_t size = folderEntry ? 0 : e.file_size(ec);
        d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        d.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        d.ftLastWriteTime = ToFileTime(e.last_write_time(ec));
        d.ftCreationTime = d.ftLastWriteTime;
        d.ftLastAccessTime = d.ftLastWriteTime;
        std::copy(name.begin(), name.end(), d.cFileName);
        search->entries.push_back(d);
    }
    // An empty result hands out no handle at all.
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Host directories list in no fixed order; the device lists by name.
    std::sort(search->entries.begin(), search->entries.end(),
              [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) { return std::wcscmp(a.cFileName, b.cFileName) < 0; });
    *data = search->entries[0];
    // The first entry is returned now, so the handle continues from the second.
    search->next = 1;
    return Ce::Detail::AddKernelObject(search);
}

BOOL FindNextFile(HANDLE handle, WIN32_FIND_DATA* data)
{
    auto search = Ce::Detail::GetKernelObjectAs<SearchObject>(handle);
    // A null output buffer is reported as an invalid handle too.
    if (!search || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    // Only a search handle is closed here; a file handle is refused with ERROR_INVALID_HANDLE.
    if (!Ce::Detail::GetKernelObjectAs<SearchObject>(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(handle);
}

BOOL CopyFile(LPCWSTR source, LPCWSTR destination, BOOL failIfExists)
{
    if (!source || !destination || !QXLib::FileSys::IsFile(source)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // An existing destination is reported as ERROR_FILE_EXISTS before any copy starts; every other
    // copy failure becomes ERROR_ACCESS_DENIED.
    if (failIfExists && QXLib::FileSys::Exists(destination)) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    if (!QXLib::FileSys::Copy(source, destination, failIfExists ? 1 : 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(LPCWSTR path)
{
    // A folder path fails here with ERROR_FILE_NOT_FOUND.
    if (!path || !QXLib::FileSys::IsFile(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!QXLib::FileSys::DeleteFile(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectory(LPCWSTR path, LPVOID)
{
    if (!path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // Any existing file or folder at the path is ERROR_ALREADY_EXISTS.
    if (QXLib::FileSys::Exists(path)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // The parent must already be a folder; no missing parent folders are created.
    if (!QXLib::FileSys::IsFolder(ParentOf(path))) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!QXLib::FileSys::CreateFolder(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCWSTR path)
{
    if (!path || !QXLib::FileSys::IsFolder(path)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // The false argument asks for a non-recursive delete, so the folder's contents are left in
    // place.
    if (!QXLib::FileSys::DeleteFolder(path, false)) {
        SetLastError(ERROR_ACCESS_DENIED); // not empty, or a volume
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributes(LPCWSTR path)
{
    if (!path || !QXLib::FileSys::Exists(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    // Only the directory and archive attributes are ever reported.
    return QXLib::FileSys::IsFolder(path) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD, LPVOID, DWORD disposition, DWORD, HANDLE)
{
    // Every access or disposition other than reading an existing file is refused, and the refusal
    // is logged.
    if (disposition != OPEN_EXISTING || (access & GENERIC_WRITE)) {
        QXLOG(2, "CreateFile: only opening an existing file for reading is supported");
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    if (!path || !QXLib::FileSys::IsFile(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<FileObject>();
    // The handle keeps only the size taken at open, so a later change to the file is not seen
    // through it.
    file->size = QXLib::FileSys::GetFileSize(path);
    return Ce::Detail::AddKernelObject(file);
}

DWORD GetFileSize(HANDLE handle, DWORD* high)
{
    auto file = Ce::Detail::GetKernelObjectAs<FileObject>(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (high)
        *high = static_cast<DWORD>(file->size >> 32);
    return static_cast<DWORD>(file->size & 0xFFFFFFFFu);
}

BOOL GetDiskFreeSpaceEx(LPCWSTR path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total, ULARGE_INTEGER* freeTotal)
{
    fs::path host;
    // A path that maps to the host but does not exist returns FALSE with no last error set here.
    if (!ToHost(path, host) || !QXLib::FileSys::Exists(path))
        return FALSE;
    std::uint64_t freeBytes = QXLib::FileSys::GetFreeBytes(path);
    std::error_code ec;
    fs::space_info info = fs::space(host, ec);
    if (freeToCaller)
        freeToCaller->QuadPart = freeBytes;
    if (freeTotal)
        freeTotal->QuadPart = freeBytes;
    if (total)
        total->QuadPart = ec ? freeBytes : std::max<std::uint64_t>(info.capacity, freeBytes);
    return TRUE;
}
