// The application interface's positions for modeless dialogs and
// accelerators, the core interfaces of the action and menu managers, time,
// plug-in objects by class, the root node, node selection, the active grid,
// the plug-in and map directories and the material editor's slots.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>
#include <app/Preferences.h>
#include <app/init/AppDirectories.h>
#include <app/init/PluginIni.h>

#include <cmdpanel/CreateTask.h>
#include <modes/GridManager.h>
#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>

#include <listro/Listro.h>
#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/ExclList.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/interact/KeyRouters.h>
#include <orvane/interact/RightClickMenu.h>

#include <cstring>
#include <string>

namespace {

const Interface_ID kActionManagerInterfaceId(0x4BB71A79, 0x4E531E4F);

// The classes the camera, target and light positions make.
constexpr SClass_ID kCameraSuperClass = 32;
constexpr SClass_ID kHelperSuperClass = 16;
constexpr SClass_ID kLightSuperClass = 48;
constexpr ULONG kFreeCameraClass = 0x1001;
constexpr ULONG kTargetCameraClass = 0x1002;
constexpr int kTargetCameraType = 1;
constexpr ULONG kTargetObjectClass = 0x1020;
constexpr ULONG kFirstLightClass = 0x1011;

constexpr int kCreateTaskIdForScene = 60000;
constexpr int kRedrawAllViews = 2;
constexpr int kEveryViewportMask = 255;
constexpr int kAskForSlot = -1;

// The low word of a name table's flags is what an exclusion list's flag
// word takes from it.
constexpr ULONG kExclListFlagBits = 0xFFFF;

// The first scene node whose name is exactly the given one.
class ExactNameLookup final : public ITreeEnumProc {
  public:
    explicit ExactNameLookup(const char* name) : m_name(name) {}
    int callback(INode* node) override
    {
        const char* name = node->GetNodeName();
        if (!name || std::strcmp(name, m_name) != 0)
            return TREE_CONTINUE;
        found = node;
        return TREE_ABORT;
    }
    INode* found = nullptr;

  private:
    const char* m_name;
};

ClassDirectory* SceneClassDirectory()
{
    DllDir* plugins = GetPluginDirectories();
    return plugins ? &plugins->ClassDir() : nullptr;
}

// A descriptor's object, made with a null argument; null for an unknown
// class.
void* CreateOfClass(SClass_ID superClass, Class_ID classId)
{
    ClassDirectory* directory = SceneClassDirectory();
    ClassDesc* cd = directory ? directory->FindClass(superClass, classId) : nullptr;
    return cd ? cd->Create(FALSE) : nullptr;
}

AppDirectories* SceneDirectories()
{
    Application* app = GetApplication();
    return app ? app->m_directories.get() : nullptr;
}

PluginIni* ScenePluginIni()
{
    Application* app = GetApplication();
    return app ? app->m_pluginIni.get() : nullptr;
}

} // namespace

// ---- 166-171: modeless dialogs, accelerators, core interfaces ----

int ApplicationInterface::RegisterDlgWnd(HWND dialog)
{
    return RegisterModelessDialog(dialog);
}

int ApplicationInterface::UnRegisterDlgWnd(HWND dialog)
{
    return UnregisterModelessDialog(dialog);
}

int ApplicationInterface::PushAccelTable(HWND window, HACCEL table)
{
    RegisterAccelTable(window, table);
    return 1;
}

int ApplicationInterface::RemoveAccelTable(HWND window, HACCEL table)
{
    return UnregisterAccelTable(window, table);
}

BaseInterface* ApplicationInterface::GetActionManagerInterface()
{
    return GetCOREInterface(kActionManagerInterfaceId);
}

BaseInterface* ApplicationInterface::GetMenuInterface()
{
    return GetCOREInterface(kMenuManagerInterfaceId);
}

// ---- 179, 180, 182: time ----

TimeValue ApplicationInterface::GetTime()
{
    return CmdGetTime();
}

void ApplicationInterface::SetTime(TimeValue t, BOOL redraw)
{
    CmdSetTime(t, 0, redraw);
}

