// What the LiveShade viewer's hooks do: activation, closing, keys, the
// region drag, the select-mode node list with its tooltip, the right-click
// menu, and what is drawn over the image (selection brackets, the region's
// frame, the progress line).  Points handed to the renderer are bitmap
// pixels; the viewer converts from its window.
#include <viewport/LiveShade.h>

#include <viewport/ViewPanel.h>
#include <viewport/ViewportSubsystem.h>
#include <viewport/ViewportTips.h>

#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <listro/MenuContexts.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Distance in bitmap pixels, measured on each axis, that the pointer must exceed before a press in
// region mode counts as a drag.
constexpr int kDragThreshold = 4;
constexpr UINT_PTR kTipTimer = 1;
constexpr UINT kTipDelayMs = 500;
// Tested against the key flags of a mouse move: no tooltip is armed while one of these buttons is
// down.
constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
constexpr int kBracketLength = 10;
constexpr int kProgressColourAcross = 36;
constexpr int kProgressColourDown = 37;
constexpr int kLiveShadeMenuContext = 4;

// The program's cursors over the image.
constexpr int kRegionCursor = 1060;
constexpr int kAltOverNodeCursor = 1061;
constexpr int kAltCursor = 449;
constexpr int kCtrlCursor = 450;
constexpr int kOverNodeCursor = 121;

constexpr int kTipFontHeight = 14;
constexpr int kTipCharsetStringId = 11;

// A program without these cursors among its resources (a test program)
// gets a system cursor of the same meaning.
HCURSOR ProgramCursor(int id, LPCSTR fallback)
{
    // LoadCursor returns shared cursors, so callers can load one on each mouse move and never
    // destroy it.
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    return cursor ? cursor : LoadCursorA(nullptr, fallback);
}

bool KeyHeld(int key)
{
    // The high bit of the key state means down; the low bit is only the toggle state. Alt has to
    // be asked for this way because mouse messages carry flags for Ctrl and Shift but none for
    // Alt.
    return (GetKeyState(key) & 0x8000) != 0;
}

// The image box of the viewer window, as a clip region on the DC.
void ClipToImage(HDC dc, IKivBitmapViewer* viewer)
{
    // Intersecting can only narrow the clip the DC already has, and it stays in force until the DC
    // is restored. Callers therefore bracket this with SaveDC and RestoreDC.
    RECT box;
    viewer->GetImageRect(&box);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
}

POINT WindowPoint(IKivBitmapViewer* viewer, int x, int y)
{
    POINT p{x, y};
    viewer->BitmapToWindow(&p);
    return p;
}

} // namespace

// Converts a window point to bitmap pixels and pulls it into the image. Both ends of the range are
// allowed, since right and bottom name the last pixel: with an image of 0 to 639 across, a drag to
// 700 gives 639 and one to -5 gives 0. The image box must not be inverted, because std::clamp
// requires low <= high.
POINT LiveShadeWindow::ClampedBitmapPoint(int x, int y) const
{
    POINT p{x, y};
    m_viewer->WindowToBitmap(&p);
    p.x = std::clamp(static_cast<int>(p.x), static_cast<int>(m_image.left), static_cast<int>(m_image.right));
    p.y = std::clamp(static_cast<int>(p.y), static_cast<int>(m_image.top), static_cast<int>(m_image.bottom));
    return p;
}

