// The number text of measurement CSV files: six decimals on writing, a strict parse on reading.

#include "QXMtCsv.h"

#include "QXComplex.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* const k_pszMissing = "***";

// Above this magnitude six fixed decimals would not fit the text buffer; such values are
// written with an exponent, which the parser reads back.
constexpr double k_dMaxFixed = 1e200;

bool ContainsIC(const char* text, const char* piece)
{
    const std::size_t nPiece = std::strlen(piece);
    for (const char* p = text; *p != '\0'; ++p) {
        std::size_t i = 0;
        while (i < nPiece && p[i] != '\0' && std::toupper(static_cast<unsigned char>(p[i])) == piece[i])
            ++i;
        if (i == nPiece)
            return true;
    }
    return false;
}

bool IsMissingText(const char* text)
{
    return std::strcmp(text, k_pszMissing) == 0 || ContainsIC(text, "#QNAN") || ContainsIC(text, "#NAN");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole text as a number with an exponent; false unless every character is used.
bool ParseWithExponent(const char* text, double* value)
{
    const char* pEnd = text + std::strlen(text);
    double d = 0.0;
    const auto result = std::from_chars(text, pEnd, d, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != pEnd || !std::isfinite(d))
        return false;
    *value = d;
    return true;
}

// An optional leading "-", digits and at most one point; an exponent only when the whole text
// converts. Digits are gathered one by one, as the files have always been read.
bool ParseDecimal(const char* text, double* value)
{
    const char* p = text;
    if (!IsDigit(*p) && *p != '-')
        return false;
    const double dSign = *p == '-' ? -1.0 : 1.0;
    if (*p == '-')
        ++p;

    double d = 0.0;
    int nDigits = 0;
    int nDecimals = -1; // digits after the point; -1 while there is no point
    for (; *p != '\0'; ++p) {
        if (IsDigit(*p)) {
            d = d * 10.0 + (*p - '0');
            ++nDigits;
            if (nDecimals >= 0)
                ++nDecimals;
        } else if (*p == '.' && nDecimals < 0) {
            nDecimals = 0;
        } else if ((*p == 'e' || *p == 'E') && p != text) {
            return ParseWithExponent(text, value);
        } else {
            return false;
        }
    }
    if (nDigits == 0)
        return false;
    for (int i = 0; i < nDecimals; ++i)
        d /= 10.0;
    if (!std::isfinite(d))
        return false;
    *value = dSign * d;
    return true;
}

} // namespace

const char* QXMtCsv::FormatNumber(double x)
{
    thread_local char s_szText[256];
    if (!std::isfinite(x))
        return k_pszMissing;
    if (std::fabs(x) >= k_dMaxFixed) {
        std::snprintf(s_szText, sizeof(s_szText), "%.17g", x);
        return s_szText;
    }
    std::snprintf(s_szText, sizeof(s_szText), "%.6f", x);
    // Trailing zeros go, and the point with them when nothing follows it.
    char* pEnd = s_szText + std::strlen(s_szText);
    if (std::strchr(s_szText, '.') != nullptr) {
        while (pEnd > s_szText && pEnd[-1] == '0')
            --pEnd;
        if (pEnd > s_szText && pEnd[-1] == '.')
            --pEnd;
        *pEnd = '\0';
    }
    return s_szText;
}

double QXMtCsv::ParseNumber(const char* text, bool* ok)
{
    bool bOk = false;
    double d = 0.0;
    if (text != nullptr) {
        if (IsMissingText(text)) {
            d = QXComplex::GetNaN();
            bOk = true;
        } else {
            bOk = ParseDecimal(text, &d);
            if (!bOk)
                d = 0.0;
        }
    }
    if (ok != nullptr)
        *ok = bOk;
    return d;
}
