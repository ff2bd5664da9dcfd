// The neutral answers of the animation services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/AnimationServices.h>

// Answers the track view, trackbar, time slider, time panel, scene sound and MIDI calls without
// opening a window or keeping a value. Each override runs NEUTRAL_ANSWER() and then returns a
// constant or, for a key search, the time it was given. The class has no data members, so setters
// and getters share nothing and no order of calls is needed. A derived class that overrides a
// setter must therefore override the matching getter too, or the getter keeps its fixed answer.
class NeutralAnimationServices : public AnimationServices {
  public:
    // Defined in the .cpp file, next to the one static instance that Default() hands out.
    ~NeutralAnimationServices() override;

    // ---- track view ----
    void SetTrackViewNoEraseDrawing(int) override { NEUTRAL_ANSWER(); }
    void RefreshTrackViewsForVisibility() override { NEUTRAL_ANSWER(); }
    // The answer is 0 for every window, filter and title; the parameters are unnamed because the
    // body reads none of them.
    int ShowTrackPickDialog(HWND, TrackPickFilter, const char*) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- merge animation ----
    void MergeAnimationCommand() override { NEUTRAL_ANSWER(); }
    // FALSE fits MergeAnimationCommand(), which merges nothing: a caller that asks first does not
    // go on to the command.
    BOOL CanMergeAnimation() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- trackbar ----
    BOOL IsTrackBarVisible() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The flag is dropped, so IsTrackBarVisible() still answers FALSE after
    // SetTrackBarVisible(TRUE).
    void SetTrackBarVisible(BOOL) override { NEUTRAL_ANSWER(); }

    // ---- time slider ----
    void TimeSliderSetTime(TimeValue, BOOL) override { NEUTRAL_ANSWER(); }

    // ---- time panel, time slider and trackbar: windows and layout ----
    TimePanel* NewTimePanel(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        // No panel is made, so a caller must test the result before using it. TimePanelGetWindow()
        // and GetTimePanelWindow() agree with this by answering a null window.
        return nullptr;
    }
    HWND TimePanelGetWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void TimePanelMove(int, int, int, int) override { NEUTRAL_ANSWER(); }
    // The start and end times passed here are not kept; TimeSliderGetStart() and
    // TimeSliderGetEnd() return their constants whatever range was asked for.
    TimeSlider* TimeSliderCreateWindows(HWND, DWORD, TimeValue, TimeValue) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL TimeSliderIsVisible() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Both flags are dropped, and TimeSliderIsVisible() goes on answering FALSE.
    void TimeSliderSetVisible(BOOL, BOOL) override { NEUTRAL_ANSWER(); }
    void TimeSliderMove(int, int, int, int) override { NEUTRAL_ANSWER(); }
    TrackBar* NewTrackBar(HWND, DWORD) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL TrackBarIsVisible() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Zero height goes with a trackbar that is not visible: a layout that subtracts it from 600
    // pixels still has 600 for the rest.
    int TrackBarGetHeight() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void TrackBarMove(int, int, int, int) override { NEUTRAL_ANSWER(); }
    void TrackBarDestroy() override { NEUTRAL_ANSWER(); }
    void ShowDeleteTrackViewDialog(HWND /*owner*/) override { NEUTRAL_ANSWER(); }

