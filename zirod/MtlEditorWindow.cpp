/*
 * Runs the editor's top-level window and its slot area: creation, layout, scrolling, zoom,
 * painting and teardown. Layout flows from WM_SIZE through ZirodSlotLayout, whose slot sizes and
 * scroll ranges feed the boxes, scroll bars and tips. Painting goes through DrawSlotIfStale, which
 * either renders a slot or shows its stored picture; an interrupted render comes back through a
 * timer. The window handles and the layout are file statics shared by both window procedures and
 * the Zirod functions at the end, which the editor object calls and which do little or nothing
 * while no window is open.
 */
#include <zirod/MtlEditorWindow.h>
#include <modal/CallbackBoundary.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorActions.h>
#include <zirod/MtlDragDrop.h>
#include <zirod/MtlPickMode.h>
#include <zirod/MtlUsage.h>
#include <zirod/ParamHost.h>
#include <zirod/SampleRotation.h>
#include <zirod/SlotMenu.h>
#include <zirod/SlotPreview.h>
#include <zirod/SlotRender.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/ZirodIds.h>

#include <services/AppShellServices.h>
#include <services/SelectServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// Each slot has its own retry timer: slot 3 uses id 1003, and WM_TIMER subtracts this base to get
// the slot back.
constexpr UINT_PTR kSlotTimerFirst = 1000;
constexpr UINT kRetryDelayMs = 50;
constexpr UINT kMsgManualUpdateChange = 0x4500;
constexpr UINT kMsgStructureChanged = 0x4600;
constexpr UINT kMsgPickEnded = 0x4421;
constexpr int kIdsUsedInScene = 10043;
constexpr int kIdsNotUsedInScene = 10044;
// The window place and the zoom level share this section of the ini file.
constexpr const char* kPlaceSection = "MtlEditorPosition";
constexpr const char* kPlaceKey = "Dimension";
constexpr const char* kZoomKey = "ZoomLevel";
constexpr int kTitleModule = 1;

// Window geometry in pixels.
constexpr int kDefaultWidth = 340;
constexpr int kDefaultHeight = 560;
constexpr int kMargin = 4;
constexpr int kRowHeight = 22;
constexpr int kSlotAreaShare = 2; // the slot area takes width * 2 / 3 for its height

// Destroying the window leaves this alone, so zoom level and scroll offsets survive closing and
// reopening the editor.
ZirodSlotLayout s_layout;
// The handles are set in OnCreate and cleared in OnDestroy; a null handle is how the functions
// below know that no window is open.
HWND s_window = nullptr;
HWND s_slotArea = nullptr;
HWND s_paramFrame = nullptr;
HWND s_vScroll = nullptr;
HWND s_hScroll = nullptr;
HWND s_slotTips = nullptr;

MtlEditor* Editor()
{
    return GetTheMtlEditor();
}

