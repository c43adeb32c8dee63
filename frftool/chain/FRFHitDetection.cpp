#include "FRFHitDetection.h"

#include <algorithm>
#include <cmath>

#include "QXDspVectorClones.h"
#include "QXLibLog.h"

namespace FRFHit {

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Some x[i] below x[i + 1] (or NaN) for i < n: reads x[n].
QX_VECTOR_CLONES bool IsAnyRise(const double* __restrict x, int n)
{
    unsigned long long any = 0;
#pragma omp simd reduction(| : any)
    for (int i = 0; i < n; ++i)
        any |= x[i] >= x[i + 1] ? 0ULL : 1ULL;
    return any != 0;
}

// From i on, the first sample that the next one does not stay at or below (last at most).
int FallingRunEnd(const double* x, int i, int last)
{
    // After a clean hit the force stays at 0 to the end of the block: runs of 64 samples that
    // do not rise pass in one vectorised test each.
    constexpr int kRun = 64;
    while (i + kRun <= last && !IsAnyRise(x + i, kRun))
        i += kRun;
    while (i < last && x[i] >= x[i + 1])
        ++i;
    return i;
}

} // namespace

int FindTrigger(const double* x, int n, double threshold)
{
    for (int i = 0; i < n; ++i) {
        if (x[i] >= threshold)
            return i;
    }
    return -1;
}

TargetStart CalcPostTrigger(int t, int B, int T, int c, int R, bool wrapped)
{
    TargetStart s;
    const int P = PreTrigger(T);
    if (t > P) {
        s.startBlock = c;
        s.startOffset = t - P;
    } else {
        const int need = P - t;
        int k = CeilDiv(need, B);
        if (k <= c) {
            s.startBlock = c - k;
        } else if (wrapped) {
            s.startBlock = R - k + c;
        } else {
            // Before the oldest block held: zeros, then the ring from block 0, so the trigger
            // still lands at the pre-trigger position.
            s.startBlock = 0;
            s.zeroFill = need - c * B;
            k = c;
        }
        s.startOffset = k * B - need + s.zeroFill;
    }
    s.postTriggerBlocks = CeilDiv(std::max(0, T - P - B + t), B);
    return s;
}

bool FindNextPeak(const double* x, int n, int& i, double& v)
{
    const int last = n - 1;
    if (i < 0 || i >= n) {
        v = 0.0;
        return false;
    }
    v = x[i];
    if (i >= last)
        return false;
    i = FallingRunEnd(x, i, last);
    while (i < last && x[i] <= x[i + 1])
        ++i;
    v = x[i];
    return i < last;
}

bool IsDoubleHitDetected(const double* x, int n, double peak, int peakIndex, double triggerLevel)
{
    const double threshold = (peak - triggerLevel) * 0.05 + triggerLevel;
    if (peakIndex < 0 || peakIndex >= n) {
        QXLOG(0, "Double hit (invalid peak position: %d, size %d)", peakIndex, n);
        return true;
    }
    // Every peak the walk below reports lies from the valley after this peak to before the last
    // sample: when nothing there is above the threshold, one vectorised pass says so.
    const int last = n - 1;
    const int valley = FallingRunEnd(x, peakIndex + 1, last);
    if (!IsAnyAbove(x + valley, last - valley, threshold))
        return false;
    int i = peakIndex + 1;
    double v = 0.0;
    while (FindNextPeak(x, n, i, v)) {
        if (v > threshold) {
            QXLOG(0, "Double hit (peak %f > threshold %f)", v, threshold);
            return true;
        }
    }
    return false;
}

// A flag ORed over the samples lets these loops vectorise at every vector level (an early exit
// does not), and its one-cycle dependency keeps them at the speed of the loads (a running sum
// of doubles would wait on the adder's latency for every vector).
QX_VECTOR_CLONES bool IsAnyAbove(const double* __restrict x, int n, double limit)
{
    unsigned long long any = 0;
#pragma omp simd reduction(| : any)
    for (int i = 0; i < n; ++i)
        any |= x[i] > limit ? 1ULL : 0ULL;
    return any != 0;
}

