// The frame window: one content window sized to the client area, or, for a
// tabbed frame, a row of tabs over the current tab's toolbar.  Commands and
// notifications of the contents go to the frame's message handler (the
// tab's own handler first) and, when it leaves them, on to the main window.
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/CUIFrameIntern.h"
#include "intern/ControlWindow.h"
#include "intern/ToolbarIntern.h"

#include <algorithm>

namespace orvane_controls {

namespace {

const int kTabPadding = 12;
const int kTabMinWidth = 40;

// A window of a toolbar: the toolbar or one of its tools.
bool Belongs(HWND from, HWND toolbar)
{
    // IsChild finds windows at any depth but does not count the toolbar itself, so that is
    // compared separately.
    return from == toolbar || IsChild(toolbar, from);
}

} // namespace

CUIFrame* FrameOf(HWND hwnd)
{
    // ObjectOf is asked only after the class check, so a foreign or dead window gives null instead
    // of being read as a frame.
    if (!IsWindowOfClass(hwnd, CUIFRAMEWINDOWCLASS))
        return nullptr;
    return ObjectOf<CUIFrame>(hwnd);
}

void CUIFrame::Hide(BOOL hide)
{
    // Any non-zero value is stored as TRUE. SW_SHOWNA shows the frame without taking the
    // activation from the window in use.
    m_hidden = hide ? TRUE : FALSE;
    ShowWindow(m_hwnd, m_hidden ? SW_HIDE : SW_SHOWNA);
}

void CUIFrame::GetName(char* name, int max)
{
    if (name && max > 0)
        GetWindowTextA(m_hwnd, name, max);
}

void CUIFrame::SetContentHandle(HWND content)
{
    m_content = content;
    // LayoutContent places the content in the frame's client coordinates, so a window with another
    // parent is moved under the frame first.
    if (content && GetParent(content) != m_hwnd)
        SetParent(content, m_hwnd);
    LayoutContent();
}

HWND CUIFrame::GetContentHandle()
{
    if (m_tabbed)
        return GetToolbarHWnd(m_currentTab);
    // The content can be destroyed without the frame hearing of it, so a dead handle is answered
    // as null.
    return IsWindow(m_content) ? m_content : nullptr;
}

void CUIFrame::SetTabbed(BOOL on)
{
    m_tabbed = on ? TRUE : FALSE;
    LayoutContent();
}

int CUIFrame::AddToolbarTab(HWND toolbar, CUIFrameMsgHandler* handler, const char* name, int pos)
{
    if (!m_tabbed || !IsToolbarWindow(toolbar))
        return -1;
    FrameTab tab;
    tab.toolbar = toolbar;
    tab.handler = handler;
    // Names are cut to kCUINameMax - 1 characters. Null becomes an empty name, because a
    // std::string cannot be built from it.
    tab.name = name ? std::string(name).substr(0, kCUINameMax - 1) : std::string();
    int count = static_cast<int>(m_tabs.size());
    if (pos < 0 || pos > count)
        pos = count;
    m_tabs.insert(m_tabs.begin() + pos, tab);
    if (GetParent(toolbar) != m_hwnd)
        SetParent(toolbar, m_hwnd);
    // Keeps the same tab current when one is inserted at or before it: with tab 1 current, an
    // insertion at 0 moves it to 2. The first tab of an empty row skips this and leaves the index
    // as it is.
    if (pos <= m_currentTab && count > 0)
        ++m_currentTab;
    LayoutContent();
    return pos;
}

void CUIFrame::DeleteToolbarTab(int index)
{
    if (!ValidTab(index))
        return;
    // The entry leaves the list before the window is destroyed, so messages sent during the
    // destruction no longer reach this tab's handler.
    HWND toolbar = m_tabs[index].toolbar;
    m_tabs.erase(m_tabs.begin() + index);
    if (IsWindow(toolbar))
        DestroyWindow(toolbar);
    // With three tabs and 2 current, deleting 0 gives 1, which is still the same tab. Deleting 2
    // itself also gives 1, now its left neighbour. Deleting current tab 0 keeps 0, so the next tab
    // moves up, and an emptied row stays at 0.
    if (m_currentTab > index || m_currentTab >= static_cast<int>(m_tabs.size()))
        m_currentTab = std::max(0, m_currentTab - 1);
    LayoutContent();
}

void CUIFrame::GetTabName(int index, char* name, int max)
{
    if (!name || max <= 0)
        return;
    // A bad index yields an empty string, and lstrcpynA ends the text within max characters,
    // terminator included.
    lstrcpynA(name, ValidTab(index) ? m_tabs[index].name.c_str() : "", max);
}

void CUIFrame::SetCurrentTab(int index)
{
    if (!ValidTab(index))
        return;
    m_currentTab = index;
    LayoutContent();
}

std::vector<HWND> CUIFrame::Toolbars()
{
    std::vector<HWND> toolbars;
    for (const FrameTab& tab : m_tabs) {
        if (IsWindow(tab.toolbar))
            toolbars.push_back(tab.toolbar);
    }
    // Tab toolbars are listed in either mode, but the content window counts only while the frame
    // is untabbed and only if it is a toolbar.
    if (!m_tabbed && IsToolbarWindow(m_content))
        toolbars.push_back(m_content);
    return toolbars;
}

RECT CUIFrame::TabRect(int index)
{
    RECT rc = {0, 0, 0, 0};
    if (!ValidTab(index))
        return rc;
    // Tab widths depend on the text, so the position is found by adding up the tabs before it. The
    // font must be the one OnPaint draws with, or the labels would not fit their tabs.
    HDC dc = GetDC(m_hwnd);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = 0;
    for (int i = 0; i <= index; ++i) {
        SIZE size = {};
        const std::string& name = m_tabs[i].name;
        GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        // A label 50 pixels wide gives a tab of 62; one of 10 would give 22 and is raised to 40.
        int w = std::max(kTabMinWidth, static_cast<int>(size.cx) + kTabPadding);
        if (i == index)
            SetRect(&rc, x, 0, x + w, kCUITabRowHeight);
        x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    return rc;
}

void CUIFrame::LayoutContent()
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    if (!m_tabbed) {
        if (IsWindow(m_content))
            SetWindowPos(m_content, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
            HWND toolbar = m_tabs[i].toolbar;
            if (!IsWindow(toolbar))
                continue;
            // Every tab's toolbar gets the same area below the tab row, hidden ones too, so a
            // switch finds it already sized. The height stops at 0 when the frame is lower than
            // the row.
            SetWindowPos(toolbar, nullptr, 0, kCUITabRowHeight, rc.right, std::max(0L, rc.bottom - kCUITabRowHeight),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(toolbar, i == m_currentTab ? SW_SHOWNA : SW_HIDE);
        }
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void CUIFrame::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    IColorManager* colours = GetColorManager();
    FillRect(dc, &rc, colours->GetSysBrush(COLOR_BTNFACE));
    if (m_tabbed) {
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colours->GetSysColor(COLOR_BTNTEXT));
        for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
            // OnTabClick uses the same rectangles, so what is drawn and what can be clicked agree.
            RECT tab = TabRect(i);
            DrawEdge(dc, &tab, i == m_currentTab ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            DrawTextA(dc, m_tabs[i].name.c_str(), -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        SelectObject(dc, oldFont);
    }
    EndPaint(m_hwnd, &ps);
}

void CUIFrame::OnTabClick(LPARAM lParam)
{
    // The casts to short keep negative coordinates negative; a bare LOWORD would turn -1 into
    // 65535.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        RECT tab = TabRect(i);
        // PtInRect leaves out the right and bottom edges, so a point on the border of two tabs
        // belongs to the right one only.
        if (PtInRect(&tab, pt)) {
            SetCurrentTab(i);
            return;
        }
    }
}

// The sending toolbar's tab handler answers first, then the frame's; a
// message neither consumes goes on to the main window.
LRESULT CUIFrame::ForwardToHandler(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For WM_COMMAND lParam is the control's window. It is null for menus and accelerators, which
    // therefore pass over the tab handlers.
    HWND from = reinterpret_cast<HWND>(lParam);
    if (msg == WM_NOTIFY) {
        // Tips name their tool by window in idFrom.
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        HWND tool = reinterpret_cast<HWND>(header->idFrom);
        from = IsWindow(tool) ? tool : header->hwndFrom;
    }
    for (const FrameTab& tab : m_tabs) {
        if (tab.handler && from && Belongs(from, tab.toolbar)) {
            // Zero means "not handled", so a handler that consumes a message must return something
            // else, and that value is what the sender gets.
            if (LRESULT handled = tab.handler->ProcessMessage(msg, wParam, lParam))
                return handled;
        }
    }
    if (m_handler) {
        if (LRESULT handled = m_handler->ProcessMessage(msg, wParam, lParam))
            return handled;
    }
    // A target that is the frame or lies inside it is refused, since the message could come back
    // here and circle without end.
    HWND target = FrameCommandTarget();
    if (target && target != m_hwnd && !IsChild(m_hwnd, target))
        return SendMessageA(target, msg, wParam, lParam);
    return 0;
}

LRESULT CUIFrame::AskHandler(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Asks the frame's own handler only; tab handlers and the main window do not see these
    // messages.
    return m_handler ? m_handler->ProcessMessage(msg, wParam, lParam) : 0;
}

LRESULT CUIFrame::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case CUI_POSDATA_MSG:
        return AskHandler(msg, wParam, lParam);
    case WM_COMMAND:
        return ForwardToHandler(msg, wParam, lParam);
    case WM_NOTIFY:
        // ForwardToHandler reads the NMHDR behind lParam, so a null one must stop here.
        if (!lParam)
            return 0;
        return ForwardToHandler(msg, wParam, lParam);
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // OnPaint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_SIZE:
        // A handler that answers non-zero has taken over the layout, and the frame then leaves its
        // contents where they are.
        if (!AskHandler(msg, wParam, lParam))
            LayoutContent();
        return 0;
    case WM_SIZING:
        if (AskHandler(msg, wParam, lParam))
            return TRUE;
        break;
    case WM_MOVE:
        if (AskHandler(msg, wParam, lParam))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if (m_tabbed)
            OnTabClick(lParam);
        return 0;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

} // namespace orvane_controls