// Switches what the mouse does over the image. The node list and the region are left alone, so
// both survive a change of mode.
void LiveShadeWindow::SetCommandMode(int mode)
{
    if (mode == m_mouseMode)
        return;
    // The tooltip and its timer belong to select mode; left running, the timer could still open a
    // tip after the switch.
    if (m_mouseMode == kLiveShadeModeSelect)
        RemoveTip();
    SetCursor(nullptr);
    m_mouseMode = mode;
    if (mode == kLiveShadeModeRegion)
        SetCursor(ProgramCursor(kRegionCursor, IDC_CROSS));
    else if (mode == kLiveShadeModeSelect)
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// Makes a hosted window the active one among the panel's slots, as a click in it should. A
// floating window has no slot and gets its activation through WM_ACTIVATE and the focus messages
// instead.
void LiveShadeWindow::ActivateSlot()
{
    if (m_style != kLiveShadeHosted)
        return;
    HWND window = GetHWnd();
    ViewPanel* panel = GetViewPanel();
    int slot = -1;
    if (HostedSlotWindow* hosted = panel ? panel->FindHostedWindowByHwnd(window, &slot) : nullptr) {
        if (Interface* ip = GetCOREInterface())
            ip->ActivateHostedView(window);
        hosted->SetHostedActive(TRUE);
        panel->DeactivateOtherHostedWindows(hosted->GetHostedSerial());
    }
    // Done even when the panel does not know the window, so the LiveShade side becomes active
    // regardless of the slot lookup.
    SetActive(TRUE);
}

// Handles the viewer's messages before the viewer does. TRUE lets the viewer go on with its own
// handling, FALSE ends the message here.
BOOL LiveShadeWindow::hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign. With the mouse captured, a point left of the window
    // arrives as 0xFFFB, which must read as -5 and not 65531. For messages that carry no point, x
    // and y are meaningless and unused.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_SIZE:
        OnSize();
        return TRUE;
    case WM_ACTIVATE:
        SetActive(LOWORD(wParam) != WA_INACTIVE);
        return TRUE;
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE:
        SetActive(TRUE);
        // A child window does not get the keyboard focus from a click by itself, so a hosted
        // viewer takes it here; without it WM_KEYDOWN would go elsewhere.
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)
            SetFocus(hwnd);
        return FALSE;
    case WM_KILLFOCUS:
        SetActive(FALSE);
        return TRUE;
    case WM_CLOSE:
        // A busy window must not be freed under the code that is still using it. The request is
        // remembered, and posted again only when no renderer call is counted; during such a call
        // just the flag is set, so the queue does not fill with closes that cannot succeed yet.
        if (IsBusy()) {
            m_closePending = 1;
            if (m_renderDepth == 0)
                PostMessageA(hwnd, WM_CLOSE, wParam, lParam);
            return FALSE;
        }
        // Closing frees this window and its viewer: nothing of either may
        // run afterwards, so the viewer's own handling is not asked for.
        Close();
        return FALSE;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && m_style == kLiveShadeHosted && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU))
            ToggleToolbar();
        return TRUE;
    case WM_TIMER:
        if (wParam != kTipTimer)
            return TRUE;
        // Windows timers repeat, so it is stopped first to make the tip a single shot.
        KillTimer(hwnd, kTipTimer);
        ShowTip();
        return FALSE;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, x, y);
        // Read after the move has been handled: the viewer sees the move only when there is
        // neither a drag nor a mode that sets its own cursor.
        return m_dragging || m_mouseMode != kLiveShadeModeNone ? FALSE : TRUE;
    case WM_LBUTTONDOWN:
        OnLeftDown(wParam, x, y);
        return m_mouseMode == kLiveShadeModeRegion ? FALSE : TRUE;
    case WM_LBUTTONUP:
        if (!m_dragging)
            return TRUE;
        OnLeftUp();
        return FALSE;
    case WM_RBUTTONDOWN:
        OnRightDown(wParam, lParam);
        return FALSE;
    case WM_MBUTTONDOWN:
        ActivateSlot();
        return TRUE;
    case kLiveShadeRestartMessage:
        StartSession();
        return FALSE;
    default:
        return TRUE;
    }
}

