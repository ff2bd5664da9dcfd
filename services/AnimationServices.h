// What other folders call in the animation controls and track view: a pure
// port, each operation one virtual.  animation/ implements it
// (AnimationServicesImpl, animation/intern/AnimationServicesImpl.h) and app/
// installs it at start-up (InstallAnimationSubsystem).  Before that, and in
// tests, NeutralAnimationServices (services/neutral/) answers; every test
// double derives from it.  The free functions at the end are inline
// forwarders to the installed set.
#pragma once

#include <services/ModeServices.h>
#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

#include <windows.h>

class Animatable;
class ITrackView;
class ReferenceTarget;

// Accepts the animatables a track pick may offer.
using TrackPickFilter = BOOL (*)(Animatable*);

class TimePanel;
class TimeSlider;
class TrackBar;
class TrackViewFilter;

class ActionTable;

// The MIDI time slider control's settings: eleven ints, in this order.
// Type 0 is custom; another type takes the controller numbers and the
// channel shown from that preset (the incoming channel is always
// `channel`).  Controller numbers are 0-127, the channel 0-15.
struct MIDITimeSliderSettings {
    int type;
    int presetName;
    int channel;
    int start;
    int end;
    int stop;
    int play;
    int jog;
    int sensitivity;
    int forward;
    int backward;
};

class AnimationServices {
  public:
    static constexpr const char* kServiceSetName = "animation services";

    virtual ~AnimationServices() = default;

    // ---- track view ----
    // The track view's no-erase drawing option (the /d switch sets 0).
    virtual void SetTrackViewNoEraseDrawing(int) = 0;
    // Refreshes the track lists of the track views that show visible
    // objects only (a node was hidden or unhidden).
    virtual void RefreshTrackViewsForVisibility() = 0;
    // The pick-a-track dialog over the scene; its answer.
    virtual int ShowTrackPickDialog(HWND, TrackPickFilter, const char*) = 0;

    // ---- merge animation ----
    // Merges the animation of a scene file into the selected nodes.
    virtual void MergeAnimationCommand() = 0;
    // True when the selection has a node to merge onto: the one selected
    // node, or the selected node every other selected node descends from.
    virtual BOOL CanMergeAnimation() = 0;

    // ---- trackbar ----
    virtual BOOL IsTrackBarVisible() = 0;
    virtual void SetTrackBarVisible(BOOL) = 0;

    // ---- time slider ----
    // Sets the current time, snapped to a frame when asked.
    virtual void TimeSliderSetTime(TimeValue, BOOL) = 0;

    // ---- time panel, time slider and trackbar: windows and layout ----
    // Each maker answers null when it made nothing.
    virtual TimePanel* NewTimePanel(HWND, DWORD) = 0;
    virtual HWND TimePanelGetWindow() = 0;
    virtual void TimePanelMove(int, int, int, int) = 0;
    // The time slider on the parent window with its style and the
    // animation range in ticks.
    virtual TimeSlider* TimeSliderCreateWindows(HWND, DWORD, TimeValue, TimeValue) = 0;
    virtual BOOL TimeSliderIsVisible() = 0;
    // Shows or hides the slider; with the second flag the main layout is
    // redone.
    virtual void TimeSliderSetVisible(BOOL, BOOL) = 0;
    virtual void TimeSliderMove(int, int, int, int) = 0;
    virtual TrackBar* NewTrackBar(HWND, DWORD) = 0;
    virtual BOOL TrackBarIsVisible() = 0;
    // The trackbar's own height in pixels.
    virtual int TrackBarGetHeight() = 0;
    virtual void TrackBarMove(int, int, int, int) = 0;
    // Destroys the trackbar (its window and its registrations).
    virtual void TrackBarDestroy() = 0;
    virtual void ShowDeleteTrackViewDialog(HWND owner) = 0;

