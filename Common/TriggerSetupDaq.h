#pragma once
// The program's acquisition interface as the trigger set-up uses it.

#include "TriggerSetup.h"

TriggerSetup::Daq& ProgramTriggerDaq();

// The level limits of the program's trigger input, in volts (0 and 0 without an interface).
void ProgramTriggerLimits(double& upper, double& lower);
