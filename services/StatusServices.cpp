/*
 * Gives callers plain functions for the status panel, main toolbar, floaters, time tags, selection
 * filters and progress display. Each one fetches the set in force from GetStatusServices(), makes
 * one virtual call of the same name with its arguments unchanged, and returns the result where
 * there is one. No state is kept here: prompt stack, flags and lists belong to the implementing
 * set. As the set is fetched anew at every call, calls before InstallStatusServices reach the
 * neutral set and later ones the installed set.
 */
#include <services/StatusServices.h>

// ---- status panel: prompts and buttons ----

void StatusPushPrompt(const char* text)
{
    // The call must go through the set: a bare StatusPushPrompt(text) would find this function
    // itself and recurse without end.
    GetStatusServices().StatusPushPrompt(text);
}

// Pair each pop with one push: a forgotten pop leaves an old text on top, and one too many can
// take off another caller's prompt.
void StatusPopPrompt()
{
    GetStatusServices().StatusPopPrompt();
}

void StatusSetButtonCheck(int command, BOOL checked)
{
    GetStatusServices().StatusSetButtonCheck(command, checked);
}

void StatusEnableButton(int command, BOOL enabled)
{
    GetStatusServices().StatusEnableButton(command, enabled);
}

// The depth of the stack stays the same, so the caller still owes the same number of pops.
void StatusReplacePrompt(const char* text)
{
    GetStatusServices().StatusReplacePrompt(text);
}

// Needs no matching pop; 2000 shows the text for two seconds.
void StatusDisplayTempPrompt(const char* text, int milliseconds)
{
    GetStatusServices().StatusDisplayTempPrompt(text, milliseconds);
}

void ToggleListenerFocus()
{
    GetStatusServices().ToggleListenerFocus();
}

// ---- main toolbar ----

BOOL MainToolbarIsButtonChecked(int command)
{
    return GetStatusServices().MainToolbarIsButtonChecked(command);
}

void MainToolbarEnableCenterFlyout(BOOL enabled)
{
    GetStatusServices().MainToolbarEnableCenterFlyout(enabled);
}

int MainToolbarGetRenderType()
{
    return GetStatusServices().MainToolbarGetRenderType();
}

void MainToolbarSetRenderType(int type)
{
    GetStatusServices().MainToolbarSetRenderType(type);
}

// Test for "all" with <= 0, since both -1 and 0 mean it.
int MainToolbarGetSelectFilter()
{
    return GetStatusServices().MainToolbarGetSelectFilter();
}

int MainToolbarGetFlyout(int command)
{
    return GetStatusServices().MainToolbarGetFlyout(command);
}

// An absent button also answers 1, because the entry is remembered for MainToolbarGetFlyout; a 1
// is therefore no proof that anything changed on screen.
BOOL MainToolbarSetFlyout(int command, int entry)
{
    return GetStatusServices().MainToolbarSetFlyout(command, entry);
}

// ---- floaters and information dialogs ----

void OpenDisplayFloater()
{
    GetStatusServices().OpenDisplayFloater();
}

void UpdateDisplayFloater()
{
    GetStatusServices().UpdateDisplayFloater();
}

void SetDisplayFloaterHitButtons(int hide, int freeze, int unfreeze)
{
    GetStatusServices().SetDisplayFloaterHitButtons(hide, freeze, unfreeze);
}

void ClearDisplayFloaterHitButtons()
{
    GetStatusServices().ClearDisplayFloaterHitButtons();
}

BOOL SelectionHasShapeOrGeometry()
{
    return GetStatusServices().SelectionHasShapeOrGeometry();
}

void ShowSceneInfoDialog(HWND owner, HINSTANCE instance)
{
    GetStatusServices().ShowSceneInfoDialog(owner, instance);
}

int ShowObjectPropertiesDialog(HWND owner, HINSTANCE instance)
{
    return GetStatusServices().ShowObjectPropertiesDialog(owner, instance);
}

void ShowUserPropertiesTestDialog()
{
    GetStatusServices().ShowUserPropertiesTestDialog();
}

// ---- status panel and main toolbar: windows and layout ----

