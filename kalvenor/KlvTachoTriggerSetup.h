#pragma once
// The program's answer to the measurement's question for a tachometer trigger level: the
// trigger set-up reads tachometer blocks while a busy indicator is up.

#include "KlvTachoTrigger.h"

namespace Kalvenor {

class KlvTachoTriggerSetup : public KlvTachoTrigger {
public:
    double FindLevel(double fFixedLevel, int nSource, int nEdge, int nMode, double fUpperLimit,
                     double fLowerLimit) override;
};

} // namespace Kalvenor
