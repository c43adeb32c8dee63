#pragma once
// File system calls on device paths ("\Internal Disk\..."), mapped under the device root by
// the foundation library: searches, copies, deletes, folders, attributes, sizes and free
// space. Searches never list "." or "..", and no call follows a symbolic link.

#include "CeTime.h"

constexpr int MAX_PATH = 260;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD OPEN_EXISTING = 3;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwOID = 0;
    WCHAR cFileName[MAX_PATH] = {};
};
using WIN32_FIND_DATAW = WIN32_FIND_DATA;

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    std::uint64_t QuadPart;
};

// "folder\pattern" with * and ? (case ignored; "*.*" matches every name). INVALID_HANDLE_VALUE
// with ERROR_FILE_NOT_FOUND when nothing matches.
HANDLE FindFirstFile(LPCWSTR pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data); // ERROR_NO_MORE_FILES at the end
BOOL FindClose(HANDLE search);

BOOL CopyFile(LPCWSTR source, LPCWSTR destination, BOOL failIfExists);
BOOL DeleteFile(LPCWSTR path);
// One folder whose parent exists; false when it exists already.
BOOL CreateDirectory(LPCWSTR path, LPVOID security);
// An empty folder.
BOOL RemoveDirectory(LPCWSTR path);
DWORD GetFileAttributes(LPCWSTR path);

// Opening an existing file for reading, to ask its size; other uses are not supported.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, LPVOID security, DWORD disposition, DWORD flags, HANDLE templateFile);
DWORD GetFileSize(HANDLE file, DWORD* high);

BOOL GetDiskFreeSpaceEx(LPCWSTR path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total, ULARGE_INTEGER* freeTotal);
