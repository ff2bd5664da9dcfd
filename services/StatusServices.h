// What other folders call in the status panel and the main toolbar: a pure
// port, each operation one virtual.  status/ implements it (StatusSubsystem,
// status/StatusSubsystem.cpp) and app/ installs it at start-up
// (InstallStatusSubsystem).  Before that, and in tests, NeutralStatusServices
// (services/neutral/) answers; every test double derives from it.  The free
// functions at the end are inline forwarders to the installed set.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/SceneFile.h>

#include <tessal/Matrix3.h>

#include <windows.h>

class CStr;
class INode;
class MainToolbar;
class StatusPanel;
class MouseCallBack;
class TimeMap;

class StatusServices {
  public:
    static constexpr const char* kServiceSetName = "status services";

    virtual ~StatusServices() = default;

    // ---- status panel: prompts and buttons ----
    // Pushes a copy of the text on the prompt stack.
    virtual void StatusPushPrompt(const char*) = 0;
    // Takes the newest text off the prompt stack.
    virtual void StatusPopPrompt() = 0;
    // Checked state of a status-panel button by command id.
    virtual void StatusSetButtonCheck(int, BOOL) = 0;
    // Enables or disables a status-panel button by command id.
    virtual void StatusEnableButton(int, BOOL) = 0;
    // Replaces the text on top of the prompt stack (nothing when empty).
    virtual void StatusReplacePrompt(const char*) = 0;
    // Shows a text for a time (ms) without touching the prompt stack.
    virtual void StatusDisplayTempPrompt(const char*, int) = 0;
    // Moves the focus between the mini listener and the active viewport.
    virtual void ToggleListenerFocus() = 0;
    // Embeds the mini listener's window in the left area of the status
    // panel; null takes it out.
    virtual void StatusSetListenerWindow(HWND) = 0;
    // The window of the status panel's prompt area.
    virtual HWND StatusGetPromptWindow() = 0;

    // ---- main toolbar ----
    // Checked state of a main toolbar button; 0 when absent.
    virtual BOOL MainToolbarIsButtonChecked(int) = 0;
    // The main toolbar's transform-centre fly-off.
    virtual void MainToolbarEnableCenterFlyout(BOOL) = 0;
    // The main toolbar's render-type entry (saved with the scene).
    virtual int MainToolbarGetRenderType() = 0;
    virtual void MainToolbarSetRenderType(int) = 0;
    // The main toolbar's selection filter entry: -1 and 0 "all", 1-5 the
    // fixed filters, 6 and above the stored combinations.
    virtual int MainToolbarGetSelectFilter() = 0;
    // The current entry of a flyout button (the remembered one when absent).
    virtual int MainToolbarGetFlyout(int command) = 0;
    // Remembers and selects a flyout entry; 0 when the button is disabled,
    // 1 otherwise (also when it is absent).
    virtual BOOL MainToolbarSetFlyout(int command, int entry) = 0;

    // ---- floaters and information dialogs ----
    virtual void OpenDisplayFloater() = 0;
    // The display floater follows the Display task's controls, and shows
    // which of its hide, freeze and unfreeze by hit buttons is pressed.
    virtual void UpdateDisplayFloater() = 0;
    virtual void SetDisplayFloaterHitButtons(int hide, int freeze, int unfreeze) = 0;
    virtual void ClearDisplayFloaterHitButtons() = 0;
    // Whether any selected node is geometry or a shape (the display
    // properties apply only then).
    virtual BOOL SelectionHasShapeOrGeometry() = 0;
    // The modal Scene Info dialog.
    virtual void ShowSceneInfoDialog(HWND, HINSTANCE) = 0;
    // The object properties dialog; nonzero when it changed something.
    virtual int ShowObjectPropertiesDialog(HWND, HINSTANCE) = 0;
    // The debug dialog of the typed user properties.
    virtual void ShowUserPropertiesTestDialog() = 0;

