#pragma once
// The modal text entry in which the user types a name with the keypad. Its edit control turns
// the digit keys into letters by multi-tap: the same digit key again within 1000 ms replaces
// the character just typed by the next one of that key's sequence; a pause, an arrow key,
// another digit key, or the clear, backspace and alternative-text keys end the character.
// Soft keys accept, cancel, clear, delete the character before the caret and, when the caller
// offers one, insert an alternative text (the file manager offers the last file name).

#include <memory>

#include "CEdit.h"
#include "CStatic.h"
#include "QXDialogScroller.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

class AlphaNumDlg : public ToolDialog {
public:
    static constexpr UINT k_nTemplateId = 112;
    static constexpr int k_nEditControlId = 1035;

    enum EntryMode {
        eEntryText = 0,            // multi-tap letters
        eEntryDigits = 1,          // the digit keys type digits only
        eEntryTextWithAlternative = 2, // multi-tap, and the alternative text offered on a key
    };
    enum AlphaNumKey { eKeyCancel = 0, eKeyClear = 1, eKeyBackspace = 2, eKeyAccept = 3, eKeyAlternative = 4 };

    // The multi-tap edit control.
    class AlphaNumEdit : public CEdit {
    public:
        static constexpr UINT k_nTimeoutMs = 1000;
        static constexpr int k_nSequenceLength = 13;

        AlphaNumEdit() = default;
        ~AlphaNumEdit() override;

        BOOL PreTranslateMessage(MSG* msg) override;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

        void SetEntryMode(int mode) { m_nEntryMode = mode; }
        int GetEntryMode() const { return m_nEntryMode; }
        // Ends the open character; the next digit starts a new one.
        void CloseCharacter();
        bool IsCharacterOpen() const { return m_bTimerRunning != FALSE; }

        // The character at index of a digit key's sequence, skipping empty places; advances
        // index past it (wrapping after the last place).
        static wchar_t NextCharacter(wchar_t key, int& index);

    private:
        // Turns a typed digit into the character it stands for now.
        wchar_t OnDigit(wchar_t key);

        int m_nEntryMode = eEntryText;
        int m_nSequenceIndex = 0;
        wchar_t m_cCurrentKey = 0;
        BOOL m_bTimerRunning = FALSE;
    };

    explicit AlphaNumDlg(CWnd* parent = nullptr);
    ~AlphaNumDlg() override;

    // Prompt as caption, initial text, label id of the alternative-text key (10045: no key),
    // the window the dialog is placed over (null: the bottom of the screen). IDOK after accept.
    int DoModal(const QXLib::Str& prompt, const QXLib::Str& initialText, UINT alternativeKeyLabel, CWnd* owner);
    // The same without the alternative-text key.
    int DoModal(const QXLib::Str& prompt, const QXLib::Str& initialText, CWnd* owner)
    {
        return DoModal(prompt, initialText, k_nEmptyKeyText, owner);
    }
    // The entered text, trimmed.
    QXLib::Str GetText() const { return m_strText; }

    // Set by the caller before DoModal: the mode of the dialog and its edit control.
    void SetEntryMode(int mode);
    int GetEntryMode() const { return m_nEntryMode; }
    void SetAlternativeText(const QXLib::Str& text) { m_strAlternativeText = text; }
    // An optional label above the edit control.
    void SetLabelText(const QXLib::Str& text) { m_strLabelText = text; }

    AlphaNumEdit& GetEdit() { return m_edit; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL IsKeyShiftAllowed() override { return FALSE; }
    void OnFire() override;
    // Enter accepts and escape cancels, as fire and the cancel key do.
    void OnEnterButton() override { OnFire(); }
    void OnEscButton() override { ToolDialog::OnCancel(); }
    void OnSkey(KeyID key) override;
    BOOL StretchChildControls(CWnd* control, int flags) override;
    void CreateScrollableCaption() override;
    // Its scrolling caption is its title strip.
    bool HasBoxTitle() const override { return false; }
    // The soft keys, the box's frame and the strip behind the scrolling caption.
    void OnPaint() override;
    void OnPowerCycled() override;
    bool ToolOnInitDialog() override;
    virtual void ClearText();
    virtual void Backspace();

protected:
    using ToolDialog::DoModal;

private:
    void InsertAlternativeText();
    void PlaceDialog();
    void CreateLabel(RECT& editRect);

    QXLib::Str m_strPrompt;
    QXLib::Str m_strText;
    QXLib::Str m_strAlternativeText;
    QXLib::Str m_strLabelText;
    CStatic m_label;
    int m_nEntryMode = eEntryText;
    UINT m_nAlternativeKeyLabel;
    AlphaNumEdit m_edit;
    HWND m_hOwner = nullptr;
    std::unique_ptr<QXDialogScroller> m_pCaption;
};
