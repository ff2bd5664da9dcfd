// Neutral bodies of the second application interface's operations.
#include <orvane/IAppInternal.h>

// The table order comes from the class declaration. The bodies here follow it for easy lookup, but
// moving one in this source changes nothing for callers.
HWND IAppInternal::GetStatusPanelHwnd()
{
    return nullptr;
}

// The handle is dropped, not stored, so no other operation of this class can give it back.
void IAppInternal::SetListenerWindow(HWND) {}

HWND IAppInternal::GetStatusPanelWindow()
{
    return nullptr;
}

int IAppInternal::ShowScriptHelp(int)
{
    return 0;
}

BOOL IAppInternal::OpenTrackViewByName(const char*)
{
    return 0;
}

BOOL IAppInternal::ShowTrackViewByName(const char*)
{
    return 0;
}

BOOL IAppInternal::ZoomSelectedTrackView(const char*)
{
    return 0;
}

// Neither pointer is read, so a null name or track does no harm in this body.
BOOL IAppInternal::ZoomOnTrackInTrackView(const char*, Animatable*, int)
{
    return 0;
}

BOOL IAppInternal::CloseTrackViewByName(const char*)
{
    return 0;
}

// Zero agrees with the null name below: no index is valid. Keep the two in step if either changes.
int IAppInternal::GetSavedTrackViewCount()
{
    return 0;
}

const char* IAppInternal::GetSavedTrackViewName(int)
{
    return nullptr;
}

BOOL IAppInternal::SetTrackViewFilter(const char*, int, BOOL, BOOL)
{
    return 0;
}

BOOL IAppInternal::ClearTrackViewFilter(const char*, int, BOOL, BOOL)
{
    return 0;
}

BOOL IAppInternal::TestTrackViewFilter(const char*, int, BOOL)
{
    return 0;
}

void IAppInternal::ClearTrackViewLists() {}

void IAppInternal::RebuildTrackViewLists() {}

int IAppInternal::CloseAllTrackViews()
{
    return 0;
}

void IAppInternal::TaskShowObjectInStack(Object*, INode*) {}

Object* IAppInternal::TaskGetEditedObject()
{
    return nullptr;
}

int IAppInternal::AddModifierToSelection(Modifier*)
{
    return 0;
}

void IAppInternal::InvalidateNodeWorldState(INode*) {}

INode* IAppInternal::FindDependentNode(ReferenceTarget*)
{
    return nullptr;
}

int IAppInternal::ModifyTaskRebuild()
{
    return 0;
}

int IAppInternal::ModifyTaskEndEditing()
{
    return 0;
}

int IAppInternal::ModifyTaskBeginEditing()
{
    return 0;
}

int IAppInternal::CreateTaskPickClass(ClassDesc*)
{
    return 0;
}

int IAppInternal::CreateTaskTestClass(ClassDesc*)
{
    return 0;
}

BOOL IAppInternal::GetExpertMode()
{
    return 0;
}

void IAppInternal::SetLayoutLoaded(int) {}

void IAppInternal::LoadCUIConfig(const char*) {}

void IAppInternal::SaveCUIConfig() {}

void IAppInternal::ShowCommandPanel(BOOL) {}

BOOL IAppInternal::IsCommandPanelVisible()
{
    return 0;
}

int IAppInternal::SetAppDir(int, const char*)
{
    return 0;
}

KivScriptPrefs* IAppInternal::GetScriptPrefs()
{
    return nullptr;
}

// Answers FALSE, like its neighbours, though here that reads as switched off: a caller that skips
// drawing on FALSE would skip it for good on an object that doesn't override this.
BOOL IAppInternal::GetSceneRedrawEnabled()
{
    return 0;
}

BOOL IAppInternal::IsSceneLoading()
{
    return 0;
}

BOOL IAppInternal::IsAppExiting()
{
    return 0;
}

void IAppInternal::SetMtlEditorSlotMtl(int, Mtl*) {}

int IAppInternal::GetMtlEditorActiveSlot()
{
    return 0;
}

void IAppInternal::SetMtlEditorActiveSlot(int) {}

