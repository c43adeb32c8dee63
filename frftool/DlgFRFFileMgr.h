#pragma once
// DlgFRFFileMgr: the FRF tool's file page for its ".csv" files in one of four modes, which are
// also the ids of the page captions: save the setup, open a setup, save the measurement (one
// file per response channel), and review a stored file. The page decides what the chosen file
// is for and which page follows.

#include "FRFStringIds.h"
#include "QXFileMgr.h"

namespace FRFTool {

class DlgFRFFileMgr : public QXFileMgr {
public:
    enum FileMode : int {
        eSaveSetup = FRFIds::IDS_FILES_SAVE_SETUP,
        eOpenSetup = FRFIds::IDS_FILES_OPEN_SETUP,
        eSaveMeasurement = FRFIds::IDS_FILES_SAVE_MEASUREMENT,
        eReview = FRFIds::IDS_FILES_REVIEW
    };

    // initialName may be empty.
    DlgFRFFileMgr(int mode, int fileManagerMode, CWnd* parent, const QXLib::Str& initialName);
    ~DlgFRFFileMgr() override = default;

    void DoDataExchange(CDataExchange* dx) override;
    QXLib::Str GetStatusText() override;
    int DoFileAction(const QXLib::Str& path) override;
    int GoBack() override;
    bool DeletePath(const QXLib::Str& path, bool bBulk) override;
    bool CanCopy(const QXLib::Str& path) override;
    void ShowModeHelp() override;
    // A file with data lines; a setup file has none.
    virtual bool IsMeasurementFile(const QXLib::Str& path);

    // The answer to the question before files are replaced: write (nothing to replace, or
    // Yes), declined (No), or unanswered (closed by a power cycle or the end of the run).
    enum class Overwrite { eWrite, eDeclined, eUnanswered };
    // Asks once for every file a save writes, when any of them exists; only Yes replaces.
    Overwrite AskOverwrite(const QXLib::Str& path);
    Overwrite AskOverwrite(const QXLib::Array<QXLib::Str>& paths);
    // The save asks its own question about the files it writes, so the chosen name is not
    // asked about first.
    int OverwriteFile(const QXLib::Str& name) override;

    int GetFileMode() const { return m_nMode; }

private:
    enum class Saved { eYes, eFailed, eUnanswered };

    Saved SaveSetup(const QXLib::Str& path);
    bool OpenFile(const QXLib::Str& path, ToolDialog*& next, bool& isSetup);
    Saved SaveMeasurement(const QXLib::Str& path);
    // Reports a failed save; an unanswered question leaves the page as it was.
    bool Succeeded(Saved saved);
    void Report(UINT textId);
    // The report of a failed save: a full storage is named as its cause.
    UINT SaveFailureText() const;

    int m_nMode;
    DWORD m_nSaveError = 0; // the system error of the last save that failed
};

} // namespace FRFTool
