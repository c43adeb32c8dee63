#pragma once
// DlgViewStoredMeasurements: the browser of saved results files (".ccr") in the job's save
// folder, with copy to a card and delete. A chosen file opens read-only in the review page;
// in the Rotavik edition the help key resumes: a new job on the setup the file was taken
// with, keeping its operator ID.

#include "KlvFileMgr.h"

namespace Kalvenor {

class DlgViewStoredMeasurements : public KlvFileMgr {
public:
    DlgViewStoredMeasurements(CWnd* parent, const QXLib::Str& initialName);
    ~DlgViewStoredMeasurements() override;

    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;
    int DoFileAction(const QXLib::Str& path) override;
    void ShowModeHelp() override;
    void UpdateActionKey(bool bVisible) override;

    virtual void Resume();
    virtual QXLib::Str GetBrowseFolder() { return GetSavedResultsFolder(); }

private:
    void ShowResumeKey(bool bVisible);
    // The page goes back to the main menu after a resume that could not start.
    void ResumeFailed();
};

} // namespace Kalvenor
