// The Object Color dialog's capture window over its "Color" button: a click
// opens the picker on the free colour, a drag of more than a few pixels
// carries the colour onto a custom swatch.
#include <select/ObjectColorDialogState.h>
#include <modal/CallbackBoundary.h>

namespace ObjectColors {

namespace {

using namespace ColorDialog;

// How far (in pixels, squared) the mouse moves before a press is a drag.
constexpr int kDragDistanceSquared = 4 * 4;

// Turns presses on a window laid over the "Color" button into a click or a drag. CaptureWindowProc
// records the press, and a release without enough movement sends the button's command to the
// dialog. Once the mouse has moved far enough, the capture passes to the dialog, whose procedure
// offers its messages to HandleDragMessage. From then on an outline follows the mouse, and a
// release over a visible custom swatch stores the free colour there.
HINSTANCE ProgramInstance()
{
    return GetModuleHandleA(nullptr);
}

// Null while the window is being created, as CreateCaptureWindow attaches the state afterwards.
ColorDialogState* CaptureStateOf(HWND window)
{
    return reinterpret_cast<ColorDialogState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The casts keep the sign: with the capture held, a point left of the window can have x = -5,
// which would otherwise read as 65531.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Draws (or, drawn again, erases) the outline in the dialog's client area.
void ToggleOutline(ColorDialogState& state)
{
    // Exclusive-or drawing restores the pixels on the second pass, so state.outline must not
    // change while the outline is shown.
    HDC dc = GetDC(state.dialog);
    const int oldMode = SetROP2(dc, R2_XORPEN);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, state.outline.left, state.outline.top, state.outline.right, state.outline.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldMode);
    ReleaseDC(state.dialog, dc);
    state.outlineShown = !state.outlineShown;
}

void HideOutline(ColorDialogState& state)
{
    if (state.outlineShown)
        ToggleOutline(state);
}

// The custom swatch under a point of the dialog's client area, or 0.
int CustomSwatchAt(const ColorDialogState& state, POINT point)
{
    for (int id = ColorIndex::kCustomFirst; id < ColorIndex::kCustomFirst + ColorIndex::kCustomCount; ++id) {
        HWND swatch = GetDlgItem(state.dialog, id);
        RECT r = {};
        // The swatch's own style bit tells whether its page is shown, so there is no target while
        // the XCI page is up.
        const bool onPage = swatch && (GetWindowLongPtrA(swatch, GWL_STYLE) & WS_VISIBLE);
        if (!onPage || !GetWindowRect(swatch, &r))
            continue;
        MapWindowPoints(nullptr, state.dialog, reinterpret_cast<POINT*>(&r), 2);
        if (PtInRect(&r, point))
            return id;
    }
    return 0;
}

// The outline of the "Color" button moved by the mouse's way since the
// press (dialog client pixels).
void MoveOutline(ColorDialogState& state, POINT point)
{
    HideOutline(state);
    RECT button = {};
    GetWindowRect(GetDlgItem(state.dialog, kColorButton), &button);
    MapWindowPoints(nullptr, state.dialog, reinterpret_cast<POINT*>(&button), 2);
    // The press is in the capture window's pixels and must be mapped first. A press that maps to
    // (205, 55) with the mouse at (215, 85) moves the outline by (10, 30).
    POINT pressed = state.press;
    MapWindowPoints(state.capture, state.dialog, &pressed, 1);
    state.outline = button;
    OffsetRect(&state.outline, point.x - pressed.x, point.y - pressed.y);
    ToggleOutline(state);
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set here.
    SetCursor(LoadCursor(nullptr, CustomSwatchAt(state, point) ? IDC_ARROW : IDC_NO));
}

void EndDrag(ColorDialogState& state, POINT point, bool drop)
{
    HideOutline(state);
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the dialog;
    // HandleDragMessage would otherwise end the drag a second time.
    state.dragging = false;
    const int swatch = drop ? CustomSwatchAt(state, point) : 0;
    if (GetCapture() == state.dialog)
        ReleaseCapture();
    if (swatch) {
        SetCustomColor(swatch - ColorIndex::kCustomFirst, GetFreeColor());
        RepaintSwatch(state.dialog, swatch);
    }
}

void OnCaptureMove(HWND window, ColorDialogState& state, WPARAM keys, POINT point)
{
    if (!state.pressed || !(keys & MK_LBUTTON))
        return;
    const int dx = point.x - state.press.x;
    const int dy = point.y - state.press.y;
    // A move of (4, 0) gives 16 and is still a click; (4, 1) gives 17 and starts the drag.
    if (dx * dx + dy * dy <= kDragDistanceSquared)
        return;
    // The release then no longer counts as a click.
    state.pressed = false;
    state.dragging = true;
    SetCapture(state.dialog);
    MapWindowPoints(window, state.dialog, &point, 1);
    MoveOutline(state, point);
}

LRESULT CALLBACK CaptureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ColorDialogState* state = CaptureStateOf(window);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (state) {
            state->pressed = true;
            state->press = PointOf(lParam);
            SetCapture(window);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (state)
            OnCaptureMove(window, *state, wParam, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (state && state->pressed) {
            state->pressed = false;
            if (GetCapture() == window)
                ReleaseCapture();
            SendMessageA(state->dialog, WM_COMMAND, MAKEWPARAM(kColorButton, BN_CLICKED), 0);
        }
        return 0;
    case WM_PAINT:
        // Nothing is drawn, but the area must be validated or WM_PAINT would keep coming.
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

// Lays the window exactly over the button and on top of it, so it gets the mouse first. The class
// is registered for each dialog, and DestroyCaptureWindow takes it away again.
void CreateCaptureWindow(ColorDialogState& state)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = GuardedWindowProc<CaptureWindowProc>;
    windowClass.hInstance = ProgramInstance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kCaptureClass;
    RegisterClassA(&windowClass);
    HWND button = GetDlgItem(state.dialog, kColorButton);
    RECT r = {};
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, state.dialog, reinterpret_cast<POINT*>(&r), 2);
    state.capture =
        CreateWindowExA(WS_EX_TRANSPARENT, kCaptureClass, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, state.dialog, nullptr, ProgramInstance(), nullptr);
    if (state.capture) {
        SetWindowLongPtrA(state.capture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        SetWindowPos(state.capture, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// The window goes before its class, which cannot be unregistered while a
// window of it exists.
void DestroyCaptureWindow(ColorDialogState& state)
{
    if (state.capture)
        DestroyWindow(state.capture);
    state.capture = nullptr;
    UnregisterClassA(kCaptureClass, ProgramInstance());
}

bool HandleDragMessage(ColorDialogState& state, UINT message, LPARAM lParam)
{
    if (!state.dragging)
        return false;
    switch (message) {
    case WM_MOUSEMOVE:
        MoveOutline(state, PointOf(lParam));
        return true;
    case WM_LBUTTONUP:
        EndDrag(state, PointOf(lParam), true);
        return true;
    case WM_CAPTURECHANGED:
        // The capture went elsewhere, so nothing is dropped. lParam is a window handle here, and
        // the point made from it is not used.
        EndDrag(state, PointOf(lParam), false);
        return true;
    default:
        return false;
    }
}

} // namespace ObjectColors
