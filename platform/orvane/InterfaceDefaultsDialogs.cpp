// Neutral bodies of the application interface: dialogs, rollups, time, callbacks, nodes and directories.
#include <orvane/Interface.h>

// Answers the dialog, rollup, time, callback, node, directory and material calls of Interface
// without doing any of the work. Registration calls drop the pointer they get, so no callback is
// invoked from here and the matching unregister call has nothing to undo. Creation and lookup
// calls return nullptr, counts return 0, and the animation range is NEVER. Objects passed by
// reference keep the contents the caller gave them.
int Interface::RegisterDlgWnd(HWND)
{
    return 0;
}

int Interface::UnRegisterDlgWnd(HWND)
{
    return 0;
}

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

// No window is made, and the dialog procedure and LPARAM are dropped, so the procedure gets no
// message through this call. The null handle must be checked before it is used as a window.
HWND Interface::AddRollupPageB(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

HWND Interface::AddRollupPage(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

// Empty to match the add and replace calls, which create no page that would need to be destroyed.
void Interface::DeleteRollupPage(HWND) {}

HWND Interface::ReplaceRollupPageB(HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

HWND Interface::ReplaceRollupPage(HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int)
{
    return nullptr;
}

IRollupWindow* Interface::GetCommandPanelRollup()
{
    return nullptr;
}

void Interface::RollupMouseMessage(HWND, UINT, WPARAM, LPARAM) {}

TimeValue Interface::GetTime()
{
    return 0;
}

void Interface::SetTime(TimeValue, BOOL) {}

Interval Interface::GetAnimRange()
{
    // An Interval cannot be answered with a plain 0 like the other getters, so the NEVER constant
    // stands for the result. SetAnimRange does not alter it.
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

// The string is left as it came in. Two calls that both pass "Box" leave both strings as "Box", so
// uniqueness must not be assumed afterwards.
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

// The result is an untyped pointer, so a caller has to test it for null before casting it to the
// class it asked for and using it.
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

Object* Interface::NonMouseCreate(Matrix3)
{
    return nullptr;
}

void Interface::NonMouseCreateFinish(Matrix3) {}

const char* Interface::GetDir(int)
{
    return nullptr;
}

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

// Returns nullptr for any index. AddMapDir stores nothing, so GetMapDirCount stays 0 and an
// indexed loop over the directories does not reach this call.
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

void Interface::ConvertNameTabToExclList(NameTab&, ExclList&) {}

// Shows no dialog and leaves both BOOL references unwritten. Callers should initialise the two
// flags and test the returned material for null.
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
