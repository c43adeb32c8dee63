#pragma once
// The base of a tool's main menu page: an icon list of what the user can start from (the last
// measurement's setup, the stored setups, a new measurement, the review of stored results).
// The fire key runs the selected item, a start asks first when the common ICP mode is not
// automatic, hidden service codes can be typed on the digit keys, and a program started off
// route launches its last measurement once by itself.
//
// The program's page binds its list control to m_itemList, supplies the five item texts and
// implements the three actions DoSetup, DoStart and OnReview.

#include <cstdint>

#include "DlgBiasCheck.h"
#include "QXCListCtrlCustomDrawHandler.h"
#include "QXLibStr.h"
#include "ToolDialog.h"
#include "ToolDialogMainSetupItemList.h"

class ToolDialogMain : public ToolDialog, public QXCListCtrlCustomDrawHandler {
public:
    // Posted to itself at the first initialisation of an off-route run.
    static constexpr UINT eMSG_LAUNCH_LAST_MEAS = 0x3739;

    // Service codes typed after the plus/minus key.
    static constexpr std::int32_t k_nCodeIcpOff = 581902;
    static constexpr std::int32_t k_nCodeIcpOn = 30519;
    static constexpr std::int32_t k_nCodeIcpAuto = 9053617;
    static constexpr std::int32_t k_nCodeMemUsage = 71844;

    ToolDialogMain(UINT templateId, CWnd* parent, DLG_MODE mode = DLG_PAGE);
    ~ToolDialogMain() override;

    void OnFire() override;
    bool ToolOnInitDialog() override;
    bool ProcessKeyCode(std::int32_t code) override;
    // Shift + 2 on instrument model 3 checks the sensor bias of the selected setup's inputs.
    void OnDigitButton(int digit) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The selected item's setup, for its set-up page.
    virtual void SetupSelected();
    // The selected item's setup, measured at once (after the ICP question).
    virtual void StartSelected();
    virtual void OnReview();
    // Folder, name and extension of the selected item's setup; false for the review item.
    virtual bool GetSelectedSetupPath(QXLib::Str& path);
    virtual void DoSetup(const QXLib::Str& setupPath, const QXLib::Str& itemText);
    virtual void DoStart(const QXLib::Str& setupPath);
    // The inputs a setup measures, for the bias check; the base knows none.
    virtual bool GetBiasCheckInputs(const QXLib::Str&, QXLib::Array<DlgBiasCheck::InputCfg>&) { return false; }

    // The program's five item texts.
    virtual QXLib::Str GetSetupPrefix() = 0;
    virtual QXLib::Str GetSetupExtension() = 0;
    virtual QXLib::Str GetLastMeasName() = 0;
    virtual QXLib::Str GetDefaultSetupName() = 0;
    virtual QXLib::Str GetReviewName() = 0;

    virtual void OnLaunchLastMeas();

    // The program's page reacts to a new current item.
    void OnItemChanged(int) override {}

    ToolDialogMainSetupItemList& GetItemList() { return m_itemList; }

    // Test seam: the next initialisation counts as the program's first.
    static void ResetFirstInit() { c_bFirstInit = true; }

protected:
    ToolDialogMainSetupItemList m_itemList;

private:
    void ShowServiceMessage(const wchar_t* text);

    static bool c_bFirstInit;
};
