// The time slider: the strip under the viewports that holds the scene's
// current time and animation range and lets the user scrub through time.
//
// It never broadcasts a time change itself.  A user scrub reports to the
// window it was made on (the main window) with kTimeSliderScrubBegin, ...Step
// and ...End, word parameter the slider; everything else moves it through
// the time forwarders of the mode services, which call back here.
//
// Geometry in slider client coordinates (W client width, H height, T thumb
// width): the track starts at x = 16; a thumb position p puts the "<" button
// at p, the thumb at p + 16 and the ">" button at p + 16 + T.  The track
// length used to map pixels to time is L = W - T - 30; a placed thumb is
// clamped to 0 .. W - T - 32.
#pragma once

#include <orvane/Interval.h>
#include <orvane/Notify.h>

#include <tessal/Point3.h>

#include <windows.h>

// Messages to the main window during a user scrub.  Begin: long parameter
// the time at the press.  Step: the time before the step (the new one is
// the slider's).  End: the final time (after a cancel, the restored one).
constexpr UINT kTimeSliderScrubBegin = 1074;
constexpr UINT kTimeSliderScrubStep = 1075;
constexpr UINT kTimeSliderScrubEnd = 1076;

// The arrow buttons' control ids, and the commands they send the main
// window (the id with notification code 1 in the high word).
constexpr int kTimeSliderPrevButton = 50020;
constexpr int kTimeSliderNextButton = 50022;

// Window classes.
constexpr const char* kTimeSliderClass = "TimeSlider";
constexpr const char* kTimeSliderThumbClass = "TimeSliderThumb";

// The colour the slider fills itself with while the red-slider option is
// on: set-key mode, else animate mode (the animate colour's components,
// 0..1, times 255.5 and truncated), else the neutral colour.
COLORREF ChooseTimeSliderFill(BOOL setKeyMode, BOOL animateMode, const Point3& animateColor, COLORREF neutral);

// The frame at or below t (towards zero) in the frame display modes (0
// frames, 1 SMPTE); t itself in the others.
TimeValue SnapTimeToFrame(TimeValue t, int displayMode, int ticksPerFrame);

class TimeSlider {
  public:
    TimeSlider();
    ~TimeSlider();
    TimeSlider(const TimeSlider&) = delete;
    TimeSlider& operator=(const TimeSlider&) = delete;

    // Makes the slider, its thumb and both arrow buttons on `parent`, which
    // also receives the scrub messages and forwarded commands.  The time
    // starts at the range start; WS_VISIBLE in `style` shows the slider.
    BOOL TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end);
    // Stops MIDI input and unhooks the slider from the scene core's
    // notifications.  The windows are destroyed too when they still exist.
    void TimeSliderDestroy();

    void TimeSliderMove(int x, int y, int width, int height);
    // Stores the range, clamps the current time into it, then tells the
    // scene core the new range.
    void TimeSliderSetRange(Interval range);
    void TimeSliderSetTime(TimeValue t, BOOL snap);
    void TimeSliderGoToTime(TimeValue t, BOOL snap) { TimeSliderSetTime(t, snap); }
    void TimeSliderUpdateThumb();
    void TimeSliderPlaceThumb(int p);
    void TimeSliderSizeThumb();
    // The time at track position x (0 at the track's left end).
    TimeValue TimeSliderTimeAtX(int x);
    // With `persist`, writes "Performance"/"TimeSliderVisible".
    void TimeSliderSetVisible(BOOL visible, BOOL persist);
    BOOL TimeSliderIsVisible() const { return m_visible; }
    void TimeSliderRefreshAnimateColor();
    // Mouse scrub without a button, started and ended from the keyboard.
    void ToggleTimeSliderCapture();
    void ShowCreateKeyDialog(TimeValue source, TimeValue destination);
    // Sets the Create Key dialog's three check boxes back to checked.
    static void ResetCreateKeyOptions();

    TimeValue GetTime() const { return m_time; }
    TimeValue GetStart() const { return m_start; }
    TimeValue GetEnd() const { return m_end; }
    TimeValue GetPressTime() const { return m_pressTime; }
    HWND GetWindow() const { return m_window; }
    HWND GetThumbWindow() const { return m_thumb; }
    HWND GetPrevButton() const { return m_prevButton; }
    HWND GetNextButton() const { return m_nextButton; }
    int GetThumbWidth() const { return m_thumbWidth; }
    BOOL IsDragging() const { return m_dragging; }
    BOOL IsMouseScrub() const { return m_mouseScrub; }

    // The red-slider-when-animating option ("RedSliderWhenAnimating" /
    // "Enabled", default on), read when the windows are made.
    static BOOL IsRedSliderOptionOn();

  private:
    static LRESULT CALLBACK SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ThumbProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void OnUnitsChanged(void* param, NotifyInfo* info);

    // The slider window.
    void OnSliderPaint();
    void OnSliderLButtonDown(int x, int y);
    void OnSliderCommand(WPARAM wParam, LPARAM lParam);
    void OnSliderDestroyed();
    // The thumb window.
    void OnThumbPaint();
    void OnThumbLButtonDown(POINT thumbPoint);
    void OnThumbRButtonDown(POINT thumbPoint);
    void OnThumbMouseMove(POINT thumbPoint);
    void OnThumbButtonUp();
    void OnThumbKey(WPARAM key);
    void OnThumbCaptureLost();

    void OnUnitsChanged();
    void EndMouseScrub();
    void StopPlaybackIfRunning();
    void SendScrub(UINT message, TimeValue t);
    int ClientWidth() const;
    int ClientHeight() const;
    int TrackLength() const;
    int TicksPerFrameIfSnapping() const;
    void FollowButton(HWND button);

    TimeValue m_time = 0;
    TimeValue m_start = 0;
    TimeValue m_end = 0;
    HWND m_window = nullptr;
    HWND m_thumb = nullptr;
    HWND m_prevButton = nullptr;
    HWND m_nextButton = nullptr;
    HWND m_owner = nullptr;
    BOOL m_dragging = FALSE;
    int m_grabOffset = 0;
    // The mouse x (slider coordinates) a drag step last ran at: the next
    // runs only when it moves.
    int m_lastMouseX = 0;
    TimeValue m_pressTime = 0;
    BOOL m_createKeyPending = FALSE;
    BOOL m_mouseScrub = FALSE;
    BOOL m_visible = FALSE;
    bool m_followPrev = false;
    bool m_followNext = false;
    bool m_registered = false;
    int m_thumbWidth = 0;
};