SIZE ClientSize(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Gives the slot's box in client coordinates of the slot area. A slot scrolled out of view gives
// an all-zero box, which callers recognise by left == right.
RECT SlotBox(int slot)
{
    const SIZE client = ClientSize(s_slotArea);
    return s_layout.ScreenRect(slot, client.cx, client.cy);
}

// Draws two nested one-pixel rectangles just outside the box, so the frame never covers the
// picture. The colour is red or white when selected, the button face when erasing, and black
// otherwise.
void DrawFrame(HDC dc, const RECT& box, bool selected, bool erase, bool alert)
{
    if (box.left == box.right)
        return;
    COLORREF colour = RGB(0, 0, 0);
    if (selected)
        colour = alert ? RGB(255, 40, 40) : RGB(255, 255, 255);
    else if (erase)
        colour = GetSysColor(COLOR_BTNFACE);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Without the null brush, Rectangle would fill the inside and wipe out the slot's picture.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int out = 1; out <= 2; ++out)
        Rectangle(dc, box.left - out, box.top - out, box.right + out, box.bottom + out);
    // The pen has to leave the device context before it is deleted, since GDI does not free a pen
    // that is still selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Shows the stored picture without rendering, then draws the marks on top. The marks have to come
// second because the picture would cover them.
void DrawSlotImage(HDC dc, int slot, const RECT& box)
{
    ZirodSlot& s = Editor()->Slot(slot);
    const RECT inset = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    int width = 0;
    int height = 0;
    ZirodSlotImageSize(box, &width, &height);
    // A 24-bit bitmap pads each row to a multiple of four bytes, so 50 pixels take 152 bytes and
    // not 150.
    const size_t bytes = static_cast<size_t>(ZirodDibRowBytes(width)) * height;
    // The byte count tells whether the picture was made for the present box size. After a resize
    // or a freed picture it differs, and the slot stays black until it is rendered again.
    if (s.image.size() == bytes) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A positive height means that the rows are stored from the bottom up.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, inset.left, inset.top, width, height, 0, 0, 0, height, s.image.data(), &info,
                          DIB_RGB_COLORS);
    } else {
        FillRect(dc, &inset, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ZirodDrawSlotMarks(dc, box, s.sceneMark, s_layout.zoomLevel);
    s.drawnMark = static_cast<BYTE>(s.sceneMark);
}

// Renders the slot again and draws it; an interrupted render keeps the old
// picture and tries again shortly.
void UpdateSlotImage(HDC dc, int slot, const RECT& box, bool uninterruptible)
{
    MtlEditor* editor = Editor();
    ZirodSlot& s = editor->Slot(slot);
    // A slot out of view gives up its picture. Swapping with an empty vector frees the memory,
    // whereas clear() would keep the capacity.
    if (box.left == box.right) {
        std::vector<BYTE>().swap(s.image);
        return;
    }
    int width = 0;
    int height = 0;
    ZirodSlotImageSize(box, &width, &height);
    const size_t bytes = static_cast<size_t>(ZirodDibRowBytes(width)) * height;
    // The buffer is blanked only when its size changes; otherwise the old picture stays in it as
    // the render starts.
    if (s.image.size() != bytes)
        s.image.assign(bytes, 0);
    MtlBase* shown = editor->ZirodShownMtl(slot);
    RendProgressCallback* progress = uninterruptible ? ZirodNeverInterrupt() : ZirodInterruptOnInput();
    const int complete =
        editor->MtlEditorRenderSample(shown, s.mtl, editor->CurrentTime(), s.image.data(), width, height,
                                      editor->Options().sampling, progress, editor->Options().mapDisplay2D);
    if (complete) {
        // The material's validity interval decides when the picture goes stale: if it holds from 0
        // to 100, moving to time 50 reuses the picture. A slot without a material never goes stale
        // through time.
        if (shown)
            s.imageValid = shown->Validity(editor->CurrentTime());
        else
            s.imageValid = FOREVER;
        DrawSlotImage(dc, slot, box);
    } else {
        // Setting a timer with an id already in use replaces it, so a slot has at most one retry
        // pending however often it is interrupted.
        SetTimer(s_window, kSlotTimerFirst + slot, kRetryDelayMs, nullptr);
    }
}

// Decides between rendering and reuse. Painting and time changes both come through here, so a slot
// whose picture still holds costs only a copy to the screen.
void DrawSlotIfStale(HDC dc, int slot)
{
    MtlEditor* editor = Editor();
    const RECT box = SlotBox(slot);
    if (box.left == box.right)
        return;
    ZirodSlot& s = editor->Slot(slot);
    // An empty picture counts as stale whatever its interval says; code that frees the pictures
    // relies on this to get them rendered again.
    const bool stale = !s.imageValid.InInterval(editor->CurrentTime()) || s.image.empty();
    // A stale slot still shows its old picture, or black, when only the active slot may render and
    // this is another one, or when it has no material to show.
    if (stale && !(editor->Options().renderActiveOnly && slot != editor->ActiveSlot()) && editor->ZirodShownMtl(slot)) {
        // Changes are muted only for the length of the render; the two calls must stay paired, or
        // the editor would go on ignoring changes.
        editor->MtlEditorSetMuteChanges(TRUE);
        UpdateSlotImage(dc, slot, box, false);
        editor->MtlEditorSetMuteChanges(FALSE);
    } else {
        DrawSlotImage(dc, slot, box);
    }
}

void PaintSlotArea(HWND area)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(area, &paint);
    MtlEditor* editor = Editor();
    for (int slot = 0; slot < kZirodSlots; ++slot) {
        const RECT box = SlotBox(slot);
        if (box.left == box.right)
            continue;
        RECT overlap;
        // The frame reaches two pixels beyond the box, so the test against the paint area has to
        // include them. Slots that the paint area does not touch are skipped, which also spares
        // their render.
        const RECT outer = {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
        if (!IntersectRect(&overlap, &outer, &paint.rcPaint))
            continue;
        DrawFrame(dc, box, slot == editor->ActiveSlot(), false, false);
        DrawSlotIfStale(dc, slot);
    }
    EndPaint(area, &paint);
}

void SetScrollBars()
{
    const int offsetY = s_layout.scrollOffset[s_layout.zoomLevel].y;
    const int offsetX = s_layout.scrollOffset[s_layout.zoomLevel].x;
    // Ranges go before positions because a position is clamped to the range in force. Only the
    // position calls ask for a redraw, so each bar is redrawn once.
    SetScrollRange(s_vScroll, SB_CTL, 0, s_layout.scrollRangeY, FALSE);
    SetScrollRange(s_hScroll, SB_CTL, 0, s_layout.scrollRangeX, FALSE);
    SetScrollPos(s_vScroll, SB_CTL, offsetY, TRUE);
    SetScrollPos(s_hScroll, SB_CTL, offsetX, TRUE);
    // Every slot shows at the largest level.
    const bool scrolls = s_layout.zoomLevel < 2;
    EnableWindow(s_vScroll, scrolls);
    EnableWindow(s_hScroll, scrolls);
}

// Applies one scroll bar message to the offset of the current zoom level; each level keeps its
// own. The slots, the bar and the tips are then brought in line with the new offset.
void Scroll(int bar, WPARAM wParam)
{
    POINT& offset = s_layout.scrollOffset[s_layout.zoomLevel];
    LONG& value = bar == SB_VERT ? offset.y : offset.x;
    const int range = bar == SB_VERT ? s_layout.scrollRangeY : s_layout.scrollRangeX;
    // A page is one slot and a line a quarter of it: with slots 104 pixels high, the steps are 104
    // and 26.
    const int page = bar == SB_VERT ? s_layout.slotH : s_layout.slotW;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        value -= page / 4;
        break;
    case SB_LINEDOWN:
        value += page / 4;
        break;
    case SB_PAGEUP:
        value -= page;
        break;
    case SB_PAGEDOWN:
        value += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        value = HIWORD(wParam);
        break;
    // Other codes, such as the end of a scroll, move nothing and need no repaint.
    default:
        return;
    }
    // The steps above may run past either end; this keeps the offset from 0 to the range that
    // Layout computed.
    value = std::max(0L, std::min(static_cast<LONG>(range), value));
    SetScrollPos(bar == SB_VERT ? s_vScroll : s_hScroll, SB_CTL, value, TRUE);
    InvalidateRect(s_slotArea, nullptr, TRUE);
    // The tip areas are fixed rectangles in the slot area and would stay behind when the slots
    // move.
    ZirodAddSlotTips();
}

// A slot's tip names its top material, asked when the tip shows so that it
// follows renames.
LRESULT OnSlotAreaNotify(const NMHDR* header)
{
    if (header->hwndFrom != s_slotTips)
        return 0;
    // The tool id is the slot number that ZirodAddSlotTips registered.
    const int slot = static_cast<int>(header->idFrom);
    if (slot < 0 || slot >= kZirodSlots)
        return 0;
    MtlBase* mtl = Editor()->MtlEditorGetSlotMtl(slot);
    const CStr name = mtl ? mtl->GetName() : CStr();
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
        // The text goes into the buffer of the notification itself, because the local name is gone
        // once this function returns. Longer names are cut to fit.
        lstrcpynA(info->szText, name.data(), static_cast<int>(sizeof info->szText));
        info->lpszText = info->szText;
    } else if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(header));
        MultiByteToWideChar(CP_ACP, 0, name.data(), -1, info->szText, static_cast<int>(std::size(info->szText)));
        info->lpszText = info->szText;
    }
    return 0;
}