// A hosted viewer follows its slot's size with a new bitmap; a floating
// one keeps its bitmap and scrolls.
void LiveShadeWindow::OnSize()
{
    if (m_style != kLiveShadeHosted || !m_viewer)
        return;
    HWND window = m_viewer->GetHWnd();
    Bitmap* old = m_viewer->GetBitmap();
    RECT client;
    if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return;
    // A size message that changes nothing keeps the bitmap, and with it the picture rendered so
    // far.
    if (old && old->Width() == client.right && old->Height() == client.bottom)
        return;
    // The image box includes its last pixel: a client width of 640 with left at 0 gives right =
    // 639.
    m_image.right = m_image.left + client.right - 1;
    m_image.bottom = m_image.top + client.bottom - 1;
    m_region.SetEmpty();
    // Viewer and renderer both let go of the old bitmap before it can be deleted below.
    m_viewer->SetBitmap(nullptr);
    if (m_interactive)
        m_interactive->SetBitmap(nullptr);
    // Inside a renderer call the old bitmap may still be drawn into, so it is kept in the retired
    // list rather than deleted, and the flag records that the size changed meanwhile.
    if (old && m_renderDepth > 0) {
        m_retired.push_back(old);
        m_resizedDuringRender = true;
    } else if (old) {
        old->DeleteThis();
    }
    m_bitmap = nullptr;
    // On failure the viewer and the renderer are left without a bitmap, and no restart is posted.
    if (!MakeBitmap(client.right, client.bottom))
        return;
    m_viewer->SetBitmap(m_bitmap);
    if (m_interactive) {
        m_interactive->SetBitmap(m_bitmap);
        m_interactive->SetRegion(m_region);
    }
    // Only a session that had been started is started again, and not from within a renderer call.
    if (m_sessionStarted && m_renderDepth == 0)
        PostMessageA(window, kLiveShadeRestartMessage, 0, 0);
}

// In a mode, and with no drag under way, picks the cursor and arms the tooltip; during a drag it
// moves the region's corner. A drag skips the image test, so it goes on when the pointer leaves
// the image.
void LiveShadeWindow::OnMouseMove(WPARAM keys, int x, int y)
{
    RECT box;
    m_viewer->GetImageRect(&box);
    const POINT at{x, y};
    if (!m_dragging && m_mouseMode != kLiveShadeModeNone && PtInRect(&box, at)) {
        if (m_mouseMode == kLiveShadeModeRegion) {
            SetCursor(ProgramCursor(kRegionCursor, IDC_CROSS));
            return;
        }
        // Windows can send a move although the pointer stayed put, for instance when a window
        // appears under it. Without this test such a move would take the tip down again.
        if (x == m_tipX && y == m_tipY)
            return;
        RemoveTip();
        INode* node = NodeAtWindowPoint(x, y);
        if (node && !(keys & kAnyButton)) {
            m_tipX = static_cast<WORD>(x);
            m_tipY = static_cast<WORD>(y);
            m_tipNode = node;
            // Setting the same timer id starts the wait anew, so the tip appears only after the
            // pointer has rested on a node for the whole delay.
            SetTimer(m_viewer->GetHWnd(), kTipTimer, kTipDelayMs, nullptr);
        }
        if (keys & MK_CONTROL)
            SetCursor(node ? ProgramCursor(kOverNodeCursor, IDC_HAND) : ProgramCursor(kCtrlCursor, IDC_ARROW));
        else if (KeyHeld(VK_MENU))
            SetCursor(node ? ProgramCursor(kAltOverNodeCursor, IDC_HAND) : ProgramCursor(kAltCursor, IDC_ARROW));
        else
            SetCursor(node ? ProgramCursor(kOverNodeCursor, IDC_HAND) : LoadCursorA(nullptr, IDC_ARROW));
        return;
    }
    if (m_dragging)
        DragTo(x, y);
}