Interval ApplicationInterface::GetAnimRange()
{
    return Interval(CmdGetAnimStart(), CmdGetAnimEnd());
}

int ApplicationInterface::SetAnimRange(Interval range)
{
    CmdSetAnimRange(range);
    return 1;
}

// ---- 203: a node evaluated again ----

// Unless forced, a node whose transform controller keeps it from being
// reset is left as it is.  A selected node is taken out of the selection
// while it evaluates, so that the selection's state follows it.
void ApplicationInterface::RecomputeNode(INode* node, int, BOOL force)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    if (!base)
        return;
    Control* transform = base->GetTMController();
    if (!force && transform && transform->PreventNodeReset())
        return;
    const TimeValue t = GetTime();
    const BOOL selected = base->Selected();
    if (selected)
        DeselectSceneNode(base);
    base->InvalidateWorldState();
    base->EvalWorldState(t);
    if (selected)
        SelectSceneNode(base, FALSE);
    RedrawViews(t, kRedrawAllViews);
}

// ---- 197-200: plug-in objects by class ----

Object* ApplicationInterface::CreateCameraObject(int type)
{
    const ULONG classA = type == kTargetCameraType ? kTargetCameraClass : kFreeCameraClass;
    return static_cast<Object*>(CreateOfClass(kCameraSuperClass, Class_ID(classA, 0)));
}

Object* ApplicationInterface::CreateTargetObject()
{
    return static_cast<Object*>(CreateOfClass(kHelperSuperClass, Class_ID(kTargetObjectClass, 0)));
}

Object* ApplicationInterface::CreateLightObject(int type)
{
    const ULONG classA = kFirstLightClass + static_cast<ULONG>(type);
    return static_cast<Object*>(CreateOfClass(kLightSuperClass, Class_ID(classA, 0)));
}

// A class whose plug-in file is not loaded yet has its file loaded first
// (the entry takes the loaded descriptor).
void* ApplicationInterface::CreateInstance(SClass_ID superClass, Class_ID classId)
{
    DllDir* plugins = GetPluginDirectories();
    ClassEntry* entry = plugins ? plugins->ClassDir().FindClassEntry(superClass, classId) : nullptr;
    ClassDesc* cd = entry ? entry->FullCD() : nullptr;
    return cd ? cd->Create(FALSE) : nullptr;
}

// ---- 204, 205, 207, 208: the root node and node selection ----

INode* ApplicationInterface::GetRootNode()
{
    Scene* scene = ::GetScene();
    return scene ? scene->rootNode : nullptr;
}

int ApplicationInterface::InvalidateNodeRectOnly(INode* node)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    if (!base)
        return 0;
    base->InvalidateNodeRect(CmdGetTime(), 0, kEveryViewportMask);
    return 1;
}

void ApplicationInterface::DeselectSceneNode(INode* node)
{
    if (node)
        DeselectNode(node, 1, 0, 1);
}

void ApplicationInterface::SelectNodeTab(INodeTab& nodes, BOOL select, BOOL redraw)
{
    Tab<INode*> copy = nodes;
    if (select)
        SelectNodes(copy, redraw, 0, 1, 1);
    else
        DeselectNodes(copy, redraw, 0, 1, 1);
}

// ---- 213-215: the active grid and creation ----

void ApplicationInterface::SetActiveGrid(INode* grid)
{
    GridActivate(grid);
    RefreshGridViews();
    RedrawViews(CmdGetTime(), kRedrawAllViews);
}

INode* ApplicationInterface::GetActiveGrid()
{
    return GridGetActiveNode();
}

void ApplicationInterface::StopCreating()
{
    if (auto* create = dynamic_cast<CreateTaskInterface*>(GetPanelTask(kCreateTaskIdForScene)))
        create->StopCreating();
}

// ---- 219-225: plug-in and map directories, the cone constraint ----

int ApplicationInterface::GetPlugInEntryCount()
{
    PluginIni* ini = ScenePluginIni();
    return ini ? ini->GetPluginDirCount() : 0;
}

