/*
 * Keeps each response channel's magnitude, phase and coherence as integer arrays, each with a
 * scale per kind, and saves and loads them through QXFRFFile. File names carry the channel as a
 * letter before the extension, and static helpers build, parse and group such names. Loading a
 * channel file reads every sibling of its group into temporaries before the document or the
 * parameter set changes. Construction sets default scales and starts the sensor handler. A new
 * document starts the acquisition interface and loads calibration, and closing the document closes
 * that interface.
 */
#include "FRFDoc.h"

#include <cwctype>

#include "DataAcquisition.h"
#include "FRFFileLimits.h"
#include "FRFParams.h"
#include "FRFStringIds.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "SensorHandler.h"
#include "ViewOptionHandler.h"

namespace FRFTool {

using namespace FRFIds;

namespace {

// The largest 24-bit signed integer; the default scales map it to 1 for magnitude and coherence
// and to 180 for phase.
constexpr double kFullScale = 8388607.0;

// The position of the channel letter: the character before the last ".", or -1.
int LetterPosition(const std::wstring& path)
{
    // For "run-X.csv" the last dot is at 5, so the letter is at 4. A name whose only dot is its
    // first character gives -1.
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot < 1)
        return -1;
    return static_cast<int>(dot) - 1;
}

bool IsLetter(wchar_t c) { return c == L'X' || c == L'Y' || c == L'Z' || c == L'x' || c == L'y' || c == L'z'; }

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

} // namespace

FRFDoc::FRFDoc() : m_file(L"FRF")
{
    for (int c = 0; c < k_nNumChannels; ++c) {
        m_adMagScale[c] = 1.0 / kFullScale;
        m_adPhaseScale[c] = 180.0 / kFullScale;
        m_adCohScale[c] = 1.0 / kFullScale;
    }
    m_strFileName = L"";
    QXLib::Str sensorFile;
    sensorFile.LoadStringW(IDS_SENSOR_FILE);
    // The sensor definition file's name comes from the resource strings.
    SensorHandler::GetInstance()->Initialise(sensorFile);
}

BOOL FRFDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    // Returning FALSE makes the framework treat the new document as failed, so no document exists
    // without an acquisition engine.
    if (!daq || !daq->InitialiseWithoutDSPReboot()) {
        QXLOG(2, "DataAcquisition - InitialiseWithoutDSPReboot() returns FALSE : FAIL");
        return FALSE;
    }
    QXLOG(0, "DataAcq DLL initialised\n");
    // A failed calibration load is only logged; the document still opens.
    if (!daq->GetCalibration()->LoadCalibValues())
        QXLOG(2, "DataAcquisition - LoadCalibValues() FAIL");
    return TRUE;
}

void FRFDoc::OnCloseDocument()
{
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
        daq->Close();
    CDocument::OnCloseDocument();
}

void FRFDoc::ClearResults()
{
    for (int c = 0; c < k_nNumChannels; ++c) {
        m_aMagnitude[c].RemoveAll();
        m_aPhase[c].RemoveAll();
        m_aCoherence[c].RemoveAll();
    }
}

void FRFDoc::SetNumLines(int numChannels, int lines)
{
    // For example, 400 lines give 401 points and 6401 lines give 6401. Only channel 0's size is
    // compared, and channels from numChannels on keep their size.
    const int points = FRFFileLimits::PointsOfLines(lines);
    if (m_aMagnitude[0].GetNumElements() == points)
        return;
    QXLOG(0, "Set doc up for FRF size %d lines", points);
    for (int c = 0; c < numChannels && c < k_nNumChannels; ++c) {
        m_aMagnitude[c].SetNumElements(points);
        m_aPhase[c].SetNumElements(points);
        m_aCoherence[c].SetNumElements(points);
    }
}

QXLib::Str FRFDoc::GetLastMeasPath()
{
    // The program folder, then "FRF_LastMeast", then ".csv".
    return QXFileMgr::GetPath(QXFileMgr::eFileProgram) + GetLastMeasName() + GetFileExt();
}

