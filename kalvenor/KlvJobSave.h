#pragma once
// The files of a finished job, in the order that keeps them telling one job after a kill or a
// power loss at any point: the results file first, then its CSV export (or, when the setup
// asks for none, the removal of an export that belonged to the results just replaced), then
// the spectra. Each file is replaced in one step. A save that ends between the results file
// and its export leaves an export older than the results, which the review writes again
// (KlvResultsCsv::MakeAgree).

#include <functional>

#include "QXKlvResults.h"
#include "QXLibStr.h"
#include "QXWinTypes.h"

namespace Kalvenor {

class KlvJobSave {
public:
    enum Outcome { eSaved, eResultsFailed, eCsvFailed, eSpectraFailed };
    struct Result {
        Outcome outcome = eSaved;
        DWORD error = ERROR_SUCCESS; // the system error of the first step that failed
    };
    // Writes the CSV export beside the results file at the given path.
    using CsvWriter = std::function<bool(const QXLib::Str& resultsPath)>;

    // Nothing after a failed results file is written; a failed export or spectrum does not
    // stop the steps after it.
    static Result Save(QXKlv::Results& results, const QXLib::Str& path, const CsvWriter& writeCsv);
};

} // namespace Kalvenor