const char* ApplicationInterface::GetPlugInDesc(int index)
{
    PluginIni* ini = ScenePluginIni();
    return ini ? ini->GetPluginDirName(index) : nullptr;
}

const char* ApplicationInterface::GetPlugInDir(int index)
{
    PluginIni* ini = ScenePluginIni();
    return ini ? ini->GetPluginDirPath(index) : nullptr;
}

int ApplicationInterface::GetMapDirCount()
{
    AppDirectories* directories = SceneDirectories();
    return directories ? directories->GetPathCount(kMapPathList) : 0;
}

const char* ApplicationInterface::GetMapDir(int index)
{
    AppDirectories* directories = SceneDirectories();
    return directories ? directories->GetPathAt(index, kMapPathList) : nullptr;
}

// The list is written at once.
int ApplicationInterface::AddMapDir(const char* path)
{
    AppDirectories* directories = SceneDirectories();
    return directories && path ? directories->AddSearchPath(path, 1, kMapPathList) : 0;
}

float ApplicationInterface::GetConeConstraint()
{
    return GetConeConstraintPreference();
}

// ---- 226: the exclusion list dialog ----

int ApplicationInterface::DoExclusionListDialog(ExclList& list, BOOL flags)
{
    return RunExclusionListDialog(&list, flags);
}

// ---- 227: an exclusion list from node names ----

// Names no scene node has are left out.
void ApplicationInterface::ConvertNameTabToExclList(NameTab& names, ExclList& list)
{
    list.SetSize(0);
    list.SetFlags((list.Flags() & ~kExclListFlagBits) | (names.Flags() & kExclListFlagBits));
    Scene* scene = ::GetScene();
    if (!scene)
        return;
    for (int i = 0; i < names.Count(); ++i) {
        ExactNameLookup lookup(names[i]);
        EnumSceneNodes(scene, &lookup, 1, 0);
        if (lookup.found)
            list.AddNode(lookup.found);
    }
}

// ---- 228: the modal material and map browser ----

// The browser's third out word is not the caller's: it is discarded.
Mtl* ApplicationInterface::DoMaterialBrowseDialog(HWND parent, DWORD flags, BOOL& newMtl, BOOL& second)
{
    BOOL discarded = FALSE;
    return static_cast<Mtl*>(GetMtlEditorServices().BrowseForMtl(parent, flags, newMtl, second, discarded));
}

// ---- 229, 230: the material editor's sample slots ----

void ApplicationInterface::PutMtlToMtlEditor(Mtl* mtl, int slot)
{
    if (slot == kAskForSlot || !mtl)
        return;
    MtlEditorPutMtlToSlot(slot, mtl);
    MtlEditorUpdateBrackets();
}

Mtl* ApplicationInterface::GetMtlFromMtlEditor(int slot)
{
    return dynamic_cast<Mtl*>(MtlEditorGetSlotMtl(slot));
}

MtlBaseLib* ApplicationInterface::GetSceneMtls()
{
    Scene* scene = ::GetScene();
    return scene ? dynamic_cast<MtlBaseLib*>(scene->GetReference(SCENE_REF_SCENE_MATERIALS)) : nullptr;
}

// ---- 232: whether a material's name is free in the scene ----

BOOL ApplicationInterface::OkMtlForScene(Mtl* mtl)
{
    return MtlEditorOkMtlForScene(mtl);
}

// ---- 192-194: the right-click menus and the Delete key ----

RightClickMenuManager* ApplicationInterface::GetRightClickMenuHandler()
{
    return GetRightClickMenuManager();
}

void ApplicationInterface::RegisterDeleteUser(EventUser* user)
{
    deleteRouter.Register(user);
}

void ApplicationInterface::UnregisterDeleteUser(EventUser* user)
{
    deleteRouter.UnRegister(user);
}

// ---- 211: a grid object made in the scene ----

// With automatic activation on, a new grid becomes the active one.
void ApplicationInterface::AddGridToScene(INode* node)
{
    if (GridMgrOptions() & kGridOptAutoActivation)
        SetActiveGrid(node);
}