// What the sub-slot label shows: the slot of the parent the edited level
// sits in, empty at the top.
std::string SubSlotLabel()
{
    MtlEditor* editor = Editor();
    MtlBase* parent = editor->ZirodPathParent();
    MtlBase* edited = editor->EditedMtl();
    const ZirodPath& path = editor->Slot(editor->ActiveSlot()).navPath;
    if (!parent || !edited || path.empty())
        return std::string();
    // The last index on the path says which sub-slot of the parent holds the edited level.
    const int index = ZirodPathLastSubIndex(path);
    CStr name;
    // Only a material inside a material is named by the parent's sub-material slots; every other
    // pairing asks for a map slot name. The test is also what makes the cast to Mtl valid.
    if (edited->SuperClassID() == MATERIAL_CLASS_ID && parent->SuperClassID() == MATERIAL_CLASS_ID)
        name = static_cast<Mtl*>(parent)->GetSubMtlSlotName(index);
    else
        name = SubTexmapSlotNameCA(parent, index);
    return std::string(name.data()) + ":";
}

// Drags in the slot area turn the sample, unless the slot shows a map flat.
bool RotatesSamples()
{
    MtlEditor* editor = Editor();
    MtlBase* shown = editor->ZirodShownMtl(editor->ActiveSlot());
    const bool flatMap = editor->Options().mapDisplay2D && shown && shown->SuperClassID() == TEXMAP_CLASS_ID;
    return editor->DragMode() == kZirodDragRotates && !flatMap;
}

// Handles mouse, paint and tip messages of the slot area. Points arrive in its client coordinates,
// the same ones that SlotBox uses.
LRESULT CALLBACK SlotAreaProc(HWND area, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintSlotArea(area);
        return 0;
    case WM_LBUTTONDOWN: {
        const SIZE client = ClientSize(area);
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int slot = s_layout.SlotAt(point, client.cx, client.cy);
        if (slot >= 0)
            Editor()->ZirodActivateSlot(slot, 0);
        // RotatesSamples looks at the active slot, so the clicked slot has to be activated before
        // this test.
        if (slot >= 0 && RotatesSamples())
            ZirodBeginRotate(area, point, SlotBox(slot));
        return 0;
    }
    case WM_MOUSEMOVE:
        // With the mouse captured, the point may lie left of or above the area; the cast to short
        // keeps -5 from being read as 65531.
        if (ZirodRotating())
            ZirodRotateMove({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, wParam);
        return 0;
    case WM_LBUTTONUP:
    // Losing the capture ends a rotation just as releasing the button does. ZirodEndRotate also
    // runs after a plain click, so it has to cope with no rotation being under way.
    case WM_CAPTURECHANGED:
        ZirodEndRotate();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && (RotatesSamples() || ZirodRotating())) {
            POINT point = {};
            GetCursorPos(&point);
            ScreenToClient(area, &point);
            // Returning TRUE stops further handling, which would otherwise put back the arrow of
            // the window class.
            if (ZirodSetRotateCursor(point, SlotBox(Editor()->ActiveSlot())))
                return TRUE;
        }
        return DefWindowProcA(area, message, wParam, lParam);
    case WM_RBUTTONUP: {
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ZirodSlotMenu(area, point, false);
        return 0;
    }
    case WM_NOTIFY:
        return OnSlotAreaNotify(reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        // The slot menu's choices, as a menu owned by the area sends them.
        ZirodSlotMenuCommand(LOWORD(wParam));
        return 0;
    case WM_SIZE: {
        // Layout expects the outer size and takes off the one-pixel border on each side itself, so
        // this is the window rectangle and not the client one.
        RECT rect = {};
        GetWindowRect(area, &rect);
        s_layout.Layout(rect.right - rect.left, rect.bottom - rect.top);
        // Scroll bars and tips use the slot sizes and ranges that Layout has just computed, so
        // they come after it.
        SetScrollBars();
        ZirodAddSlotTips();
        return 0;
    }
    default:
        return DefWindowProcA(area, message, wParam, lParam);
    }
}

