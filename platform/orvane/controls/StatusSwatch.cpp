// The status field and the colour swatch: two small painted controls.
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/ControlWindow.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

// The text lives in the window itself, so SetText, GetText and a plain WM_SETTEXT from outside all
// work on the same string.
class CustStatus final : public ICustStatus {
  public:
    explicit CustStatus(HWND hwnd) : m_hwnd(hwnd) {}

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_SETFONT:
            // Kept but not owned: by the WM_SETFONT convention the sender keeps the font alive and
            // deletes it.
            m_font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(m_font);
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcA(m_hwnd, msg, wParam, lParam);
            // SetText passes through here as well, by way of SetWindowTextA, so both routes get
            // their repaint from this call.
            Repaint();
            return r;
        }
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override { EnableWindow(m_hwnd, onOff); }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }
    void SetText(const char* text) override { SetWindowTextA(m_hwnd, text ? text : ""); }
    void GetText(char* text, int max) override
    {
        if (text && max > 0)
            GetWindowTextA(m_hwnd, text, max);
    }
    void Repaint() override { InvalidateRect(m_hwnd, nullptr, TRUE); }

  private:
    void OnPaint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hwnd, &ps);
        RECT rc;
        GetClientRect(m_hwnd, &rc);
        FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
        char text[256] = {};
        // Painting uses at most 255 characters; the window keeps the whole text.
        GetWindowTextA(m_hwnd, text, sizeof(text));
        HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetColorManager()->GetSysColor(COLOR_BTNTEXT));
        // Keeps the text off the sunken edge: a field of 100 by 20 leaves 94 by 18.
        InflateRect(&rc, -3, -1);
        DrawTextA(dc, text, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        SelectObject(dc, oldFont);
        EndPaint(m_hwnd, &ps);
    }

    HWND m_hwnd;
    HFONT m_font = nullptr;
};

// Every live swatch, so that a scheme change can repaint them all.
std::vector<HWND>& LiveSwatches()
{
    static std::vector<HWND> swatches;
    return swatches;
}

