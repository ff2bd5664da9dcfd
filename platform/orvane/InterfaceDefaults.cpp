// Neutral bodies of the application interface's operations; the program
// overrides them.
#include <orvane/Interface.h>

// Answers application calls with fixed values that need no window, scene or renderer behind them.
// Handles and pointers come back as nullptr, counts, flags and measures as 0, and the void
// operations have empty bodies. The exceptions are the two snap functions, which hand back their
// input, and a few results returned by value as objects, which are built on the spot. No body
// stores anything, so a setter has no effect on its getter, a push leaves nothing for a pop, and
// calls may come in any order. Output arguments are left as the caller passed them, so a class
// that overrides one half of a pair should override the other half too.
HFONT Interface::GetMainFont()
{
    return nullptr;
}

void Interface::RedrawViewsAt(TimeValue, DWORD, ReferenceTarget*) {}

void Interface::SetActiveViewport(HWND) {}

// With no view to offer, the result is null, so a caller has to test it before using it for
// drawing or hit testing.
ViewExp* Interface::GetActiveViewExp()
{
    return nullptr;
}

BaseInterface* Interface::GetThisInterface()
{
    return nullptr;
}

BaseInterface* Interface::GetThisInterface2()
{
    return nullptr;
}

// Win32 reads a null window differently from call to call: MessageBox takes it as having no owner,
// while InvalidateRect takes it as every window on the desktop. Check the handle before passing it
// on.
HWND Interface::GetMainWindow()
{
    return nullptr;
}

void Interface::ForceCompleteRedraw(BOOL) {}

void Interface::displayActiveCameraViewWithMultiPassEffect() {}

BOOL Interface::setActiveViewportTransparencyDisplay(float)
{
    return 0;
}

void Interface::DisableSceneRedraw() {}

void Interface::EnableSceneRedraw() {}

// DisableSceneRedraw and EnableSceneRedraw keep no tally, so this stays 0 even between the two.
// Two disables followed by one enable would still read 0 here, not 1.
int Interface::GetSceneRedrawDisableCount()
{
    return 0;
}

// The callback pointer is dropped rather than stored: it is not called from here, ownership stays
// with the caller, and the matching unregister has nothing to look up. The other register and
// unregister pairs below work the same way.
void Interface::RegisterRedrawViewsCallback(RedrawViewsCallback*) {}

void Interface::UnregisterRedrawViewsCallback(RedrawViewsCallback*) {}

void Interface::RegisterSelectFilterCallback(SelectFilterCallback*) {}

void Interface::UnregisterSelectFilterCallback(SelectFilterCallback*) {}

void Interface::RegisterDisplayFilterCallback(DisplayFilterCallback*) {}

void Interface::UnregisterDisplayFilterCallback(DisplayFilterCallback*) {}

BOOL Interface::setSelectionType(BOOL, int)
{
    return 0;
}

void Interface::ActivateHostedView(HWND) {}

int Interface::SendHostedViewClick(HWND, int, int)
{
    return 0;
}

// No dialog opens and neither the filter nor the title is looked at; the call returns at once
// instead of waiting for the user.
int Interface::DoTrackPickDialog(HWND, TrackViewFilter*, const char*, DWORD)
{
    return 0;
}

int Interface::DoTrackPickMultiDialog(HWND, TrackViewFilter*, const char*, DWORD)
{
    return 0;
}

// The mode is not recorded, so GetCommandMode still gives null afterwards and PopCommandMode has
// nothing to restore. This agrees with GetCommandStackSize, which reports 0 entries, and
// GetCommandStackEntry, which gives null for any index.
int Interface::PushCommandMode(CommandMode*)
{
    return 0;
}

int Interface::SetCommandMode(CommandMode*)
{
    return 0;
}

int Interface::PopCommandMode()
{
    return 0;
}

CommandMode* Interface::GetCommandMode()
{
    return nullptr;
}

int Interface::SetStdCommandMode(int)
{
    return 0;
}

int Interface::PushStdCommandMode(int)
{
    return 0;
}

int Interface::RemoveMode(CommandMode*)
{
    return 0;
}

// The mode object is neither exited nor freed here. Whoever created it still owns it after this
// call and after RemoveMode.
void Interface::DeleteMode(CommandMode*) {}

// The callback is not kept, so GetCurPickCallback goes on answering null and ClearPickMode has
// nothing to end.
int Interface::SetPickMode(PickModeCallback*)
{
    return 0;
}

void Interface::ClearPickMode() {}

PickModeCallback* Interface::GetCurPickCallback()
{
    return nullptr;
}

int Interface::DoSelectByNameDialog(SelectByNameFilter*)
{
    return 0;
}

void Interface::PushPrompt(const char*) {}

void Interface::PopPrompt() {}

void Interface::ReplacePrompt(const char*) {}

void Interface::DisplayTempPrompt(const char*, int) {}

void Interface::RemoveTempPrompt() {}

// Both strings are left untouched, and there is no return value to tell that nothing was chosen. A
// caller that reads the CStr& afterwards sees what it held before the call.
void Interface::DoChooseDirectoryDialog(HWND, const char*, CStr&, CStr*) {}

// The integer 0 converts exactly to 0.0f. A period set through SetAutoBackupTime is not
// remembered: after setting 5.0f this still gives 0.
float Interface::GetAutoBackupTime()
{
    return 0;
}

void Interface::SetAutoBackupTime(float) {}

BOOL Interface::IsAutoBackupEnabled()
{
    return 0;
}

void Interface::EnableAutoBackup(BOOL) {}

// The thread routine is not started and its argument is not passed on, so work that lives only in
// that routine does not run. ProgressUpdate and ProgressEnd need no successful start before them.
int Interface::ProgressStart(const char*, BOOL, LPTHREAD_START_ROUTINE, LPVOID)
{
    return 0;
}

int Interface::ProgressUpdate(float, BOOL, const char*)
{
    return 0;
}

void Interface::ProgressEnd() {}

