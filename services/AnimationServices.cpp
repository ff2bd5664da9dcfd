/*
 * Gives the rest of the program plain functions for track views, the trackbar, the time slider,
 * the time panel, scene sound and MIDI time control. Every function calls GetAnimationServices()
 * and passes its arguments, in the same order, to the member of the same name, and any result goes
 * back unchanged. No state is kept here, so the effect of a call, and any order the calls need, is
 * decided by the object behind GetAnimationServices(). That object is asked for anew on every call
 * and used without a test, so it must be available before the first one.
 */
#include <services/AnimationServices.h>

// ---- track view ----

void SetTrackViewNoEraseDrawing(int noErase)
{
    GetAnimationServices().SetTrackViewNoEraseDrawing(noErase);
}

void RefreshTrackViewsForVisibility()
{
    GetAnimationServices().RefreshTrackViewsForVisibility();
}

int ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title)
{
    // The int result is handed back uninterpreted. ShowTrackViewPickDialog further down is a
    // separate entry point that takes a TrackViewFilter pointer and one more argument, so the two
    // cannot simply be swapped.
    return GetAnimationServices().ShowTrackPickDialog(parent, filter, title);
}

// ---- merge animation ----

void MergeAnimationCommand()
{
    // CanMergeAnimation is not consulted on this path. A caller that wants the command to depend
    // on that answer has to ask for it first.
    GetAnimationServices().MergeAnimationCommand();
}

BOOL CanMergeAnimation()
{
    return GetAnimationServices().CanMergeAnimation();
}

// ---- trackbar ----

BOOL IsTrackBarVisible()
{
    // TrackBarIsVisible below reaches a different service member. A change to one of the two
    // queries does not carry over to the other.
    return GetAnimationServices().IsTrackBarVisible();
}

void SetTrackBarVisible(BOOL visible)
{
    GetAnimationServices().SetTrackBarVisible(visible);
}

// ---- time slider ----

void TimeSliderSetTime(TimeValue t, BOOL snap)
{
    // TimeSliderGoToTime also takes a time and a snap argument but calls another member, so check
    // which of the two a caller uses before changing either.
    GetAnimationServices().TimeSliderSetTime(t, snap);
}

// ---- time panel, time slider and trackbar: windows and layout ----

TimePanel* NewTimePanel(HWND parent, DWORD style)
{
    return GetAnimationServices().NewTimePanel(parent, style);
}

HWND TimePanelGetWindow()
{
    // The handle is returned untested, so a null one would reach the caller as it is.
    // GetTimePanelWindow below asks through a member of its own.
    return GetAnimationServices().TimePanelGetWindow();
}

void TimePanelMove(int x, int y, int width, int height)
{
    GetAnimationServices().TimePanelMove(x, y, width, height);
}

TimeSlider* TimeSliderCreateWindows(HWND parent, DWORD style, TimeValue start, TimeValue end)
{
    // start and end have the same type and are not compared here, so exchanging them compiles and
    // passes through unnoticed.
    return GetAnimationServices().TimeSliderCreateWindows(parent, style, start, end);
}

BOOL TimeSliderIsVisible()
{
    return GetAnimationServices().TimeSliderIsVisible();
}

void TimeSliderSetVisible(BOOL visible, BOOL redoLayout)
{
    // redoLayout is only handed on. This function does no layout work itself, whichever value it
    // gets.
    GetAnimationServices().TimeSliderSetVisible(visible, redoLayout);
}

void TimeSliderMove(int x, int y, int width, int height)
{
    GetAnimationServices().TimeSliderMove(x, y, width, height);
}

TrackBar* NewTrackBar(HWND parent, DWORD style)
{
    return GetAnimationServices().NewTrackBar(parent, style);
}

BOOL TrackBarIsVisible()
{
    return GetAnimationServices().TrackBarIsVisible();
}

int TrackBarGetHeight()
{
    return GetAnimationServices().TrackBarGetHeight();
}

void TrackBarMove(int x, int y, int width, int height)
{
    GetAnimationServices().TrackBarMove(x, y, width, height);
}

void TrackBarDestroy()
{
    GetAnimationServices().TrackBarDestroy();
}

void ShowDeleteTrackViewDialog(HWND owner)
{
    GetAnimationServices().ShowDeleteTrackViewDialog(owner);
}

// ---- time panel ----

int GetPlayModeIndex()
{
    return GetAnimationServices().GetPlayModeIndex();
}

void ApplyPendingPlayModeIndex()
{
    // There is no index parameter, so the mode to apply has to come from state held behind the
    // services object. SetPendingPlayModeIndex is the call here that hands over a pending index,
    // while SetPlayModeIndex goes through a member of its own.
    GetAnimationServices().ApplyPendingPlayModeIndex();
}

