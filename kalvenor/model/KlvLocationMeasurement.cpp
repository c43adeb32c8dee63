// The measurement of one location: plan, run, evaluate.

#include "KlvLocationMeasurement.h"

#include "KlvAcqParams.h"
#include "KlvBlockEvaluation.h"
#include "KlvStreamer.h"
#include "QXAqeEngine.h"
#include "QXLibFlags.h"
#include "QXLibPlat.h"

// m_plan keeps a reference to results, so results must outlive this object.
KlvLocationMeasurement::KlvLocationMeasurement(QXKlv::Results& results, KlvTachoTrigger* pTrigger)
    : m_results(results), m_plan(results, pTrigger)
{
}

// Must run before Start, which hands m_arrParams to the engine.
bool KlvLocationMeasurement::Plan(int nMeasIdx) { return m_plan.Create(nMeasIdx, m_arrParams); }

// Returns the location index mod 3 in triaxial mode; for example, index 7 gives axis 1. It returns
// 0 otherwise, when the entry is not a KlvAcqParams, or when the remainder is negative, and -1
// only for an index out of range.
int KlvLocationMeasurement::GetDirectionOfAcquisition(int nEntry) const
{
    if (nEntry < 0 || nEntry >= m_arrParams.GetNumElements())
        return -1;
    auto* params = dynamic_cast<KlvAcqParams*>(m_arrParams[nEntry].Get());
    const int axis = params && m_results.IsTriaxial() ? params->GetLocationIndex() % 3 : 0;
    return axis >= 0 && axis < 3 ? axis : 0;
}

bool KlvLocationMeasurement::Start()
{
    m_spStreamer = new KlvStreamer;
    if (!m_spStreamer)
        return false; // no streamer ever reaches the engine
    QXAqe::Engine* engine = QXAqe::Engine::Instance();
    engine->SetParams(m_arrParams);
    engine->SetStreamer(m_spStreamer);
    if (!engine->Start(1))
        return false;
    // m_eRun is set only after the engine has started, which arms Poll's end check.
    m_eRun = eRunMeasuring;
    return true;
}

KlvLocationMeasurement::Stage KlvLocationMeasurement::GetStage()
{
    QXAqe::Engine* engine = QXAqe::Engine::Instance();
    switch (engine->GetState(0)) {
    case QXAqe::eStateIdle:
        return eStageIdle;
    case QXAqe::eStateSettling:
        return eStageSettling;
    case QXAqe::eStateProcessing:
        return eStageProcessing;
    case QXAqe::eStateStarting:
        return eStageStarting;
    case QXAqe::eStateAcquiring:
        return eStageAcquiring;
    default:
        break;
    }
    // A state outside the five known ones is read from the engine's codes. A sensor fault gives
    // eStageSensorFault, any other code gives eStageOtherFault, and no codes at all give
    // eStageUnknown.
    if (!engine->HasCodes())
        return eStageUnknown;
    QXLib::Flags<QXAqe::Code> codes;
    engine->GetCodes(codes);
    return !codes.IsNoneSet() && codes.IsSet(QXAqe::eCodeSensorFault) ? eStageSensorFault : eStageOtherFault;
}

KlvStreamer* KlvLocationMeasurement::Streamer() { return dynamic_cast<KlvStreamer*>(m_spStreamer.Get()); }

int KlvLocationMeasurement::GetNumBlocksReceived()
{
    KlvStreamer* streamer = Streamer();
    return streamer ? streamer->GetNumBlocks() : 0;
}

bool KlvLocationMeasurement::IsDone()
{
    KlvStreamer* streamer = Streamer();
    return streamer && streamer->IsDone();
}

// The listener hears the stage on every poll, but OnMeasurementDone fires only once per run.
void KlvLocationMeasurement::Poll()
{
    if (m_pListener)
        m_pListener->OnMeasurementStage(GetStage());
    // A poll that arrives while the listener handles the end (a message box runs its own
    // loop) only reports the stage.
    if (m_eRun != eRunMeasuring || !IsDone())
        return;
    // The state is set before the callback, so a nested poll during it cannot report the end
    // twice.
    m_eRun = eRunDone;
    if (m_pListener)
        m_pListener->OnMeasurementDone(); // may end this object's owner
}

// Blocks are evaluated in arrival order. The first block without parameters or a spectrum ends the
// loop with false, leaving the results of earlier blocks stored. Having no streamer counts as
// success.
bool KlvLocationMeasurement::Evaluate()
{
    KlvStreamer* streamer = Streamer();
    if (!streamer)
        return true;
    for (int i = 0; i < streamer->GetNumBlocks(); ++i)
        if (!KlvBlockEvaluation::Evaluate(m_results, streamer->GetBlock(i)))
            return false;
    return true;
}

// After the engine is released, LEDs 1 to 3 are switched off directly on the platform.
void KlvLocationMeasurement::Stop()
{
    QXAqe::Engine* engine = QXAqe::Engine::Instance();
    engine->Stop();
    engine->Release();
    for (int led = 1; led <= 3; ++led)
        QXLib::Plat::Instance()->SetLed(led, 0);
}

void KlvLocationMeasurement::ResetEngine() { QXAqe::Engine::Instance()->Reset(); }
