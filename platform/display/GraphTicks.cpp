#include "GraphTicks.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace GraphTicks {

std::vector<double> Linear(double min, double max, int wanted)
{
    std::vector<double> ticks;
    if (!(max > min) || wanted < 1 || !std::isfinite(max - min))
        return ticks;
    const double raw = (max - min) / wanted;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double step = decade;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * decade;
        if (step >= raw)
            break;
    }
    // A smaller step while the range would show fewer than three ticks.
    for (int attempt = 0; attempt < 4; ++attempt) {
        ticks.clear();
        const double first = std::ceil(min / step - 1e-9) * step;
        for (double v = first; v <= max + step * 1e-9 && ticks.size() < 64; v += step)
            ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
        if (ticks.size() >= 3)
            break;
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        step *= mantissa > 4.0 ? 0.4 : 0.5; // 5 -> 2 -> 1 -> 0.5
    }
    return ticks;
}

std::vector<double> Decades(double min, double max, int wanted)
{
    std::vector<double> ticks;
    if (!(min > 0.0) || !(max > min) || wanted < 1)
        return ticks;
    const int lo = static_cast<int>(std::ceil(std::log10(min) - 1e-9));
    const int hi = static_cast<int>(std::floor(std::log10(max) + 1e-9));
    const int count = hi - lo + 1;
    const int every = count > wanted ? (count + wanted - 1) / wanted : 1;
    // Every n-th decade counted down from the highest, listed from the lowest up.
    const int first = hi - (hi - lo) / every * every;
    for (int e = first; e <= hi; e += every)
        ticks.push_back(std::pow(10.0, e));
    return ticks;
}

std::wstring Label(double value, double step)
{
    wchar_t buf[32];
    const double a = std::fabs(value);
    if (a != 0.0 && (a >= 1e5 || a < 1e-3)) {
        // Short exponent form, the same for every such label: 1e-4 and 1e-5, not 0.0001 and 1e-05.
        int exponent = static_cast<int>(std::floor(std::log10(a) + 1e-9));
        double mantissa = std::round(value / std::pow(10.0, exponent) * 10.0) / 10.0;
        if (std::fabs(mantissa) >= 10.0) {
            mantissa /= 10.0;
            ++exponent;
        }
        std::swprintf(buf, 32, L"%ge%d", mantissa, exponent);
    } else {
        // Enough decimals for the step, at most four.
        int decimals = 0;
        while (decimals < 4 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
            ++decimals;
        std::swprintf(buf, 32, L"%.*f", decimals, value);
    }
    return buf;
}

} // namespace GraphTicks
