// Str's lines and whole-file load and save.

#include "QXLibStr.h"

#include "QXLibBuf.h"
#include "QXLibFile.h"
#include "QXLibFileSys.h"

#include <string>
#include <vector>

namespace QXLib {
namespace {

// Text files are small; a larger file is refused rather than allocated.
constexpr std::uint64_t k_nMaxTextFileBytes = 64u * 1024u * 1024u;

// Reads little-endian 16-bit units from start. A high surrogate followed by a low one is joined:
// D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600. An unpaired surrogate is kept as its own
// unit.
std::wstring DecodeUtf16Le(const std::string& bytes, std::size_t start)
{
    std::wstring out;
    // A trailing odd byte is dropped.
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        out += static_cast<wchar_t>(unit);
    }
    return out;
}

std::string EncodeUtf16Le(const std::wstring& text)
{
    std::string out;
    auto put = [&out](std::uint32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        // Code points above U+FFFF are split into a surrogate pair, the inverse of the joining in
        // DecodeUtf16Le.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

} // namespace

// "a\r\nb\n" yields {0,1} and {3,1}; "a\n\nb" yields three lines, the middle one {2,0}.
int Str::IterateThroughLines(Array<LineInfo>& lines) const
{
    std::vector<LineInfo> found;
    const int n = GetLength();
    int start = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && m_s[static_cast<std::size_t>(i)] != L'\n') continue;
        if (i == n && start == n) break; // nothing after the last LF
        int end = i;
        if (end > start && m_s[static_cast<std::size_t>(end - 1)] == L'\r') --end;
        found.push_back({start, end - start});
        start = i + 1;
    }
    // Lines are collected first so that lines is resized once; a failed resize reports no lines.
    if (found.empty() || !lines.SetNumElements(static_cast<int>(found.size()))) {
        lines.SetNumElements(0);
        return 0;
    }
    for (std::size_t i = 0; i < found.size(); ++i) lines[static_cast<int>(i)] = found[i];
    return static_cast<int>(found.size());
}

bool Str::LoadFromFile(const Str& path)
{
    File file;
    if (!file.Open(path, File::k_nOpenExisting, File::k_nRead)) return false;
    const std::uint64_t size = file.GetSize();
    // Checked before the byte buffer is allocated; a larger file fails the load with the text
    // unchanged.
    if (size > k_nMaxTextFileBytes) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uint32_t got = 0;
    // A short read also fails and leaves m_s as it was; an empty file skips the read and yields
    // empty text.
    if (size > 0 && (!file.Read(bytes.data(), static_cast<std::uint32_t>(size), &got) || got != size)) return false;
    // The byte-order mark is left out of the text. A file without one is taken as Latin-1, so
    // UTF-8 without a mark shows each multibyte sequence as several characters.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        m_s = DecodeUtf16Le(bytes, 2);
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        m_s = FromUtf8(bytes.substr(3)).W();
    } else {
        m_s = FromLatin1(bytes);
    }
    return true;
}

bool Str::SaveToFile(const Str& path, int mode, int encoding) const
{
    if ((mode != 1 && mode != 2) || (encoding != 0 && encoding != 1)) return false;
    std::string bytes = encoding == 0 ? ToLatin1(m_s) : EncodeUtf16Le(m_s);
    if (mode == 1) {
        // Replacing the file puts the byte-order mark at the start of the new file.
        if (encoding == 1) bytes.insert(0, "\xFF\xFE");
        return WriteFileAtomically(path, bytes.data(), bytes.size());
    }
    File file;
    if (!file.Open(path, File::k_nOpenAlways, File::k_nReadWrite)) return false;
    const std::uint64_t size = file.GetSize();
    // Appending adds the mark only to an empty file, so text appended to an existing UTF-16 file
    // gets no second mark in its middle.
    if (encoding == 1 && size == 0) bytes.insert(0, "\xFF\xFE");
    std::uint32_t written = 0;
    // Writes at the old end of the file, then flushes.
    return file.SeekTo(static_cast<std::int64_t>(size)) &&
           file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) && file.Flush();
}

} // namespace QXLib
