// The tachometer trigger level through the trigger set-up, behind a busy indicator.

#include "KlvTachoTriggerSetup.h"

#include "AutoPatienceDlg.h"
#include "KlvIds.h"
#include "TriggerSetup.h"

namespace Kalvenor {

static_assert(KlvTachoTrigger::k_nModeFixed == TriggerSetup::k_nModeFixed &&
              KlvTachoTrigger::k_nModeAutomatic == TriggerSetup::k_nModeAutomatic);

double KlvTachoTriggerSetup::FindLevel(double fFixedLevel, int nSource, int nEdge, int nMode, double fUpperLimit,
                                       double fLowerLimit)
{
    // The busy indicator needs a text; the loading text serves.
    AutoPatienceDlg busy(nullptr, KlvIds::IDS_LOADING, 1000);
    TriggerSetup trigger;
    return trigger.SetupTrigger(fFixedLevel, nSource, nEdge, nMode, fUpperLimit, fLowerLimit);
}

} // namespace Kalvenor
