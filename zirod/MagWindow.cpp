/*
 * Shows editor slots enlarged in modeless dialogs, at most one per slot. A record in s_magRecords
 * holds a window's picture and is reused once the window is gone; its index names the place kept
 * in the configuration. A changed slot starts a short timer, the timer marks the picture stale,
 * the dialog's paint renders it, and the drawing control then copies it to the screen. That
 * control has its own window procedure for mouse, menu and cursor. Records must outlive their
 * windows, because both window procedures reach them through raw pointers.
 */
#include <zirod/MagWindow.h>

#include <modal/CallbackBoundary.h>
#include <zirod/MtlDragDrop.h>
#include <zirod/MtlEditor.h>
#include <zirod/SampleRotation.h>
#include <zirod/SlotMenu.h>
#include <zirod/SlotRender.h>

#include <services/AppShellServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/Drawing.h>
#include <orvane/interact/DADWindow.h>
#include <pravel/ConfigManager.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kMagModule = 1;
constexpr int kMagDialog = 198;
constexpr const char* kMagSection = "MtlEditorPosition";
constexpr const char* kMagKeyFormat = "MagWindow%d";
constexpr int kMagPlaceValues = 4;
// Windows are never lower than this, and after a restore their height
// exceeds their width by the restored border.
constexpr int kMagMinHeight = 120;
constexpr int kMagRestoredBorder = 38;
// Captions in this code page need a wider window.
constexpr UINT kMagWideCaptionCodePage = 932;
constexpr int kMagWideCaptionMinWidth = 176;
// The drawing control ends this far inside the window's outer edges.
constexpr int kMagAreaInset = 7;
constexpr UINT kMagRetryMs = 50;

// Held by pointer so that a record keeps its address when the vector grows; the dialogs and
// drawing controls store that address. Entries are not removed singly, which keeps the indices,
// and so the configuration keys, stable.
std::vector<std::unique_ptr<ZirodMagRecord>> s_magRecords;
// Window height minus width, measured as each window starts.
int s_magBorder = kMagRestoredBorder;
// While this is null the system's ANSI code page decides.
ZirodCodePageSource s_magCodePage = nullptr;

UINT MagCodePage()
{
    return s_magCodePage != nullptr ? s_magCodePage() : GetACP();
}

int MagIndexOf(const ZirodMagRecord* record)
{
    for (size_t i = 0; i < s_magRecords.size(); ++i) {
        if (s_magRecords[i].get() == record)
            return static_cast<int>(i);
    }
    return -1;
}

// The record at index 0 gives "MagWindow0". The record must still be in the vector, otherwise the
// index is -1 and the key matches no window.
std::string MagKey(const ZirodMagRecord* record)
{
    char key[32];
    std::snprintf(key, sizeof(key), kMagKeyFormat, MagIndexOf(record));
    return key;
}

