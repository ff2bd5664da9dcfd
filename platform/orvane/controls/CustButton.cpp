/*
 * Implements the custom button: a push or check button with image or text that can also offer
 * fly-off entries while it is held down. Proc receives the window's messages. A press takes the
 * mouse capture and, with several entries, starts a timer that opens a popup; the release then
 * yields either a click or a chosen entry, and losing the capture cancels the press. Painting
 * reads the state these steps leave in m_pressed, m_checked and m_flyHot, and the parent is told
 * through SendCommand.
 */
#include <modal/CallbackBoundary.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/ControlWindow.h"

#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

// A press held this long on a button with fly-off entries opens them, when
// the button was given no delay of its own.
constexpr UINT kDefaultFlyOffDelayMs = 300;
constexpr UINT_PTR kFlyOffTimer = 1;
// The window that shows the entries while the press is held: one cell the
// size of the button per entry, from the button's place in its direction.
constexpr char kFlyOffClass[] = "CustButtonFlyOff";

class CustButton final : public ICustButton {
  public:
    explicit CustButton(HWND hwnd) : m_hwnd(hwnd)
    {
        m_highlight = GetColorManager()->GetColor(ColorId(kColorButtonHighlight));
    }
    // The popup holds a pointer to this object in its user data, so it must not outlive the
    // button.
    ~CustButton() { CloseFlyOff(); }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override
    {
        EnableWindow(m_hwnd, onOff);
        Redraw();
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }

    // The state setters repaint only when the face changes: command states
    // are set again at every update of the interface, mostly to what they
    // were, and each repaint is a request to the window system.  A new image
    // always repaints: its list may have been changed in place.
    void SetType(int type) override
    {
        // Any type other than CBT_CHECK counts as push. A push button holds no check, so changing
        // a checked button to push also unchecks it.
        const int newType = type == CBT_CHECK ? CBT_CHECK : CBT_PUSH;
        const BOOL newChecked = newType == CBT_PUSH ? FALSE : m_checked;
        if (newType == m_type && newChecked == m_checked)
            return;
        m_type = newType;
        m_checked = newChecked;
        Redraw();
    }
    int GetType() override { return m_type; }
    void SetCheck(BOOL checked) override
    {
        // Reduced to TRUE or FALSE first, so that a value such as 2 compares equal to a check
        // already set.
        const BOOL newChecked = checked ? TRUE : FALSE;
        if (newChecked == m_checked)
            return;
        m_checked = newChecked;
        Redraw();
    }
    BOOL IsChecked() override { return m_checked; }
    void SetHighlightColor(COLORREF colour) override
    {
        if (colour == m_highlight)
            return;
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
        // Only the handle is kept, and this class never destroys the list, so it must stay valid
        // while the button paints from it. The index order is the one OnPaint computes: out and in
        // when enabled, then out and in when disabled.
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
        // Under capture the pointer may lie left of or above the button. The casts to short keep
        // such coordinates negative.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return PtInRect(&rc, pt) != FALSE;
    }
    void OnButtonDown();
    void OnMouseMove(LPARAM lParam);
    void OnButtonUp(LPARAM lParam);
    void OnCommand(WPARAM which, LPARAM value);
    void OnPaint();
    void DrawFace(HDC dc, const RECT& rc, bool in);
    void DrawImage(HDC dc, const RECT& rc, int image, bool in);
    // ---- the held-press fly-off ----
    void OpenFlyOff();
    void CloseFlyOff();
    // The entry whose cell holds the point (button client coordinates),
    // -1 when none does.
    int FlyOffCellAt(LPARAM lParam) const;
    static LRESULT CALLBACK FlyOffProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void PaintFlyOff(HWND flyOff);