    // ---- time panel ----
    int GetPlayModeIndex() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void ApplyPendingPlayModeIndex() override { NEUTRAL_ANSWER(); }
    void SetPlayModeIndex(int /*index*/) override { NEUTRAL_ANSWER(); }
    // Neither the current nor the pending index is stored. SetPendingPlayModeIndex(2) followed by
    // ApplyPendingPlayModeIndex() leaves GetPlayModeIndex() at 0.
    void SetPendingPlayModeIndex(int /*index*/) override { NEUTRAL_ANSWER(); }
    void EnableAnimateButton(BOOL /*enable*/) override { NEUTRAL_ANSWER(); }
    // Stays FALSE after EnableAnimateButton(TRUE), because the two share no state.
    BOOL IsAnimateButtonEnabled() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void UpdateAnimateButton() override { NEUTRAL_ANSWER(); }
    void SetTimePanelButtonState(int /*command*/, int /*state*/) override { NEUTRAL_ANSWER(); }
    void ShowTimeConfigDialog() override { NEUTRAL_ANSWER(); }
    HWND GetTimePanelWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- time slider ----
    void ToggleTimeSliderCapture() override { NEUTRAL_ANSWER(); }
    void TimeSliderDestroy() override { NEUTRAL_ANSWER(); }
    void TimeSliderRefreshAnimateColor() override { NEUTRAL_ANSWER(); }
    void ShowCreateKeyDialog(HWND /*owner*/, TimeValue /*t*/) override { NEUTRAL_ANSWER(); }
    HWND GetTimeSliderWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- scene sound ----
    BOOL HasSceneSound() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Matches HasSceneSound(): with no sound present, none is enabled, and
    // SetSceneSoundEnabled(TRUE) does not change that.
    BOOL GetSceneSoundEnabled() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetSceneSoundEnabled(BOOL /*on*/) override { NEUTRAL_ANSWER(); }

