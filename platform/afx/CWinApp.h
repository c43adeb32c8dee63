#pragma once
// The application object and the program's main function. One CWinApp exists per program;
// AfxWinMain runs InitInstance once, the message loop while it succeeded, and ExitInstance
// always (also after a failed start).

#include <memory>
#include <vector>

#include "CDocument.h"
#include "CWnd.h"

class CWinThread : public CObject {
public:
    CWinThread() = default;
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr; // waitable: signalled when the thread has ended
    DWORD m_nThreadID = 0;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return m_nExitCode; }
    // The message loop until WM_QUIT; then ExitInstance.
    virtual int Run();
    // One message: wait, pre-translate (focus window and its parents), translate, dispatch.
    virtual BOOL PumpMessage();
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Worker threads (AfxBeginThread).
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_nPriority; }

protected:
    int m_nExitCode = 0;

private:
    friend CWinThread* AfxBeginThread(UINT (*proc)(LPVOID), LPVOID param, int priority, UINT stackSize, DWORD flags, void*);
    struct Worker;
    std::shared_ptr<Worker> m_pWorker;
    int m_nPriority = 3;
};

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand = FileNew;
    CString m_strFileName;
    // Called for each word of the command line; a flag arrives without its '/' or '-'.
    virtual void ParseParam(const TCHAR* param, BOOL isFlag, BOOL isLast);
};

// While one lives, application objects constructed on this thread are never registered as the
// application (an inert fallback object).
class CInertAppScope {
public:
    CInertAppScope();
    ~CInertAppScope();
    CInertAppScope(const CInertAppScope&) = delete;
    CInertAppScope& operator=(const CInertAppScope&) = delete;
};

class CWinApp : public CWinThread {
public:
    // A null name keeps the executable's base name (without extension).
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    // Heap strings (malloc): a program may free m_pszAppName and store its own copy.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOW;

    BOOL InitInstance() override { return TRUE; }
    int ExitInstance() override;

    void SetRegistryKey(LPCTSTR company);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

    // Takes ownership of the template.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }
    void CloseAllDocuments(BOOL endSession);

    void ParseCommandLine(CCommandLineInfo& info);
    // FileNew creates document, frame and view; false when no main window resulted.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    virtual void OnFileNew();

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
// The application's main window (null before the frame exists).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
void AfxEnableControlContainer();
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The class library's main function, called by WinMain with its four arguments.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPTSTR commandLine, int showCommand);

// Worker threads: the function runs on a new thread (held until ResumeThread when created
// suspended). The object deletes itself when the function returns if m_bAutoDelete is set;
// m_hThread stays waitable until CloseHandle.
constexpr DWORD CREATE_SUSPENDED = 0x00000004;
using AFX_THREADPROC = UINT (*)(LPVOID);
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = 3, UINT stackSize = 0, DWORD flags = 0,
                           void* security = nullptr);

namespace Ce {
// The executable's path (GetModuleFileName); the host may set it, else it is read from the
// running process.
void SetModuleFileName(const std::wstring& path);
std::wstring GetModuleFileName();
} // namespace Ce
