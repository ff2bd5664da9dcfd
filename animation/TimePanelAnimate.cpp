// The Animate button: drawn by the panel (set-key green, the animate
// colour while pressed, the face otherwise, with a two-pixel bevel), and
// subclassed so that its tooltip sees the mouse and the panel hears right
// clicks.
#include <animation/intern/TimePanelIntern.h>

#include <modal/CallbackBoundary.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>

#include <drawsy/UIColors.h>

namespace {

const COLORREF kSetKeyFace = RGB(59, 133, 63);
const COLORREF kPressedText = RGB(255, 255, 255);
// The graphics library's UI colour of a pressed Animate button.
constexpr int kAnimateUIColor = 12;
// Pixels the set-key caption moves up and left while pressed.
constexpr int kSetKeyPressOffset = 2;

// The button's previous procedure, its tooltip (a top-level window, made
// when first needed) and the tooltip's text: one Animate button per run.
WNDPROC s_animatePrevProc = nullptr;
HWND s_animateTip = nullptr;
char* s_animateTipText = nullptr;

COLORREF PanelSysColor(int index)
{
    return GetColorManager()->GetSysColor(index);
}

// One rectangle's outline: `topLeft` on the top and left edges,
// `bottomRight` on the others.
void BevelRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    HPEN light = CreatePen(PS_SOLID, 1, topLeft);
    HPEN dark = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, dark);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

struct AnimateLook {
    COLORREF face;
    COLORREF text;
    int offset;
};

AnimateLook ChooseAnimateLook(BOOL setKeyMode, bool pressed, bool enabled)
{
    if (setKeyMode)
        return {kSetKeyFace, kPressedText, pressed ? kSetKeyPressOffset : 0};
    if (!enabled)
        return {PanelSysColor(COLOR_BTNFACE), PanelSysColor(COLOR_GRAYTEXT), 0};
    if (pressed)
        return {UIColorToRGB(GetUIColor(kAnimateUIColor)), kPressedText, 0};
    return {PanelSysColor(COLOR_BTNFACE), PanelSysColor(COLOR_BTNTEXT), 0};
}

// The button's tooltip, owned by the panel's top-level window.
HWND AnimateTip(HWND button)
{
    if (s_animateTip || !s_animateTipText)
        return s_animateTip;
    HWND panel = GetParent(button);
    s_animateTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, panel, nullptr,
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(button, GWLP_HINSTANCE)), nullptr);
    if (s_animateTip) {
        TOOLINFOA info = {};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND;
        info.hwnd = panel;
        info.uId = reinterpret_cast<UINT_PTR>(button);
        info.lpszText = s_animateTipText;
        SendMessageA(s_animateTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    return s_animateTip;
}

// Relays the mouse to the tooltip (double clicks excepted) and reports a
// right click to the panel as the buttons of the toolbars do.
LRESULT CALLBACK AnimateButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool mouse = message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP;
    if (mouse && message != WM_LBUTTONDBLCLK && AnimateTip(window)) {
        MSG relayed = {window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageA(s_animateTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (message == WM_RBUTTONUP)
        SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_RIGHTCLICK),
                     reinterpret_cast<LPARAM>(window));
    WNDPROC previous = s_animatePrevProc ? s_animatePrevProc : DefWindowProcA;
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

} // namespace

void HookAnimateButton(HWND button, char* tipText)
{
    s_animateTip = nullptr;
    s_animateTipText = tipText;
    s_animatePrevProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<AnimateButtonProc>)));
}

void UnhookAnimateButton(HWND button)
{
    if (s_animatePrevProc)
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_animatePrevProc));
    s_animatePrevProc = nullptr;
    s_animateTip = nullptr;
    s_animateTipText = nullptr;
}

void TimePanel::OnDrawAnimate(const DRAWITEMSTRUCT& item)
{
    if (item.CtlID != static_cast<UINT>(kTimePanelAnimate))
        return;
    const BOOL setKeyMode = GetModeServices().GetSetKeyMode();
    const bool held = (item.itemState & ODS_SELECTED) != 0;
    const bool pressed = setKeyMode ? held : (held || GetAppAnimateMode());
    const bool enabled = IsWindowEnabled(item.hwndItem) != FALSE;
    const AnimateLook look = ChooseAnimateLook(setKeyMode, pressed, enabled);
    HDC dc = item.hDC;
    RECT r = item.rcItem;

    HBRUSH face = CreateSolidBrush(look.face);
    FillRect(dc, &r, face);
    DeleteObject(face);
    const COLORREF light = PanelSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = PanelSysColor(COLOR_BTNSHADOW);
    for (int ring = 0; ring < 2; ring++) {
        BevelRect(dc, r, pressed ? shadow : light, pressed ? light : shadow);
        InflateRect(&r, -1, -1);
    }

    const CStr text = TimePanelString(AnimateCaptionId(setKeyMode, TimePanelBaseUnitWidth()));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, text.Length(), &size);
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    SetTextColor(dc, look.text);
    SetBkColor(dc, look.face);
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, width / 2 - size.cx / 2 - look.offset, height / 2 - size.cy / 2 - look.offset, text, text.Length());
    SelectObject(dc, oldFont);
}
