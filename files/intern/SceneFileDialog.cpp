#include <files/intern/SceneFileDialog.h>
#include <modal/CallbackBoundary.h>

#include <files/SaveCommands.h>
#include <files/properties/Thumbnail.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/ColorMan.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <vfw.h>

#include <vector>

namespace SceneFiles {

namespace {

constexpr int kNextNameButtonWidth = 24;
constexpr int kNextNameButtonHeight = 20;
constexpr int kNextNameButtonGap = 4;
// The preview frame holds a thumbnail of this side in a white one-pixel
// frame, with a margin round it and a gap above and below.
constexpr int kPreviewSide = 128;
constexpr int kPreviewMargin = 4;
constexpr int kPreviewGap = 4;
constexpr int kPreviewBackground = COLOR_BTNFACE;
constexpr const char* kZipExtension = ".zip";
constexpr const char* kPreviewClass = "LumoSceneFilePreview";
constexpr const char* kDialogProcProperty = "LumoSceneDialogProc";
// The folder history combo box of the child template; the explorer-style
// dialog has no folder text control for the history to fill.
constexpr int kHistoryCombo = 1095;
constexpr int kNoFolderText = 0;

// ---- preview frame ----

// The frame's window keeps the packed DIB it shows (or null) as its data.
BITMAPINFOHEADER* FrameDib(HWND frame)
{
    return reinterpret_cast<BITMAPINFOHEADER*>(GetWindowLongPtrA(frame, GWLP_USERDATA));
}

void SetFrameDib(HWND frame, BITMAPINFOHEADER* dib)
{
    if (BITMAPINFOHEADER* old = FrameDib(frame))
        BMMFree(old);
    SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dib));
}

