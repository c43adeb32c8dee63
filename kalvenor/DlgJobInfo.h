#pragma once
// The job information: client, machine and technician of the job being measured, kept in a
// program-wide singleton and in the registry ("Software\Quorvane\Rotavik", both editions), and
// the page that edits them in a settings list. The Rotavik edition needs a job before it
// measures or browses, and names the folder of saved results after it.

#include "QXLibSingleton.h"
#include "QXLibStr.h"
#include "QxConfigListCtrl2.h"
#include "ToolSetupDialog.h"

class DlgJobInfo : public ToolSetupDialog {
public:
    class JobData : public QXLib::ManagedSingleton {
    public:
        static constexpr const wchar_t* k_szRegistryKey = L"Software\\Quorvane\\Rotavik";
        static constexpr const wchar_t* k_szClientValue = L"JobClient";
        static constexpr const wchar_t* k_szMachineValue = L"JobMachine";
        static constexpr const wchar_t* k_szTechnicianValue = L"JobTechnician";

        JobData();
        ~JobData() override;

        static JobData* Instance();

        // Memory only; the program does not call it.
        virtual void Clear();
        // Snapshots the current texts while no snapshot holds text, then reads the registry.
        virtual void Load();
        virtual bool IsAnySet() const;
        virtual void RestoreSaved();
        // Setters write the registry value at once; a key that cannot be opened changes memory only.
        virtual QXLib::Str GetClient() const { return m_strClient; }
        virtual void SetClient(const QXLib::Str& text);
        virtual QXLib::Str GetMachine() const { return m_strMachine; }
        virtual void SetMachine(const QXLib::Str& text);
        virtual QXLib::Str GetTechnician() const { return m_strTechnician; }
        virtual void SetTechnician(const QXLib::Str& text);

    private:
        static QXLib::Str ReadValue(const wchar_t* name);
        static void WriteValue(const wchar_t* name, const QXLib::Str& text);

        QXLib::Str m_strClient;
        QXLib::Str m_strMachine;
        QXLib::Str m_strTechnician;
        QXLib::Str m_strSavedClient;
        QXLib::Str m_strSavedMachine;
        QXLib::Str m_strSavedTechnician;
    };

    // Where select leads.
    enum Mode : int { eModeMainMenu = 0, eModeStoredMeasurements = 1 };
    enum Key : int { eKeyCancel = 0, eKeyBrighter = 1, eKeyDarker = 2, eKeySelect = 3, eKeyBackspace = 4 };
    static constexpr UINT k_nTemplateId = 2088;
    static constexpr UINT k_nListId = 1038;
    static constexpr UINT k_nPlaceholderId = 1039;
    static bool IsJobSet();
    static void GetJobFields(QXLib::Str& client, QXLib::Str& machine, QXLib::Str& technician);

    DlgJobInfo(CWnd* parent, int mode);
    ~DlgJobInfo() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnFire() override;
    void OnSkey(KeyID key) override;
    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;

    virtual void GoBack();
    virtual void DoCancel();
    virtual void DoSelect();
    virtual void SendBackspace();

    int GetMode() const { return m_nMode; }
    QxConfigListCtrl2& GetList() { return m_list; }

private:
    // Ends an open in-place edit, keeping what was typed.
    void CloseEditor();
    static QXLib::Str Label(UINT id);

    QxConfigListCtrl2 m_list;
    int m_nClientRow = 0;
    int m_nMachineRow = 1;
    int m_nTechnicianRow = 2;
    int m_nMode;
};
