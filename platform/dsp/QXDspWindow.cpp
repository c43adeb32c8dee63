#include "QXDspWindow.h"

#include <cmath>
#include <numbers>

namespace QXDsp {

namespace {

// Sum of cosines: w[i] = a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x) + a4 cos(4x), x = 2 pi i / n.
double CosineSum(const double* a, int terms, int i, int n)
{
    const double x = 2.0 * std::numbers::pi * i / n;
    double w = 0.0;
    for (int k = 0; k < terms; ++k)
        w += ((k % 2) ? -a[k] : a[k]) * std::cos(k * x);
    return w;
}

constexpr double k_adHanning[] = {0.5, 0.5};
constexpr double k_adHamming[] = {0.54, 0.46};
// Five-term flat top: amplitude error below 0.01 dB for a tone anywhere in a line.
constexpr double k_adFlatTop[] = {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};

} // namespace

bool Window::IsKnown(int code)
{
    return code >= eWinHanning && code <= eWinRect;
}

std::vector<double> Window::Coefficients(int code, int n)
{
    std::vector<double> w(n > 0 ? static_cast<std::size_t>(n) : 0u, 1.0);
    for (int i = 0; i < n; ++i) {
        switch (code) {
        case eWinHanning: w[i] = CosineSum(k_adHanning, 2, i, n); break;
        case eWinHamming: w[i] = CosineSum(k_adHamming, 2, i, n); break;
        case eWinFlatTop: w[i] = CosineSum(k_adFlatTop, 5, i, n); break;
        default: break;
        }
    }
    return w;
}

double Window::NoiseBandwidthBins(int code)
{
    // Exact for periodic windows of any length: the cosine sums are orthogonal over a period.
    const double* a = nullptr;
    int terms = 0;
    switch (code) {
    case eWinHanning: a = k_adHanning; terms = 2; break;
    case eWinHamming: a = k_adHamming; terms = 2; break;
    case eWinFlatTop: a = k_adFlatTop; terms = 5; break;
    default: return 1.0;
    }
    double sumSq = a[0] * a[0];
    for (int k = 1; k < terms; ++k)
        sumSq += a[k] * a[k] / 2.0;
    return sumSq / (a[0] * a[0]);
}

} // namespace QXDsp
