// The main window procedure's pieces, one file per concern: creation and
// the start-up message (MainWindowStartup.cpp), sizing and the layout
// refresh (MainWindowLayout.cpp), timers, xref updates and the time slider
// drag (MainWindowTimers.cpp, Playback.cpp), closing and destruction
// (MainWindowClose.cpp) and the other messages (MainWindowMessages.cpp).
// Main thread only; there is one main window.
#pragma once

#include <windows.h>

#include <ctime>

// The main window's private messages.
constexpr UINT kTimeSliderDragBegin = 1074;
constexpr UINT kTimeSliderDragStep = 1075;
constexpr UINT kTimeSliderDragEnd = 1076;
constexpr UINT kUpdateXRefScenesMessage = 2069;
constexpr UINT kUpdateXRefFilesMessage = 2070;
constexpr UINT kStartupMessage = 5786;
constexpr UINT kNamedSelListRefresh = 37678;
constexpr UINT kNamedSubObjSelListRefresh = 37679;
// Posted for keyboard menu navigation; nothing in the main window answers
// it.
constexpr UINT kMenuNavigationMessage = 34358;

// The main window's timers.
constexpr UINT_PTR kXRefFilesTimer = 47;
constexpr UINT_PTR kXRefScenesTimer = 48;
constexpr UINT_PTR kPlaybackTimer = 100;
constexpr UINT_PTR kAutoBackupTimer = 307;
constexpr UINT_PTR kPlaybackStopTimer = 934;

// Command-mode ids the window procedure checks.
constexpr int kPlayAnimationModeId = 300;
constexpr int kObjectSelectModeId = 6;
// The command panel's Utilities task.
constexpr int kUtilitiesTaskId = 60005;

struct MainWindowState {
    // The last wParam of WM_ACTIVATEAPP; the caption stays active while it
    // is set.
    int appActive = 1;
    // Between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE.
    int sizeMove = 0;
    // Between a tooltip's show and pop notifications.
    int tooltipShown = 0;
    int firstLayoutDone = 0;
    // Ping-pong playback: 1 forward, 0 backward.
    int pingPongForward = 1;
    // A close came while a modal dialog disabled the window; it is posted
    // again once the window is enabled.
    int closeWaiting = 0;
};
MainWindowState& GetMainWindowState();
// Tests: back to the state of a new process.
void ResetMainWindowState();

// The clocks of the playback tick; tests install their own so that no
// test waits on real time.  Null restores the system's.
struct PlaybackClock {
    clock_t (*clock)();
    DWORD (*tickCount)();
};
void SetPlaybackClock(const PlaybackClock* clock);
// One tick of timer 100: advances frames for 33 ms of clock time.
void PlaybackTick();

// ---- handlers ----
LRESULT OnCreate(HWND window);
LRESULT OnStartup(HWND window);
LRESULT OnStartupComplete();
LRESULT OnSize(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT OnTimer(HWND window, WPARAM id);
LRESULT OnXRefUpdate(HWND window, UINT message);
LRESULT OnTimeSliderDrag(UINT message, LPARAM lParam);
LRESULT OnClose(HWND window);
LRESULT OnEnable(HWND window, WPARAM enabled);
LRESULT OnDestroy(HWND window);
LRESULT OnActivate(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT OnPaint(HWND window);
LRESULT OnQueryEndSession();
LRESULT OnActivateApp(HWND window, WPARAM wParam);
LRESULT OnNcActivate(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT OnGetMinMaxInfo(HWND window, LPARAM lParam);
LRESULT OnNotify(LPARAM lParam);
LRESULT OnHelp(LPARAM lParam);
LRESULT OnInitMenu(HWND window, WPARAM wParam);
LRESULT OnMenuSelect(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT OnMenuChar(HWND window, WPARAM wParam);
LRESULT OnRightButtonDown(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT OnSizeMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnPalette(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnNamedSelListRefresh(UINT message);
// A tooltip text "tip|prompt" is cut at the bar: `text` keeps the tip and
// the answer is the prompt; a text without a bar is both.
const char* SplitTooltipText(char* text);

// Start-up's start of the global utility plug-ins (the manager's Init);
// false closes the window.  Tests install their own; null restores it.
using GlobalUtilityStart = bool (*)();
void SetGlobalUtilityStart(GlobalUtilityStart start);
// Makes the menu manager's main menu bar the window's menu, without the
// debug menu.
void InstallMainMenuBar(HWND window);
