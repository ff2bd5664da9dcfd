// Progress mode: the progress layout with its title, percent, bar and the
// input-eating window with Cancel; the job runner; and the interrupt poll.
#include <status/StatusPanel.h>
#include <modal/CallbackBoundary.h>
#include <status/intern/StatusIntern.h>

#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <orvane/Notify.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace statusids;

// Shows a job's progress in the status panel and polls for mouse presses that should interrupt
// work. ProgressStart swaps the two rows for a title, percent text and bar, lays an input-eating
// window over the main window and runs the job on the calling thread. The job reports through
// ProgressUpdate, whose message loop lets Cancel, Escape or a right click set the cancel flag.
// Starts nest by a depth count, so each needs its ProgressEnd. Apart from this, a poll thread only
// raises a flag per interval, and CheckForInterrupt looks at the queue when it finds the flag
// raised.
const char kEatInputClass[] = "EatInput";
constexpr int kNotifyProgressLayout = 31;
constexpr int kNotifyPromptLayout = 32;
// The "room" values are taken off the panel width. At 800 pixels the bar runs from 160 to 615, the
// percent text starts at 620 and the Cancel button spans 695 to 785.
constexpr int kBarLeft = 160;
constexpr int kBarTop = 30;
constexpr int kBarRightRoom = 345;
constexpr int kBarHeight = 14;
constexpr int kCancelWidth = 90;
constexpr int kCancelHeight = 19;
constexpr int kCancelRightRoom = 105;
constexpr int kCancelBottomRoom = 20;
constexpr int kTextTop = 31;
constexpr int kTitleLeft = 5;
constexpr int kPercentRightRoom = 180;
constexpr int kPercentRepaintTop = 29;
constexpr int kPercentRepaintRightRoom = 100;
constexpr int kStopPollWaitMs = 1000;
constexpr int kIdlePollWaitMs = 1000;
constexpr int kCancelCaptionText = 30628;
constexpr int kStopCaptionText = 30627;
constexpr int kCancelCaptionKind = 1;

bool s_eatInputRegistered = false;
bool s_pollThreadEnabled = true;

// The button's click arrives as WM_COMMAND with notification code 0, since the button is a child
// of this window. Escape comes as WM_CHAR and so needs the focus here. Cancelling only sets the
// flag; the running job has to read it.
LRESULT CALLBACK EatInputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    StatusPanel* panel = StatusPanel::Get();
    const bool cancel = (message == WM_COMMAND && LOWORD(wParam) == kCancelButton && HIWORD(wParam) == 0) ||
                        (message == WM_CHAR && wParam == VK_ESCAPE) || message == WM_RBUTTONDOWN;
    if (cancel && panel) {
        panel->SetCancelFlag(TRUE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The flag records success only, so a failed registration is tried again the next time.
void RegisterEatInput(HINSTANCE instance)
{
    if (s_eatInputRegistered)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GuardedWindowProc<EatInputProc>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    wc.lpszClassName = kEatInputClass;
    s_eatInputRegistered = RegisterClassA(&wc) != 0;
}

// Null becomes an empty string, and a text of 300 characters keeps its first 255.
std::string Cut(const char* text)
{
    return std::string(text ? text : "").substr(0, kTextMax);
}

// A window lies in a docked frame when it or an ancestor is the window of
// a frame that does not float.
bool IsInDockedFrame(HWND window)
{
    // GetParent answers the owner for an owned popup, so the walk also climbs from a popup into
    // its owner's chain.
    for (HWND w = window; w; w = GetParent(w)) {
        ICUIFrame* frame = GetICUIFrame(w);
        if (frame && !frame->IsFloating())
            return true;
    }
    return false;
}

struct HideWalk {
    HWND main;
    std::vector<HWND>* hidden;
    bool hide;
};

// Returning TRUE keeps the enumeration going past windows that don't qualify. Showing goes by what
// the walk meets and the list holds, so windows the user had hidden before stay hidden. SW_SHOWNA
// keeps them from taking activation.
BOOL CALLBACK HideOrShow(HWND window, LPARAM data)
{
    auto* walk = reinterpret_cast<HideWalk*>(data);
    if (IsInDockedFrame(window) || GetWindow(window, GW_OWNER) != walk->main)
        return TRUE;
    if (walk->hide && IsWindowVisible(window)) {
        walk->hidden->push_back(window);
        ShowWindow(window, SW_HIDE);
    } else if (!walk->hide && std::find(walk->hidden->begin(), walk->hidden->end(), window) != walk->hidden->end()) {
        ShowWindow(window, SW_SHOWNA);
    }
    return TRUE;
}

} // namespace

void StatusPanel::SetPollThreadEnabled(bool on)
{
    // Read only in StartPollThread, so a thread already running goes on.
    s_pollThreadEnabled = on;
}

void StatusPanel::BuildProgressWindows()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterEatInput(instance);
    // Made hidden and without size; ProgressLayout fits it to the main window's client area. The
    // Cancel button is its child and so appears and disappears with it.
    m_eatInput = CreateWindowExA(0, kEatInputClass, "", WS_CHILD, 0, 0, 0, 0, m_main, nullptr, instance, nullptr);
    m_cancelButton = CreateWindowExA(0, "button", StatusText(kCancelText).c_str(), WS_CHILD | WS_VISIBLE, 0, 0,
                                     kCancelWidth, kCancelHeight, m_eatInput,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelButton)), instance, nullptr);
    SendMessageA(m_cancelButton, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    m_progressBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, 0, 0, 0, 0, m_window, nullptr, instance, nullptr);
    StartPollThread();
}

