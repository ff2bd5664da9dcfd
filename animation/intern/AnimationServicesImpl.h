// animation/'s answers to services/AnimationServices.h, every operation of
// the set: the time slider's, the time panel's and the trackbar's
// operations, the time settings, Time Configuration, scene sound, MIDI
// control and the track views (TrackViewServices.cpp).
#pragma once

#include <services/AnimationServices.h>

class AnimationServicesImpl : public AnimationServices {
  public:
    // ---- time slider ----
    void TimeSliderSetTime(TimeValue t, BOOL snap) override;
    void ToggleTimeSliderCapture() override;
    void TimeSliderDestroy() override;
    void TimeSliderRefreshAnimateColor() override;
    // Asks with the last press time as the source.
    void ShowCreateKeyDialog(HWND owner, TimeValue t) override;
    HWND GetTimeSliderWindow() override;

    // ---- time panel, time slider and trackbar: windows and layout ----
    TimeSlider* TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end) override;
    BOOL TimeSliderIsVisible() override;
    void TimeSliderSetVisible(BOOL visible, BOOL persist) override;
    void TimeSliderMove(int x, int y, int width, int height) override;
    TrackBar* NewTrackBar(HWND parent, DWORD style) override;
    BOOL TrackBarIsVisible() override;
    int TrackBarGetHeight() override;
    void TrackBarMove(int x, int y, int width, int height) override;
    void TrackBarDestroy() override;

    // ---- time panel ----
    TimePanel* NewTimePanel(HWND parent, DWORD style) override;
    HWND TimePanelGetWindow() override;
    HWND GetTimePanelWindow() override;
    void TimePanelMove(int x, int y, int width, int height) override;
    // Releases the time panel alone (ShutdownAnimationSubsystem releases
    // every control at exit).
    void TimePanelDestroy();
    int GetPlayModeIndex() override;
    void SetPlayModeIndex(int index) override;
    void SetPendingPlayModeIndex(int index) override;
    void ApplyPendingPlayModeIndex() override;
    void SetTimePanelButtonState(int id, int state) override;
    BOOL GetTimePanelButtonState(int id) override;
    void ResetTimePanelButtons() override;
    void UpdateTimePanelTimeField() override;
    void UpdatePlayButtonImages() override;
    void EnableAnimateButton(BOOL enable) override;
    BOOL IsAnimateButtonEnabled() override;
    void UpdateAnimateButton() override;

    // ---- scene sound: the scene's sound object ----
    BOOL HasSceneSound() override;
    BOOL GetSceneSoundEnabled() override;
    void SetSceneSoundEnabled(BOOL on) override;
    void ScrubSceneSound(TimeValue from, TimeValue to) override;

    // ---- merge animation (MergeAnimation.cpp) ----
    void MergeAnimationCommand() override;
    BOOL CanMergeAnimation() override;

    // ---- MIDI time slider control (under the time slider's parent) ----
    void StartMIDITimeSliderControl(HINSTANCE instance) override;
    void StopMIDITimeSliderControl() override;
    void SetMIDIControlEnabled(BOOL on) override;
    BOOL IsMIDIControlEnabled() override;
    int ShowMIDISetupDialog(HWND parent, MIDITimeSliderSettings* settings) override;
    void SetMIDISettings(const MIDITimeSliderSettings& settings) override;

    // ---- trackbar ----
    BOOL IsTrackBarVisible() override;
    void SetTrackBarVisible(BOOL visible) override;

    // ---- current time and playback: the time slider, time panel, trackbar and track views ----
    TimeValue TimeSliderGetTime() override;
    TimeValue TimeSliderGetStart() override;
    TimeValue TimeSliderGetEnd() override;
    void TimeSliderGoToTime(TimeValue t, int snap) override;
    void TimeSliderSetRange(Interval range) override;
    void TrackBarRedraw(int force) override;
    TimeValue TrackBarGetKeyTime(TimeValue t, BOOL forward) override;

    // ---- time settings: scene files, reset and re-timing ----
    IOResult SaveTimeConfiguration(ISave* isave) override;
    IOResult LoadTimeConfiguration(ILoad* iload) override;
    void ResetTimeConfiguration() override;
    void RescaleKeysForFrameRate(int numerator, int denominator) override;
    // Over the main window.
    void ShowTimeConfigDialog() override;

    // ---- track views (TrackViewServices.cpp, TrackViewActions.cpp) ----
    ActionTable* CreateTrackViewActionTable() override;
    // Dialog 211 of resource module 3, through the modal seam.
    void ShowDeleteTrackViewDialog(HWND owner) override;
    // Dialog 149 of resource module 3 over the scene, through the modal
    // seam: 1 when a track was picked.
    int ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title) override;
    int ShowTrackViewPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused) override;
    // Several tracks; only whether any was picked comes back.
    int ShowTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options) override;
    void SetTrackViewNoEraseDrawing(int on) override;
    void RefreshTrackViewsForVisibility() override;
    int GetNumSavedTrackViews() override;
    const char* GetSavedTrackViewName(int index) override;
    BOOL CanAddSavedTrackView() override;
    BOOL HasClosedSavedTrackView() override;
    BOOL IsSavedTrackViewOpen(int index) override;
    void DestroyAllTrackViewWindows() override;
    void EnableAllTrackViewWindows(BOOL enable) override;
    void ShowAllTrackViewWindows(int showCommand) override;
    void UpdateAllTrackViewRanges() override;
    void UpdateAllTrackViewTimes() override;
    void ClearAllTrackLists() override;
    void RebuildAllTrackLists() override;
    void ResetTrackViewLayouts() override;
    IOResult SaveTrackViewLayouts(ISave* isave) override;
    IOResult LoadTrackViewLayouts(ILoad* iload) override;
    void RedrawAllTrackViews(int keyPanes, int labelPanes) override;
    BOOL OpenTrackViewByName(const char* name) override;
    BOOL ShowTrackViewByName(const char* name) override;
    BOOL ZoomSelectedTrackView(const char* name) override;
    BOOL ZoomOnTrackInTrackView(const char* name, Animatable* parent, int sub) override;
    BOOL CloseTrackViewByName(const char* name) override;
    BOOL SetTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild) override;
    BOOL ClearTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild) override;
    BOOL TestTrackViewFilter(const char* name, int mask, BOOL secondWord) override;
    ITrackView* CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id,
                                        DWORD flags) override;
    HWND OpenTrackViewWindow(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex) override;
    ITrackView* GetTrackViewInterface(int index) override;
    ITrackView* GetTrackViewInterfaceFromWindow(HWND window) override;
    void RefreshTrackViewNumberFormats() override;
    void SuspendAllTrackListRefresh(BOOL on) override;
};
