/*
 * Runs one redraw pass over the panel's viewports, reports its frame rates and keeps the
 * degradation switches and the timing thread. StartRedrawTimer resets the cursor and sets the
 * deadline, NextViewportToRedraw is called until it answers null, and EndRedrawTimer measures the
 * pass. Beside this a thread waits on two events and raises the abort mark when an interval runs
 * out. The panel's side and the thread share the interval, which is read and written through
 * interlocked calls.
 */
#include <viewport/RedrawPass.h>

#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <cstdio>

namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;
// A viewport time this short (seconds) shows no rate: it was not measured.
constexpr float kShortestViewportTime = 0.0001f;
// A pass shorter than this (seconds) leaves the overall rate as it was.
constexpr float kShortestPassTime = 0.01f;
constexpr int kRateTextMax = 32;
constexpr const char* kRateFormat = "%5.2f";
// The configuration manager's write type (accepted and ignored).
constexpr int kConfigWriteType = 1;

// The array reference keeps the buffer's size known to sizeof. Callers first check the time
// against a shortest value, which keeps zero out of the division; 0.04 seconds reads 25.00.
void FormatRate(float seconds, char (&text)[kRateTextMax])
{
    snprintf(text, sizeof text, kRateFormat, 1.0f / seconds);
}

} // namespace

RedrawPass::~RedrawPass()
{
    // The thread works on this object through a plain pointer, so it has to end before the members
    // go.
    StopTimingThread();
}

// ---- one pass ----

void RedrawPass::StartRedrawTimer()
{
    m_nextIndex = 0;
    m_started = 0;
    m_passStart = ViewportRedrawClock();
    // At the default 5 frames per second the budget is 200 ms, so a pass started at clock 10000
    // has its deadline at 10200.
    m_passDeadline = m_passStart + m_budget;
    SetRedrawPassDeadline(m_passDeadline);
    SetRedrawAbortState(0);
    StatusSetInterruptPollState(0);
}

Viewport* RedrawPass::NextViewportToRedraw()
{
    // Asked before every viewport, so an interrupt ends the pass between two viewports.
    if (CheckForInterrupt())
        return nullptr;
    const int shown = m_panel.GetNumViewports();
    if (!m_started) {
        m_started = 1;
        const int active = m_panel.GetActiveViewportIndex();
        // The cursor stays at 0 here: the later calls walk all indices and pass over the active
        // viewport.
        if (active >= 0)
            return m_panel.GetViewport(active);
        for (; m_nextIndex < shown; ++m_nextIndex) {
            Viewport* vp = m_panel.GetViewport(m_nextIndex);
            if (vp && vp->enabled) {
                // The return skips the loop's own increment; without this step the next call could
                // answer the same viewport again.
                ++m_nextIndex;
                return vp;
            }
        }
        return nullptr;
    }
    for (; m_nextIndex < shown; ++m_nextIndex) {
        Viewport* vp = m_panel.GetViewport(m_nextIndex);
        if (vp && vp->enabled && !vp->active) {
            ++m_nextIndex;
            return vp;
        }
    }
    return nullptr;
}

void RedrawPass::EndRedrawTimer()
{
    m_passDuration = ViewportRedrawClock() - m_passStart;
    if (StatusIsFPSReadoutOn())
        ShowFrameRates();
}

void RedrawPass::ShowFrameRates()
{
    const bool realTimePlayback = CmdIsAnimPlaying() && CmdGetRealTimePlayback();
    char text[kRateTextMax];
    const int shown = m_panel.GetNumViewports();
    for (int i = 0; i < shown; ++i) {
        const Viewport* vp = m_panel.GetViewport(i);
        if (!vp)
            continue;
        if (!vp->enabled || realTimePlayback) {
            StatusSetViewportFPSField(i, "");
            continue;
        }
        // The level indexes redrawTimes, so a value outside the table is passed over and the field
        // keeps its text.
        if (vp->currentLevel < 0 || vp->currentLevel >= kDisplayLevelCount)
            continue;
        const float seconds = static_cast<float>(vp->redrawTimes[vp->currentLevel]) / kMillisecondsPerSecond;
        if (seconds > kShortestViewportTime) {
            FormatRate(seconds, text);
            StatusSetViewportFPSField(i, text);
        }
    }
    if (realTimePlayback)
        return;
    const float seconds = static_cast<float>(m_passDuration) / kMillisecondsPerSecond;
    if (seconds >= kShortestPassTime) {
        FormatRate(seconds, text);
        StatusSetFPSField(text);
    }
}