// ---- layouts ----

void StatusPanel::SetCancelButtonText(int kind)
{
    const int text = kind == kCancelCaptionKind ? kCancelCaptionText : kStopCaptionText;
    SetWindowTextA(m_cancelButton, StatusText(text).c_str());
}

void StatusPanel::ProgressLayout()
{
    // The rows go first, because the title, percent and bar are drawn in the space they occupy.
    for (HWND w : {m_upperWindow, m_lowerWindow, m_listener, m_separator})
        ShowWindow(w, SW_HIDE);
    BroadcastNotification(kNotifyProgressLayout);
    m_percent = 0;
    m_percentText.clear();
    InvalidateRect(m_window, nullptr, TRUE);
    SetCancelButtonText(kCancelCaptionKind);
    SendMessageA(m_progressBar, PBM_SETPOS, 0, 0);
    MoveWindow(m_progressBar, kBarLeft, kBarTop, m_width - kBarRightRoom, kBarHeight, TRUE);
    ShowWindow(m_progressBar, SW_SHOW);
    RECT client{};
    GetClientRect(m_main, &client);
    MoveWindow(m_eatInput, 0, 0, client.right, client.bottom, FALSE);
    // The button's position is in the eat-input window's coordinates, which start at the main
    // window's client origin; hence the client bottom and not the panel height.
    if (m_mode == 3)
        MoveWindow(m_cancelButton, m_width - kCancelRightRoom, client.bottom - kCancelBottomRoom, kCancelWidth,
                   kCancelHeight, FALSE);
    ShowWindow(m_eatInput, SW_SHOW);
    // On top of its siblings the window catches mouse input meant for them, and with the focus it
    // gets the Escape key. UpdateWindow paints it at once, as the job may run a while before
    // messages are handled.
    BringWindowToTop(m_eatInput);
    SetFocus(m_eatInput);
    UpdateWindow(m_eatInput);
}

