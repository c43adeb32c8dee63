/*
 * Implements the application: the edition is decided once from the executable's name and then
 * chooses the resource library, tool tag, base folder and saved folder. OnStarted creates the base
 * folder and the results object on the active memory, and ExitInstance releases it. Job fields
 * typed by the user are cleaned and joined into a dated folder name that fits the host's name
 * limit. Setup titles and group names are cut out of the path of the current results' setup.
 */
#include "KlvApp.h"

#include "KalvenorDoc.h"
#include "KalvenorView.h"
#include "KlvIds.h"
#include "KlvJobData.h"
#include "KlvLedStrategy.h"
#include "QXAqeEngine.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibTime.h"

#include <cwchar>

namespace Kalvenor {

namespace {

// Module-wide, so the edition is decided once per process; only ResetEditionForTest undoes it.
bool g_bEditionUndecided = true;
bool g_bRotavikEdition = false;
// Index 0 is the Kalvenor base folder, index 1 the Rotavik one.
const wchar_t* const kBaseFolders[] = {QXLib::Device::k_szKlvBaseFolder, QXLib::Device::k_szRotavikBaseFolder};
constexpr int k_nMaxJobFieldChars = 32;

// The folder part of a path without a leading "\", so that a "\" at position 0 never counts.
QXLib::Str FolderWithoutRoot(const QXLib::Str& path)
{
    QXLib::Str folder = QXLib::FileSys::GetFolder(path);
    if (folder.GetLength() > 0 && folder[0] == L'\\')
        folder = folder.Mid(1);
    return folder;
}

} // namespace

// Separators, reserved and control characters and the dots of ".." become "_"; blanks
// trimmed; at most 32 characters and maxBytes bytes on the host, no character split.
QXLib::Str KlvApp::CleanJobField(QXLib::Str field, int maxBytes)
{
    // Blanks are trimmed before counting, so leading blanks use neither characters nor bytes.
    field.Trim();
    QXLib::Str clean;
    int bytes = 0;
    // The loop stops once 32 characters are kept.
    for (int i = 0; i < field.GetLength() && clean.GetLength() < k_nMaxJobFieldChars; ++i) {
        const wchar_t c = field[i];
        const bool reserved = c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c) != nullptr;
        // Each dot of a pair is replaced: "a..b" gives "a__b", and "..." becomes "___".
        const bool dotPair = c == L'.' && ((i + 1 < field.GetLength() && field[i + 1] == L'.') || (i > 0 && field[i - 1] == L'.'));
        const wchar_t kept = (reserved || dotPair) ? L'_' : c;
        // Bytes are counted on the kept character. A character that would pass maxBytes ends the
        // field whole: with maxBytes 4, "ab€" keeps "ab", because "€" takes 3 bytes.
        bytes += static_cast<int>(QXLib::Str(kept, 1).ToUtf8().size());
        if (bytes > maxBytes)
            break;
        clean += kept;
    }
    // Trimmed again, because cutting can leave a trailing blank.
    clean.Trim();
    return clean.IsEmpty() ? QXLib::Str(L"@") : clean;
}

KlvApp::KlvApp(LPCTSTR appName) : ToolApp(appName, KeepExeName{})
{
    // Starts as the Kalvenor module; the first IsRotavikEdition call may switch it.
    QXFileMgr::SetModuleId(QXFileMgr::eModuleKalv);
}

KlvApp::~KlvApp() = default;

BOOL KlvApp::InitInstance()
{
    if (!ToolApp::InitInstance())
        return FALSE;
    // The LED strategy is installed only after the base start-up succeeded.
    QXLib::SmartPtr<QXAqe::LedStrategy> leds(new KlvLedStrategy);
    QXAqe::Engine::Instance()->SetLedStrategy(leds);
    return TRUE;
}

int KlvApp::ExitInstance()
{
    // The results are released before the base shutdown.
    m_spResults = nullptr;
    return ToolApp::ExitInstance();
}

const wchar_t* KlvApp::GetResourceDllName() { return IsRotavikEdition() ? L"Rotavik_rc.dll" : L"Kalvenor_rc.dll"; }

const wchar_t* KlvApp::GetToolTag() { return IsRotavikEdition() ? L"rota" : L"kalv"; }

QXLib::Str KlvApp::GetAppName()
{
    QXLib::Str name;
    name.LoadStringW(KlvIds::IDS_APP_NAME);
    return name;
}

