/*
 * CPaintDC and CClientDC attach a window's BeginPaint or GetDC context to their CDC base for their
 * lifetime, and end or release it on destruction.
 */
#include "CeWindowDC.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (HDC hdc = ::BeginPaint(m_hWnd, &m_ps))
        Attach(hdc);
}

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    if (!wnd || m_hWnd)
        if (HDC hdc = ::GetDC(m_hWnd))
            Attach(hdc);
}

CClientDC::~CClientDC()
{
    if (HDC hdc = Detach())
        ::ReleaseDC(m_hWnd, hdc);
}
