// The time slider's two windows: the "TimeSlider" strip with its arrow
// buttons, and the "TimeSliderThumb" that the user drags.  A thumb drag
// reports to the owner (the main window) with the three scrub messages.
#include <animation/TimeSlider.h>

#include <animation/intern/TimeSliderIntern.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/TimeUnits.h>
#include <orvane/controls/ColorMan.h>

#include <drawsy/UIColors.h>

#include <baskel/CStr.h>

#include <windowsx.h>

namespace {

// The slider or thumb object of a window, set on creation.
TimeSlider* SliderOf(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<TimeSlider*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void FillWith(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void LineTo(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

COLORREF NeutralColor()
{
    return GetColorManager()->GetColor(ColorId(kSliderColorId));
}

COLORREF SysColor(int index)
{
    return GetColorManager()->GetSysColor(index);
}

// The thumb's face with its raised border and the time text centred.
void DrawTimeSliderThumb(HDC dc, const RECT& client, const char* text)
{
    RECT face = client;
    face.bottom -= 2;
    FillWith(dc, face, SysColor(kThumbFaceIndex));
    const int right = face.right - 1;
    const int bottom = face.bottom - 1;
    LineTo(dc, 0, bottom, 0, 0, SysColor(kThumbHighlightIndex));
    LineTo(dc, 0, 0, right, 0, SysColor(kThumbHighlightIndex));
    LineTo(dc, right, 0, right, bottom, RGB(0, 0, 0));
    LineTo(dc, right, bottom, 0, bottom, RGB(0, 0, 0));
    LineTo(dc, right - 1, 1, right - 1, bottom - 1, SysColor(kThumbShadowIndex));
    LineTo(dc, right - 1, bottom - 1, 1, bottom - 1, SysColor(kThumbShadowIndex));

    HGDIOBJ oldFont = SelectObject(dc, TimeSliderFont());
    const int length = lstrlenA(text);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, length, &size);
    SetTextColor(dc, SysColor(kThumbTextIndex));
    SetBkColor(dc, SysColor(kThumbFaceIndex));
    SetBkMode(dc, OPAQUE);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    TextOutA(dc, width / 2 - size.cx / 2, (height - 1) / 2 - size.cy / 2, text, length);
    SelectObject(dc, oldFont);
}

} // namespace

LRESULT CALLBACK TimeSlider::SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TimeSlider* slider = SliderOf(window, message, lParam);
    if (!slider)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        slider->OnSliderPaint();
        return 0;
    case WM_LBUTTONDOWN:
        slider->OnSliderLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_COMMAND:
        slider->OnSliderCommand(wParam, lParam);
        return 0;
    case WM_NCDESTROY:
        // The main window went first (shutdown): the handles are dead.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        slider->OnSliderDestroyed();
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK TimeSlider::ThumbProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TimeSlider* slider = SliderOf(window, message, lParam);
    if (!slider)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        slider->OnThumbPaint();
        return 0;
    case WM_LBUTTONDOWN:
        slider->OnThumbLButtonDown(PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        slider->OnThumbRButtonDown(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        slider->OnThumbMouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        slider->OnThumbButtonUp();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        slider->OnThumbKey(wParam);
        return 0;
    case WM_CAPTURECHANGED:
        slider->OnThumbCaptureLost();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- the slider ----

void TimeSlider::OnSliderPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    RECT client;
    GetClientRect(m_window, &client);
    const COLORREF neutral = NeutralColor();
    if (IsRedSliderOptionOn()) {
        const COLORREF fill = ChooseTimeSliderFill(GetModeServices().GetSetKeyMode(), GetAppAnimateMode(),
                                                   GetUIColor(kUIColorAnimateButton), neutral);
        FillWith(dc, client, fill);
    } else {
        RECT prev = {}, next = {};
        GetWindowRect(m_prevButton, &prev);
        GetWindowRect(m_nextButton, &next);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&prev), 2);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&next), 2);
        FillWith(dc, RECT{client.left, client.top, prev.left, client.bottom}, neutral);
        FillWith(dc, RECT{next.right, client.top, client.right, client.bottom}, neutral);
    }
    LineTo(dc, 0, 0, 0, client.bottom - 1, neutral);
    LineTo(dc, 0, client.bottom - 1, client.right, client.bottom - 1, neutral);
    EndPaint(m_window, &ps);
}

