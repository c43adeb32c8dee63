// Document, view, frame and the single-document template.

#include "CDocument.h"

#include <algorithm>

#include "CWinApp.h"
#include "CeWindowDC.h"
#include "QXLibLog.h"

CDocument::~CDocument()
{
    // Views that outlive the document lose their back pointer, so their own destructors do not
    // call into it; the template forgets the document too.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Closing the frames removes the views; the document must outlive that.
    BOOL autoDelete = m_bAutoDelete;
    // The saved value decides at the end whether the document deletes itself.
    m_bAutoDelete = FALSE;
    // Each pass removes the front view, either through its WM_DESTROY or explicitly below, so the
    // loop ends.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else if (view->m_hWnd)
            view->DestroyWindow();
        // A view whose window is already gone only leaves the list.
        if (!m_views.empty() && m_views.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // After delete this, nothing may touch the document.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::AddView(CView* view)
{
    // A null view or one already in the list is ignored.
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // The back pointer is cleared only when it points at this document.
    if (view && view->m_pDocument == this)
        view->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const
{
    // A POSITION here is a 1-based index into the view list, or nullptr when there are no views.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_views.size()) {
        pos = nullptr;
        return nullptr;
    }
    // With two views, position 1 answers view 0 and moves to 2, and position 2 answers view 1 and
    // ends at nullptr. Removing a view while iterating shifts the views after it.
    CView* view = m_views[index - 1];
    pos = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // The list is copied so OnUpdate may add or remove views; the sender is skipped.
    std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

CView::~CView()
{
    // The view leaves the document's list so the list never holds a deleted view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    // Walks up the parent chain to the first window whose permanent object is a CFrameWnd; answers
    // nullptr when there is none.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h)))
            return frame;
    return nullptr;
}

// The base initial update is a full update, which invalidates the whole view.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        // CPaintDC brackets OnDraw with the paint calls.
        CPaintDC dc(this);
        OnDraw(&dc);
        return 0;
    }
    case WM_DESTROY:
        // The view leaves the document as its window goes, before PostNcDestroy deletes it.
        if (m_pDocument)
            m_pDocument->RemoveView(this);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CView::PostNcDestroy()
{
    // Tells a creator that is still waiting on the window that the object is already deleted.
    if (m_pbDeletedFlag)
        *m_pbDeletedFlag = true;
    delete this;
}

BOOL CFrameWnd::LoadFrame(UINT, DWORD style, CWnd* parent, CCreateContext* context)
{
    // The resource id is unused: the frame is a popup covering the screen, titled with the program
    // name. For example, WS_CHILD | WS_VISIBLE | WS_CAPTION becomes WS_CAPTION | WS_POPUP, so the
    // frame stays hidden until InitialUpdateFrame shows it.
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    CWinApp* app = AfxGetApp();
    // After a refused creation the frame may already be deleted: touch no member then.
    return CreateEx(0, nullptr, app ? app->m_pszAppName : L"", (style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP, screen, parent, 0,
                    context);
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* context)
{
    // With no context or no view class, the frame is created without a view.
    if (!context || !context->m_pNewViewClass)
        return TRUE;
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        QXLOG(2, "CFrameWnd: the view class cannot be created");
        delete object;
        // FALSE makes WM_CREATE answer -1, which refuses the frame's creation.
        return FALSE;
    }
    // The view joins the document before its window exists.
    if (context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(view);
    RECT client;
    GetClientRect(&client);
    bool viewDeleted = false;
    // The flag becomes true if the failed creation already ran PostNcDestroy and deleted the view.
    view->m_pbDeletedFlag = &viewDeleted;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST, context)) {
        QXLOG(2, "CFrameWnd: the view window could not be created");
        if (!viewDeleted)
            delete view; // it never had a window, so nothing else deletes it
        return FALSE;
    }
    // The flag is a local variable, so the view must not keep pointing at it.
    view->m_pbDeletedFlag = nullptr;
    SetActiveView(view);
    return TRUE;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    // The active view gets its first update before the frame is shown.
    if (m_pActiveView)
        m_pActiveView->OnInitialUpdate();
    if (makeVisible && m_hWnd) {
        ShowWindow(SW_SHOW);
        ::SetActiveWindow(m_hWnd);
        if (m_pActiveView && m_pActiveView->m_hWnd)
            m_pActiveView->SetFocus();
    }
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        return OnCreateClient(static_cast<CCreateContext*>(cs ? cs->lpCreateParams : nullptr)) ? 0 : -1;
    }
    case WM_SIZE:
        // The view fills the client area, with LOWORD as the width and HIWORD as the height: a 480
        // by 272 client moves the view to 0, 0, 480, 272.
        if (m_pActiveView && m_pActiveView->m_hWnd)
            m_pActiveView->MoveWindow(0, 0, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    case WM_SETFOCUS:
        if (m_pActiveView && m_pActiveView->m_hWnd) {
            m_pActiveView->SetFocus();
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_DESTROY:
        // The view is a child destroyed along with the frame, so the pointer is dropped.
        m_pActiveView = nullptr;
        break;
    case WM_NCDESTROY: {
        // The main window going away ends the program's loop.
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWnd::PostNcDestroy()
{
    if (m_pbDeletedFlag)
        *m_pbDeletedFlag = true;
    delete this;
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc) {
        CDocument* doc = m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
        // The template pointer is cleared first, so the document's destructor does not call back
        // into RemoveDocument.
        doc->m_pDocTemplate = nullptr;
        delete doc;
    }
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible)
{
    // Only a new, empty document is supported; any non-empty path is refused.
    if (path && *path) {
        QXLOG(2, "CSingleDocTemplate: opening document files is not supported ('%S')", path);
        return nullptr;
    }
    if (m_pOnlyDoc) // one document: a new one reuses it
        return m_pOnlyDoc->OnNewDocument() ? m_pOnlyDoc : nullptr;
    CObject* docObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(docObject);
    if (!doc) {
        QXLOG(2, "CSingleDocTemplate: the document class cannot be created");
        delete docObject;
        return nullptr;
    }
    // The document is registered before the frame exists. Deleting it on any failure below clears
    // m_pOnlyDoc again through its destructor.
    doc->m_pDocTemplate = this;
    m_pOnlyDoc = doc;
    CObject* frameObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(frameObject);
    if (!frame) {
        QXLOG(2, "CSingleDocTemplate: the frame class cannot be created");
        delete frameObject;
        delete doc;
        return nullptr;
    }
    bool frameDeleted = false;
    // Set when a refused frame creation already deleted the frame through PostNcDestroy.
    frame->m_pbDeletedFlag = &frameDeleted;
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_POPUP, nullptr, &context)) {
        QXLOG(2, "CSingleDocTemplate: the frame window could not be created");
        if (!frameDeleted)
            delete frame;
        delete doc;
        return nullptr;
    }
    frame->m_pbDeletedFlag = nullptr;
    CWinApp* app = AfxGetApp();
    // The first frame becomes the main window, and its destruction later posts the quit message.
    if (app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    if (!doc->OnNewDocument()) {
        QXLOG(2, "CSingleDocTemplate: OnNewDocument failed");
        // The main window is cleared first, so destroying this frame does not end the program's
        // loop.
        if (app && app->m_pMainWnd == frame)
            app->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        delete doc;
        return nullptr;
    }
    frame->InitialUpdateFrame(doc, makeVisible);
    return doc;
}

void CSingleDocTemplate::CloseAllDocuments(BOOL)
{
    // The argument is ignored. The single document closes, which also deletes it when
    // m_bAutoDelete is set.
    if (m_pOnlyDoc)
        m_pOnlyDoc->OnCloseDocument();
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    // Forgets the document only when it is the one held.
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
}
