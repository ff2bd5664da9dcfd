// Neutral bodies of the application interface: command panel, toolbar and transform state.
#include <orvane/Interface.h>

// Gives the command panel, toolbar, selection, axis and filter calls of Interface bodies that do
// no work. Each one ignores its arguments, which are left unnamed, and either is empty or returns
// 0, nullptr or a default-built Matrix3. Nothing is stored between calls, so a setter has no
// effect on what its getter returns, and call order does not matter here. Callers must be ready
// for null pointers and zero counts.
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

// Neither reference is written, so the caller finds both lists as they were before the call.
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

// Records nothing, so IsSelectionLocked still returns 0 after this call.
void Interface::LockSelection() {}

void Interface::UnlockSelection() {}

// Returns nullptr for any index, in step with GetSelNodeCount: a loop from 0 up to that count of 0
// makes no pass and asks for no node.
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

// No stack is kept. After a push of 3, GetAxisConstraints still returns 0, and a pop without a
// push changes nothing.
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

BOOL Interface::DisplayFilterIsNodeVisible(int, SClass_ID, Class_ID, INode*)
{
    return 0;
}

const char* Interface::GetDisplayFilterName(int)
{
    return nullptr;
}

// The BOOL pointer is not written through, so a caller that reads its flag afterwards must set it
// beforehand. What the matrix holds is decided by the default constructor of Matrix3.
Matrix3 Interface::GetTransformAxis(INode*, int, BOOL*)
{
    return Matrix3();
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
