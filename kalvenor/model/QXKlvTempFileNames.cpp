// Temporary spectrum file names and the parts of their export names.

#include "QXKlvTempFileNames.h"

#include <cwctype>

#include "QXLibLog.h"

namespace QXKlv {

namespace {
// Up to 4 + 9 = 13 stem digits are accepted.
constexpr int k_nMaxLocationDigits = 9; // keeps the number inside an int
const wchar_t* const k_szTempExtension = L".tmp";
} // namespace

QXLib::Str MakeTempFileName(int locationNumber, int dir, int envBand)
{
    // %02d pads but never cuts: location 123, direction 1, band 2 give "1230102.tmp".
    return QXLib::FmtStr(L"%02d%02d%02d.tmp", locationNumber, dir, envBand);
}

bool ParseTempFileName(const QXLib::Str& name, int& locationNumber, int& dir, int& envBand)
{
    const QXLib::Str extension(k_szTempExtension);
    const int stemLength = name.GetLength() - extension.GetLength();
    // The stem needs at least six digits, and the extension is matched case-insensitively.
    if (stemLength < 6 || stemLength > 4 + k_nMaxLocationDigits ||
        name.Right(extension.GetLength()).CompareIC(extension) != 0)
        return false;
    int digits[4 + k_nMaxLocationDigits] = {};
    for (int i = 0; i < stemLength; ++i) {
        const wchar_t c = name.GetAt(i);
        if (c < L'0' || c > L'9')
            return false;
        digits[i] = c - L'0';
    }
    int location = 0;
    // Example: "1230102.tmp" has a 7-digit stem, which gives location 123, direction 1 and band 2.
    for (int i = 0; i < stemLength - 4; ++i)
        location = location * 10 + digits[i];
    locationNumber = location;
    dir = digits[stemLength - 4] * 10 + digits[stemLength - 3];
    envBand = digits[stemLength - 2] * 10 + digits[stemLength - 1];
    return true;
}

QXLib::Str EnvBandSuffix(int envBand)
{
    if (envBand == 0)
        return L"";
    if (envBand >= 1 && envBand <= 4)
        return QXLib::FmtStr(L"_gE%d", envBand);
    QXLOG(2, "Invalid enveloper band: %d", envBand);
    return L"";
}

QXLib::Str MakeFileNameSafe(const QXLib::Str& label)
{
    std::wstring text = label.W();
    for (wchar_t& c : text) {
        if (c < 0x20 || c == L'\\' || c == L'/' || c == L':' || c == L'*' || c == L'?' || c == L'"' ||
            c == L'<' || c == L'>' || c == L'|' || c == 0x7F)
            c = L'_';
    }
    QXLib::Str safe(std::move(text));
    // The loop repeats while any ".." is left, since a replacement followed by another dot forms a
    // new pair.
    while (safe.Replace(L"..", L"_.") > 0) {
    }
    return safe;
}

} // namespace QXKlv
