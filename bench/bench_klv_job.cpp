// The model's work for a large acceptance-check job: 50 triaxial locations, each direction's
// spectrum reduced to 8 bands (Hz and orders, overall and peak, integrated) and its envelope
// spectra to gE2 and gE3 bands, every level graded and stored, then the ".ccr" file saved.
// The spectra are made once; the timed loop is what the instrument does after acquisition.
// Beside it, the reduction alone and a plain scale-and-sum loop over the same bins.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "KlvBandProc.h"
#include "QXKlvResults.h"
#include "QXLibDevicePath.h"

namespace {

// 50 locations × 3 directions gives 150 measurements, and each has 10 bands, so a full job holds
// 1500 levels.
constexpr int k_nLocations = 50;
constexpr int k_nPlainBands = 8;
constexpr int k_aEnvBands[] = {2, 3}; // gE2, gE3
// The envelope bands follow the plain ones, so bands 8 and 9 are gE2 and gE3.
constexpr int k_nBands = k_nPlainBands + 2;
constexpr int k_nDirections = 3;
constexpr double k_dFMax = 1000.0;
constexpr double k_dEnvFMax = 1000.0;

// Builds the setup that all three benchmarks share: 8 plain bands, 2 envelope bands, three grade
// limits per band, and one running speed.
void MakeSetup(QXKlv::Setup& setup)
{
    setup.SetTriaxial();
    setup.SetNumLocations(k_nLocations);
    setup.SetNumBands(k_nBands);
    setup.SetNumGrades(3);
    // Negative edges are orders of the running speed, as the baseline converts them. With 1480
    // rpm, -0.8 becomes 0.8 × 1480 / 60 ≈ 19.7 Hz, and {-2.5, -10} spans about 61.7 to 246.7 Hz.
    const double edges[k_nPlainBands][2] = {{2, 10},    {10, 100},  {100, 300}, {300, 1000},
                                            {-0.8, -1.2}, {-1.8, -2.2}, {-2.5, -10}, {10, 1000}};
    for (int b = 0; b < k_nPlainBands; ++b) {
        setup.SetBandFMin(b, edges[b][0]);
        setup.SetBandFMax(b, edges[b][1]);
        setup.SetBandUnits(b, b % 2 == 0 ? 4 : 0); // mm/s (integrated) and g
        // Bands 2 and 5 take their largest bin; the others are reduced as a root sum of squares.
        if (b % 3 == 2)
            setup.SetBandPeak(b);
    }
    for (int e = 0; e < 2; ++e) {
        const int b = k_nPlainBands + e;
        setup.SetBandEnvBand(b, k_aEnvBands[e]);
        setup.SetBandFMin(b, 5.0);
        setup.SetBandFMax(b, 500.0);
        setup.SetBandUnits(b, 29);
    }
    // Every location, direction and band gets the limits 0.5, 1.0 and 1.5 for grades 0, 1 and 2.
    for (int row = 0; row < k_nLocations; ++row)
        for (int dir = 0; dir < k_nDirections; ++dir)
            for (int b = 0; b < k_nBands; ++b)
                for (int g = 0; g < 3; ++g)
                    setup.SetLimit(row, dir, g, b, 0.5 * (g + 1));
    setup.SetRunningSpeed(1480.0);
}

// Deterministic spectra of the engine's form: counts with one scaling.
QXLib::Array<unsigned long> MakeSpectrum(int lines, std::uint32_t seed)
{
    // Holds lines + 1 bins. A linear congruential step in unsigned 32-bit arithmetic wraps, so the
    // same seed always gives the same bins. Each bin is a noise count below 40000, and bins 0, 49,
    // 98 and so on get 2000000 more as peaks.
    QXLib::Array<unsigned long> bins;
    bins.SetNumElements(lines + 1);
    std::uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; i <= lines; ++i) {
        x = x * 1664525u + 1013904223u;
        bins[i] = (x >> 12) % 40000u + (i % 49 == 0 ? 2000000u : 0u);
    }
    return bins;
}