    HWND m_hwnd;
    // Set by WM_SETFONT and not deleted here; null means the default GUI font.
    HFONT m_font = nullptr;
    int m_type = CBT_PUSH;
    BOOL m_checked = FALSE;
    // The face is down at this moment. During a press it goes FALSE when the pointer leaves the
    // button and TRUE when it returns.
    BOOL m_pressed = FALSE;
    // A press is in progress, from button down until release or loss of the capture, wherever the
    // pointer is.
    bool m_tracking = false;
    COLORREF m_highlight;
    HIMAGELIST m_images = nullptr;
    // A negative index means no image for that state; the window text is drawn instead.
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
    // The popup, null while closed. OnMouseMove and OnButtonUp tell by it whether the press is
    // choosing an entry or clicking.
    HWND m_flyOff = nullptr;
    // Index of the entry under the pointer, not its row on screen; -1 for none.
    int m_flyHot = -1;
};

void CustButton::SetFlyOff(int count, const FlyOffData* data, int timeOut, int init, int dir)
{
    m_flyOffs.clear();
    if (count > 0 && data)
        m_flyOffs.assign(data, data + count);
    m_flyTimeOut = timeOut;
    m_flyDirection = dir;
    // A starting index outside 0 to count - 1 falls back to 0.
    m_curFlyOff = (init >= 0 && init < count) ? init : 0;
    Redraw();
}

void CustButton::SetCurFlyOff(int index, BOOL notify)
{
    // A bad index changes nothing and sends nothing, even with notify set.
    if (index < 0 || index >= static_cast<int>(m_flyOffs.size()))
        return;
    m_curFlyOff = index;
    const FlyOffData& fly = m_flyOffs[index];
    m_imageIndex[0] = fly.iOutEn;
    m_imageIndex[1] = fly.iInEn;
    m_imageIndex[2] = fly.iOutDis;
    m_imageIndex[3] = fly.iInDis;
    Redraw();
    // Sent last, so a parent that calls GetCurFlyOff while handling it gets the new index.
    if (notify)
        SendCommand(m_hwnd, BN_FLYOFF);
}

void CustButton::OnButtonDown()
{
    if (!IsWindowEnabled(m_hwnd))
        return;
    m_tracking = true;
    m_pressed = TRUE;
    // With the capture the button also hears moves and the release outside its own area, which the
    // popup needs as well.
    SetCapture(m_hwnd);
    Redraw();
    // A single entry leaves nothing to choose, so a long press on it remains an ordinary click.
    if (m_flyOffs.size() > 1)
        SetTimer(m_hwnd, kFlyOffTimer, m_flyTimeOut > 0 ? static_cast<UINT>(m_flyTimeOut) : kDefaultFlyOffDelayMs,
                 nullptr);
    if (m_buttonDownNotify)
        SendCommand(m_hwnd, BN_BUTTONDOWN);
}

