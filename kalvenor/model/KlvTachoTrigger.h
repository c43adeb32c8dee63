#pragma once
// KlvTachoTrigger: finds the trigger level of a speed measurement from the tachometer input.
// The measurement asks it while it plans a location; the program answers with its own trigger
// set-up (which reads tachometer blocks behind a busy indicator), tests with a fixed answer.

class KlvTachoTrigger {
public:
    static constexpr int k_nModeFixed = 0;
    static constexpr int k_nModeAutomatic = 1;

    virtual ~KlvTachoTrigger() = default;
    // The level in volts for the trigger source and edge; nMode fixed or automatic; the limits
    // are those of the instrument's trigger input.
    virtual double FindLevel(double fFixedLevel, int nSource, int nEdge, int nMode, double fUpperLimit,
                             double fLowerLimit) = 0;
};
