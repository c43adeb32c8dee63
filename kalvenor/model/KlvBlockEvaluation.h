#pragma once
// KlvBlockEvaluation: one acquired block into the results: the location's running speed
// (unless the setup has bands in orders, whose speed was typed in), every band the block's
// envelope class serves reduced to its level and graded, and the block's spectrum kept as a
// temporary file when a grade reaches the setup's save grade.

#include "QXAqeData.h"
#include "QXKlvResults.h"

class KlvAcqParams;
class KlvBandProc;

class KlvBlockEvaluation {
public:
    // The spectrum of a block is kept when a band of it reaches the save grade; with a save
    // grade of 0 also when a band has no grade; never with a save grade below 0.
    static bool IsKept(int nSaveGrade, int nGrade);

    // False when the block carries no acquisition parameters or no spectrum of channel 0
    // (nothing is stored then, and the blocks after it are not to be evaluated); a block whose
    // parameters are not a KlvAcqParams is skipped with true.
    static bool Evaluate(QXKlv::Results& results, QXAqe::Data& data);

private:
    static void KeepSpectrum(QXKlv::Results& results, KlvBandProc& proc, const KlvAcqParams& params, int ch);
};
