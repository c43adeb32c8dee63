#pragma once
// The per-block hit rules of the FRF measurement: trigger search, where the target block of a
// hit starts in the block ring, over-range and double-hit checks, and the force and
// exponential windows. Plain functions on sample blocks, so the measurement page, the tests
// and the bench share one implementation.

namespace FRFHit {

// Pre-trigger samples of a target block of T samples.
inline int PreTrigger(int targetSamples) { return static_cast<int>(targetSamples * 0.1); }
// Samples of a block of the given line count.
inline int BlockSamples(int lines) { return static_cast<int>(lines * 2.56); }

// First sample at or above threshold (only a positive-going force triggers); -1 when none.
int FindTrigger(const double* x, int n, double threshold);

// Where a target block of T samples around the trigger at t in ring block c starts.
struct TargetStart {
    int zeroFill = 0;          // samples of zeros before the first ring sample
    int startBlock = 0;
    int startOffset = 0;
    int postTriggerBlocks = 0; // blocks still needed after the current one
};
// B block samples, R ring blocks, wrapped: whether the ring has ever wrapped.
TargetStart CalcPostTrigger(int t, int B, int T, int c, int R, bool wrapped);

// Moves i over the next valley to the next local maximum; v is its value. False when i
// reached the last sample (v then is that sample).
bool FindNextPeak(const double* x, int n, int& i, double& v);
// A later peak above (peak - level) x 0.05 + level, level the trigger level. An invalid peak
// position counts as a double hit.
bool IsDoubleHitDetected(const double* x, int n, double peak, int peakIndex, double triggerLevel);

// Largest |x|.
double GetBlockPeak(const double* x, int n);
// Some x above limit (signed), or some |x| above it.
bool IsAnyAbove(const double* x, int n, double limit);
bool IsAnyMagnitudeAbove(const double* x, int n, double limit);
// Some x below 0 or NaN.
bool IsAnyBelowZero(const double* x, int n);
// Some |x| above limit: an impact clipped either way.
bool IsOutOfRange(const double* x, int n, double limit);

// RMS of up to 512 samples before position p; count receives how many were used.
double CalcNoiseRms(const double* x, int p, int& count);
// Coefficient of the exponential window that brings a response still ringing at the end of
// the block down to three times the pre-trigger noise; decay receives the samples from p to
// where the response ended (or the block length). forceExp: the window mode asks for the
// force-exponential window, so the result is at least 1.0. Always finite.
double CalcExpWindowCoeff(const double* x, int n, int p, bool forceExp, int& decay);

// Zeroes the force signal from its first negative sample at or after start.
void ApplyForceWindow(double* x, int n, int start);
// Where ApplyForceWindow starts zeroing: that sample, or n when there is none.
int ForceWindowEnd(const double* x, int n, int start);
// x[i] *= exp(-coefficient * i / (n - 1)); nothing for a coefficient not above 0.
void ApplyExpWindow(double* x, int n, double coefficient);

} // namespace FRFHit
