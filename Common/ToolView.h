#pragma once
// The one view of a tool's document. It draws nothing: it hosts the current page (a modeless
// ToolDialog child) and is where a page hands over to the next one. It also switches the
// display power and makes the backlight driver re-read its levels after a resume.
//
// The view does not own its page; a page lives until its window is gone. The view keeps the
// page's window handle with it and uses the page only while that window exists, so it never
// reaches a page that was destroyed.

#include "CDocument.h"
#include "QXLibLog.h"

class ToolDialog;

class ToolView : public CView {
public:
    ToolView() = default;
    ~ToolView() override;

    // Creates the page's window and makes it current; false (the old page stays current)
    // when the window could not be made.
    bool CreatePage(ToolDialog* page);
    // The page most recently created here while its window exists; else null.
    ToolDialog* GetCurrentPage() const;

    // The program's view; never null (a window-less fallback when none can be found).
    static ToolView* GetToolView();
    // The program's document as its own class; never null.
    template <class TDoc>
    static TDoc* GetDoc();

    bool SwitchDisplay(bool bOn);
    void RestoreBacklight();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CView::PreCreateWindow(cs); }
    void OnInitialUpdate() override { CView::OnInitialUpdate(); }
    void OnDraw(CDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void OnSetFocus(CWnd* previous);

private:
    ToolDialog* m_pCurrentPage = nullptr;
    HWND m_hCurrentPage = nullptr;
};

template <class TDoc>
TDoc* ToolView::GetDoc()
{
    if (auto* doc = dynamic_cast<TDoc*>(GetToolView()->GetDocument()))
        return doc;
    QXLOG(2, "Unable to get Doc instance!");
    static TDoc fallback;
    return &fallback;
}
