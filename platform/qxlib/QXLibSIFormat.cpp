// Engineering number texts and the 1-2-5 series.

#include "QXLibStr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace QXLib {
namespace {

// The table is ordered from the largest factor down, so SIFormat picks the first factor not above
// the magnitude.
struct Multiplier {
    wchar_t cLetter;
    double dFactor;
};
constexpr Multiplier k_aMultipliers[] = {{L'T', 1e12}, {L'G', 1e9}, {L'M', 1e6}, {L'k', 1e3}};

// value with the given significant digits, never in exponent form, trailing zeros dropped.
std::wstring Plain(double value, int digits)
{
    // Zero is handled first because log10(0) is minus infinity. With value 0.012345 and 3 digits,
    // exponent is -2 and decimals is 4, which gives "0.0123". Integer digits are never rounded
    // away: 123456 with 3 digits stays "123456".
    if (value == 0.0) return L"0";
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(digits - 1 - exponent, 0, 30);
    wchar_t buf[400];
    std::swprintf(buf, sizeof buf / sizeof buf[0], L"%.*f", decimals, value);
    std::wstring text(buf);
    if (text.find(L'.') != std::wstring::npos) {
        while (text.back() == L'0') text.pop_back();
        if (text.back() == L'.') text.pop_back();
    }
    // A small negative value that rounds to zero prints as "-0".
    return text == L"-0" ? L"0" : text;
}

// Relative tolerance for "is already a 1-2-5 value" against rounding in the caller's arithmetic.
constexpr double k_dSeriesTolerance = 1e-9;
constexpr double k_dSeriesMin = 1e-12;
constexpr double k_dSeriesMax = 1e300;

} // namespace

// Type 2 gives plain text with 5 digits by default. Otherwise the default is 3 digits, and a
// letter is used only from 2500 up: 2000 gives "2000", 2500 gives "2.5k" and 3.2e9 gives "3.2G".
Str Str::SIFormat(double value, int digits, int type)
{
    if (std::isnan(value)) return L"NaN";
    if (std::isinf(value)) return value > 0 ? L"Inf" : L"-Inf";
    if (type == 2) return Plain(value, digits > 0 ? digits : 5);
    const int n = digits > 0 ? digits : 3;
    if (std::fabs(value) >= 2500.0) {
        for (const Multiplier& m : k_aMultipliers) {
            if (std::fabs(value) >= m.dFactor) return Plain(value / m.dFactor, n) + m.cLetter;
        }
    }
    return Plain(value, n);
}

bool Str::IsValidSIMultiplier(wchar_t c)
{
    return std::any_of(std::begin(k_aMultipliers), std::end(k_aMultipliers), [c](const Multiplier& m) { return m.cLetter == c; });
}

double Str::ValueFromSIFormat(double value, wchar_t multiplier)
{
    for (const Multiplier& m : k_aMultipliers) {
        if (m.cLetter == multiplier) return value * m.dFactor;
    }
    return value;
}

// One multiplier letter is allowed right after the number, then only spaces or tabs. "1.5k" gives
// 1500, but "1.5 k" fails.
bool Str::ValueFromSIFormat(const Str& text, double& value)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    const double v = std::wcstod(start, &end);
    if (end == start) return false;
    double result = v;
    if (*end && IsValidSIMultiplier(*end)) result = ValueFromSIFormat(v, *end++);
    while (*end == L' ' || *end == L'\t') ++end;
    if (*end) return false;
    value = result;
    return true;
}

// Values count as equal within 1e-12 absolute or 1e-6 relative, and NaN equals only NaN.
bool IsEqual(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (a == b) return true;
    const double diff = std::fabs(a - b);
    return diff <= 1e-12 || diff <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

// Returns the smallest 1-2-5 value not below v: 3 gives 5 and 7 gives 10. The tolerance lets
// 0.19999999999 count as 0.2.
double GetNext125Value(double v)
{
    if (!(v > k_dSeriesMin)) return k_dSeriesMin; // also NaN
    if (v >= k_dSeriesMax) return k_dSeriesMax;
    double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (;;) {
        for (double step : {1.0, 2.0, 5.0}) {
            if (step * decade >= v * (1.0 - k_dSeriesTolerance)) return step * decade;
        }
        decade *= 10.0;
    }
}

// Returns the largest 1-2-5 value strictly below v: 2 gives 1 and 10 gives 5.
double GetPrev125Value(double v)
{
    if (!(v > k_dSeriesMin)) return k_dSeriesMin;
    if (v > k_dSeriesMax) return k_dSeriesMax;
    double decade = std::pow(10.0, std::ceil(std::log10(v)));
    for (;;) {
        for (double step : {5.0, 2.0, 1.0}) {
            const double candidate = step * decade / 10.0;
            if (candidate < v * (1.0 - k_dSeriesTolerance)) return std::max(candidate, k_dSeriesMin);
        }
        decade /= 10.0;
    }
}

} // namespace QXLib