// Nothing is held, so the empty release that follows has nothing to undo and the two stay
// balanced.
ReferenceTarget* IAppInternal::HoldMtlEditorSlot()
{
    return nullptr;
}

void IAppInternal::ReleaseMtlEditorSlot() {}

int IAppInternal::AddSearchPath(const char*, int, BOOL)
{
    return 0;
}

int IAppInternal::GetPathCount(int)
{
    return 0;
}

const char* IAppInternal::GetPathAt(int, int)
{
    return nullptr;
}

BOOL IAppInternal::DeleteSearchPath(int, BOOL, int)
{
    return 0;
}

void IAppInternal::WriteSearchPaths(int) {}

// Index 0 is not a promise that a viewport exists: the count below is 0 too, so a check of index <
// count fails (0 < 0), as it should.
int IAppInternal::GetActiveViewportIndex()
{
    return 0;
}

int IAppInternal::SetActiveViewportIndex(int)
{
    return 0;
}

int IAppInternal::GetNumViewports()
{
    return 0;
}

// Creates nothing despite the New in its name, so there is nothing to release after a null answer.
ViewExp* IAppInternal::NewViewExpForSlot(int)
{
    return nullptr;
}

void IAppInternal::ResetDefaultViews() {}

const char* IAppInternal::GetActiveViewportLabel()
{
    return nullptr;
}

const char* IAppInternal::GetViewportLabel(int)
{
    return nullptr;
}

int IAppInternal::SetRegionRect(int, int, int, int, int)
{
    return 0;
}

// A reference can't be null, so the caller's own box is the neutral answer. Returning a local box
// instead would leave the caller with a dangling reference.
Box2& IAppInternal::GetRegionRect(Box2& out, int)
{
    return out;
}

int IAppInternal::SetBlowupRect(int, int, int, int, int)
{
    return 0;
}

Box2& IAppInternal::GetBlowupRect(Box2& out, int)
{
    return out;
}

void IAppInternal::SetRegionPixels(int, int, int, int, int) {}

Box2& IAppInternal::GetRegionPixels(Box2& out, int)
{
    return out;
}

void IAppInternal::SetBlowupPixels(int, int, int, int, int) {}

Box2& IAppInternal::GetBlowupPixels(Box2& out, int)
{
    return out;
}

int IAppInternal::GetRenderType()
{
    return 0;
}

int IAppInternal::SetRenderType(int)
{
    return 0;
}

// Keeps no state: after a call with (0, TRUE), the query below still answers 0 for viewport 0.
int IAppInternal::SetViewportGrid(int, BOOL)
{
    return 0;
}

BOOL IAppInternal::GetViewportGrid(int)
{
    return 0;
}

int IAppInternal::SetScaleMode(int)
{
    return 0;
}

void IAppInternal::SetRefCoordSys(int) {}

int IAppInternal::SetCenterType(int)
{
    return 0;
}

int IAppInternal::AddClassToDirectory(ClassDesc*, int, int, int)
{
    return 0;
}

int IAppInternal::RebuildCreateLists()
{
    return 0;
}

// The frame record is not written, so its region fields keep whatever the caller had set. A caller
// must not take them as computed on a 0 answer.
int IAppInternal::ComputeRenderRegion(FrameRendParams*, RendParams*, ViewExp*, RECT*)
{
    return 0;
}

int IAppInternal::ComputeRenderRegionEx(FrameRendParams*, RendParams*, ViewExp*, RECT*, BOOL)
{
    return 0;
}

// Neither the array nor the view is touched, so a null array is harmless here.
int IAppInternal::GetDefaultLights(DefaultLight*, int, int, ViewExp*, BOOL)
{
    return 0;
}

// No counter is raised, so unbalanced enter and leave calls go unnoticed in these bodies; an
// override that counts will depend on the pairing.
void IAppInternal::EnterRenderBusy() {}

void IAppInternal::LeaveRenderBusy() {}

BOOL IAppInternal::IsRenderBusy()
{
    return 0;
}

// Starts nothing, and the matching end is empty, so calling the end after a 0 answer is harmless
// here.
int IAppInternal::XRefsBeginRender()
{
    return 0;
}

void IAppInternal::XRefsEndRender() {}

