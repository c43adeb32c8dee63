#pragma once
// The hub of a measuring job: the results list of every location and direction (then the
// process measurements) with band values and grades in colour. From here a row is measured,
// skipped or re-measured, the machine picture shown, the results saved, or the job left.

#include "CtlBitmap.h"
#include "CtlMeasResults.h"
#include "PictureLoader.h"
#include "ToolDialog.h"

namespace QXKlv {
class Results;
}

namespace Kalvenor {

class QXFormattedTable;

class DlgMeasurementResults : public ToolDialog, public CtlMeasResultsIfc {
public:
    enum Command {
        eCmdHelp = 0,
        eCmdExit = 1,
        eCmdGraphics = 2,
        eCmdTable = 3,
        eCmdSkip = 4,
        eCmdSave = 5,
        eCmdBandsLeft = 6,
        eCmdBandsRight = 7,
        eCmdBrighter = 8,
        eCmdDarker = 9,
    };
    static constexpr COLORREF k_crWhite = 0xFFFFFF;
    static constexpr COLORREF k_crGreen = 0x00FF00;
    static constexpr COLORREF k_crYellow = 0x00FFFF;
    static constexpr COLORREF k_crOrange = 0x00B4FF;
    static constexpr COLORREF k_crRed = 0x0000FF;

    explicit DlgMeasurementResults(CWnd* pParent);
    ~DlgMeasurementResults() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnFire() override;
    void OnSkey(KeyID command) override;
    QXLib::Str GetCaption() const override;
    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;

    void GetCellText(int nRow, int nColumn, bool bAlternate, QXLib::Str& text, COLORREF& colour) override;
    // The results as a framed text table.
    QXLib::Str GetResultsText() override;

    virtual void ScrollBandsLeft();
    virtual void ScrollBandsRight();
    virtual void SelectNextToMeasure(int nStartRow);
    virtual void SplitMeasIndex(int nRow, int& nLocation, int& nDirection);
    virtual void OpenSavePage();
    virtual void OpenMainMenu();
    virtual int GetSelectedRow(int& nLocation, int& nDirection);
    virtual QXLib::Str GetLocationText(int nRow);
    virtual QXLib::Str GetDirectionText(int nRow);
    virtual bool GetBandCellText(int nRow, int nBand, QXLib::Str& value, QXLib::Str& grade, COLORREF& colour);
    virtual bool GetRowStatus(int nRow, QXLib::Str& text, QXLib::Str& grade, COLORREF& colour);
    virtual void AddTextHeader(QXFormattedTable& table);
    virtual void AddTextColumnTitles(QXFormattedTable& table);
    virtual void AddTextRows(QXFormattedTable& table);
    virtual void InitListAndPicture();
    static COLORREF GetGradeColour(int nGrade, int nNumGrades);
    // A band level as its cell shows it: the engineering text, levels below 0.01 in milli (m)
    // or micro (µ), so that a narrow cell keeps their digits instead of leading zeros.
    static QXLib::Str FormatBandValue(double value);
    virtual void MeasureRow(int nRow);
    virtual bool LoadSetup(const QXLib::Str& fileName);
    virtual void ExitToMainMenu();
    virtual void ShowGraphics();
    virtual void ShowTable();
    virtual void SkipRow();
    virtual void SaveResults();
    virtual void InsertColumns();
    virtual int GetNumFixedColumns();

    CtlMeasResults& GetResultsList() { return m_ctlResults; }
    bool IsGraphicsMode() const { return m_bGraphics; }

protected:
    // The results every row reads; a static empty object when the program has none.
    QXKlv::Results& Results();
    int GetNumMeasRows();

private:
    void ShowKeys(std::initializer_list<KeyID> commands, bool bShow);

    CtlMeasResults m_ctlResults;
    CtlBitmap m_ctlPicture;
    PictureLoader m_picLoader;
    bool m_bGraphics = false;
};

} // namespace Kalvenor