void SetPlayModeIndex(int index)
{
    GetAnimationServices().SetPlayModeIndex(index);
}

void SetPendingPlayModeIndex(int index)
{
    GetAnimationServices().SetPendingPlayModeIndex(index);
}

void TimePanelDestroy()
{
    GetAnimationServices().TimePanelDestroy();
}

void EnableAnimateButton(BOOL enable)
{
    GetAnimationServices().EnableAnimateButton(enable);
}

BOOL IsAnimateButtonEnabled()
{
    return GetAnimationServices().IsAnimateButtonEnabled();
}

void UpdateAnimateButton()
{
    GetAnimationServices().UpdateAnimateButton();
}

void SetTimePanelButtonState(int command, int state)
{
    GetAnimationServices().SetTimePanelButtonState(command, state);
}

void ShowTimeConfigDialog()
{
    GetAnimationServices().ShowTimeConfigDialog();
}

HWND GetTimePanelWindow()
{
    return GetAnimationServices().GetTimePanelWindow();
}

// ---- time slider ----

void ToggleTimeSliderCapture()
{
    GetAnimationServices().ToggleTimeSliderCapture();
}

void TimeSliderDestroy()
{
    GetAnimationServices().TimeSliderDestroy();
}

void TimeSliderRefreshAnimateColor()
{
    GetAnimationServices().TimeSliderRefreshAnimateColor();
}

void ShowCreateKeyDialog(HWND owner, TimeValue t)
{
    GetAnimationServices().ShowCreateKeyDialog(owner, t);
}

HWND GetTimeSliderWindow()
{
    return GetAnimationServices().GetTimeSliderWindow();
}

// ---- scene sound ----

BOOL HasSceneSound()
{
    return GetAnimationServices().HasSceneSound();
}

BOOL GetSceneSoundEnabled()
{
    return GetAnimationServices().GetSceneSoundEnabled();
}

void SetSceneSoundEnabled(BOOL on)
{
    GetAnimationServices().SetSceneSoundEnabled(on);
}

// ---- MIDI time slider control ----

void StartMIDITimeSliderControl(HINSTANCE instance)
{
    GetAnimationServices().StartMIDITimeSliderControl(instance);
}

void StopMIDITimeSliderControl()
{
    GetAnimationServices().StopMIDITimeSliderControl();
}

void SetMIDIControlEnabled(BOOL on)
{
    GetAnimationServices().SetMIDIControlEnabled(on);
}

BOOL IsMIDIControlEnabled()
{
    return GetAnimationServices().IsMIDIControlEnabled();
}

int ShowMIDISetupDialog(HWND parent, MIDITimeSliderSettings* settings)
{
    // settings is a pointer to non-const data and is not tested here, so the callee is free to
    // write through it. SetMIDISettings takes a const reference instead.
    return GetAnimationServices().ShowMIDISetupDialog(parent, settings);
}

void SetMIDISettings(const MIDITimeSliderSettings& settings)
{
    GetAnimationServices().SetMIDISettings(settings);
}

// ---- track view layouts and the trackbar: what the main UI shows ----

ActionTable* CreateTrackViewActionTable()
{
    return GetAnimationServices().CreateTrackViewActionTable();
}

int GetNumSavedTrackViews()
{
    return GetAnimationServices().GetNumSavedTrackViews();
}

const char* GetSavedTrackViewName(int index)
{
    // The index is not checked against GetNumSavedTrackViews, and the text is not copied. The
    // caller receives the very pointer the service returned, so how long it stays valid is the
    // service's decision.
    return GetAnimationServices().GetSavedTrackViewName(index);
}

BOOL CanAddSavedTrackView()
{
    return GetAnimationServices().CanAddSavedTrackView();
}

BOOL HasClosedSavedTrackView()
{
    return GetAnimationServices().HasClosedSavedTrackView();
}

BOOL IsSavedTrackViewOpen(int index)
{
    return GetAnimationServices().IsSavedTrackViewOpen(index);
}

// ---- main window ----

void DestroyAllTrackViewWindows()
{
    GetAnimationServices().DestroyAllTrackViewWindows();
}

void EnableAllTrackViewWindows(BOOL enable)
{
    GetAnimationServices().EnableAllTrackViewWindows(enable);
}

void ShowAllTrackViewWindows(int showCommand)
{
    GetAnimationServices().ShowAllTrackViewWindows(showCommand);
}

void ScrubSceneSound(TimeValue from, TimeValue to)
{
    // Both times have one type and are passed in the order given, with no sorting, so a from later
    // than to arrives that way.
    GetAnimationServices().ScrubSceneSound(from, to);
}