void StatusPanel::PromptLayout()
{
    // The cancel flag is lost here, so a caller that wants to know about a cancel must read it
    // before ending the outermost progress.
    m_cancel = FALSE;
    // The focus moves off the eat-input window before that window is hidden.
    SetFocus(m_window);
    ShowWindow(m_eatInput, SW_HIDE);
    ShowWindow(m_progressBar, SW_HIDE);
    for (HWND w : {m_upperWindow, m_lowerWindow, m_separator, m_listener})
        ShowWindow(w, SW_SHOW);
    BroadcastNotification(kNotifyPromptLayout);
    if (m_mode == 1 && !m_prompts.empty())
        SetPromptText(m_prompts.back().c_str());
}

void StatusPanel::PaintProgressText()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run in every mode: they validate the update region, without which
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(m_window, &ps);
    if (m_mode == 3) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetColorManager()->GetSysColor(COLOR_BTNTEXT));
        TextOutA(dc, kTitleLeft, kTextTop, m_title.c_str(), static_cast<int>(m_title.size()));
        TextOutA(dc, m_width - kPercentRightRoom, kTextTop, m_percentText.c_str(),
                 static_cast<int>(m_percentText.size()));
        SelectObject(dc, old);
    }
    EndPaint(m_window, &ps);
}

// ---- the job runner ----

// The floating windows that have owners of their own to hide and show
// them: the material editor, the transform type-in dialog and the track
// views, each when it is open.
void StatusPanel::HideFloatersForProgress(bool hide)
{
    if (HWND editor = GetMtlEditorWindow())
        ShowWindow(editor, hide ? SW_HIDE : SW_SHOWNA);
    HideTransformTypeIn(hide ? TRUE : FALSE);
    ShowAllTrackViewWindows(hide ? SW_HIDE : SW_SHOW);
}

void StatusPanel::HideWindowsForProgress(bool hide)
{
    // The list is cleared only when hiding, as the showing pass needs what the hiding pass
    // recorded.
    if (hide)
        m_hidden.clear();
    HideWalk walk{m_main, &m_hidden, hide};
    // Only the calling thread's top-level windows are visited, so this must run on the thread that
    // made them.
    EnumThreadWindows(GetCurrentThreadId(), GuardedEnumProc<HideOrShow>, reinterpret_cast<LPARAM>(&walk));
}

// The job is called directly, so this returns only when it is done, and its result is dropped.
// With a null job the caller does the work itself after the return. Progress stays on until
// ProgressEnd in both cases.
int StatusPanel::ProgressStart(const char* title, LPTHREAD_START_ROUTINE job, LPVOID argument)
{
    if (m_progressDepth++ == 0) {
        if (ICUIFrameMgr* frames = GetCUIFrameMgr())
            frames->EnableAllCUIWindows(FALSE);
        SetMode(3);
        // The floaters go first: the material editor is then no longer visible, so the walk that
        // follows doesn't record it.
        HideFloatersForProgress(true);
        HideWindowsForProgress(true);
        TaskEndEditing();
        // Remembered so that ProgressEnd doesn't switch on accelerators that were off before.
        m_acceleratorsWereOn = AcceleratorsEnabled() != FALSE;
        if (m_acceleratorsWereOn)
            DisableAccelerators();
    }
    SetProgressTitle(title);
    m_cancel = FALSE;
    if (job)
        job(argument);
    return 1;
}

void StatusPanel::SetProgressTitle(const char* title)
{
    m_title = Cut(title);
    // The background is erased as well, because the text is drawn transparent and would otherwise
    // lie over the old one.
    InvalidateRect(m_window, nullptr, TRUE);
}

void StatusPanel::ProgressEnd()
{
    // An end without a start is ignored. After two starts the first end takes the depth from 2 to
    // 1 and returns; the second reaches 0 and restores everything.
    if (m_progressDepth == 0 || --m_progressDepth > 0)
        return;
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->EnableAllCUIWindows(TRUE);
    HideFloatersForProgress(false);
    HideWindowsForProgress(false);
    TaskBeginEditing();
    // Another mode set during the job is left in force.
    if (m_mode == 3)
        SetMode(1);
    if (m_acceleratorsWereOn)
        EnableAccelerators();
}