// Stacks the children from top to bottom with y as the running position. The parameter frame comes
// last and takes whatever height is left.
void LayoutChildren(HWND window)
{
    const SIZE client = ClientSize(window);
    // The lower bound keeps the widths below positive when the window is dragged very narrow.
    const int width = std::max(60, static_cast<int>(client.cx) - 2 * kMargin);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // With a client width of 340 and 17-pixel scroll bars, the area becomes 315 by 210, which
    // makes the slots square at the 3 by 2 zoom level.
    const int areaHeight = (width - bar) * kSlotAreaShare / 3;
    int y = kMargin;
    MoveWindow(s_slotArea, kMargin, y, width - bar, areaHeight, TRUE);
    MoveWindow(s_vScroll, kMargin + width - bar, y, bar, areaHeight, TRUE);
    y += areaHeight;
    MoveWindow(s_hScroll, kMargin, y, width - bar, bar, TRUE);
    y += bar + kMargin;
    MoveWindow(GetDlgItem(window, kZirodSceneStateText), kMargin, y, width, kRowHeight - 4, TRUE);
    y += kRowHeight;
    // The editor's own controls report the height they took, so the rows below move with them.
    y += ZirodLayoutControls(window, kMargin, y, width);
    const int labelWidth = width / 4;
    const int typeWidth = width / 3;
    MoveWindow(GetDlgItem(window, kZirodSubSlotLabel), kMargin, y + 3, labelWidth, kRowHeight - 4, TRUE);
    // The height of a drop-down combo box includes its open list, hence eight rows for a control
    // that shows one.
    MoveWindow(GetDlgItem(window, kZirodNameCombo), kMargin + labelWidth, y, width - labelWidth - typeWidth - kMargin,
               kRowHeight * 8, TRUE);
    MoveWindow(GetDlgItem(window, kZirodTypeButton), kMargin + width - typeWidth, y, typeWidth, kRowHeight, TRUE);
    y += kRowHeight + kMargin;
    // In a window too short for everything, the frame shrinks to zero height instead of getting a
    // negative one.
    MoveWindow(s_paramFrame, kMargin, y, width, std::max(0, static_cast<int>(client.cy) - y - kMargin), TRUE);
}

void SavePlace(HWND window)
{
    ConfigManager* ini = getCfgMgr();
    RECT rect = {};
    // A minimized window reports a position far off the screen, so the place stored earlier is
    // kept.
    if (!ini || !GetWindowRect(window, &rect) || IsIconic(window))
        return;
    const int place[4] = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    ini->setSection(kPlaceSection);
    ini->putIntArray(kPlaceKey, place, 4);
}

// The work area of the monitor nearest `window` (the primary one without it).
RECT WorkAreaNear(HWND window)
{
    // The full primary screen serves as the fallback when the monitor query fails.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info))
        work = info.rcWork;
    return work;
}

// Left, top, width and height of the window: the stored place, else centred
// on the main window's client area and not above its top (a default place
// would put it over the main window's menu bar); always moved wholly into
// the work area so that its caption can be reached.
RECT LoadPlace(HWND owner)
{
    int left = 0;
    int top = 0;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool stored = false;
    if (ConfigManager* ini = getCfgMgr()) {
        int place[4] = {};
        int count = 4;
        ini->setSection(kPlaceSection);
        // A stored place counts only when all four numbers are there and both sizes exceed 100
        // pixels; otherwise the defaults and centring apply.
        if (ini->getIntArray(kPlaceKey, place, &count, 4) && count == 4 && place[2] > 100 && place[3] > 100) {
            left = place[0];
            top = place[1];
            width = place[2];
            height = place[3];
            stored = true;
        }
    }
    const RECT work = WorkAreaNear(owner);
    if (!stored) {
        RECT client = work;
        // The client rectangle starts at 0,0 of the owner; mapping its two corners turns it into
        // screen coordinates. Without an owner, the work area is used for centring.
        if (owner && GetClientRect(owner, &client))
            MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&client), 2);
        left = (client.left + client.right - width) / 2;
        // For a client area from 100 to 500 and a height of 560, centring gives 20, which is
        // raised to 100.
        top = std::max(static_cast<int>(client.top), static_cast<int>(client.top + client.bottom - height) / 2);
    }
    // The size is cut before the position is clamped, because the clamp needs the final size.
    width = std::min(width, static_cast<int>(work.right - work.left));
    height = std::min(height, static_cast<int>(work.bottom - work.top));
    // In a work area from 0 to 1920, a window 340 wide stored at 1800 moves to 1580. The left edge
    // wins over the right one.
    left = std::max(static_cast<int>(work.left), std::min(left, static_cast<int>(work.right) - width));
    top = std::max(static_cast<int>(work.top), std::min(top, static_cast<int>(work.bottom) - height));
    return {left, top, width, height};
}