// ---- budget and degradation switches ----

int RedrawPass::SetDegradeFrameRate(float framesPerSecond)
{
    // The negated test also catches a rate that is not a number.
    if (!(framesPerSecond >= kMinDegradeFrameRate))
        framesPerSecond = kMinDegradeFrameRate;
    m_frameRate = framesPerSecond;
    // The cast drops the fraction: 30 frames per second gives 33 ms. The lower limit of 0.01 gives
    // 100000 ms and keeps zero out of the division.
    m_budget = static_cast<int>(kMillisecondsPerSecond / framesPerSecond);
    return m_budget;
}

void RedrawPass::SetViewportsNoDegrade(BOOL on)
{
    m_noDegrade = on;
    // Goes over all slots, not just the shown viewports, so one that is shown later already has
    // the switch.
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (Viewport* vp = m_panel.GetViewport(i))
            vp->forceDepthBuffer = on;
    }
}

void RedrawPass::ApplyAdaptiveDegradation(BOOL on)
{
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (Viewport* vp = m_panel.GetViewport(i))
            vp->degradationOn = on;
    }
    // The button shows the opposite of the switch: it is checked while degradation is off.
    StatusSetButtonCheck(kAdaptiveDegradationButton, on == 0);
}

void RedrawPass::SetAdaptiveDegradation(BOOL on)
{
    // The switch takes effect before the write, so a failed write costs only the stored setting
    // and leaves a debug message.
    ApplyAdaptiveDegradation(on);
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPerformanceSectionString));
    if (!config->putInt(getResMgr()->getString(kAdaptiveDegradationKeyString), on, kConfigWriteType))
        DebugPrint("viewport panel: the adaptive degradation switch could not be written to the ini file\n");
}

BOOL RedrawPass::GetAdaptiveDegradation() const
{
    const Viewport* vp = m_panel.GetActiveViewport();
    return vp && vp->degradationOn;
}

// ---- timing thread ----

bool RedrawPass::StartTimingThread()
{
    if (m_thread)
        return true;
    // The stop event is manual-reset and stays set once raised; the wake event is auto-reset, so
    // one wait uses it up.
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (m_stopEvent && m_wakeEvent)
        m_thread = CreateThread(nullptr, 0, TimingThreadProc, this, 0, nullptr);
    if (m_thread)
        return true;
    DebugPrint("viewport panel: the timing thread could not be started\n");
    // Closes whichever event was created and nulls the handles, so a later start begins from
    // nothing.
    StopTimingThread();
    return false;
}

void RedrawPass::StopTimingThread()
{
    if (m_thread) {
        // The order matters: signal, wait for the end, and only then close the events the thread
        // waits on. The wait has no limit, so calling this from the timing thread itself would
        // hang.
        SetEvent(m_stopEvent);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    for (HANDLE* event : {&m_stopEvent, &m_wakeEvent}) {
        if (*event)
            CloseHandle(*event);
        *event = nullptr;
    }
}

void RedrawPass::SetTimingInterval(int milliseconds)
{
    // A negative interval becomes 0, which turns the mark off. The value is stored before the
    // event is set, so the woken thread reads the new one.
    InterlockedExchange(&m_timingInterval, milliseconds < 0 ? 0 : milliseconds);
    if (m_wakeEvent)
        SetEvent(m_wakeEvent);
}

int RedrawPass::GetTimingInterval() const
{
    // Exchanging 0 for 0 leaves the value as it is and serves as an atomic read; the call needs a
    // non-const pointer even so.
    return static_cast<int>(InterlockedCompareExchange(const_cast<volatile LONG*>(&m_timingInterval), 0, 0));
}

DWORD WINAPI RedrawPass::TimingThreadProc(void* argument)
{
    static_cast<RedrawPass*>(argument)->RunTimingRounds();
    return 0;
}

void RedrawPass::RunTimingRounds()
{
    // The stop event comes first because the wait reports the lowest signalled index: with both
    // set, the thread ends.
    const HANDLE events[] = {m_stopEvent, m_wakeEvent};
    for (;;) {
        const int interval = GetTimingInterval();
        // With the interval at 0 the mark is lowered in each round, which also clears one raised
        // before the interval was switched off.
        if (!interval)
            SetRedrawAbortState(0);
        const DWORD woke = WaitForMultipleObjects(2, events, FALSE, interval ? interval : kTimingIdleRoundMs);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
            return;
        // A wake-up only re-reads the interval; the flag waits a full one.
        if (woke == WAIT_TIMEOUT && interval)
            SetRedrawAbortState(1);
    }
}
