// The time panel: the block of animation controls at the bottom right of
// the main window.  The Animate button, the playback buttons (start,
// previous, play with its two-entry flyout, next, end), Key Mode Toggle,
// the current-time field and the Time Configuration button.  Most buttons
// only forward their command to the main window (word parameter 0x10000 +
// id); the panel owns the Animate button's look, the tooltips, the key-mode
// images of the step buttons, the play flyout and the time field.
#pragma once

#include <baskel/CStr.h>

#include <windows.h>

class ICustButton;
class ICustEdit;
class ICustToolbar;

// Control ids; each is also the command id.
constexpr int kTimePanelAnimate = 50024;
constexpr int kTimePanelGoToStart = 50019;
constexpr int kTimePanelPrevious = 50020;
constexpr int kTimePanelPlay = 50021;
constexpr int kTimePanelNext = 50022;
constexpr int kTimePanelGoToEnd = 50023;
constexpr int kTimePanelKeyMode = 60006;
constexpr int kTimePanelTimeField = 60007;
constexpr int kTimePanelTimeConfig = 60009;
// The main window's command that toggles Key Mode from the keyboard.
constexpr int kTimePanelKeyModeToggleCommand = 315;

constexpr const char* kTimePanelClass = "TimePanel";

// No play mode index is pending.
constexpr int kNoPendingPlayMode = 2147483647;

// What the tooltip of a panel control depends on.
struct TimePanelTipState {
    BOOL keyMode = FALSE;
    BOOL playing = FALSE;
    int flyoutEntry = 0;
    BOOL realTime = TRUE;
    int speed = 1;
};

// The tooltip text of control `id` (before any "|" split).
CStr TimePanelTipText(int id, const TimePanelTipState& state);
// Splits a text at its first "|": the tip before it, the prompt after it
// (empty without one).
void SplitTimePanelTip(const char* text, CStr& tip, CStr& prompt);

// The Animate button's caption: set-key or animate text, short or long
// by the dialog base unit width.
int AnimateCaptionId(BOOL setKeyMode, int baseUnitWidth);

// The play flyout's images for one entry: normal and pressed.
struct PlayFlyoutImages {
    int normal;
    int pressed;
};
PlayFlyoutImages PlayButtonImages(int entry, BOOL realTime, int speed, BOOL pressedLook);

// The module-wide play mode index (0 the whole scene, 1 the selection)
// and the pending one; they live for the whole run.
int TimePanelGetPlayModeIndex();
void TimePanelSetPlayModeIndex(int index);
void TimePanelSetPendingPlayModeIndex(int index);
void TimePanelApplyPendingPlayModeIndex();

class TimePanel {
  public:
    TimePanel(HWND parent, DWORD style);
    ~TimePanel();
    TimePanel(const TimePanel&) = delete;
    TimePanel& operator=(const TimePanel&) = delete;

    // Releases the controls and unhooks the notifications; the windows go
    // too when they still exist.
    void TimePanelDestroy();
    void TimePanelMove(int x, int y, int width, int height);
    HWND GetWindow() const { return m_window; }

    void SetTimePanelButtonState(int id, int state);
    int GetTimePanelButtonState(int id);
    // Scene reset: flyout entry 0, key mode off, Create Key options on.
    void ResetTimePanelButtons();
    void UpdateTimePanelTimeField();
    void UpdatePlayButtonImages(BOOL pressedLook);
    void EnableAnimateButton(BOOL enable);
    BOOL IsAnimateButtonEnabled();
    void UpdateAnimateButton();

    // Window procedures (public for the trampolines).
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(NMHDR* header);
    void OnSize(int height);
    void OnDrawAnimate(const DRAWITEMSTRUCT& item);
    void OnTimeEntered();
    void ReloadImages();

  private:
    void CreateToolbars(HINSTANCE instance);
    void CreateAnimateButton(HINSTANCE instance);
    void ApplyKeyModeImages();
    void OnAnimateCommand(int code);
    void ForwardToMain(int id);
    void ShowTipPrompt(const char* prompt);
    void HideTipPrompt();
    TimePanelTipState CurrentTipState();

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    ICustToolbar* m_toolbar1 = nullptr;
    ICustToolbar* m_toolbar2 = nullptr;
    ICustButton* m_start = nullptr;
    ICustButton* m_previous = nullptr;
    ICustButton* m_play = nullptr;
    ICustButton* m_next = nullptr;
    ICustButton* m_end = nullptr;
    ICustButton* m_keyMode = nullptr;
    ICustButton* m_timeConfig = nullptr;
    ICustEdit* m_timeField = nullptr;
    HWND m_window = nullptr;
    HWND m_toolbarWindow1 = nullptr;
    HWND m_toolbarWindow2 = nullptr;
    HWND m_animateButton = nullptr;
    CStr m_animateTip;
    HWND m_parent = nullptr;
    CStr m_tipText;
    CStr m_tipPrompt;
    bool m_promptShown = false;
    bool m_registered = false;
};
