#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/ControlWindow.h"

#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

class CustButton final : public ICustButton {
  public:
    explicit CustButton(HWND hwnd) : m_hwnd(hwnd)
    {
        m_highlight = GetColorManager()->GetColor(ColorId(kColorButtonHighlight));
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override
    {
        EnableWindow(m_hwnd, onOff);
        Redraw();
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }

    void SetType(int type) override
    {
        m_type = type == CBT_CHECK ? CBT_CHECK : CBT_PUSH;
        if (m_type == CBT_PUSH)
            m_checked = FALSE;
        Redraw();
    }
    int GetType() override { return m_type; }
    void SetCheck(BOOL checked) override
    {
        m_checked = checked ? TRUE : FALSE;
        Redraw();
    }
    BOOL IsChecked() override { return m_checked; }
    void SetHighlightColor(COLORREF colour) override
    {
        m_highlight = colour;
        Redraw();
    }
    void SetHighlightColorId(DWORD colorId) override
    {
        SetHighlightColor(GetColorManager()->GetColor(ColorId(colorId)));
    }
    COLORREF GetHighlightColor() override { return m_highlight; }
    void SetImage(HIMAGELIST images, int iOutEn, int iInEn, int iOutDis, int iInDis, int w, int h) override
    {
        m_images = images;
        m_imageIndex[0] = iOutEn;
        m_imageIndex[1] = iInEn;
        m_imageIndex[2] = iOutDis;
        m_imageIndex[3] = iInDis;
        m_imageW = w;
        m_imageH = h;
        Redraw();
    }
    void SetText(const char* text) override
    {
        SetWindowTextA(m_hwnd, text ? text : "");
        Redraw();
    }
    void GetText(char* text, int max) override
    {
        if (text && max > 0)
            GetWindowTextA(m_hwnd, text, max);
    }
    void SetTooltip(BOOL on, const char* text) override { m_tooltip = on && text ? text : ""; }
    void SetRightClickNotify(BOOL on) override { m_rightClickNotify = on != FALSE; }
    void SetButtonDownNotify(BOOL on) override { m_buttonDownNotify = on != FALSE; }
    void SetFlyOff(int count, const FlyOffData* data, int timeOut, int init, int dir) override;
    void SetFlyOffSetting(int setting) override { m_flyOffSetting = setting; }
    int GetCurFlyOff() override { return m_curFlyOff; }
    void SetCurFlyOff(int index, BOOL notify) override;
    BOOL IsPressed() override { return m_pressed; }

  private:
    void Redraw() { InvalidateRect(m_hwnd, nullptr, TRUE); }
    bool Inside(LPARAM lParam) const
    {
        RECT rc;
        GetClientRect(m_hwnd, &rc);
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return PtInRect(&rc, pt) != FALSE;
    }
    void OnButtonDown();
    void OnMouseMove(LPARAM lParam);
    void OnButtonUp(LPARAM lParam);
    void OnCommand(WPARAM which, LPARAM value);
    void OnPaint();
    void DrawFace(HDC dc, const RECT& rc, bool in);

    HWND m_hwnd;
    HFONT m_font = nullptr;
    int m_type = CBT_PUSH;
    BOOL m_checked = FALSE;
    BOOL m_pressed = FALSE;
    bool m_tracking = false;
    COLORREF m_highlight;
    HIMAGELIST m_images = nullptr;
    int m_imageIndex[4] = {-1, -1, -1, -1};
    int m_imageW = 0;
    int m_imageH = 0;
    std::string m_tooltip;
    bool m_rightClickNotify = false;
    bool m_buttonDownNotify = false;
    std::vector<FlyOffData> m_flyOffs;
    int m_flyTimeOut = 0;
    int m_flyDirection = FLY_DOWN;
    int m_flyOffSetting = 0;
    int m_curFlyOff = 0;
};

void CustButton::SetFlyOff(int count, const FlyOffData* data, int timeOut, int init, int dir)
{
    m_flyOffs.clear();
    if (count > 0 && data)
        m_flyOffs.assign(data, data + count);
    m_flyTimeOut = timeOut;
    m_flyDirection = dir;
    m_curFlyOff = (init >= 0 && init < count) ? init : 0;
    Redraw();
}

void CustButton::SetCurFlyOff(int index, BOOL notify)
{
    if (index < 0 || index >= static_cast<int>(m_flyOffs.size()))
        return;
    m_curFlyOff = index;
    const FlyOffData& fly = m_flyOffs[index];
    m_imageIndex[0] = fly.iOutEn;
    m_imageIndex[1] = fly.iInEn;
    m_imageIndex[2] = fly.iOutDis;
    m_imageIndex[3] = fly.iInDis;
    Redraw();
    if (notify)
        SendCommand(m_hwnd, BN_FLYOFF);
}

void CustButton::OnButtonDown()
{
    if (!IsWindowEnabled(m_hwnd))
        return;
    m_tracking = true;
    m_pressed = TRUE;
    SetCapture(m_hwnd);
    Redraw();
    if (m_buttonDownNotify)
        SendCommand(m_hwnd, BN_BUTTONDOWN);
}

void CustButton::OnMouseMove(LPARAM lParam)
{
    if (!m_tracking)
        return;
    BOOL in = Inside(lParam) ? TRUE : FALSE;
    if (in != m_pressed) {
        m_pressed = in;
        Redraw();
    }
}

// A click counts only when the button is released over it.
void CustButton::OnButtonUp(LPARAM lParam)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    m_pressed = FALSE;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    bool clicked = Inside(lParam);
    if (clicked && m_type == CBT_CHECK)
        m_checked = !m_checked;
    Redraw();
    if (m_buttonDownNotify)
        SendCommand(m_hwnd, BN_BUTTONUP);
    if (clicked)
        SendCommand(m_hwnd, BN_CLICKED);
}

