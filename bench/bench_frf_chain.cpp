// The per-hit FRF chain at 6400 lines (16384-sample blocks) with a hammer and three responses,
// beside the bare transforms it is built on: four real FFTs of the same blocks, with the plans
// the chain uses (aligned) and, for comparison, with FFTW's unaligned plan.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <complex>
#include <vector>

#include "AllocationCounter.h"
#include "FRFHitChain.h"
#include "FRFHitDetection.h"
#include "HitFixture.h"
#include "QXDspAlignedArray.h"
#include "QXDspRealFft.h"

namespace {

constexpr int kLines = 6400;
constexpr int kResponses = 3;

// Four transforms of the hit's blocks from aligned storage into aligned storage: the same
// plans the chain runs.
void BM_BareFftwFourBlocks(benchmark::State& state)
{
    const int n = FRFHit::BlockSamples(kLines);
    const BenchHit hit(n, kResponses, n / 10);
    std::vector<QXDsp::AlignedArray<double>> blocks;
    blocks.emplace_back(hit.force.size());
    std::copy(hit.force.begin(), hit.force.end(), blocks.back().data());
    for (const std::vector<double>& y : hit.responses) {
        blocks.emplace_back(y.size());
        std::copy(y.begin(), y.end(), blocks.back().data());
    }
    QXDsp::AlignedArray<std::complex<double>> out(static_cast<std::size_t>(n / 2 + 1));
    QXDsp::RealFft::ForwardInto(blocks[0].data(), out.data(), n); // plan outside the loop
    for (auto _ : state) {
        for (const QXDsp::AlignedArray<double>& x : blocks)
            QXDsp::RealFft::ForwardInto(x.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFftwFourBlocks)->Unit(benchmark::kMicrosecond);

// The same four transforms on arrays off FFTW's alignment: its unaligned plan, as the chain
// used before its buffers were aligned.
void BM_BareFftwFourBlocksUnaligned(benchmark::State& state)
{
    const int n = FRFHit::BlockSamples(kLines);
    const BenchHit hit(n, kResponses, n / 10);
    std::vector<double> in(static_cast<std::size_t>(n) + 1);
    std::vector<std::complex<double>> out(static_cast<std::size_t>(n / 2 + 1));
    std::vector<const std::vector<double>*> blocks{&hit.force};
    for (const std::vector<double>& y : hit.responses)
        blocks.push_back(&y);
    QXDsp::RealFft::ForwardInto(in.data() + 1, out.data(), n);
    for (auto _ : state) {
        for (const std::vector<double>* x : blocks) {
            std::copy(x->begin(), x->end(), in.begin() + 1);
            QXDsp::RealFft::ForwardInto(in.data() + 1, out.data(), n);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFftwFourBlocksUnaligned)->Unit(benchmark::kMicrosecond);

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
