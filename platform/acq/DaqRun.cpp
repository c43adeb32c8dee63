/*
 * Simulates an acquisition run. For each valid input channel it renders one block in millivolts
 * from the channel's simulated source, adds sensor noise, bias and fault effects, then quantizes
 * it to counts against the channel's range. The constructor makes the first valid channel the
 * pacing channel and sets up structure models and WAV readers. Render fills each channel's Block
 * for a block index, and DueTick gives the tick at which that block is due. Structure sources keep
 * their position between calls, so blocks rendered in rising order need no recomputation.
 */
#include "DaqRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double k_dG = 9.80665;
constexpr double k_dOpenBiasV = 24.0;     // the current source's compliance with no sensor
constexpr double k_dShortedBiasV = 0.0;
constexpr double k_dClipDriveMv = 200000.0; // past every range
// Structure catch-up longer than this restarts it at rest (a reader that fell far behind).
constexpr std::int64_t k_nMaxCatchUpSamples = 1 << 22;

} // namespace

DaqRun::DaqRun(const DaqSimulation& sim, const DataAcquisition::ChannelSetup (&setups)[DataAcquisition::k_nNumInputs],
               std::uint64_t startTick, double settleMs)
    : m_sim(sim), m_nStartTick(startTick), m_dSettleMs(settleMs)
{
    for (int ch = 0; ch < DataAcquisition::k_nNumInputs; ++ch) {
        m_setups[ch] = setups[ch];
        if (!setups[ch].bValid)
            continue;
        // The first valid channel sets the block length: 1024 samples at 2560 Hz give 400 ms.
        if (m_nPaceChannel < 0) {
            m_nPaceChannel = ch;
            m_dBlockMs = 1000.0 * setups[ch].BlockSamples() / setups[ch].SampleRate();
        }
        const DaqSimulation::Input& in = sim.astInputs[static_cast<std::size_t>(ch)];
        if (in.eSource == DaqSimulation::eSourceStructure)
            m_apStructure[ch] = std::make_unique<DaqStructure>(sim.astModes, setups[ch].SampleRate());
        if (in.eSource == DaqSimulation::eSourceWav) {
            auto wav = std::make_unique<QXLib::WavReader>();
            // A WAV reader is kept only when it opens, has the chosen channel and holds frames;
            // otherwise that channel renders zeros.
            if (wav->Open(in.strWavPath.c_str()) && in.nWavChannel < wav->GetNumChannels() && wav->GetNumFrames() > 0)
                m_apWav[ch] = std::move(wav);
        }
    }
}

double DaqRun::DueTick(int index) const
{
    // Example: start tick 1000, settle 50 and 400 ms blocks make block 0 due at 1450 and block 1
    // at 1850.
    return static_cast<double>(m_nStartTick) + m_dSettleMs + (index + 1) * m_dBlockMs;
}

// An open-sensor fault wins over a short, and either replaces the configured bias.
double DaqRun::BiasVolts(const DaqSimulation& sim, int ch)
{
    const std::uint32_t bit = 1u << ch;
    if (sim.stFaults.nIcpOpenMask & bit)
        return k_dOpenBiasV;
    if (sim.stFaults.nIcpShortMask & bit)
        return k_dShortedBiasV;
    return sim.astInputs[static_cast<std::size_t>(ch)].dBiasV;
}

// The factor from SI units (m/s², m/s, m) to the display unit, such as 1/0.0254 for inches.
// Acceleration with an unknown display unit uses g for eXducerAcc and m/s² otherwise.
double DaqRun::EuPerSi(const DataAcquisition::ChannelSetup& s)
{
    using D = DataAcquisition;
    switch (s.nXducer) {
    case D::eXducerAcc:
    case D::eXducerAccelms2:
        switch (s.nDisplay) {
        case D::eDisplayMMS2: return 1000.0;
        case D::eDisplayINS2: return 1.0 / 0.0254;
        case D::eDisplayMS2: return 1.0;
        case D::eDisplayG: return 1.0 / k_dG;
        default: return s.nXducer == D::eXducerAcc ? 1.0 / k_dG : 1.0;
        }
    case D::eXducerVel: return s.nDisplay == D::eDisplayINS ? 1.0 / 0.0254 : 1000.0;
    case D::eXducerDisp:
        // Mils give 1/2.54e-5, mm give 1000, and any other display unit gives 1e6 per metre.
        return s.nDisplay == D::eDisplayMILS ? 1.0 / 2.54e-5 : s.nDisplay == D::eDisplayMM ? 1000.0 : 1e6;
    default: return 1.0;
    }
}