void CustButton::OnMouseMove(LPARAM lParam)
{
    if (!m_tracking)
        return;
    // While the popup is open the moves only select a cell. It is repainted only when the cell
    // changes, not at each move.
    if (m_flyOff) {
        const int hot = FlyOffCellAt(lParam);
        if (hot != m_flyHot) {
            m_flyHot = hot;
            InvalidateRect(m_flyOff, nullptr, TRUE);
        }
        return;
    }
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
    // ReleaseCapture below sends WM_CAPTURECHANGED at once, and its handler closes the popup and
    // resets the press. All that is needed from the press must therefore be read before it. The
    // chosen cell must also be found before CloseFlyOff, since FlyOffCellAt answers -1 without a
    // popup.
    m_tracking = false;
    m_pressed = FALSE;
    KillTimer(m_hwnd, kFlyOffTimer);
    const bool flownOff = m_flyOff != nullptr;
    const int chosen = flownOff ? FlyOffCellAt(lParam) : -1;
    CloseFlyOff();
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (flownOff) {
        // Released over an entry: that entry becomes the button's; elsewhere
        // the press ends without a click.
        Redraw();
        if (m_buttonDownNotify)
            SendCommand(m_hwnd, BN_BUTTONUP);
        if (chosen >= 0)
            SetCurFlyOff(chosen, TRUE);
        return;
    }
    bool clicked = Inside(lParam);
    // The check is toggled before BN_CLICKED goes out, so the parent reads the new state from
    // IsChecked. A release outside the button toggles nothing and sends at most BN_BUTTONUP.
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
        // This brush is created for one painting and deleted after the fill. The brush from the
        // colour manager is borrowed and must not be deleted.
        highlight = CreateSolidBrush(m_highlight);
        brush = highlight;
    }
    FillRect(dc, &face, brush);
    if (highlight)
        DeleteObject(highlight);
    DrawEdge(dc, &face, in ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void CustButton::DrawImage(HDC dc, const RECT& rc, int image, bool in)
{
    // Centres the image and moves it one pixel right and down when pressed. In a cell 24 wide an
    // image 16 wide starts at 4, or at 5 when pressed.
    const int x = rc.left + (rc.right - rc.left - m_imageW) / 2 + (in ? 1 : 0);
    const int y = rc.top + (rc.bottom - rc.top - m_imageH) / 2 + (in ? 1 : 0);
    ImageList_Draw(m_images, image, dc, x, y, ILD_TRANSPARENT);
}

int CustButton::FlyOffCellAt(LPARAM lParam) const
{
    if (!m_flyOff)
        return -1;
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // The mouse position is relative to the button, but the popup's rectangle is in screen
    // coordinates.
    ClientToScreen(m_hwnd, &pt);
    RECT area;
    GetWindowRect(m_flyOff, &area);
    if (!PtInRect(&area, pt))
        return -1;
    RECT button;
    GetClientRect(m_hwnd, &button);
    // At least 1, so that a button of no height does not cause a division by zero.
    const int height = button.bottom > 0 ? button.bottom : 1;
    const int fromTop = (pt.y - area.top) / height;
    const int count = static_cast<int>(m_flyOffs.size());
    // Opening upwards, entry 0 is the bottom row. With three entries of height 20, a point 45
    // below the top is in row 2, and 3 - 1 - 2 gives entry 0.
    const int cell = m_flyDirection == FLY_UP ? count - 1 - fromTop : fromTop;
    return cell >= 0 && cell < count ? cell : -1;
}

void CustButton::OpenFlyOff()
{
    // Runs once, at the first opening by any button. The result is kept, so a failed registration
    // is not tried again.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = GuardedWindowProc<FlyOffProc>;
        wc.hInstance = CoreModule();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kFlyOffClass;
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered || m_flyOff)
        return;
    RECT button;
    GetWindowRect(m_hwnd, &button);
    const int width = button.right - button.left;
    const int height = button.bottom - button.top;
    const int count = static_cast<int>(m_flyOffs.size());
    // Either way entry 0 covers the button itself. Opening upwards with the button's bottom at
    // 100, height 20 and three entries, the popup starts at 40 and its last row spans 80 to 100.
    const int top = m_flyDirection == FLY_UP ? button.bottom - count * height : button.top;
    // Shown without taking the activation: the press keeps its capture.
    m_flyOff = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kFlyOffClass, "", WS_POPUP, button.left, top, width,
                               count * height, GetAncestor(m_hwnd, GA_ROOT), nullptr, CoreModule(), nullptr);
    if (!m_flyOff)
        return;
    // Messages sent during creation find no button and get default handling. The pointer has to be
    // in place before the window is shown, or the first painting would draw no entries.
    SetWindowLongPtrA(m_flyOff, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_flyHot = -1;
    ShowWindow(m_flyOff, SW_SHOWNOACTIVATE);
    UpdateWindow(m_flyOff);
}

void CustButton::CloseFlyOff()
{
    if (!m_flyOff)
        return;
    HWND flyOff = m_flyOff;
    // Cleared before the window is destroyed, so a nested call returns at the top instead of
    // destroying it twice. The user data is cleared too, so the popup's last messages no longer
    // reach the button.
    m_flyOff = nullptr;
    m_flyHot = -1;
    SetWindowLongPtrA(flyOff, GWLP_USERDATA, 0);
    DestroyWindow(flyOff);
}

