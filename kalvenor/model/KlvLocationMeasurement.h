#pragma once
// KlvLocationMeasurement: the measurement of one location, owned by the measurement page and
// listened to by it. It plans the location's acquisitions (KlvAcqPlan), runs them on the
// acquisition engine with a KlvStreamer, and once every block has arrived evaluates each into
// graded results and kept spectra (KlvBlockEvaluation). It never waits and never pumps
// messages: the page's display timer calls Poll, which reports the engine's stage and, when
// the streamer is done, tells the page, which has the blocks evaluated; all on the caller's
// thread.

#include "KlvAcqPlan.h"
#include "QXAqeStreamer.h"
#include "QXKlvResults.h"

class KlvStreamer;

class KlvLocationMeasurement {
public:
    using ParamsArray = KlvAcqPlan::ParamsArray;

    // What the engine is doing, as the progress line tells it.
    enum Stage {
        eStageIdle,
        eStageSettling,
        eStageProcessing,
        eStageStarting,
        eStageAcquiring,
        eStageSensorFault, // the sensor of the acquisition in progress is faulty
        eStageOtherFault,  // codes other than a sensor fault
        eStageUnknown,     // any other state, without codes
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        // Every poll, with the engine's stage.
        virtual void OnMeasurementStage(Stage stage) = 0;
        // Every block has arrived: the listener has them evaluated (Evaluate). Told once per
        // run, also when it polls again before returning; it may end the listener.
        virtual void OnMeasurementDone() = 0;
    };

    KlvLocationMeasurement(QXKlv::Results& results, KlvTachoTrigger* pTrigger);
    KlvLocationMeasurement(const KlvLocationMeasurement&) = delete;
    KlvLocationMeasurement& operator=(const KlvLocationMeasurement&) = delete;

    void SetListener(Listener* pListener) { m_pListener = pListener; }

    // Plans the acquisitions of the setup-wide measurement index; true when there is one.
    bool Plan(int nMeasIdx);
    KlvAcqPlan& GetPlan() { return m_plan; }
    const ParamsArray& GetParams() const { return m_arrParams; }
    int GetNumAcquisitions() const { return m_arrParams.GetNumElements(); }
    // The direction within its triaxial group (0, 1, 2) that a planned acquisition is stored
    // under; 0 without triaxial mode, -1 for no such entry. The sensor input is the same only
    // for triaxial sequence 0.
    int GetDirectionOfAcquisition(int nEntry) const;

    // Hands the plan and a new streamer to the engine and starts it; false when refused.
    bool Start();
    // Reports the stage to the listener and, once the streamer is done, that it is (once).
    void Poll();
    Stage GetStage();
    bool HasStreamer() const { return m_spStreamer.Get() != nullptr; }
    int GetNumBlocksReceived();
    // Every planned block has arrived.
    bool IsDone();
    // Every received block into the results, in arrival order; false at the first block
    // without data (the blocks after it are not evaluated).
    bool Evaluate();
    // Stops the engine, lets go of its acquisition and switches the LEDs off.
    void Stop();
    // A job starts: the engine back to idle, without a run and without codes.
    static void ResetEngine();

private:
    enum Run { eRunPlanned, eRunMeasuring, eRunDone };

    // The streamer of the run started last; null before the first.
    KlvStreamer* Streamer();

    QXKlv::Results& m_results;
    KlvAcqPlan m_plan;
    ParamsArray m_arrParams;
    QXLib::SmartPtr<QXAqe::Streamer> m_spStreamer;
    Listener* m_pListener = nullptr;
    Run m_eRun = eRunPlanned;
};
