/*
 * Checks FwdFFT::Compute, which windows n real samples with window code 0 to 3, transforms them
 * and returns magnitude and phase in degrees. For n = 1024 it gives 401 lines, reading a tone's
 * amplitude and cosine phase. Also checked are its fixed-point member interface, RealFft on
 * aligned and unaligned buffers, and Integrator, which converts a spectrum between units by
 * integrating or differentiating each line by its frequency and reports an overall level by peak
 * or RMS detection. Refused calls return false and leave the output arrays as they were. Tone
 * places cosines on exact or fractional lines, so expected values can be written down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "QXDspAlignedArray.h"
#include "QXDspFwdFFT.h"
#include "QXDspIntegrator.h"
#include "QXDspRealFft.h"
#include "QXDspUnits.h"
#include "QXFixPnt32.h"
#include "QXLibBuf.h"

using QXDsp::FwdFFT;
using QXDsp::Integrator;

namespace {

// A tone of amplitude a at line (fractional) position `line` of an n-sample block.
std::vector<double> Tone(int n, double line, double a, double phaseRad)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[i] = a * std::cos(2.0 * std::numbers::pi * line * i / n + phaseRad);
    return x;
}

} // namespace

TEST(DspFwdFFT, ToneOnALineReadsItsAmplitudeInEveryWindow)
{
    const int n = 1024; // 400 lines
    for (int window : {0, 1, 2, 3}) {
        std::vector<double> mag, ph;
        ASSERT_TRUE(FwdFFT::Compute(Tone(n, 100, 2.0, 0.0), window, n, mag, ph));
        ASSERT_EQ(mag.size(), 401u);
        EXPECT_NEAR(mag[100], 2.0, 1e-9) << window;
        EXPECT_NEAR(ph[100], 0.0, 1e-6) << window;
    }
}

TEST(DspFwdFFT, PhaseOfASineIsMinus90AndDcHasNoMirror)
{
    const int n = 2048;
    auto x = Tone(n, 64, 1.0, -std::numbers::pi / 2); // sin
    for (double& v : x)
        v += 0.5;
    std::vector<double> mag, ph;
    ASSERT_TRUE(FwdFFT::Compute(x, 3, n, mag, ph));
    EXPECT_NEAR(ph[64], -90.0, 1e-6);
    EXPECT_NEAR(mag[0], 0.5, 1e-9);
}

TEST(DspFwdFFT, FlatTopKeepsTheAmplitudeBetweenLines)
{
    const int n = 4096;
    std::vector<double> mag, ph;
    ASSERT_TRUE(FwdFFT::Compute(Tone(n, 200.5, 1.0, 0.3), 2, n, mag, ph));
    const double peak = std::max(mag[200], mag[201]);
    EXPECT_NEAR(20.0 * std::log10(peak), 0.0, 0.01);
}

TEST(DspFwdFFT, RefusesBadSizesWindowsAndShortInput)
{
    // Both outputs hold a marker value that every refused call must leave unchanged.
    std::vector<double> mag{7.0}, ph{7.0};
    const auto x = Tone(1024, 10, 1.0, 0.0);
    EXPECT_FALSE(FwdFFT::Compute(x, 0, 1000, mag, ph));  // not a power of two
    EXPECT_FALSE(FwdFFT::Compute(x, 0, 128, mag, ph));   // below 256
    // 32768 is refused even though enough samples are given, while sizes up to 8192 are accepted
    // below.
    EXPECT_FALSE(FwdFFT::Compute(Tone(16384 * 2, 10, 1, 0), 0, 32768, mag, ph));
    EXPECT_FALSE(FwdFFT::Compute(x, 4, 1024, mag, ph));  // no such window
    EXPECT_FALSE(FwdFFT::Compute(x, 0, 2048, mag, ph));  // fewer samples than n
    EXPECT_EQ(mag, std::vector<double>{7.0});
}

TEST(DspFwdFFT, ConcurrentTransformsAgreeWithSerialOnes)
{
    const std::vector<int> sizes{256, 512, 1024, 2048, 4096, 8192};
    std::vector<std::vector<double>> expected(sizes.size());
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        std::vector<double> ph;
        // Reference results are computed on one thread first.
        ASSERT_TRUE(FwdFFT::Compute(Tone(sizes[s], 17.25, 1.0, 0.1), 0, sizes[s], expected[s], ph));
    }
    std::vector<std::thread> threads;
    // One counter per thread, so no two threads write the same element.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int rep = 0; rep < 20; ++rep) {
                // Each thread walks through the six sizes from a start shifted by its number, so
                // different sizes run at the same time.
                const std::size_t s = static_cast<std::size_t>((t + rep) % 6);
                std::vector<double> mag, ph;
                // Results are compared exactly, so concurrent runs must give bit-identical
                // magnitudes.
                if (!FwdFFT::Compute(Tone(sizes[s], 17.25, 1.0, 0.1), 0, sizes[s], mag, ph) || mag != expected[s])
                    ++mismatches[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}

TEST(DspRealFft, ArraysOnAndOffTheAlignmentTransformAlike)
{
    // Aligned arrays take the aligned plan, others the unaligned one: the same bins.
    const int n = 4096;
    QXDsp::AlignedArray<double> in(n);
    QXDsp::AlignedArray<std::complex<double>> out(n / 2 + 1);
    // The unaligned input starts one double into the vector, off the array's alignment.
    std::vector<double> offIn(n + 1);
    std::vector<std::complex<double>> offOut(n / 2 + 2);
    for (int i = 0; i < n; ++i)
        in[i] = offIn[i + 1] = std::cos(0.013 * i * i) + 0.5;
    ASSERT_TRUE(QXDsp::RealFft::ForwardInto(in.data(), out.data(), n));
    // Treats the output as starting one double past the vector's start; offOut has one spare
    // element, so n / 2 + 1 bins still fit.
    auto* shifted = reinterpret_cast<std::complex<double>*>(reinterpret_cast<double*>(offOut.data()) + 1);
    ASSERT_TRUE(QXDsp::RealFft::ForwardInto(offIn.data() + 1, shifted, n));
    for (int k = 0; k <= n / 2; ++k)
        ASSERT_NEAR(std::abs(out[k] - shifted[k]), 0.0, 1e-9) << k;
}

TEST(DspIntegrator, OneGAt100HzIs15_61MmPerSecondPeak)
{
    // 401 lines over 400 Hz: line 100 lies at 100 Hz.
    std::vector<double> mag(401, 0.0), ph(401, 0.0);
    mag[100] = 1.0;
    ph[100] = 30.0;
    double overall = 0.0;
    ASSERT_TRUE(Integrator::Convert(0, 4, 400.0, 1, mag, ph, overall, 1.0, 0));
    // 1 g is 9806.65 mm/s², and integrating divides by 2π · 100, giving about 15.61 mm/s.
    EXPECT_NEAR(mag[100], 9.80665e3 / (2 * std::numbers::pi * 100), 1e-9);
    EXPECT_NEAR(mag[100], 15.61, 0.005);
    // Integration shifts the phase by -90 degrees, so 30 becomes -60.
    EXPECT_NEAR(ph[100], -60.0, 1e-9);
    EXPECT_NEAR(overall, mag[100], 1e-12); // peak detection

    double rms = 0.0;
    std::vector<double> mag2(401, 0.0), ph2(401, 0.0);
    mag2[100] = 1.0;
    // Detection 0 gives the RMS level: 15.61 / √2 ≈ 11.04.
    ASSERT_TRUE(Integrator::Convert(0, 4, 400.0, 0, mag2, ph2, rms, 1.0, 0));
    EXPECT_NEAR(rms, 11.04, 0.005);
}

TEST(DspIntegrator, ConversionsByTable)
{
    struct Case { int from, to; double expect; double phaseShift; };
    const double w = 2 * std::numbers::pi * 100; // line 100 at 100 Hz
    // The unit codes, from the comments below, are 0 g, 2 m/s2, 4 mm/s, 6 in/s, 7 um, 17 N and 18
    // lbf. For g to um, 9.80665 / 628.3² · 1e6 ≈ 24.84 um. Only the size of the phase shift is
    // checked.
    const Case cases[] = {
        {2, 0, 1.0 / 9.80665, 0},           // m/s2 -> g
        {0, 7, 9.80665 / (w * w) * 1e6, 180}, // g -> um, two integrations
        {4, 0, 1e-3 * w / 9.80665, 90},     // mm/s -> g, differentiation
        {18, 17, 4.4482216152605, 0},       // lbf -> N
        {6, 4, 25.4, 0},                    // in/s -> mm/s
    };
    for (const auto& c : cases) {
        std::vector<double> mag(401, 0.0), ph(401, 0.0);
        mag[100] = 1.0;
        double out = 0.0;
        ASSERT_TRUE(Integrator::Convert(c.from, c.to, 400.0, 1, mag, ph, out, 1.0, 0)) << c.from << "->" << c.to;
        EXPECT_NEAR(mag[100] / c.expect, 1.0, 1e-12) << c.from << "->" << c.to;
        EXPECT_NEAR(std::abs(ph[100]), c.phaseShift, 1e-9) << c.from << "->" << c.to;
    }
}

TEST(DspIntegrator, CutOffLinesAndRefusals)
{
    std::vector<double> mag(401, 1.0), ph(401, 10.0);
    double out = 0.0;
    ASSERT_TRUE(Integrator::Convert(0, 4, 400.0, 1, mag, ph, out, 1.0, 5));
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(mag[j], 0.0);
    EXPECT_GT(mag[5], 0.0);

    std::vector<double> keep(401, 1.0), kph(401, 0.0);
    EXPECT_FALSE(Integrator::Convert(0, 17, 400.0, 1, keep, kph, out, 1.0, 0)); // g -> N
    EXPECT_FALSE(Integrator::Convert(0, 99, 400.0, 1, keep, kph, out, 1.0, 0)); // unknown
    EXPECT_FALSE(Integrator::Convert(0, 4, 0.0, 1, keep, kph, out, 1.0, 0));    // no span
    EXPECT_FALSE(Integrator::Convert(0, 4, 400.0, 9, keep, kph, out, 1.0, 0));  // detection
    // No refused call alters the input arrays.
    EXPECT_EQ(keep, std::vector<double>(401, 1.0));
}

TEST(DspFwdFFT, FixedPointInterfaceKeepsSmallHighLines)
{
    const int n = 1024;
    const auto tone = Tone(n, 100, 1.0, 0.0);
    QXLib::Array<QXFixPnt32> x(n);
    for (int i = 0; i < n; ++i)
        x[i].SetFromDouble(tone[i] + 1e-4 * std::cos(2 * std::numbers::pi * 390 * i / n), 15);
    FwdFFT fft;
    QXLib::Array<QXFixPnt32> mag, ph;
    EXPECT_FALSE(fft.GetMagnitude(mag)); // nothing transformed yet
    ASSERT_TRUE(fft.DoFFT(x, 0, n));
    ASSERT_TRUE(fft.GetMagnitude(mag));
    ASSERT_TRUE(fft.GetPhase(ph));
    ASSERT_EQ(mag.GetNumElements(), 401);
    ASSERT_EQ(ph.GetNumElements(), 401);
    EXPECT_NEAR(mag[100].ToDouble(), 1.0, 1e-3);
    EXPECT_NEAR(mag[390].ToDouble(), 1e-4, 2e-5); // below one unit at shift 15
    EXPECT_FALSE(fft.DoFFT(x, 0, 2048));         // fewer samples than asked for

    QXDsp::Integrator integ;
    double out = 0.0;
    ASSERT_TRUE(integ.IntegrateFFT(0, 4, 400.0, 1, mag, ph, out, 1.0, 2));
    EXPECT_NEAR(mag[100].ToDouble(), 15.61, 0.02);
    QXLib::Array<QXFixPnt32> shortPh(3);
    // A 3-element phase array does not match the 401 magnitudes and is refused.
    EXPECT_FALSE(integ.IntegrateFFT(0, 4, 400.0, 1, mag, shortPh, out, 1.0, 2));
}
