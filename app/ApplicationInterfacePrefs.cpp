// The application interface's preference, gizmo, command stack, scene
// option and xref positions: the key-step switches of the time
// configuration, the transform gizmo, the spacing tool, the command mode
// stack, the node the Modify task works on, plug-in view windows, the
// global shadow type, zoom extents after an import, the save question, xref
// roots and updates, the macro recorder, the material editor's brackets,
// the file dialog hooks, the undo buffer, deferred plug-in loading, scene
// file checks, the node an import adds to and a node's viewport material.
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/MainWindowOps.h>
#include <app/Preferences.h>
#include <app/UrlCache.h>
#include <app/init/AppDirectories.h>
#include <app/paths/PathConfigDialog.h>

#include <cmdpanel/CommandPanelTask.h>

#include <files/FileOptions.h>
#include <files/OpenCommands.h>
#include <files/SaveCommands.h>
#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/interact/DragAndDrop.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>
#include <revoka/UndoManager.h>
#include <tessal/IPoint2.h>

#include <cstring>

namespace {

enum KeyStepSwitch : int {
    kKeyStepFirst = 0,
    kKeyStepSecond,
    kKeyStepThird,
    kKeyStepFourth,
    kKeyStepFifth,
    kKeyStepSixth,
};

constexpr int kModifiedNodeTaskId = 60001;
// A class added at run time belongs to no plug-in library.
constexpr int kNoLibraryIndex = -1;

// The call lock: locked with a pair of key words, which only the same pair
// opens again.
struct InterfaceCallLock {
    BYTE locked = 0;
    DWORD key1 = 0;
    DWORD key2 = 0;
};

InterfaceCallLock s_interfaceCallLock;

} // namespace

// ---- 465-476: the key-step switches ----

BOOL ApplicationInterface::GetKeyStepsSwitch1()
{
    return GetKeyStepSwitch(kKeyStepFirst);
}

void ApplicationInterface::SetKeyStepsSwitch1(BOOL on)
{
    SetKeyStepSwitch(kKeyStepFirst, on);
}

BOOL ApplicationInterface::GetKeyStepsSwitch2()
{
    return GetKeyStepSwitch(kKeyStepSecond);
}

void ApplicationInterface::SetKeyStepsSwitch2(BOOL on)
{
    SetKeyStepSwitch(kKeyStepSecond, on);
}

BOOL ApplicationInterface::GetKeyStepsSwitch3()
{
    return GetKeyStepSwitch(kKeyStepThird);
}

void ApplicationInterface::SetKeyStepsSwitch3(BOOL on)
{
    SetKeyStepSwitch(kKeyStepThird, on);
}

BOOL ApplicationInterface::GetKeyStepsSwitch4()
{
    return GetKeyStepSwitch(kKeyStepFourth);
}

void ApplicationInterface::SetKeyStepsSwitch4(BOOL on)
{
    SetKeyStepSwitch(kKeyStepFourth, on);
}

BOOL ApplicationInterface::GetKeyStepsSwitch5()
{
    return GetKeyStepSwitch(kKeyStepFifth);
}

void ApplicationInterface::SetKeyStepsSwitch5(BOOL on)
{
    SetKeyStepSwitch(kKeyStepFifth, on);
}

BOOL ApplicationInterface::GetKeyStepsSwitch6()
{
    return GetKeyStepSwitch(kKeyStepSixth);
}

void ApplicationInterface::SetKeyStepsSwitch6(BOOL on)
{
    SetKeyStepSwitch(kKeyStepSixth, on);
}

// ---- 477-484: the transform gizmo ----

BOOL ApplicationInterface::GetTransformGizmo()
{
    return GetPreference(Preference::TransformGizmo) ? TRUE : FALSE;
}

void ApplicationInterface::SetTransformGizmo(BOOL on)
{
    SetPreference(Preference::TransformGizmo, on ? 1 : 0);
}

void ApplicationInterface::SetGizmoRestoreAxis(BOOL on)
{
    GizmoSetRestoreAxis(on);
}

BOOL ApplicationInterface::GetGizmoRestoreAxis()
{
    return GetTransformGizmoRestoreAxis() ? TRUE : FALSE;
}

BOOL ApplicationInterface::GetConstantAxisRestriction()
{
    return GetPreference(Preference::ConstantAxisRestriction) ? TRUE : FALSE;
}

void ApplicationInterface::SetConstantAxisRestriction(BOOL on)
{
    SetPreference(Preference::ConstantAxisRestriction, on ? 1 : 0);
}

int ApplicationInterface::HitTestTransformGizmo(const IPoint2& point, ViewExp* view, int hitType)
{
    Viewport* vp = view ? ViewportOfViewExp(view) : nullptr;
    if (!vp)
        return 0;
    IPoint2 at = point;
    return GizmoHitTestAxes(&at, vp, hitType);
}