// Stays 0 even after SetCancel(TRUE), because the flag is not stored. A loop that polls only this
// needs another way to finish.
BOOL Interface::GetCancel()
{
    return 0;
}

void Interface::SetCancel(BOOL) {}

void Interface::SetCancelCallback(CancelCallback*) {}

// Zero is not usable as a divisor: a coordinate divided by this spacing to find its grid line
// gives infinity or NaN, so test for 0 first.
float Interface::GetGridSpacing()
{
    return 0;
}

int Interface::GetGridMajorLines()
{
    return 0;
}

void Interface::DisableStatusXYZ() {}

void Interface::EnableStatusXYZ() {}

int Interface::ShowTypeInRotation(const AngAxis&)
{
    return 0;
}

void Interface::ShowTypeInValues(const Point3&, int) {}

int Interface::SetNodeSelDisplayFlags(int)
{
    return 0;
}

int Interface::GetNodeSelDisplayFlagsDefault()
{
    return 0;
}

void Interface::SetFlyOffTime(int) {}

int Interface::GetFlyOffTime()
{
    return 0;
}

// Null is also a meaningful argument to the Win32 SetCursor, which then removes the cursor from
// the screen. Test the result if the pointer has to stay visible.
HCURSOR Interface::GetSysCursor(int)
{
    return nullptr;
}

void Interface::SetCrossHairCur(BOOL) {}

BOOL Interface::GetCrossHairCur()
{
    return 0;
}

void Interface::RealizeCreateMode() {}

// Without angle or percent snap the value stands as it is: answering 0 would
// turn every rotate or scale drag into no change at all.
float Interface::SnapAngleValue(float angle, BOOL, BOOL)
{
    // The two flags make no difference: 37.3 in gives 37.3 out, whichever values they hold.
    return angle;
}

// Follows the same rule as the angle version: 12.5 comes back as 12.5, with no rounding to a step.
float Interface::SnapPercentValue(float percent)
{
    return percent;
}

// Agrees with the pass-through snap functions above: no object snap is reported as active, and
// IsSnapRequired and IsSnapTypeOne answer 0 as well.
BOOL Interface::IsObjectSnapActive()
{
    return 0;
}

int Interface::IsSnapRequired()
{
    return 0;
}

BOOL Interface::IsSnapTypeOne(int)
{
    return 0;
}

// The callback is not consulted, so a filter inside it does not run. Null means that no node was
// found at the point.
INode* Interface::PickNode(HWND, const IPoint2&, PickNodeCallback*)
{
    return nullptr;
}

// Reports no hit and adds nothing to the HitLog. The log is not cleared either, so records from an
// earlier test remain in it; go by the return value rather than by the log's contents.
BOOL Interface::HitTestNodesType2(ViewExp*, const HitRegion*, int, HitLog&)
{
    return 0;
}

BOOL Interface::HitTestNodesType3(ViewExp*, const HitRegion*, int, HitLog&)
{
    return 0;
}

BOOL Interface::HitTestNodesType5(ViewExp*, const HitRegion*, int, HitLog&)
{
    return 0;
}

int Interface::CheckObsoleteCall(const char*, BOOL, int)
{
    return 0;
}

int Interface::AddNamedSelSetToToolbar(const char*)
{
    return 0;
}

void Interface::ClearNamedSelSetList() {}

void Interface::ClearCurNamedSelSet() {}

void Interface::SetCurNamedSelSet(const char*) {}

int Interface::RequestSubObjNamedSelRefresh()
{
    return 0;
}

// Zero comes back whatever was passed to SetSubObjectLevel, and GetNumSubObjectLevels gives 0 too,
// so there are no levels to step through.
int Interface::GetSubObjectLevel()
{
    return 0;
}

int Interface::SetSubObjectLevel(int, BOOL)
{
    return 0;
}

int Interface::GetNumSubObjectLevels()
{
    return 0;
}

int Interface::PassTaskText(const char*)
{
    return 0;
}

int Interface::GetTaskOption()
{
    return 0;
}

void Interface::InvalidateModifyStack() {}

int Interface::PassModifyText(const char*)
{
    return 0;
}

// Neither the context list nor the node tab is filled or emptied. Pass in fresh ones if their
// contents are read afterwards.
int Interface::GetModContexts(ModContextList&, INodeTab&)
{
    return 0;
}

Object* Interface::GetCurEditObject()
{
    return nullptr;
}

BOOL Interface::SubObHitTest(TimeValue, int, int, int, const HitRegion*, ViewExp*)
{
    return 0;
}

BOOL Interface::IsSelectionLocked()
{
    return 0;
}

void Interface::LockSelection() {}

void Interface::UnlockSelection() {}

// Null for any index, in step with GetSelNodeCount: a loop from 0 up to that count of 0 never
// reaches this call.
INode* Interface::GetSelNode(int)
{
    return nullptr;
}

int Interface::GetSelNodeCount()
{
    return 0;
}

int Interface::EnableShowEndResult(BOOL)
{
    return 0;
}

BOOL Interface::GetShowEndResult()
{
    return 0;
}

int Interface::SetShowEndResult(BOOL)
{
    return 0;
}

BOOL Interface::GetCrossing()
{
    return 0;
}

void Interface::SetToolButtonState(int, BOOL) {}

BOOL Interface::GetToolButtonState(int)
{
    return 0;
}

int Interface::EnableToolButton(int, BOOL)
{
    return 0;
}

void Interface::EnableUndo(BOOL) {}

int Interface::GetCommandPanelTaskMode()
{
    return 0;
}

int Interface::SetCommandPanelTaskMode(int)
{
    return 0;
}

// Gives null where an override may hand out a view that must be released. ReleaseViewExp ignores
// its argument, so passing this null on to it does nothing; an override that acquires something
// here needs a matching release there.
ViewExp* Interface::GetViewExp(HWND)
{
    return nullptr;
}

void Interface::ReleaseViewExp(ViewExp*) {}