MainToolbar* NewMainToolbar(HWND parent, DWORD style)
{
    return GetStatusServices().NewMainToolbar(parent, style);
}

HWND MainToolbarGetWindow()
{
    return GetStatusServices().MainToolbarGetWindow();
}

void MainToolbarInitControls()
{
    GetStatusServices().MainToolbarInitControls();
}

StatusPanel* StatusCreateWindows(HWND parent, DWORD style)
{
    return GetStatusServices().StatusCreateWindows(parent, style);
}

HWND StatusGetWindow()
{
    return GetStatusServices().StatusGetWindow();
}

// The last two values are a size, not a corner: 10, 20, 300, 40 reaches to x 310 and y 60.
void StatusSetRect(int x, int y, int width, int height)
{
    GetStatusServices().StatusSetRect(x, y, width, height);
}

void StatusSetVisible(BOOL visible)
{
    GetStatusServices().StatusSetVisible(visible);
}

BOOL StatusIsVisible()
{
    return GetStatusServices().StatusIsVisible();
}

// An absent button gives FALSE here but 1 in MainToolbarSetFlyout, so the two results can't be
// read alike.
BOOL StatusSetButtonFlyout(int command, int entry)
{
    return GetStatusServices().StatusSetButtonFlyout(command, entry);
}

// ---- status panel: prompt line modes ----

void StatusSetMode(int mode)
{
    // Mode 1 puts the top prompt back over a text shown by StatusSetPromptText; mode 2 returns to
    // prompt mode without doing so.
    GetStatusServices().StatusSetMode(mode);
}

void StatusSetPromptText(const char* text)
{
    GetStatusServices().StatusSetPromptText(text);
}

BOOL StatusInProgressMode()
{
    return GetStatusServices().StatusInProgressMode();
}

// ---- main toolbar: buttons by command id ----

void MainToolbarSetButtonCheck(int command, BOOL checked)
{
    GetStatusServices().MainToolbarSetButtonCheck(command, checked);
}

int MainToolbarEnableButton(int command, BOOL enabled)
{
    return GetStatusServices().MainToolbarEnableButton(command, enabled);
}

int MainToolbarGetRefCoordSysIndex()
{
    return GetStatusServices().MainToolbarGetRefCoordSysIndex();
}

// ---- status panel: buttons that mirror actions ----

void StatusSyncActionToggleButton(int command)
{
    GetStatusServices().StatusSyncActionToggleButton(command);
}

// ---- main window ----

void StatusSetCancelFlag(BOOL on)
{
    GetStatusServices().StatusSetCancelFlag(on);
}

// A virtual of its own beside StatusInProgressMode; both are pure, so an implementation must
// override each.
BOOL StatusIsProgressMode()
{
    return GetStatusServices().StatusIsProgressMode();
}

BOOL StatusIsFPSReadoutOn()
{
    return GetStatusServices().StatusIsFPSReadoutOn();
}

void StatusSetFPSField(const char* text)
{
    GetStatusServices().StatusSetFPSField(text);
}

void StatusRemoveTempPrompt()
{
    GetStatusServices().StatusRemoveTempPrompt();
}

BOOL IsInCUIFrame(HWND window)
{
    return GetStatusServices().IsInCUIFrame(window);
}

// ---- status panel: readouts ----

void UpdateGridSpacingField()
{
    GetStatusServices().UpdateGridSpacingField();
}

// Has an effect only while the readout is on, so a caller can ask StatusIsFPSReadoutOn first and
// save formatting the text.
void StatusSetViewportFPSField(int index, const char* text)
{
    GetStatusServices().StatusSetViewportFPSField(index, text);
}

// ---- status panel: interrupt poll ----

BOOL CheckForInterrupt()
{
    return GetStatusServices().CheckForInterrupt();
}

// Passing 0 before a redraw pass keeps a press latched in an earlier pass from making
// CheckForInterrupt answer true in the new one.
void StatusSetInterruptPollState(int state)
{
    GetStatusServices().StatusSetInterruptPollState(state);
}

// ---- command modes: snap toggle and strokes ----