void ApplicationInterface::DeactivateTransformGizmo()
{
    GizmoRestoreSnapState();
}

// ---- 487, 488: plug-in classes added and removed at run time ----

int ApplicationInterface::AddClass(ClassDesc* cd)
{
    return GetApplicationInternals().AddClassToDirectory(cd, kNoLibraryIndex, kNoLibraryIndex, TRUE);
}

int ApplicationInterface::DeleteClass(ClassDesc* cd)
{
    DllDir* plugins = GetDllDir();
    if (!plugins || !cd)
        return 0;
    const int removed = plugins->ClassDir().DeleteClass(cd);
    if (removed == 1 && IsCreateTaskSuperClass(cd->SuperClassID()))
        GetApplicationInternals().RebuildCreateLists();
    return removed;
}

// ---- 485: the bitmap search paths' dialog ----

int ApplicationInterface::DoMapPathsDialog()
{
    return static_cast<int>(RunSearchPathsDialog(GetMainWindow(), kMapPathList));
}

// ---- 486, 489-493: the spacing tool, the command stack, the Modify node ----

int ApplicationInterface::DoSpacingTool(void* settings)
{
    return ShowSpacingTool(GetMainWindow(), settings);
}

int ApplicationInterface::GetCommandStackSize()
{
    return ModeStackGetSize();
}

CommandMode* ApplicationInterface::GetCommandStackEntry(int index)
{
    return ModeStackGetEntry(index);
}

// Only in the Modify task with exactly one node selected.
INode* ApplicationInterface::GetModifiedNode(INT_PTR)
{
    if (GetPanelTaskId() != kModifiedNodeTaskId || GetSelNodeCount() != 1)
        return nullptr;
    return GetSelNode(0);
}

// Nothing in the program gives the effect-list refresher a window, so it
// never holds one: there is no window to hand over and no list to refill
// (the render effects dialog refills its own list).
HWND ApplicationInterface::TakeEffectListWindow()
{
    return nullptr;
}

void ApplicationInterface::RefreshSceneEffectList() {}

// ---- 500-505, 507: view windows, the shadow type, imports, saving ----

void ApplicationInterface::RegisterViewWindow(ViewWindow* window)
{
    RegisterViewWindowClass(window);
}

int ApplicationInterface::UnRegisterViewWindow(ViewWindow* window)
{
    return UnregisterViewWindowClass(window);
}

ShadowType* ApplicationInterface::GetGlobalShadowGenerator()
{
    Scene* scene = ::GetScene();
    return scene ? reinterpret_cast<ShadowType*>(scene->GetReference(SCENE_REF_SHADOW_TYPE)) : nullptr;
}

int ApplicationInterface::SetGlobalShadowGenerator(ShadowType* shadowType)
{
    Scene* scene = ::GetScene();
    if (!scene)
        return 0;
    scene->SetSceneShadowType(shadowType);
    return 1;
}

BOOL ApplicationInterface::GetImportZoomExtents()
{
    return SceneFiles::GetZoomExtentsOnImport() ? TRUE : FALSE;
}

void ApplicationInterface::SetImportZoomExtents(BOOL on)
{
    SceneFiles::SetZoomExtentsOnImport(on ? 1 : 0);
}

BOOL ApplicationInterface::CheckForSave()
{
    return AskSaveChanges();
}

// ---- 509-514: xrefs, the macro recorder, the material editor ----

void ApplicationInterface::SetIncludeXRefsInHierarchy(BOOL on)
{
    SetIncludeXRefRoots(on);
}

BOOL ApplicationInterface::GetIncludeXRefsInHierarchy()
{
    return GetIncludeXRefRoots();
}

BOOL ApplicationInterface::IsXRefAutoUpdateSuspended()
{
    return GetDeferXRefUpdates();
}

void ApplicationInterface::SetXRefAutoUpdateSuspended(BOOL on)
{
    SetDeferXRefUpdates(on);
}

MacroRecorder* ApplicationInterface::GetMacroRecorder()
{
    return macroRecorder;
}

void ApplicationInterface::UpdateMtlEditorBrackets()
{
    GetMtlEditorServices().MtlEditorUpdateBrackets();
}

// ---- 518, 519: the scene file dialogs' replacements ----

void* ApplicationInterface::SetFileOpenDialogHook(void* replacement)
{
    void* previous = SceneFiles::GetOpenDialogReplacement();
    SceneFiles::SetOpenDialogReplacement(static_cast<SceneFiles::OpenDialogReplacement*>(replacement));
    return previous;
}

