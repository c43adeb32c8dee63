#pragma once
// Document, frame window, view and the single-document template that makes the three.

#include <vector>

#include "CWnd.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

using POSITION = void*;

class CDocument : public CObject {
public:
    CDocument() = default;
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    // Destroys the frames of its views, then the document itself when auto-deleting.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    virtual BOOL IsModified() { return m_bModified; }
    void SetTitle(LPCTSTR title) { m_strTitle = title ? title : L""; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetPathName() const { return m_strPathName; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& pos) const;
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bAutoDelete = TRUE;

private:
    std::vector<CView*> m_views;
    BOOL m_bModified = FALSE;
    CString m_strTitle;
    CString m_strPathName;
};

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CView : public CWnd {
public:
    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Views delete themselves once their window is gone.
    void PostNcDestroy() override;
    ~CView() override;

    CDocument* m_pDocument = nullptr;
    // Set by whoever must learn that a failed creation already deleted the view.
    bool* m_pbDeletedFlag = nullptr;
};

class CFrameWnd : public CWnd {
public:
    // Creates the full-screen frame and the view of the context.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_POPUP, CWnd* parent = nullptr, CCreateContext* context = nullptr);
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view) { m_pActiveView = view; }
    CDocument* GetActiveDocument() const { return m_pActiveView ? m_pActiveView->GetDocument() : nullptr; }
    // Sends the first update to the views and shows the frame.
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Frames delete themselves once their window is gone.
    void PostNcDestroy() override;

    // Set by whoever must learn that a failed creation already deleted the frame.
    bool* m_pbDeletedFlag = nullptr;

protected:
    virtual BOOL OnCreateClient(CCreateContext* context);

private:
    CView* m_pActiveView = nullptr;
};

class CDocTemplate : public CObject {
public:
    CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}
    // A new document with its frame and view (null path: a new document); null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
    virtual void CloseAllDocuments(BOOL endSession) = 0;
    virtual void RemoveDocument(CDocument* doc) = 0;
    UINT GetResourceId() const { return m_nIDResource; }

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
    void CloseAllDocuments(BOOL endSession) override;
    void RemoveDocument(CDocument* doc) override;
    CDocument* GetDocument() const { return m_pOnlyDoc; }

private:
    CDocument* m_pOnlyDoc = nullptr;
};

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