    // ---- status panel and main toolbar: windows and layout ----
    // The main toolbar, made on the parent window; null when none was made.
    virtual MainToolbar* NewMainToolbar(HWND, DWORD) = 0;
    virtual HWND MainToolbarGetWindow() = 0;
    // Buttons, fly-offs and lists after the UI layout was read.
    virtual void MainToolbarInitControls() = 0;
    // The status panel with its windows and toolbars; null when none was
    // made.
    virtual StatusPanel* StatusCreateWindows(HWND, DWORD) = 0;
    virtual HWND StatusGetWindow() = 0;
    // Moves the status panel window and remembers the rectangle.
    virtual void StatusSetRect(int, int, int, int) = 0;
    // Shows or hides the status panel with the time panel and the
    // navigation panel, then redoes the main layout.
    virtual void StatusSetVisible(BOOL) = 0;
    virtual BOOL StatusIsVisible() = 0;
    // Selects the flyout entry of a status-panel button; FALSE when the
    // button is absent or disabled.
    virtual BOOL StatusSetButtonFlyout(int, int) = 0;

    // ---- status panel: prompt line modes ----
    // 1 prompt mode (re-shows the top prompt), 2 prompt mode without
    // re-showing, 3 progress mode.
    virtual void StatusSetMode(int) = 0;
    // Shows a text in the prompt field without touching the prompt stack.
    virtual void StatusSetPromptText(const char*) = 0;
    // The progress-mode flag.
    virtual BOOL StatusInProgressMode() = 0;

    // ---- main toolbar: buttons by command id ----
    // Nothing when the button is absent.
    virtual void MainToolbarSetButtonCheck(int, BOOL) = 0;
    virtual int MainToolbarEnableButton(int, BOOL) = 0;
    // The entry of the reference coordinate list.
    virtual int MainToolbarGetRefCoordSysIndex() = 0;

    // ---- status panel: buttons that mirror actions ----
    // The status panel's toggle button for `command` takes its checked state
    // from the command's action again.
    virtual void StatusSyncActionToggleButton(int) = 0;
    // ---- main window ----
    // The status panel's cancel flag (Esc, a resize).
    virtual void StatusSetCancelFlag(BOOL on) = 0;
    virtual BOOL StatusIsProgressMode() = 0;
    // True while the frame-rate readout is switched on.
    virtual BOOL StatusIsFPSReadoutOn() = 0;
    virtual void StatusSetFPSField(const char* text) = 0;
    virtual void StatusRemoveTempPrompt() = 0;
    // True when the window lies inside a CUI frame.
    virtual BOOL IsInCUIFrame(HWND window) = 0;
    // ---- status panel: readouts ----
    // Refreshes the grid-spacing readout from the active viewport.
    virtual void UpdateGridSpacingField() = 0;
    // The frame-rate field of viewport 0-3 (while the readout is on).
    virtual void StatusSetViewportFPSField(int index, const char* text) = 0;

    // ---- status panel: interrupt poll ----
    // True when the interrupt poll is up and a mouse-button press waits.
    virtual BOOL CheckForInterrupt() = 0;
    // 0: no poll pending and nothing latched (at the start of every redraw pass).
    virtual void StatusSetInterruptPollState(int state) = 0;
    // ---- command modes: snap toggle and strokes ----
    // Refreshes the status panel's snap toggle.
    virtual void UpdateSnapToggle() = 0;
    // Stroke start-up: command names, preferences and the current stroke set.
    virtual void InitStrokes() = 0;
    // The stroke engine, the middle button's procedure in middle-mouse mode 2; null while there is none.
    virtual MouseCallBack* GetStrokeEngine() = 0;
    // ---- current time and playback ----
    // Refreshes the time-tag field for the current time.
    virtual void StatusUpdateTimeTagField() = 0;

