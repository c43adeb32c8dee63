#pragma once
// DlgMain: the FRF tool's main menu: the last measurement's setup, the stored setups, a new
// measurement and the review of stored files. Set up opens the setup page for the selected
// setup, start measures with it after the free-space and automatic-value checks, review opens
// the file manager on the data folder.

#include "ToolDialogMain.h"

namespace FRFTool {

class DlgMain : public ToolDialogMain {
public:
    enum Function { eHelp = 0, eSetUp = 1, eReview = 2, eStart = 3, eExit = 4, eBrighter = 5, eDarker = 6 };
    static constexpr UINT k_nTemplate = 301;
    static constexpr int k_nListId = 1503;

    explicit DlgMain(CWnd* parent);
    ~DlgMain() override = default;

    void DoDataExchange(CDataExchange* dx) override;
    void OnSkey(KeyID key) override;
    bool ToolOnInitDialog() override;
    void OnReview() override;
    void DoSetup(const QXLib::Str& setupPath, const QXLib::Str& itemText) override;
    void DoStart(const QXLib::Str& setupPath) override;
    QXLib::Str GetSetupPrefix() override { return L"FRF_"; }
    QXLib::Str GetSetupExtension() override;
    QXLib::Str GetLastMeasName() override;
    QXLib::Str GetDefaultSetupName() override;
    QXLib::Str GetReviewName() override { return L""; }
    void OnItemChanged(int item) override;

    void UpdateSoftKeys(int count, int selected);
};

} // namespace FRFTool
