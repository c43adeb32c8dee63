#pragma once
// KlvAcqPlan: the acquisitions of one location: one KlvAcqParams per direction and per
// envelope class the setup's bands use, in the engine's order (for a triaxial group the axes
// in turn, class 0 first), with filter, units, lines, averages, Fmax and trigger taken from
// the setup and the common settings.

#include "QXAqeParams.h"
#include "QXKlvSetup.h"
#include "QXLibBuf.h"
#include "QXLibSmartPtr.h"

class KlvTachoTrigger;

class KlvAcqPlan {
public:
    using ParamsArray = QXLib::Array<QXLib::SmartPtr<QXAqe::Params>>;
    static constexpr double k_dMaxAcqTimeS = 3600.0;
    static constexpr double k_dTachoHysteresisV = 1.25;

    // pTrigger finds the tachometer trigger level when a speed measurement is set; without
    // one the fixed level of the common settings is used.
    KlvAcqPlan(const QXKlv::Setup& setup, KlvTachoTrigger* pTrigger);

    // Fills arrParams for the setup-wide measurement index nMeasIdx (the whole triaxial group
    // in triaxial mode; one default acquisition carrying the index for a process row);
    // true when it holds at least one acquisition.
    bool Create(int nMeasIdx, ParamsArray& arrParams);
    // Appends the acquisitions of one direction; false when the setup has no bands or an
    // acquisition cannot be made.
    bool SetupDirection(int nMeasIdx, ParamsArray& arrParams);

    // The measurement index that position nIdx of a triaxial group is stored under.
    static int GetTriaxMeasIndex(int nIdx, int nSequence);
    // The high-pass filter code for the lowest band frequency of an envelope class.
    static int ChooseHighPassFilter(double fFltMin, int nEnvBand);

private:
    int IcpPowering() const;
    void SetupTrigger(QXAqe::Params& params);

    const QXKlv::Setup& m_setup;
    KlvTachoTrigger* m_pTrigger;
};
