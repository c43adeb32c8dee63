// Runs the FRF chain on a recording so its results can be compared with an outside reference.
//
//   tool_frf_raw INPUT.f32 OUTPUT_PREFIX LINES RESPONSES TRIGGER [WINDOW_MODE]
//
// INPUT: raw little-endian float32 samples of 1 + RESPONSES interleaved inputs, the hammer
// first, in engineering units. Every hit (force rising through TRIGGER, after the previous
// target block) is cut with the usual pre-trigger into a target block of int(LINES x 2.56)
// samples and averaged. WINDOW_MODE is 1 force-exponential (default) or 0 uniform. Writes
// OUTPUT_PREFIX_mag.f64, _phase.f64 (degrees) and _coh.f64: raw little-endian float64, the
// LINES + 1 points of response 0, then of response 1, and so on. Prints the hit statuses and
// the chain's time per hit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FRFHitChain.h"
#include "FRFHitDetection.h"

namespace {

bool WriteDoubles(const std::string& path, const std::vector<double>& values)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::cerr << "usage: " << argv[0] << " INPUT.f32 OUTPUT_PREFIX LINES RESPONSES TRIGGER [WINDOW_MODE]\n";
        return 2;
    }
    FRFChainSettings s;
    s.nLines = std::atoi(argv[3]);
    s.nResponses = std::atoi(argv[4]);
    s.dTriggerLevel = std::atof(argv[5]);
    s.nWindowMode = argc > 6 ? std::atoi(argv[6]) : 1;
    FRFHitChain chain;
    if (s.nResponses < 1 || s.nResponses > FRFEstimator::k_nMaxResponses || !chain.Setup(s)) {
        std::cerr << "lines must give a block of 256 to 16384 samples, responses 1 to 3\n";
        return 2;
    }

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const int inputs = 1 + s.nResponses;
    std::vector<float> raw;
    {
        float frame[4];
        while (in.read(reinterpret_cast<char*>(frame), static_cast<std::streamsize>(inputs * sizeof(float))))
            raw.insert(raw.end(), frame, frame + inputs);
    }
    const long frames = static_cast<long>(raw.size()) / inputs;
    std::vector<double> force(frames);
    std::vector<std::vector<double>> responses(static_cast<std::size_t>(s.nResponses), std::vector<double>(frames));
    for (long i = 0; i < frames; ++i) {
        force[i] = raw[i * inputs];
        for (int r = 0; r < s.nResponses; ++r)
            responses[r][i] = raw[i * inputs + 1 + r];
    }

    const int n = chain.GetBlockSamples();
    const int pre = chain.GetPreTrigger();
    std::vector<double> blockForce(n);
    std::vector<std::vector<double>> blockResponses(static_cast<std::size_t>(s.nResponses), std::vector<double>(n));
    double* r[FRFEstimator::k_nMaxResponses] = {};
    for (int k = 0; k < s.nResponses; ++k)
        r[k] = blockResponses[k].data();

    static const char* const kStatus[] = {"accepted", "force over range", "response over range", "double hit",
                                          "transform failed"};
    long pos = 0;
    double chainSeconds = 0.0; // the chain's own work per hit, without reading and cutting
    int hits = 0;
    while (pos < frames) {
        const int t = FRFHit::FindTrigger(force.data() + pos, static_cast<int>(std::min<long>(frames - pos, 1L << 30)),
                                          s.dTriggerLevel);
        if (t < 0)
            break;
        const long start = pos + t - pre;
        if (start + n > frames)
            break;
        for (int i = 0; i < n; ++i) {
            const long j = start + i;
            blockForce[i] = j >= 0 ? force[j] : 0.0;
            for (int k = 0; k < s.nResponses; ++k)
                blockResponses[k][i] = j >= 0 ? responses[k][j] : 0.0;
        }
        const auto started = std::chrono::steady_clock::now();
        const FRFHitChain::HitStatus status = chain.ProcessHit(blockForce.data(), r);
        chainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++hits;
        std::printf("hit at sample %ld: %s\n", pos + t, kStatus[status]);
        pos = start + n;
    }
    if (chain.GetAverages() == 0) {
        std::cerr << "no hit accepted\n";
        return 1;
    }
    std::vector<double> mag, phase, coh;
    for (int k = 0; k < s.nResponses; ++k) {
        const FRFHitChain::Result& res = chain.GetResult(k);
        mag.insert(mag.end(), res.magnitude.begin(), res.magnitude.end());
        phase.insert(phase.end(), res.phase.begin(), res.phase.end());
        coh.insert(coh.end(), res.coherence.begin(), res.coherence.end());
    }
    const std::string prefix = argv[2];
    if (!WriteDoubles(prefix + "_mag.f64", mag) || !WriteDoubles(prefix + "_phase.f64", phase) ||
        !WriteDoubles(prefix + "_coh.f64", coh)) {
        std::cerr << "cannot write the results\n";
        return 1;
    }
    std::printf("%d averages, %d points per response\n", chain.GetAverages(), chain.GetNumPoints());
    std::printf("chain: %d hits, %.1f us per hit\n", hits, 1e6 * chainSeconds / hits);
    return 0;
}
