// The panel's redraw pass: the order in which one pass draws the viewports
// (the active one first, then the other enabled ones by index), the pass's
// time budget that adaptive degradation works against, the frame-rate
// readout, the degradation switches and the timing thread.
//
// The timing thread raises the redraw abort mark (ViewportRedraw.h) once
// per timing interval; every pass lowers it at its start, so a redraw that
// sees it raised knows the interval has passed.  The mark and the interval
// are the only words the thread touches, both through interlocked
// operations.  The thread stops cooperatively: it waits on an event
// between rounds, which the panel sets when it is destroyed and then waits
// for the thread to end.
#pragma once

#include <services/Viewport.h>

#include <windows.h>

class ViewPanel;

constexpr float kDefaultDegradeFrameRate = 5.0f;
constexpr float kMinDegradeFrameRate = 0.01f;
constexpr int kTimingIntervalMs = 1000;
// The thread's round while the interval is 0 (the mark stays lowered).
constexpr int kTimingIdleRoundMs = 2000;
// The status-panel button that shows adaptive degradation is off.
constexpr int kAdaptiveDegradationButton = 40184;
// Resource strings naming the ini section and key of adaptive degradation.
constexpr int kPerformanceSectionString = 20167;
constexpr int kAdaptiveDegradationKeyString = 20155;

class RedrawPass {
  public:
    explicit RedrawPass(ViewPanel& panel) : m_panel(panel) {}
    ~RedrawPass();
    RedrawPass(const RedrawPass&) = delete;
    RedrawPass& operator=(const RedrawPass&) = delete;

    // ---- one pass: Start, Next ... Next (null), End ----
    void StartRedrawTimer();
    // The next viewport to draw, null at the end of the pass or when a
    // mouse press waits (the user interrupts the pass).
    Viewport* NextViewportToRedraw();
    // Books the pass's duration and shows the frame rates while the status
    // panel's readout is on.
    void EndRedrawTimer();

    long GetPassStart() const { return m_passStart; }
    long GetPassDuration() const { return m_passDuration; }
    long GetPassDeadline() const { return m_passDeadline; }

    // ---- budget and degradation switches ----
    // Raises a rate below 0.01 (or not a number) to 0.01; answers the new
    // budget in milliseconds.
    int SetDegradeFrameRate(float framesPerSecond);
    float GetDegradeFrameRate() const { return m_frameRate; }
    int GetBudget() const { return m_budget; }
    void SetViewportsNoDegrade(BOOL on);
    BOOL GetViewportsNoDegrade() const { return m_noDegrade; }
    // Sets every viewport's switch, shows it on the status panel and writes
    // it to the ini file at once.
    void SetAdaptiveDegradation(BOOL on);
    // The same without the write, for the value just read from the ini file.
    void ApplyAdaptiveDegradation(BOOL on);
    // The active viewport's switch.
    BOOL GetAdaptiveDegradation() const;

    // ---- timing thread ----
    bool StartTimingThread();
    // Ends the thread and waits for it; nothing when none runs.
    void StopTimingThread();
    // A new interval wakes the thread, so it applies from now on.
    void SetTimingInterval(int milliseconds);
    int GetTimingInterval() const;
    HANDLE GetTimingThread() const { return m_thread; }

  private:
    static DWORD WINAPI TimingThreadProc(void* argument);
    void RunTimingRounds();
    void ShowFrameRates();

    ViewPanel& m_panel;
    int m_nextIndex = 0;
    int m_started = 0;
    BOOL m_noDegrade = FALSE;
    float m_frameRate = kDefaultDegradeFrameRate;
    long m_passStart = 0;
    long m_passDuration = 0;
    long m_passDeadline = 0;
    int m_budget = static_cast<int>(1000.0f / kDefaultDegradeFrameRate);
    volatile LONG m_timingInterval = kTimingIntervalMs;
    HANDLE m_thread = nullptr;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_wakeEvent = nullptr;
};
