#pragma once
// The dialog base of every page and modal box: the keypad mapped to key operations, the soft
// keys with their key table (both keypad layouts) and their labels along the bottom edge, the
// shift key, the caption bar with its items, screen modes, part colours, page fonts, and
// loading of the resource data.
//
// Pages (mode DLG_PAGE) are modeless and delete themselves after their window is gone; modal
// boxes (DLG_MODAL) live on their caller's stack and run DoModal.

#include <memory>
#include <vector>

#include "AfxGdi.h"
#include "CDialog.h"
#include "QXCaptionItemList.h"
#include "QXLibStr.h"

class QXCaptionBar;

class QXDialog : public CDialog {
public:
    enum DLG_MODE { DLG_PAGE = 0, DLG_MODAL = 1 };
    enum KeyMap { KEYMAP_FOUR_KEYS = 1, KEYMAP_SIX_KEYS = 2 };
    enum ButtonVisible { BUTTON_HIDDEN = 0, BUTTON_VISIBLE = 1 };
    enum ButtonEnabled { BUTTON_DISABLED = 0, BUTTON_ENABLED = 1 };
    using KeyID = int;

    // One soft-key row: position 0..5, or 100 + n for key n with shift; the id handed to
    // OnSkey; the keypad layout it belongs to; visible; enabled; label string id.
    struct KeyInfo {
        int nPosition;
        KeyID nKeyID;
        int nKeyMap;
        bool bVisible;
        bool bEnabled;
        UINT nTextID;
    };
    static constexpr UINT k_nEmptyKeyText = 10045;
    static constexpr int k_nShiftedPosition = 100;
    static constexpr int k_nFirstButtonId = 1001;

    QXDialog(UINT templateId, CWnd* parent, DLG_MODE mode);
    ~QXDialog() override;

    // Life.
    INT_PTR DoModal() override;
    virtual int CreateModeless();
    BOOL DestroyWindow() override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnInitDialog() override;
    virtual BOOL QXOnInitDialog();
    UINT GetnID() const { return m_nIDTemplate; }
    DLG_MODE GetDlgMode() const { return m_eMode; }

    // Keys: the keypad's operations; pages override what they use.
    virtual void OnFire() {}
    virtual void OnDotButton() {}
    virtual void OnPlusMinusButton() {}
    virtual void OnDigitButton(int) {}
    virtual void OnEnterButton() {}
    virtual void OnEscButton() {}
    virtual void OnArrowLeft() {}
    virtual void OnArrowRight() {}
    virtual void OnArrowUp() {}
    virtual void OnArrowDown() {}
    virtual void PrintScreen() {}
    virtual void OnSkey1() { _OnSkey(0); }
    virtual void OnSkey2() { _OnSkey(1); }
    virtual void OnSkey3() { _OnSkey(2); }
    virtual void OnSkey4() { _OnSkey(3); }
    virtual void OnSkey5() { _OnSkey(4); }
    virtual void OnSkey6() { _OnSkey(5); }
    virtual void OnShiftSkey1() { _OnSkey(k_nShiftedPosition + 0); }
    virtual void OnShiftSkey2() { _OnSkey(k_nShiftedPosition + 1); }
    virtual void OnShiftSkey3() { _OnSkey(k_nShiftedPosition + 2); }
    virtual void OnShiftSkey4() { _OnSkey(k_nShiftedPosition + 3); }
    virtual void OnShiftSkey5() { _OnSkey(k_nShiftedPosition + 4); }
    virtual void OnShiftSkey6() { _OnSkey(k_nShiftedPosition + 5); }
    // Runs the key of the row at a position of the current layout (the first visible, enabled
    // row in table order); nothing when there is none.
    virtual void _OnSkey(int position);
    virtual void OnSkey(KeyID key) = 0;
    virtual BOOL IsKeyShiftAllowed() { return TRUE; }
    bool IsShiftKeyPressed() const { return m_bShiftPressed; }
    void OnShiftKeyPressed();
    void OnShiftKeyReleased(WPARAM wParam, LPARAM lParam);
    // Restarts the shift time-out while shift is held.
    void KickShiftTimeout();
    // Cursor step in points for an arrow key: 1, growing while the same key repeats quickly.
    int GetCursorAccelIncrement(int direction);

