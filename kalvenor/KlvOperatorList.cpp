// The operator list file.

#include "KlvOperatorList.h"

#include <string>

#include "QXLibBuf.h"
#include "QXLibFile.h"
#include "QXLibFileSys.h"

namespace {

const char k_szUtf16Mark[] = "\xFF\xFE";
const char k_szUtf8Mark[] = "\xEF\xBB\xBF";

// compare clamps to the string's length, so a string shorter than the mark does not match. For
// example, a 2-byte start against the 3-byte mark fails, and an empty string neither matches nor
// throws.
bool StartsWith(const std::string& bytes, const char* mark)
{
    return bytes.compare(0, std::char_traits<char>::length(mark), mark) == 0;
}

// The marks the string class's loader looks for.
bool StartsWithMark(const std::string& bytes) { return StartsWith(bytes, k_szUtf16Mark) || StartsWith(bytes, k_szUtf8Mark); }

// True when every character is at most 0xFF, so each can be written as one byte.
bool FitsLatin1(const QXLib::Str& text)
{
    for (wchar_t c : text.W()) {
        if (static_cast<unsigned long>(c) > 0xFF)
            return false;
    }
    return true;
}

} // namespace

namespace Kalvenor {

// The text comes from the string's own loader. The first three raw bytes, or fewer in a short
// file, are read again only to learn which encoding Write must keep.
bool KlvOperatorList::Read(QXLib::Str& text, std::vector<QXLib::Str>& lines, Encoding& encoding) const
{
    text.Empty();
    lines.clear();
    encoding = Encoding::eLatin1;
    // A missing file is a success: no text, no lines and Latin-1.
    if (!QXLib::FileSys::Exists(m_strPath))
        return true;
    if (!text.LoadFromFile(m_strPath))
        return false;
    QXLib::File file;
    char head[3] = {};
    std::uint32_t got = 0;
    if (!file.Open(m_strPath, QXLib::File::k_nOpenExisting, QXLib::File::k_nRead) || !file.Read(head, sizeof head, &got))
        return false;
    const std::string start(head, got);
    encoding = StartsWith(start, k_szUtf16Mark) ? Encoding::eUtf16
               : StartsWith(start, k_szUtf8Mark) ? Encoding::eUtf8
                                                 : Encoding::eLatin1;
    QXLib::Array<QXLib::Str::LineInfo> info;
    const int count = text.IterateThroughLines(info);
    for (int i = 0; i < count; ++i)
        lines.push_back(text.GetLine(info[i]));
    return true;
}

bool KlvOperatorList::Write(const QXLib::Str& text, Encoding encoding) const
{
    if (encoding == Encoding::eUtf8) {
        // The UTF-8 form gets its mark prepended and replaces the file in one step.
        const std::string bytes = k_szUtf8Mark + text.ToUtf8();
        return QXLib::WriteFileAtomically(m_strPath, bytes.data(), bytes.size());
    }
    // 8-bit text that would start like a mark would be read back in another encoding.
    if (encoding == Encoding::eLatin1 && FitsLatin1(text) && !StartsWithMark(QXLib::ToLatin1(text.W())))
        return text.SaveToFile(m_strPath, 1, 0);
    return text.SaveToFile(m_strPath, 1, 1);
}

bool KlvOperatorList::GetEntries(std::vector<QXLib::Str>& entries) const
{
    QXLib::Str text;
    std::vector<QXLib::Str> lines;
    Encoding encoding = Encoding::eLatin1;
    entries.clear();
    if (!Read(text, lines, encoding))
        return false;
    // The blank test runs on a trimmed copy, so the entry keeps its own spaces.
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
    Encoding encoding = Encoding::eLatin1;
    if (!Read(text, lines, encoding))
        return false;
    // The id is trimmed, but the lines are not. Adding " Ann " stores "Ann" and is refused when a
    // line reads "ann", but not when it reads " ann".
    QXLib::Str entry = id;
    entry.Trim();
    if (entry.IsEmpty())
        return false;
    for (const QXLib::Str& line : lines) {
        if (line.CompareIC(entry) == 0)
            return false;
    }
    // The separator goes in only between an existing line and the new entry, so a file that was
    // empty gets no leading newline.
    if (!lines.empty())
        text += L"\n";
    text += entry;
    return Write(text, encoding);
}

bool KlvOperatorList::Remove(const QXLib::Str& id) const
{
    QXLib::Str text;
    std::vector<QXLib::Str> lines;
    Encoding encoding = Encoding::eLatin1;
    if (!Read(text, lines, encoding))
        return false;
    QXLib::Str kept;
    for (const QXLib::Str& line : lines) {
        // Unlike Add, the id is compared untrimmed.
        if (line.CompareIC(id) == 0)
            continue;
        // A line read with a CR of its own at the end keeps it: the reader drops one CR
        // before each "\n".
        kept += line;
        // For example, the line "bob\r" is written as "bob\r\r\n", and reading it drops one CR, so
        // "bob\r" comes back unchanged.
        kept += line.Right(1) == L"\r" ? L"\r\n" : L"\n";
    }
    return Write(kept, encoding);
}

} // namespace Kalvenor
