// The splitter bar windows: registering their class, the cursor over them,
// dragging with an inverted band on the panel, and "Reset Layout".
#include <viewport/SplitterSet.h>
#include <modal/CallbackBoundary.h>
#include <viewport/ViewPanel.h>

#include <orvane/controls/ColorMan.h>
#include <orvane/controls/UIServices.h>

namespace {

constexpr const char* kSplitterBarClass = "VptSplitterBar";
constexpr int kSplitterBarBrush = 15;
constexpr int kBandHalfWidth = 3;
constexpr UINT kResetLayoutCommand = 1;
constexpr const char* kResetLayoutText = "Reset Layout";

void RegisterSplitterBarClass(HINSTANCE instance)
{
    // The flag is set from the result of RegisterClassA, so a failed registration is tried again
    // when the next bar is made.
    static bool s_splitterClassRegistered = false;
    if (s_splitterClassRegistered)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = GuardedWindowProc<SplitterBarWndProc>;
    wc.hInstance = instance;
    wc.hbrBackground = GetColorManager()->GetBrush(ColorId(kSplitterBarBrush));
    wc.lpszClassName = kSplitterBarClass;
    s_splitterClassRegistered = RegisterClassA(&wc) != 0;
}

// Gives null until CreateSplitterBar has stored the pointer, so messages sent while the window is
// being created find no bar.
SplitterBar* BarOfWindow(HWND hwnd)
{
    return reinterpret_cast<SplitterBar*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The casts to short keep the sign: with the mouse captured, a point left of or above the bar has
// negative coordinates, and 0xFFFB must read as -5, not 65531. The result is in the parent panel's
// client pixels, the space in which bar positions and limits are kept.
POINT PanelPointOf(HWND bar, LPARAM lParam)
{
    POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    MapWindowPoints(bar, GetParent(bar), &p, 1);
    return p;
}

// The band a drag shows: 6 pixels wide at the clamped coordinate, along the
// panel's whole extent when two bars move, else along the bar's own length
// from the edge it is attached to.  Drawn with NOTXOR, so drawing it twice
// takes it away.
void DrawSplitterBand(const SplitterBar& bar, POINT point, bool crossing)
{
    if (!bar.window)
        return;
    HWND panel = GetParent(bar.window);
    RECT client, own;
    GetClientRect(panel, &client);
    GetClientRect(bar.window, &own);
    const int c = ClampToSplitterBar(bar, point);
    const bool vertical = bar.orientation == kSplitterVertical;
    const int whole = vertical ? client.bottom : client.right;
    const int length = crossing ? whole : (vertical ? own.bottom : own.right);
    // An attached bar ends at the panel's far edge, so its start is counted back from there: a bar
    // 250 long in a panel of 600 starts at 350.
    const int start = crossing || !bar.attach ? 0 : whole - length;
    RECT band;
    if (vertical)
        band = RECT{c - kBandHalfWidth + 1, start, c + kBandHalfWidth, start + length + 1};
    else
        band = RECT{start, c - kBandHalfWidth + 1, start + length + 1, c + kBandHalfWidth};
    HDC dc = GetDC(panel);
    // With a null pen Rectangle fills one pixel less to the right and below, which the + 1 at the
    // end of the band's length makes up for.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, band.left, band.top, band.right, band.bottom);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseDC(panel, dc);
}

// Toggles the band of the dragged bar and, if the drag began on a crossing, that of the other bar.
// To erase, it must be called with the same point and an unchanged bar.crossing.
void DrawDragBands(SplitterBar& bar, POINT point)
{
    const bool crossing = bar.crossing >= 0;
    DrawSplitterBand(bar, point, crossing);
    if (crossing)
        DrawSplitterBand(bar.set->Bar(bar.crossing), point, true);
}

// A point that also lies on another bar gets the four-way cursor, matching BeginBarDrag, which
// would then move both bars.
void SetBarCursor(const SplitterBar& bar, POINT point)
{
    LPCSTR shape = IDC_SIZENS;
    if (bar.set->FindBarAt(point, bar.index) >= 0)
        shape = IDC_SIZEALL;
    else if (bar.orientation == kSplitterVertical)
        shape = IDC_SIZEWE;
    SetCursor(LoadCursorA(nullptr, shape));
}

void BeginBarDrag(SplitterBar& bar, POINT point)
{
    // The crossing bar is looked up once, at the press, and kept for the whole drag. It has to be
    // known before the first band is drawn, because DrawDragBands reads it.
    bar.crossing = bar.set->FindBarAt(point, bar.index);
    bar.dragging = 1;
    SetCapture(bar.window);
    bar.last = point;
    DrawDragBands(bar, point);
}

// Ends a drag: the flag goes first, so the capture change it causes is not
// taken for a lost capture.
void StopBarDrag(SplitterBar& bar)
{
    bar.dragging = 0;
    ReleaseCapture();
    // The band is still on the screen at bar.last, so drawing it there once more removes it.
    DrawDragBands(bar, bar.last);
}

// Takes the band away first, then turns the drop point into a fraction for each bar moved, and
// lays the panel out last, because that may destroy the bar's window.
void FinishBarDrag(SplitterBar& bar, POINT point)
{
    StopBarDrag(bar);
    bar.set->TakeFractionFromPoint(bar.index, point);
    if (bar.crossing >= 0)
        bar.set->TakeFractionFromPoint(bar.crossing, point);
    if (ViewPanel* panel = bar.set->GetPanel())
        panel->RelayoutWithSplitters(1);
}

void OfferResetLayout(SplitterBar& bar, LPARAM lParam)
{
    ViewPanel* panel = bar.set->GetPanel();
    if (!panel)
        return;
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kResetLayoutCommand, kResetLayoutText);
    // This point goes from the bar's client area straight to the screen, so it is unpacked afresh
    // from lParam instead of using the panel point.
    POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(bar.window, &screen);
    const UINT chosen = TrackControlMenu(menu, bar.window, screen, TPM_LEFTALIGN | TPM_BOTTOMALIGN);
    DestroyMenu(menu);
    if (chosen != kResetLayoutCommand)
        return;
    bar.set->ResetSplitterFractions(panel->GetLayoutCode());
    panel->RelayoutWithSplitters(1);
}

// A drop or "Reset Layout" rebuilds the bars, so the bar's window may be
// gone afterwards.
void HandleBarMouse(SplitterBar& bar, UINT msg, LPARAM lParam)
{
    const POINT point = PanelPointOf(bar.window, lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!bar.dragging) {
            SetBarCursor(bar, point);
            break;
        }
        // Erase at the old point, draw at the new one, then remember the new one. If bar.last were
        // updated first, the old band would stay on the panel.
        DrawDragBands(bar, bar.last);
        DrawDragBands(bar, point);
        bar.last = point;
        break;
    case WM_LBUTTONDOWN:
        BeginBarDrag(bar, point);
        break;
    case WM_LBUTTONUP:
        // A release without a drag does nothing, for instance after a right click has already
        // cancelled the drag.
        if (bar.dragging)
            FinishBarDrag(bar, point);
        break;
    case WM_RBUTTONDOWN:
        // During a drag the right button cancels: the band goes and no fraction is changed.
        // Otherwise it opens the menu.
        if (bar.dragging)
            StopBarDrag(bar);
        else
            OfferResetLayout(bar, lParam);
        break;
    default:
        break;
    }
}

} // namespace

