#pragma once
// The acceptance-check program's application: picks its edition (Kalvenor, or Rotavik when the
// executable's name contains "Rotav"), creates the edition's base folder, owns the current
// results that every page of a job reads and changes, installs the LED strategy and answers
// the folder and file names the pages need.

#include "QXKlvResults.h"
#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "QXLibSmartPtr.h"
#include "QXLibStr.h"
#include "ToolApp.h"

namespace Kalvenor {

class KlvApp : public ToolApp {
public:
    // The job's fields as the job-information page keeps them.
    struct JobFields {
        QXLib::Str strClient;
        QXLib::Str strMachine;
        QXLib::Str strTechnician;
        bool AnySet() const { return !strClient.IsEmpty() || !strMachine.IsEmpty() || !strTechnician.IsEmpty(); }
    };

    static constexpr const wchar_t* k_szCardResultsFolder = QXLib::Device::k_szKlvCardResultsFolder;
    static constexpr const wchar_t* k_szInternalResultsFolder = QXLib::Device::k_szKlvInternalResultsFolder;
    static constexpr const wchar_t* k_szSavedFolder = L"Saved";

    explicit KlvApp(LPCTSTR appName);
    ~KlvApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    const wchar_t* GetResourceDllName() override;
    const wchar_t* GetToolTag() override;
    QXLib::Str GetAppName() override;
    CDocTemplate* CreateDocTemplate() override;
    void OnStarted() override;

    virtual QXLib::Str GetMachinePictureFile() { return L"\\$$$KlvMachinePicture$$$.bmp"; }
    // Deletes the machine picture file and empties the current results.
    virtual void ResetResults();
    virtual bool IsRotavikEdition();
    virtual QXLib::Str GetBaseFolder();
    virtual QXLib::Str GetSavedFolder();
    virtual void SetSavedFolder(const QXLib::Str& path);
    virtual QXLib::Str GetJobFolder();

    static QXLib::Str GetSetupTitle(const QXLib::Str& path, const QXLib::Str& fallback);
    // The caption of the pages of a job (results, manual entry): the title of the setup behind
    // the current results; the page's own caption when there is none.
    static QXLib::Str GetJobPageCaption(const QXLib::Str& pageCaption);
    static QXLib::Str GetSetupGroupName();
    static JobFields GetJobFields();
    // A typed job field made safe for a folder name ("@" when nothing is left), at most
    // maxBytes bytes in the host's UTF-8 form.
    static QXLib::Str CleanJobField(QXLib::Str field, int maxBytes = QXLib::k_nMaxNameBytes);
    // "client-machine-date-technician" of the cleaned fields, a name the host file system
    // takes however long the typed fields are.
    static QXLib::Str MakeJobFolderName(const JobFields& job, const QXLib::Str& date);

    // The current results; empty before start-up and after exit.
    QXLib::SmartPtr<QXKlv::Results>& GetResults() { return m_spResults; }

    // The edition choice is made once per run; tests start over with this.
    static void ResetEditionForTest();

private:
    QXLib::SmartPtr<QXKlv::Results> m_spResults;
    QXLib::Str m_strSavedFolderOverride;
};

// The application object of this program; never null.
KlvApp* GetKlvApp();
// The current results; null when there are none.
QXKlv::Results* GetKlvResults();

} // namespace Kalvenor