// The 10 by 10 size is only a placeholder until LayoutChildren runs. For a child window, the menu
// argument carries the control id that GetDlgItem looks for later.
HWND MakeChild(HWND parent, const char* cls, const char* text, DWORD style, int id)
{
    HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

// Runs inside CreateWindowExA, before the caller has the handle. The order matters: children
// first, then layout, then the links to the editor and the application, and the active slot last.
void OnCreate(HWND window)
{
    s_window = window;
    s_vScroll = MakeChild(window, "SCROLLBAR", "", SBS_VERT, kZirodVScrollId);
    s_hScroll = MakeChild(window, "SCROLLBAR", "", SBS_HORZ, kZirodHScrollId);
    s_slotArea = CreateWindowExA(0, kZirodSlotAreaClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kZirodSlotAreaId)),
                                 GetModuleHandleA(nullptr), nullptr);
    s_slotTips =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleA(nullptr), nullptr);
    ZirodAddSlotTips();
    MakeChild(window, "STATIC", "", SS_LEFT, kZirodSceneStateText);
    MakeChild(window, "STATIC", "", SS_LEFT, kZirodSubSlotLabel);
    MakeChild(window, "COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, kZirodNameCombo);
    MakeChild(window, "BUTTON", "", BS_PUSHBUTTON | WS_TABSTOP, kZirodTypeButton);
    ZirodCreateControls(window);
    s_paramFrame = MakeChild(window, ROLLUPWINDOWCLASS, "", WS_CLIPCHILDREN, kZirodParamFrameId);
    // The parameter host gets its rollup window before a slot is activated, so it is ready for any
    // pages that follow.
    GetMtlEditorParamHost().SetRollupWindow(s_paramFrame);
    // Every child has to exist by now, since the layout finds several of them by id. Moving the
    // slot area also sends it the WM_SIZE that computes the slot sizes.
    LayoutChildren(window);
    MtlEditorDropHandler& drops = GetMtlEditorDropHandler();
    HWND typeButton = GetDlgItem(window, kZirodTypeButton);
    drops.SetWindows(s_slotArea, typeButton);
    for (HWND dragWindow : {s_slotArea, typeButton}) {
        if (IDADWindow* wrapped = GetIDADWindow(dragWindow))
            wrapped->SetDADMgr(&drops);
    }
    MtlEditor* editor = Editor();
    editor->SetEditorWindow(window);
    ZirodSetCommandGate(true);
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        editor->HoldSelection(selection);
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(window);
    editor->MtlEditorUpdateBrackets();
    // Activation comes last, when the controls, the rollup window and the editor's window handle
    // are all in place.
    editor->ZirodActivateSlot(editor->ActiveSlot(), 1);
}

// Undoes OnCreate. WM_DESTROY reaches the parent before its children are destroyed, so the
// controls can still be used here.
void OnDestroy(HWND window)
{
    // The place is read first, while the window still has its rectangle.
    SavePlace(window);
    DeactivateMtlEditorKeys();
    // The pick mode fills the active slot of this window.
    if (MtlPickModeActive()) {
        if (Interface* core = GetCOREInterface())
            core->ClearPickMode();
    }
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(window);
    MtlEditor* editor = Editor();
    ZirodSetCommandGate(false);
    // The pages are deleted while the host still knows the rollup window that holds them; only
    // then is it taken away.
    ZirodDeleteAllRollupPages();
    GetMtlEditorParamHost().SetRollupWindow(nullptr);
    editor->ReleaseSelection();
    editor->SetEditorWindow(nullptr);
    ZirodForgetPendingDrop();
    GetMtlEditorDropHandler().SetWindows(nullptr, nullptr);
    // Only the pictures are freed; the slots belong to the editor and stay. Empty pictures count
    // as stale, so they are rendered again when the window is next opened.
    for (int slot = 0; slot < kZirodSlots; ++slot)
        std::vector<BYTE>().swap(editor->Slot(slot).image);
    // From here on, the redraw functions see null handles and return at once.
    s_window = nullptr;
    s_slotArea = nullptr;
    s_paramFrame = nullptr;
    s_vScroll = nullptr;
    s_hScroll = nullptr;
    // The tip window goes with its owner.
    s_slotTips = nullptr;
}

void OnSlotTimer(HWND window, int slot)
{
    // Windows timers repeat, so this one is stopped first. Stopping it after the render would also
    // kill the new retry that an interrupted render has just set.
    KillTimer(window, kSlotTimerFirst + slot);
    const RECT box = SlotBox(slot);
    HDC dc = GetDC(s_slotArea);
    UpdateSlotImage(dc, slot, box, false);
    ReleaseDC(s_slotArea, dc);
}