// Replaces any window the bar already has. The new one starts hidden and with no size;
// PlaceSplitterBars and ShowSplitterBars deal with that later. The window keeps the address of
// `bar`, so the bar must not move while the window exists.
bool CreateSplitterBar(SplitterBar& bar, HWND parent, int orientation, int attach, int extent)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    RegisterSplitterBarClass(instance);
    if (bar.window) {
        HWND old = bar.window;
        // Cleared before DestroyWindow, so that messages sent during the destruction no longer
        // match this bar in the window procedure.
        bar.window = nullptr;
        DestroyWindow(old);
    }
    bar.window = CreateWindowExA(0, kSplitterBarClass, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (bar.window)
        SetWindowLongPtrA(bar.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bar));
    bar.orientation = orientation;
    bar.attach = attach;
    bar.extent = extent;
    bar.dragging = 0;
    return bar.window != nullptr;
}

LRESULT CALLBACK SplitterBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SplitterBar* bar = BarOfWindow(hwnd);
    // The second test drops messages from a window the bar has already let go of.
    if (bar && bar->window == hwnd) {
        switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
            HandleBarMouse(*bar, msg, lParam);
            break;
        case WM_CAPTURECHANGED:
            bar->dragging = 0;
            break;
        // Also reached when the parent panel is destroyed and takes its children along; forgetting
        // the handle keeps DestroySplitterSet from destroying it a second time.
        case WM_NCDESTROY:
            bar->window = nullptr;
            bar->dragging = 0;
            break;
        default:
            break;
        }
    }
    // A drop or "Reset Layout" rebuilds the bars, taking this window away.
    if (!IsWindow(hwnd))
        return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
