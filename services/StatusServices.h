// What other folders call in the status panel and the main toolbar.  Until
// status/ has its own code, every call goes to a replaceable service set: the
// installed one when there is one, else a neutral set that does nothing and
// answers 0. Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/SceneFile.h>

#include <tessal/Matrix3.h>

#include <windows.h>

#include <map>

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
    virtual void StatusPushPrompt(const char*) { NEUTRAL_ANSWER(); }
    // Takes the newest text off the prompt stack.
    virtual void StatusPopPrompt() { NEUTRAL_ANSWER(); }
    // Checked state of a status-panel button by command id.
    virtual void StatusSetButtonCheck(int, BOOL) { NEUTRAL_ANSWER(); }
    // Enables or disables a status-panel button by command id.
    virtual void StatusEnableButton(int, BOOL) { NEUTRAL_ANSWER(); }
    // Replaces the text on top of the prompt stack (nothing when empty).
    virtual void StatusReplacePrompt(const char*) { NEUTRAL_ANSWER(); }
    // Shows a text for a time (ms) without touching the prompt stack.
    virtual void StatusDisplayTempPrompt(const char*, int) { NEUTRAL_ANSWER(); }
    // Moves the focus between the mini listener and the active viewport.
    virtual void ToggleListenerFocus() { NEUTRAL_ANSWER(); }
    // Embeds the mini listener's window in the left area of the status
    // panel; null takes it out.
    virtual void StatusSetListenerWindow(HWND) { NEUTRAL_ANSWER(); }
    // The window of the status panel's prompt area.
    virtual HWND StatusGetPromptWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- main toolbar ----
    // Checked state of a main toolbar button; 0 when absent.
    virtual BOOL MainToolbarIsButtonChecked(int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The main toolbar's transform-centre fly-off.
    virtual void MainToolbarEnableCenterFlyout(BOOL) { NEUTRAL_ANSWER(); }
    // The main toolbar's render-type entry (saved with the scene).
    virtual int MainToolbarGetRenderType()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void MainToolbarSetRenderType(int) { NEUTRAL_ANSWER(); }
    // The main toolbar's selection filter entry: -1 and 0 "all", 1-5 the
    // fixed filters, 6 and above the stored combinations.
    virtual int MainToolbarGetSelectFilter()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The current entry of a flyout button (the remembered one when absent).
    virtual int MainToolbarGetFlyout(int command)
    {
        NEUTRAL_ANSWER();
        const auto it = m_flyouts.find(command);
        return it == m_flyouts.end() ? 0 : it->second;
    }
    // Remembers and selects a flyout entry; 0 when the button is disabled,
    // 1 otherwise (also when it is absent).
    virtual BOOL MainToolbarSetFlyout(int command, int entry)
    {
        NEUTRAL_ANSWER();
        m_flyouts[command] = entry;
        return TRUE;
    }

    // ---- floaters and information dialogs ----
    virtual void OpenDisplayFloater() { NEUTRAL_ANSWER(); }
    // The display floater follows the Display task's controls, and shows
    // which of its hide, freeze and unfreeze by hit buttons is pressed.
    virtual void UpdateDisplayFloater() { NEUTRAL_ANSWER(); }
    virtual void SetDisplayFloaterHitButtons(int /*hide*/, int /*freeze*/, int /*unfreeze*/) { NEUTRAL_ANSWER(); }
    virtual void ClearDisplayFloaterHitButtons() { NEUTRAL_ANSWER(); }
    // Whether any selected node is geometry or a shape (the display
    // properties apply only then).
    virtual BOOL SelectionHasShapeOrGeometry()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The modal Scene Info dialog.
    virtual void ShowSceneInfoDialog(HWND, HINSTANCE) { NEUTRAL_ANSWER(); }
    // The object properties dialog; nonzero when it changed something.
    virtual int ShowObjectPropertiesDialog(HWND, HINSTANCE)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The debug dialog of the typed user properties.
    virtual void ShowUserPropertiesTestDialog() { NEUTRAL_ANSWER(); }

    // ---- status panel and main toolbar: windows and layout ----
    // The main toolbar, made on the parent window; null when none was made.
    virtual MainToolbar* NewMainToolbar(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual HWND MainToolbarGetWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Buttons, fly-offs and lists after the UI layout was read.
    virtual void MainToolbarInitControls() { NEUTRAL_ANSWER(); }
    // The status panel with its windows and toolbars; null when none was
    // made.
    virtual StatusPanel* StatusCreateWindows(HWND, DWORD)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual HWND StatusGetWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Moves the status panel window and remembers the rectangle.
    virtual void StatusSetRect(int, int, int, int) { NEUTRAL_ANSWER(); }
    // Shows or hides the status panel with the time panel and the
    // navigation panel, then redoes the main layout.
    virtual void StatusSetVisible(BOOL) { NEUTRAL_ANSWER(); }
    virtual BOOL StatusIsVisible()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Selects the flyout entry of a status-panel button; FALSE when the
    // button is absent or disabled.
    virtual BOOL StatusSetButtonFlyout(int, int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- status panel: prompt line modes ----
    // 1 prompt mode (re-shows the top prompt), 2 prompt mode without
    // re-showing, 3 progress mode.
    virtual void StatusSetMode(int) { NEUTRAL_ANSWER(); }
    // Shows a text in the prompt field without touching the prompt stack.
    virtual void StatusSetPromptText(const char*) { NEUTRAL_ANSWER(); }
    // The progress-mode flag.
    virtual BOOL StatusInProgressMode()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- main toolbar: buttons by command id ----
    // Nothing when the button is absent.
    virtual void MainToolbarSetButtonCheck(int, BOOL) { NEUTRAL_ANSWER(); }
    virtual int MainToolbarEnableButton(int, BOOL)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The entry of the reference coordinate list.
    virtual int MainToolbarGetRefCoordSysIndex()
    {
        NEUTRAL_ANSWER();
        return m_refCoordSysIndex;
    }

    // ---- status panel: buttons that mirror actions ----
    // The status panel's toggle button for `command` takes its checked state
    // from the command's action again.
    virtual void StatusSyncActionToggleButton(int) { NEUTRAL_ANSWER(); }
    // ---- main window ----
    // The status panel's cancel flag (Esc, a resize).
    virtual void StatusSetCancelFlag(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    virtual BOOL StatusIsProgressMode()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True while the frame-rate readout is switched on.
    virtual BOOL StatusIsFPSReadoutOn()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void StatusSetFPSField(const char* /*text*/) { NEUTRAL_ANSWER(); }
    virtual void StatusRemoveTempPrompt() { NEUTRAL_ANSWER(); }
    // True when the window lies inside a CUI frame.
    virtual BOOL IsInCUIFrame(HWND /*window*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- status panel: readouts ----
    // Refreshes the grid-spacing readout from the active viewport.
    virtual void UpdateGridSpacingField() { NEUTRAL_ANSWER(); }
    // The frame-rate field of viewport 0-3 (while the readout is on).
    virtual void StatusSetViewportFPSField(int /*index*/, const char* /*text*/) { NEUTRAL_ANSWER(); }

    // ---- status panel: interrupt poll ----
    // True when the interrupt poll is up and a mouse-button press waits.
    virtual BOOL CheckForInterrupt()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // 0: no poll pending and nothing latched (at the start of every redraw pass).
    virtual void StatusSetInterruptPollState(int /*state*/) { NEUTRAL_ANSWER(); }
    // ---- command modes: snap toggle and strokes ----
    // Refreshes the status panel's snap toggle.
    virtual void UpdateSnapToggle() { NEUTRAL_ANSWER(); }
    // Stroke start-up: command names, preferences and the current stroke set.
    virtual void InitStrokes() { NEUTRAL_ANSWER(); }
    // The stroke engine, the middle button's procedure in middle-mouse mode 2; null while there is none.
    virtual MouseCallBack* GetStrokeEngine()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // ---- current time and playback ----
    // Refreshes the time-tag field for the current time.
    virtual void StatusUpdateTimeTagField() { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    // Removes every time tag.
    virtual void ClearTimeTags() { NEUTRAL_ANSWER(); }
    // The time tags, inside the time configuration's chunk 0x100 of a scene file.
    virtual IOResult SaveTimeTags(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    virtual IOResult LoadTimeTags(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // Moves every time tag through the map (a re-scale of the animation range).
    virtual void RemapTimeTags(TimeMap* /*map*/) { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    virtual void CloseDisplayFloater() { NEUTRAL_ANSWER(); }
    virtual void MainToolbarResetState() { NEUTRAL_ANSWER(); }
    virtual void StatusResetSnapToggles() { NEUTRAL_ANSWER(); }

    // ---- selection: the status line's summary and the named-selection field ----
    // The status line's selection text.
    virtual void StatusSetSelectionText(const char* /*text*/) { NEUTRAL_ANSWER(); }
    // Empties the main toolbar's named-selection field.
    virtual void MainToolbarClearNamedSelSetField() { NEUTRAL_ANSWER(); }
    // Shows a set's name in the named-selection field.
    virtual void MainToolbarSetNamedSelSetField(const char* /*name*/) { NEUTRAL_ANSWER(); }
    // Empties the named-selection field's drop-down list, and adds a name
    // to it.
    virtual void MainToolbarResetNamedSelSetList() { NEUTRAL_ANSWER(); }
    virtual void MainToolbarAddNamedSelSetName(const char* /*name*/) { NEUTRAL_ANSWER(); }

    // ---- transform state: the reference coordinate system ----
    // Selects an entry of the reference coordinate list and remembers it
    // (-1 selects the remembered one); 0 when the list refuses.  Until
    // there is a toolbar the index is only remembered, and the answer is 1:
    // refusing would leave the transform state without a coordinate system.
    virtual int SetRefCoordSysIndex(int index)
    {
        NEUTRAL_ANSWER();
        if (index >= 0)
            m_refCoordSysIndex = index;
        return 1;
    }
    // The name the list shows for the node picked as coordinate system at an
    // entry; nothing for the fixed entries.
    virtual void GetRefCoordSysName(int /*index*/, CStr& /*name*/) { NEUTRAL_ANSWER(); }
    // For entries 9 and above the picked node's transform at the current
    // time; the identity otherwise.
    virtual void GetRefCoordSysTM(int /*index*/, Matrix3& tm)
    {
        NEUTRAL_ANSWER();
        tm.IdentityMatrix();
    }
    // Puts a picked node at the front of the list's picked entries (one
    // already listed keeps its place) and makes it the coordinate system.
    virtual void AddRefCoordSysNode(INode* /*node*/) { NEUTRAL_ANSWER(); }

    // ---- status panel: buttons and the selection ----
    // The enabled state of a status-panel button by command id (40072 is the
    // object-snap toggle).
    virtual BOOL StatusIsButtonEnabled(int /*command*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Refills the main toolbar's selection-filter list.
    virtual void MainToolbarFillSelectFilterList() { NEUTRAL_ANSWER(); }

    // ---- transform state: the toolbar's axis buttons ----
    // Button 0 X, 1 Y, 2 Z, 3 the plane flyout.
    virtual void MainToolbarEnableAxisButton(int, BOOL) { NEUTRAL_ANSWER(); }

    // ---- Modify task: the sub-object level ----
    // Enables or disables the main toolbar's named-selection-set field.
    virtual void MainToolbarEnableNamedSelSetField(BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- application interface: progress and the coordinate fields ----
    // Enters progress mode with the title, then calls fn(argument); 1.
    virtual int StatusProgressStart(const char* /*title*/, BOOL /*allowCancel*/, LPTHREAD_START_ROUTINE /*fn*/,
                                    LPVOID /*argument*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Sets the progress; 0 once the application is quitting.
    virtual int StatusProgressUpdate(float /*percent*/, BOOL /*showPercent*/, const char* /*text*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void StatusProgressEnd() { NEUTRAL_ANSWER(); }
    // Sets the bar (and with showPercent the "%d%%" text) without pumping
    // messages: for callers that pump their own filtered queue.
    virtual void StatusSetProgressPercent(int /*percent*/, BOOL /*showPercent*/) { NEUTRAL_ANSWER(); }
    // A new title for the progress in force.
    virtual void StatusSetProgressTitle(const char* /*title*/) { NEUTRAL_ANSWER(); }
    // The caption of the progress Cancel button: kind 1 is the one every
    // progress starts with, any other kind the caption of a stop that keeps
    // what is done.
    virtual void StatusSetCancelButtonText(int /*kind*/) { NEUTRAL_ANSWER(); }
    // The window that eats input during progress, with its Cancel button;
    // null outside progress.  A caller filtering input lets its messages
    // through so that Cancel can be pressed.
    virtual HWND StatusGetProgressWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The cancel flag of progress mode.
    virtual BOOL StatusGetCancelFlag()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Suspends and resumes the updates of the coordinate type-in fields.
    virtual void StatusSuspendCoordUpdates() { NEUTRAL_ANSWER(); }
    virtual void StatusResumeCoordUpdates() { NEUTRAL_ANSWER(); }
    // The text of coordinate field 1, 2 or 3.
    virtual void StatusSetCoordFieldText(int /*field*/, const char* /*text*/) { NEUTRAL_ANSWER(); }
    // Shows three plain values in the coordinate fields.
    virtual void StatusShowCoordValues(const Point3& /*values*/) { NEUTRAL_ANSWER(); }

    // ---- start-up preferences: selection filters ----
    // The selection filter list: its combinations, emptied and added again, and a class filter by class
    // id, appended to the class filters and registered with the selection filters.
    virtual void ClearFilterCombinations() { NEUTRAL_ANSWER(); }
    virtual void AddFilterCombination(int /*combination*/) { NEUTRAL_ANSWER(); }
    virtual void AddClassIdFilter(ULONG /*superClassId*/, ULONG /*classA*/, ULONG /*classB*/) { NEUTRAL_ANSWER(); }
    // The stored combinations as the selection reads them: their count, the
    // category bits of one (0 for no such index) and the name of a set of
    // bits (the letters of its categories).
    virtual int FilterCombinationCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual DWORD FilterCombinationBits(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual const char* FilterCombinationName(DWORD /*bits*/)
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // The class filters of the selection filter list (after the
    // combinations): their count, the name of one (null past the end) and
    // whether one lets a node of that class be picked.
    virtual int SelectFilterClassCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual const char* SelectFilterClassName(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual BOOL SelectFilterClassAccepts(int /*index*/, ULONG /*superClass*/, ULONG /*classA*/, ULONG /*classB*/)
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }

    // ---- main toolbar: the selection filter and reference coordinate lists ----
    // Makes an entry of the selection filter list current (the list's own
    // entry index: 0-5 fixed, 6-8 dividers and the combinations entry).
    virtual void MainToolbarSetSelectFilter(int /*entry*/) { NEUTRAL_ANSWER(); }
    // Enables or disables the reference coordinate list; FALSE without it.
    virtual BOOL MainToolbarEnableRefCoordSys(BOOL /*enable*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual BOOL MainToolbarIsButtonEnabled(int /*command*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- shutdown ----
    // The status panel's and the main toolbar's windows, hook, thread and
    // image lists go.
    virtual void StatusPanelDestroy() { NEUTRAL_ANSWER(); }
    virtual void MainToolbarDestroy() { NEUTRAL_ANSWER(); }

  protected:
    // What the toolbar will keep once it exists: the reference coordinate
    // entry and each flyout button's entry last selected.
    int m_refCoordSysIndex = 0;
    std::map<int, int> m_flyouts;
};

inline StatusServices& GetStatusServices()
{
    return ServiceSet<StatusServices>::Get();
}

inline void InstallStatusServices(StatusServices* services)
{
    ServiceSet<StatusServices>::Install(services);
}

// ---- status panel: prompts and buttons ----
void StatusPushPrompt(const char* text);
void StatusPopPrompt();
void StatusSetButtonCheck(int command, BOOL checked);
void StatusEnableButton(int command, BOOL enabled);
void StatusReplacePrompt(const char* text);
void StatusDisplayTempPrompt(const char* text, int milliseconds);
void ToggleListenerFocus();

// ---- main toolbar ----
BOOL MainToolbarIsButtonChecked(int command);
void MainToolbarEnableCenterFlyout(BOOL enabled);
int MainToolbarGetRenderType();
void MainToolbarSetRenderType(int type);
int MainToolbarGetSelectFilter();
int MainToolbarGetFlyout(int command);
BOOL MainToolbarSetFlyout(int command, int entry);

// ---- floaters and information dialogs ----
void OpenDisplayFloater();
void UpdateDisplayFloater();
void SetDisplayFloaterHitButtons(int hide, int freeze, int unfreeze);
void ClearDisplayFloaterHitButtons();
BOOL SelectionHasShapeOrGeometry();
void ShowSceneInfoDialog(HWND owner, HINSTANCE instance);
int ShowObjectPropertiesDialog(HWND owner, HINSTANCE instance);
void ShowUserPropertiesTestDialog();

// ---- status panel and main toolbar: windows and layout ----
MainToolbar* NewMainToolbar(HWND parent, DWORD style);
HWND MainToolbarGetWindow();
void MainToolbarInitControls();
StatusPanel* StatusCreateWindows(HWND parent, DWORD style);
HWND StatusGetWindow();
void StatusSetRect(int x, int y, int width, int height);
void StatusSetVisible(BOOL visible);
BOOL StatusIsVisible();
BOOL StatusSetButtonFlyout(int command, int entry);

// ---- status panel: prompt line modes ----
void StatusSetMode(int mode);
void StatusSetPromptText(const char* text);
BOOL StatusInProgressMode();

// ---- main toolbar: buttons by command id ----
void MainToolbarSetButtonCheck(int command, BOOL checked);
int MainToolbarEnableButton(int command, BOOL enabled);
int MainToolbarGetRefCoordSysIndex();

// ---- status panel: buttons that mirror actions ----
void StatusSyncActionToggleButton(int command);

// ---- main window ----
void StatusSetCancelFlag(BOOL on);
BOOL StatusIsProgressMode();
BOOL StatusIsFPSReadoutOn();
void StatusSetFPSField(const char* text);
void StatusRemoveTempPrompt();
BOOL IsInCUIFrame(HWND window);

// ---- status panel: readouts ----
void UpdateGridSpacingField();
void StatusSetViewportFPSField(int index, const char* text);

// ---- status panel: interrupt poll ----
BOOL CheckForInterrupt();
void StatusSetInterruptPollState(int state);

// ---- command modes: snap toggle and strokes ----
void UpdateSnapToggle();
void InitStrokes();
MouseCallBack* GetStrokeEngine();

// ---- current time and playback ----
void StatusUpdateTimeTagField();

// ---- scene open ----
void ClearTimeTags();
IOResult SaveTimeTags(ISave* isave);
IOResult LoadTimeTags(ILoad* iload);
void RemapTimeTags(TimeMap* map);

// ---- scene reset ----
void CloseDisplayFloater();
void MainToolbarResetState();
void StatusResetSnapToggles();

// ---- selection: the status line's summary and the named-selection field ----
void StatusSetSelectionText(const char* text);
void MainToolbarClearNamedSelSetField();
void MainToolbarSetNamedSelSetField(const char* name);
void MainToolbarResetNamedSelSetList();
void MainToolbarAddNamedSelSetName(const char* name);

// ---- transform state: the reference coordinate system ----
int SetRefCoordSysIndex(int index);
void GetRefCoordSysName(int index, CStr& name);
void GetRefCoordSysTM(int index, Matrix3& tm);
void AddRefCoordSysNode(INode* node);

// ---- status panel: buttons and the selection ----
BOOL StatusIsButtonEnabled(int command);
void MainToolbarFillSelectFilterList();

// ---- transform state: the toolbar's axis buttons ----
void MainToolbarEnableAxisButton(int button, BOOL enable);

// ---- Modify task: the sub-object level ----
void MainToolbarEnableNamedSelSetField(BOOL on);

// ---- application interface: progress and the coordinate fields ----
int StatusProgressStart(const char* title, BOOL allowCancel, LPTHREAD_START_ROUTINE fn, LPVOID argument);
int StatusProgressUpdate(float percent, BOOL showPercent, const char* text);
void StatusProgressEnd();
void StatusSetProgressPercent(int percent, BOOL showPercent);
void StatusSetProgressTitle(const char* title);
void StatusSetCancelButtonText(int kind);
HWND StatusGetProgressWindow();
BOOL StatusGetCancelFlag();
void StatusSuspendCoordUpdates();
void StatusResumeCoordUpdates();
void StatusSetCoordFieldText(int field, const char* text);
void StatusShowCoordValues(const Point3& values);

// ---- start-up preferences: selection filters ----
void ClearFilterCombinations();
void AddFilterCombination(int combination);
void AddClassIdFilter(ULONG superClassId, ULONG classA, ULONG classB);
int FilterCombinationCount();
DWORD FilterCombinationBits(int index);
const char* FilterCombinationName(DWORD bits);
int SelectFilterClassCount();
const char* SelectFilterClassName(int index);
BOOL SelectFilterClassAccepts(int index, ULONG superClass, ULONG classA, ULONG classB);

// ---- main toolbar: the selection filter and reference coordinate lists ----
void MainToolbarSetSelectFilter(int entry);
BOOL MainToolbarEnableRefCoordSys(BOOL enable);
BOOL MainToolbarIsButtonEnabled(int command);

// ---- shutdown ----
void StatusPanelDestroy();
void MainToolbarDestroy();
