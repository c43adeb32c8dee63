#pragma once
// Set-ups the acquisition interface tests share: the hammer on input 0 and accelerometers on
// the others, on a fresh simulated instrument under the virtual clock.

#include "DataAcquisition.h"
#include "TestSupport.h"

namespace QXTest {

class DaqFixture {
public:
    DaqFixture() { Daq().ResetForTests(); }
    ~DaqFixture() { Daq().ResetForTests(); }
    static DataAcquisition& Daq() { return DataAcquisition::Simulated(); }

    // Force in N at 2.25 mV/N on input 0; acceleration in g at 100 mV/g on the others.
    static bool SetupHammerAndResponses(double fmax = 1000.0, int lines = 400, int channels = 4,
                                        int coupling = DataAcquisition::eCouplingICP)
    {
        bool ok = Daq().SetupChannel(0, DataAcquisition::eXducerVolts, 2.25, 0.0, DataAcquisition::eDisplayEU, 0.0,
                                     coupling, DataAcquisition::eInputX, fmax, 0, 1, 0, 0, 1, 0, lines, 3);
        for (int ch = 1; ch < channels; ++ch)
            ok = ok && Daq().SetupChannel(ch, DataAcquisition::eXducerAcc, 100.0, 0.0, DataAcquisition::eDisplayG, 0.0,
                                          coupling, ch, fmax, 0, 1, 0, 0, 1, 0, lines, 3);
        return ok;
    }

    // Moves the virtual clock to the end of the next block and takes it.
    bool NextBlock()
    {
        for (int step = 0; step < 100000; ++step) {
            if (Daq().IsDataReady())
                return true;
            m_clock.Advance(1);
        }
        return false;
    }

    VirtualClock m_clock;
};

} // namespace QXTest