// ---- scene file configuration ----
IOResult SaveTrackViewLayouts(ISave* isave)
{
    return GetAnimationServices().SaveTrackViewLayouts(isave);
}

IOResult LoadTrackViewLayouts(ILoad* iload)
{
    // The IOResult is the only sign of failure that passes through here. Nothing is retried or
    // reset, so the caller has to look at it.
    return GetAnimationServices().LoadTrackViewLayouts(iload);
}

IOResult SaveTimeConfiguration(ISave* isave)
{
    return GetAnimationServices().SaveTimeConfiguration(isave);
}

IOResult LoadTimeConfiguration(ILoad* iload)
{
    return GetAnimationServices().LoadTimeConfiguration(iload);
}

// ---- current time and playback: the time slider, time panel, trackbar and track views ----

TimeValue TimeSliderGetTime()
{
    return GetAnimationServices().TimeSliderGetTime();
}

TimeValue TimeSliderGetStart()
{
    return GetAnimationServices().TimeSliderGetStart();
}

TimeValue TimeSliderGetEnd()
{
    return GetAnimationServices().TimeSliderGetEnd();
}

void TimeSliderGoToTime(TimeValue t, int snap)
{
    GetAnimationServices().TimeSliderGoToTime(t, snap);
}

void TimeSliderSetRange(Interval range)
{
    // The interval is forwarded whole, without a check that its start comes before its end.
    GetAnimationServices().TimeSliderSetRange(range);
}

void UpdateAllTrackViewRanges()
{
    GetAnimationServices().UpdateAllTrackViewRanges();
}

void UpdateAllTrackViewTimes()
{
    GetAnimationServices().UpdateAllTrackViewTimes();
}

void UpdateTimePanelTimeField()
{
    GetAnimationServices().UpdateTimePanelTimeField();
}

void UpdatePlayButtonImages()
{
    GetAnimationServices().UpdatePlayButtonImages();
}

BOOL GetTimePanelButtonState(int id)
{
    return GetAnimationServices().GetTimePanelButtonState(id);
}

void TrackBarRedraw(int flag)
{
    GetAnimationServices().TrackBarRedraw(flag);
}

TimeValue TrackBarGetKeyTime(TimeValue t, BOOL forward)
{
    return GetAnimationServices().TrackBarGetKeyTime(t, forward);
}

// ---- scene open ----

void ClearAllTrackLists()
{
    GetAnimationServices().ClearAllTrackLists();
}

void RebuildAllTrackLists()
{
    GetAnimationServices().RebuildAllTrackLists();
}

void RescaleKeysForFrameRate(int numerator, int denominator)
{
    // Both parts of the ratio are plain ints, so swapping them still compiles. A zero denominator
    // is not caught here either.
    GetAnimationServices().RescaleKeysForFrameRate(numerator, denominator);
}

// ---- scene reset ----

void ResetTimeConfiguration()
{
    GetAnimationServices().ResetTimeConfiguration();
}

void ResetTimePanelButtons()
{
    GetAnimationServices().ResetTimePanelButtons();
}

void ResetTrackViewLayouts()
{
    GetAnimationServices().ResetTrackViewLayouts();
}

// ---- Modify task: track views ----

void RedrawAllTrackViews(int rebuild, int now)
{
    GetAnimationServices().RedrawAllTrackViews(rebuild, now);
}

// ---- application interface: picking tracks ----

int ShowTrackViewPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused)
{
    // Despite its name, the last argument is still forwarded, so the value a caller gives does
    // reach the service.
    return GetAnimationServices().ShowTrackViewPickDialog(parent, filter, title, unused);
}

int ShowTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options)
{
    return GetAnimationServices().ShowTrackPickMultiDialog(parent, filter, title, options);
}

ITrackView* CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id, DWORD flags)
{
    return GetAnimationServices().CreateEmbeddedTrackView(root, parent, style, id, flags);
}

HWND OpenTrackViewWindow(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex)
{
    // flags, option and layoutIndex are all integers that convert silently into one another, so
    // keep their order when editing a call.
    return GetAnimationServices().OpenTrackViewWindow(root, parent, flags, option, layoutIndex);
}

ITrackView* GetTrackViewInterface(int index)
{
    return GetAnimationServices().GetTrackViewInterface(index);
}

ITrackView* GetTrackViewInterfaceFromWindow(HWND window)
{
    return GetAnimationServices().GetTrackViewInterfaceFromWindow(window);
}

void RefreshTrackViewNumberFormats()
{
    GetAnimationServices().RefreshTrackViewNumberFormats();
}

void SuspendAllTrackListRefresh(BOOL on)
{
    // No count is kept here, so whether nested calls with on set need equally many to release them
    // depends on the service.
    GetAnimationServices().SuspendAllTrackListRefresh(on);
}