// Out-of-range values are clamped, so 130 counts as 100. Without showPercent the text stays as it
// is, which keeps the caller's text that ProgressUpdate has just stored.
void StatusPanel::SetProgressPercent(int percent, BOOL showPercent)
{
    m_percent = std::clamp(percent, 0, 100);
    if (showPercent) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", m_percent);
        m_percentText = text;
        RECT below{0, kPercentRepaintTop, m_width - kPercentRepaintRightRoom, m_height};
        InvalidateRect(m_window, &below, TRUE);
    }
    InvalidateRect(m_cancelButton, nullptr, TRUE);
    // The bar keeps the control's default range of 0 to 100, so the percent serves as the
    // position.
    SendMessageA(m_progressBar, PBM_SETPOS, static_cast<WPARAM>(m_percent), 0);
}

// The percent is truncated, so 49.9 shows as 49. A cancel doesn't change the answer; the job asks
// CancelFlag for it.
int StatusPanel::ProgressUpdate(float percent, BOOL showPercent, const char* text)
{
    if (!showPercent) {
        m_percentText = Cut(text);
        InvalidateRect(m_window, nullptr, TRUE);
    }
    SetProgressPercent(static_cast<int>(percent), showPercent);
    MSG msg;
    // Draining the queue lets paints and Cancel through, but it also runs other handlers in the
    // middle of the job.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit message out, so it is posted again with its exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 1;
}

// ---- the interrupt poll ----

// 0 nothing due, 1 a look at the queue is due, 2 interrupted until the
// next tick.
BOOL StatusPanel::CheckForInterrupt()
{
    const int state = m_pollFlag;
    if (state == 0)
        return FALSE;
    if (state == 2)
        return TRUE;
    // PeekMessage sees only the calling thread's queue, so this belongs on the thread that owns
    // the windows. At an interval of 250 the queue is searched about four times a second at most,
    // however often a job asks.
    MSG msg;
    // The queue status misses posted presses: the messages are looked for
    // themselves, and left where they are.
    const bool pressed = PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) ||
                         PeekMessageA(&msg, nullptr, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_NOREMOVE);
    m_pollFlag = pressed ? 2 : 0;
    return pressed ? TRUE : FALSE;
}

void StatusPanel::PollTick()
{
    // This also ends state 2, so a press counts anew only if it is still queued. An interval of
    // zero or less switches the poll off.
    m_pollFlag = m_pollInterval > 0 ? 1 : 0;
}

DWORD WINAPI StatusPanel::PollThread(LPVOID data)
{
    auto* panel = static_cast<StatusPanel*>(data);
    for (;;) {
        // Read anew each round, so a changed interval applies after the current wait. Waiting on
        // the stop event instead of sleeping lets a stop end the thread at once.
        const int interval = panel->m_pollInterval;
        const DWORD wait = interval > 0 ? static_cast<DWORD>(interval) : kIdlePollWaitMs;
        if (WaitForSingleObject(panel->m_pollStop, wait) != WAIT_TIMEOUT)
            return 0;
        panel->PollTick();
    }
}

void StatusPanel::StartPollThread()
{
    if (!s_pollThreadEnabled)
        return;
    // The event must exist before the thread that waits on it. The thread holds a bare pointer to
    // the panel, so it has to be stopped before the panel is deleted.
    m_pollStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_pollStop)
        m_pollThread = CreateThread(nullptr, 0, PollThread, this, 0, nullptr);
}

void StatusPanel::StopPollThread()
{
    if (m_pollThread) {
        // Signal, wait, then close: the thread is still using the event until it returns. Cleared
        // handles make a second call do nothing.
        SetEvent(m_pollStop);
        WaitForSingleObject(m_pollThread, kStopPollWaitMs);
        CloseHandle(m_pollThread);
        m_pollThread = nullptr;
    }
    if (m_pollStop) {
        CloseHandle(m_pollStop);
        m_pollStop = nullptr;
    }
}