    // ---- scene open ----
    // Removes every time tag.
    virtual void ClearTimeTags() = 0;
    // The time tags, inside the time configuration's chunk 0x100 of a scene file.
    virtual IOResult SaveTimeTags(ISave* isave) = 0;
    virtual IOResult LoadTimeTags(ILoad* iload) = 0;
    // Moves every time tag through the map (a re-scale of the animation range).
    virtual void RemapTimeTags(TimeMap* map) = 0;

    // ---- scene reset ----
    virtual void CloseDisplayFloater() = 0;
    virtual void MainToolbarResetState() = 0;
    virtual void StatusResetSnapToggles() = 0;

    // ---- selection: the status line's summary and the named-selection field ----
    // The status line's selection text.
    virtual void StatusSetSelectionText(const char* text) = 0;
    // Empties the main toolbar's named-selection field.
    virtual void MainToolbarClearNamedSelSetField() = 0;
    // Shows a set's name in the named-selection field.
    virtual void MainToolbarSetNamedSelSetField(const char* name) = 0;
    // Empties the named-selection field's drop-down list, and adds a name
    // to it.
    virtual void MainToolbarResetNamedSelSetList() = 0;
    virtual void MainToolbarAddNamedSelSetName(const char* name) = 0;

    // ---- transform state: the reference coordinate system ----
    // Selects an entry of the reference coordinate list and remembers it
    // (-1 selects the remembered one); 0 when the list refuses.  Until
    // there is a toolbar the index is only remembered, and the answer is 1:
    // refusing would leave the transform state without a coordinate system.
    virtual int SetRefCoordSysIndex(int index) = 0;
    // The name the list shows for the node picked as coordinate system at an
    // entry; nothing for the fixed entries.
    virtual void GetRefCoordSysName(int index, CStr& name) = 0;
    // For entries 9 and above the picked node's transform at the current
    // time; the identity otherwise.
    virtual void GetRefCoordSysTM(int index, Matrix3& tm) = 0;
    // Puts a picked node at the front of the list's picked entries (one
    // already listed keeps its place) and makes it the coordinate system.
    virtual void AddRefCoordSysNode(INode* node) = 0;

    // ---- status panel: buttons and the selection ----
    // The enabled state of a status-panel button by command id (40072 is the
    // object-snap toggle).
    virtual BOOL StatusIsButtonEnabled(int command) = 0;
    // Refills the main toolbar's selection-filter list.
    virtual void MainToolbarFillSelectFilterList() = 0;

    // ---- transform state: the toolbar's axis buttons ----
    // Button 0 X, 1 Y, 2 Z, 3 the plane flyout.
    virtual void MainToolbarEnableAxisButton(int, BOOL) = 0;

    // ---- Modify task: the sub-object level ----
    // Enables or disables the main toolbar's named-selection-set field.
    virtual void MainToolbarEnableNamedSelSetField(BOOL on) = 0;

    // ---- application interface: progress and the coordinate fields ----
    // Enters progress mode with the title, then calls fn(argument); 1.
    virtual int StatusProgressStart(const char* title, BOOL allowCancel, LPTHREAD_START_ROUTINE fn,
                                    LPVOID argument) = 0;
    // Sets the progress; 0 once the application is quitting.
    virtual int StatusProgressUpdate(float percent, BOOL showPercent, const char* text) = 0;
    virtual void StatusProgressEnd() = 0;
    // Sets the bar (and with showPercent the "%d%%" text) without pumping
    // messages: for callers that pump their own filtered queue.
    virtual void StatusSetProgressPercent(int percent, BOOL showPercent) = 0;
    // A new title for the progress in force.
    virtual void StatusSetProgressTitle(const char* title) = 0;
    // The caption of the progress Cancel button: kind 1 is the one every
    // progress starts with, any other kind the caption of a stop that keeps
    // what is done.
    virtual void StatusSetCancelButtonText(int kind) = 0;
    // The window that eats input during progress, with its Cancel button;
    // null outside progress.  A caller filtering input lets its messages
    // through so that Cancel can be pressed.
    virtual HWND StatusGetProgressWindow() = 0;
    // The cancel flag of progress mode.
    virtual BOOL StatusGetCancelFlag() = 0;
    // Suspends and resumes the updates of the coordinate type-in fields.
    virtual void StatusSuspendCoordUpdates() = 0;
    virtual void StatusResumeCoordUpdates() = 0;
    // The text of coordinate field 1, 2 or 3.
    virtual void StatusSetCoordFieldText(int field, const char* text) = 0;
    // Shows three plain values in the coordinate fields.
    virtual void StatusShowCoordValues(const Point3& values) = 0;