// Colours come in through SetColor from the program and through ColorChanged from the open picker.
// Both store the colour and ask for a repaint; the picker's changes are passed to the parent in
// each case, the program's only on request. While m_picker is set, a click raises that picker;
// BeingDestroyed clears it, and the next click opens a new one.
class ColorSwatch final : public IColorSwatch, private HSVCallback {
  public:
    explicit ColorSwatch(HWND hwnd) : m_hwnd(hwnd) { LiveSwatches().push_back(hwnd); }
    ~ColorSwatch()
    {
        std::vector<HWND>& live = LiveSwatches();
        live.erase(std::remove(live.begin(), live.end(), m_hwnd), live.end());
        // The picker must not call back into a swatch that is gone.
        if (ColorPicker* picker = m_picker) {
            m_picker = nullptr;
            // The callback is taken out before Destroy, because closing the picker could otherwise
            // reach a swatch that is halfway through its destructor.
            picker->InstallNewCB(picker->GetColor(), nullptr, nullptr);
            picker->Destroy();
        }
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONUP:
            if (IsWindowEnabled(m_hwnd))
                Activate();
            return 0;
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override
    {
        EnableWindow(m_hwnd, onOff);
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }
    COLORREF SetColor(COLORREF colour, int notify) override
    {
        COLORREF old = m_colour;
        m_colour = colour;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        // A colour set with notice is a finished pick.
        if (notify)
            NotifyParent(m_hwnd, CC_COLOR_CHANGE, MAKEWPARAM(ControlId(m_hwnd), 1), reinterpret_cast<LPARAM>(m_hwnd));
        return old;
    }
    COLORREF GetColor() override { return m_colour; }
    void SetName(const char* name) override { m_name = name ? name : ""; }
    void GetName(char* name, int max) override
    {
        // Copies at most max - 1 characters and adds the terminator: with max 4, "Ambient" becomes
        // "Amb".
        if (name && max > 0)
            lstrcpynA(name, m_name.c_str(), max);
    }
    // Opens a modeless picker on the colour (or brings the open one
    // forward).  The parent hears 1627 with HIWORD 0 while the user picks
    // and HIWORD 1 once a change is finished.
    void Activate() override
    {
        if (m_picker) {
            SetForegroundWindow(m_picker->GetHwnd());
            return;
        }
        char title[128] = {};
        GetName(title, sizeof(title));
        // The swatch hands itself over as the callback, which is why the destructor has to detach
        // a picker that is still open.
        m_picker = CreateColorPicker(GetParent(m_hwnd), m_colour, nullptr, this, title, FALSE);
    }

  private:
    void OnPaint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hwnd, &ps);
        RECT rc;
        GetClientRect(m_hwnd, &rc);
        HBRUSH fill = CreateSolidBrush(m_colour);
        RECT inner = rc;
        // EDGE_SUNKEN is two pixels wide, so the fill stops there and the edge covers the rest.
        // Together they paint the whole client area, which lets Proc skip WM_ERASEBKGND.
        InflateRect(&inner, -2, -2);
        // A disabled swatch shows the face colour; m_colour is untouched and shows again after
        // Enable.
        FillRect(dc, &inner, IsWindowEnabled(m_hwnd) ? fill : GetColorManager()->GetSysBrush(COLOR_BTNFACE));
        // Only the brush made here is deleted; the other one belongs to the colour manager.
        DeleteObject(fill);
        DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT);
        EndPaint(m_hwnd, &ps);
    }

    // Does not go through SetColor, whose notice has a high word of 1 and would mark each step of
    // a drag as a finished pick.
    void ColorChanged(DWORD colour, BOOL buttonUp) override
    {
        m_colour = colour;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        NotifyParent(m_hwnd, CC_COLOR_CHANGE, MAKEWPARAM(ControlId(m_hwnd), buttonUp ? 1 : 0),
                     reinterpret_cast<LPARAM>(m_hwnd));
    }
    void BeingDestroyed(IPoint2) override { m_picker = nullptr; }

    HWND m_hwnd;
    COLORREF m_colour = RGB(0, 0, 0);
    std::string m_name;
    ColorPicker* m_picker = nullptr;
};

} // namespace

namespace orvane_controls {

bool RegisterStatusAndSwatch()
{
    bool ok = RegisterControlClass(CUSTSTATUSWINDOWCLASS, ControlWndProc<CustStatus>, nullptr);
    // The call stands before "&& ok", so the swatch class is registered even when the status class
    // failed.
    return RegisterControlClass(COLORSWATCHWINDOWCLASS, ControlWndProc<ColorSwatch>, nullptr) && ok;
}

} // namespace orvane_controls

ICustStatus* GetICustStatus(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, CUSTSTATUSWINDOWCLASS))
        return nullptr;
    return ObjectOf<CustStatus>(hCtrl);
}

// Nothing is counted or freed here; the interface is the control's own object.
void ReleaseICustStatus(ICustStatus*) {}

IColorSwatch* GetIColorSwatch(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, COLORSWATCHWINDOWCLASS))
        return nullptr;
    return ObjectOf<ColorSwatch>(hCtrl);
}

// Sets the control up without telling the parent. The title becomes the name, which Activate shows
// on the picker; a null title clears it.
IColorSwatch* GetIColorSwatch(HWND hCtrl, COLORREF colour, const char* title)
{
    IColorSwatch* swatch = GetIColorSwatch(hCtrl);
    if (!swatch)
        return nullptr;
    swatch->SetColor(colour, FALSE);
    swatch->SetName(title);
    return swatch;
}

void ReleaseIColorSwatch(IColorSwatch*) {}

// Disabled swatches are filled with the colour manager's face colour, so they go stale when the
// scheme changes. This only marks the windows; each repaints at its next WM_PAINT.
void RefreshAllColorSwatches()
{
    for (HWND hwnd : LiveSwatches())
        InvalidateRect(hwnd, nullptr, FALSE);
}