    // ---- time panel ----
    // The play button's flyout entry, and restoring the one remembered during playback.
    virtual int GetPlayModeIndex() = 0;
    virtual void ApplyPendingPlayModeIndex() = 0;
    virtual void SetPlayModeIndex(int index) = 0;
    // Remembers an entry to restore after a playback that switched the flyout.
    virtual void SetPendingPlayModeIndex(int index) = 0;
    // The Animate button's enabled state, and its repaint after a set-key
    // mode change.
    virtual void EnableAnimateButton(BOOL enable) = 0;
    virtual BOOL IsAnimateButtonEnabled() = 0;
    virtual void UpdateAnimateButton() = 0;
    // Redraws a time panel button for a state (50024 Animate, 50021 Play).
    virtual void SetTimePanelButtonState(int command, int state) = 0;
    virtual void ShowTimeConfigDialog() = 0;
    // The time panel's window; null while there is none.
    virtual HWND GetTimePanelWindow() = 0;

    // ---- time slider ----
    virtual void ToggleTimeSliderCapture() = 0;
    // Unhooks the time slider at shutdown (its windows went with the main
    // window).
    virtual void TimeSliderDestroy() = 0;
    // Animate or set-key mode changed: the slider repaints in its colour.
    virtual void TimeSliderRefreshAnimateColor() = 0;
    virtual void ShowCreateKeyDialog(HWND owner, TimeValue t) = 0;
    // The time slider's window; null while there is none.
    virtual HWND GetTimeSliderWindow() = 0;

    // ---- scene sound ----
    // The scene's sound object: whether there is one and its enabled state.
    virtual BOOL HasSceneSound() = 0;
    virtual BOOL GetSceneSoundEnabled() = 0;
    virtual void SetSceneSoundEnabled(BOOL on) = 0;

    // ---- MIDI time slider control ----
    // MIDI input driving the time slider: started when the slider makes its
    // windows, stopped when it goes.
    virtual void StartMIDITimeSliderControl(HINSTANCE) = 0;
    virtual void StopMIDITimeSliderControl() = 0;
    // The preferences' switch, setup dialog and settings: the switch opens
    // or closes MIDI input and is kept in the ini; the dialog edits the
    // caller's copy of the live settings (answers 1 for OK); new settings
    // are kept in the ini.
    virtual void SetMIDIControlEnabled(BOOL on) = 0;
    virtual BOOL IsMIDIControlEnabled() = 0;
    virtual int ShowMIDISetupDialog(HWND parent, MIDITimeSliderSettings* settings) = 0;
    virtual void SetMIDISettings(const MIDITimeSliderSettings& settings) = 0;

    // ---- track view layouts and the trackbar: what the main UI shows ----
    // A new track view action table (table 1, context 1); null until the
    // track view exists.  The caller registers and owns it.
    virtual ActionTable* CreateTrackViewActionTable() = 0;
    // The saved track view layouts: their number and names.
    virtual int GetNumSavedTrackViews() = 0;
    virtual const char* GetSavedTrackViewName(int) = 0;
    // Whether another track view can be opened, and whether a closed saved
    // one exists.
    virtual BOOL CanAddSavedTrackView() = 0;
    virtual BOOL HasClosedSavedTrackView() = 0;
    // Whether saved track view `index` is open now.
    virtual BOOL IsSavedTrackViewOpen(int index) = 0;
    // ---- main window ----
    virtual void DestroyAllTrackViewWindows() = 0;
    virtual void EnableAllTrackViewWindows(BOOL enable) = 0;
    // ShowWindow with the command (SW_HIDE, SW_SHOW) on every track view
    // pop-up window; the status panel hides them around long jobs.
    virtual void ShowAllTrackViewWindows(int showCommand) = 0;
    // The scene's sound object plays the range of a backward scrub.
    virtual void ScrubSceneSound(TimeValue from, TimeValue to) = 0;

    // ---- scene file configuration ----
    // The saved track view layouts, inside Config chunk 0x20A0.
    virtual IOResult SaveTrackViewLayouts(ISave* isave) = 0;
    // The saved track view layouts, from Config chunk 0x20A0.
    virtual IOResult LoadTrackViewLayouts(ILoad* iload) = 0;
    // The time configuration, inside Config chunk 0x20B0.
    virtual IOResult SaveTimeConfiguration(ISave* isave) = 0;
    // The time configuration, from Config chunk 0x20B0.
    virtual IOResult LoadTimeConfiguration(ILoad* iload) = 0;