void TimeSlider::OnSliderLButtonDown(int x, int y)
{
    RevertSetKeys();
    StopPlaybackIfRunning();
    SetFocus(m_window);
    const int p = x - kSliderClickOffset;
    m_time = TimeSliderTimeAtX(p);
    TimeSliderPlaceThumb(p);
    InvalidateRect(m_window, nullptr, TRUE);
    UpdateWindow(m_window);
    // The thumb takes the press from here and starts its drag.
    POINT point = {x, y};
    MapWindowPoints(m_window, m_thumb, &point, 1);
    SendMessageA(m_thumb, WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
}

void TimeSlider::OnSliderCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The cursor follows the arrow button only when the step moves the
    // thumb: the flag is gone again once the main window has answered.
    if (id == kTimeSliderPrevButton)
        m_followPrev = true;
    else if (id == kTimeSliderNextButton)
        m_followNext = true;
    SendMessageA(m_owner, WM_COMMAND, MAKEWPARAM(id, 1),
                 id == kTimeSliderPrevButton || id == kTimeSliderNextButton ? 0 : lParam);
    m_followPrev = m_followNext = false;
}

// ---- the thumb ----

void TimeSlider::OnThumbPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_thumb, &ps);
    RECT client;
    GetClientRect(m_thumb, &client);
    CStr now, range;
    TimeToString(m_time, now);
    TimeToString(m_end - m_start, range);
    CStr text(now);
    text.Append(" / ");
    text.Append(range);
    DrawTimeSliderThumb(dc, client, text);
    EndPaint(m_thumb, &ps);
}

void TimeSlider::StopPlaybackIfRunning()
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
}

void TimeSlider::SendScrub(UINT message, TimeValue t)
{
    SendMessageA(m_owner, message, reinterpret_cast<WPARAM>(this), static_cast<LPARAM>(t));
}

void TimeSlider::OnThumbLButtonDown(POINT point)
{
    if (m_mouseScrub) {
        EndMouseScrub();
        return;
    }
    StopPlaybackIfRunning();
    SetFocus(m_thumb);
    if (GetKeyState(VK_SHIFT) < 0)
        m_createKeyPending = TRUE;
    m_pressTime = m_time;
    if (m_dragging)
        return;
    m_dragging = TRUE;
    SendScrub(kTimeSliderScrubBegin, m_pressTime);
    SetCapture(m_thumb);
    RECT thumb;
    GetWindowRect(m_thumb, &thumb);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&thumb), 2);
    MapWindowPoints(m_thumb, m_window, &point, 1);
    m_grabOffset = thumb.left - point.x;
    m_lastMouseX = point.x;
}

void TimeSlider::OnThumbRButtonDown(POINT point)
{
    if (m_mouseScrub) {
        EndMouseScrub();
        return;
    }
    if (m_dragging) {
        // A right click cancels the drag: back to the time of the press.
        m_dragging = FALSE;
        ReleaseCapture();
        // A cancelled Shift drag makes no key, now or at the next drag.
        m_createKeyPending = FALSE;
        CmdSetTime(m_pressTime, 1, 1);
        SendScrub(kTimeSliderScrubEnd, m_pressTime);
        return;
    }
    m_createKeyPending = TRUE;
    OnThumbLButtonDown(point);
}

void TimeSlider::OnThumbMouseMove(POINT point)
{
    if (!m_dragging && !m_mouseScrub)
        return;
    // Compared in the slider's coordinates: the thumb moves under the mouse,
    // so in its own the mouse keeps coming back to the same x while it
    // moves steadily.
    MapWindowPoints(m_thumb, m_window, &point, 1);
    if (point.x == m_lastMouseX)
        return;
    m_lastMouseX = point.x;
    const TimeValue t = TimeSliderTimeAtX(m_grabOffset + point.x - kArrowWidth);
    const TimeValue old = m_time;
    if (t != old)
        RevertSetKeys();
    m_time = t;
    TimeSliderUpdateThumb();
    UpdateWindow(m_window);
    if (t != old)
        SendScrub(kTimeSliderScrubStep, old);
    SetFocus(m_thumb);
}

void TimeSlider::OnThumbButtonUp()
{
    if (m_mouseScrub) {
        EndMouseScrub();
        return;
    }
    if (!m_dragging)
        return;
    m_dragging = FALSE;
    ReleaseCapture();
    SendScrub(kTimeSliderScrubStep, m_time);
    SendScrub(kTimeSliderScrubEnd, m_time);
    if (m_createKeyPending) {
        m_createKeyPending = FALSE;
        ShowCreateKeyDialog(m_pressTime, m_time);
    }
}

void TimeSlider::OnThumbCaptureLost()
{
    // Our own releases clear the flags first; here another window took the
    // mouse (the user switched programs): the scrub ends where it is, so the
    // owner is not left scrubbing.  No Create Key: the user did not let go.
    m_mouseScrub = FALSE;
    if (!m_dragging)
        return;
    m_dragging = FALSE;
    m_createKeyPending = FALSE;
    SendScrub(kTimeSliderScrubStep, m_time);
    SendScrub(kTimeSliderScrubEnd, m_time);
}

void TimeSlider::OnThumbKey(WPARAM key)
{
    if (m_mouseScrub && key == VK_ESCAPE)
        EndMouseScrub();
}
