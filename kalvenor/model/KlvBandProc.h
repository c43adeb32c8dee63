#pragma once
// KlvBandProc: one acquired spectrum reduced to one level per band of an acceptance-check
// setup: A/B/C weighting, a band in Hz or in orders of the running speed cut out with
// fractional edge bins, integration in the frequency domain, unit and detection scaling,
// peak or overall, and dB.
//
// A band that cannot be extracted (no spectrum, an order band without a running speed,
// reversed edges, edges wholly outside 0 .. FMax) yields the missing number (NaN), which
// grades as no grade. Edges partly outside are clamped to the stored bins.

#include <vector>

#include "QXAqeTypes.h"
#include "QXLibBuf.h"

namespace QXKlv {
class Setup;
}

class KlvBandProc {
public:
    // The setup is not owned and must outlive this object.
    explicit KlvBandProc(const QXKlv::Setup* pSetup);
    KlvBandProc(const KlvBandProc& other);
    virtual ~KlvBandProc();
    virtual KlvBandProc& operator=(const KlvBandProc& other);

    // Stores bin i = raw[i] x scale, FMax (the frequency of the last bin) and the detection,
    // then applies the setup's weighting.
    virtual void AddSpectrum(const QXLib::Array<unsigned long>& raw, double scale, double fMax,
                             QXAqe::Detection detection);
    // Level of band b in the band's units and detection (or dB); NaN when it has none.
    virtual double Calc(int band);
    // The whole spectrum in the given units and its overall level; on failure both are left
    // as they are and the result is false.
    virtual bool GetSpectrumOverall(QXAqe::MeasUnits units, QXLib::Array<double>& out, double& overall);

    virtual double GetDetectionScaling(int band);
    virtual double GetBandDbReference(int band);
    virtual QXAqe::MeasUnits GetBandLevelUnits(int band);

    virtual void ApplyWeighting();
    virtual void ApplyWeightingA();
    virtual void ApplyWeightingB();
    virtual void ApplyWeightingC();

    // Edges in Hz (or negative: orders); NaN when the band cannot be extracted.
    virtual double GetPeak(double fMin, double fMax, int numIntegrations);
    virtual double GetOverall(double fMin, double fMax, int numIntegrations);
    virtual bool ExtractBand(QXLib::Array<double>& out, int numIntegrations, double fMin, double fMax);

    // Weighting factors on amplitudes (the square root of the standard's power form), 1 at
    // 1 kHz: A at 100 Hz is -19.14 dB.
    static double WeightingA(double f);
    static double WeightingB(double f);
    static double WeightingC(double f);

    int GetNumBins() const { return static_cast<int>(m_adSpectrum.size()); }
    double GetBin(int i) const { return i >= 0 && i < GetNumBins() ? m_adSpectrum[static_cast<std::size_t>(i)] : 0.0; }
    double GetFMax() const { return m_dFMax; }

private:
    // The stored bins of a band (edges in Hz, or negative: orders) and what ExtractBand applies
    // to them.
    struct BandBins {
        int first = 0;
        int count = 0;
        double lowWeight = 1.0; // the edge bins' fractions
        double highWeight = 1.0;
        int integrations = 0;
        double mult = 0.0; // integration factor over the bin number
    };
    bool FindBand(double fMin, double fMax, int numIntegrations, BandBins& out) const;
    double BandValue(const BandBins& band, int k) const;
    void Weight(double (*factor)(double));
    int MatchIntegRow(int units) const;

    std::vector<double> m_adSpectrum;
    double m_dFMax = 0.0;
    const QXKlv::Setup* m_pSetup;
    QXAqe::Detection m_eDetection = QXAqe::eDetRms;
};
