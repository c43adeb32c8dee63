#pragma once
// DlgSetups: the setup chooser. Lists the setup files (".ccs") of one setup group; choosing
// one starts a job on it: the ICP question when the ICP mode is not automatic, the setup
// loaded and taken over by the current results, the free space checked for the results file,
// old temporary results files removed, then the operator-ID page or the results page.

#include "KlvFileMgr.h"

class DlgSetups : public KlvFileMgr {
public:
    static constexpr UINT k_nCaptionId = 2009;

    DlgSetups(CWnd* parent, const QXLib::Str& groupFolder);
    ~DlgSetups() override;

    QXLib::Str GetStatusText() override;
    int DoFileAction(const QXLib::Str& path) override;
    int RefreshList() override;
    void ShowModeHelp() override;

    // Starts a job on the setup file at path and replaces page by the next page; false when
    // the flow did not move on (the question declined, the setup unreadable, too little
    // space). The stored-results browser resumes a job through it too.
    static bool OpenSetup(ToolDialog* page, const QXLib::Str& path);
};