void UpdateSnapToggle()
{
    GetStatusServices().UpdateSnapToggle();
}

void InitStrokes()
{
    GetStatusServices().InitStrokes();
}

MouseCallBack* GetStrokeEngine()
{
    return GetStatusServices().GetStrokeEngine();
}

// ---- current time and playback ----

void StatusUpdateTimeTagField()
{
    GetStatusServices().StatusUpdateTimeTagField();
}

// ---- scene open ----

void ClearTimeTags()
{
    GetStatusServices().ClearTimeTags();
}

// The IOResult goes back unchanged, so that a failed write reaches the code saving the scene.
IOResult SaveTimeTags(ISave* isave)
{
    return GetStatusServices().SaveTimeTags(isave);
}

IOResult LoadTimeTags(ILoad* iload)
{
    return GetStatusServices().LoadTimeTags(iload);
}

void RemapTimeTags(TimeMap* map)
{
    GetStatusServices().RemapTimeTags(map);
}

// ---- scene reset ----

void CloseDisplayFloater()
{
    GetStatusServices().CloseDisplayFloater();
}

void MainToolbarResetState()
{
    GetStatusServices().MainToolbarResetState();
}

void StatusResetSnapToggles()
{
    GetStatusServices().StatusResetSnapToggles();
}

// ---- selection: the status line's summary and the named-selection field ----

void StatusSetSelectionText(const char* text)
{
    GetStatusServices().StatusSetSelectionText(text);
}

void MainToolbarClearNamedSelSetField()
{
    GetStatusServices().MainToolbarClearNamedSelSetField();
}

void MainToolbarSetNamedSelSetField(const char* name)
{
    GetStatusServices().MainToolbarSetNamedSelSetField(name);
}

// To refill the list, call this first and then MainToolbarAddNamedSelSetName once for each name;
// without the reset the new names would join the old ones.
void MainToolbarResetNamedSelSetList()
{
    GetStatusServices().MainToolbarResetNamedSelSetList();
}

void MainToolbarAddNamedSelSetName(const char* name)
{
    GetStatusServices().MainToolbarAddNamedSelSetName(name);
}

// ---- transform state: the reference coordinate system ----

int SetRefCoordSysIndex(int index)
{
    // Before there is a toolbar, index 5 is remembered and answers 1; a later call with -1 then
    // selects 5.
    return GetStatusServices().SetRefCoordSysIndex(index);
}

void GetRefCoordSysName(int index, CStr& name)
{
    GetStatusServices().GetRefCoordSysName(index, name);
}

// Entry 8 gives the identity, entry 9 the first picked node's transform. It holds for the current
// time, so fetch it again when the time changes.
void GetRefCoordSysTM(int index, Matrix3& tm)
{
    GetStatusServices().GetRefCoordSysTM(index, tm);
}

// A newly picked node takes entry 9 and pushes the earlier picked ones up by one, so indexes kept
// from before the call may name other nodes.
void AddRefCoordSysNode(INode* node)
{
    GetStatusServices().AddRefCoordSysNode(node);
}

// ---- status panel: buttons and the selection ----

BOOL StatusIsButtonEnabled(int command)
{
    return GetStatusServices().StatusIsButtonEnabled(command);
}

void MainToolbarFillSelectFilterList()
{
    GetStatusServices().MainToolbarFillSelectFilterList();
}

// ---- transform state: the toolbar's axis buttons ----

void MainToolbarEnableAxisButton(int button, BOOL enable)
{
    // The button is a position from 0 to 3, not a command id as in MainToolbarEnableButton.
    GetStatusServices().MainToolbarEnableAxisButton(button, enable);
}

// ---- Modify task: the sub-object level ----

void MainToolbarEnableNamedSelSetField(BOOL on)
{
    GetStatusServices().MainToolbarEnableNamedSelSetField(on);
}

// ---- application interface: progress and the coordinate fields ----

int StatusProgressStart(const char* title, BOOL allowCancel, LPTHREAD_START_ROUTINE fn, LPVOID argument)
{
    // Although fn has the type of a thread routine, it is called as fn(argument) within this call.
    // The answer is 1 whatever fn returns, so fn has to report its outcome through argument.
    return GetStatusServices().StatusProgressStart(title, allowCancel, fn, argument);
}

