#pragma once
// The message box and question dialog of both tools: a modal box at the bottom of the screen
// with a title, a message the box grows to fit, and up to six buttons answered with the soft
// keys or with the arrow keys and fire. Answers are the message-box results (IDOK, IDYES, ...)
// or, for a custom question, the number of the chosen button (0 when it was cancelled).
//
// One query is shown at a time. A second one is not shown: it answers at once with the
// cautious choice of its type, so nothing is ever confirmed on the user's behalf.
// While a query is open the busy indicator stays hidden (the open-dialog counter).

#include "QXLibStr.h"
#include "ToolDialog.h"

class QueryDlg : public ToolDialog {
public:
    static constexpr UINT k_nTemplateId = 111;
    static constexpr int k_nMessageControlId = 1036;
    static constexpr int k_nNumButtons = 6;
    static constexpr int k_nMaxCustomButtons = 4;

    // The first six equal the system's message-box type codes.
    enum QueryType {
        eQueryOk = 0,
        eQueryOkCancel = 1,
        eQueryAbortRetryIgnore = 2,
        eQueryYesNoCancel = 3,
        eQueryYesNo = 4,
        eQueryRetryCancel = 5,
        eQueryCustom = 6,
    };
    // Key ids of the key maps; 1 to 4 are the custom buttons.
    enum QueryKey {
        eKeyCustom1 = 1,
        eKeyCustom4 = 4,
        eKeyOk = 5,
        eKeyYes = 6,
        eKeyNo = 7,
        eKeyCancel = 8,
        eKeyAbort = 9,
        eKeyRetry = 10,
        eKeyIgnore = 11,
    };
    // What a cancelled custom query answers: no button.
    static constexpr int k_nCustomCancelled = 0;

    explicit QueryDlg(CWnd* parent = nullptr);
    ~QueryDlg() override;

    // Shows the query and returns its result; the parent is only logged.
    int DoModal(CWnd* parent, const QXLib::Str& title, const QXLib::Str& message, int queryType, int defaultKey);
    // In the manner of the class library's message box: message-box type in the low four bits,
    // default button in 0xF00; the help id is not used.
    int DoAfxMsgBox(const wchar_t* text, UINT type, UINT helpId);
    static int MsgBox(const wchar_t* text, UINT type);
    static int MsgBoxId(UINT textId, UINT type);
    // Title, text and button labels as string ids (10045: no button); returns 1 to 4, or 0
    // when the query was cancelled.
    int DoCustomQuery(CWnd* parent, UINT titleId, UINT textId, UINT label1, UINT label2, UINT label3, UINT label4,
                      int defaultKey);
    // Title and text given, button labels as string ids (10045: no button); 1 to 4, or 0.
    int DoModal(CWnd* parent, const QXLib::Str& title, const QXLib::Str& message, UINT label1, UINT label2,
                UINT label3, UINT label4, int defaultKey);

    // The query being shown, or null.
    static QueryDlg* GetCurrent() { return c_pCurrent; }
    // The answer of a query that is refused because another one is shown.
    static int GetRefusedResult(int queryType);

    BOOL IsKeyShiftAllowed() override { return FALSE; }
    void OnFire() override;
    // Enter presses the focused button, as fire does; escape gives the cautious answer of
    // the query type (the one a refused query gives), as a PC user expects of a message box.
    void OnEnterButton() override { OnFire(); }
    void OnEscButton() override { EndDialog(GetRefusedResult(m_nQueryType)); }
    void OnSkey(KeyID key) override;
    void OnArrowLeft() override;
    void OnArrowRight() override;
    void OnDestroy() override;
    void OnPowerCycled() override;
    bool ToolOnInitDialog() override;
    // A cancelled custom query answers no button rather than IDCANCEL, which would read as 2.
    void OnCancel() override;

    // Chooses and installs the key map of the query type. (The installed rows are
    // QXDialog::GetKeyInfoMap().)
    virtual void GetKeyInfoMap();
    virtual void StretchToScreenHeight();
    virtual void MoveButtons(int distance);

    int GetQueryType() const { return m_nQueryType; }
    int GetDefaultKey() const { return m_nDefaultKey; }
    const QXLib::Str& GetMessageText() const { return m_strMessage; }
    const QXLib::Str& GetTitle() const { return m_strTitle; }

protected:
    using ToolDialog::DoModal;

private:
    void FitToMessage();
    void ChooseDefaultButton();
    // The message-box type and default button of DoAfxMsgBox as query type and default key.
    static void MapMessageBoxType(UINT type, int& queryType, int& defaultKey);

    int m_nDefaultKey = 0;
    QXLib::Str m_strMessage;
    QXLib::Str m_strTitle;
    UINT m_anCustomLabels[k_nMaxCustomButtons];
    int m_nQueryType = eQueryOk;
    HWND m_hLastActiveWindow = nullptr;
    bool m_bCounted = false;

    static QueryDlg* c_pCurrent;
};
