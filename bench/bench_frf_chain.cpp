// The per-hit FRF chain at 6400 lines (16384-sample blocks) with a hammer and three responses,
// beside the bare transforms it is built on: four real FFTs of the same blocks.

#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

#include "AllocationCounter.h"
#include "FRFHitChain.h"
#include "FRFHitDetection.h"
#include "HitFixture.h"
#include "QXDspRealFft.h"

namespace {

constexpr int kLines = 6400;
constexpr int kResponses = 3;

void BM_BareFftwFourBlocks(benchmark::State& state)
{
    const int n = FRFHit::BlockSamples(kLines);
    const BenchHit hit(n, kResponses, n / 10);
    std::vector<std::complex<double>> out(static_cast<std::size_t>(n / 2 + 1));
    QXDsp::RealFft::ForwardInto(hit.force.data(), out.data(), n); // plan outside the loop
    for (auto _ : state) {
        QXDsp::RealFft::ForwardInto(hit.force.data(), out.data(), n);
        for (const std::vector<double>& y : hit.responses)
            QXDsp::RealFft::ForwardInto(y.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFftwFourBlocks)->Unit(benchmark::kMicrosecond);

void BM_FrfChainPerHit(benchmark::State& state)
{
    const int n = FRFHit::BlockSamples(kLines);
    FRFChainSettings s;
    s.nLines = kLines;
    s.nResponses = kResponses;
    s.nWindowMode = 1;
    s.dTriggerLevel = 10.0;
    FRFHitChain chain;
    if (!chain.Setup(s)) {
        state.SkipWithError("setup failed");
        return;
    }
    const BenchHit hit(n, kResponses, chain.GetPreTrigger());
    // Working copies of the target blocks: the chain windows them in place.
    std::vector<double> force(hit.force);
    std::vector<std::vector<double>> responses(hit.responses);
    double* r[kResponses] = {responses[0].data(), responses[1].data(), responses[2].data()};

    chain.ProcessHit(force.data(), r); // first hit outside the loop finds the coefficient
    long allocations = 0;
    long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        force = hit.force;
        for (int k = 0; k < kResponses; ++k)
            responses[k] = hit.responses[k];
        const long before = BenchAlloc::Count();
        state.ResumeTiming();

        const int trigger = FRFHit::FindTrigger(force.data(), n, s.dTriggerLevel);
        benchmark::DoNotOptimize(trigger);
        const FRFHitChain::HitStatus status = chain.ProcessHit(force.data(), r);
        benchmark::DoNotOptimize(status);

        state.PauseTiming();
        allocations += BenchAlloc::Count() - before;
        ++hits;
        state.ResumeTiming();
    }
    state.counters["allocs_per_hit"] = hits ? static_cast<double>(allocations) / hits : 0.0;
    state.counters["averages"] = chain.GetAverages();
}
BENCHMARK(BM_FrfChainPerHit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
