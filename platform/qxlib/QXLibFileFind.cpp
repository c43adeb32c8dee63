/*
 * Lists one folder of the device. The folder part of the pattern is mapped to a host directory,
 * and each entry's name is filtered with a case-ignoring wildcard match. Symbolic links and names
 * no device path can spell are dropped. The rest are sorted by name, case ignored, with a
 * case-sensitive tie-break, and copied into an Array.
 */
#include "QXLibFileFind.h"

#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace QXLib {
namespace {

wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }

bool Glob(const std::wstring& p, const std::wstring& s)
{
    // Iterative wildcard match with one back-tracking point per "*".
    std::size_t pi = 0, si = 0, star = std::wstring::npos, mark = 0;
    while (si < s.size()) {
        // "?" takes any one character; other characters compare after lower-casing.
        if (pi < p.size() && (p[pi] == L'?' || Lower(p[pi]) == Lower(s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == L'*') {
            // The star is recorded with the text position it started at, and first matches
            // nothing.
            star = pi++;
            mark = si;
        } else if (star != std::wstring::npos) {
            // Backtracking makes the last star absorb one more character. "*.c" against "a.c": the
            // "." fails on "a", so the star takes "a" and the rest matches.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == L'*') ++pi;
    // Pattern stars left after the text ends match the empty remainder.
    return pi == p.size();
}

std::int64_t WriteTimeMs(const fs::directory_entry& entry)
{
    std::error_code ec;
    auto t = entry.last_write_time(ec);
    if (ec) return 0;
    // Re-base on the system clock: the file clock's epoch is the library's own.
    auto sys = std::chrono::system_clock::now() + (t - fs::file_time_type::clock::now());
    // Milliseconds since the system clock's epoch.
    return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

} // namespace

bool FileFind::Matches(const Str& pattern, const Str& name)
{
    const std::wstring& p = pattern.W();
    // "*.*" fails on "readme" because there is no dot, but the retry with ".*" cut off matches it.
    // In the same way "data.*" matches "data".
    if (Glob(p, name.W())) return true;
    // As on the device, a trailing ".*" also matches names without an extension.
    return p.size() >= 2 && p.compare(p.size() - 2, 2, L".*") == 0 && Glob(p.substr(0, p.size() - 2), name.W());
}

Array<FileInf> FileFind::Find(const Str& pattern, int /*sort*/)
{
    Array<FileInf> result;
    const Str folder = FileSys::GetFolder(pattern);
    const Str namePattern = FileSys::GetFileName(pattern);
    fs::path host;
    std::error_code ec;
    // The result is empty when the name part is invalid, the folder has no host path, or the host
    // folder is not itself a directory (a link to one does not count).
    if (!namePattern.IsValid() || !ToHostPath(folder, host) || !fs::is_directory(fs::symlink_status(host, ec)))
        return result;

    std::vector<FileInf> found;
    // An iteration error ends the listing quietly, keeping what was found so far.
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        auto status = it->symlink_status(ec);
        // Entries whose status cannot be read are skipped along with links.
        if (ec || fs::is_symlink(status)) continue;
        FileInf inf;
        inf.m_strName = Str::FromUtf8(it->path().filename().string());
        // A name no device path can spell is no entry of the device (the removed cards' store).
        if (!IsValidFileName(inf.m_strName) || !Matches(namePattern, inf.m_strName)) continue;
        const bool bFolder = fs::is_directory(status);
        inf.m_nAttributes = bFolder ? FileInf::k_nAttrFolder : FileInf::k_nAttrNormal;
        // A failed size lookup, as for special files, leaves the size at 0.
        inf.m_nSize = bFolder ? 0 : it->file_size(ec);
        if (ec) inf.m_nSize = 0;
        inf.m_nWriteTime = WriteTimeMs(*it);
        found.push_back(std::move(inf));
    }
    std::sort(found.begin(), found.end(), [](const FileInf& a, const FileInf& b) {
        int c = a.m_strName.CompareIC(b.m_strName);
        // Names equal when case is ignored are ordered case-sensitively, so repeated listings come
        // out in the same order.
        return c != 0 ? c < 0 : a.m_strName < b.m_strName;
    });
    // If the Array cannot be sized, the result stays empty.
    if (!found.empty() && result.SetNumElements(static_cast<int>(found.size()))) {
        for (std::size_t i = 0; i < found.size(); ++i) result[static_cast<int>(i)] = std::move(found[i]);
    }
    return result;
}

} // namespace QXLib
