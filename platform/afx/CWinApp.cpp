// The application object, the main function, command lines, the profile, worker threads.

#include "CWinApp.h"

#include "QXLibClock.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <mutex>
#include <thread>

#include "CDocument.h"
#include "CeInput.h"
#include "CeKernel.h"
#include "CeLoop.h"
#include "QXLibLog.h"
#include "QXLibRegistry.h"

namespace {

// One mutex guards both the application pointer and the module path.
std::mutex& AppMutex()
{
    static std::mutex m;
    return m;
}

// Holds the first application object built outside any CInertAppScope; that object's destructor
// clears it.
CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

// Counts this thread's live CInertAppScope objects; while it is above zero, new application
// objects do not register.
thread_local int t_nInertScopes = 0;

// Stays empty until SetModuleFileName, and GetModuleFileName falls back while it is empty.
std::wstring& ModulePath()
{
    static std::wstring path;
    return path;
}

// A heap copy that a program may release with free(), as the class library's strings are.
wchar_t* HeapCopy(const wchar_t* text)
{
    // Null copies as an empty string; malloc pairs with the free() in FreeText, and the result is
    // null if allocation fails.
    std::size_t n = std::wcslen(text ? text : L"");
    auto* copy = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
    if (copy) {
        std::wmemcpy(copy, text ? text : L"", n);
        copy[n] = L'\0';
    }
    return copy;
}

void FreeText(LPCTSTR& text)
{
    // Resetting to null makes a second FreeText free nothing.
    std::free(const_cast<wchar_t*>(text));
    text = nullptr;
}

// Strips the directory and the last extension: "/usr/bin/game.exe" gives "game". The dot > 0 test
// keeps a name such as ".rc" whole.
std::wstring BaseName(const std::wstring& path)
{
    std::wstring name = path;
    auto slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name = name.substr(slash + 1);
    auto dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

// A quote toggles quoting and is dropped, and whitespace outside quotes ends a word. Example: a "b
// c" "" gives "a", "b c" and an empty word, since a quote alone marks a word as started.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line)
{
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false;
    bool inWord = false;
    for (wchar_t c : line) {
        if (c == L'"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && std::iswspace(static_cast<wint_t>(c))) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// Each thread starts at 3 until a priority is set on it.
thread_local int t_nThreadPriority = 3;

} // namespace

namespace Ce {

void SetModuleFileName(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(AppMutex());
    ModulePath() = path;
}

// A set path wins. Otherwise the target of /proc/self/exe is used, or "program" when that link
// cannot be read.
std::wstring GetModuleFileName()
{
    {
        std::lock_guard<std::mutex> lock(AppMutex());
        if (!ModulePath().empty())
            return ModulePath();
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::wstring(L"program") : exe.wstring();
}

} // namespace Ce

// Shared by the thread object and the worker closure, so the closure keeps it alive even after an
// auto-deleting object is deleted.
struct CWinThread::Worker {
    AFX_THREADPROC proc = nullptr;
    LPVOID param = nullptr;
    HANDLE resume = nullptr;
    std::atomic<bool> resumed{false};
};

// Only objects made by AfxBeginThread have a worker, so only their end event is closed here.
CWinThread::~CWinThread()
{
    if (m_pWorker) {
        if (m_hThread)
            ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
}

// Pumps until the quit arrives, keeps its exit code, and returns what ExitInstance returns.
int CWinThread::Run()
{
    int code = 0;
    while (Ce::PumpOneMessage(&code)) {
    }
    m_nExitCode = code;
    return ExitInstance();
}

BOOL CWinThread::PumpMessage()
{
    int code = 0;
    if (Ce::PumpOneMessage(&code))
        return TRUE;
    m_nExitCode = code;
    ::PostQuitMessage(code); // the loop that owns the quit still has to see it
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) { return Ce::PreTranslateChain(msg); }

// The first call returns 1 and the later ones 0; an object without a worker returns -1. The
// manual-reset event stays set, so extra calls are harmless.
DWORD CWinThread::ResumeThread()
{
    if (!m_pWorker)
        return static_cast<DWORD>(-1);
    bool was = m_pWorker->resumed.exchange(true);
    ::SetEvent(m_pWorker->resume);
    return was ? 0 : 1;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    m_nPriority = priority;
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT, DWORD flags, void*)
{
    if (!proc)
        return nullptr;
    auto* thread = new CWinThread();
    thread->m_nPriority = priority;
    auto worker = std::make_shared<CWinThread::Worker>();
    worker->proc = proc;
    worker->param = param;
    // Manual-reset and unsignalled: the worker waits on it before calling proc, so
    // CREATE_SUSPENDED holds the procedure back until ResumeThread.
    worker->resume = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    thread->m_pWorker = worker;
    thread->m_hThread = ::CreateEvent(nullptr, TRUE, FALSE, nullptr); // set when the thread ends
    HANDLE ended = thread->m_hThread;
    QXLib::ClockThread("AfxBeginThread worker", [thread, worker, ended, priority] {
        ::WaitForSingleObject(worker->resume, INFINITE);
        // Set on the worker thread itself so that GetThreadPriority inside proc returns the
        // requested value.
        t_nThreadPriority = priority;
        worker->proc(worker->param);
        // The owner may delete a non-auto-deleting object once it sees the end: read first.
        bool autoDelete = thread->m_bAutoDelete != FALSE;
        ::SetEvent(ended);
        if (autoDelete)
            delete thread;
        ::CloseHandle(worker->resume);
    }).Detach();
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }

BOOL SetThreadPriority(HANDLE, int priority)
{
    t_nThreadPriority = priority; // recorded: the host schedules its threads fairly
    return TRUE;
}

// Returns the calling thread's recorded value, whatever handle is passed.
int GetThreadPriority(HANDLE) { return t_nThreadPriority; }

// Only the first non-flag parameter is used, making the command FileOpen; flags and later file
// names are ignored.
void CCommandLineInfo::ParseParam(const TCHAR* param, BOOL isFlag, BOOL)
{
    if (!isFlag && param && m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

// Both names come from the module file unless appName is given. Only the first non-inert object
// becomes the application; any later one is only logged.
CWinApp::CWinApp(LPCTSTR appName)
{
    std::wstring exe = BaseName(Ce::GetModuleFileName());
    m_pszExeName = HeapCopy(exe.c_str());
    m_pszAppName = HeapCopy(appName ? appName : exe.c_str());
    if (t_nInertScopes > 0)
        return;
    std::lock_guard<std::mutex> lock(AppMutex());
    if (!TheApp())
        TheApp() = this;
    else
        QXLOG(0, "A second application object is not the application");
}

CInertAppScope::CInertAppScope() { ++t_nInertScopes; }
CInertAppScope::~CInertAppScope() { --t_nInertScopes; }

CWinApp::~CWinApp()
{
    m_templates.clear();
    {
        std::lock_guard<std::mutex> lock(AppMutex());
        if (TheApp() == this)
            TheApp() = nullptr;
    }
    FreeText(m_pszAppName);
    FreeText(m_pszExeName);
    FreeText(m_pszRegistryKey);
}

int CWinApp::ExitInstance() { return m_nExitCode; }

void CWinApp::SetRegistryKey(LPCTSTR company)
{
    // Replaces any earlier key; passing null stores an empty copy.
    FreeText(m_pszRegistryKey);
    m_pszRegistryKey = HeapCopy(company);
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    // Null arguments become empty strings; the registry key and application name go ahead of
    // section and entry.
    return static_cast<UINT>(QXLib::Profile::GetInt(m_pszRegistryKey ? m_pszRegistryKey : L"", m_pszAppName ? m_pszAppName : L"",
                                                    section ? section : L"", entry ? entry : L"", defaultValue));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    return QXLib::Profile::WriteInt(m_pszRegistryKey ? m_pszRegistryKey : L"", m_pszAppName ? m_pszAppName : L"",
                                    section ? section : L"", entry ? entry : L"", value)
               ? TRUE
               : FALSE;
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    return QXLib::Profile::GetString(m_pszRegistryKey ? m_pszRegistryKey : L"", m_pszAppName ? m_pszAppName : L"",
                                     section ? section : L"", entry ? entry : L"", defaultValue ? defaultValue : L"");
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return QXLib::Profile::WriteString(m_pszRegistryKey ? m_pszRegistryKey : L"", m_pszAppName ? m_pszAppName : L"",
                                       section ? section : L"", entry ? entry : L"", value ? value : L"")
               ? TRUE
               : FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (auto& t : m_templates)
        t->CloseAllDocuments(endSession);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // A leading / or - marks a flag and is stripped. Example: "/p file.txt" calls ParseParam("p",
    // TRUE, FALSE) and then ParseParam("file.txt", FALSE, TRUE).
    auto words = SplitCommandLine(m_lpCmdLine ? m_lpCmdLine : L"");
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::wstring& w = words[i];
        bool isFlag = !w.empty() && (w[0] == L'/' || w[0] == L'-');
        std::wstring word = isFlag ? w.substr(1) : w;
        info.ParseParam(word.c_str(), isFlag ? TRUE : FALSE, i + 1 == words.size() ? TRUE : FALSE);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // FileNew counts as success only if opening the document left a main window set.
        return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default: {
        // Covers FileOpen and any other command: the first template opens m_strFileName, and the
        // call fails when there is no template.
        CDocTemplate* t = GetFirstDocTemplate();
        return (t && t->OpenDocumentFile(info.m_strFileName)) ? TRUE : FALSE;
    }
    }
}

void CWinApp::OnFileNew()
{
    CDocTemplate* t = GetFirstDocTemplate();
    if (!t) {
        QXLOG(2, "OnFileNew: no document template registered");
        return;
    }
    // A null path asks the template for a new document rather than a file.
    t->OpenDocumentFile(nullptr);
}

CWinApp* AfxGetApp()
{
    std::lock_guard<std::mutex> lock(AppMutex());
    return TheApp();
}

// The application object serves as the thread object for every caller, on any thread.
CWinThread* AfxGetThread() { return AfxGetApp(); }

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_hInstance : nullptr;
}

void AfxEnableControlContainer()
{
    // Pages hold only this layer's own controls; there is no container to switch on.
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    // With no main window the box has no owner; its title is the application name, or empty
    // without an application.
    return ::MessageBox(main ? main->m_hWnd : nullptr, text, app ? app->m_pszAppName : L"", type);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPTSTR commandLine, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        QXLOG(2, "AfxWinMain: no application object");
        return -1;
    }
    // The calling thread is marked as the UI thread before InitInstance runs.
    Ce::SetUiThread();
    // Static, so the buffer m_lpCmdLine points into outlives this call.
    static std::wstring line;
    line = commandLine ? commandLine : L"";
    app->m_hInstance = instance;
    app->m_lpCmdLine = line.data();
    app->m_nCmdShow = showCommand;
    // When InitInstance fails, any main window it made is destroyed and ExitInstance's code is
    // returned without running the loop.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