// Messages that end in break go on to DefWindowProcA; those that return 0 are fully handled here.
LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_SIZE:
        // Without the slot area there are no children to place.
        if (s_slotArea)
            LayoutChildren(window);
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, wParam);
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, wParam);
        return 0;
    case WM_TIMER:
        // Only ids in the slot range belong to the retries; other timers take the default path.
        if (wParam >= kSlotTimerFirst && wParam < kSlotTimerFirst + kZirodSlots) {
            OnSlotTimer(window, static_cast<int>(wParam - kSlotTimerFirst));
            return 0;
        }
        break;
    case kMsgManualUpdateChange:
    case kMsgStructureChanged:
        // Names are refreshed at once, while the slots are only marked for painting, so slots
        // whose pictures still hold are not rendered.
        ZirodRefreshNameDisplay();
        InvalidateRect(s_slotArea, nullptr, FALSE);
        return 0;
    case kZirodMsgSlotDrop:
    case kZirodMsgReplaceMtl:
    case kZirodMsgReplaceMap:
        // The message tells only the kind of drop; none of its parameters are passed on.
        ZirodTakePendingDrop(message);
        return 0;
    case kMsgPickEnded:
        // The mode has unchecked the pick button already.
        return 0;
    case WM_COMMAND:
        MtlEditorCommand(window, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_ACTIVATE:
        // The editor's keys are in force only while its window is active, so that they do not act
        // on typing elsewhere.
        if (LOWORD(wParam) == WA_INACTIVE)
            DeactivateMtlEditorKeys();
        else
            ActivateMtlEditorKeys();
        // DefWindowProcA has to see this message too, as it sets the keyboard focus.
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Both classes are registered once per run, because registering a name a second time fails. The
// slot area class must exist before OnCreate makes that child.
void RegisterClasses()
{
    static bool s_registered = false;
    if (s_registered)
        return;
    s_registered = true;
    WNDCLASSEXA cls = {};
    cls.cbSize = sizeof(cls);
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.lpfnWndProc = GuardedWindowProc<EditorWindowProc>;
    cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    cls.lpszClassName = kZirodWindowClass;
    RegisterClassExA(&cls);
    // The structure is reused: size, instance and cursor stay, and only the fields set here
    // change.
    cls.lpfnWndProc = GuardedWindowProc<SlotAreaProc>;
    cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    cls.lpszClassName = kZirodSlotAreaClass;
    RegisterClassExA(&cls);
}

std::string Title(MtlBase* mtl)
{
    std::string title = getResMgr()->getString(kIdsEditorCaption, kTitleModule);
    if (mtl)
        title += std::string(" - ") + mtl->GetName().data();
    return title;
}

} // namespace

// ---- layout ----

void ZirodSlotLayout::SetZoom(int level)
{
    static const int kCols[3] = {3, 5, 6};
    static const int kRows[3] = {2, 3, 4};
    // A level out of range is clamped, so 7 becomes 2. Slot sizes and ranges still belong to the
    // old level until Layout runs.
    zoomLevel = std::max(0, std::min(2, level));
    cols = kCols[zoomLevel];
    rows = kRows[zoomLevel];
}

// Needs cols and rows from SetZoom, as it divides by them. Integer division can leave a few pixels
// unused at the right and bottom.
void ZirodSlotLayout::Layout(int areaWidth, int areaHeight)
{
    const int w = std::abs(areaWidth) - 2;
    const int h = std::abs(areaHeight) - 2;
    slotW = w / cols;
    slotH = h / rows;
    // The preview base size is that of a slot in the 3 by 2 view, whatever the current zoom level.
    ZirodSetPreviewBaseSize(w / 3, h / 2);
    // The range is the width of the columns that do not fit: three hidden columns of 104 pixels
    // give 312. When all of them fit, it is 0.
    scrollRangeX = std::max(0, (kZirodGridColumns - cols) * slotW);
    scrollRangeY = std::max(0, (kZirodGridRows - rows) * slotH);
}

// Gives the box in the unscrolled grid, filled row by row. The three pixels at the left and top
// leave room for the frames: with slots of 104 pixels, slot 1 is 107, 3, 208, 104.
RECT ZirodSlotLayout::SlotRect(int slot) const
{
    const int r = slot / kZirodGridColumns;
    const int c = slot % kZirodGridColumns;
    return {c * slotW + 3, r * slotH + 3, (c + 1) * slotW, (r + 1) * slotH};
}

RECT ZirodSlotLayout::ScreenRect(int slot, int clientWidth, int clientHeight) const
{
    RECT rect = SlotRect(slot);
    OffsetRect(&rect, -scrollOffset[zoomLevel].x, -scrollOffset[zoomLevel].y);
    // A slot that is even partly in view, or just touches the edge, gives its whole box, which may
    // reach outside the area. Only a slot fully outside gives the zero box.
    if (rect.right >= 0 && rect.bottom >= 0 && rect.left <= clientWidth && rect.top <= clientHeight)
        return rect;
    return {0, 0, 0, 0};
}

// Returns the slot under a client point, or -1 when the point lies between slots or in empty
// space.
int ZirodSlotLayout::SlotAt(POINT point, int clientWidth, int clientHeight) const
{
    for (int slot = 0; slot < kZirodSlots; ++slot) {
        RECT rect = ScreenRect(slot, clientWidth, clientHeight);
        if (rect.left == rect.right)
            continue;
        // The three outer pixels of a box do not count as a hit.
        InflateRect(&rect, -3, -3);
        if (PtInRect(&rect, point))
            return slot;
    }
    return -1;
}