    // ---- current time and playback: the time slider, time panel, trackbar and track views ----
    // The time slider's current time, start and end of the range; without a slider 0, 0 and 16000.
    virtual TimeValue TimeSliderGetTime() = 0;
    virtual TimeValue TimeSliderGetStart() = 0;
    virtual TimeValue TimeSliderGetEnd() = 0;
    // Moves the time slider to a time (its set-time, snapped to a frame when asked).
    virtual void TimeSliderGoToTime(TimeValue t, int snap) = 0;
    // Sets the animation range and clamps the current time into it.
    virtual void TimeSliderSetRange(Interval range) = 0;
    // Redraws the open track views after the range changed, and moves their time cursors.
    virtual void UpdateAllTrackViewRanges() = 0;
    virtual void UpdateAllTrackViewTimes() = 0;
    // The time panel's time field shows the current time.
    virtual void UpdateTimePanelTimeField() = 0;
    // The play button's images follow the playback state and speed.
    virtual void UpdatePlayButtonImages() = 0;
    // Pressed state of a time panel button (50021 play, 50024 Animate, 60006 key mode).
    virtual BOOL GetTimePanelButtonState(int id) = 0;
    // The trackbar redraws; its next (forward) or previous key time from a time, the time itself when there is none.
    virtual void TrackBarRedraw(int flag) = 0;
    virtual TimeValue TrackBarGetKeyTime(TimeValue t, BOOL forward) = 0;

    // ---- scene open ----
    // Empties and rebuilds the track lists of the track views.
    virtual void ClearAllTrackLists() = 0;
    virtual void RebuildAllTrackLists() = 0;
    // Multiplies every key time by numerator / denominator (a file stored at
    // another tick rate).
    virtual void RescaleKeysForFrameRate(int numerator, int denominator) = 0;

    // ---- scene reset ----
    // 30 frames per second, range 0 to 16000 ticks, time 0.
    virtual void ResetTimeConfiguration() = 0;
    virtual void ResetTimePanelButtons() = 0;
    virtual void ResetTrackViewLayouts() = 0;

    // ---- Modify task: track views ----
    // Tells every open track view to redraw (`rebuild`: its rows too).
    virtual void RedrawAllTrackViews(int rebuild, int now) = 0;
    // ---- application interface: picking tracks ----
    // The pick-a-track dialog over the scene's tracks that the filter accepts;
    // the choice.
    virtual int ShowTrackViewPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused) = 0;
    // The same allowing several tracks.
    virtual int ShowTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options) = 0;

    // ---- application internals: track views by name ----
    // Opens the view of that name: an open one comes to the front, a saved
    // closed one opens, an unknown name opens a new view under that name;
    // false when no window could be opened.
    virtual BOOL OpenTrackViewByName(const char* name) = 0;
    // Shows an open view and gives it the focus (true); a saved closed one
    // is opened and answers false.
    virtual BOOL ShowTrackViewByName(const char* name) = 0;
    virtual BOOL ZoomSelectedTrackView(const char* name) = 0;
    // Zooms the view on the sub-animatable `sub` of `parent`.
    virtual BOOL ZoomOnTrackInTrackView(const char* name, Animatable* parent, int sub) = 0;
    // Closes the view's window unless the view keeps itself open.
    virtual BOOL CloseTrackViewByName(const char* name) = 0;
    // Sets, clears or tests the mask's bits in the view's first filter word
    // (the second with `secondWord`); setting and clearing rebuild the
    // track list when asked.
    virtual BOOL SetTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild) = 0;
    virtual BOOL ClearTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild) = 0;
    virtual BOOL TestTrackViewFilter(const char* name, int mask, BOOL secondWord) = 0;
    // A track view inside another window, owned by the caller (deleting
    // the handle closes it); null when none can be made.  `style` carries
    // the view's construction flags (0x1 viewport button, 0x2 no frame of
    // its own, 0x4 shows its name, 0x8 secondary), `id` the value sent to
    // the parent on activation, and `flags` the saved layout to use (-2 a
    // default of its own, 0 a new saved layout, n saved layout n).
    virtual ITrackView* CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id,
                                                DWORD flags) = 0;

    // ---- track views: opening, handles and every open view ----
    // A floating track view over `root`; its frame window, null when none
    // can open (batch mode, every slot taken, no saved layout left).
    // `layoutIndex`: -1 the last closed saved layout, 0 a new one, n saved
    // layout n.
    virtual HWND OpenTrackViewWindow(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex) = 0;
    // The handle of the open view showing saved layout `index`; null when
    // it is not open.  The view keeps the handle.
    virtual ITrackView* GetTrackViewInterface(int index) = 0;
    // The handle of the view in a track view or frame window; null for any
    // other window.  The view keeps the handle.
    virtual ITrackView* GetTrackViewInterfaceFromWindow(HWND window) = 0;
    // The number formats changed: every open view rewrites its fields.
    virtual void RefreshTrackViewNumberFormats() = 0;
    // While on, scene changes leave every open view's rows as they are.
    virtual void SuspendAllTrackListRefresh(BOOL on) = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> AnimationServices& ServiceSet<AnimationServices>::Default();