// A 0 means the application is quitting and the work should stop; a cancel is read from
// StatusGetCancelFlag instead.
int StatusProgressUpdate(float percent, BOOL showPercent, const char* text)
{
    return GetStatusServices().StatusProgressUpdate(percent, showPercent, text);
}

void StatusProgressEnd()
{
    GetStatusServices().StatusProgressEnd();
}

// With 42 and TRUE the text reads "42%". The caller must pump messages itself, or a press on
// Cancel is not handled.
void StatusSetProgressPercent(int percent, BOOL showPercent)
{
    GetStatusServices().StatusSetProgressPercent(percent, showPercent);
}

void StatusSetProgressTitle(const char* title)
{
    GetStatusServices().StatusSetProgressTitle(title);
}

// Each progress starts with kind 1, so another kind has to be set after progress mode is entered,
// for example from within fn.
void StatusSetCancelButtonText(int kind)
{
    GetStatusServices().StatusSetCancelButtonText(kind);
}

HWND StatusGetProgressWindow()
{
    return GetStatusServices().StatusGetProgressWindow();
}

BOOL StatusGetCancelFlag()
{
    return GetStatusServices().StatusGetCancelFlag();
}

// Call StatusResumeCoordUpdates on every way out, early returns included, or the fields stay
// suspended.
void StatusSuspendCoordUpdates()
{
    GetStatusServices().StatusSuspendCoordUpdates();
}

void StatusResumeCoordUpdates()
{
    GetStatusServices().StatusResumeCoordUpdates();
}

void StatusSetCoordFieldText(int field, const char* text)
{
    GetStatusServices().StatusSetCoordFieldText(field, text);
}

void StatusShowCoordValues(const Point3& values)
{
    GetStatusServices().StatusShowCoordValues(values);
}

void ClearFilterCombinations()
{
    GetStatusServices().ClearFilterCombinations();
}

void AddFilterCombination(int combination)
{
    GetStatusServices().AddFilterCombination(combination);
}

void AddClassIdFilter(ULONG superClassId, ULONG classA, ULONG classB)
{
    GetStatusServices().AddClassIdFilter(superClassId, classA, classB);
}

int FilterCombinationCount()
{
    return GetStatusServices().FilterCombinationCount();
}

// Valid indexes run from 0 to FilterCombinationCount() - 1. FilterCombinationName takes the bits
// returned here, not the index.
DWORD FilterCombinationBits(int index)
{
    return GetStatusServices().FilterCombinationBits(index);
}

const char* FilterCombinationName(DWORD bits)
{
    return GetStatusServices().FilterCombinationName(bits);
}

int SelectFilterClassCount()
{
    return GetStatusServices().SelectFilterClassCount();
}

const char* SelectFilterClassName(int index)
{
    return GetStatusServices().SelectFilterClassName(index);
}

BOOL SelectFilterClassAccepts(int index, ULONG superClass, ULONG classA, ULONG classB)
{
    return GetStatusServices().SelectFilterClassAccepts(index, superClass, classA, classB);
}

// Don't pass back a MainToolbarGetSelectFilter value of 6 or more: there 6 is a stored
// combination, while here 6 to 8 are the dividers and the combinations entry.
void MainToolbarSetSelectFilter(int entry)
{
    GetStatusServices().MainToolbarSetSelectFilter(entry);
}

BOOL MainToolbarEnableRefCoordSys(BOOL enable)
{
    return GetStatusServices().MainToolbarEnableRefCoordSys(enable);
}

BOOL MainToolbarIsButtonEnabled(int command)
{
    return GetStatusServices().MainToolbarIsButtonEnabled(command);
}

// The panel's windows are gone afterwards, so a handle kept from StatusGetWindow is no longer
// valid.
void StatusPanelDestroy()
{
    GetStatusServices().StatusPanelDestroy();
}

void MainToolbarDestroy()
{
    GetStatusServices().MainToolbarDestroy();
}