// A measurement's spectrum is at index meas. Its envelope spectra are at meas × 2 + e, with e 0
// for gE2 and 1 for gE3.
struct JobInput {
    std::vector<QXLib::Array<unsigned long>> spectra;    // per measurement
    std::vector<QXLib::Array<unsigned long>> envSpectra; // per measurement and envelope band
};

// Makes 150 spectra with seeds 0 to 149 and 300 envelope spectra with seeds 1000 to 1299. The
// seeds differ, so no two spectra repeat.
JobInput MakeInput(const QXKlv::Setup& setup)
{
    JobInput input;
    for (int meas = 0; meas < k_nLocations * k_nDirections; ++meas) {
        input.spectra.push_back(MakeSpectrum(setup.GetNumLines(), static_cast<std::uint32_t>(meas)));
        for (int e = 0; e < 2; ++e)
            input.envSpectra.push_back(MakeSpectrum(setup.GetEnvNumLines(), static_cast<std::uint32_t>(1000 + meas * 2 + e)));
    }
    return input;
}

// For each measurement, the plain bands are computed after its spectrum is added. Each envelope
// band is computed right after its own envelope spectrum is added, and each level is graded and
// stored.
void RunJob(QXKlv::Results& results, KlvBandProc& proc, const JobInput& input, const QXLib::Str& path)
{
    for (int meas = 0; meas < k_nLocations * k_nDirections; ++meas) {
        // Each count is scaled by 1e-6 over a span up to k_dFMax, with RMS detection.
        proc.AddSpectrum(input.spectra[static_cast<size_t>(meas)], 1e-6, k_dFMax, QXAqe::eDetRms);
        for (int b = 0; b < k_nPlainBands; ++b) {
            const double level = proc.Calc(b);
            results.SetResult(meas, b, level, results.CalcGrade(meas, b, level));
        }
        for (int e = 0; e < 2; ++e) {
            proc.AddSpectrum(input.envSpectra[static_cast<size_t>(meas * 2 + e)], 1e-6, k_dEnvFMax, QXAqe::eDetRms);
            const int b = k_nPlainBands + e;
            const double level = proc.Calc(b);
            results.SetResult(meas, b, level, results.CalcGrade(meas, b, level));
        }
        results.SetLocationRunningSpeed(meas, 1480.0);
    }
    // A failed save throws, which ends the benchmark run instead of timing a job that wrote
    // nothing.
    if (!results.SaveToFile(path, nullptr))
        throw std::runtime_error("results file not saved");
}

// The model's reduction alone: every measurement's spectra to its band levels.
void ReduceJob(KlvBandProc& proc, const JobInput& input, std::vector<double>& levels)
{
    std::size_t at = 0;
    for (int meas = 0; meas < k_nLocations * k_nDirections; ++meas) {
        proc.AddSpectrum(input.spectra[static_cast<size_t>(meas)], 1e-6, k_dFMax, QXAqe::eDetRms);
        for (int b = 0; b < k_nPlainBands; ++b)
            levels[at++] = proc.Calc(b);
        for (int e = 0; e < 2; ++e) {
            proc.AddSpectrum(input.envSpectra[static_cast<size_t>(meas * 2 + e)], 1e-6, k_dEnvFMax, QXAqe::eDetRms);
            levels[at++] = proc.Calc(k_nPlainBands + e);
        }
    }
}