// Moves the offset of the current level just far enough to show the slot. It relies on the slot
// sizes and ranges that Layout computed for that level.
void ZirodSlotLayout::ScrollIntoView(int slot, int clientWidth, int clientHeight)
{
    POINT& offset = scrollOffset[zoomLevel];
    RECT rect = SlotRect(slot);
    OffsetRect(&rect, -offset.x, -offset.y);
    // A box starting at -20 lowers the offset by 23, so that it ends up at 3 with room for its
    // frame. One ending at 416 in a 313-pixel client raises the offset by 103.
    if (rect.left < 0)
        offset.x += rect.left - 3;
    else if (rect.right > clientWidth)
        offset.x += rect.right - clientWidth;
    if (rect.top < 0)
        offset.y += rect.top - 3;
    else if (rect.bottom > clientHeight)
        offset.y += rect.bottom - clientHeight;
    offset.x = std::max(0L, std::min(static_cast<LONG>(scrollRangeX), offset.x));
    offset.y = std::max(0L, std::min(static_cast<LONG>(scrollRangeY), offset.y));
}

ZirodSlotLayout& ZirodLayout()
{
    return s_layout;
}

HWND ZirodSlotArea()
{
    return s_slotArea;
}

void ZirodOpenEditorWindow()
{
    // There is only one editor window; a second call restores it and brings it to the front.
    if (s_window && IsWindow(s_window)) {
        if (IsIconic(s_window))
            ShowWindow(s_window, SW_RESTORE);
        SetForegroundWindow(s_window);
        BringWindowToTop(s_window);
        return;
    }
    RegisterClasses();
    HWND owner = GetAppShellServices().GetAppMainWindow();
    const RECT place = LoadPlace(owner);
    // OnCreate stores the handle in s_window during this call, so the result is needed only for
    // showing the window. The right and bottom of the place hold its width and height.
    HWND window = CreateWindowExA(
        WS_EX_TOOLWINDOW, kZirodWindowClass, Title(nullptr).c_str(),
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN, place.left,
        place.top, place.right, place.bottom, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window)
        ShowWindow(window, SW_SHOW);
}

void ZirodChangeZoom(int level)
{
    // Unlike SetZoom, this rejects a level out of range instead of clamping it.
    if (level == s_layout.zoomLevel || level < 0 || level > 2)
        return;
    s_layout.SetZoom(level);
    if (s_slotArea) {
        RECT rect = {};
        GetWindowRect(s_slotArea, &rect);
        // The new level needs its slot sizes and ranges before the active slot can be scrolled
        // into view, and the scroll bars need the offset that results.
        s_layout.Layout(rect.right - rect.left, rect.bottom - rect.top);
        const SIZE client = ClientSize(s_slotArea);
        s_layout.ScrollIntoView(Editor()->ActiveSlot(), client.cx, client.cy);
        SetScrollBars();
        ZirodAddSlotTips();
        // The boxes change size, so every picture is dropped and the repaint below renders those
        // that are due.
        for (int slot = 0; slot < kZirodSlots; ++slot)
            std::vector<BYTE>().swap(Editor()->Slot(slot).image);
        InvalidateRect(s_slotArea, nullptr, TRUE);
    }
    // The level is stored even when no window is open.
    if (ConfigManager* ini = getCfgMgr()) {
        ini->setSection(kPlaceSection);
        ini->putInt(kZoomKey, s_layout.zoomLevel);
    }
}

// ---- what the editor object asks of its window ----

void ZirodWindowSetTime(TimeValue t, int force)
{
    MtlEditor* editor = Editor();
    if (!s_window)
        return;
    // The parameter dialogs follow the time even when the window is minimized or the slots are not
    // redrawn.
    for (ParamDlg* dialog : editor->ParamDlgs()) {
        if (dialog)
            dialog->SetTime(t);
    }
    if (IsIconic(s_window) || !s_slotArea)
        return;
    // The time is stored before the checks below, so a redraw skipped now is made up for by the
    // next paint, which finds the slots stale.
    editor->SetCurrentTime(t);
    if (GetAppShellServices().GetSceneRedrawDisableCount() > 0 && !force)
        return;
    if (editor->Options().dontAnimate && !force)
        return;
    HDC dc = GetDC(s_slotArea);
    for (int slot = 0; slot < kZirodSlots; ++slot) {
        // Slots left out here keep their old picture until they are next painted.
        if (slot == editor->ActiveSlot() || !editor->Options().updActiveOnly)
            DrawSlotIfStale(dc, slot);
    }
    ReleaseDC(s_slotArea, dc);
}

// Draws at once, without waiting for a paint message. An unselected frame is drawn in the
// background colour, which removes the selection.
void ZirodDrawSlotFrame(int slot, BOOL selected)
{
    if (!s_slotArea || slot < 0 || slot >= kZirodSlots)
        return;
    HDC dc = GetDC(s_slotArea);
    DrawFrame(dc, SlotBox(slot), selected != FALSE, true, false);
    ReleaseDC(s_slotArea, dc);
}