    // ---- start-up preferences: selection filters ----
    // The selection filter list: its combinations, emptied and added again, and a class filter by class
    // id, appended to the class filters and registered with the selection filters.
    virtual void ClearFilterCombinations() = 0;
    virtual void AddFilterCombination(int combination) = 0;
    virtual void AddClassIdFilter(ULONG superClassId, ULONG classA, ULONG classB) = 0;
    // The stored combinations as the selection reads them: their count, the
    // category bits of one (0 for no such index) and the name of a set of
    // bits (the letters of its categories).
    virtual int FilterCombinationCount() = 0;
    virtual DWORD FilterCombinationBits(int index) = 0;
    virtual const char* FilterCombinationName(DWORD bits) = 0;
    // The class filters of the selection filter list (after the
    // combinations): their count, the name of one (null past the end) and
    // whether one lets a node of that class be picked.
    virtual int SelectFilterClassCount() = 0;
    virtual const char* SelectFilterClassName(int index) = 0;
    virtual BOOL SelectFilterClassAccepts(int index, ULONG superClass, ULONG classA, ULONG classB) = 0;

    // ---- main toolbar: the selection filter and reference coordinate lists ----
    // Makes an entry of the selection filter list current (the list's own
    // entry index: 0-5 fixed, 6-8 dividers and the combinations entry).
    virtual void MainToolbarSetSelectFilter(int entry) = 0;
    // Enables or disables the reference coordinate list; FALSE without it.
    virtual BOOL MainToolbarEnableRefCoordSys(BOOL enable) = 0;
    virtual BOOL MainToolbarIsButtonEnabled(int command) = 0;