QXLib::Str FRFDoc::BuildSaveFileName(int channel, const QXLib::Str& name)
{
    QXLib::Str folder, title, extension;
    QXLib::FileSys::Split(name, folder, title, extension);
    QXLib::Str suffix;
    const FRFParams& params = GetParams();
    // A single response channel adds no letter. For title "run" and channel 1, automatic numbering
    // off gives "run-Y", and any other mode gives "runY".
    if (params.GetNumResponseChannels() > 1) {
        suffix = GetChannelLetter(channel);
        if (params.m_eAutoIncrementMode == FRFParams::eAutoIncOff)
            suffix = QXLib::Str(L"-") + suffix;
    }
    const QXLib::Str result = QXLib::FmtStr(L"%ls\\%ls%ls.%ls", static_cast<const wchar_t*>(folder),
                                            static_cast<const wchar_t*>(title), static_cast<const wchar_t*>(suffix),
                                            static_cast<const wchar_t*>(extension));
    QXLOG(0, "Filename '%ls', chan %d: save as '%ls'", static_cast<const wchar_t*>(name), channel,
          static_cast<const wchar_t*>(result));
    return result;
}

QXLib::Str FRFDoc::GetFolderOfPath(const QXLib::Str& path)
{
    const std::wstring p = static_cast<const wchar_t*>(path);
    const std::size_t slash = p.rfind(L'\\');
    // Keeps the trailing backslash so a file name can be appended directly; with no backslash the
    // result is empty.
    return slash == std::wstring::npos ? QXLib::Str(L"") : QXLib::Str(p.substr(0, slash + 1).c_str());
}

bool FRFDoc::IsChannelFileName(const QXLib::Str& path)
{
    const std::wstring p = static_cast<const wchar_t*>(path);
    const int c = LetterPosition(p);
    // The letter needs a character before it. "run-X.csv" and "run3y.csv" qualify, but "runX.csv"
    // does not and is loaded as a single file.
    if (c < 1 || !IsLetter(p[c]))
        return false;
    // "-X" as saved by hand; with automatic numbering the letter follows the number.
    return p[c - 1] == L'-' || std::iswdigit(p[c - 1]);
}

int FRFDoc::GetChannelFromFileName(const QXLib::Str& path)
{
    const std::wstring p = static_cast<const wchar_t*>(path);
    const int c = LetterPosition(p);
    // A letter other than X, Y or Z, or no letter position, is logged and read as channel 0.
    switch (c >= 0 ? std::towupper(p[c]) : 0) {
    case L'X':
        return 0;
    case L'Y':
        return 1;
    case L'Z':
        return 2;
    default:
        QXLOG(0, "Unrecognised filename channel character");
        return 0;
    }
}

QXLib::Str FRFDoc::GetChannelLetter(int channel)
{
    static const wchar_t* const kLetters[] = {L"X", L"Y", L"Z"};
    // An out-of-range channel is logged and gets "X".
    if (channel < 0 || channel > 2) {
        QXLOG(2, "Unknown channel input %d", channel);
        return L"X";
    }
    return kLetters[channel];
}

QXLib::Str FRFDoc::GetChannelSuffix(int channel)
{
    if (channel < 0 || channel > 2) {
        QXLOG(2, "Unknown channel index %d", channel);
        return L"X";
    }
    return GetChannelLetter(channel);
}

bool FRFDoc::IsSiblingName(const QXLib::Str& groupPath, const QXLib::Str& name)
{
    // Group "C:\d\run-X.csv" and name "RUN-z.CSV" both lower to 9 characters. Their first 4
    // characters "run-" match, 'z' is a letter, and ".csv" follows, so they are siblings. A name
    // of another length never is.
    const std::wstring group = Lower(static_cast<const wchar_t*>(QXLib::FileSys::GetFileName(groupPath)));
    const std::wstring candidate = Lower(static_cast<const wchar_t*>(name));
    const int c = LetterPosition(group);
    if (c < 0 || candidate.size() != group.size())
        return false;
    return candidate.compare(0, c, group, 0, c) == 0 && IsLetter(candidate[c]) && candidate.substr(c + 1) == L".csv";
}

bool FRFDoc::SaveSetupFile(const QXLib::Str& path)
{
    QXLib::Array<long> none;
    // A setup file holds the parameters with no points and unit scales.
    return m_file.WriteScaled(path, GetParams(), none, none, none, 1.0, 1.0, 1.0);
}

