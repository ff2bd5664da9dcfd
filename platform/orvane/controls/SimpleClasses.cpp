// Window classes that only paint: separators, the grey filler, the resize
// handle, the toolbar tab and the slider's placeholder look.  The program
// may register "GRAY", "STResizeHandle" and "SepWindow" itself; then its
// classes are kept.
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/ControlWindow.h"

using namespace orvane_controls;

namespace {

// The face colour is the colour manager's, so a scheme change shows.
void PaintFace(HWND hwnd, UINT edge)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
    if (edge)
        DrawEdge(dc, &rc, edge, BF_RECT);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK FaceWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PaintFace(hwnd, 0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK SeparatorWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
        // An etched line across the longer side.
        RECT line = rc;
        if (rc.right - rc.left >= rc.bottom - rc.top) {
            line.top = (rc.bottom - rc.top) / 2 - 1;
            line.bottom = line.top + 2;
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        } else {
            line.left = (rc.right - rc.left) / 2 - 1;
            line.right = line.left + 2;
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK RaisedWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PaintFace(hwnd, BDR_RAISEDINNER);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool RegisterUnlessProgramDid(const char* name, WNDPROC proc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc))
        return true;
    return RegisterControlClass(name, proc, nullptr);
}

} // namespace

namespace orvane_controls {

bool RegisterSimpleClasses()
{
    bool ok = RegisterControlClass(CUSTSEPARATORWINDOWCLASS, SeparatorWndProc, nullptr);
    ok = RegisterControlClass(SLIDERWINDOWCLASS, RaisedWndProc, nullptr) && ok;
    ok = RegisterControlClass(CUITBTABWINDOWCLASS, RaisedWndProc, nullptr) && ok;
    ok = RegisterUnlessProgramDid(GRAYWINDOWCLASS, FaceWndProc) && ok;
    ok = RegisterUnlessProgramDid(RESIZEHANDLEWINDOWCLASS, RaisedWndProc) && ok;
    return RegisterUnlessProgramDid(SEPWINDOWCLASS, SeparatorWndProc) && ok;
}

} // namespace orvane_controls
