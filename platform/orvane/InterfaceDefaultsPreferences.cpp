// Neutral bodies of the application interface: preferences, classes, file properties and other services.
#include <orvane/Interface.h>

// Supplies do-nothing bodies for preference switches, the transform gizmo, class registration,
// file properties, XRef settings, file checks and node conversion. Switches are not stored:
// setting one to TRUE and reading it back gives 0. Queries about files and nodes return 0 without
// looking at the path or pointer, so a null argument is not dereferenced. Handles, interfaces and
// property records come back as nullptr.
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

// The descriptor is neither kept nor read, so ownership stays with the caller and DeleteClass has
// no entry to remove.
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

// Returns nullptr whatever the index, matching GetCommandStackSize, whose 0 means there is no
// valid index to ask for.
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

int Interface::GetNumProperties(int)
{
    return 0;
}

// The 0 returned here is not evidence of a match, because the PROPSPEC is not examined.
// GetNumProperties also returns 0, and GetPropertyVariant gives nullptr even for index 0.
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

// Copies neither structure. A property added here cannot be read back: GetNumProperties still
// returns 0 afterwards.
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

// Returns nullptr rather than a previously set hook, since none is remembered. Code that saves the
// result in order to restore it later will hold a null pointer.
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

// Makes no network request and creates no file, so the caller must not go on to open the target on
// the strength of this call.
int Interface::DownloadUrl(HWND, const char*, const char*, DWORD)
{
    return 0;
}

INode* Interface::GetImportContextNode()
{
    return nullptr;
}

ITrackView* Interface::CreateTreeViewChild(ReferenceTarget*, HWND, DWORD, ULONG, DWORD)
{
    return nullptr;
}

// All ten arguments are plain INT_PTR values. None is turned into a pointer or written through, so
// any storage they refer to keeps its contents.
void Interface::GetNodeViewMaterial(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR,
                                    INT_PTR)
{
}

// The two trailing node tables are left as passed, neither cleared nor filled. A caller that walks
// them afterwards sees only what it put there itself.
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