int Interface::SetAnimateButtonEnabled(BOOL)
{
    return 0;
}

BOOL Interface::IsAnimateButtonEnabled()
{
    return 0;
}

int Interface::SetAnimateButtonState(BOOL)
{
    return 0;
}

int Interface::RegisterCoordSysChangeCallback(CoordSysChangeCallback*)
{
    return 0;
}

void Interface::UnregisterCoordSysChangeCallback(CoordSysChangeCallback*) {}

int Interface::GetAxisConstraints()
{
    return 0;
}

void Interface::SetAxisConstraints(int) {}

void Interface::EnableAxisConstraints(int, BOOL) {}

// Pushing saves no constraint and PopAxisConstraints restores none, so unequal numbers of pushes
// and pops cause no underflow in these bodies.
void Interface::PushAxisConstraints(int) {}

void Interface::PopAxisConstraints() {}

int Interface::GetCoordCenter()
{
    return 0;
}

void Interface::SetCoordCenter(int) {}

void Interface::EnableCoordCenter(BOOL) {}

int Interface::GetRefCoordSys()
{
    return 0;
}

void Interface::SetRefCoordSys(int) {}

int Interface::EnableRefCoordSys(BOOL)
{
    return 0;
}

int Interface::GetSelectFilter()
{
    return 0;
}

int Interface::SetSelectFilter(int)
{
    return 0;
}

int Interface::GetNumberSelectFilters()
{
    return 0;
}

// The result is a null pointer, not an empty string, so strlen or a string constructor must not be
// given it unchecked. GetNumberSelectFilters returns 0, which keeps a counted loop from asking for
// a name.
const char* Interface::GetSelectFilterName(int)
{
    return nullptr;
}

BOOL Interface::GetDisplayFilter(int)
{
    return 0;
}

void Interface::SetDisplayFilter(int, BOOL) {}

int Interface::GetNumberDisplayFilters()
{
    return 0;
}

// Each node is reported as not visible, whatever its class or the filter index. Code that skips
// nodes on a 0 here would skip the whole scene.
BOOL Interface::DisplayFilterIsNodeVisible(int, SClass_ID, Class_ID, INode*)
{
    return 0;
}

const char* Interface::GetDisplayFilterName(int)
{
    return nullptr;
}

int Interface::GetNumAxis()
{
    return 0;
}

int Interface::LockAxisTripods(BOOL)
{
    return 0;
}

BOOL Interface::AxisTripodLocked()
{
    return 0;
}

int Interface::RegisterDlgWnd(HWND)
{
    return 0;
}

int Interface::UnRegisterDlgWnd(HWND)
{
    return 0;
}

// The accelerator table is neither loaded nor destroyed, and no link to the window is kept. The
// caller goes on owning the HACCEL after this call and after RemoveAccelTable.
int Interface::PushAccelTable(HWND, HACCEL)
{
    return 0;
}

int Interface::RemoveAccelTable(HWND, HACCEL)
{
    return 0;
}

BaseInterface* Interface::GetActionManagerInterface()
{
    return nullptr;
}

BaseInterface* Interface::GetMenuInterface()
{
    return nullptr;
}

