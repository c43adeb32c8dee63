#pragma once
// Small text helpers of the file-manager page: resource texts and the names of a path.

#include <vector>

#include "QXLibStr.h"

namespace QXFileMgrText {

// The text of a resource string id; empty when there is none.
inline QXLib::Str LoadText(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

// The names of a path between backslashes, empty ones dropped.
inline std::vector<QXLib::Str> SplitPath(const QXLib::Str& path)
{
    std::vector<QXLib::Str> names;
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(L'\\', start);
        if (end < 0)
            end = path.GetLength();
        if (end > start)
            names.push_back(path.Mid(start, end - start));
        start = end + 1;
    }
    return names;
}

// The first name of a path ("Storage Card\FRF\x" -> "Storage Card"); empty for none.
inline QXLib::Str FirstName(const QXLib::Str& path)
{
    const std::vector<QXLib::Str> names = SplitPath(path);
    return names.empty() ? QXLib::Str() : names.front();
}

} // namespace QXFileMgrText