inline AnimationServices& GetAnimationServices()
{
    return ServiceSet<AnimationServices>::Get();
}

inline void InstallAnimationServices(AnimationServices* services)
{
    ServiceSet<AnimationServices>::Install(services);
}

// clang-format off
// ---- track view ----
inline void SetTrackViewNoEraseDrawing(int noErase) { GetAnimationServices().SetTrackViewNoEraseDrawing(noErase); }
inline void RefreshTrackViewsForVisibility() { GetAnimationServices().RefreshTrackViewsForVisibility(); }
inline int ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title) { return GetAnimationServices().ShowTrackPickDialog(parent, filter, title); }

// ---- merge animation ----
inline void MergeAnimationCommand() { GetAnimationServices().MergeAnimationCommand(); }
inline BOOL CanMergeAnimation() { return GetAnimationServices().CanMergeAnimation(); }

// ---- trackbar ----
inline BOOL IsTrackBarVisible() { return GetAnimationServices().IsTrackBarVisible(); }
inline void SetTrackBarVisible(BOOL visible) { GetAnimationServices().SetTrackBarVisible(visible); }

// ---- time slider ----
inline void TimeSliderSetTime(TimeValue t, BOOL snap) { GetAnimationServices().TimeSliderSetTime(t, snap); }

// ---- time panel, time slider and trackbar: windows and layout ----
inline TimePanel* NewTimePanel(HWND parent, DWORD style) { return GetAnimationServices().NewTimePanel(parent, style); }
inline HWND TimePanelGetWindow() { return GetAnimationServices().TimePanelGetWindow(); }
inline void TimePanelMove(int x, int y, int width, int height) { GetAnimationServices().TimePanelMove(x, y, width, height); }
inline TimeSlider* TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end) { return GetAnimationServices().TimeSliderCreateWindows(parent, style, start, end); }
inline BOOL TimeSliderIsVisible() { return GetAnimationServices().TimeSliderIsVisible(); }
inline void TimeSliderSetVisible(BOOL visible, BOOL redoLayout) { GetAnimationServices().TimeSliderSetVisible(visible, redoLayout); }
inline void TimeSliderMove(int x, int y, int width, int height) { GetAnimationServices().TimeSliderMove(x, y, width, height); }
inline TrackBar* NewTrackBar(HWND parent, DWORD style) { return GetAnimationServices().NewTrackBar(parent, style); }
inline BOOL TrackBarIsVisible() { return GetAnimationServices().TrackBarIsVisible(); }
inline int TrackBarGetHeight() { return GetAnimationServices().TrackBarGetHeight(); }
inline void TrackBarMove(int x, int y, int width, int height) { GetAnimationServices().TrackBarMove(x, y, width, height); }
inline void TrackBarDestroy() { GetAnimationServices().TrackBarDestroy(); }
inline void ShowDeleteTrackViewDialog(HWND owner) { GetAnimationServices().ShowDeleteTrackViewDialog(owner); }