    // ---- MIDI time slider control ----
    void StartMIDITimeSliderControl(HINSTANCE) override { NEUTRAL_ANSWER(); }
    void StopMIDITimeSliderControl() override { NEUTRAL_ANSWER(); }
    void SetMIDIControlEnabled(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    BOOL IsMIDIControlEnabled() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The settings structure is neither read nor filled in, so the caller's values are the same
    // after the call, and the result is 0.
    int ShowMIDISetupDialog(HWND /*parent*/, MIDITimeSliderSettings* /*settings*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void SetMIDISettings(const MIDITimeSliderSettings& /*settings*/) override { NEUTRAL_ANSWER(); }

    // ---- track view layouts and the trackbar: what the main UI shows ----
    ActionTable* CreateTrackViewActionTable() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // A loop from 0 up to this count runs no turns, so such a caller asks for no layout name or
    // open state.
    int GetNumSavedTrackViews() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    const char* GetSavedTrackViewName(int) override
    {
        NEUTRAL_ANSWER();
        // An empty literal instead of null lets a caller read the name as a string for any index,
        // even with a count of 0. It has static storage and must not be freed or written to.
        return "";
    }
    BOOL CanAddSavedTrackView() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // With no saved layouts there can be no closed one, so this agrees with the count of 0.
    BOOL HasClosedSavedTrackView() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL IsSavedTrackViewOpen(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- main window ----
    void DestroyAllTrackViewWindows() override { NEUTRAL_ANSWER(); }
    void EnableAllTrackViewWindows(BOOL /*enable*/) override { NEUTRAL_ANSWER(); }
    void ShowAllTrackViewWindows(int /*showCommand*/) override { NEUTRAL_ANSWER(); }
    void ScrubSceneSound(TimeValue /*from*/, TimeValue /*to*/) override { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    IOResult SaveTrackViewLayouts(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        // IO_OK tells the caller to carry on, although nothing was written; a failure code could
        // end the save of the whole scene.
        return IO_OK;
    }
    // Reads nothing from the stream and still reports success. Any track view data in it is left
    // for the caller to deal with.
    IOResult LoadTrackViewLayouts(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    IOResult SaveTimeConfiguration(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The configuration found in the stream is not applied, so the time answers below are the same
    // before and after a load.
    IOResult LoadTimeConfiguration(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }

    // ---- current time and playback: the time slider, time panel, trackbar and track views ----
    TimeValue TimeSliderGetTime() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    TimeValue TimeSliderGetStart() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The one slider time that is not 0: start and current time are 0 and the end is
    // kDefaultAnimEnd, so a caller sees the default animation range. TimeSliderSetRange() does not
    // move it.
    TimeValue TimeSliderGetEnd() override
    {
        NEUTRAL_ANSWER();
        return kDefaultAnimEnd;
    }
    // The requested time is dropped; TimeSliderGetTime() answers 0 even after a move to time 480.
    void TimeSliderGoToTime(TimeValue /*t*/, int /*snap*/) override { NEUTRAL_ANSWER(); }
    void TimeSliderSetRange(Interval /*range*/) override { NEUTRAL_ANSWER(); }
    void UpdateAllTrackViewRanges() override { NEUTRAL_ANSWER(); }
    void UpdateAllTrackViewTimes() override { NEUTRAL_ANSWER(); }
    void UpdateTimePanelTimeField() override { NEUTRAL_ANSWER(); }
    void UpdatePlayButtonImages() override { NEUTRAL_ANSWER(); }
    // FALSE for every button id, including one that SetTimePanelButtonState() has just been given.
    BOOL GetTimePanelButtonState(int /*id*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void TrackBarRedraw(int /*flag*/) override { NEUTRAL_ANSWER(); }
    TimeValue TrackBarGetKeyTime(TimeValue t, BOOL /*forward*/) override
    {
        NEUTRAL_ANSWER();
        // Handing back the starting time means no other key was found. For t = 480 the answer is
        // 480 both forward and backward, so a caller that steps to the next key stays where it is,
        // and one that loops until the time changes needs its own stop.
        return t;
    }

    // ---- scene open ----
    void ClearAllTrackLists() override { NEUTRAL_ANSWER(); }
    void RebuildAllTrackLists() override { NEUTRAL_ANSWER(); }
    void RescaleKeysForFrameRate(int /*numerator*/, int /*denominator*/) override { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    void ResetTimeConfiguration() override { NEUTRAL_ANSWER(); }
    void ResetTimePanelButtons() override { NEUTRAL_ANSWER(); }
    void ResetTrackViewLayouts() override { NEUTRAL_ANSWER(); }

    // ---- Modify task: track views ----
    void RedrawAllTrackViews(int /*rebuild*/, int /*now*/) override { NEUTRAL_ANSWER(); }

    // ---- application interface: picking tracks ----
    int ShowTrackViewPickDialog(HWND /*parent*/, TrackViewFilter* /*filter*/, const char* /*title*/,
                                DWORD /*unused*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Gives the same 0 as the single pick above, so the filter object is not called and no track
    // is reported as picked.
    int ShowTrackPickMultiDialog(HWND /*parent*/, TrackViewFilter* /*filter*/, const char* /*title*/,
                                 DWORD /*options*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- application internals: track views by name ----
    BOOL OpenTrackViewByName(const char* /*name*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The calls by name answer FALSE for every name, null included, since the name is not read and
    // no view exists to match it.
    BOOL ShowTrackViewByName(const char* /*name*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ZoomSelectedTrackView(const char* /*name*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ZoomOnTrackInTrackView(const char* /*name*/, Animatable* /*parent*/, int /*sub*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL CloseTrackViewByName(const char* /*name*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL SetTrackViewFilter(const char* /*name*/, int /*mask*/, BOOL /*secondWord*/, BOOL /*rebuild*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL ClearTrackViewFilter(const char* /*name*/, int /*mask*/, BOOL /*secondWord*/, BOOL /*rebuild*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // A mask passed to SetTrackViewFilter() is not remembered, and that call's own FALSE already
    // says the filter was not set.
    BOOL TestTrackViewFilter(const char* /*name*/, int /*mask*/, BOOL /*secondWord*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // No view is built on the root or inside the parent window; the caller gets null and has
    // nothing to destroy later.
    ITrackView* CreateEmbeddedTrackView(ReferenceTarget* /*root*/, HWND /*parent*/, DWORD /*style*/, ULONG /*id*/,
                                        DWORD /*flags*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- track views: opening, handles and every open view ----
    HWND OpenTrackViewWindow(ReferenceTarget* /*root*/, HWND /*parent*/, DWORD /*flags*/, int /*option*/,
                             int /*layoutIndex*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Null for every index, so a caller that walks the open views by index until it meets null
    // stops at 0.
    ITrackView* GetTrackViewInterface(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Agrees with OpenTrackViewWindow(), which returns no window that could be looked up here.
    ITrackView* GetTrackViewInterfaceFromWindow(HWND /*window*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void RefreshTrackViewNumberFormats() override { NEUTRAL_ANSWER(); }
    // No suspend count is kept, so calls with TRUE and FALSE need not be paired for this class.
    void SuspendAllTrackListRefresh(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
};
