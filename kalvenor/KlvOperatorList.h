#pragma once
// The operator list "OperatorID.txt": one operator ID per line ("\n" between lines), read and
// written whole. A missing file is an empty list. The file may be 8-bit (Latin-1) or, with a
// byte-order mark, UTF-16LE or UTF-8; a rewrite keeps the encoding it was read in (8-bit
// becomes UTF-16LE only when an ID needs it), so every other entry comes back as it was read.

#include <vector>

#include "QXLibStr.h"

namespace Kalvenor {

class KlvOperatorList {
public:
    static constexpr const wchar_t* k_szFileName = L"OperatorID.txt";

    explicit KlvOperatorList(const QXLib::Str& path) : m_strPath(path) {}

    const QXLib::Str& GetPath() const { return m_strPath; }
    // The lines whose text is not blank, as they stand; false (nothing listed) when the file
    // exists but cannot be read.
    bool GetEntries(std::vector<QXLib::Str>& entries) const;
    // Appends the trimmed id unless it is empty or some line equals it (case ignored); true
    // when the file was written.
    bool Add(const QXLib::Str& id) const;
    // Rewrites the file without every line that equals id (case ignored), each kept line
    // followed by "\n"; true when the file was written.
    bool Remove(const QXLib::Str& id) const;

private:
    enum class Encoding { eLatin1, eUtf16, eUtf8 };

    // The file's text, its lines and its encoding; a missing file gives none. False when
    // unreadable.
    bool Read(QXLib::Str& text, std::vector<QXLib::Str>& lines, Encoding& encoding) const;
    bool Write(const QXLib::Str& text, Encoding encoding) const;

    QXLib::Str m_strPath;
};

} // namespace Kalvenor