bool FRFDoc::SaveDataFile(int channel, const QXLib::Str& path)
{
    QXLib::LogBlock block("FRFDoc::SaveDataFile");
    if (channel < 0) {
        QXLOG(2, "Invalid channel %d", channel);
        return false;
    }
    if (channel >= k_nNumChannels) {
        QXLOG(2, "Unexpected channel %d being saved", channel);
        return false;
    }
    // Without points the file would be a setup that only looks like this channel's result.
    if (m_aMagnitude[channel].GetNumElements() == 0) {
        QXLOG(2, "No data for channel %d", channel);
        return false;
    }
    // The file names its channel; the program's parameter set stays as it is.
    FRFParams params(GetParams());
    params.m_eInput = static_cast<DataAcquisition::Input>(channel);
    return m_file.WriteScaled(path, params, m_aMagnitude[channel], m_aPhase[channel], m_aCoherence[channel],
                              m_adMagScale[channel], m_adPhaseScale[channel], m_adCohScale[channel]);
}

void FRFDoc::StoreChannel(int c, QXLib::Array<long>& mag, QXLib::Array<long>& ph, QXLib::Array<long>& coh, double ms,
                          double ps, double cs)
{
    m_aMagnitude[c] = mag;
    m_aPhase[c] = ph;
    m_aCoherence[c] = coh;
    m_adMagScale[c] = ms;
    m_adPhaseScale[c] = ps;
    m_adCohScale[c] = cs;
}

bool FRFDoc::LoadDataFile(const QXLib::Str& path)
{
    // Everything is read into these first; the document and the parameter set change only
    // when every file was read.
    FRFParams params(GetParams());
    struct Loaded {
        QXLib::Array<long> mag, ph, coh;
        double ms = 0.0, ps = 0.0, cs = 0.0;
        bool read = false;
    } loaded[k_nNumChannels];

    // A name without a channel letter is read as one file into slot 0.
    if (!IsChannelFileName(path)) {
        Loaded& l = loaded[0];
        if (!m_file.ReadScaled(path, params, l.mag, l.ph, l.coh, l.ms, l.ps, l.cs)) {
            QXLOG(2, "Error reading FRF data from '%ls'", static_cast<const wchar_t*>(path));
            return false;
        }
        l.read = true;
    } else {
        const QXLib::Str folder = GetFolderOfPath(path);
        int count = 0;
        // Every ".csv" in the folder is listed, and each sibling is read into the slot of its
        // letter. One unreadable sibling fails the whole load, even when the chosen file itself
        // read.
        WIN32_FIND_DATA* list = QXFileMgr::GetSortedFileList(folder + L"*.csv", count);
        bool givenRead = false;
        for (int i = 0; i < count; ++i) {
            const QXLib::Str name(list[i].cFileName);
            if (!IsSiblingName(path, name))
                continue;
            const QXLib::Str full = folder + name;
            const int c = GetChannelFromFileName(full);
            Loaded& l = loaded[c];
            if (!m_file.ReadScaled(full, params, l.mag, l.ph, l.coh, l.ms, l.ps, l.cs)) {
                QXLOG(2, "Error reading FRF data from '%ls'", static_cast<const wchar_t*>(path));
                QXFileMgr::FreeFileList(list);
                return false;
            }
            QXLOG(0, "File '%ls' has data for channel %d", static_cast<const wchar_t*>(path), c);
            l.read = true;
            // The chosen file must be among the siblings read, compared by name with case ignored.
            // When it is not, the load fails even though other siblings were read.
            givenRead = givenRead || QXLib::FileSys::GetFileName(full).CompareNoCase(QXLib::FileSys::GetFileName(path)) == 0;
        }
        QXFileMgr::FreeFileList(list);
        if (!givenRead) {
            QXLOG(2, "Error reading FRF data from '%ls'", static_cast<const wchar_t*>(path));
            return false;
        }
    }
    // Commits the load: all results are cleared, then the parameter set is replaced, and only the
    // channels that had a file are stored. The others stay empty.
    ClearResults();
    GetParams() = params;
    for (int c = 0; c < k_nNumChannels; ++c) {
        if (loaded[c].read)
            StoreChannel(c, loaded[c].mag, loaded[c].ph, loaded[c].coh, loaded[c].ms, loaded[c].ps, loaded[c].cs);
    }
    // Whichever page shows the file next opens on the channel it was chosen for.
    if (IsChannelFileName(path))
        ViewOptionHandler::Instance()->SetReviewChannel(GetChannelFromFileName(path));
    return true;
}

} // namespace FRFTool
