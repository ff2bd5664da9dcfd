// What other folders call in the animation controls and track view.  Until
// animation/ has its own code, every call goes to a replaceable service set:
// the installed one when there is one, else a neutral set that does nothing.
// Tests install recording doubles.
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
    virtual void SetTrackViewNoEraseDrawing(int) { NEUTRAL_ANSWER(); }
    // Refreshes the track lists of the track views that show visible
    // objects only (a node was hidden or unhidden).
    virtual void RefreshTrackViewsForVisibility() { NEUTRAL_ANSWER(); }
    // The pick-a-track dialog over the scene; its answer.
    virtual int ShowTrackPickDialog(HWND, TrackPickFilter, const char*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- merge animation ----
    // Merges the animation of a scene file into the selected nodes.
    virtual void MergeAnimationCommand() { NEUTRAL_ANSWER(); }
    // True when the selection has a node to merge onto: the one selected
    // node, or the selected node every other selected node descends from.
    virtual BOOL CanMergeAnimation()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- trackbar ----
    virtual BOOL IsTrackBarVisible()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetTrackBarVisible(BOOL) { NEUTRAL_ANSWER(); }

    // ---- time slider ----
    // Sets the current time, snapped to a frame when asked.
    virtual void TimeSliderSetTime(TimeValue, BOOL) { NEUTRAL_ANSWER(); }

    // ---- time panel, time slider and trackbar: windows and layout ----
    // Each maker answers null when it made nothing.
    virtual TimePanel* NewTimePanel(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual HWND TimePanelGetWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void TimePanelMove(int, int, int, int) { NEUTRAL_ANSWER(); }
    // The time slider on the parent window with its style and the
    // animation range in ticks.
    virtual TimeSlider* TimeSliderCreateWindows(HWND, DWORD, TimeValue, TimeValue)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual BOOL TimeSliderIsVisible()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Shows or hides the slider; with the second flag the main layout is
    // redone.
    virtual void TimeSliderSetVisible(BOOL, BOOL) { NEUTRAL_ANSWER(); }
    virtual void TimeSliderMove(int, int, int, int) { NEUTRAL_ANSWER(); }
    virtual TrackBar* NewTrackBar(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual BOOL TrackBarIsVisible()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The trackbar's own height in pixels.
    virtual int TrackBarGetHeight()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void TrackBarMove(int, int, int, int) { NEUTRAL_ANSWER(); }
    // Destroys the trackbar (its window and its registrations).
    virtual void TrackBarDestroy() { NEUTRAL_ANSWER(); }
    virtual void ShowDeleteTrackViewDialog(HWND /*owner*/) { NEUTRAL_ANSWER(); }

    // ---- time panel ----
    // The play button's flyout entry, and restoring the one remembered during playback.
    virtual int GetPlayModeIndex()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void ApplyPendingPlayModeIndex() { NEUTRAL_ANSWER(); }
    virtual void SetPlayModeIndex(int /*index*/) { NEUTRAL_ANSWER(); }
    // Remembers an entry to restore after a playback that switched the flyout.
    virtual void SetPendingPlayModeIndex(int /*index*/) { NEUTRAL_ANSWER(); }
    // Releases the time panel's controls and notifications (at shutdown).
    virtual void TimePanelDestroy() { NEUTRAL_ANSWER(); }
    // The Animate button's enabled state, and its repaint after a set-key
    // mode change.
    virtual void EnableAnimateButton(BOOL /*enable*/) { NEUTRAL_ANSWER(); }
    virtual BOOL IsAnimateButtonEnabled()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void UpdateAnimateButton() { NEUTRAL_ANSWER(); }
    // Redraws a time panel button for a state (50024 Animate, 50021 Play).
    virtual void SetTimePanelButtonState(int /*command*/, int /*state*/) { NEUTRAL_ANSWER(); }
    virtual void ShowTimeConfigDialog() { NEUTRAL_ANSWER(); }
    // The time panel's window; null while there is none.
    virtual HWND GetTimePanelWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- time slider ----
    virtual void ToggleTimeSliderCapture() { NEUTRAL_ANSWER(); }
    // Unhooks the time slider at shutdown (its windows went with the main
    // window).
    virtual void TimeSliderDestroy() { NEUTRAL_ANSWER(); }
    // Animate or set-key mode changed: the slider repaints in its colour.
    virtual void TimeSliderRefreshAnimateColor() { NEUTRAL_ANSWER(); }
    virtual void ShowCreateKeyDialog(HWND /*owner*/, TimeValue /*t*/) { NEUTRAL_ANSWER(); }
    // The time slider's window; null while there is none.
    virtual HWND GetTimeSliderWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- scene sound ----
    // The scene's sound object: whether there is one and its enabled state.
    virtual BOOL HasSceneSound()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL GetSceneSoundEnabled()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetSceneSoundEnabled(BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- MIDI time slider control ----
    // MIDI input driving the time slider: started when the slider makes its
    // windows, stopped when it goes.
    virtual void StartMIDITimeSliderControl(HINSTANCE) { NEUTRAL_ANSWER(); }
    virtual void StopMIDITimeSliderControl() { NEUTRAL_ANSWER(); }
    // The preferences' switch, setup dialog and settings: the switch opens
    // or closes MIDI input and is kept in the ini; the dialog edits the
    // caller's copy of the live settings (answers 1 for OK); new settings
    // are kept in the ini.
    virtual void SetMIDIControlEnabled(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL IsMIDIControlEnabled()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual int ShowMIDISetupDialog(HWND /*parent*/, MIDITimeSliderSettings* /*settings*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void SetMIDISettings(const MIDITimeSliderSettings& /*settings*/) { NEUTRAL_ANSWER(); }

    // ---- track view layouts and the trackbar: what the main UI shows ----
    // A new track view action table (table 1, context 1); null until the
    // track view exists.  The caller registers and owns it.
    virtual ActionTable* CreateTrackViewActionTable()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The saved track view layouts: their number and names.
    virtual int GetNumSavedTrackViews()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual const char* GetSavedTrackViewName(int)
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // Whether another track view can be opened, and whether a closed saved
    // one exists.
    virtual BOOL CanAddSavedTrackView()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL HasClosedSavedTrackView()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Whether saved track view `index` is open now.
    virtual BOOL IsSavedTrackViewOpen(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- main window ----
    virtual void DestroyAllTrackViewWindows() { NEUTRAL_ANSWER(); }
    virtual void EnableAllTrackViewWindows(BOOL /*enable*/) { NEUTRAL_ANSWER(); }
    // ShowWindow with the command (SW_HIDE, SW_SHOW) on every track view
    // pop-up window; the status panel hides them around long jobs.
    virtual void ShowAllTrackViewWindows(int /*showCommand*/) { NEUTRAL_ANSWER(); }
    // The scene's sound object plays the range of a backward scrub.
    virtual void ScrubSceneSound(TimeValue /*from*/, TimeValue /*to*/) { NEUTRAL_ANSWER(); }

    // ---- scene file configuration ----
    // The saved track view layouts, inside Config chunk 0x20A0.
    virtual IOResult SaveTrackViewLayouts(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The saved track view layouts, from Config chunk 0x20A0.
    virtual IOResult LoadTrackViewLayouts(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The time configuration, inside Config chunk 0x20B0.
    virtual IOResult SaveTimeConfiguration(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The time configuration, from Config chunk 0x20B0.
    virtual IOResult LoadTimeConfiguration(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }

    // ---- current time and playback: the time slider, time panel, trackbar and track views ----
    // The time slider's current time, start and end of the range; without a slider 0, 0 and 16000.
    virtual TimeValue TimeSliderGetTime()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual TimeValue TimeSliderGetStart()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual TimeValue TimeSliderGetEnd()
    {
        NEUTRAL_ANSWER();
        return kDefaultAnimEnd;
    }
    // Moves the time slider to a time (its set-time, snapped to a frame when asked).
    virtual void TimeSliderGoToTime(TimeValue /*t*/, int /*snap*/) { NEUTRAL_ANSWER(); }
    // Sets the animation range and clamps the current time into it.
    virtual void TimeSliderSetRange(Interval /*range*/) { NEUTRAL_ANSWER(); }
    // Redraws the open track views after the range changed, and moves their time cursors.
    virtual void UpdateAllTrackViewRanges() { NEUTRAL_ANSWER(); }
    virtual void UpdateAllTrackViewTimes() { NEUTRAL_ANSWER(); }
    // The time panel's time field shows the current time.
    virtual void UpdateTimePanelTimeField() { NEUTRAL_ANSWER(); }
    // The play button's images follow the playback state and speed.
    virtual void UpdatePlayButtonImages() { NEUTRAL_ANSWER(); }
    // Pressed state of a time panel button (50021 play, 50024 Animate, 60006 key mode).
    virtual BOOL GetTimePanelButtonState(int /*id*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The trackbar redraws; its next (forward) or previous key time from a time, the time itself when there is none.
    virtual void TrackBarRedraw(int /*flag*/) { NEUTRAL_ANSWER(); }
    virtual TimeValue TrackBarGetKeyTime(TimeValue t, BOOL /*forward*/)
    {
        NEUTRAL_ANSWER();
        return t;
    }

    // ---- scene open ----
    // Empties and rebuilds the track lists of the track views.
    virtual void ClearAllTrackLists() { NEUTRAL_ANSWER(); }
    virtual void RebuildAllTrackLists() { NEUTRAL_ANSWER(); }
    // Multiplies every key time by numerator / denominator (a file stored at
    // another tick rate).
    virtual void RescaleKeysForFrameRate(int /*numerator*/, int /*denominator*/) { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    // 30 frames per second, range 0 to 16000 ticks, time 0.
    virtual void ResetTimeConfiguration() { NEUTRAL_ANSWER(); }
    virtual void ResetTimePanelButtons() { NEUTRAL_ANSWER(); }
    virtual void ResetTrackViewLayouts() { NEUTRAL_ANSWER(); }

    // ---- Modify task: track views ----
    // Tells every open track view to redraw (`rebuild`: its rows too).
    virtual void RedrawAllTrackViews(int /*rebuild*/, int /*now*/) { NEUTRAL_ANSWER(); }
    // ---- application interface: picking tracks ----
    // The pick-a-track dialog over the scene's tracks that the filter accepts;
    // the choice.
    virtual int ShowTrackViewPickDialog(HWND /*parent*/, TrackViewFilter* /*filter*/, const char* /*title*/,
                                        DWORD /*unused*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The same allowing several tracks.
    virtual int ShowTrackPickMultiDialog(HWND /*parent*/, TrackViewFilter* /*filter*/, const char* /*title*/,
                                         DWORD /*options*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- application internals: track views by name ----
    // Opens the view of that name: an open one comes to the front, a saved
    // closed one opens, an unknown name opens a new view under that name;
    // false when no window could be opened.
    virtual BOOL OpenTrackViewByName(const char* /*name*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Shows an open view and gives it the focus (true); a saved closed one
    // is opened and answers false.
    virtual BOOL ShowTrackViewByName(const char* /*name*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL ZoomSelectedTrackView(const char* /*name*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Zooms the view on the sub-animatable `sub` of `parent`.
    virtual BOOL ZoomOnTrackInTrackView(const char* /*name*/, Animatable* /*parent*/, int /*sub*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Closes the view's window unless the view keeps itself open.
    virtual BOOL CloseTrackViewByName(const char* /*name*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Sets, clears or tests the mask's bits in the view's first filter word
    // (the second with `secondWord`); setting and clearing rebuild the
    // track list when asked.
    virtual BOOL SetTrackViewFilter(const char* /*name*/, int /*mask*/, BOOL /*secondWord*/, BOOL /*rebuild*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL ClearTrackViewFilter(const char* /*name*/, int /*mask*/, BOOL /*secondWord*/, BOOL /*rebuild*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL TestTrackViewFilter(const char* /*name*/, int /*mask*/, BOOL /*secondWord*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // A track view inside another window, owned by the caller (deleting
    // the handle closes it); null when none can be made.  `style` carries
    // the view's construction flags (0x1 viewport button, 0x2 no frame of
    // its own, 0x4 shows its name, 0x8 secondary), `id` the value sent to
    // the parent on activation, and `flags` the saved layout to use (-2 a
    // default of its own, 0 a new saved layout, n saved layout n).
    virtual ITrackView* CreateEmbeddedTrackView(ReferenceTarget* /*root*/, HWND /*parent*/, DWORD /*style*/,
                                                ULONG /*id*/, DWORD /*flags*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- track views: opening, handles and every open view ----
    // A floating track view over `root`; its frame window, null when none
    // can open (batch mode, every slot taken, no saved layout left).
    // `layoutIndex`: -1 the last closed saved layout, 0 a new one, n saved
    // layout n.
    virtual HWND OpenTrackViewWindow(ReferenceTarget* /*root*/, HWND /*parent*/, DWORD /*flags*/, int /*option*/,
                                     int /*layoutIndex*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The handle of the open view showing saved layout `index`; null when
    // it is not open.  The view keeps the handle.
    virtual ITrackView* GetTrackViewInterface(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The handle of the view in a track view or frame window; null for any
    // other window.  The view keeps the handle.
    virtual ITrackView* GetTrackViewInterfaceFromWindow(HWND /*window*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The number formats changed: every open view rewrites its fields.
    virtual void RefreshTrackViewNumberFormats() { NEUTRAL_ANSWER(); }
    // While on, scene changes leave every open view's rows as they are.
    virtual void SuspendAllTrackListRefresh(BOOL /*on*/) { NEUTRAL_ANSWER(); }
};

inline AnimationServices& GetAnimationServices()
{
    return ServiceSet<AnimationServices>::Get();
}

inline void InstallAnimationServices(AnimationServices* services)
{
    ServiceSet<AnimationServices>::Install(services);
}

// ---- track view ----
void SetTrackViewNoEraseDrawing(int noErase);
void RefreshTrackViewsForVisibility();
int ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title);

// ---- merge animation ----
void MergeAnimationCommand();
BOOL CanMergeAnimation();

// ---- trackbar ----
BOOL IsTrackBarVisible();
void SetTrackBarVisible(BOOL visible);

// ---- time slider ----
void TimeSliderSetTime(TimeValue t, BOOL snap);

// ---- time panel, time slider and trackbar: windows and layout ----
TimePanel* NewTimePanel(HWND parent, DWORD style);
HWND TimePanelGetWindow();
void TimePanelMove(int x, int y, int width, int height);
TimeSlider* TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end);
BOOL TimeSliderIsVisible();
void TimeSliderSetVisible(BOOL visible, BOOL redoLayout);
void TimeSliderMove(int x, int y, int width, int height);
TrackBar* NewTrackBar(HWND parent, DWORD style);
BOOL TrackBarIsVisible();
int TrackBarGetHeight();
void TrackBarMove(int x, int y, int width, int height);
void TrackBarDestroy();
void ShowDeleteTrackViewDialog(HWND owner);

// ---- time panel ----
int GetPlayModeIndex();
void ApplyPendingPlayModeIndex();
void SetPlayModeIndex(int index);
void SetPendingPlayModeIndex(int index);
void TimePanelDestroy();
void EnableAnimateButton(BOOL enable);
BOOL IsAnimateButtonEnabled();
void UpdateAnimateButton();
void SetTimePanelButtonState(int command, int state);
void ShowTimeConfigDialog();
HWND GetTimePanelWindow();

// ---- time slider ----
void ToggleTimeSliderCapture();
void TimeSliderDestroy();
void TimeSliderRefreshAnimateColor();
void ShowCreateKeyDialog(HWND owner, TimeValue t);
HWND GetTimeSliderWindow();

// ---- scene sound ----
BOOL HasSceneSound();
BOOL GetSceneSoundEnabled();
void SetSceneSoundEnabled(BOOL on);

// ---- MIDI time slider control ----
void StartMIDITimeSliderControl(HINSTANCE instance);
void StopMIDITimeSliderControl();
void SetMIDIControlEnabled(BOOL on);
BOOL IsMIDIControlEnabled();
int ShowMIDISetupDialog(HWND parent, MIDITimeSliderSettings* settings);
void SetMIDISettings(const MIDITimeSliderSettings& settings);

// ---- track view layouts and the trackbar: what the main UI shows ----
ActionTable* CreateTrackViewActionTable();
int GetNumSavedTrackViews();
const char* GetSavedTrackViewName(int index);
BOOL CanAddSavedTrackView();
BOOL HasClosedSavedTrackView();
BOOL IsSavedTrackViewOpen(int index);

// ---- main window ----
void DestroyAllTrackViewWindows();
void EnableAllTrackViewWindows(BOOL enable);
void ShowAllTrackViewWindows(int showCommand);
void ScrubSceneSound(TimeValue from, TimeValue to);

// ---- scene file configuration ----
IOResult SaveTrackViewLayouts(ISave* isave);
IOResult LoadTrackViewLayouts(ILoad* iload);
IOResult SaveTimeConfiguration(ISave* isave);
IOResult LoadTimeConfiguration(ILoad* iload);

// ---- current time and playback: the time slider, time panel, trackbar and track views ----
TimeValue TimeSliderGetTime();
TimeValue TimeSliderGetStart();
TimeValue TimeSliderGetEnd();
void TimeSliderGoToTime(TimeValue t, int snap);
void TimeSliderSetRange(Interval range);
void UpdateAllTrackViewRanges();
void UpdateAllTrackViewTimes();
void UpdateTimePanelTimeField();
void UpdatePlayButtonImages();
BOOL GetTimePanelButtonState(int id);
void TrackBarRedraw(int flag);
TimeValue TrackBarGetKeyTime(TimeValue t, BOOL forward);

// ---- scene open ----
void ClearAllTrackLists();
void RebuildAllTrackLists();
void RescaleKeysForFrameRate(int numerator, int denominator);

// ---- scene reset ----
void ResetTimeConfiguration();
void ResetTimePanelButtons();
void ResetTrackViewLayouts();

// ---- Modify task: track views ----
void RedrawAllTrackViews(int rebuild, int now);

// ---- application interface: picking tracks ----
int ShowTrackViewPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused);
int ShowTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options);

// ---- track views: opening, handles and every open view ----
ITrackView* CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id, DWORD flags);
HWND OpenTrackViewWindow(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex);
ITrackView* GetTrackViewInterface(int index);
ITrackView* GetTrackViewInterfaceFromWindow(HWND window);
void RefreshTrackViewNumberFormats();
void SuspendAllTrackListRefresh(BOOL on);

// Holds the open track views' rows for its lifetime.
class TrackListRefreshSuspension {
  public:
    TrackListRefreshSuspension() { SuspendAllTrackListRefresh(TRUE); }
    ~TrackListRefreshSuspension() { SuspendAllTrackListRefresh(FALSE); }
    TrackListRefreshSuspension(const TrackListRefreshSuspension&) = delete;
    TrackListRefreshSuspension& operator=(const TrackListRefreshSuspension&) = delete;
};