void CustButton::OnCommand(WPARAM which, LPARAM value)
{
    switch (which) {
    case CC_CMD_SET_TYPE:
        SetType(static_cast<int>(value));
        break;
    case CC_CMD_SET_STATE:
        SetCheck(value != 0);
        break;
    case CC_CMD_HILITE_COLOR:
        SetHighlightColor(static_cast<COLORREF>(value));
        break;
    }
}

void CustButton::DrawFace(HDC dc, const RECT& rc, bool in)
{
    IColorManager* colours = GetColorManager();
    RECT face = rc;
    HBRUSH brush = colours->GetSysBrush(COLOR_BTNFACE);
    HBRUSH highlight = nullptr;
    if (m_checked) {
        highlight = CreateSolidBrush(m_highlight);
        brush = highlight;
    }
    FillRect(dc, &face, brush);
    if (highlight)
        DeleteObject(highlight);
    DrawEdge(dc, &face, in ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void CustButton::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    bool in = m_pressed || m_checked;
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    DrawFace(dc, rc, in);
    int image = m_imageIndex[(enabled ? 0 : 2) + (in ? 1 : 0)];
    if (m_images && image >= 0) {
        int x = (rc.right - m_imageW) / 2 + (in ? 1 : 0);
        int y = (rc.bottom - m_imageH) / 2 + (in ? 1 : 0);
        ImageList_Draw(m_images, image, dc, x, y, ILD_TRANSPARENT);
    } else {
        char text[256] = {};
        GetWindowTextA(m_hwnd, text, sizeof(text));
        HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetColorManager()->GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT textRc = rc;
        if (in)
            OffsetRect(&textRc, 1, 1);
        DrawTextA(dc, text, -1, &textRc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, oldFont);
    }
    EndPaint(m_hwnd, &ps);
}

LRESULT CustButton::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(lParam);
        return 0;
    case WM_CAPTURECHANGED:
        m_tracking = false;
        m_pressed = FALSE;
        Redraw();
        return 0;
    case WM_RBUTTONUP:
        if (m_rightClickNotify && IsWindowEnabled(m_hwnd))
            SendCommand(m_hwnd, BN_RIGHTCLICK);
        return 0;
    case CC_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(m_hwnd, msg, wParam, lParam);
        Redraw();
        return r;
    }
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

} // namespace

namespace orvane_controls {

bool RegisterCustButton()
{
    return RegisterControlClass(CUSTBUTTONWINDOWCLASS, ControlWndProc<CustButton>, nullptr);
}

} // namespace orvane_controls

ICustButton* GetICustButton(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, CUSTBUTTONWINDOWCLASS))
        return nullptr;
    return ObjectOf<CustButton>(hCtrl);
}

void ReleaseICustButton(ICustButton*) {}