void* ApplicationInterface::SetFileSaveDialogHook(void* replacement)
{
    void* previous = SceneFiles::GetSaveDialogReplacement();
    SceneFiles::SetSaveDialogReplacement(static_cast<SceneFiles::SaveDialogReplacement*>(replacement));
    return previous;
}

// ---- 521, 523: the undo buffer and deferred plug-in loading ----

// Emptying the undo lists is no change to the scene: the flag stays.
void ApplicationInterface::FlushUndoBuffer()
{
    const BOOL needsSaving = GetSaveRequiredFlag();
    if (UndoManager* undo = getUndoMgr())
        undo->reset(1, 0);
    SetSaveRequiredFlag(needsSaving);
}

void ApplicationInterface::EnableDeferredPluginLoading(BOOL on)
{
    WriteDeferredPluginLoadingPref(on);
}

// ---- 524-526: xref nodes, importable and scene files ----

BOOL ApplicationInterface::IsXRefNode(INode* node)
{
    return node ? IsInXRefScene(node) : FALSE;
}

BOOL ApplicationInterface::CanImportFile(const char* name)
{
    return name ? ImpExpIsImportable(name) : FALSE;
}

BOOL ApplicationInterface::IsValidSceneFile(const char* name)
{
    return name && SceneFiles::ReadSceneFileDirectories(name) ? TRUE : FALSE;
}

// ---- 527, 530: the internet cache and downloads ----

BOOL ApplicationInterface::IsInInternetCache(const char* url)
{
    return IsUrlInInternetCache(url) ? TRUE : FALSE;
}

// This build has no downloader: the drop manager's fetch fails.
int ApplicationInterface::DownloadUrl(HWND parent, const char* url, const char* fileName, DWORD flags)
{
    return FileDropType::DownloadUrlToDisk(parent ? parent : GetMainWindow(), url, fileName, flags) ? 1 : 0;
}

// ---- 529: the call lock, and 104, which it answers while held ----

BOOL ApplicationInterface::SetCallLock(BOOL lock, DWORD key1, DWORD key2)
{
    InterfaceCallLock& state = s_interfaceCallLock;
    const bool sameKeys = state.key1 == key1 && state.key2 == key2;
    if (static_cast<BYTE>(lock)) {
        if (state.locked)
            return sameKeys ? TRUE : FALSE;
        state = InterfaceCallLock{1, key1, key2};
        return TRUE;
    }
    if (state.locked && !sameKeys)
        return FALSE;
    state = InterfaceCallLock{};
    return TRUE;
}

int ApplicationInterface::CheckObsoleteCall(const char*, BOOL flag, int argument)
{
    if (s_interfaceCallLock.locked)
        return TRUE;
    CommandPanelTask* task = GetCurrentPanelTask();
    // The task looks at the count alone, never at the names.
    return task ? task->TaskRegisterSubObjectTypes(nullptr, flag, argument) : 0;
}

// ---- 531: the node a dropped file is imported into ----

INode* ApplicationInterface::GetImportContextNode()
{
    return ImportContextNode();
}

// ---- 532: a track view inside another window ----

ITrackView* ApplicationInterface::CreateTreeViewChild(ReferenceTarget* root, HWND parent, DWORD style, ULONG id,
                                                      DWORD flags)
{
    return GetAnimationServices().CreateEmbeddedTrackView(root, parent, style, id, flags);
}

// ---- 533: a scene material as a viewport draws it ----

// The ten words are the display conversion's arguments as they stand:
// node, out material, scene material, texture flag, sub-material index,
// opacity (a float's bits in the low 32), untiled-texture word, owner
// node, map channels and graphics window.
void ApplicationInterface::GetNodeViewMaterial(INT_PTR node, INT_PTR out, INT_PTR mtl, INT_PTR withTextures,
                                               INT_PTR subIndex, INT_PTR opacity, INT_PTR untiledTexture, INT_PTR owner,
                                               INT_PTR channels, INT_PTR gw)
{
    const auto opacityBits = static_cast<DWORD>(opacity);
    float opacityValue = 0.0f;
    std::memcpy(&opacityValue, &opacityBits, sizeof opacityValue);
    ConvertNodeDisplayMaterial(dynamic_cast<BaseNode*>(reinterpret_cast<INode*>(node)),
                               reinterpret_cast<Material*>(out), reinterpret_cast<Mtl*>(mtl),
                               static_cast<int>(withTextures), static_cast<int>(subIndex), opacityValue,
                               reinterpret_cast<int*>(untiledTexture), reinterpret_cast<INode*>(owner),
                               reinterpret_cast<BitArray*>(channels), reinterpret_cast<GraphicsWindow*>(gw));
}
