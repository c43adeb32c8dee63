#pragma once
// DlgReview: a stored FRF measurement shown on the measurement page without acquisition, with
// keys to step to the next or previous stored file of its folder (files that cannot be read
// are stepped over), to open its parameters in the setup page, or to measure with them.

#include "DlgDisplay.h"
#include "QXFileMgr.h"

namespace FRFTool {

class DlgReview : public DlgDisplay {
public:
    enum Function { eExitReview = 0, eNextFile = 1, ePreviousFile = 2, eReviewViewOptions = 3, eSetUp = 4,
                    eStartMeasurement = 5 };

    DlgReview(UINT titleId, const QXLib::Str& path, CWnd* parent);
    ~DlgReview() override;

    void OnSkey(KeyID key) override;
    void OnPowerCycled() override { UpdateTraces(); }
    bool ToolOnInitDialog() override;
    bool StartAcquisitionRun() override;
    bool SetupChannels() override { return true; }

    virtual void LoadFile(const QXLib::Str& path);
    virtual QXLib::Str GetFilePattern() const;
    virtual QXLib::Str GetFileTitle() const;
    virtual QXLib::Str GetNextFile();
    virtual QXLib::Str GetPreviousFile();

    void OpenSetup();
    void StartMeasurement();

protected:
    // The magnitude of the loaded lines whose coherence is good, for the graphs to draw over.
    void StoreGoodCoherenceMag();

private:
    // The next readable file from the current one in the direction (+1 or -1); empty when none.
    QXLib::Str StepFile(int direction);

    WIN32_FIND_DATA* m_pFileList = nullptr;
    int m_nFileCount = 0;
    QXLib::Str m_strPath;
};

} // namespace FRFTool