    // Key tables.
    static int GetKeymapType();
    static void SetKeymapType(int type); // host setting: 1 (four soft keys) or 2 (six)
    static int GetNumSoftKeys() { return GetKeymapType() == KEYMAP_FOUR_KEYS ? 4 : 6; }
    void SetKeyInfoMap(int count, const KeyInfo* rows);
    BOOL ChangeKeyInfoMap(KeyID key, ButtonVisible visible, ButtonEnabled enabled, int textId);
    void SetFunctionVisible(KeyID key, bool visible);
    // Index in the table of the key's row in the current layout, or -1.
    int GetKeyIndex(KeyID key) const;
    const std::vector<KeyInfo>& GetKeyInfoMap() const { return m_keyInfo; }
    BOOL SaveKeyInfoMap();
    BOOL RestoreKeyInfoMap();
    // Label texts of the soft keys (unshifted, or shifted while shift is held) from the table.
    void InfoMapToButtonText();
    // Shows the labels: on the buttons 1001..1006 when the page has them, else on the bar.
    void UpdateButtons();
    QXLib::Str GetButtonText(int position) const;

    // Caption bar: every page has one; a modal box that covers a whole page shows its own.
    virtual bool HasOwnCaptionBar() const { return m_eMode == DLG_PAGE; }
    // A framed modal box over a page draws its frame and its caption in a title strip.
    virtual bool HasBoxTitle() const;
    virtual void CreateCaptionItems();
    virtual void ConfigureActiveCaptionItems() {}
    virtual void EnableMemoryDebug(bool on);
    static bool c_bShowMemoryDebug;
    virtual void SetCaption(const wchar_t* text);
    // The caption text; pages that derive it from their state override this.
    virtual QXLib::Str GetCaption() const { return m_strCaption; }
    virtual void CreateScrollableCaption();
    void UpdateScrollableCaption();
    QXCaptionItemList& GetCapItems() { return m_captionItems; }
    CFont* GetCaptionFont() { return &m_fontCaption; }
    // Checks and repaints the caption items (the caption bar's tick).
    void TickCaptionItems();
    void PaintCaptionBar(CDC* dc, const RECT& bar);

    // Screen, layout, fonts, colours.
    static int GetScreenMode();
    static void SetScreenMode(int mode); // host setting: 1 or 2
    static void GetScreenDimensions(int& width, int& height);
    static int GetCaptionBarHeight();
    static int GetSoftKeyBarHeight();
    // Pixel height of the page text font (the second page font) in the current screen mode.
    static int GetTextFontHeight();
    // Pixel height below which no text of the current screen mode is drawn.
    static int GetLeastFontHeight();
    // The area of a page: the screen below the caption bar (screen pixels).
    static RECT GetPageRect();
    void StretchDialog();
    // Moves a child from template to screen-mode coordinates; false when it was not moved.
    virtual BOOL StretchChildControls(CWnd* control, int flags);
    static BOOL CreateDataCollFont(CFont& font, int height, int bold, int italic, int underline);
    CFont* GetFont() { return &m_fontFirst; }
    CFont* GetSecondFont() { return &m_fontSecond; }
    void SetPartColour(int part, COLORREF colour);
    COLORREF GetPartColour(int part) const;
    // The colours every dialog starts with (0 caption text, 1 caption bar, 2, 3).
    static COLORREF GetDefaultPartColour(int part);
    void SetDfltControl(CWnd* control);
    CWnd* GetDfltControl() const;
    void SetFocus();

    virtual void OnPaint();
    virtual void OnTimer(UINT_PTR id);

    static BOOL LoadResources(const wchar_t* path, const wchar_t* toolTag, int language);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The area of the soft-key bar in client coordinates (empty without keys or with buttons).
    RECT GetSoftKeyBarRect() const;
    void PaintSoftKeyBar(CDC* dc);
    // A soft-key label centred in its key, in the soft-key font or smaller down to the least
    // text height, with an ellipsis when it still does not fit.
    void PaintKeyLabel(CDC& dc, const RECT& key, const wchar_t* label);
    void PaintKeyButton(const DRAWITEMSTRUCT& item);
    bool HasSoftKeyButtons() const;

private:
    // The row a position shows and runs: the first visible, enabled row of the current layout,
    // else the first visible one (shown disabled); null when there is none.
    const KeyInfo* FindRow(int position) const;
    bool HandleKeyDown(UINT vk);
    void DestroyCaptionBar();
    void CreateFonts();

    DLG_MODE m_eMode;
    std::vector<KeyInfo> m_keyInfo;
    std::vector<std::vector<KeyInfo>> m_savedKeyInfo;
    QXLib::Str m_buttonText[6];
    bool m_bShiftPressed = false;
    QXLib::Str m_strCaption;
    QXCaptionItemList m_captionItems;
    std::unique_ptr<QXCaptionBar> m_pCaptionBar;
    std::unique_ptr<CWnd> m_pScrollableCaption;
    CFont m_fontFirst;
    CFont m_fontSecond;
    CFont m_fontCaption;
    COLORREF m_partColour[4];
    HWND m_hDefaultControl = nullptr;
    UINT m_lastCursorKey = 0;
    std::uint64_t m_lastCursorTick = 0;
    int m_nCursorRepeat = 0;
};
