#pragma once
// The base of every page and modal dialog of both tools, on the dialog library's QXDialog:
// power-cycle registration and the watchdog kick at initialisation, page colours, a status
// line, screen dump files, typed digit codes, a numeric-entry mode that turns two keys into
// backspace and enter, brightness steps, arrow-key release notifications and the refresh
// after a power cycle.

#include <cstdint>
#include <map>

#include "AfxGdi.h"
#include "QXDialog.h"
#include "QXDialogScroller.h"
#include "QXLibStr.h"

class ToolDialog : public QXDialog {
public:
    static constexpr int k_nStatusControlId = 1037;
    static constexpr int k_nMaxDumpFiles = 998;
    // Answers of the screen-dump question.
    enum DumpStorage { eDumpSdCard = 1, eDumpStorageCard = 2, eDumpInternal = 3 };

    ToolDialog(UINT templateId, CWnd* parent, DLG_MODE mode);
    ~ToolDialog() override;

    // Overrides of the dialog library.
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PrintScreen() override;
    void OnDigitButton(int digit) override;
    void OnPlusMinusButton() override;
    virtual void RestoreStatusLine();
    virtual void ApplyStatusLine();
    virtual void OnDestroy();
    BOOL QXOnInitDialog() override;
    void CreateCaptionItems() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Own operations.
    // Non-zero when the page's window exists.
    int CreateModeless() override;
    virtual void OnPowerCycled() {}
    virtual void DecreaseBrightness();
    virtual void IncreaseBrightness();
    virtual void ExitTool();
    virtual void SetStatusText(const QXLib::Str& text) { m_strStatusText = text; }
    virtual bool ToolOnInitDialog() { return false; }
    virtual QXLib::Str GetStatusText();
    virtual void InitStatus();
    virtual bool SaveBitmap(CBitmap& bitmap, const QXLib::Str& fileName);
    virtual bool CopyWindowToBitmap(CBitmap& bitmap);
    virtual bool GetDumpFileName(const QXLib::Str& folder, QXLib::Str& fileName);
    virtual QXLib::Str GetResultsText() { return QXLib::Str(); }
    virtual void PlaceControl(CWnd* control);
    virtual void RefreshDisplay(int, int) {}
    virtual void SetColours(COLORREF colour0, COLORREF colour1);
    virtual void GetColours(COLORREF& colour0, COLORREF& colour1);
    virtual void ShowHelp(const QXLib::Str& topic);
    virtual void ShowHelpId(UINT topicId);
    virtual bool IsWindowValid();
    virtual void GetPrevScaleValue(double& value);
    virtual bool IsBackspaceKey(UINT) { return false; }
    virtual bool IsEnterKey(UINT) { return false; }
    virtual bool IsZeroKeyShift() { return false; }
    virtual bool IsNumericEntry() { return m_bNumericEntry; }
    virtual void StartNumericEntry() { m_bNumericEntry = true; }
    virtual void StopNumericEntry() { m_bNumericEntry = false; }
    virtual bool ProcessKeyCode(std::int32_t) { return false; }
    virtual void OnArrowLeftReleased();
    virtual void OnArrowRightReleased();
    virtual void OnArrowDownReleased();
    virtual void OnArrowUpReleased();
    // Runs one of the page's own soft-key commands as if its key were pressed, after the
    // current handler returns (a posted WM_COMMAND); shifted keys cannot be sent this way.
    void DispatchFunctionKey(KeyID command);

    // The main menu's memory-usage display switch.
    static void EnableMemUsage() { c_bMemUsage = true; }
    static void DisableMemUsage() { c_bMemUsage = false; }
    static bool IsMemUsageEnabled() { return c_bMemUsage; }

    // The digit code being typed; -1 while none is.
    std::int32_t GetTypedCode() const { return m_nTypedCode; }

protected:
    LRESULT _OnPowerCycled(WPARAM sequence, LPARAM);
    LRESULT _OnCursorKeyRelease(WPARAM key, LPARAM);
    bool HasStatusControl();
    // Rectangle a control takes in a screen mode; false for modes without one.
    bool PlaceControlAt(CWnd* control, const RECT& mode1, const RECT& mode2);
    // Key codes of soft keys, filled by the setup pages on first use.
    std::map<int, UINT> m_mapKeyCodes;

private:
    void SynthesiseKey(BYTE vk, BYTE scan);
    void StepBrightness(int step);

    QXDialogScroller m_statusScroller;
    QXLib::Str m_strSavedStatusLine;
    QXLib::Str m_strStatusText;
    bool m_bNumericEntry = false;
    std::int32_t m_nTypedCode = -1;
    CFont m_statusFont;

    static bool c_bMemUsage;
};
