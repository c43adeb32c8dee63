#pragma once
// DlgFRFFileMgr: the FRF tool's file page for its ".csv" files in one of four modes, which are
// also the ids of the page captions: save the setup (2047), open a setup (2048), save the
// measurement, one file per response channel (2049), and review a stored file (2050). The page
// decides what the chosen file is for and which page follows.

#include "QXFileMgr.h"

class DlgFRFFileMgr : public QXFileMgr {
public:
    enum FileMode : int { eSaveSetup = 2047, eOpenSetup = 2048, eSaveMeasurement = 2049, eReview = 2050 };
    static constexpr UINT k_nSaveFailedText = 1132;
    static constexpr UINT k_nStorageFullText = 1168;
    static constexpr UINT k_nLoadFailedText = 1131;
    static constexpr UINT k_nOverwriteText = 10053;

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

    // Asks before a file with data is overwritten; a missing file or a setup is overwritten
    // without asking. False when the user declined.
    bool AskOverwrite(const QXLib::Str& path);
    // The same for every file a save writes: one question when any of them holds data.
    bool AskOverwrite(const QXLib::Array<QXLib::Str>& paths);

    int GetFileMode() const { return m_nMode; }

private:
    bool SaveSetup(const QXLib::Str& path);
    bool OpenFile(const QXLib::Str& path, ToolDialog*& next, bool& isSetup);
    bool SaveMeasurement(const QXLib::Str& path);
    void Report(UINT textId);
    // The report of a failed save: a full storage is named as its cause.
    UINT SaveFailureText() const;

    int m_nMode;
    DWORD m_nSaveError = 0; // the system error of the last save that failed
};