// The setup and spectra are built once, outside the timed loop, so only the reduction is measured.
void BM_KlvReduction(benchmark::State& state)
{
    QXKlv::Setup setup;
    MakeSetup(setup);
    const JobInput input = MakeInput(setup);
    KlvBandProc proc(&setup);
    std::vector<double> levels(k_nLocations * k_nDirections * k_nBands);
    for (auto _ : state) {
        ReduceJob(proc, input, levels);
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KlvReduction)->Unit(benchmark::kMicrosecond);

// The baseline: the same bins of the same spectra, each scaled (by the count's scale and, in
// integrated bands, the integration's factor) and summed as squares, or its largest taken, in
// a plain loop; the bins and factors of each band are found before.
void BM_PlainScaleAndSum(benchmark::State& state)
{
    QXKlv::Setup setup;
    MakeSetup(setup);
    const JobInput input = MakeInput(setup);
    struct Band {
        int first, last;
        bool peak, envelope;
        std::vector<double> factor; // per bin of the band
    };
    std::vector<Band> bands;
    for (int b = 0; b < k_nBands; ++b) {
        const bool envelope = b >= k_nPlainBands;
        // With L lines there are L + 1 bins, and the bin spacing is fMax / L.
        const int bins = (envelope ? setup.GetEnvNumLines() : setup.GetNumLines()) + 1;
        const double df = (envelope ? k_dEnvFMax : k_dFMax) / (bins - 1);
        double lo = setup.GetBandFMin(b), hi = setup.GetBandFMax(b);
        if (lo < 0.0) {
            lo = -lo * 1480.0 / 60.0;
            hi = -hi * 1480.0 / 60.0;
        }
        // The first bin rounds down and the last rounds up, clamped to the spectrum. At a 2.5 Hz
        // spacing, the 2 to 10 Hz band gives bins 0 to 4.
        Band band{std::max(0, static_cast<int>(lo / df)), std::min(bins - 1, static_cast<int>(std::ceil(hi / df))),
                  setup.IsBandPeak(b), envelope, {}};
        const bool integrated = setup.GetBandUnits(b) == 4;
        for (int j = band.first; j <= band.last; ++j)
            band.factor.push_back(integrated && j >= 2 ? (bins - 1) / (2.0 * 3.141592653589793 * k_dFMax) / j : 1.0);
        bands.push_back(std::move(band));
    }
    std::vector<double> levels(k_nLocations * k_nDirections * k_nBands);
    for (auto _ : state) {
        std::size_t at = 0;
        for (int meas = 0; meas < k_nLocations * k_nDirections; ++meas) {
            for (const Band& band : bands) {
                const unsigned long* raw =
                    (band.envelope ? input.envSpectra[static_cast<size_t>(meas * 2 + (&band - &bands[k_nPlainBands]))]
                                   : input.spectra[static_cast<size_t>(meas)])
                        .GetBufferPtrRO();
                double sum = 0.0, peak = 0.0;
                for (int j = band.first; j <= band.last; ++j) {
                    const double v = static_cast<double>(raw[j]) * 1e-6 * band.factor[j - band.first];
                    sum += v * v;
                    // Counts and factors are never negative, so a peak starting at 0 is always the
                    // band's largest value.
                    peak = v > peak ? v : peak;
                }
                levels[at++] = band.peak ? peak : std::sqrt(sum);
            }
        }
        benchmark::DoNotOptimize(levels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainScaleAndSum)->Unit(benchmark::kMicrosecond);

// Times the whole job, including the file save, in a temporary device tree that is removed at the
// end.
void BM_KlvJob(benchmark::State& state)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "qx_bench_klv_job";
    // Leftovers from an earlier run are cleared first, so the size measured at the end belongs to
    // this run's file.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Internal Disk" / "System");
    std::filesystem::create_directories(root / "Internal Disk" / "Kalv" / "Saved");
    // The device paths used below resolve under this folder; the size read at the end relies on
    // that.
    QXLib::DeviceRoot::Set(root);

    QXKlv::Setup setup;
    MakeSetup(setup);
    const JobInput input = MakeInput(setup);
    QXKlv::Results results(L"\\Internal Disk\\Analyser\\Kalv");
    results.SetSetup(setup);
    results.SetRunningSpeed(1480.0);
    KlvBandProc proc(&results);
    const QXLib::Str path = L"\\Internal Disk\\Kalv\\Saved\\Bench.ccr";
    // Each iteration writes the same file again.
    for (auto _ : state)
        RunJob(results, proc, input, path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(root / "Internal Disk" / "Kalv" / "Saved" / "Bench.ccr"));
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_KlvJob)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