// Follows the pointer with the region's dotted frame, which is drawn straight to the window,
// outside WM_PAINT. Until the threshold is passed nothing is drawn and the drag does not count.
void LiveShadeWindow::DragTo(int x, int y)
{
    const POINT p = ClampedBitmapPoint(x, y);
    HWND window = m_viewer->GetHWnd();
    if (!m_dragStarted) {
        // Before the drag starts both corners of the box are the pressed point, so this yields
        // that point. From (100, 100) a move to (104, 97) is still ignored, while (105, 97) starts
        // the drag.
        const int startX = std::min(m_drag.left, m_drag.right);
        const int startY = std::min(m_drag.top, m_drag.bottom);
        if (std::abs(p.x - startX) <= kDragThreshold && std::abs(p.y - startY) <= kDragThreshold)
            return;
        m_drag.right = p.x;
        m_drag.bottom = p.y;
        m_dragStarted = true;
    } else {
        Box2 previous = m_drag;
        previous.Rectify();
        // Two extra pixels because a RECT excludes its right and bottom edges while the frame
        // covers the box's last pixel.
        RECT area{previous.left, previous.top, previous.right + 2, previous.bottom + 2};
        m_viewer->BitmapRectToWindow(&area);
        RECT box;
        m_viewer->GetImageRect(&box);
        IntersectRect(&area, &area, &box);
        InvalidateRect(window, &area, FALSE);
        // The old frame must be painted over now, before the new one is drawn; a paint arriving
        // later would wipe out parts of the new frame.
        UpdateWindow(window);
        m_drag.right = p.x;
        m_drag.bottom = p.y;
    }
    if (HDC dc = GetDC(window)) {
        Box2 frame = m_drag;
        frame.Rectify();
        DrawRegionFrame(dc, frame);
        ReleaseDC(window, dc);
    }
}

// In select mode edits the node list, in region mode begins a drag, and otherwise only activates
// the window.
void LiveShadeWindow::OnLeftDown(WPARAM keys, int x, int y)
{
    ActivateSlot();
    HWND window = m_viewer->GetHWnd();
    if (m_mouseMode == kLiveShadeModeSelect) {
        RECT client;
        GetClientRect(window, &client);
        const POINT at{x, y};
        if (!PtInRect(&client, at))
            return;
        INode* node = NodeAtWindowPoint(x, y);
        auto listed = std::find(m_selected.begin(), m_selected.end(), node);
        // A click on a listed node removes it whatever keys are held. On an unlisted node C with A
        // and B listed, Ctrl gives A, B, C, Alt changes nothing and a plain click leaves C alone.
        // A plain click on no node empties the list.
        if (node && listed != m_selected.end()) {
            m_selected.erase(listed);
        } else if (keys & MK_CONTROL) {
            if (node)
                m_selected.push_back(node);
            SetCursor(ProgramCursor(kOverNodeCursor, IDC_HAND));
        } else if (KeyHeld(VK_MENU)) {
            SetCursor(ProgramCursor(kAltOverNodeCursor, IDC_HAND));
        } else {
            m_selected.clear();
            if (node)
                m_selected.push_back(node);
            SetCursor(ProgramCursor(kOverNodeCursor, IDC_HAND));
        }
        // The brackets are drawn by the paint hook, so the whole window is repainted to show the
        // changed list.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return;
    }
    if (m_mouseMode != kLiveShadeModeRegion)
        return;
    // Capture keeps the moves and the button release coming when the pointer leaves the window.
    SetCapture(window);
    m_dragging = true;
    m_dragStarted = false;
    // The same condition under which the paint hook draws the frame: an empty region or one equal
    // to the image has no frame to erase.
    if (!EqualRect(&m_region, &m_image) && !m_region.IsEmpty()) {
        RECT old{m_region.left, m_region.top, m_region.right + 2, m_region.bottom + 2};
        m_viewer->BitmapRectToWindow(&old);
        InvalidateRect(window, &old, FALSE);
    }
    // With the region empty, the paint hook draws no frame of its own during the drag.
    m_region.SetEmpty();
    const POINT p = ClampedBitmapPoint(x, y);
    m_drag.left = m_drag.right = p.x;
    m_drag.top = m_drag.bottom = p.y;
}

// Ends the drag and hands the result to the renderer. A press without a real drag leaves the
// region empty, and that is handed over too.
void LiveShadeWindow::OnLeftUp()
{
    ReleaseCapture();
    m_dragging = false;
    if (m_dragStarted) {
        m_region = m_drag;
        // A drag may run up or to the left: from (200, 150) to (120, 90) becomes left 120, top 90,
        // right 200, bottom 150.
        m_region.Rectify();
    }
    if (m_interactive)
        m_interactive->SetRegion(m_region);
}

