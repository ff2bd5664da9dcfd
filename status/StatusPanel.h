// The status panel: the strip under the viewports with the listener area,
// its separator and two rows of toolbar items (selection text, lock, the
// X/Y/Z fields and the grid readout above; the prompt line, the time-tag
// field and the selection, degradation and snap toggles below).  There is
// one panel, made by StatusCreateWindows and gone with its window.
#pragma once

#include <status/StatusTypeIn.h>

#include <tessal/Point3.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class ICustToolbar;
class ICustButton;

// Ids of the panel's items and messages.
namespace statusids {
constexpr int kSelectionField = 19;
constexpr int kGridField = 6;
constexpr int kPromptField = 7;
constexpr int kTimeTagField = 25;
constexpr int kFirstFpsField = 20; // 20-23 one per viewport, 24 overall
constexpr int kOverallFpsField = 24;
constexpr int kTypeInEdits[3] = {1, 2, 3};
constexpr int kTypeInSpinners[3] = {26, 27, 28};
constexpr int kTypeInLabels[3] = {29, 30, 31};
constexpr int kLockButton = 59231;
constexpr int kTypeInModeButton = 40716;
constexpr int kPluginKeysButton = 30761;
constexpr int kCrossingButton = 202;
constexpr int kDualPlaneButton = 216;
constexpr int kDegradeButton = 40184;
constexpr int kSnapButton = 40072;
constexpr int kAngleSnapButton = 40074;
constexpr int kPercentSnapButton = 40223;
constexpr int kSpinnerSnapButton = 280;
// The cursor's screen position, sent by the mouse hook.
constexpr UINT kCursorMessage = 2259;
constexpr UINT_PTR kTempPromptTimer = 21567;
constexpr int kMinimumWidth = 500;
constexpr int kDefaultListenerWidth = 302;
constexpr int kDefaultPollInterval = 250;
constexpr int kCancelButton = 2;
constexpr int kTextMax = 255;
} // namespace statusids

class StatusPanel {
  public:
    // Makes the one panel on the main window; the panel deletes itself
    // when its window goes.
    static StatusPanel* Create(HWND mainWindow, DWORD style);
    static StatusPanel* Get();

    HWND Window() const { return m_window; }
    HWND Row(int which) const { return which ? m_lowerWindow : m_upperWindow; }
    ICustToolbar* Toolbar(int which) const { return which ? m_lower : m_upper; }
    int ListenerWidth() const { return m_listenerWidth; }
    int Width() const { return m_width; }

    // ---- windows and layout ----
    void SetRect(int x, int y, int width, int height);
    void Layout(int width);
    void SetListenerWidth(int width);
    // The window a script engine hosts in the listener area, or null.
    void SetListenerWindow(HWND window);
    HWND ListenerWindow() const { return m_listener; }
    void SetVisible(BOOL visible);
    BOOL IsVisible() const;
    void ToggleListenerFocus();

    // ---- fields ----
    void SetSelectionText(const char* text);
    // 1-3: the type-in edits; others: a status field of either row (upper first).
    void SetFieldText(int index, const char* text);
    void ShowGridSpacing();
    void SetFpsField(int index, const char* text); // 0-3 a viewport, 4 overall
    BOOL FpsReadoutOn() const { return m_showFps; }
    void ShowCursorPosition(POINT screen);
    void ShowWorldPoint(const Point3& point);
    // Suspends the type-in's updates; resuming refreshes it in full.
    void SuspendTypeIn(bool on);
    bool TypeInSuspended() const { return m_typeInSuspended; }
    StatusTransformTypeIn* TypeIn() const { return m_typeIn.get(); }
    // Absolute (true) or offset mode; button 40716 is checked in offset mode.
    void SetTypeInAbsolute(bool absolute);

    // ---- buttons by command id (lower row first, then upper) ----
    ICustButton* Button(int id) const;
    void SetButtonCheck(int id, BOOL checked);
    BOOL IsButtonChecked(int id) const;
    void EnableButton(int id, BOOL enabled);
    BOOL IsButtonEnabled(int id) const;
    BOOL SetButtonFlyout(int id, int entry);
    int GetButtonFlyout(int id) const;
    void UpdateSnapToggle();
    void ResetSnapToggles();