void DaqRun::RenderSignalMv(int ch, double t0, int n, std::int64_t firstSample, std::vector<double>& mv)
{
    const DataAcquisition::ChannelSetup& s = m_setups[ch];
    const DaqSimulation::Input& in = m_sim.astInputs[static_cast<std::size_t>(ch)];
    const double fs = s.SampleRate();
    mv.assign(static_cast<std::size_t>(n), 0.0);
    // Bias coupling renders only the constant bias voltage, in mV.
    if (s.nCoupling == DataAcquisition::eCouplingBias) {
        std::fill(mv.begin(), mv.end(), BiasVolts(m_sim, ch) * 1000.0);
        return;
    }
    std::vector<double> eu(static_cast<std::size_t>(n), 0.0);
    // The T input always renders the tachometer, whatever source its input names.
    const DaqSimulation::Source source = s.nInput == DataAcquisition::eInputT ? DaqSimulation::eSourceTacho : in.eSource;
    switch (source) {
    case DaqSimulation::eSourceHammer:
        for (int i = 0; i < n; ++i)
            eu[i] = DaqSources::HammerForce(m_sim.stHammer, t0 + i / fs);
        break;
    case DaqSimulation::eSourceStructure: {
        DaqStructure& st = *m_apStructure[ch];
        std::int64_t& at = m_anStructureSample[ch];
        // The structure is run sample by sample from its saved position. A request before that
        // position, or more than 1<<22 samples past it, restarts from rest: firstSample 10,000,000
        // with the position at 0 restarts at 5,805,696.
        if (firstSample < at || firstSample - at > k_nMaxCatchUpSamples) {
            st.Reset();
            at = std::max<std::int64_t>(0, firstSample - k_nMaxCatchUpSamples);
        }
        std::vector<double> force;
        for (; at < firstSample + n;) {
            // The structure runs in chunks of at most 65536 samples.
            const int chunk = static_cast<int>(std::min<std::int64_t>(firstSample + n - at, 65536));
            force.resize(static_cast<std::size_t>(chunk));
            for (int i = 0; i < chunk; ++i)
                force[i] = DaqSources::HammerForce(m_sim.stHammer, static_cast<double>(at + i) / fs);
            std::vector<double> out(static_cast<std::size_t>(chunk));
            // Only the output matching the transducer type is filled; the other two are null.
            double* accel = s.nXducer == DataAcquisition::eXducerVel || s.nXducer == DataAcquisition::eXducerDisp ? nullptr : out.data();
            st.Run(force.data(), chunk, accel, s.nXducer == DataAcquisition::eXducerVel ? out.data() : nullptr,
                   s.nXducer == DataAcquisition::eXducerDisp ? out.data() : nullptr);
            for (int i = 0; i < chunk; ++i) {
                // Samples before firstSample only advance the model and are dropped.
                const std::int64_t k = at + i - firstSample;
                if (k >= 0)
                    eu[static_cast<std::size_t>(k)] = out[i] * in.dGain * EuPerSi(s);
            }
            at += chunk;
        }
        break;
    }
    case DaqSimulation::eSourceNoise:
        DaqSources::AddBandNoise(m_sim.stNoise, m_sim.nSeed, ch, t0, fs, n, eu.data());
        break;
    case DaqSimulation::eSourceMachine: {
        const std::vector<double> a = m_sim.stMachine.Render(in.nMachineAxis, fs, n, t0);
        for (int i = 0; i < n; ++i)
            eu[i] = a[i] * in.dGain * EuPerSi(s);
        break;
    }
    case DaqSimulation::eSourceTacho:
        if (!m_sim.stFaults.bNoTacho) {
            for (int i = 0; i < n; ++i)
                eu[i] = DaqSources::TachoVolts(m_sim.stTacho, m_sim.stMachine.dRpm, m_sim.nSeed, t0 + i / fs);
        }
        break;
    case DaqSimulation::eSourceWav:
        if (QXLib::WavReader* wav = m_apWav[ch].get()) {
            // Linear interpolation onto the channel's rate; the recording repeats.
            const double rate = wav->GetSampleRate();
            const std::int64_t frames = wav->GetNumFrames();
            for (int i = 0; i < n; ++i) {
                // Example: with a recording at 8000 Hz and fs 16000, every other sample falls
                // halfway and averages two frames; k % frames wraps to the start.
                const double pos = (t0 + i / fs) * rate;
                const auto k = static_cast<std::int64_t>(std::floor(pos));
                std::int16_t two[2] = {0, 0};
                wav->Read(in.nWavChannel, k % frames, 1, &two[0]);
                wav->Read(in.nWavChannel, (k + 1) % frames, 1, &two[1]);
                const double frac = pos - static_cast<double>(k);
                eu[i] = ((1.0 - frac) * two[0] + frac * two[1]) / 32768.0 * in.dWavFullScale;
            }
        }
        break;
    case DaqSimulation::eSourceNone:
        break;
    }
    if (source == in.eSource) // the noise of the input's own sensor, not of a tachometer on T
        DaqSources::AddWhiteNoise(m_sim.nSeed, ch, firstSample, n, in.dNoiseRms, eu.data());
    // A positive per-input sensitivity overrides the setup's sensitivity.
    const double sensitivity = in.dSensitivity > 0.0 ? in.dSensitivity : s.dSensitivity;
    // DC coupling passes a sensor's bias; the tachometer's pulses have none.
    const bool dc = (s.nCoupling == DataAcquisition::eCouplingDC || s.nCoupling == DataAcquisition::eCouplingDCOnly) &&
                    source != DaqSimulation::eSourceTacho;
    const double dcMv = dc ? BiasVolts(m_sim, ch) * 1000.0 : 0.0;
    // The clip fault adds a 200 V, 50 Hz sine, which drives the signal past every range.
    const bool clip = (m_sim.stFaults.nClipMask >> ch) & 1u;
    for (int i = 0; i < n; ++i) {
        mv[i] = eu[i] * sensitivity + dcMv;
        if (clip)
            mv[i] += k_dClipDriveMv * std::sin(2.0 * std::numbers::pi * 50.0 * (t0 + i / fs));
    }
}

