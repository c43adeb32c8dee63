#pragma once
// The program's setup page on the framework's setup-page base. Its soft keys exercise the
// framework's dialogs and show what came back: Name opens the multi-tap text entry, Ask a
// yes/no message box about the name, Run a progress dialog that a timer advances in steps of
// 25 % every 500 ms; Back (or Esc) returns to a new main menu. Power cycles are counted.

#include <memory>

#include "PatienceDlg.h"
#include "ToolSetupDialog.h"

namespace ToolProg {

class DlgSetupPage : public ToolSetupDialog {
public:
    enum Key { eKeyName = 1, eKeyAsk, eKeyRun, eKeyBack };
    static constexpr UINT_PTR k_nProgressTimer = 0x7051;
    static constexpr UINT k_nProgressStepMs = 500;
    static constexpr int k_nProgressStep = 25;

    DlgSetupPage(CWnd* parent, const QXLib::Str& itemText, const QXLib::Str& setupPath);
    ~DlgSetupPage() override;

    bool ToolOnInitDialog() override;
    void OnSkey(KeyID key) override;
    void OnEscButton() override { GoBack(); }
    void OnTimer(UINT_PTR id) override;
    void OnPowerCycled() override;
    void OnDestroy() override;

private:
    void EnterName();
    void AskAboutName();
    void StartProgress();
    void StepProgress();
    void EndProgress();
    void GoBack();
    void ShowState();

    QXLib::Str m_strItemText;
    QXLib::Str m_strSetupPath;
    QXLib::Str m_strName;
    QXLib::Str m_strAnswer;
    int m_nPercent = 0;
    int m_nPowerCycles = 0;
    std::unique_ptr<PatienceDlg> m_pProgress;
};

} // namespace ToolProg