QX_VECTOR_CLONES bool IsAnyMagnitudeAbove(const double* __restrict x, int n, double limit)
{
    unsigned long long any = 0;
#pragma omp simd reduction(| : any)
    for (int i = 0; i < n; ++i)
        any |= std::fabs(x[i]) > limit ? 1ULL : 0ULL;
    return any != 0;
}

QX_VECTOR_CLONES bool IsAnyBelowZero(const double* __restrict x, int n)
{
    unsigned long long any = 0;
#pragma omp simd reduction(| : any)
    for (int i = 0; i < n; ++i)
        any |= x[i] >= 0.0 ? 0ULL : 1ULL;
    return any != 0;
}

double GetBlockPeak(const double* x, int n)
{
    double peak = 0.0;
    for (int i = 0; i < n; ++i) {
        const double a = std::fabs(x[i]);
        peak = a > peak ? a : peak;
    }
    return peak;
}

bool IsOutOfRange(const double* x, int n, double limit)
{
    if (!IsAnyMagnitudeAbove(x, n, limit))
        return false;
    for (int i = 0; i < n; ++i) {
        if (std::fabs(x[i]) > limit) {
            QXLOG(0, "Out of range (%f > %f)", x[i], limit);
            return true;
        }
    }
    return false;
}

double CalcNoiseRms(const double* x, int p, int& count)
{
    count = 0;
    if (p <= 0)
        return 0.0;
    count = std::min(p, 512);
    double sum = 0.0;
    for (int i = p - count; i < p; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / count);
}

double CalcExpWindowCoeff(const double* x, int n, int p, bool forceExp, int& decay)
{
    int c = 0;
    const double threshold = 3.0 * CalcNoiseRms(x, std::clamp(p, 0, n), c);
    const int tail = static_cast<int>(n * 0.1);
    const double decayed = forceExp ? 1.0 : 0.0;
    decay = 0;
    // Without noise before the hit there is no level to decay to: take it as decayed.
    bool ringing = false;
    if (threshold > 0.0) {
        for (int i = n - 1; i >= n - tail + 1 && !ringing; --i)
            ringing = std::fabs(x[i]) > threshold;
    }
    if (ringing) {
        const int m = std::max(1, n - std::max(c, tail));
        double peak = 0.0;
        int peakIndex = n - 1;
        for (int i = n - 1; i >= m; --i) {
            if (std::fabs(x[i]) >= peak) {
                peak = std::fabs(x[i]);
                peakIndex = i;
            }
        }
        decay = n - p;
        const double coefficient = -n * std::log(threshold / peak) / peakIndex;
        if (!std::isfinite(coefficient))
            return decayed;
        return forceExp ? std::max(coefficient, 1.0) : coefficient;
    }
    if (threshold > 0.0) {
        for (int i = n - tail; i >= 1; --i) {
            if (x[i] > threshold) {
                decay = i - p + 1;
                break;
            }
        }
    }
    return decayed;
}

int ForceWindowEnd(const double* x, int n, int start)
{
    int i = std::max(start, 0);
    // Runs of 64 samples without a negative one (nor NaN) pass in one vectorised test each:
    // after a clean hit the force can stay at 0 to the end of the block.
    constexpr int kRun = 64;
    while (i + kRun <= n && !IsAnyBelowZero(x + i, kRun))
        i += kRun;
    while (i < n && x[i] >= 0.0)
        ++i;
    return std::min(i, std::max(n, 0));
}

void ApplyForceWindow(double* x, int n, int start)
{
    for (int i = ForceWindowEnd(x, n, start); i < n; ++i)
        x[i] = 0.0;
}

void ApplyExpWindow(double* x, int n, double coefficient)
{
    if (!(coefficient > 0.0) || n < 2)
        return;
    // A running product instead of one exp per sample; the rounding over 16384 steps stays
    // near 1e-12.
    const double step = std::exp(-coefficient / (n - 1));
    double w = 1.0;
    for (int i = 0; i < n; ++i) {
        x[i] *= w;
        w *= step;
    }
}

} // namespace FRFHit
