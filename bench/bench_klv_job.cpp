// The model's work for a large acceptance-check job: 50 triaxial locations, each direction's
// spectrum reduced to 8 bands (Hz and orders, overall and peak, integrated) and its envelope
// spectra to gE2 and gE3 bands, every level graded and stored, then the ".ccr" file saved.
// The spectra are made once; the timed loop is what the instrument does after acquisition.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "KlvBandProc.h"
#include "QXKlvResults.h"
#include "QXLibDevicePath.h"

namespace {

constexpr int k_nLocations = 50;
constexpr int k_nPlainBands = 8;
constexpr int k_aEnvBands[] = {2, 3}; // gE2, gE3
constexpr int k_nBands = k_nPlainBands + 2;
constexpr int k_nDirections = 3;
constexpr double k_dFMax = 1000.0;
constexpr double k_dEnvFMax = 1000.0;

void MakeSetup(QXKlv::Setup& setup)
{
    setup.SetTriaxial();
    setup.SetNumLocations(k_nLocations);
    setup.SetNumBands(k_nBands);
    setup.SetNumGrades(3);
    const double edges[k_nPlainBands][2] = {{2, 10},    {10, 100},  {100, 300}, {300, 1000},
                                            {-0.8, -1.2}, {-1.8, -2.2}, {-2.5, -10}, {10, 1000}};
    for (int b = 0; b < k_nPlainBands; ++b) {
        setup.SetBandFMin(b, edges[b][0]);
        setup.SetBandFMax(b, edges[b][1]);
        setup.SetBandUnits(b, b % 2 == 0 ? 4 : 0); // mm/s (integrated) and g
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
    QXLib::Array<unsigned long> bins;
    bins.SetNumElements(lines + 1);
    std::uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; i <= lines; ++i) {
        x = x * 1664525u + 1013904223u;
        bins[i] = (x >> 12) % 40000u + (i % 49 == 0 ? 2000000u : 0u);
    }
    return bins;
}

struct JobInput {
    std::vector<QXLib::Array<unsigned long>> spectra;    // per measurement
    std::vector<QXLib::Array<unsigned long>> envSpectra; // per measurement and envelope band
};

void RunJob(QXKlv::Results& results, KlvBandProc& proc, const JobInput& input, const QXLib::Str& path)
{
    for (int meas = 0; meas < k_nLocations * k_nDirections; ++meas) {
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
    if (!results.SaveToFile(path, nullptr))
        throw std::runtime_error("results file not saved");
}

void BM_KlvJob(benchmark::State& state)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "qx_bench_klv_job";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Internal Disk" / "System");
    std::filesystem::create_directories(root / "Internal Disk" / "Kalv" / "Saved");
    QXLib::DeviceRoot::Set(root);

    QXKlv::Setup setup;
    MakeSetup(setup);
    JobInput input;
    for (int meas = 0; meas < k_nLocations * k_nDirections; ++meas) {
        input.spectra.push_back(MakeSpectrum(setup.GetNumLines(), static_cast<std::uint32_t>(meas)));
        for (int e = 0; e < 2; ++e)
            input.envSpectra.push_back(MakeSpectrum(setup.GetEnvNumLines(), static_cast<std::uint32_t>(1000 + meas * 2 + e)));
    }
    QXKlv::Results results(L"\\Internal Disk\\Analyser\\Kalv");
    results.SetSetup(setup);
    results.SetRunningSpeed(1480.0);
    KlvBandProc proc(&results);
    const QXLib::Str path = L"\\Internal Disk\\Kalv\\Saved\\Bench.ccr";
    for (auto _ : state)
        RunJob(results, proc, input, path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(root / "Internal Disk" / "Kalv" / "Saved" / "Bench.ccr"));
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_KlvJob)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
