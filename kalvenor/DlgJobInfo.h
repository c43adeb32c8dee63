#pragma once
// The job information page: edits the job's client, machine and technician (KlvJobData) in a
// settings list.

#include "KlvJobData.h"
#include "QXLibStr.h"
#include "QxConfigListCtrl2.h"
#include "ToolSetupDialog.h"

namespace Kalvenor {

class DlgJobInfo : public ToolSetupDialog {
public:
    // The job data that this page edits.
    using JobData = KlvJobData;

    // Where select leads.
    enum Mode : int { eModeMainMenu = 0, eModeStoredMeasurements = 1 };
    enum Key : int { eKeyCancel = 0, eKeyBrighter = 1, eKeyDarker = 2, eKeySelect = 3, eKeyBackspace = 4 };
    static constexpr UINT k_nTemplateId = 2088;
    static constexpr UINT k_nListId = 1038;
    static constexpr UINT k_nPlaceholderId = 1039;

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

} // namespace Kalvenor