void LiveShadeWindow::OnRightDown(WPARAM wParam, LPARAM lParam)
{
    ActivateSlot();
    HWND window = m_viewer->GetHWnd();
    if (m_dragging) {
        // A right click cancels the drag; the region stays as it was.
        ReleaseCapture();
        m_dragging = false;
        return;
    }
    // With Ctrl, Shift or Alt held no menu opens.
    if ((wParam & (MK_CONTROL | MK_SHIFT)) || KeyHeld(VK_MENU))
        return;
    MenuContext* context = GetMenuContext(kLiveShadeMenuContext);
    if (context && context->GetCurrentMenuIndex() >= 0)
        ShowContextMenu(window, context, context->GetCurrentMenuIndex());
    // A command chosen from the menu may have closed this window, so only the local handle is used
    // from here on, and only once it is known to exist.
    if (IsWindow(window))
        PostMessageA(window, WM_RBUTTONUP, wParam, lParam);
}

// ---- the tooltip ----

void LiveShadeWindow::ShowTip()
{
    // Runs from the timer, when things may have changed: the tip opens only if a node is still
    // noted, no tip is up, and the pointer is over the viewer window itself.
    HWND window = m_viewer ? m_viewer->GetHWnd() : nullptr;
    POINT cursor;
    if (!window || !m_tipNode || m_tipWindow || !GetCursorPos(&cursor) || WindowFromPoint(cursor) != window)
        return;
    std::string text = m_tipNode->GetNodeName() ? m_tipNode->GetNodeName() : "";
    if (m_tipNode->IsInGroup()) {
        INode* outer = m_tipNode->GetParentNode();
        // Climbs through nested groups to the outermost one, whose name goes in front in brackets,
        // as in "[Group] Box".
        while (outer && outer->IsInGroup() && outer->GetParentNode())
            outer = outer->GetParentNode();
        if (outer)
            text = std::string("[") + (outer->GetNodeName() ? outer->GetNodeName() : "") + "] " + text;
    }
    const char* charsetText = getResMgr()->getString(kTipCharsetStringId);
    const int charset = charsetText ? std::atoi(std::string(charsetText).substr(0, 7).c_str()) : 0;
    HFONT font = CreateFontA(kTipFontHeight, 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, static_cast<BYTE>(charset),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | VARIABLE_PITCH, "");
    // The font serves only to measure the text, and the size stays zero if no DC is to be had.
    SIZE size{0, 0};
    if (HDC dc = GetDC(window)) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
    }
    DeleteObject(font);
    RECT box;
    m_viewer->GetImageRect(&box);
    int x = m_tipX;
    int y = m_tipY;
    // Keeps the tip inside the image's right edge: at x = 600 with text 80 wide and an edge at
    // 640, 686 is too far, so x becomes 554.
    if (x + size.cx + 6 > box.right)
        x = box.right - size.cx - 6;
    // The tip normally stands above the pointer. Near the top it flips below: with y = 10 and text
    // 14 high, y becomes 40 and the window's top 40 - 14 - 8 = 18, which is 8 under the pointer.
    if (y - size.cy - 8 < 0)
        y += size.cy + 16;
    m_tipWindow =
        CreateWindowExA(0, kViewportTipClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER, x, y - size.cy - 8,
                        size.cx + 6, size.cy + 3, window, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Takes down the tip and also cancels one still waiting for its timer. Calling it with neither is
// harmless.
void LiveShadeWindow::RemoveTip()
{
    if (m_tipWindow)
        DestroyWindow(m_tipWindow);
    m_tipWindow = nullptr;
    m_tipNode = nullptr;
    if (HWND window = m_viewer ? m_viewer->GetHWnd() : nullptr)
        KillTimer(window, kTipTimer);
}

// ---- drawing over the image ----

void LiveShadeWindow::hook(HWND, HDC dc)
{
    if (!m_selected.empty())
        DrawBrackets(dc);
    if (!m_region.IsEmpty() && !EqualRect(&m_region, &m_image))
        DrawRegionFrame(dc, m_region);
}

// Marks the corners of each listed node's box as the renderer reports it; nodes it has no box for
// are skipped.
void LiveShadeWindow::DrawBrackets(HDC dc)
{
    if (!m_interactive)
        return;
    const int saved = SaveDC(dc);
    ClipToImage(dc, m_viewer);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(dc, pen);
    for (INode* node : m_selected) {
        Box2 box;
        if (!m_interactive->GetScreenBBox(box, node))
            continue;
        const POINT a = WindowPoint(m_viewer, box.left, box.top);
        const POINT b = WindowPoint(m_viewer, box.right, box.bottom);
        // The length applies after conversion to window points, so the brackets keep their size at
        // any zoom. A corner at (50, 40) gets strokes towards (60, 40) and (50, 50).
        const int n = kBracketLength;
        const POINT strokes[8][2] = {
            {{a.x, a.y}, {a.x + n, a.y}}, {{a.x, a.y}, {a.x, a.y + n}}, // top left
            {{a.x, b.y}, {a.x, b.y - n}}, {{a.x, b.y}, {a.x + n, b.y}}, // bottom left
            {{b.x, b.y}, {b.x - n, b.y}}, {{b.x, b.y}, {b.x, b.y - n}}, // bottom right
            {{b.x, a.y}, {b.x, a.y + n}}, {{b.x, a.y}, {b.x - n, a.y}}, // top right
        };
        for (const auto& stroke : strokes) {
            MoveToEx(dc, stroke[0].x, stroke[0].y, nullptr);
            LineTo(dc, stroke[1].x, stroke[1].y);
        }
    }
    // Restoring the DC deselects the pen, which must happen before the pen can be deleted.
    RestoreDC(dc, saved);
    DeleteObject(pen);
}

// Outlines a box given in bitmap pixels, with right not less than left and bottom not less than
// top. The hollow brush leaves the image inside untouched.
void LiveShadeWindow::DrawRegionFrame(HDC dc, const Box2& box)
{
    const int saved = SaveDC(dc);
    ClipToImage(dc, m_viewer);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The pen overwrites the pixels, so drawing the frame twice does not remove it; erasing takes
    // a repaint.
    SetROP2(dc, R2_COPYPEN);
    const POINT a = WindowPoint(m_viewer, box.left, box.top);
    const POINT b = WindowPoint(m_viewer, box.right, box.bottom);
    // Rectangle leaves out its right and bottom edges, hence the added 1 to reach the box's last
    // pixel.
    Rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
    RestoreDC(dc, saved);
    DeleteObject(pen);
}

// Draws the finished fraction of the render along the top edge of the box for orientation 0, and
// down its right edge otherwise. It uses a DC of its own, so it does not wait for a paint message.
void LiveShadeWindow::DrawProgressLine(const Box2& over)
{
    HWND window = m_viewer ? m_viewer->GetHWnd() : nullptr;
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc)
        return;
    POINT from;
    POINT to;
    if (m_orientation == 0) {
        from = WindowPoint(m_viewer, over.left, over.top);
        // For a box from 0 to 100 and a fraction of 0.25 the end is 26. The extra 1 makes up for
        // LineTo leaving out its last point.
        to = WindowPoint(m_viewer, static_cast<int>(over.left + (over.right - over.left) * m_fraction + 1), over.top);
    } else {
        from = WindowPoint(m_viewer, over.right, over.top);
        to = WindowPoint(m_viewer, over.right, static_cast<int>(over.top + (over.bottom - over.top) * m_fraction + 1));
    }
    const int saved = SaveDC(dc);
    ClipToImage(dc, m_viewer);
    HPEN pen = CreatePen(PS_SOLID, 1,
                         UIColorToRGB(GetUIColor(m_orientation == 0 ? kProgressColourAcross : kProgressColourDown)));
    SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    RestoreDC(dc, saved);
    DeleteObject(pen);
    ReleaseDC(window, dc);
}