// No page is created, so the DLGPROC gets no WM_INITDIALOG and the LPARAM goes nowhere. Setup done
// in that handler has not happened when this returns, and controls must not be looked up through
// the null handle.
HWND Interface::AddRollupPageB(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

HWND Interface::AddRollupPage(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

void Interface::DeleteRollupPage(HWND) {}

// The page passed in as the one to replace is not removed, although the returned handle is null.
// Storing the result over the old handle would lose the only reference to a page that still
// exists.
HWND Interface::ReplaceRollupPageB(HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

HWND Interface::ReplaceRollupPage(HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

HWND Interface::GetCommandPanelRollup()
{
    return nullptr;
}

void Interface::RollupMouseMessage(HWND, UINT, WPARAM, LPARAM) {}

// Time 0 is also an ordinary time value, so the result alone does not show whether a real clock
// stands behind it. SetTime does not change it.
TimeValue Interface::GetTime()
{
    return 0;
}

void Interface::SetTime(TimeValue, BOOL) {}

// Interval is returned by value, so there is no null to give; the NEVER constant serves as the
// answer instead. A range passed to SetAnimRange is not kept and does not show up here.
Interval Interface::GetAnimRange()
{
    return NEVER;
}

int Interface::SetAnimRange(Interval)
{
    return 0;
}

int Interface::RegisterTimeChangeCallback(TimeChangeCallback*)
{
    return 0;
}

void Interface::UnregisterTimeChangeCallback(TimeChangeCallback*) {}

int Interface::RegisterCommandModeChangedCallback(CommandModeChangedCallback*)
{
    return 0;
}

void Interface::UnregisterCommandModeChangedCallback(CommandModeChangedCallback*) {}

int Interface::RegisterViewportDisplayCallback(BOOL, ViewportDisplayCallback*)
{
    return 0;
}

void Interface::UnRegisterViewportDisplayCallback(BOOL, ViewportDisplayCallback*) {}

void Interface::NotifyViewportDisplayCallbackChanged(BOOL, ViewportDisplayCallback*) {}

// An exit callback is not remembered, so cleanup that relies on it alone will not run through
// these bodies.
int Interface::RegisterExitCallback(ExitCallback*)
{
    return 0;
}

int Interface::UnregisterExitCallback(ExitCallback*)
{
    return 0;
}

RightClickMenuManager* Interface::GetRightClickMenuHandler()
{
    return nullptr;
}

void Interface::RegisterDeleteUser(EventUser*) {}

void Interface::UnregisterDeleteUser(EventUser*) {}

// The name is left exactly as it came in: "Box01" stays "Box01" even if another node already uses
// it. No uniqueness may be assumed after the call.
void Interface::MakeNameUnique(CStr&) {}

INode* Interface::CreateObjectNode(Object*)
{
    return nullptr;
}

Object* Interface::CreateCameraObject(int)
{
    return nullptr;
}

Object* Interface::CreateTargetObject()
{
    return nullptr;
}

Object* Interface::CreateLightObject(int)
{
    return nullptr;
}

// The result is an untyped pointer that callers cast to the class they asked for. Casting null
// gives null again, so the test can come before or after the cast, but it must come before any
// member is used.
void* Interface::CreateInstance(SClass_ID, Class_ID)
{
    return nullptr;
}

BOOL Interface::BindToTarget(INode*, INode*)
{
    return 0;
}

BOOL Interface::IsCPEdgeOnInView()
{
    return 0;
}

void Interface::RecomputeNode(INode*, int, BOOL) {}

// A walk over the scene normally starts from this node. With null there is no tree to descend, so
// check it before asking for children.
INode* Interface::GetRootNode()
{
    return nullptr;
}

int Interface::InvalidateNodeRectOnly(INode*)
{
    return 0;
}

void Interface::SelectSceneNode(INode*, BOOL) {}

void Interface::DeselectSceneNode(INode*) {}

// The tab is only received, not read or altered, and the selection count stays at 0 afterwards.
void Interface::SelectNodeTab(INodeTab&, BOOL, BOOL) {}

int Interface::ClearNodeSelection(BOOL)
{
    return 0;
}

void Interface::AddLightToScene(INode*) {}

void Interface::AddGridToScene(INode*) {}

void Interface::SetNodeTMRelConstPlane(INode*, Matrix3&) {}

void Interface::SetActiveGrid(INode*) {}

INode* Interface::GetActiveGrid()
{
    return nullptr;
}

void Interface::StopCreating() {}

const char* Interface::GetDir(int)
{
    return nullptr;
}

// Zero entries matches the null description and directory below, so a counted loop over the
// plug-ins has no passes. GetMapDirCount and GetMapDir pair up in the same way, and AddMapDir does
// not raise that count.
int Interface::GetPlugInEntryCount()
{
    return 0;
}

const char* Interface::GetPlugInDesc(int)
{
    return nullptr;
}

const char* Interface::GetPlugInDir(int)
{
    return nullptr;
}

int Interface::GetMapDirCount()
{
    return 0;
}

const char* Interface::GetMapDir(int)
{
    return nullptr;
}

int Interface::AddMapDir(const char*)
{
    return 0;
}

float Interface::GetConeConstraint()
{
    return 0;
}

int Interface::DoExclusionListDialog(ExclList&, BOOL)
{
    return 0;
}

// The exclusion list is not emptied or filled. If it held three entries before, it holds the same
// three after, whatever names are in the tab.
void Interface::ConvertNameTabToExclList(NameTab&, ExclList&) {}

// Null means no material was picked. The two BOOL references are not written, so they need a value
// before the call if they are read after it.
Mtl* Interface::DoMaterialBrowseDialog(HWND, DWORD, BOOL&, BOOL&)
{
    return nullptr;
}

void Interface::PutMtlToMtlEditor(Mtl*, int) {}

Mtl* Interface::GetMtlFromMtlEditor(int)
{
    return nullptr;
}

MtlBaseLib* Interface::GetSceneMtls()
{
    return nullptr;
}

BOOL Interface::OkMtlForScene(Mtl*)
{
    return 0;
}

// Null, not "", stands for no file name here and in GetCurFilePath and GetMatLibFileName; test the
// pointer before printing or comparing it.
const char* Interface::GetCurFileName()
{
    return nullptr;
}

const char* Interface::GetCurFilePath()
{
    return nullptr;
}

const char* Interface::GetMatLibFileName()
{
    return nullptr;
}

void Interface::FileOpen() {}

int Interface::FileSave()
{
    return 0;
}

int Interface::FileSaveAs()
{
    return 0;
}

void Interface::SaveSelected(const char*) {}

int Interface::FileSaveSelected()
{
    return 0;
}

int Interface::FileReset(BOOL)
{
    return 0;
}

void Interface::FileMerge() {}

void Interface::FileHold() {}

void Interface::FileFetch() {}

void Interface::FileOpenMatLib(HWND) {}

void Interface::FileSaveMatLib(HWND) {}

void Interface::FileSaveMatLibAs(HWND) {}

int Interface::FileImport()
{
    return 0;
}

int Interface::FileExport()
{
    return 0;
}

void Interface::LoadDefaultMatLib() {}

int Interface::LoadFromFile(const char*, BOOL)
{
    return 0;
}

// The disk is not touched: no file is created or shortened at the path, and an existing one keeps
// its contents. Check for the 0 before treating the scene as saved.
BOOL Interface::SaveToFile(const char*)
{
    return 0;
}

void Interface::SaveNodes(INodeTab&, const char*) {}

int Interface::LoadMaterialLib(const char*, MtlBaseLib&)
{
    return 0;
}

int Interface::SaveMaterialLib(const char*, MtlBaseLib&)
{
    return 0;
}

// No nodes are brought in and the NameTab is not read, so null may be passed for it to this body.
int Interface::MergeFromFile(const char*, BOOL, BOOL, BOOL, int, NameTab*)
{
    return 0;
}

int Interface::ImportFromFile(const char*, BOOL, DWORD)
{
    return 0;
}

int Interface::ExportToFile(const char*, BOOL, DWORD, DWORD)
{
    return 0;
}

int Interface::GetBatchModeWord()
{
    return 0;
}

// The colour passed in is not handed back, unlike the snap functions: any input returns 0, which
// as a Win32 COLORREF is black. The BOOL is not written, so it cannot show that no choice was made
// unless the caller sets it first.
DWORD Interface::DoObjectColorDialog(DWORD, BOOL*)
{
    return 0;
}

// No group is formed, so the nodes in the tab keep their parents and there is no group node to
// name, open or close.
INode* Interface::GroupNodes(INodeTab*, const char*, BOOL)
{
    return nullptr;
}

void Interface::UngroupNodes(INodeTab*) {}

void Interface::ExplodeNodes(INodeTab*) {}

void Interface::OpenGroup(INodeTab*, BOOL) {}

void Interface::CloseGroup(INodeTab*, BOOL) {}

void Interface::FlashNodes(INodeTab&) {}

// TranslateMessage and DispatchMessage are not called, so a message loop that relies on this alone
// would take messages off the queue without any window seeing them.
int Interface::TranslateAndDispatchMessage(MSG&)
{
    return 0;
}

int Interface::RealTimeMessagePump()
{
    return 0;
}

int Interface::SetBkgImageName(const char*)
{
    return 0;
}

const char* Interface::GetBkgImageName()
{
    return nullptr;
}

void Interface::SetBkgImageAspect(int) {}

int Interface::GetBkgImageAspect()
{
    return 0;
}

void Interface::SetBkgImageAnimate(BOOL) {}

BOOL Interface::GetBkgImageAnimate()
{
    return 0;
}

void Interface::SetBkgFrameRange(int, int, int) {}

int Interface::GetBkgFrameRangeVal(int)
{
    return 0;
}

void Interface::SetBkgORType(int, int) {}

int Interface::GetBkgORType(int)
{
    return 0;
}

void Interface::SetBkgStartTime(TimeValue) {}

TimeValue Interface::GetBkgStartTime()
{
    return 0;
}

void Interface::SetBkgSyncFrame(int) {}

int Interface::GetBkgSyncFrame()
{
    return 0;
}

int Interface::GetBkgFrameNum(TimeValue)
{
    return 0;
}

BOOL Interface::GetRealTimePlayback()
{
    return 0;
}

void Interface::SetRealTimePlayback(BOOL) {}

BOOL Interface::GetPlayActiveOnly()
{
    return 0;
}

void Interface::SetPlayActiveOnly(BOOL) {}

int Interface::StartAnimPlayback(int)
{
    return 0;
}

void Interface::EndAnimPlayback() {}

// Remains 0 after StartAnimPlayback, so code that waits for playback to begin by polling this
// would not finish waiting.
BOOL Interface::IsAnimPlaying()
{
    return 0;
}

int Interface::GetPlaybackSpeed()
{
    return 0;
}

void Interface::SetPlaybackSpeed(int) {}

BOOL Interface::GetPlaybackLoop()
{
    return 0;
}

void Interface::SetPlaybackLoop(BOOL) {}

// Changes no count, so two readings of GetChangeCounter taken around it are both 0 and compare as
// equal. Detecting edits by comparing readings finds none.
void Interface::BumpChangeCounter() {}

int Interface::GetChangeCounter()
{
    return 0;
}

// The open, render and close steps share no state here. Opening prepares nothing, rendering a
// frame leaves the Bitmap unwritten and does not call the progress callback, and closing has
// nothing to undo.
int Interface::OpenCurRendererNoView(ViewParams*, int, int, int)
{
    return 0;
}

int Interface::OpenCurRenderer(INode*, ViewExp*, int, int, int)
{
    return 0;
}

void Interface::CloseCurRenderer() {}

int Interface::CurRendererRenderFrame(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*)
{
    return 0;
}

// No renderer is allocated, so there is nothing for the caller to free; deleting the null result
// is a no-op in C++.
Renderer* Interface::NewDefaultRenderer()
{
    return nullptr;
}

int Interface::OpenRendererNoViewNode(Renderer*, ViewParams*, int, int, int)
{
    return 0;
}

int Interface::OpenRenderer(Renderer*, INode*, ViewExp*, int, int, int)
{
    return 0;
}

int Interface::RendererRenderFrame(Renderer*, TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*,
                                   ViewParams*)
{
    return 0;
}

void Interface::CloseRenderer(Renderer*) {}

Renderer* Interface::GetCurrentRenderer()
{
    return nullptr;
}

Renderer* Interface::GetProductionRenderer()
{
    return nullptr;
}

Renderer* Interface::GetDraftRenderer()
{
    return nullptr;
}

Renderer* Interface::GetRendererByMode(int)
{
    return nullptr;
}

// The renderer is not adopted. The getters above still give null afterwards, and the object passed
// in is neither owned nor freed by this body.
int Interface::AssignCurRenderer(Renderer*)
{
    return 0;
}

int Interface::AssignProductionRenderer(Renderer*)
{
    return 0;
}

int Interface::AssignDraftRenderer(Renderer*)
{
    return 0;
}

int Interface::AssignRendererByMode(int, Renderer*)
{
    return 0;
}

int Interface::ChangeRenderModeFlag(BOOL)
{
    return 0;
}

BOOL Interface::IsDraftRenderMode()
{
    return 0;
}

int Interface::ChangeRenderMode(int)
{
    return 0;
}

int Interface::GetRenderMode()
{
    return 0;
}

BaseInterface* Interface::GetCurRenderElementMgr()
{
    return nullptr;
}

BaseInterface* Interface::GetRenderElementMgr(int)
{
    return nullptr;
}

void Interface::SetupRendererParams(RendParams&, ViewExp*, int) {}

// The ViewParams structure is not filled in and no status is returned, so fields the caller did
// not set beforehand must not be read afterwards.
void Interface::GetViewParamsOfNode(INode*, ViewParams&, TimeValue) {}

BOOL Interface::CheckForRenderAbort()
{
    return 0;
}

int Interface::GetRendTimeType()
{
    return 0;
}

void Interface::SetRendTimeType(int) {}

TimeValue Interface::GetRendStart()
{
    return 0;
}

void Interface::SetRendStart(TimeValue) {}

// Start and end are both 0, so an inclusive range between them holds the single time 0 rather than
// being empty.
TimeValue Interface::GetRendEnd()
{
    return 0;
}

void Interface::SetRendEnd(TimeValue) {}

// Do not use the result as a loop step without a check: starting at 0 and adding 0 stays at 0, so
// the loop would not advance.
int Interface::GetRendNThFrame()
{
    return 0;
}

void Interface::SetRendNThFrame(int) {}

int Interface::GetRendOption1()
{
    return 0;
}

void Interface::SetRendOption1(int) {}

BOOL Interface::GetRendSaveFile()
{
    return 0;
}

void Interface::SetRendSaveFile(BOOL) {}

BOOL Interface::GetRendUseDevice()
{
    return 0;
}

void Interface::SetRendUseDevice(BOOL) {}

int Interface::GetRendOption2()
{
    return 0;
}

void Interface::SetRendOption2(int) {}

// Width and height are both 0, so a pixel count from them is 0 * 0 = 0, and a ratio of the two is
// undefined. Sizes given to the setters are not kept.
int Interface::GetRendWidth()
{
    return 0;
}

void Interface::SetRendWidth(int) {}

int Interface::GetRendHeight()
{
    return 0;
}

void Interface::SetRendHeight(int) {}

// Zero stands for no value rather than for square pixels, which would be 1.0. Dividing by it fails
// to give a finite number, and multiplying a width by it collapses the width to 0.
float Interface::GetRendPixelAspect()
{
    return 0;
}

void Interface::SetRendPixelAspect(float) {}

float Interface::GetRendImageAspect()
{
    return 0;
}

float Interface::GetRendApertureWidth()
{
    return 0;
}

void Interface::SetRendApertureWidth(float) {}

int Interface::GetRendOption3()
{
    return 0;
}

void Interface::SetRendOption3(int) {}

int Interface::GetRendOption4()
{
    return 0;
}

void Interface::SetRendOption4(int) {}

int Interface::GetRendOption5()
{
    return 0;
}

void Interface::SetRendOption5(int) {}

int Interface::GetRendOption6()
{
    return 0;
}

void Interface::SetRendOption6(int) {}

int Interface::GetRendOption7()
{
    return 0;
}

void Interface::SetRendOption7(int) {}

int Interface::GetRendOption8()
{
    return 0;
}

void Interface::SetRendOption8(int) {}

int Interface::GetRendOption9()
{
    return 0;
}

void Interface::SetRendOption9(int) {}

// The place of this pair after option 9, with option 10 further down, has no effect on the class:
// the order of virtual functions comes from the declaration in the header, not from the
// definitions here.
int Interface::GetRendOption11()
{
    return 0;
}

void Interface::SetRendOption11(int) {}

const char* Interface::GetRendPickFramesString()
{
    return nullptr;
}

BOOL Interface::GetRendDitherA()
{
    return 0;
}

void Interface::SetRendDitherA(BOOL) {}

BOOL Interface::GetRendDitherB()
{
    return 0;
}

void Interface::SetRendDitherB(BOOL) {}

int Interface::GetRendGlobal1()
{
    return 0;
}

void Interface::SetRendGlobal1(int) {}

int Interface::GetRendGlobal2()
{
    return 0;
}

void Interface::SetRendGlobal2(int) {}

int Interface::GetRendGlobal3()
{
    return 0;
}

void Interface::SetRendGlobal3(int) {}

int Interface::GetRendGlobal4()
{
    return 0;
}

void Interface::SetRendGlobal4(int) {}

int Interface::GetRendGlobal5()
{
    return 0;
}

void Interface::SetRendGlobal5(int) {}

int Interface::GetRendGlobal6()
{
    return 0;
}

void Interface::SetRendGlobal6(int) {}

int Interface::GetRendFileNumberBase()
{
    return 0;
}

void Interface::SetRendFileNumberBase(int) {}

int Interface::GetRendOption10()
{
    return 0;
}

void Interface::SetRendOption10(int) {}

// An empty mask has no category bit set, so testing any bit with & gives 0. Bits passed to
// SetHideByCategoryMask are not stored.
DWORD Interface::GetHideByCategoryMask()
{
    return 0;
}

void Interface::SetHideByCategoryMask(DWORD) {}

int Interface::GetViewLayoutCode()
{
    return 0;
}

void Interface::SetViewLayoutCode(int) {}

BOOL Interface::IsSingleViewShown()
{
    return 0;
}

void Interface::SetSingleViewShown(BOOL) {}

void Interface::ViewportZoomExtents(BOOL, BOOL) {}

int Interface::ZoomToBounds(BOOL, Box3&)
{
    return 0;
}

// The box is not reset or enlarged, so it still holds the caller's earlier extents. Use it only
// after checking the return value.
int Interface::GetSelectionBoundingBox(TimeValue, Box3&)
{
    return 0;
}

// Any name gives null, as any number does in the two lookups that follow, so a miss here does not
// show that the name is free.
INode* Interface::GetINodeByName(const char*)
{
    return nullptr;
}

INode* Interface::getNodeByHandle(ULONG)
{
    return nullptr;
}

INode* Interface::GetINodeByShortID(ULONG)
{
    return nullptr;
}

void Interface::ExecuteMainCommand(int) {}

NameMaker* Interface::CreateNameMaker(BOOL)
{
    return nullptr;
}

void Interface::SetViewportBGColor(const Point3&) {}

Texmap* Interface::GetEnvironmentMap()
{
    return nullptr;
}

int Interface::SetEnvironmentMap(Texmap*)
{
    return 0;
}

BOOL Interface::GetUseEnvironmentMap()
{
    return 0;
}

int Interface::SetUseEnvironmentMap(BOOL)
{
    return 0;
}

int Interface::SetBackGround(TimeValue, const Point3&)
{
    return 0;
}

Control* Interface::GetBackGroundController()
{
    return nullptr;
}

int Interface::SetBackGroundController(Control*)
{
    return 0;
}

int Interface::SetAmbient(TimeValue, const Point3&)
{
    return 0;
}

Control* Interface::GetAmbientController()
{
    return nullptr;
}

int Interface::SetAmbientController(Control*)
{
    return 0;
}

// The Interval is not narrowed or set, so it says nothing about how long the level is valid. The
// level itself is 0, while GetLightTint answers white, so the two defaults differ.
float Interface::GetLightLevel(TimeValue, Interval&)
{
    return 0;
}

int Interface::SetLightLevel(TimeValue, float)
{
    return 0;
}

Control* Interface::GetLightLevelController()
{
    return nullptr;
}

int Interface::SetLightLevelController(Control*)
{
    return 0;
}

// Zero matches the null from GetAtmospheric, and AddAtmosphere does not raise it: after one add,
// the count is still 0. The effect functions below follow the same pattern, including leaving the
// added object with its caller.
int Interface::NumAtmospheric()
{
    return 0;
}

Atmospheric* Interface::GetAtmospheric(int)
{
    return nullptr;
}

int Interface::SetAtmospheric(int, Atmospheric*)
{
    return 0;
}

int Interface::AddAtmosphere(Atmospheric*)
{
    return 0;
}

int Interface::DeleteAtmosphere(int)
{
    return 0;
}

int Interface::EditAtmosphere(Atmospheric*, INT_PTR)
{
    return 0;
}

int Interface::NumEffects()
{
    return 0;
}

Effect* Interface::GetEffect(int)
{
    return nullptr;
}

int Interface::SetEffect(int, Effect*)
{
    return 0;
}

int Interface::AddEffect(Effect*)
{
    return 0;
}

int Interface::DeleteEffect(int)
{
    return 0;
}

int Interface::EditEffect(Effect*, INT_PTR)
{
    return 0;
}

int Interface::SetLightTint(TimeValue, const Point3&)
{
    return 0;
}

Control* Interface::GetLightTintController()
{
    return nullptr;
}

int Interface::SetLightTintController(Control*)
{
    return 0;
}

SoundObj* Interface::GetSceneSoundObject()
{
    return nullptr;
}

int Interface::SetSoundObject(SoundObj*)
{
    return 0;
}

OsnapManager* Interface::GetOsnapManager()
{
    return nullptr;
}

MouseManager* Interface::GetMouseManager()
{
    return nullptr;
}

void Interface::InvalidateOsnapdraw() {}

MtlBaseLib* Interface::GetCurrentMaterialLibrary()
{
    return nullptr;
}

BOOL Interface::IsBatchMode()
{
    return 0;
}

void Interface::SetBatchMode() {}

LogSys* Interface::GetLogObject()
{
    return nullptr;
}

DllDir* Interface::GetDllDir()
{
    return nullptr;
}

// The command number is not examined and the three pointers are not followed, so any result a
// command would write through them is missing.
int Interface::ExecuteInterfaceCommand(int, void*, void*, void*, int, int, int)
{
    return 0;
}

BaseInterface* Interface::GetServiceInterface(ULONG)
{
    return nullptr;
}

ReferenceTarget* Interface::GetScene()
{
    return nullptr;
}

INode* Interface::GetParticleViewTrackNode()
{
    return nullptr;
}

void Interface::SceneRenderEnd() {}

DllDir* Interface::GetPlugInDirectory()
{
    return nullptr;
}

// The callback object is not invoked even once, so a list it gathers stays as it was, which looks
// the same as a scene with no auxiliary files.
void Interface::EnumSceneAuxFiles(NameEnumCallback&, DWORD) {}

int Interface::RenderTexmap(Texmap*, Bitmap*, int, int, int, int)
{
    return 0;
}

int Interface::GetNumNamedSelSets()
{
    return 0;
}

const char* Interface::GetNamedSelSetName(int)
{
    return nullptr;
}

int Interface::GetNamedSelSetItemCount(int)
{
    return 0;
}

INode* Interface::GetNamedSelSetItem(int, int)
{
    return nullptr;
}

void Interface::AddNewNamedSelSet(INodeTab&, const char*) {}

int Interface::RemoveNamedSelSet(const char*)
{
    return 0;
}

void Interface::ReplaceNamedSelSet(INodeTab&, int) {}

// The tab is not cleared for an unknown set. Nodes left in it from an earlier call would look like
// members of this one, so empty it first.
void Interface::GetNamedSelSetNodes(INodeTab&, int) {}

void Interface::AssignNewNameMap(Texmap*) {}

void Interface::AssignNewNameMtl(Mtl*) {}

void Interface::RescaleScene(float, BOOL) {}

// SnapInfo is not filled in. Read its fields only when the result is nonzero.
BOOL Interface::GetSnapSettings(SnapInfo*)
{
    return 0;
}

BOOL Interface::GetKeyStepsSwitch1()
{
    return 0;
}

void Interface::SetKeyStepsSwitch1(BOOL) {}

BOOL Interface::GetKeyStepsSwitch2()
{
    return 0;
}

void Interface::SetKeyStepsSwitch2(BOOL) {}

BOOL Interface::GetKeyStepsSwitch3()
{
    return 0;
}

void Interface::SetKeyStepsSwitch3(BOOL) {}

BOOL Interface::GetKeyStepsSwitch4()
{
    return 0;
}

void Interface::SetKeyStepsSwitch4(BOOL) {}

BOOL Interface::GetKeyStepsSwitch5()
{
    return 0;
}

void Interface::SetKeyStepsSwitch5(BOOL) {}

BOOL Interface::GetKeyStepsSwitch6()
{
    return 0;
}

void Interface::SetKeyStepsSwitch6(BOOL) {}

BOOL Interface::GetTransformGizmo()
{
    return 0;
}

void Interface::SetTransformGizmo(BOOL) {}

void Interface::SetGizmoRestoreAxis(BOOL) {}

BOOL Interface::GetGizmoRestoreAxis()
{
    return 0;
}

BOOL Interface::GetConstantAxisRestriction()
{
    return 0;
}

void Interface::SetConstantAxisRestriction(BOOL) {}

int Interface::HitTestTransformGizmo(const IPoint2&, ViewExp*, int)
{
    return 0;
}

void Interface::DeactivateTransformGizmo() {}

int Interface::DoMapPathsDialog()
{
    return 0;
}

int Interface::DoSpacingTool(void*)
{
    return 0;
}

int Interface::AddClass(ClassDesc*)
{
    return 0;
}

int Interface::DeleteClass(ClassDesc*)
{
    return 0;
}

int Interface::GetCommandStackSize()
{
    return 0;
}

CommandMode* Interface::GetCommandStackEntry(int)
{
    return nullptr;
}

INode* Interface::GetModifiedNode(INT_PTR)
{
    return nullptr;
}

HWND Interface::TakeEffectListWindow()
{
    return nullptr;
}

void Interface::RefreshSceneEffectList() {}

// With a count of 0 there is no valid index for GetPropertyVariant or GetPropertySpec, which both
// give null. AddProperty copies nothing from its arguments and leaves the count at 0.
int Interface::GetNumProperties(int)
{
    return 0;
}

int Interface::FindProperty(int, const PROPSPEC*)
{
    return 0;
}

const PROPVARIANT* Interface::GetPropertyVariant(int, int)
{
    return nullptr;
}

const PROPSPEC* Interface::GetPropertySpec(int, int)
{
    return nullptr;
}

int Interface::AddProperty(int, const PROPSPEC*, const PROPVARIANT*)
{
    return 0;
}

int Interface::DeleteProperty(int, const PROPSPEC*)
{
    return 0;
}

void Interface::RegisterViewWindow(ViewWindow*) {}

int Interface::UnRegisterViewWindow(ViewWindow*)
{
    return 0;
}

ShadowType* Interface::GetGlobalShadowGenerator()
{
    return nullptr;
}

int Interface::SetGlobalShadowGenerator(ShadowType*)
{
    return 0;
}

BOOL Interface::GetImportZoomExtents()
{
    return 0;
}

void Interface::SetImportZoomExtents(BOOL) {}

BOOL Interface::CheckForSave()
{
    return 0;
}

BaseInterface* Interface::getTrackBar()
{
    return nullptr;
}

void Interface::SetIncludeXRefsInHierarchy(BOOL) {}

BOOL Interface::GetIncludeXRefsInHierarchy()
{
    return 0;
}

BOOL Interface::IsXRefAutoUpdateSuspended()
{
    return 0;
}

void Interface::SetXRefAutoUpdateSuspended(BOOL) {}

MacroRecorder* Interface::GetMacroRecorder()
{
    return nullptr;
}

void Interface::UpdateMtlEditorBrackets() {}

// The hook is not installed, and null comes back in place of an earlier one. Handing that null to
// a second call, to put things back, is ignored as well.
void* Interface::SetFileOpenDialogHook(void*)
{
    return nullptr;
}

void* Interface::SetFileSaveDialogHook(void*)
{
    return nullptr;
}

void Interface::FlushUndoBuffer() {}

BOOL Interface::DeferredPluginLoadingEnabled()
{
    return 0;
}

void Interface::EnableDeferredPluginLoading(BOOL) {}

BOOL Interface::IsXRefNode(INode*)
{
    return 0;
}

BOOL Interface::CanImportFile(const char*)
{
    return 0;
}

// The path is not opened or examined, so an existing scene file gets the same 0 as a missing one.
BOOL Interface::IsValidSceneFile(const char*)
{
    return 0;
}

BOOL Interface::IsInInternetCache(const char*)
{
    return 0;
}

BOOL Interface::canImportBitmap(const char*)
{
    return 0;
}

BOOL Interface::SetCallLock(BOOL, DWORD, DWORD)
{
    return 0;
}

// No network request is made and no file appears at the destination, so nothing may be opened
// there on the strength of this call.
int Interface::DownloadUrl(HWND, const char*, const char*, DWORD)
{
    return 0;
}

INode* Interface::GetImportContextNode()
{
    return nullptr;
}

ITreeView* Interface::CreateTreeViewChild(ReferenceTarget*, HWND, DWORD, ULONG, DWORD)
{
    return nullptr;
}

// Ten pointer-sized integers arrive by value and none is used. If a caller passes addresses in
// them to receive results, the variables behind them keep their old contents.
void Interface::GetNodeViewMaterial(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR,
                                    INT_PTR)
{
}

// No copies are made and none of the three tabs is altered, not even cleared. Entries already in
// the tabs must not be taken for new clones.
BOOL Interface::CloneNodes(INodeTab&, const Point3&, BOOL, int, INodeTab&, INodeTab&)
{
    return 0;
}

void Interface::CollapseNode(INode*, BOOL) {}

int Interface::CollapseNodeTo(INode*, int, BOOL)
{
    return 0;
}

int Interface::ConvertNode(INode*, int)
{
    return 0;
}

// The matrix is whatever Matrix3's default constructor produces; the node is not consulted. The
// BOOL pointer is not written through, so null does no harm in this body, but a caller that reads
// the flag has to set it first.
Matrix3 Interface::GetTransformAxis(INode*, int, BOOL*)
{
    return Matrix3();
}

// The matrix comes in by value, so the caller's copy is unaffected. No object is made, and
// NonMouseCreateFinish can follow without one.
Object* Interface::NonMouseCreate(Matrix3)
{
    return nullptr;
}

void Interface::NonMouseCreateFinish(Matrix3) {}

Point3 Interface::GetViewportBGColor()
{
    return Point3(0.0f, 0.0f, 0.0f);
}

// Black comes back for each time value, and the Interval is not touched, so the caller's validity
// range is not narrowed by this lookup. GetAmbient behaves alike.
Point3 Interface::GetBackGround(TimeValue, Interval&)
{
    return Point3(0.0f, 0.0f, 0.0f);
}

Point3 Interface::GetAmbient(TimeValue, Interval&)
{
    return Point3(0.0f, 0.0f, 0.0f);
}

// White rather than black, because a tint is neutral at 1 when multiplied in: (0.2, 0.5, 0.8)
// times (1, 1, 1) is unchanged, while (0, 0, 0) would turn each lit colour black. The Interval is
// left as passed.
Point3 Interface::GetLightTint(TimeValue, Interval&)
{
    return Point3(1.0f, 1.0f, 1.0f);
}
