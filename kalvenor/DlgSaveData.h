#pragma once
// DlgSaveData: the save page of a finished job. Lists the results files (".ccr") of the job's
// save folder, proposes a name, asks what to do with an existing file (overwrite, a numbered
// copy beside it, or cancel), writes the results file, turns the job's temporary spectra into
// CSV files and, when the setup asks for it, writes the results CSV beside the results file.
// A results file that cannot be written, or a save folder that cannot be made, is reported and
// the page stays with the job intact.

#include "KlvFileMgr.h"

namespace Kalvenor {

class DlgSaveData : public KlvFileMgr {
public:
    // Answers of the overwrite question.
    enum Decision : int { eOverwrite = 1, eNumberedCopy = 2, eCancel = 3 };
    static constexpr int k_nMaxCopyNumber = 9999;

    explicit DlgSaveData(CWnd* parent);
    ~DlgSaveData() override;

    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;
    int DoFileAction(const QXLib::Str& path) override;
    int OverwriteFile(const QXLib::Str& name) override;
    void ShowModeHelp() override;

    // Writes the CSV export beside the saved results file; false when it cannot be written.
    virtual bool ExportCsv(const QXLib::Str& path);

    // The first of "name.ext", "name(2).ext" ... "name(9999).ext" that does not exist; false
    // when every one does.
    static bool FindFreeCopyName(const QXLib::Str& path, QXLib::Str& freePath);

private:
    // The folder of path exists or is made; false, with a message naming it, when it cannot be.
    bool MakeFolderOf(const QXLib::Str& path);
    // Writes the results file and what goes with it; false (with a message) when the results
    // file was not written.
    bool Save(const QXLib::Str& path);
};

} // namespace Kalvenor
