// The acquisition plan of a location: one acquisition per direction and per envelope class
// that the setup's bands use, with filters, units, lines, averages, Fmax and trigger from the
// setup and the common settings.

#include "AutoPatienceDlg.h"
#include "DlgDataAcq.h"
#include "KlvAcqParams.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "TriggerSetup.h"
#include "TriggerSetupDaq.h"

namespace Kalvenor {

namespace {

// Class 0 is measured as baseband and 1 to 4 as envelope. SetupAcqParams visits them in this order
// and skips any class the setup has no band limits for.
const int kEnvelopeClasses[] = {0, 1, 2, 3, 4};

// For positions 0, 1, 2 of a triaxial group: the direction offset each is stored under.
const int kTriaxSequences[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};

// The source passed to TriggerSetup and the type stored in the params for a tachometer trigger.
constexpr int k_nTriggerSourceTacho = 2;
constexpr int k_nTriggerTypeTacho = 2;

// Same fallback as the page's: a once-created empty results object when the application has none.
QXKlv::Results& CurrentResults()
{
    if (QXKlv::Results* results = GetKlvResults())
        return *results;
    static QXKlv::Results empty(KlvApp::k_szInternalResultsFolder);
    return empty;
}

// Off gives 2 and on gives 1; automatic, or an unknown mode after logging, follows the setup,
// giving 1 when it is ICP powered and 2 otherwise.
int IcpPowering(const QXKlv::Setup& setup)
{
    const int mode = QXCommonSetup::Instance()->GetIcpMode();
    switch (mode) {
    case QXCommonSetup::eIcpOff:
        return 2;
    case QXCommonSetup::eIcpOn:
        return 1;
    case QXCommonSetup::eIcpAutomatic:
        break;
    default:
        QXLOG(2, "Unknown ICP mode %d", mode);
        break;
    }
    return setup.IsIcpPowered() ? 1 : 2;
}

// The tachometer trigger of a speed measurement; none without a speed measurement.
void SetupTrigger(KlvAcqParams& params)
{
    // Only model number 6 with an active speed measurement gets a trigger; otherwise every trigger
    // field is zeroed.
    QXCommonSetup* common = QXCommonSetup::Instance();
    if (QXLib::Plat::Instance()->GetModelNumber() != 6 || common->GetSpeedMeas() == QXCommonSetup::eSpeedMeasInactive) {
        params.SetTriggerType(0);
        params.SetTriggerSlope(0);
        params.SetTriggerPullup(0);
        params.SetTriggerLevel(0.0);
        params.SetTriggerHysteresis(0.0);
        return;
    }
    // A positive slope gives slope 0 and edge 1, a negative slope gives 1 and 2; any other value
    // is logged and treated as positive.
    int slope = 0, edge = 1;
    const int commonSlope = common->GetTriggerSlope();
    if (commonSlope == QXCommonSetup::eSlopeNegative) {
        slope = 1;
        edge = 2;
    } else if (commonSlope != QXCommonSetup::eSlopePositive) {
        QXLOG(2, "Unsupported trigger slope: %d", commonSlope);
    }
    // Fixed unless the common setup asks for automatic; unknown values are logged and stay fixed.
    int mode = TriggerSetup::k_nModeFixed;
    const int commonMode = common->GetTriggerSetup();
    if (commonMode == QXCommonSetup::eTriggerAutomatic)
        mode = TriggerSetup::k_nModeAutomatic;
    else if (commonMode != QXCommonSetup::eTriggerFixed)
        QXLOG(2, "Unsupported trigger setup: %d", commonMode);

    double level = 0.0;
    {
        // The busy indicator needs a text; the loading text serves.
        AutoPatienceDlg busy(nullptr, KlvIds::IDS_LOADING, 1000);
        TriggerSetup trigger;
        // Start at ±24 and are passed by reference for ProgramTriggerLimits to set; the level that
        // SetupTrigger returns is the one the params store.
        double upper = 24.0, lower = -24.0;
        ProgramTriggerLimits(upper, lower);
        level = trigger.SetupTrigger(common->GetFixedTriggerLevel(), k_nTriggerSourceTacho, edge, mode, upper, lower);
    }
    params.SetTriggerType(k_nTriggerTypeTacho);
    params.SetTriggerSlope(slope);
    params.SetTriggerPullup(0);
    params.SetTriggerLevel(level);
    params.SetTriggerHysteresis(DlgDataAcq::k_dTachoHysteresisV);
}

} // namespace

// Envelope bands 1 to 4 each have their own filter index whatever fFltMin is. Class 0 and other
// values choose by the lowest frequency: fFltMin 5.0 is below 10.0 and gives 3, and 70.0 or more
// gives 7.
int DlgDataAcq::ChooseHighPassFilter(double fFltMin, int nEnvBand)
{
    switch (nEnvBand) {
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 8;
    case 4:
        return 12;
    default:
        break;
    }
    if (fFltMin < 0.36)
        return 0;
    if (fFltMin < 1.1)
        return 1;
    if (fFltMin < 2.0)
        return 2;
    if (fFltMin < 10.0)
        return 3;
    if (fFltMin < 70.0)
        return 5;
    return 7;
}

int DlgDataAcq::GetTriaxMeasIndex(int nIdx, int nSequence)
{
    // Out-of-range sequences are logged and use sequence 0, the identity.
    if (nSequence < 0 || nSequence > 5) {
        QXLOG(2, "Invalid triax sequence: %d", nSequence);
        nSequence = 0;
    }
    // The index keeps its group of three and remaps its position: nIdx 7 with sequence 1 gives
    // base 6 plus kTriaxSequences[1][1] = 0, which is 6.
    return 3 * (nIdx / 3) + kTriaxSequences[nSequence][nIdx % 3];
}

bool DlgDataAcq::CreateAcqParams(int nMeasIdx)
{
    m_arrParams.RemoveAll();
    QXKlv::Results& setup = CurrentResults();
    // Rows count every direction of every location; indexes at or past this count are treated
    // separately below.
    const int rows = setup.GetNumLocations() * setup.GetNumDirections();
    if (nMeasIdx < 0) {
        QXLOG(2, "Bad meas index = %d", nMeasIdx);
    } else if (nMeasIdx < rows) {
        const bool triax = setup.IsTriaxial();
        // Triaxial setups plan the whole group of three holding nMeasIdx, so index 7 plans 6, 7
        // and 8. A failing direction empties the list, so the plan is all or nothing.
        const int first = triax ? (nMeasIdx / 3) * 3 : nMeasIdx;
        const int count = triax ? 3 : 1;
        for (int idx = first; idx < first + count; ++idx) {
            if (!SetupAcqParams(idx, m_arrParams)) {
                m_arrParams.RemoveAll();
                break;
            }
        }
    } else {
        // An index past the rows gets one default params object that carries only its location
        // index; if the cast or the append fails the list is cleared.
        QXLib::SmartPtr<QXAqe::Params> params(new KlvAcqParams);
        auto* klv = dynamic_cast<KlvAcqParams*>(params.Get());
        if (klv && m_arrParams.Append(params))
            klv->SetLocationIndex(nMeasIdx);
        else
            m_arrParams.RemoveAll();
    }
    return m_arrParams.GetNumElements() > 0;
}

bool DlgDataAcq::SetupAcqParams(int nMeasIdx, ParamsArray& arrParams)
{
    QXKlv::Results& setup = CurrentResults();
    // Appends one params object per class with both an Fmax and a minimum frequency. Allocation or
    // append failure returns false at once and leaves earlier entries for the caller to clear;
    // false also means that no class qualified.
    const bool triax = setup.IsTriaxial();
    int axis = 0;
    if (triax) {
        // The axis is the position within the group of three and picks sensitivity and input;
        // non-triaxial setups use axis 0.
        axis = nMeasIdx % 3;
        if (axis < 0) {
            QXLOG(2, "Bad meas index = %d", nMeasIdx);
            axis = 0;
        }
    }
    QXLib::Plat* plat = QXLib::Plat::Instance();
    bool added = false;
    for (int env : kEnvelopeClasses) {
        double fFMax = 0.0, fFltMin = 0.0;
        if (!setup.GetBandsFMax(env, fFMax) || !setup.GetBandsFMin(env, fFltMin))
            continue;
        QXLib::SmartPtr<QXAqe::Params> element(new KlvAcqParams);
        auto* params = dynamic_cast<KlvAcqParams*>(element.Get());
        if (!params) {
            QXLOG(2, "Could not create parameters object");
            return false;
        }
        if (!arrParams.Append(element)) {
            QXLOG(2, "Could not grow params array");
            return false;
        }
        const int filter = ChooseHighPassFilter(fFltMin, env);
        QXLOG(0, "fFltMin(%g) -> eHPF(%d)", fFltMin, filter);
        // Baseband takes the setup's line count and envelope classes the envelope line count;
        // averages follow the same split, with a single average for envelope.
        const int lines = env == 0 ? setup.GetNumLines() : setup.GetEnvNumLines();
        const int icp = IcpPowering(setup);

        params->SetDefaults();
        // On platform type 5 the middle axis is read on two channels, the second always from input
        // 1; in every other case a single channel reads the input numbered as the axis.
        const int channels = plat->GetPlatformType() == 5 && axis == 1 ? 2 : 1;
        params->SetNumChannels(channels);
        for (int ch = 0; ch < channels; ++ch) {
            params->SetMeasUnits(ch, setup.GetMeasUnits());
            params->SetDisplayUnits(ch, setup.GetBandUnits(nMeasIdx));
            params->SetMeasDomain(ch, 0);
            params->SetMeasType(ch, env == 0 ? QXAqe::eMeasTypeBaseband : QXAqe::eMeasTypeEnvelope);
            params->SetSensitivity(ch, setup.GetSensitivity(axis));
            params->SetTransducerOffset(ch, 0.0);
            params->SetHighPassFilter(ch, filter);
            params->SetDetection(ch, 0);
            params->SetWindow(ch, setup.GetWindow());
            params->SetAutorangeMode(ch, 0);
            params->SetRangeMode(ch, 1);
            params->SetCoupling(ch, 1);
            params->SetYAxisType(ch, 0);
            params->SetXAxisUnits(ch, 0);
            params->SetIcpPowering(ch, icp);
            params->SetInput(ch, ch == 0 ? axis : 1);
        }
        // Triaxial acquisitions are stored under the index remapped by the setup's triaxial
        // sequence, so acquisition order and storage position can differ.
        params->SetLocationIndex(triax ? GetTriaxMeasIndex(nMeasIdx, setup.GetTriaxSequence()) : nMeasIdx);
        params->SetEnvelopeBand(env);
        params->SetFMax(fFMax);
        params->SetNumAverages(env == 0 ? setup.GetNumAverages() : 1);
        params->SetOverlap(setup.GetOverlap());
        params->SetNumLines(lines);
        params->SetMaxAcqTime(k_dMaxAcqTimeS);
        // Runs for each params object, so with an active speed measurement the busy dialog and
        // trigger setup repeat once per class.
        SetupTrigger(*params);
        params->SetAvgType(setup.GetAvgType());
        params->SetFreqType(0);
        params->SetBinZeroing(1);
        added = true;
    }
    return added;
}

} // namespace Kalvenor