void PaintPreview(HWND frame, HDC dc)
{
    RECT client = {};
    GetClientRect(frame, &client);
    HBRUSH background = CreateSolidBrush(GetColorManager()->GetSysColor(kPreviewBackground));
    FillRect(dc, &client, background);
    DeleteObject(background);
    BITMAPINFOHEADER* dib = FrameDib(frame);
    if (!dib)
        return;
    const int width = dib->biWidth;
    const int height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
    const int x = (client.right - width) / 2;
    const int y = (client.bottom - height) / 2;
    RECT border = {x - 1, y - 1, x + width + 1, y + height + 1};
    FrameRect(dc, &border, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const BYTE* bits = reinterpret_cast<const BYTE*>(dib) + dib->biSize + dib->biClrUsed * sizeof(RGBQUAD);
    HDRAWDIB drawer = DrawDibOpen();
    DrawDibDraw(drawer, dc, x, y, width, height, dib, const_cast<BYTE*>(bits), 0, 0, width, height, 0);
    DrawDibClose(drawer);
}

LRESULT CALLBACK PreviewProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(frame, &paint);
        PaintPreview(frame, dc);
        EndPaint(frame, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintPreview(frame, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        SetFrameDib(frame, nullptr);
        break;
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

void RegisterPreviewClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = GuardedWindowProc<PreviewProc>;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    frameClass.lpszClassName = kPreviewClass;
    registered = RegisterClassA(&frameClass) != 0;
}

// Shows the thumbnail of `path`, or only the background when it has none.
void ShowThumbnail(HWND frame, const char* path)
{
    BITMAPINFOHEADER* dib = nullptr;
    if (path && *path) {
        if (Bitmap* thumbnail = ReadThumbnail(path)) {
            dib = thumbnail->ToDib(24);
            thumbnail->DeleteThis();
        }
    }
    SetFrameDib(frame, dib);
    InvalidateRect(frame, nullptr, TRUE);
    UpdateWindow(frame);
}

// ---- layout ----

RECT PlaceIn(HWND parent, HWND control)
{
    RECT place = {};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Moves the children of `parent` whose top is at or below `line` (screen
// coordinates) down by `by`, leaving out `except`.
void MoveChildrenBelow(HWND parent, int line, int by, HWND except)
{
    std::vector<HWND> below;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place = {};
        GetWindowRect(child, &place);
        if (child != except && place.top >= line)
            below.push_back(child);
    }
    for (HWND child : below) {
        const RECT place = PlaceIn(parent, child);
        SetWindowPos(child, nullptr, place.left, place.top + by, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void GrowBy(HWND window, int by)
{
    RECT outer = {};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + by,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the dialog taller and puts the preview frame under the file list;
// everything that was below the list (name and type fields, OK, Cancel and
// the controls of the child template) moves down by the frame's height.
// The child template's window may start above the list (it can cover the
// whole dialog): then its controls move and it grows instead.
void AddPreviewFrame(HWND dialog, HWND templateChild)
{
    HWND list = GetDlgItem(dialog, lst1);
    if (!list || GetDlgItem(dialog, kPreviewFrame))
        return;
    RECT listOnScreen = {};
    GetWindowRect(list, &listOnScreen);
    const RECT listPlace = PlaceIn(dialog, list);
    const int frameHeight = kPreviewSide + 2 * kPreviewMargin;
    const int grow = frameHeight + 2 * kPreviewGap;
    RECT childOnScreen = {};
    GetWindowRect(templateChild, &childOnScreen);
    const bool childAbove = childOnScreen.top < listOnScreen.bottom;
    if (childAbove) {
        MoveChildrenBelow(templateChild, listOnScreen.bottom, grow, nullptr);
        GrowBy(templateChild, grow);
    }
    MoveChildrenBelow(dialog, listOnScreen.bottom, grow, childAbove ? templateChild : nullptr);
    GrowBy(dialog, grow);
    RegisterPreviewClass();
    CreateWindowExA(WS_EX_STATICEDGE, kPreviewClass, "", WS_CHILD | WS_VISIBLE, listPlace.left,
                    listPlace.bottom + kPreviewGap, listPlace.right - listPlace.left, frameHeight, dialog,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreviewFrame)), GetModuleHandleA(nullptr), nullptr);
}

// ---- "+" button ----

// The next numbered name goes into the name field and OK is pressed, so the
// dialog accepts it as if typed.
void PressNextName(HWND dialog)
{
    char typed[kNameBufferSize] = {};
    SendMessageA(dialog, CDM_GETSPEC, kNameBufferSize, reinterpret_cast<LPARAM>(typed));
    const CStr next = NextTypedName(typed);
    SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(next.data()));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(next.data()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// The common dialog sends the commands of a button it does not know to its
// own procedure, not to the hook: the "+" button's go through this one.
LRESULT CALLBACK SceneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(dialog, kDialogProcProperty));
    if (message == WM_COMMAND && LOWORD(wParam) == kNextNameButton && HIWORD(wParam) == BN_CLICKED) {
        PressNextName(dialog);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemovePropA(dialog, kDialogProcProperty);
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return previous ? CallWindowProcA(previous, dialog, message, wParam, lParam) : 0;
}

void AddNextNameButton(HWND dialog)
{
    HWND okButton = GetDlgItem(dialog, IDOK);
    if (!okButton || GetDlgItem(dialog, kNextNameButton))
        return;
    RECT ok = {};
    GetWindowRect(okButton, &ok);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
    HWND plus = CreateWindowExA(0, "BUTTON", "+", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                ok.left - kNextNameButtonGap - kNextNameButtonWidth, ok.top, kNextNameButtonWidth,
                                kNextNameButtonHeight, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNextNameButton)), nullptr, nullptr);
    SendMessageA(plus, WM_SETFONT, SendMessageA(okButton, WM_GETFONT, 0, 0), FALSE);
    // The name field ends where the button starts.
    const int plusLeft = ok.left - kNextNameButtonGap - kNextNameButtonWidth;
    for (int field : {cmb13, edt1}) {
        HWND name = GetDlgItem(dialog, field);
        if (!name || !IsWindowVisible(name))
            continue;
        const RECT place = PlaceIn(dialog, name);
        if (place.right > plusLeft - kNextNameButtonGap && place.top < ok.bottom && place.bottom > ok.top)
            SetWindowPos(name, nullptr, 0, 0, plusLeft - kNextNameButtonGap - place.left, place.bottom - place.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetPropA(dialog, kDialogProcProperty,
             reinterpret_cast<HANDLE>(SetWindowLongPtrA(
                 dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<SceneDialogProc>))));
}

// ---- hook ----

SceneDialogSetup* SetupOf(HWND child)
{
    return reinterpret_cast<SceneDialogSetup*>(GetWindowLongPtrA(child, GWLP_USERDATA));
}

void OnInitDone(HWND child)
{
    HWND dialog = GetParent(child);
    AddPreviewFrame(dialog, child);
    const SceneDialogSetup* setup = SetupOf(child);
    if (setup && _stricmp(setup->extensionText.c_str(), kZipExtension) != 0)
        AddNextNameButton(dialog);
    char folder[MAX_PATH] = {};
    if (SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder)) > 0)
        bmmHistoryList.NewPath(folder);
}

void OnSelectionChange(HWND child)
{
    HWND dialog = GetParent(child);
    HWND frame = GetDlgItem(dialog, kPreviewFrame);
    if (!frame)
        return;
    char path[MAX_PATH] = {};
    const LRESULT length = SendMessageA(dialog, CDM_GETFILEPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    ShowThumbnail(frame, length > 0 ? path : nullptr);
}

void OnFolderChange(HWND child)
{
    SceneDialogSetup* setup = SetupOf(child);
    if (!setup || !setup->lastFolder)
        return;
    char folder[MAX_PATH] = {};
    if (SendMessageA(GetParent(child), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder)) > 0)
        *setup->lastFolder = folder;
}

// The folder the file was chosen in goes to the top of the history.
void OnFileAccepted(HWND child)
{
    char folder[MAX_PATH] = {};
    if (SendMessageA(GetParent(child), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder)) > 0)
        bmmHistoryList.NewPath(folder);
    bmmHistoryList.SaveList();
}

UINT_PTR CALLBACK SceneDialogHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const OPENFILENAMEA* data = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        SetWindowLongPtrA(child, GWLP_USERDATA, data ? data->lCustData : 0);
        bmmHistoryList.SetDlgInfo(child, kHistoryCombo, kNoFolderText);
        bmmHistoryList.LoadList();
        return 0;
    }
    if (message == WM_COMMAND) {
        if (LOWORD(wParam) == kHistoryCombo && HIWORD(wParam) == CBN_SELCHANGE)
            bmmHistoryList.SetPath();
        return 0;
    }
    if (message != WM_NOTIFY)
        return 0;
    switch (reinterpret_cast<NMHDR*>(lParam)->code) {
    case CDN_INITDONE:
        OnInitDone(child);
        break;
    case CDN_SELCHANGE:
        OnSelectionChange(child);
        break;
    case CDN_FOLDERCHANGE:
        OnFolderChange(child);
        break;
    case CDN_FILEOK:
        OnFileAccepted(child);
        break;
    }
    return 0;
}

} // namespace

void UseSceneExplorerDialog(OPENFILENAMEA& dialog, SceneDialogSetup* setup)
{
    dialog.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.hInstance = getResMgr()->getHInst();
    dialog.lpTemplateName = MAKEINTRESOURCEA(kExplorerTemplate);
    dialog.lpfnHook = SceneDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(setup);
}

} // namespace SceneFiles
