/*
 * Saves a finished job's files in three steps: the results file, then its CSV export (through the
 * given writer, or KlvResultsCsv::MakeAgree when the results ask for no export), then the spectra.
 * The returned Result names the first step that failed and that step's system error.
 */
#include "KlvJobSave.h"

#include "KlvResultsCsv.h"
#include "QXLibLog.h"

namespace Kalvenor {

KlvJobSave::Result KlvJobSave::Save(QXKlv::Results& results, const QXLib::Str& path, const CsvWriter& writeCsv)
{
    Result result;
    // Keeps only the first failure. The last error is reset before each step, so the captured
    // error belongs to that step and not to an earlier call.
    auto failed = [&result](Outcome outcome) {
        if (result.outcome == eSaved) {
            result.outcome = outcome;
            result.error = ::GetLastError();
        }
    };
    ::SetLastError(ERROR_SUCCESS);
    if (!results.SaveToFile(path, nullptr)) {
        failed(eResultsFailed);
        QXLOG(2, "Results not saved to %s (0x%08X)", path.ToLPCSTR(), static_cast<unsigned>(result.error));
        return result;
    }
    ::SetLastError(ERROR_SUCCESS);
    if (results.IsCsvExport() ? !writeCsv(path) : !KlvResultsCsv::MakeAgree(results, path, false))
        failed(eCsvFailed);
    ::SetLastError(ERROR_SUCCESS);
    if (!results.ExportTempFiles(path))
        failed(eSpectraFailed);
    return result;
}

} // namespace Kalvenor
