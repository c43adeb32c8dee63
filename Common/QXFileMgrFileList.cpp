// Sorted folder listings and the data-file test.

#include "QXFileMgr.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <tuple>
#include <vector>

#include "QXLibFileSys.h"
#include "QXMtCsv.h"
#include "QXLibTime.h"

namespace {

std::uint64_t FileTimeValue(const FILETIME& t)
{
    // The joined value counts 100-nanosecond steps, so comparing two values orders their times.
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// The order of a listing as one key, so the sort sees a strict weak order: folders first;
// then time-stamp names by their time; then the other names ignoring case.
struct SortKey {
    // 0 for folders and 1 for files, so folders sort first.
    int nKind = 0;
    // 0 for names that parse as time stamps, which then sort by nTime; other names keep nTime at
    // 0, tie there, and fall through to the lowercase name.
    int nNameKind = 0;
    std::uint64_t nTime = 0;
    std::wstring strLowerName;

    bool operator<(const SortKey& o) const
    {
        // std::tie compares the fields in order, so each field decides only when all earlier
        // fields are equal.
        return std::tie(nKind, nNameKind, nTime, strLowerName) < std::tie(o.nKind, o.nNameKind, o.nTime, o.strLowerName);
    }
};

SortKey MakeKey(const WIN32_FIND_DATA& entry)
{
    SortKey key;
    key.nKind = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    FILETIME time;
    if (QXFileMgr::ParseTimeStampName(entry.cFileName, time)) {
        key.nNameKind = 0;
        key.nTime = FileTimeValue(time);
    } else {
        key.nNameKind = 1;
    }
    QXLib::Str lower(entry.cFileName);
    key.strLowerName = lower.ToLower().W();
    return key;
}

} // namespace

// Reads names in MakeTimeStampName's form: day, month name, year, then hour.minute.second. Text
// after the seconds is ignored by swscanf, and a day that its month lacks, such as 31 in a 30-day
// month, passes the checks below but fails in SystemTimeToFileTime.
bool QXFileMgr::ParseTimeStampName(const QXLib::Str& name, FILETIME& time)
{
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    wchar_t month[16] = {};
    if (std::swscanf(name.c_str(), L"%d %15ls %d %d.%d.%d", &day, month, &year, &hour, &minute, &second) != 6)
        return false;
    int monthNumber = 0;
    // The month must equal one of the 12 names from QXLib::Time::MonthName, ignoring case;
    // otherwise monthNumber stays 0 and the name is refused.
    for (int m = 1; m <= 12; ++m) {
        if (QXLib::Str(month).CompareIC(QXLib::Time::MonthName(m)) == 0)
            monthNumber = m;
    }
    // 1601 to 30827 is the range of years a FILETIME can hold.
    if (monthNumber == 0 || day < 1 || day > 31 || year < 1601 || year > 30827 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return false;
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(monthNumber);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    return SystemTimeToFileTime(&st, &time) != FALSE;
}

// Sets count to 0 first and returns null when the search fails or finds nothing. Otherwise the
// caller owns the array and must release it with FreeFileList.
WIN32_FIND_DATA* QXFileMgr::GetSortedFileList(const QXLib::Str& pattern, int& count)
{
    count = 0;
    std::vector<std::pair<SortKey, WIN32_FIND_DATA>> entries;
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pattern, &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            entries.emplace_back(MakeKey(data), data);
        } while (FindNextFile(search, &data));
        FindClose(search);
    }
    if (entries.empty())
        return nullptr;
    // The stable sort keeps the search order for entries whose keys are equal.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    WIN32_FIND_DATA* list = new WIN32_FIND_DATA[entries.size()];
    for (std::size_t i = 0; i < entries.size(); ++i)
        list[i] = entries[i].second;
    count = static_cast<int>(entries.size());
    return list;
}

void QXFileMgr::FreeFileList(WIN32_FIND_DATA* list) { delete[] list; }

// Needs an existing file of more than k_nMinDataFileBytes bytes; a CSV name must also pass the CSV
// check.
bool QXFileMgr::IsValidDataFile(const QXLib::Str& folder, const QXLib::Str& name)
{
    const QXLib::Str path = QXLib::FileSys::Join(folder, name);
    if (!QXLib::FileSys::IsFile(path) || QXLib::FileSys::GetFileSize(path) <= k_nMinDataFileBytes)
        return false;
    return !QXMtCsv::IsCsvFileName(path) || QXMtCsv::IsValidCsvFile(path);
}