    // ---- prompts ----
    void SetPromptText(const char* text);
    void PushPrompt(const char* text);
    void PopPrompt();
    void ReplacePrompt(const char* text);
    void DisplayTempPrompt(const char* text, int milliseconds);
    void RemoveTempPrompt();
    void OnTempPromptTimer();
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    size_t PromptDepth() const { return m_prompts.size(); }
    std::string FieldText(int id) const;

    // ---- progress (modes 3 and 4) and the interrupt poll ----
    // Enters progress (only the outermost of nested starts hides windows,
    // frames and accelerators), runs `job` and answers 1.
    int ProgressStart(const char* title, LPTHREAD_START_ROUTINE job, LPVOID argument);
    // 0 once a WM_QUIT was met (posted again for the main loop), else 1.
    int ProgressUpdate(float percent, BOOL showPercent, const char* text);
    void ProgressEnd();
    void SetProgressPercent(int percent, BOOL showPercent);
    // The title of the progress in force (cut at 255 characters).
    void SetProgressTitle(const char* title);
    // Kind 1: the Cancel caption every progress starts with; any other
    // kind: the Stop caption.
    void SetCancelButtonText(int kind);
    bool InProgress() const { return m_progressDepth > 0; }
    int Percent() const { return m_percent; }
    const std::string& PercentText() const { return m_percentText; }
    const std::string& ProgressTitle() const { return m_title; }
    BOOL CancelFlag() const { return m_cancel; }
    void SetCancelFlag(BOOL on) { m_cancel = on ? TRUE : FALSE; }
    HWND EatInputWindow() const { return m_eatInput; }
    HWND ProgressBar() const { return m_progressBar; }
    BOOL CheckForInterrupt();
    // What the poll thread does once per interval (tests step it).
    void PollTick();
    void SetPollInterval(int milliseconds) { m_pollInterval = milliseconds; }
    int PollState() const { return m_pollFlag; }
    void SetPollState(int state) { m_pollFlag = state; }
    // Off: panels made from now on start no poll thread (tests step it).
    static void SetPollThreadEnabled(bool on);
    // Hides the visible windows the main window owns (not the docked
    // frames), or shows again those it hid.
    void HideWindowsForProgress(bool hide);

    // ---- messages ----
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    // The editor, type-in and track view windows, through their owners.
    void HideFloatersForProgress(bool hide);
    StatusPanel() = default;
    ~StatusPanel();
    void Build(HWND mainWindow, DWORD style);
    void BuildUpperRow();
    void BuildLowerRow();
    void HandOn(WPARAM wParam, LPARAM lParam);
    bool RightClick(int id);
    void EndTempPrompt();
    std::string TooltipText(int id) const;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
    void BuildProgressWindows();
    void ProgressLayout();
    void PromptLayout();
    void PaintProgressText();
    void StartPollThread();
    void StopPollThread();
    static DWORD WINAPI PollThread(LPVOID panel);

    HWND m_main = nullptr;
    HWND m_window = nullptr;
    HWND m_upperWindow = nullptr;
    HWND m_lowerWindow = nullptr;
    HWND m_separator = nullptr;
    HWND m_listener = nullptr;
    ICustToolbar* m_upper = nullptr;
    ICustToolbar* m_lower = nullptr;
    HHOOK m_hook = nullptr;
    HIMAGELIST m_images = nullptr;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_listenerWidth = statusids::kDefaultListenerWidth;
    std::vector<std::string> m_prompts;
    bool m_tempPending = false;
    bool m_tipShowing = false;
    int m_mode = 1;
    bool m_showFps = false;
    bool m_typeInSuspended = false;
    int m_displayDriverValue = 0;
    HWND m_progressBar = nullptr;
    HWND m_eatInput = nullptr;
    HWND m_cancelButton = nullptr;
    int m_progressDepth = 0;
    int m_percent = 0;
    std::string m_title;
    std::string m_percentText;
    BOOL m_cancel = FALSE;
    bool m_acceleratorsWereOn = false;
    std::vector<HWND> m_hidden;
    HANDLE m_pollThread = nullptr;
    HANDLE m_pollStop = nullptr;
    std::atomic<int> m_pollFlag{0};
    std::atomic<int> m_pollInterval{statusids::kDefaultPollInterval};
    std::unique_ptr<StatusTransformTypeIn> m_typeIn;
};

// Installs the status panel's service set (app/ at start-up).
void InstallStatusSubsystem();
