#pragma once
// FRFMeasurement: one FRF measurement run, the only owner of the acquisition engine while the
// measuring page is open. It sets up the engine's channels, reads each block (or the emulation
// recording in its place) into the ring of blocks, finds the hits and runs them through the
// hit chain (the continuous chain block by block), takes the preview hits of the automatic
// set-up, and stores the results in the document. Every step reports what happened as a value
// (FRFBlockOutcome): the page draws and asks the user only after its lock is released, and
// tells the measurement the answer (AcceptHit, RejectHit). The results stay in doubles in the
// chain; their stored integer form is made once, by the chain, and is what the document and
// the file get.

#include <cstdint>
#include <vector>

#include "FRFBlockRing.h"
#include "FRFHitChain.h"
#include "QXLibBuf.h"
#include "QXLibStr.h"
#include "QXLibWavReader.h"

namespace FRFTool {

class FRFDoc;
class FRFParams;

// What one block did to the measurement.
struct FRFBlockOutcome {
    enum Kind {
        eNothing,           // no block, the first block of a run, or a dropped block
        eNoHit,             // no trigger yet (bRedrawLive: time to redraw the live traces)
        eCollecting,        // a hit waits for its later blocks
        eOverRange,         // the hit or block is over the range of input nInput
        eDoubleHit,         // the hit was dropped as a double hit
        eHitDropped,        // the hit could not be transformed
        eHitToAccept,       // manual acceptance: ask, then AcceptHit or RejectHit
        eHitAveraged,       // the hit is in the averages (bShowResults: time to show the FRF)
        eContinuousAveraged, // a continuous block is in the averages
        ePreviewHitSkipped, // a preview hit whose responses never rose
        ePreviewHit,        // a preview hit counted, more to come
        ePreviewComplete,   // the last preview hit: apply the automatic set-up
    };
    Kind kind = eNothing;
    int nInput = -1;
    bool bRedrawLive = false;
    bool bShowResults = false;
    bool bPreview = false; // the block was one of the preview's
};

class FRFMeasurement {
public:
    static constexpr int k_nPreviewHits = 3;
    // The preview's trigger level and range, in mV at the inputs.
    static constexpr double k_dPreviewTriggerMv = 20.0;
    static constexpr double k_dPreviewRange = 40000.0;

    // The document gets the results; doc may be null (results are then kept only here).
    FRFMeasurement(FRFParams& params, FRFDoc* doc);
    void SetDocument(FRFDoc* doc) { m_pDoc = doc; }

    enum ChannelSetup { eNoEngine, eChannelRefused, eChannelsSet };
    // The engine's channels, the ring and the chain for the parameters (with the preview's
    // wide ranges while the automatic set-up is still to be done). Unless every channel is
    // set, nothing should start.
    ChannelSetup SetupChannels();
    // A new run: clears the document's results and gives each physical input's range in mV.
    QXLib::Array<int> PrepareRun();

    // Reads the block the engine has ready and runs it through the ring and the chain.
    FRFBlockOutcome ProcessBlock();
    // After eHitToAccept: averages the prepared hit in; true when the FRF should be shown.
    // A hit not accepted is left out by doing nothing: the next hit prepares anew.
    bool AcceptHit();
    // The setup page's channel settings, to the engine at once (no measurement runs then).
    static void ApplyChannelSetup(const FRFParams& params, int channel);
    // Starts the averages again.
    void Restart();
    // After ePreviewComplete: chooses ranges, lines and window from the preview hits and
    // writes them into the parameters; returns the line that tells the user what was chosen.
    QXLib::Str ApplyAutoSetup();
    // Leaves the preview: the next run measures with the chosen set-up.
    void EndPreview();
    // A block went by unprocessed: a hit that waits for its later blocks is broken.
    void AbandonPendingHit() { m_ring.AbandonPendingHit(); }

    // Copies the stored form of the chain's latest FRF into the document.
    void StoreResults();
    // The exponential-window coefficient found, into the parameters (for the file).
    void KeepExpCoefficient();

    // The engine, for the page's status line.
    bool IsEngineLocked() const;
    double GetFrequencySpan() const;
    // The span the engine runs, else the parameters' maximum frequency.
    double GetSpanOrFmax() const;
    std::uint32_t GetIcpErrorInputs(bool& engine) const;

    const FRFHitChain& GetChain() const { return m_chain; }
    // The chain whose results the run stores: the hit chain, or the continuous one.
    const FRFHitChain& GetResultChain() const { return IsHammer() ? m_chain : m_continuous; }
    const FRFBlockRing& GetRing() const { return m_ring; }
    const QXLib::Array<double>& GetHammerTarget() const { return m_adHammerTarget; }
    const QXLib::Array<double>& GetResponseTarget(int r) const { return m_aadResponseTargets[r]; }
    // The averages of the chain the run measures with (the continuous one in continuous mode).
    int GetAveragesDone() const { return GetResultChain().GetAverages(); }
    bool IsPreview() const { return m_bPreview; }
    int GetPreviewHits() const { return m_nPreviewHits; }
    int GetFRFLines() const { return m_nFRFLines; }
    int GetNumResponses() const { return m_nResponses; }
    bool IsDataShown() const { return m_bDataShown; }
    void SetDataShown(bool shown) { m_bDataShown = shown; }

private:
    bool IsHammer() const;
    int RoleInput(int role) const;
    bool ReadBlock();
    // Replaces the engine's samples with the recording "\\frf.wav" (16-bit, one channel per
    // input, read on from where the last block ended and from its start again at its end).
    void ReadEmulationData(double scales[4]);
    void SetupChain();
    FRFBlockOutcome ProcessHammerBlock();
    FRFBlockOutcome ProcessHit();
    FRFBlockOutcome ProcessContinuousBlock();
    FRFBlockOutcome ProcessPreviewHit();
    FRFBlockOutcome OverRange(const FRFHitChain& chain, FRFHitChain::HitStatus status) const;

    FRFParams& m_params;
    FRFDoc* m_pDoc;
    int m_nResponses = 1;
    FRFBlockRing m_ring;
    QXLib::Array<double> m_adHammerTarget;
    QXLib::Array<double> m_aadResponseTargets[4];
    QXLib::Array<long> m_aanBlock[4];
    FRFHitChain m_chain;
    FRFHitChain m_continuous;
    int m_nPreviewHits = 0;
    int m_nBlocksProcessed = 0;
    bool m_bPreview = false;
    double m_dLargestForcePeak = 0.0;
    double m_dLargestResponsePeak = 0.0;
    int m_nRequiredSamples = 0;
    double m_dExpCoefficient = 0.0;
    int m_nFRFLines = 400;
    int m_nBlockLines = 400;
    int m_nInitialBlockCount = 0;
    bool m_bPhaseInverted = true;
    bool m_bDataShown = false;
    QXLib::WavReader m_wav;
    bool m_bEmulationOpen = false;
    std::int64_t m_nEmulationPosition = 0;
    std::vector<std::int16_t> m_anEmulation;
};

} // namespace FRFTool
