// The operator list file.

#include "KlvOperatorList.h"

#include "QXLibBuf.h"
#include "QXLibFileSys.h"

namespace Kalvenor {

bool KlvOperatorList::Read(QXLib::Str& text, std::vector<QXLib::Str>& lines) const
{
    text.Empty();
    lines.clear();
    if (!QXLib::FileSys::Exists(m_strPath))
        return true;
    if (!text.LoadFromFile(m_strPath))
        return false;
    QXLib::Array<QXLib::Str::LineInfo> info;
    const int count = text.IterateThroughLines(info);
    for (int i = 0; i < count; ++i)
        lines.push_back(text.GetLine(info[i]));
    return true;
}

bool KlvOperatorList::GetEntries(std::vector<QXLib::Str>& entries) const
{
    QXLib::Str text;
    std::vector<QXLib::Str> lines;
    entries.clear();
    if (!Read(text, lines))
        return false;
    for (const QXLib::Str& line : lines) {
        QXLib::Str trimmed = line;
        if (!trimmed.Trim().IsEmpty())
            entries.push_back(line);
    }
    return true;
}

bool KlvOperatorList::Add(const QXLib::Str& id) const
{
    QXLib::Str text;
    std::vector<QXLib::Str> lines;
    if (!Read(text, lines))
        return false;
    QXLib::Str entry = id;
    entry.Trim();
    if (entry.IsEmpty())
        return false;
    for (const QXLib::Str& line : lines) {
        if (line.CompareIC(entry) == 0)
            return false;
    }
    if (!lines.empty())
        text += L"\n";
    text += entry;
    return text.SaveToFile(m_strPath, 1, 0);
}

bool KlvOperatorList::Remove(const QXLib::Str& id) const
{
    QXLib::Str text;
    std::vector<QXLib::Str> lines;
    if (!Read(text, lines))
        return false;
    QXLib::Str kept;
    for (const QXLib::Str& line : lines) {
        if (line.CompareIC(id) != 0)
            kept += line + L"\n";
    }
    return kept.SaveToFile(m_strPath, 1, 0);
}

} // namespace Kalvenor
