// The time slider's state: its time and range, the mapping between track
// pixels and time, the thumb's placement, visibility and the units
// notification.  The windows' own handlers are in TimeSliderWindows.cpp.
#include <animation/TimeSlider.h>

#include <modal/CallbackBoundary.h>
#include <animation/MidiControl.h>
#include <animation/intern/TimeSliderIntern.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>

#include <pravel/ConfigManager.h>

#include <baskel/CStr.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The track starts after the "<" button; the mapping and the clamp leave
// room for both buttons (30 and 32 pixels).
constexpr int kTrackMargin = 30;
constexpr int kThumbClampMargin = 32;
constexpr int kMinThumbWidth = 125;
constexpr int kThumbTextPadding = 12;
constexpr int kHelpContextSlider = 5710;

const char* const kPerformanceSection = "Performance";
const char* const kVisibleKey = "TimeSliderVisible";
const char* const kRedSliderSection = "RedSliderWhenAnimating";
const char* const kRedSliderKey = "Enabled";

// Window classes belong to the process and not to one slider, so they are registered only once.
BOOL s_classesRegistered = FALSE;
// Shared by all sliders and read again from the configuration whenever a slider creates its
// windows.
BOOL s_redSlider = TRUE;

bool IsFrameMode(int mode)
{
    return mode == DISPTIME_FRAMES || mode == DISPTIME_SMPTE;
}

void RegisterSliderClass(const char* name, WNDPROC proc, HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

// For a child window the menu argument carries the control id. The 16 by 16 size is provisional,
// as TimeSliderPlaceThumb sets the real one.
HWND MakeArrowButton(HWND slider, const char* text, int id, HINSTANCE instance)
{
    HWND button = CreateWindowA("button", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 16, 16, slider,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(TimeSliderFont()), FALSE);
    return button;
}

} // namespace

// Falls back to a stock font when there is no core or it has no font. Callers here only select the
// font and never delete it.
HFONT TimeSliderFont()
{
    Interface* core = GetCOREInterface();
    HFONT font = core ? core->GetMainFont() : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Set-key mode wins over animate mode. The colour's components must lie between 0 and 1, since a
// larger one would wrap in the BYTE cast; 0.5 gives 127.
COLORREF ChooseTimeSliderFill(BOOL setKeyMode, BOOL animateMode, const Point3& animateColor, COLORREF neutral)
{
    if (setKeyMode)
        return kSetKeySliderColor;
    if (animateMode) {
        // 255.5 rather than 255: a component of exactly 1 stays 255 after
        // truncation, and the others round the way the buttons' colours do.
        auto part = [](float v) { return static_cast<BYTE>(static_cast<int>(v * 255.5f)); };
        return RGB(part(animateColor.x), part(animateColor.y), part(animateColor.z));
    }
    return neutral;
}

TimeValue SnapTimeToFrame(TimeValue t, int mode, int ticksPerFrame)
{
    if (!IsFrameMode(mode) || ticksPerFrame <= 0)
        return t;
    // Truncates towards zero: at 160 ticks per frame, 470 becomes 320 and -470 becomes -320.
    return t - t % ticksPerFrame;
}

BOOL TimeSlider::IsRedSliderOptionOn()
{
    return s_redSlider;
}

TimeSlider::TimeSlider() = default;

TimeSlider::~TimeSlider()
{
    TimeSliderDestroy();
}

BOOL TimeSlider::TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end)
{
    // The state is set before any window exists, because CreateWindowExA already sends messages to
    // the window procedure, which gets this object through the last argument.
    m_owner = parent;
    m_start = start;
    m_end = end;
    m_time = start;
    m_dragging = FALSE;
    m_createKeyPending = FALSE;
    m_mouseScrub = FALSE;
    m_followPrev = m_followNext = false;
    m_visible = (style & WS_VISIBLE) ? TRUE : FALSE;

    ConfigManager* config = getCfgMgr();
    config->setSection(kRedSliderSection);
    int red = 1;
    config->getInt(kRedSliderKey, &red);
    s_redSlider = red != 0;

    // Unhooked again in TimeSliderDestroy: a notification after the slider
    // went must not reach it.
    RegisterNotification(OnUnitsChanged, this, NOTIFY_TIMEUNITS_CHANGE);
    // From here on TimeSliderDestroy has work to do, even if creating the window fails below.
    m_registered = true;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!s_classesRegistered) {
        RegisterSliderClass(kTimeSliderClass, GuardedWindowProc<SliderProc>, instance);
        RegisterSliderClass(kTimeSliderThumbClass, GuardedWindowProc<ThumbProc>, instance);
        s_classesRegistered = TRUE;
    }
    // Created with no size; TimeSliderMove gives it one. WS_CLIPCHILDREN keeps the slider's own
    // painting off the thumb and the buttons.
    m_window =
        CreateWindowExA(0, kTimeSliderClass, "", style | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr, instance, this);
    if (!m_window)
        return FALSE;
    SetWindowContextHelpId(m_window, kHelpContextSlider);
    m_thumb = CreateWindowExA(0, kTimeSliderThumbClass, "", WS_CHILD | WS_VISIBLE, kArrowWidth, 0, kMinThumbWidth,
                              kArrowWidth, m_window, nullptr, instance, this);
    m_prevButton = MakeArrowButton(m_window, "<", kTimeSliderPrevButton, instance);
    m_nextButton = MakeArrowButton(m_window, ">", kTimeSliderNextButton, instance);
    // Zero never equals a computed width, which is at least kMinThumbWidth, so the next call is
    // sure to size the thumb.
    m_thumbWidth = 0;
    TimeSliderSizeThumb();
    StartMIDITimeSliderControl(instance);
    return TRUE;
}