void DaqRun::Render(int index, const int (&rangesMv)[DataAcquisition::k_nNumInputs])
{
    // Without a valid channel nothing is rendered and m_nRendered stays as it was.
    if (m_nPaceChannel < 0)
        return;
    // All channels share the block's start time in seconds.
    const double t0 = index * m_dBlockMs / 1000.0;
    std::vector<double> mv;
    for (int ch = 0; ch < DataAcquisition::k_nNumInputs; ++ch) {
        Block& b = m_blocks[ch];
        const DataAcquisition::ChannelSetup& s = m_setups[ch];
        if (!s.bValid) {
            b = Block{};
            continue;
        }
        const int n = s.BlockSamples();
        const auto firstSample = static_cast<std::int64_t>(std::llround(t0 * s.SampleRate()));
        RenderSignalMv(ch, t0, n, firstSample, mv);
        const double range = rangesMv[ch];
        const double fullScale = DataAcquisition::k_nFullScaleCount;
        b.anCounts.resize(static_cast<std::size_t>(n));
        b.bClipped = false;
        b.dPeakMv = 0.0;
        std::int32_t lo = 0, hi = 0;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(mv[i])) // a simulation built in code with impossible values
                mv[i] = 0.0;
            b.dPeakMv = std::max(b.dPeakMv, std::fabs(mv[i]));
            // The block counts as clipped once |mv| reaches the range; its counts are clamped to
            // plus or minus full scale.
            if (std::fabs(mv[i]) >= range)
                b.bClipped = true;
            // Example: 250 mV in a 1000 mV range gives round(0.25 times full scale) counts.
            const double c = std::clamp(std::round(mv[i] / range * fullScale), -fullScale, fullScale);
            b.anCounts[i] = static_cast<std::int32_t>(c);
            lo = i == 0 ? b.anCounts[i] : std::min(lo, b.anCounts[i]);
            hi = i == 0 ? b.anCounts[i] : std::max(hi, b.anCounts[i]);
        }
        // The minimum and maximum volts come from the clamped counts, not from the raw millivolts.
        const double vPerCount = range / fullScale / 1000.0;
        b.dMinV = lo * vPerCount;
        b.dMaxV = hi * vPerCount;
        // The per-count scale uses the setup's sensitivity, not the per-input override.
        b.dScale = range / (s.dSensitivity * fullScale);
    }
    // The index of the last block rendered.
    m_nRendered = index;
}