// ---- time panel ----
inline int GetPlayModeIndex() { return GetAnimationServices().GetPlayModeIndex(); }
inline void ApplyPendingPlayModeIndex() { GetAnimationServices().ApplyPendingPlayModeIndex(); }
inline void SetPlayModeIndex(int index) { GetAnimationServices().SetPlayModeIndex(index); }
inline void SetPendingPlayModeIndex(int index) { GetAnimationServices().SetPendingPlayModeIndex(index); }
inline void EnableAnimateButton(BOOL enable) { GetAnimationServices().EnableAnimateButton(enable); }
inline BOOL IsAnimateButtonEnabled() { return GetAnimationServices().IsAnimateButtonEnabled(); }
inline void UpdateAnimateButton() { GetAnimationServices().UpdateAnimateButton(); }
inline void SetTimePanelButtonState(int command, int state) { GetAnimationServices().SetTimePanelButtonState(command, state); }
inline void ShowTimeConfigDialog() { GetAnimationServices().ShowTimeConfigDialog(); }
inline HWND GetTimePanelWindow() { return GetAnimationServices().GetTimePanelWindow(); }

// ---- time slider ----
inline void ToggleTimeSliderCapture() { GetAnimationServices().ToggleTimeSliderCapture(); }
inline void TimeSliderDestroy() { GetAnimationServices().TimeSliderDestroy(); }
inline void TimeSliderRefreshAnimateColor() { GetAnimationServices().TimeSliderRefreshAnimateColor(); }
inline void ShowCreateKeyDialog(HWND owner, TimeValue t) { GetAnimationServices().ShowCreateKeyDialog(owner, t); }
inline HWND GetTimeSliderWindow() { return GetAnimationServices().GetTimeSliderWindow(); }

// ---- scene sound ----
inline BOOL HasSceneSound() { return GetAnimationServices().HasSceneSound(); }
inline BOOL GetSceneSoundEnabled() { return GetAnimationServices().GetSceneSoundEnabled(); }
inline void SetSceneSoundEnabled(BOOL on) { GetAnimationServices().SetSceneSoundEnabled(on); }

// ---- MIDI time slider control ----
inline void StartMIDITimeSliderControl(HINSTANCE instance) { GetAnimationServices().StartMIDITimeSliderControl(instance); }
inline void StopMIDITimeSliderControl() { GetAnimationServices().StopMIDITimeSliderControl(); }
inline void SetMIDIControlEnabled(BOOL on) { GetAnimationServices().SetMIDIControlEnabled(on); }
inline BOOL IsMIDIControlEnabled() { return GetAnimationServices().IsMIDIControlEnabled(); }
inline int ShowMIDISetupDialog(HWND parent, MIDITimeSliderSettings* settings) { return GetAnimationServices().ShowMIDISetupDialog(parent, settings); }
inline void SetMIDISettings(const MIDITimeSliderSettings& settings) { GetAnimationServices().SetMIDISettings(settings); }

// ---- track view layouts and the trackbar: what the main UI shows ----
inline ActionTable* CreateTrackViewActionTable() { return GetAnimationServices().CreateTrackViewActionTable(); }
inline int GetNumSavedTrackViews() { return GetAnimationServices().GetNumSavedTrackViews(); }
inline const char* GetSavedTrackViewName(int index) { return GetAnimationServices().GetSavedTrackViewName(index); }
inline BOOL CanAddSavedTrackView() { return GetAnimationServices().CanAddSavedTrackView(); }
inline BOOL HasClosedSavedTrackView() { return GetAnimationServices().HasClosedSavedTrackView(); }
inline BOOL IsSavedTrackViewOpen(int index) { return GetAnimationServices().IsSavedTrackViewOpen(index); }

// ---- main window ----
inline void DestroyAllTrackViewWindows() { GetAnimationServices().DestroyAllTrackViewWindows(); }
inline void EnableAllTrackViewWindows(BOOL enable) { GetAnimationServices().EnableAllTrackViewWindows(enable); }
inline void ShowAllTrackViewWindows(int showCommand) { GetAnimationServices().ShowAllTrackViewWindows(showCommand); }
inline void ScrubSceneSound(TimeValue from, TimeValue to) { GetAnimationServices().ScrubSceneSound(from, to); }

// ---- scene file configuration ----
inline IOResult SaveTrackViewLayouts(ISave* isave) { return GetAnimationServices().SaveTrackViewLayouts(isave); }
inline IOResult LoadTrackViewLayouts(ILoad* iload) { return GetAnimationServices().LoadTrackViewLayouts(iload); }
inline IOResult SaveTimeConfiguration(ISave* isave) { return GetAnimationServices().SaveTimeConfiguration(isave); }
inline IOResult LoadTimeConfiguration(ILoad* iload) { return GetAnimationServices().LoadTimeConfiguration(iload); }

