#pragma once
// The program's main menu on the framework's main-menu page: its item list, the text of the
// selected item below it, fire to start the item, Exit on the last soft key. Every setup item
// opens the setup page, the review the file manager.

#include "ToolDialogMain.h"

namespace ToolProg {

class DlgMain : public ToolDialogMain {
public:
    enum Key { eKeyExit = 1 };

    explicit DlgMain(CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    bool ToolOnInitDialog() override;
    void OnSkey(KeyID key) override;
    void OnItemChanged(int item) override;

    QXLib::Str GetSetupPrefix() override { return L"TP_"; }
    QXLib::Str GetSetupExtension() override { return L".tps"; }
    QXLib::Str GetLastMeasName() override { return L"TP_LastMeas"; }
    QXLib::Str GetDefaultSetupName() override { return L"TP"; }
    QXLib::Str GetReviewName() override { return L""; }
    void DoSetup(const QXLib::Str& setupPath, const QXLib::Str& itemText) override;
    // The review opens the file manager.
    void OnReview() override;

private:
    void ShowSelected(int item);
};

} // namespace ToolProg