// Renders even if the picture still holds and whatever the option to render only the active slot
// says, unlike a paint message.
void ZirodRedrawSlot(int slot)
{
    if (!s_slotArea || slot < 0 || slot >= kZirodSlots)
        return;
    HDC dc = GetDC(s_slotArea);
    UpdateSlotImage(dc, slot, SlotBox(slot), false);
    ReleaseDC(s_slotArea, dc);
}

// Copies the stored picture again before drawing the marks, which removes the old mark without a
// render.
void ZirodRedrawSlotMarks(int slot)
{
    if (!s_slotArea || slot < 0 || slot >= kZirodSlots)
        return;
    HDC dc = GetDC(s_slotArea);
    DrawSlotImage(dc, slot, SlotBox(slot));
    ReleaseDC(s_slotArea, dc);
}

// Leaves the work to the next paint message, which renders only if the slot is stale. A slot out
// of view has an empty box, so nothing is marked.
void ZirodInvalidateSlotArea(int slot)
{
    if (!s_slotArea || slot < 0 || slot >= kZirodSlots)
        return;
    RECT box = SlotBox(slot);
    InvalidateRect(s_slotArea, &box, FALSE);
}

// Rebuilds the caption, name list, type button and sub-slot label from the active slot, so it has
// to run after each change to the slot, its path or a name.
void ZirodRefreshNameDisplay()
{
    if (!s_window)
        return;
    MtlEditor* editor = Editor();
    const int active = editor->ActiveSlot();
    MtlBase* top = editor->MtlEditorGetSlotMtl(active);
    SetWindowTextA(s_window, Title(top).c_str());
    HWND combo = GetDlgItem(s_window, kZirodNameCombo);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (top)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(top->GetName().data()));
    // The list runs from the top material down the path; entries whose target is gone are skipped.
    for (const ZirodPathEntry& entry : editor->Slot(active).navPath) {
        if (entry.target)
            SendMessageA(combo, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<MtlBase*>(entry.target)->GetName().data()));
    }
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // The last entry is the deepest level: with a top material and two path entries, index 2 is
    // selected.
    if (count > 0)
        SendMessageA(combo, CB_SETCURSEL, count - 1, 0);
    MtlBase* edited = editor->EditedMtl();
    CStr className;
    if (edited)
        edited->GetClassName(className);
    SetDlgItemTextA(s_window, kZirodTypeButton, className.data());
    SetDlgItemTextA(s_window, kZirodSubSlotLabel, SubSlotLabel().c_str());
    ZirodUpdateSceneStateText();
}

// Has to run again whenever boxes move or change size. Tools are removed for all slots first, so
// that visible ones are not added twice and hidden ones keep no tip.
void ZirodAddSlotTips()
{
    if (!s_slotTips || !s_slotArea)
        return;
    TOOLINFOA tool = {};
    // Common controls before version 6 reject the full size of this structure, and no tips would
    // be added; the smaller size works with both.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = s_slotArea;
    for (int slot = 0; slot < kZirodSlots; ++slot) {
        tool.uId = static_cast<UINT_PTR>(slot);
        SendMessageA(s_slotTips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (int slot = 0; slot < kZirodSlots; ++slot) {
        const RECT box = SlotBox(slot);
        if (box.left == box.right)
            continue;
        // The tooltip control watches the area's mouse messages itself, so SlotAreaProc does not
        // have to relay them.
        tool.uFlags = TTF_SUBCLASS;
        tool.uId = static_cast<UINT_PTR>(slot);
        tool.rect = box;
        // Makes the control ask for the text when a tip shows, which OnSlotAreaNotify answers.
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(s_slotTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

HWND ZirodSlotTips()
{
    return s_slotTips;
}

void ZirodUpdateSceneStateText()
{
    if (!s_window)
        return;
    MtlEditor* editor = Editor();
    const int id = editor->Slot(editor->ActiveSlot()).sceneMark ? kIdsUsedInScene : kIdsNotUsedInScene;
    SetDlgItemTextA(s_window, kZirodSceneStateText, getResMgr()->getString(id));
}

void ZirodPaintEmptyParamArea()
{
    if (s_paramFrame)
        InvalidateRect(s_paramFrame, nullptr, TRUE);
}

// Resets the offsets of all zoom levels but does not repaint the slots or move their tips.
void ZirodClearScrollOffsets()
{
    for (POINT& offset : s_layout.scrollOffset)
        offset = {0, 0};
    if (s_slotArea)
        SetScrollBars();
}

// A missing entry means level 0, and SetZoom clamps a stored value out of range. No layout happens
// here; the slot area computes its sizes when it gets WM_SIZE.
void ZirodLoadZoomLevel()
{
    ConfigManager* ini = getCfgMgr();
    int level = 0;
    if (ini) {
        ini->setSection(kPlaceSection);
        if (!ini->getInt(kZoomKey, &level))
            level = 0;
    }
    s_layout.SetZoom(level);
}

// The red frame stays until something draws the frame of the active slot again; no timer takes it
// back.
void ZirodRedrawAlertFrame()
{
    if (!s_slotArea)
        return;
    MtlEditor* editor = Editor();
    HDC dc = GetDC(s_slotArea);
    DrawFrame(dc, SlotBox(editor->ActiveSlot()), true, false, true);
    ReleaseDC(s_slotArea, dc);
}