// ---- current time and playback: the time slider, time panel, trackbar and track views ----
inline TimeValue TimeSliderGetTime() { return GetAnimationServices().TimeSliderGetTime(); }
inline TimeValue TimeSliderGetStart() { return GetAnimationServices().TimeSliderGetStart(); }
inline TimeValue TimeSliderGetEnd() { return GetAnimationServices().TimeSliderGetEnd(); }
inline void TimeSliderGoToTime(TimeValue t, int snap) { GetAnimationServices().TimeSliderGoToTime(t, snap); }
inline void TimeSliderSetRange(Interval range) { GetAnimationServices().TimeSliderSetRange(range); }
inline void UpdateAllTrackViewRanges() { GetAnimationServices().UpdateAllTrackViewRanges(); }
inline void UpdateAllTrackViewTimes() { GetAnimationServices().UpdateAllTrackViewTimes(); }
inline void UpdateTimePanelTimeField() { GetAnimationServices().UpdateTimePanelTimeField(); }
inline void UpdatePlayButtonImages() { GetAnimationServices().UpdatePlayButtonImages(); }
inline BOOL GetTimePanelButtonState(int id) { return GetAnimationServices().GetTimePanelButtonState(id); }
inline void TrackBarRedraw(int flag) { GetAnimationServices().TrackBarRedraw(flag); }
inline TimeValue TrackBarGetKeyTime(TimeValue t, BOOL forward) { return GetAnimationServices().TrackBarGetKeyTime(t, forward); }

// ---- scene open ----
inline void ClearAllTrackLists() { GetAnimationServices().ClearAllTrackLists(); }
inline void RebuildAllTrackLists() { GetAnimationServices().RebuildAllTrackLists(); }
inline void RescaleKeysForFrameRate(int numerator, int denominator) { GetAnimationServices().RescaleKeysForFrameRate(numerator, denominator); }

// ---- scene reset ----
inline void ResetTimeConfiguration() { GetAnimationServices().ResetTimeConfiguration(); }
inline void ResetTimePanelButtons() { GetAnimationServices().ResetTimePanelButtons(); }
inline void ResetTrackViewLayouts() { GetAnimationServices().ResetTrackViewLayouts(); }

// ---- Modify task: track views ----
inline void RedrawAllTrackViews(int rebuild, int now) { GetAnimationServices().RedrawAllTrackViews(rebuild, now); }

// ---- application interface: picking tracks ----
inline int ShowTrackViewPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused) { return GetAnimationServices().ShowTrackViewPickDialog(parent, filter, title, unused); }
inline int ShowTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options) { return GetAnimationServices().ShowTrackPickMultiDialog(parent, filter, title, options); }

// ---- track views: opening, handles and every open view ----
inline ITrackView* CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id, DWORD flags) { return GetAnimationServices().CreateEmbeddedTrackView(root, parent, style, id, flags); }
inline HWND OpenTrackViewWindow(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex) { return GetAnimationServices().OpenTrackViewWindow(root, parent, flags, option, layoutIndex); }
inline ITrackView* GetTrackViewInterface(int index) { return GetAnimationServices().GetTrackViewInterface(index); }
inline ITrackView* GetTrackViewInterfaceFromWindow(HWND window) { return GetAnimationServices().GetTrackViewInterfaceFromWindow(window); }
inline void RefreshTrackViewNumberFormats() { GetAnimationServices().RefreshTrackViewNumberFormats(); }
inline void SuspendAllTrackListRefresh(BOOL on) { GetAnimationServices().SuspendAllTrackListRefresh(on); }

// Holds the open track views' rows for its lifetime.
class TrackListRefreshSuspension {
  public:
    TrackListRefreshSuspension() { SuspendAllTrackListRefresh(TRUE); }
    ~TrackListRefreshSuspension() { SuspendAllTrackListRefresh(FALSE); }
    TrackListRefreshSuspension(const TrackListRefreshSuspension&) = delete;
    TrackListRefreshSuspension& operator=(const TrackListRefreshSuspension&) = delete;
};
// clang-format on