    // ---- shutdown ----
    // The status panel's and the main toolbar's windows, hook, thread and
    // image lists go.
    virtual void StatusPanelDestroy() = 0;
    virtual void MainToolbarDestroy() = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> StatusServices& ServiceSet<StatusServices>::Default();

inline StatusServices& GetStatusServices()
{
    return ServiceSet<StatusServices>::Get();
}

inline void InstallStatusServices(StatusServices* services)
{
    ServiceSet<StatusServices>::Install(services);
}

// clang-format off
// ---- status panel: prompts and buttons ----
inline void StatusPushPrompt(const char* text) { GetStatusServices().StatusPushPrompt(text); }
inline void StatusPopPrompt() { GetStatusServices().StatusPopPrompt(); }
inline void StatusSetButtonCheck(int command, BOOL checked) { GetStatusServices().StatusSetButtonCheck(command, checked); }
inline void StatusEnableButton(int command, BOOL enabled) { GetStatusServices().StatusEnableButton(command, enabled); }
inline void StatusReplacePrompt(const char* text) { GetStatusServices().StatusReplacePrompt(text); }
inline void StatusDisplayTempPrompt(const char* text, int milliseconds) { GetStatusServices().StatusDisplayTempPrompt(text, milliseconds); }
inline void ToggleListenerFocus() { GetStatusServices().ToggleListenerFocus(); }

// ---- main toolbar ----
inline BOOL MainToolbarIsButtonChecked(int command) { return GetStatusServices().MainToolbarIsButtonChecked(command); }
inline void MainToolbarEnableCenterFlyout(BOOL enabled) { GetStatusServices().MainToolbarEnableCenterFlyout(enabled); }
inline int MainToolbarGetRenderType() { return GetStatusServices().MainToolbarGetRenderType(); }
inline void MainToolbarSetRenderType(int type) { GetStatusServices().MainToolbarSetRenderType(type); }
inline int MainToolbarGetSelectFilter() { return GetStatusServices().MainToolbarGetSelectFilter(); }
inline int MainToolbarGetFlyout(int command) { return GetStatusServices().MainToolbarGetFlyout(command); }
inline BOOL MainToolbarSetFlyout(int command, int entry) { return GetStatusServices().MainToolbarSetFlyout(command, entry); }

// ---- floaters and information dialogs ----
inline void OpenDisplayFloater() { GetStatusServices().OpenDisplayFloater(); }
inline void UpdateDisplayFloater() { GetStatusServices().UpdateDisplayFloater(); }
inline void SetDisplayFloaterHitButtons(int hide, int freeze, int unfreeze) { GetStatusServices().SetDisplayFloaterHitButtons(hide, freeze, unfreeze); }
inline void ClearDisplayFloaterHitButtons() { GetStatusServices().ClearDisplayFloaterHitButtons(); }
inline BOOL SelectionHasShapeOrGeometry() { return GetStatusServices().SelectionHasShapeOrGeometry(); }
inline void ShowSceneInfoDialog(HWND owner, HINSTANCE instance) { GetStatusServices().ShowSceneInfoDialog(owner, instance); }
inline int ShowObjectPropertiesDialog(HWND owner, HINSTANCE instance) { return GetStatusServices().ShowObjectPropertiesDialog(owner, instance); }
inline void ShowUserPropertiesTestDialog() { GetStatusServices().ShowUserPropertiesTestDialog(); }

// ---- status panel and main toolbar: windows and layout ----
inline MainToolbar* NewMainToolbar(HWND parent, DWORD style) { return GetStatusServices().NewMainToolbar(parent, style); }
inline HWND MainToolbarGetWindow() { return GetStatusServices().MainToolbarGetWindow(); }
inline void MainToolbarInitControls() { GetStatusServices().MainToolbarInitControls(); }
inline StatusPanel* StatusCreateWindows(HWND parent, DWORD style) { return GetStatusServices().StatusCreateWindows(parent, style); }
inline HWND StatusGetWindow() { return GetStatusServices().StatusGetWindow(); }
inline void StatusSetRect(int x, int y, int width, int height) { GetStatusServices().StatusSetRect(x, y, width, height); }
inline void StatusSetVisible(BOOL visible) { GetStatusServices().StatusSetVisible(visible); }
inline BOOL StatusIsVisible() { return GetStatusServices().StatusIsVisible(); }
inline BOOL StatusSetButtonFlyout(int command, int entry) { return GetStatusServices().StatusSetButtonFlyout(command, entry); }

// ---- status panel: prompt line modes ----
inline void StatusSetMode(int mode) { GetStatusServices().StatusSetMode(mode); }
inline void StatusSetPromptText(const char* text) { GetStatusServices().StatusSetPromptText(text); }
inline BOOL StatusInProgressMode() { return GetStatusServices().StatusInProgressMode(); }

// ---- main toolbar: buttons by command id ----
inline void MainToolbarSetButtonCheck(int command, BOOL checked) { GetStatusServices().MainToolbarSetButtonCheck(command, checked); }
inline int MainToolbarEnableButton(int command, BOOL enabled) { return GetStatusServices().MainToolbarEnableButton(command, enabled); }
inline int MainToolbarGetRefCoordSysIndex() { return GetStatusServices().MainToolbarGetRefCoordSysIndex(); }

// ---- status panel: buttons that mirror actions ----
inline void StatusSyncActionToggleButton(int command) { GetStatusServices().StatusSyncActionToggleButton(command); }

// ---- main window ----
inline void StatusSetCancelFlag(BOOL on) { GetStatusServices().StatusSetCancelFlag(on); }
inline BOOL StatusIsProgressMode() { return GetStatusServices().StatusIsProgressMode(); }
inline BOOL StatusIsFPSReadoutOn() { return GetStatusServices().StatusIsFPSReadoutOn(); }
inline void StatusSetFPSField(const char* text) { GetStatusServices().StatusSetFPSField(text); }
inline void StatusRemoveTempPrompt() { GetStatusServices().StatusRemoveTempPrompt(); }
inline BOOL IsInCUIFrame(HWND window) { return GetStatusServices().IsInCUIFrame(window); }

// ---- status panel: readouts ----
inline void UpdateGridSpacingField() { GetStatusServices().UpdateGridSpacingField(); }
inline void StatusSetViewportFPSField(int index, const char* text) { GetStatusServices().StatusSetViewportFPSField(index, text); }

// ---- status panel: interrupt poll ----
inline BOOL CheckForInterrupt() { return GetStatusServices().CheckForInterrupt(); }
inline void StatusSetInterruptPollState(int state) { GetStatusServices().StatusSetInterruptPollState(state); }

// ---- command modes: snap toggle and strokes ----
inline void UpdateSnapToggle() { GetStatusServices().UpdateSnapToggle(); }
inline void InitStrokes() { GetStatusServices().InitStrokes(); }
inline MouseCallBack* GetStrokeEngine() { return GetStatusServices().GetStrokeEngine(); }

// ---- current time and playback ----
inline void StatusUpdateTimeTagField() { GetStatusServices().StatusUpdateTimeTagField(); }

// ---- scene open ----
inline void ClearTimeTags() { GetStatusServices().ClearTimeTags(); }
inline IOResult SaveTimeTags(ISave* isave) { return GetStatusServices().SaveTimeTags(isave); }
inline IOResult LoadTimeTags(ILoad* iload) { return GetStatusServices().LoadTimeTags(iload); }
inline void RemapTimeTags(TimeMap* map) { GetStatusServices().RemapTimeTags(map); }

// ---- scene reset ----
inline void CloseDisplayFloater() { GetStatusServices().CloseDisplayFloater(); }
inline void MainToolbarResetState() { GetStatusServices().MainToolbarResetState(); }
inline void StatusResetSnapToggles() { GetStatusServices().StatusResetSnapToggles(); }

// ---- selection: the status line's summary and the named-selection field ----
inline void StatusSetSelectionText(const char* text) { GetStatusServices().StatusSetSelectionText(text); }
inline void MainToolbarClearNamedSelSetField() { GetStatusServices().MainToolbarClearNamedSelSetField(); }
inline void MainToolbarSetNamedSelSetField(const char* name) { GetStatusServices().MainToolbarSetNamedSelSetField(name); }
inline void MainToolbarResetNamedSelSetList() { GetStatusServices().MainToolbarResetNamedSelSetList(); }
inline void MainToolbarAddNamedSelSetName(const char* name) { GetStatusServices().MainToolbarAddNamedSelSetName(name); }

// ---- transform state: the reference coordinate system ----
inline int SetRefCoordSysIndex(int index) { return GetStatusServices().SetRefCoordSysIndex(index); }
inline void GetRefCoordSysName(int index, CStr& name) { GetStatusServices().GetRefCoordSysName(index, name); }
inline void GetRefCoordSysTM(int index, Matrix3& tm) { GetStatusServices().GetRefCoordSysTM(index, tm); }
inline void AddRefCoordSysNode(INode* node) { GetStatusServices().AddRefCoordSysNode(node); }

// ---- status panel: buttons and the selection ----
inline BOOL StatusIsButtonEnabled(int command) { return GetStatusServices().StatusIsButtonEnabled(command); }
inline void MainToolbarFillSelectFilterList() { GetStatusServices().MainToolbarFillSelectFilterList(); }

// ---- transform state: the toolbar's axis buttons ----
inline void MainToolbarEnableAxisButton(int button, BOOL enable) { GetStatusServices().MainToolbarEnableAxisButton(button, enable); }

// ---- Modify task: the sub-object level ----
inline void MainToolbarEnableNamedSelSetField(BOOL on) { GetStatusServices().MainToolbarEnableNamedSelSetField(on); }

// ---- application interface: progress and the coordinate fields ----
inline int StatusProgressStart(const char* title, BOOL allowCancel, LPTHREAD_START_ROUTINE fn, LPVOID argument) { return GetStatusServices().StatusProgressStart(title, allowCancel, fn, argument); }
inline int StatusProgressUpdate(float percent, BOOL showPercent, const char* text) { return GetStatusServices().StatusProgressUpdate(percent, showPercent, text); }
inline void StatusProgressEnd() { GetStatusServices().StatusProgressEnd(); }
inline void StatusSetProgressPercent(int percent, BOOL showPercent) { GetStatusServices().StatusSetProgressPercent(percent, showPercent); }
inline void StatusSetProgressTitle(const char* title) { GetStatusServices().StatusSetProgressTitle(title); }
inline void StatusSetCancelButtonText(int kind) { GetStatusServices().StatusSetCancelButtonText(kind); }
inline HWND StatusGetProgressWindow() { return GetStatusServices().StatusGetProgressWindow(); }
inline BOOL StatusGetCancelFlag() { return GetStatusServices().StatusGetCancelFlag(); }
inline void StatusSuspendCoordUpdates() { GetStatusServices().StatusSuspendCoordUpdates(); }
inline void StatusResumeCoordUpdates() { GetStatusServices().StatusResumeCoordUpdates(); }
inline void StatusSetCoordFieldText(int field, const char* text) { GetStatusServices().StatusSetCoordFieldText(field, text); }
inline void StatusShowCoordValues(const Point3& values) { GetStatusServices().StatusShowCoordValues(values); }

// ---- start-up preferences: selection filters ----
inline void ClearFilterCombinations() { GetStatusServices().ClearFilterCombinations(); }
inline void AddFilterCombination(int combination) { GetStatusServices().AddFilterCombination(combination); }
inline void AddClassIdFilter(ULONG superClassId, ULONG classA, ULONG classB) { GetStatusServices().AddClassIdFilter(superClassId, classA, classB); }
inline int FilterCombinationCount() { return GetStatusServices().FilterCombinationCount(); }
inline DWORD FilterCombinationBits(int index) { return GetStatusServices().FilterCombinationBits(index); }
inline const char* FilterCombinationName(DWORD bits) { return GetStatusServices().FilterCombinationName(bits); }
inline int SelectFilterClassCount() { return GetStatusServices().SelectFilterClassCount(); }
inline const char* SelectFilterClassName(int index) { return GetStatusServices().SelectFilterClassName(index); }
inline BOOL SelectFilterClassAccepts(int index, ULONG superClass, ULONG classA, ULONG classB) { return GetStatusServices().SelectFilterClassAccepts(index, superClass, classA, classB); }

// ---- main toolbar: the selection filter and reference coordinate lists ----
inline void MainToolbarSetSelectFilter(int entry) { GetStatusServices().MainToolbarSetSelectFilter(entry); }
inline BOOL MainToolbarEnableRefCoordSys(BOOL enable) { return GetStatusServices().MainToolbarEnableRefCoordSys(enable); }
inline BOOL MainToolbarIsButtonEnabled(int command) { return GetStatusServices().MainToolbarIsButtonEnabled(command); }

// ---- shutdown ----
inline void StatusPanelDestroy() { GetStatusServices().StatusPanelDestroy(); }
inline void MainToolbarDestroy() { GetStatusServices().MainToolbarDestroy(); }
// clang-format on