// Null until MagInit has stored the pointer; messages that arrive before WM_INITDIALOG see that
// null.
ZirodMagRecord* MagRecordOfDialog(HWND dialog)
{
    return reinterpret_cast<ZirodMagRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

ZirodMagRecord* MagRecordOfControl(HWND control)
{
    return reinterpret_cast<ZirodMagRecord*>(GetWindowLongPtrA(control, GWLP_USERDATA));
}

// Does nothing for a record without a window, so callers need not check. An empty slot gives an
// empty caption.
void MagRetitle(ZirodMagRecord* record)
{
    if (record->window == nullptr)
        return;
    MtlBase* top = GetTheMtlEditor()->MtlEditorGetSlotMtl(record->slot);
    SetWindowTextA(record->window, top != nullptr ? top->GetName().data() : "");
}

// The drawing control's rectangle in the dialog's client coordinates.
RECT MagImageRect(HWND dialog)
{
    RECT rect = {};
    HWND area = GetDlgItem(dialog, kZirodMagArea);
    GetWindowRect(area, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Renders the slot at the picture's size one pixel inside the drawing
// control; an interrupted render tries again on timer 1200.
void MagRender(ZirodMagRecord* record)
{
    const RECT rect = MagImageRect(record->window);
    // One pixel on each side belongs to the active frame, so a control 100 pixels wide gets a
    // picture 98 wide.
    const int width = std::max(0, static_cast<int>(rect.right - rect.left) - 2);
    const int height = std::max(0, static_cast<int>(rect.bottom - rect.top) - 2);
    if (width == 0 || height == 0)
        return;
    const size_t bytes = static_cast<size_t>(ZirodDibRowBytes(width)) * height;
    // The buffer is cleared only when its byte count changes; otherwise a render starts over the
    // former pixels.
    if (record->image.size() != bytes)
        record->image.assign(bytes, 0);
    record->imageWidth = width;
    record->imageHeight = height;
    MtlEditor* editor = GetTheMtlEditor();
    editor->MtlEditorSetMuteChanges(TRUE);
    // Input may interrupt the render, which then answers zero. The mute is lifted again in either
    // case, before the result is looked at.
    const int complete = editor->MtlEditorRenderSample(editor->ZirodShownMtl(record->slot),
                                                       editor->MtlEditorGetSlotMtl(record->slot), editor->CurrentTime(),
                                                       record->image.data(), width, height, editor->Options().sampling,
                                                       ZirodInterruptOnInput(), editor->Options().mapDisplay2D);
    editor->MtlEditorSetMuteChanges(FALSE);
    if (complete)
        ++record->renders;
    else
        SetTimer(record->window, kZirodMagTimer, kMagRetryMs, nullptr);
}

// Renders at once instead of waiting for a paint, for the update button and for switching
// automatic updates on. The picture counts as valid even after an interrupted render, because
// MagRender has then set the timer that marks it stale again.
void MagRenderNow(ZirodMagRecord* record)
{
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    MagRender(record);
    record->imageValid = true;
    SetCursor(previous);
    InvalidateRect(GetDlgItem(record->window, kZirodMagArea), nullptr, FALSE);
}

void MagDrawActiveFrame(HDC dc, const RECT& image, bool active)
{
    HPEN pen = CreatePen(PS_SOLID, 1, active ? RGB(255, 255, 255) : RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush keeps Rectangle from filling over the picture area; only the outline is
    // drawn.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, image.left, image.top, image.right, image.bottom);
    SelectObject(dc, oldBrush);
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The dialog draws the frame round the picture and renders a stale one;
// the drawing control shows it.
void MagPaint(ZirodMagRecord* record)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(record->window, &paint);
    const RECT image = MagImageRect(record->window);
    const RECT frame = {image.left - 1, image.top - 1, image.right + 1, image.bottom + 1};
    Rect3D(dc, frame, RECT3D_IN);
    EndPaint(record->window, &paint);
    // Rendering comes after EndPaint, so the frame is already drawn and the update region is
    // cleared before the slow part starts. Only the drawing control is invalidated afterwards;
    // invalidating the dialog here would bring it back to this paint.
    if (!record->imageValid || record->image.empty()) {
        MagRender(record);
        record->imageValid = true;
        InvalidateRect(GetDlgItem(record->window, kZirodMagArea), nullptr, FALSE);
    }
}

// Frame and contents together cover the whole client area, which is why the control can refuse
// background erasing. Until a first render has filled the buffer, the inside is black.
void MagPaintArea(HWND control, ZirodMagRecord* record)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    RECT image = {};
    GetClientRect(control, &image);
    MagDrawActiveFrame(dc, image, record->slot == GetTheMtlEditor()->ActiveSlot());
    const RECT inside = {image.left + 1, image.top + 1, image.right - 1, image.bottom - 1};
    if (record->image.empty()) {
        FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = record->imageWidth;
        // A positive height means the rows are stored bottom-up.
        info.bmiHeader.biHeight = record->imageHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(dc, COLORONCOLOR);
        // Source and target sizes differ while the window is being dragged to a new size; the old
        // picture is then stretched until the render that follows the drag.
        StretchDIBits(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, 0, 0,
                      record->imageWidth, record->imageHeight, record->image.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(control, &paint);
}

// Stores left, top, width and height in screen coordinates. The window must still exist, and its
// record must still be in the vector for the key.
void MagSavePlace(ZirodMagRecord* record)
{
    ConfigManager* ini = getCfgMgr();
    RECT rect = {};
    if (ini == nullptr || !GetWindowRect(record->window, &rect))
        return;
    const int place[kMagPlaceValues] = {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                                        std::abs(rect.right - rect.left), std::abs(rect.bottom - rect.top)};
    ini->setSection(kMagSection);
    ini->putIntArray(MagKey(record).c_str(), place, kMagPlaceValues);
}

// Needs all four stored values; with fewer the window stays where it was created. The stored width
// is not used: a stored height of 200 gives a width of 200 - 38 = 162, and a stored height of 50
// is first raised to 120, giving 82.
void MagRestorePlace(ZirodMagRecord* record)
{
    ConfigManager* ini = getCfgMgr();
    if (ini == nullptr || !ini->sectionExists(kMagSection))
        return;
    ini->setSection(kMagSection);
    int place[kMagPlaceValues] = {};
    int count = kMagPlaceValues;
    if (!ini->keyExists(MagKey(record).c_str()) ||
        !ini->getIntArray(MagKey(record).c_str(), place, &count, kMagPlaceValues) || count < kMagPlaceValues)
        return;
    const int height = std::max(place[3], kMagMinHeight);
    // Set before SetWindowPos, which sends WM_WINDOWPOSCHANGING and so runs MagKeepShape with this
    // border. The value is shared, so windows already open follow it at their next resize too.
    s_magBorder = kMagRestoredBorder;
    SetWindowPos(record->window, nullptr, place[0], place[1], height - kMagRestoredBorder, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Height at least 120, width the height less the border; captions of the
// wide code page keep their width.
void MagKeepShape(WINDOWPOS* pos)
{
    // Without a size change the cx and cy fields carry no meaning and must not be altered.
    if ((pos->flags & SWP_NOSIZE) != 0)
        return;
    pos->cy = std::max(pos->cy, kMagMinHeight);
    // The width always follows from the height, so dragging only a side edge changes nothing. With
    // a border of 38, a height of 300 gives a width of 262.
    pos->cx = pos->cy - s_magBorder;
    if (MagCodePage() == kMagWideCaptionCodePage && pos->cx < kMagWideCaptionMinWidth)
        pos->cx = kMagWideCaptionMinWidth;
}

// Moves only the right and bottom edges of the drawing control; its top left corner stays. With
// the window's right edge at 500 and the control's left at 110, the new width is 500 - 110 - 7 =
// 383.
void MagFitArea(ZirodMagRecord* record)
{
    HWND area = GetDlgItem(record->window, kZirodMagArea);
    RECT window = {};
    RECT control = {};
    GetWindowRect(record->window, &window);
    GetWindowRect(area, &control);
    // Already fitted: leaving here avoids a needless repaint and a needless render after the drag.
    if (window.right - control.right == kMagAreaInset && window.bottom - control.bottom == kMagAreaInset)
        return;
    RECT inDialog = control;
    MapWindowPoints(nullptr, record->window, reinterpret_cast<POINT*>(&inDialog), 2);
    SetWindowPos(area, nullptr, inDialog.left, inDialog.top, window.right - control.left - kMagAreaInset,
                 window.bottom - control.top - kMagAreaInset, SWP_NOZORDER | SWP_NOACTIVATE);
    // The render waits for WM_EXITSIZEMOVE, so a drag does not render at every intermediate size.
    record->resizePending = true;
    InvalidateRect(record->window, nullptr, FALSE);
}

void MagSetAuto(ZirodMagRecord* record, bool on)
{
    const bool wasOn = record->autoUpdate;
    record->autoUpdate = on;
    // The update button is usable only while automatic updates are off.
    EnableWindow(GetDlgItem(record->window, kZirodMagUpdate), !on);
    // Slot changes made while updates were off set no timer, so the picture may be out of date;
    // switching on catches up at once.
    if (on && !wasOn)
        MagRenderNow(record);
}

LRESULT CALLBACK MagAreaWndProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// The order matters: the record's window must be set before the caption and the place, which both
// use it, and the dialog's pointer before SetWindowPos sends messages that look the record up.
void MagInit(HWND dialog, ZirodMagRecord* record)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    record->window = dialog;
    if (HWND main = GetAppMainWindow())
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(GetClassLongPtrA(main, GCLP_HICONSM)));
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(dialog);
    MagRetitle(record);
    HWND area = GetDlgItem(dialog, kZirodMagArea);
    // Stored before the procedure is replaced, since MagAreaWndProc finds its record through it.
    SetWindowLongPtrA(area, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    if (IDADWindow* wrapped = GetIDADWindow(area)) {
        wrapped->SetWindowProc(MagAreaWndProc);
        wrapped->SetDADMgr(&GetMtlEditorDropHandler());
    }
    // A reused record keeps its automatic setting from the previous window, so the controls are
    // set from the record.
    CheckDlgButton(dialog, kZirodMagAuto, record->autoUpdate ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kZirodMagUpdate), !record->autoUpdate);
    RECT rect = {};
    GetWindowRect(dialog, &rect);
    // Measured from the dialog as created; MagRestorePlace replaces it with the fixed border when
    // a stored place is found.
    s_magBorder = (rect.bottom - rect.top) - (rect.right - rect.left);
    MagRestorePlace(record);
}

// Runs on WM_DESTROY, when the child controls still exist, so the drawing control can still be
// fetched and released. Everything that needs the window handle comes before the handle is
// cleared.
void MagDestroyed(ZirodMagRecord* record)
{
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(record->window);
    // A minimised window's rectangle is not its real place, so the last stored one is kept.
    if (!IsIconic(record->window))
        MagSavePlace(record);
    if (IDADWindow* wrapped = GetIDADWindow(GetDlgItem(record->window, kZirodMagArea)))
        ReleaseIDADWindow(wrapped);
    KillTimer(record->window, kZirodMagTimer);
    record->window = nullptr;
    // However the window went, its record is free for the next one.
    record->inUse = false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<BYTE>().swap(record->image);
    record->imageValid = false;
}

void MagCommand(ZirodMagRecord* record, int id)
{
    switch (id) {
    case IDCANCEL:
        // A modeless dialog is ended with DestroyWindow, not EndDialog. MagDestroyed runs inside
        // this call.
        DestroyWindow(record->window);
        break;
    case kZirodMagAuto:
        MagSetAuto(record, IsDlgButtonChecked(record->window, kZirodMagAuto) == BST_CHECKED);
        break;
    case kZirodMagUpdate:
        MagRenderNow(record);
        break;
    default:
        break;
    }
}

// Returning FALSE leaves a message to the default dialog handling, which several cases below rely
// on after doing their own part.
INT_PTR CALLBACK MagWindowDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        MagInit(dialog, reinterpret_cast<ZirodMagRecord*>(lParam));
        return TRUE;
    }
    ZirodMagRecord* record = MagRecordOfDialog(dialog);
    if (record == nullptr)
        return FALSE;
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        // A minimised window has its own small size, which the shape rule must not touch.
        if (!IsIconic(dialog))
            MagKeepShape(reinterpret_cast<WINDOWPOS*>(lParam));
        return FALSE;
    case WM_GETMINMAXINFO: {
        // The system's own minimum width of a captioned window would
        // override the shape rule below.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // With a border of 38 this allows a width of 82, matching what MagKeepShape computes for
        // the lowest height.
        limits->ptMinTrackSize.x = kMagMinHeight - s_magBorder;
        limits->ptMinTrackSize.y = kMagMinHeight;
        return TRUE;
    }
    case WM_SIZE:
        // Minimising also sends WM_SIZE, but there is nothing to fit then.
        if (wParam == SIZE_RESTORED)
            MagFitArea(record);
        return FALSE;
    case WM_EXITSIZEMOVE:
        // A plain move also ends here; without a pending resize the picture stays valid and is not
        // rendered again.
        if (record->resizePending) {
            record->resizePending = false;
            record->imageValid = false;
            InvalidateRect(dialog, nullptr, FALSE);
        }
        return TRUE;
    case WM_PAINT:
        MagPaint(record);
        return TRUE;
    case WM_TIMER:
        if (wParam != kZirodMagTimer)
            return FALSE;
        // Windows timers repeat, so it is stopped first. If the next render is interrupted,
        // MagRender sets it anew.
        KillTimer(dialog, kZirodMagTimer);
        record->imageValid = false;
        InvalidateRect(dialog, nullptr, FALSE);
        return TRUE;
    case WM_COMMAND:
        MagCommand(record, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // The window is still there at this point; the default handling of WM_CLOSE posts
        // IDCANCEL, and MagCommand then destroys it. Marked free already, the record no longer
        // counts as showing its slot.
        record->inUse = false;
        std::vector<BYTE>().swap(record->image);
        record->imageValid = false;
        return FALSE;
    case WM_DESTROY:
        MagDestroyed(record);
        return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return TRUE;
    default:
        return FALSE;
    }
}

POINT MagPoint(LPARAM lParam)
{
    // The GET_ macros keep the sign; coordinates are negative when the mouse is captured and left
    // or above the control.
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

RECT MagAreaBox(HWND control)
{
    RECT box = {};
    GetClientRect(control, &box);
    return box;
}

void MagSetCursor(HWND control)
{
    POINT point = {};
    GetCursorPos(&point);
    ScreenToClient(control, &point);
    MtlEditor* editor = GetTheMtlEditor();
    // The rotate cursor is tried only during a rotation or in the rotating drag mode; if it is not
    // set for this point, the arrow is used.
    if (ZirodRotating() || editor->DragMode() == kZirodDragRotates) {
        if (ZirodSetRotateCursor(point, MagAreaBox(control)))
            return;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// The slot's own mouse handling, on the enlarged picture.
void MagAreaMouse(HWND control, ZirodMagRecord* record, UINT message, WPARAM wParam, LPARAM lParam)
{
    MtlEditor* editor = GetTheMtlEditor();
    const bool onActive = record->slot == editor->ActiveSlot();
    switch (message) {
    case WM_MOUSEMOVE:
        // Moves count only with the left button held and a rotation running.
        if ((wParam & MK_LBUTTON) != 0 && ZirodRotating())
            ZirodRotateMove(MagPoint(lParam), wParam);
        break;
    case WM_LBUTTONDOWN:
        // A press on a window whose slot is not active only activates the slot; a rotation needs a
        // press on the slot that is already active.
        if (!onActive)
            editor->ZirodActivateSlot(record->slot, 0);
        else if (editor->DragMode() == kZirodDragRotates)
            ZirodBeginRotate(control, MagPoint(lParam), MagAreaBox(control));
        break;
    case WM_LBUTTONUP:
        if (onActive) {
            editor->ZirodScheduleSlot(record->slot);
            ZirodEndRotate();
        } else {
            editor->ZirodActivateSlot(record->slot, 0);
        }
        break;
    case WM_RBUTTONDOWN:
        // During a rotation the right button cancels it instead of opening the menu.
        if (ZirodRotating())
            ZirodCancelRotate();
        else if (onActive)
            ZirodSlotMenu(control, MagPoint(lParam), true);
        else
            editor->ZirodActivateSlot(record->slot, 0);
        break;
    case WM_RBUTTONUP:
        if (GetCapture() == control)
            ReleaseCapture();
        break;
    default:
        // Other messages leave the cursor alone.
        return;
    }
    MagSetCursor(control);
}

LRESULT CALLBACK MagAreaWndProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    ZirodMagRecord* record = MagRecordOfControl(control);
    if (record == nullptr)
        return DefWindowProcA(control, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // The slot menu is opened with this control as its window, so its commands are handled
        // here rather than in the dialog.
        ZirodSlotMenuCommand(LOWORD(wParam));
        break;
    case WM_ERASEBKGND:
        // Claims the background is erased; MagPaintArea covers all of it, and erasing first would
        // flicker.
        return 1;
    case WM_PAINT:
        MagPaintArea(control, record);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            MagSetCursor(control);
            return TRUE;
        }
        break;
    default:
        MagAreaMouse(control, record, message, wParam, lParam);
        break;
    }
    return DefWindowProcA(control, message, wParam, lParam);
}

// Takes the lowest free index, so a new window also takes over that index's stored place. With
// windows 0 and 1 open and 0 closed, the next one opens where 0 was.
ZirodMagRecord* MagFreeRecord()
{
    for (const auto& record : s_magRecords) {
        if (!record->inUse)
            return record.get();
    }
    s_magRecords.push_back(std::make_unique<ZirodMagRecord>());
    return s_magRecords.back().get();
}

} // namespace

void ZirodOpenMagnifyWindow(int slot)
{
    // A slot out of range, or one already shown in a window, is ignored.
    if (slot < 0 || slot >= kZirodSlots || ZirodMagnifyWindowOfSlot(slot) >= 0)
        return;
    ZirodMagRecord* record = MagFreeRecord();
    // Set before the dialog is made, because MagInit reads the slot for the caption.
    record->slot = slot;
    // A free record may still have its window, which is then reused for the new slot.
    if (record->window == nullptr) {
        MtlEditor* editor = GetTheMtlEditor();
        ModelessDialogA(getResMgr()->getHInst(kMagModule), MAKEINTRESOURCEA(kMagDialog), editor->MtlEditorGetWindow(),
                        MagWindowDlgProc, reinterpret_cast<LPARAM>(record));
        // MagInit fills the handle during creation, so null means the dialog was not made. The
        // record is not yet marked in use and stays free.
        if (record->window == nullptr)
            return;
    }
    record->inUse = true;
    record->imageValid = false;
    MagRetitle(record);
    ShowWindow(record->window, SW_SHOW);
    InvalidateRect(record->window, nullptr, FALSE);
}

void ZirodScheduleMagnifyWindow(int slot)
{
    for (const auto& record : s_magRecords) {
        if (!record->inUse || record->window == nullptr || record->slot != slot)
            continue;
        MagRetitle(record.get());
        // Setting a timer with the same id restarts it, so a burst of changes ends in one render
        // about 50 ms after the last. Without automatic updates only the caption follows.
        if (record->autoUpdate)
            SetTimer(record->window, kZirodMagTimer, kMagRetryMs, nullptr);
    }
}

void ZirodRetitleMagnifyWindows()
{
    for (const auto& record : s_magRecords) {
        if (record->inUse)
            MagRetitle(record.get());
    }
}

// Repaints only the drawing controls, which compare their slot with the active one anew; the
// stored pictures are used as they are.
void ZirodRedrawMagnifyFrames()
{
    for (const auto& record : s_magRecords) {
        if (record->window != nullptr)
            InvalidateRect(GetDlgItem(record->window, kZirodMagArea), nullptr, FALSE);
    }
}

void ZirodCloseMagnifyWindows()
{
    for (const auto& record : s_magRecords) {
        // WM_DESTROY is handled inside this call, so the place is stored and the handle cleared on
        // return. The vector itself is not changed, which keeps the loop valid.
        if (record->window != nullptr)
            DestroyWindow(record->window);
        record->inUse = false;
    }
}

void ZirodFreeMagnifyRecords()
{
    // Closing must come first: storing a place looks up the record's index, and the windows still
    // hold pointers to the records.
    ZirodCloseMagnifyWindows();
    s_magRecords.clear();
}

// Answers the record's index, or -1 when no window in use shows the slot.
int ZirodMagnifyWindowOfSlot(int slot)
{
    for (size_t i = 0; i < s_magRecords.size(); ++i) {
        const ZirodMagRecord& record = *s_magRecords[i];
        if (record.inUse && record.window != nullptr && record.slot == slot)
            return static_cast<int>(i);
    }
    return -1;
}

int ZirodMagnifyWindowOfControl(HWND control)
{
    for (size_t i = 0; i < s_magRecords.size(); ++i) {
        HWND window = s_magRecords[i]->window;
        // The null check on the control matters, as GetDlgItem answers null for a missing item and
        // would otherwise match a null argument.
        if (window != nullptr && control != nullptr && GetDlgItem(window, kZirodMagArea) == control)
            return static_cast<int>(i);
    }
    return -1;
}

// Null for an index out of range, including the -1 of the lookups above. The pointer stays valid
// until ZirodFreeMagnifyRecords.
const ZirodMagRecord* ZirodMagnifyRecord(int index)
{
    return index >= 0 && static_cast<size_t>(index) < s_magRecords.size() ? s_magRecords[size_t(index)].get() : nullptr;
}

// Null restores the system's code page. The source is asked at each resize, so a change takes
// effect at the next one.
void ZirodSetMagnifyCodePageSource(ZirodCodePageSource source)
{
    s_magCodePage = source;
}
