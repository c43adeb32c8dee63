// Temporary spectrum files of a job in the results folder, and their export as CSV files
// named after the saved results file.

#include "QXKlvResults.h"
#include "QXKlvTempFileNames.h"
#include "QXCommonSetup.h"
#include "QXLibDeviceFolders.h"
#include "QXLibException.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXWinTypes.h"

namespace QXKlv {

namespace {
// Highest "(n)" suffix tried when the plain CSV name is already taken. Once it is passed, that
// file is logged and counted as not exported.
constexpr int k_nMaxExportNumber = 9999;
// Every temporary spectrum search uses this pattern. Matching folders are skipped by the IsFolder
// checks below.
const wchar_t* const k_szTempPattern = L"*.tmp";
} // namespace

// Picks the card results folder when the common setup reports the memory card as active, and the
// internal folder for any other memory.
QXLib::Str Results::GetActiveResultsFolder()
{
    const bool onCard = QXCommonSetup::Instance()->GetActiveMemory() == QXCommonSetup::eMemoryCard;
    return onCard ? k_szCardResultsFolder : k_szInternalResultsFolder;
}

// Creates the results folder first, so the returned path can be written at once. The row is made
// one-based for the name. For example, with 3 directions, meas 4 gives row 1 and dir 1, so the
// name is built from location 2 and direction 1.
QXLib::Str Results::GetTempFileName(int envBand, int meas)
{
    QXLib::FileSys::CreateFolder(m_strResultsFolder);
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return QXLib::FileSys::Join(m_strResultsFolder, MakeTempFileName(row + 1, dir, envBand));
}

// Deletes each matched entry that is not a folder. A failed delete is not reported.
void Results::DeleteTempFiles(const QXLib::Str& folder)
{
    const QXLib::Array<QXLib::FileInf> files = QXLib::FileFind::Find(QXLib::FileSys::Join(folder, k_szTempPattern), 0);
    for (int i = 0; i < files.GetNumElements(); ++i) {
        const QXLib::FileInf& file = files.GetBufferPtrRO()[i];
        if (!file.IsFolder())
            QXLib::FileSys::DeleteFile(QXLib::FileSys::Join(folder, file.GetName()), 0, 0);
    }
}

// Resolves and creates the export folder once, then tries every temporary file even after a
// failure. It returns false if any single export failed.
bool Results::ExportTempFiles(const QXLib::Str& resultsFile)
{
    const QXLib::Str base = QXLib::FileSys::GetFileTitle(resultsFile);
    const QXLib::Array<QXLib::FileInf> files =
        QXLib::FileFind::Find(QXLib::FileSys::Join(m_strResultsFolder, k_szTempPattern), 0);
    const QXLib::Str folder = GetExportFolder(resultsFile);
    bool allExported = true;
    for (int i = 0; i < files.GetNumElements(); ++i) {
        const QXLib::FileInf& file = files.GetBufferPtrRO()[i];
        if (!file.IsFolder() && !ExportTempFile(base, file.GetName(), folder))
            allExported = false;
    }
    return allExported;
}

// A name that does not parse counts as success, so other .tmp files never fail the whole export.
// Any exception becomes false for this file only.
bool Results::ExportTempFile(const QXLib::Str& base, const QXLib::Str& tempName, const QXLib::Str& folder)
{
    try {
        int locationNumber = 0, dir = 0, envBand = 0;
        // Not a spectrum of the job (no numbers in its name): nothing to export.
        if (!ParseTempFileName(tempName, locationNumber, dir, envBand))
            return true;
        return ExportTempFile(base, tempName, folder, locationNumber, dir, envBand);
    } catch (...) {
        // Recorded for the reboot accounting; the export goes on with the next file.
        QXLib::Exception::Log(GetLastError(), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
        return false;
    }
}

// Builds a name such as "Job_Loc2_Horizontal" plus the band suffix. Here dir is a position among
// the enabled directions, not a raw slot. If that name exists, it tries
// "Job_Loc2_Horizontal(1).csv", then "(2)", and so on.
bool Results::ExportTempFile(const QXLib::Str& base, const QXLib::Str& tempName, const QXLib::Str& folder,
                             int locationNumber, int dir, int envBand)
{
    QXLib::Str name = base + QXLib::FmtStr(L"_Loc%d", locationNumber) + L"_" +
                      MakeFileNameSafe(GetEnabledDirectionLabel(dir)) + EnvBandSuffix(envBand);
    QXLib::Str target = QXLib::FileSys::Join(folder, name + L".csv");
    for (int n = 1; QXLib::FileSys::Exists(target); ++n) {
        if (n > k_nMaxExportNumber) {
            QXLOG(2, "No free export name for %s", static_cast<const wchar_t*>(tempName));
            return false;
        }
        target = QXLib::FileSys::Join(folder, name + QXLib::FmtStr(L"(%d).csv", n));
    }
    if (!QXLib::FileSys::Copy(QXLib::FileSys::Join(m_strResultsFolder, tempName), target, 0, 0)) {
        QXLOG(2, "Could not export %s", static_cast<const wchar_t*>(tempName));
        return false;
    }
    return true;
}

// Chooses the folder by the device name found in the path: the card folder, the internal folder,
// or else the current results folder. The folder is created before it is returned.
QXLib::Str Results::GetExportFolder(const QXLib::Str& path) const
{
    QXLib::Str folder = m_strResultsFolder;
    if (path.Find(QXLib::Device::k_szStorageCardName) >= 0)
        folder = k_szCardResultsFolder;
    else if (path.Find(QXLib::Device::k_szInternalDiskName) >= 0)
        folder = k_szInternalResultsFolder;
    QXLib::FileSys::CreateFolder(folder);
    return folder;
}

} // namespace QXKlv
