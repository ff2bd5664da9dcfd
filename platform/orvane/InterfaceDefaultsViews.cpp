// Neutral bodies of the application interface: views, redraw, command modes, picking and prompts.
#include <orvane/Interface.h>

// Like the window, viewport and interface getters below, it answers null, so callers must test the
// pointer before drawing with it or calling through it.
HFONT Interface::GetMainFont()
{
    return nullptr;
}

void Interface::RedrawViewsAt(TimeValue, DWORD, ReferenceTarget*) {}

void Interface::SetActiveViewport(HWND) {}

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

// The pair keeps no count: GetSceneRedrawDisableCount stays 0 even after two disables, so code
// that waits for the count to fall back to 0 goes on at once.
void Interface::DisableSceneRedraw() {}

void Interface::EnableSceneRedraw() {}

int Interface::GetSceneRedrawDisableCount()
{
    return 0;
}

// The pointer is not stored, here or in the filter registrations below, so ownership stays with
// the caller and an unregister needs no earlier register.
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

int Interface::DoTrackPickDialog(HWND, TrackViewFilter*, const char*, DWORD)
{
    return 0;
}

int Interface::DoTrackPickMultiDialog(HWND, TrackViewFilter*, const char*, DWORD)
{
    return 0;
}

// The mode is neither entered nor remembered: GetCommandMode gives null right after a push, and a
// pop has nothing to restore.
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

void Interface::DeleteMode(CommandMode*) {}

// No callback is held, so GetCurPickCallback stays null afterwards and ClearPickMode has no state
// to undo.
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

// Both strings are left as the caller passed them: one that comes in holding a path still holds it
// afterwards, so callers cannot take a filled string for a choice.
void Interface::DoChooseDirectoryDialog(HWND, const char*, CStr&, CStr*) {}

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

// The thread function is not started, so work handed in through it does not run; ProgressUpdate
// and ProgressEnd may follow but have no state to act on.
int Interface::ProgressStart(const char*, BOOL, LPTHREAD_START_ROUTINE, LPVOID)
{
    return 0;
}

int Interface::ProgressUpdate(float, BOOL, const char*)
{
    return 0;
}

void Interface::ProgressEnd() {}

// Stays 0 even after SetCancel(TRUE), so a loop that polls it runs to its own end.
BOOL Interface::GetCancel()
{
    return 0;
}

void Interface::SetCancel(BOOL) {}

void Interface::SetCancelCallback(CancelCallback*) {}

// The integer 0 converts to 0.0f; callers that divide by the spacing need their own test for it.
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
    return angle;
}

float Interface::SnapPercentValue(float percent)
{
    return percent;
}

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

INode* Interface::PickNode(HWND, const IPoint2&, PickNodeCallback*)
{
    return nullptr;
}

// The log gets no record, which agrees with the 0 returned here and in the two tests below.
// Records from an earlier test stay in it, since nothing clears it.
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