// The table is left as passed in, neither cleared nor added to. Entries from an earlier use stay
// in it.
void IAppInternal::MakeXRefObjects(INT_PTR, INT_PTR, INodeTab&, INT_PTR) {}

void IAppInternal::SetMtlBrowserSource(int) {}

BOOL IAppInternal::IsOsnapActive()
{
    return 0;
}

void IAppInternal::SetOsnapActive(BOOL) {}

int IAppInternal::GetSnapType()
{
    return 0;
}

BOOL IAppInternal::SetSnapType(int)
{
    return 0;
}

// Flips nothing, in line with the query below, which is fixed at 0.
void IAppInternal::ToggleAngleSnap() {}

BOOL IAppInternal::IsAngleSnapOn()
{
    return 0;
}

void IAppInternal::TogglePercentSnap() {}

BOOL IAppInternal::IsPercentSnapOn()
{
    return 0;
}

// The integer 0 converts to 0.0f, as in the other float queries here.
float IAppInternal::GetHomeGridSpacing()
{
    return 0;
}

void IAppInternal::SetHomeGridSpacing(float) {}

int IAppInternal::GetHomeGridMajorLines()
{
    return 0;
}

void IAppInternal::SetHomeGridMajorLines(int) {}

float IAppInternal::GetSnapAngle()
{
    return 0;
}

void IAppInternal::SetSnapAngle(float) {}

float IAppInternal::GetSnapPercent()
{
    return 0;
}

void IAppInternal::SetSnapPercent(float) {}

int IAppInternal::GetSnapMarkerSize()
{
    return 0;
}

void IAppInternal::SetSnapMarkerSize(int) {}

BOOL IAppInternal::GetNodePrimaryVisibility(INode*)
{
    return 0;
}

// Answers null and not the node passed in, so a caller can't chain on the result without a check.
INode* IAppInternal::SetNodePrimaryVisibility(INode*, BOOL)
{
    return nullptr;
}

BOOL IAppInternal::GetNodeSecondaryVisibility(INode*)
{
    return 0;
}

INode* IAppInternal::SetNodeSecondaryVisibility(INode*, BOOL)
{
    return nullptr;
}

void IAppInternal::InvalidateNodeRectAll(INode*, int, int) {}

int IAppInternal::GetClassIconIndex(SClass_ID, Class_ID)
{
    return 0;
}

const char* IAppInternal::GetClassIconFile(SClass_ID, Class_ID)
{
    return nullptr;
}

void IAppInternal::SaveCUILayoutAs() {}

void IAppInternal::LoadCUILayoutAs() {}

void IAppInternal::RevertToStartupUILayout() {}

void IAppInternal::DoUICustomization(int) {}

IMenu* IAppInternal::GetIMenu()
{
    return nullptr;
}

IMenuItem* IAppInternal::GetIMenuItem()
{
    return nullptr;
}

void IAppInternal::RefreshUIColors(int, int, int) {}

float IAppInternal::GetGridIntensity()
{
    return 0;
}

void IAppInternal::SetGridIntensity(float) {}

BOOL IAppInternal::GetGridWhiteOrigin()
{
    return 0;
}

void IAppInternal::SetGridWhiteOrigin(BOOL) {}

BOOL IAppInternal::GetUseGridColor()
{
    return 0;
}

void IAppInternal::SetUseGridColor(BOOL) {}

// The flag is discarded, so GetExpertMode still answers 0 after a call with TRUE.
void IAppInternal::SetExpertMode(BOOL) {}

int IAppInternal::RedrawTimeSlider()
{
    return 0;
}

// No dialog opens and the string is unchanged. Answering nonzero here would make a caller that
// trusts the result go on with its old text as if it had been chosen.
BOOL IAppInternal::DoSaveFileDialog(CStr&)
{
    return 0;
}

BOOL IAppInternal::DoOpenFileDialog(CStr&, const char*, const char*)
{
    return 0;
}

// Does nothing and needs no earlier begin call, so the order of this pair matters only to
// overrides.
int IAppInternal::MotionTaskEndEditing()
{
    return 0;
}

int IAppInternal::MotionTaskBeginEditing()
{
    return 0;
}

void IAppInternal::PlayWithMode(int) {}