void TimeSlider::TimeSliderDestroy()
{
    if (!m_registered)
        return;
    // Cleared first, so that a second call, such as the destructor's after an explicit one, does
    // nothing.
    m_registered = false;
    MidiControlStop();
    UnRegisterNotification(OnUnitsChanged, this, NOTIFY_TIMEUNITS_CHANGE);
    // The window may already have gone with its parent. Destroying it takes the thumb and both
    // buttons along, as they are its children.
    if (m_window && IsWindow(m_window)) {
        // The window data must not outlive this object.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        SetWindowLongPtrA(m_thumb, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    m_window = m_thumb = m_prevButton = m_nextButton = nullptr;
}

// Forgets the window handles but leaves m_registered set, so TimeSliderDestroy still removes the
// notification and stops the MIDI control.
void TimeSlider::OnSliderDestroyed()
{
    m_window = m_thumb = m_prevButton = m_nextButton = nullptr;
    m_dragging = FALSE;
    m_mouseScrub = FALSE;
}

void TimeSlider::TimeSliderMove(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    // Moved without repainting; the thumb is placed for the new width first, and one invalidation
    // then covers everything.
    MoveWindow(m_window, x, y, width, height, FALSE);
    TimeSliderUpdateThumb();
    InvalidateRect(m_window, nullptr, TRUE);
}

void TimeSlider::TimeSliderSetRange(Interval range)
{
    m_start = range.Start();
    m_end = range.End();
    m_time = std::max(m_start, std::min(m_time, m_end));
    SetAnimStart(m_start);
    SetAnimEnd(m_end);
    TimeSliderUpdateThumb();
}

void TimeSlider::TimeSliderSetTime(TimeValue t, BOOL snap)
{
    const TimeValue old = m_time;
    if (snap)
        t = SnapTimeToFrame(t, GetTimeDisplayMode(), GetTicksPerFrame());
    // Clamping follows snapping, so the range ends win over whole frames: with a start of 100 and
    // 160 ticks per frame, 150 snaps to 0 and ends at 100.
    m_time = std::max(m_start, std::min(t, m_end));
    if (m_time == old || !m_window)
        return;
    TimeSliderUpdateThumb();
    InvalidateRect(m_window, nullptr, FALSE);
    // Paints at once instead of waiting for the message queue, so the slider keeps up with rapid
    // time changes.
    UpdateWindow(m_window);
}

int TimeSlider::ClientWidth() const
{
    RECT r = {};
    if (m_window)
        GetClientRect(m_window, &r);
    return r.right - r.left;
}

int TimeSlider::ClientHeight() const
{
    RECT r = {};
    if (m_window)
        GetClientRect(m_window, &r);
    return r.bottom - r.top;
}

// The pixels the thumb can travel: a 600 pixel window with a 125 pixel thumb leaves 445. The
// result is zero or negative in a narrow window, which callers must handle.
int TimeSlider::TrackLength() const
{
    return std::abs(ClientWidth()) - std::abs(m_thumbWidth) - kTrackMargin;
}

// Zero means that the display mode does not snap, and callers test for it before dividing.
int TimeSlider::TicksPerFrameIfSnapping() const
{
    return IsFrameMode(GetTimeDisplayMode()) ? GetTicksPerFrame() : 0;
}

void TimeSlider::TimeSliderUpdateThumb()
{
    if (!m_window)
        return;
    // Sized first, because the track length depends on the thumb's width.
    TimeSliderSizeThumb();
    int length = TrackLength();
    if (length <= 0)
        length = 1;
    const TimeValue range = m_end - m_start;
    // The product is formed as a double, since time multiplied by pixels could overflow an int.
    // Time 8000 in 0-16000 on a 445 pixel track gives 222.
    const int p = range >= 1 ? static_cast<int>(double(m_time - m_start) * length / range) : 0;
    TimeSliderPlaceThumb(p);
    InvalidateRect(m_thumb, nullptr, FALSE);
    InvalidateRect(m_prevButton, nullptr, FALSE);
    InvalidateRect(m_nextButton, nullptr, FALSE);
}

// Fits the thumb to the text of the current time. When the width is unchanged it returns without
// touching the window, which spares a resize on most time changes.
void TimeSlider::TimeSliderSizeThumb()
{
    if (!m_thumb)
        return;
    CStr text;
    TimeToString(m_time, text);
    HDC dc = GetDC(m_thumb);
    HGDIOBJ old = SelectObject(dc, TimeSliderFont());
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.Length()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_thumb, dc);
    const int width = std::max(static_cast<int>(size.cx) + kThumbTextPadding, kMinThumbWidth);
    if (width == m_thumbWidth)
        return;
    m_thumbWidth = width;
    SetWindowPos(m_thumb, nullptr, 0, 0, width, std::abs(ClientHeight()) - 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TimeSlider::TimeSliderPlaceThumb(int p)
{
    if (!m_window)
        return;
    TimeSliderSizeThumb();
    const int width = std::abs(ClientWidth());
    const int height = std::abs(ClientHeight());
    const int thumb = std::abs(m_thumbWidth);
    const int length = width - thumb - kTrackMargin;
    // Keep the thumb on whole frames (frame modes) or whole ticks; an empty
    // range has no step to divide by.
    const TimeValue range = m_end - m_start;
    int step = 1;
    if (range > 0) {
        const int ticksPerFrame = TicksPerFrameIfSnapping();
        // Pixels per frame, truncated: 445 pixels for 16000 ticks at 160 per frame give 4, so a
        // position of 222 moves back to 220. A step below one pixel is raised to 1, as the
        // remainder below divides by it.
        step = ticksPerFrame ? static_cast<int>(static_cast<long long>(length) * ticksPerFrame / range)
                             : static_cast<int>(length / range);
    }
    if (step <= 0)
        step = 1;
    p -= p % step;
    if (p < 0)
        p = 0;
    if (p > width - thumb - kThumbClampMargin)
        p = width - thumb - kThumbClampMargin;

    // The thumb and its two buttons move as one group: "<" at p, the thumb after it, then ">".
    MoveWindow(m_thumb, p + kArrowWidth, 0, thumb, height, TRUE);
    MoveWindow(m_prevButton, p, 0, kArrowWidth, height - 1, TRUE);
    MoveWindow(m_nextButton, p + kArrowWidth + thumb, 0, kArrowWidth, height - 1, TRUE);
    // The follow flags last for one placement. The cursor can be moved only after the buttons have
    // their new positions.
    if (m_followPrev) {
        FollowButton(m_prevButton);
        m_followPrev = false;
    }
    if (m_followNext) {
        FollowButton(m_nextButton);
        m_followNext = false;
    }
}

void TimeSlider::FollowButton(HWND button)
{
    RECT r = {};
    // Both calls use screen coordinates, so nothing needs converting.
    GetWindowRect(button, &r);
    SetCursorPos(r.left + kFollowCursorOffset, r.top + kFollowCursorOffset);
}

// The reverse of TimeSliderUpdateThumb. On a 445 pixel track over 0-16000 at 160 ticks per frame,
// x = 222 gains 2 pixels, maps to 8053 and is cut to the frame at 8000.
TimeValue TimeSlider::TimeSliderTimeAtX(int x)
{
    const int length = TrackLength();
    const TimeValue range = m_end - m_start;
    const int ticksPerFrame = TicksPerFrameIfSnapping();
    // Half a frame of pixels, so that a position rounds to the nearest frame.
    if (ticksPerFrame && range != 0)
        x += static_cast<int>(static_cast<long long>(ticksPerFrame) * length / (2LL * range));
    // A track no longer than the thumb maps every pixel to the start.
    TimeValue t = length <= 0 ? m_start : static_cast<TimeValue>(double(range) * x / length + m_start);
    if (ticksPerFrame)
        t -= t % ticksPerFrame;
    // Cutting to a frame can fall below a start that is not on a frame, so the clamp comes last.
    return std::max(m_start, std::min(t, m_end));
}

// The state, and the stored setting if persist is given, change even when no window exists.
void TimeSlider::TimeSliderSetVisible(BOOL visible, BOOL persist)
{
    if (persist) {
        ConfigManager* config = getCfgMgr();
        config->setSection(kPerformanceSection);
        config->putInt(kVisibleKey, visible ? 1 : 0);
    }
    if (m_window)
        ShowWindow(m_window, visible ? SW_SHOW : SW_HIDE);
    m_visible = visible ? TRUE : FALSE;
    RecalcMainLayout();
    GetAppShellServices().RedrawAllViewports();
}

void TimeSlider::TimeSliderRefreshAnimateColor()
{
    if (s_redSlider && m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

void TimeSlider::ToggleTimeSliderCapture()
{
    if (m_mouseScrub) {
        EndMouseScrub();
        return;
    }
    // A hidden slider can't start a scrub, but one already running can be ended above.
    if (!m_visible || !m_thumb)
        return;
    m_mouseScrub = TRUE;
    SetCapture(m_thumb);
    SetFocus(m_thumb);
}

void TimeSlider::EndMouseScrub()
{
    // Cleared before the release, because ReleaseCapture notifies the thumb at once and its
    // handler should find the scrub already over. The capture is given up only if the thumb holds
    // it, so another window's capture is left alone.
    m_mouseScrub = FALSE;
    if (GetCapture() == m_thumb)
        ReleaseCapture();
}

// Passes the notification on to the object registered as param; registering and unregistering must
// use the same pair.
void TimeSlider::OnUnitsChanged(void* param, NotifyInfo*)
{
    static_cast<TimeSlider*>(param)->OnUnitsChanged();
}

void TimeSlider::OnUnitsChanged()
{
    const TimeValue frame = SnapTimeToFrame(m_time, GetTimeDisplayMode(), GetTicksPerFrame());
    // Switching to a frame display can leave the time between frames. It is corrected through
    // CmdSetTime and not in m_time alone, so the scene's time changes too.
    if (frame != m_time)
        CmdSetTime(frame, 1, 1);
    if (!m_window)
        return;
    // The thumb is a child window, which the slider's repaint does not
    // reach; its text, and so its width, follows the display.
    TimeSliderUpdateThumb();
    InvalidateRect(m_window, nullptr, TRUE);
}
