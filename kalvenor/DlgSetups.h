#pragma once
// DlgSetups: the setup chooser. Lists the setup files (".ccs") of one setup group; choosing
// one starts a job on it (KlvJobStart).

#include "KlvFileMgr.h"

namespace Kalvenor {

class DlgSetups : public KlvFileMgr {
public:
    DlgSetups(CWnd* parent, const QXLib::Str& groupFolder);
    ~DlgSetups() override;

    QXLib::Str GetStatusText() override;
    int DoFileAction(const QXLib::Str& path) override;
    int RefreshList() override;
    void ShowModeHelp() override;
};

} // namespace Kalvenor