LRESULT CALLBACK CustButton::FlyOffProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* button = reinterpret_cast<CustButton*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT:
        if (button) {
            button->PaintFlyOff(hwnd);
            return 0;
        }
        break;
    // Reports the background as erased; the cells are filled during painting, and erasing first
    // would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CustButton::PaintFlyOff(HWND flyOff)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(flyOff, &ps);
    RECT button;
    GetClientRect(m_hwnd, &button);
    const int count = static_cast<int>(m_flyOffs.size());
    for (int i = 0; i < count; ++i) {
        // The same row order as in FlyOffCellAt. The two must change together, or the highlighted
        // entry would not be the one chosen.
        const int row = m_flyDirection == FLY_UP ? count - 1 - i : i;
        RECT cell = {0, row * button.bottom, button.right, (row + 1) * button.bottom};
        const bool hot = i == m_flyHot;
        DrawFace(dc, cell, hot);
        const int image = hot ? m_flyOffs[i].iInEn : m_flyOffs[i].iOutEn;
        if (m_images && image >= 0)
            DrawImage(dc, cell, image, hot);
    }
    EndPaint(flyOff, &ps);
}

void CustButton::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    // A checked button looks pressed even when no mouse button is down.
    bool in = m_pressed || m_checked;
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    DrawFace(dc, rc, in);
    // Enabled states use slots 0 and 1, disabled ones 2 and 3. A disabled, checked button gets 2 +
    // 1 = 3.
    int image = m_imageIndex[(enabled ? 0 : 2) + (in ? 1 : 0)];
    if (m_images && image >= 0) {
        DrawImage(dc, rc, image, in);
    } else {
        char text[256] = {};
        GetWindowTextA(m_hwnd, text, sizeof(text));
        HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetColorManager()->GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT textRc = rc;
        // The text moves by the same pixel as an image does in DrawImage.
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
    // The second press of a quick pair arrives as a double click. Treated as a normal press, it
    // lets fast clicking count each click.
    case WM_LBUTTONDBLCLK:
        OnButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(lParam);
        return 0;
    // Comes when another window takes the capture, and also from ReleaseCapture in OnButtonUp. The
    // press ends here without any command to the parent.
    case WM_CAPTURECHANGED:
        KillTimer(m_hwnd, kFlyOffTimer);
        CloseFlyOff();
        m_tracking = false;
        m_pressed = FALSE;
        Redraw();
        return 0;
    case WM_TIMER:
        if (wParam != kFlyOffTimer)
            break;
        // A window timer repeats until it is killed, and one tick is enough.
        KillTimer(m_hwnd, kFlyOffTimer);
        // If the pointer has left the button by now, no popup opens for the rest of this press.
        if (m_tracking && m_pressed)
            OpenFlyOff();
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
        // The low word of lParam says whether the sender wants an immediate repaint.
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    // As a system button answers it, so that another process (a test, an
    // accessibility tool) can read a check button's state.
    case BM_GETCHECK:
        return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case WM_SETTEXT: {
        // The default procedure stores the text, so it runs before the repaint that will read it.
        // SetText comes through here as well.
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
    // No background brush is needed, since OnPaint fills the whole client area.
    return RegisterControlClass(CUSTBUTTONWINDOWCLASS, ControlWndProc<CustButton>, nullptr);
}

} // namespace orvane_controls

ICustButton* GetICustButton(HWND hCtrl)
{
    // The class is checked before the window's data is taken for a CustButton. For any other
    // window the answer is null, which SetCheckState uses to recognise ordinary check boxes.
    if (!IsWindowOfClass(hCtrl, CUSTBUTTONWINDOWCLASS))
        return nullptr;
    return ObjectOf<CustButton>(hCtrl);
}

// Does nothing, so the interface pointer is no less usable afterwards; SetCheckState omits the
// call.
void ReleaseICustButton(ICustButton*) {}