CDocTemplate* KlvApp::CreateDocTemplate()
{
    return new CSingleDocTemplate(KlvIds::IDS_DOC_TEMPLATE, RUNTIME_CLASS(KalvenorDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(KalvenorView));
}

void KlvApp::OnStarted()
{
    QXLib::FileSys::CreateFolder(GetBaseFolder());
    const bool card = QXCommonSetup::Instance()->GetActiveMemory() == QXCommonSetup::eMemoryCard;
    // The results folder is chosen from the memory active at start-up.
    m_spResults = new QXKlv::Results(card ? k_szCardResultsFolder : k_szInternalResultsFolder);
}

void KlvApp::ResetResults()
{
    QXLib::FileSys::DeleteFile(GetMachinePictureFile(), 0, 0);
    if (m_spResults)
        m_spResults->Clear();
}

bool KlvApp::IsRotavikEdition()
{
    // The first call compares the application name, ignoring case, with "Rotav" and sets the
    // matching file-manager module.
    if (g_bEditionUndecided) {
        g_bEditionUndecided = false;
        const QXLib::Str name(m_pszAppName ? m_pszAppName : L"");
        g_bRotavikEdition = name.FindIC(L"Rotav") >= 0;
        QXFileMgr::SetModuleId(g_bRotavikEdition ? QXFileMgr::eModuleRotavik : QXFileMgr::eModuleKalv);
    }
    return g_bRotavikEdition;
}

void KlvApp::ResetEditionForTest()
{
    g_bEditionUndecided = true;
    g_bRotavikEdition = false;
}

QXLib::Str KlvApp::GetBaseFolder() { return kBaseFolders[IsRotavikEdition() ? 1 : 0]; }

QXLib::Str KlvApp::GetSavedFolder()
{
    // A folder set through SetSavedFolder overrides both editions. Rotavik otherwise gets a job
    // folder named with the current date on each call.
    if (!m_strSavedFolderOverride.IsEmpty())
        return m_strSavedFolderOverride;
    return IsRotavikEdition() ? GetJobFolder() : QXLib::Str(k_szSavedFolder);
}

void KlvApp::SetSavedFolder(const QXLib::Str& path)
{
    // Keeps the path from the first "Saved" onwards, ignoring case: "X\saved\Job" gives
    // "saved\Job". Without it, the whole path is kept.
    const int at = path.FindIC(k_szSavedFolder);
    m_strSavedFolderOverride = at >= 0 ? path.Mid(at) : path;
}

QXLib::Str KlvApp::GetJobFolder()
{
    return QXLib::Str(L"Saved\\") + MakeJobFolderName(GetJobFields(), QXLib::Time::Now().ToLocal().ToStr(L"DDMSYYYY"));
}

QXLib::Str KlvApp::MakeJobFolderName(const JobFields& job, const QXLib::Str& date)
{
    // Three fields share what the date and the three dashes leave of a host name.
    const int fieldBytes = (QXLib::k_nMaxNameBytes - static_cast<int>(date.ToUtf8().size()) - 3) / 3;
    return CleanJobField(job.strClient, fieldBytes) + L"-" + CleanJobField(job.strMachine, fieldBytes) + L"-" + date +
           L"-" + CleanJobField(job.strTechnician, fieldBytes);
}

KlvApp::JobFields KlvApp::GetJobFields()
{
    JobFields job;
    KlvJobData::GetJobFields(job.strClient, job.strMachine, job.strTechnician);
    return job;
}

QXLib::Str KlvApp::GetSetupTitle(const QXLib::Str& path, const QXLib::Str& fallback)
{
    // With no path given, the setup of the current results is used.
    QXLib::Str source = path;
    if (source.IsEmpty())
        if (QXKlv::Results* results = GetKlvResults())
            source = results->GetSetupLocation();
    if (source.IsEmpty())
        return QXLib::Str();

    // A setup folder named "3.Pumps" is titled "Pumps".
    QXLib::Str folder = FolderWithoutRoot(source);
    // A dot at position 0 does not count, so a title needs text before the dot.
    const int dot = folder.Find(L'.');
    if (dot > 0) {
        QXLib::Str rest = folder.Mid(dot + 1);
        // Only the part up to the next folder separator is kept.
        const int slash = rest.Find(L'\\');
        if (slash > 0)
            rest = rest.Left(slash);
        rest.Trim();
        if (!rest.IsEmpty())
            return rest;
    }
    // Without a dotted folder, the fallback is used, or the file's title when the fallback is
    // empty.
    return fallback.IsEmpty() ? QXLib::FileSys::GetFileTitle(source) : fallback;
}

QXLib::Str KlvApp::GetJobPageCaption(const QXLib::Str& pageCaption)
{
    const QXLib::Str title = GetSetupTitle(QXLib::Str(), QXLib::Str());
    return title.IsEmpty() ? pageCaption : title;
}

QXLib::Str KlvApp::GetSetupGroupName()
{
    QXKlv::Results* results = GetKlvResults();
    const QXLib::Str source = results ? results->GetSetupLocation() : QXLib::Str();
    if (source.IsEmpty())
        return QXLib::Str();
    // "Internal Disk\Rotavik\Pumps" gives "Pumps": the third part of the folder.
    QXLib::Str folder = FolderWithoutRoot(source);
    // Skips two folder levels: the third level, cut at the next "\", is the group.
    const int first = folder.Find(L'\\');
    if (first > 0) {
        QXLib::Str rest = folder.Mid(first + 1);
        const int second = rest.Find(L'\\');
        if (second > 0) {
            rest = rest.Mid(second + 1);
            const int third = rest.Find(L'\\');
            if (third > 0)
                rest = rest.Left(third);
            rest.Trim();
            if (!rest.IsEmpty())
                return rest;
        }
    }
    // A path with fewer levels gives the setup file's title.
    return QXLib::FileSys::GetFileTitle(source);
}

KlvApp* GetKlvApp() { return ToolApp::GetApp<KlvApp>(); }

// Null before OnStarted creates the results and after ExitInstance releases them.
QXKlv::Results* GetKlvResults() { return GetKlvApp()->GetResults().Get(); }

} // namespace Kalvenor
