// The second application interface, continued: the saved track views'
// lists, the scripting reference, the command panel's tasks and frame, the
// UI layout, directories and
// search paths, the scale mode, the snap steps, node visibility, menus, the
// time slider, the file dialogs and playback.  Each position forwards to the
// code that owns the work.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/ClassIcons.h>
#include <app/MainWindowOps.h>
#include <app/UIColors.h>
#include <app/init/AppDirectories.h>

#include <cmdpanel/CreateTask.h>
#include <files/OpenCommands.h>
#include <files/SaveCommands.h>
#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <dialma/Dialma.h>
#include <lexari/ResourceManager.h>
#include <listro/IMenu.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/INode.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ClassDesc.h>
#include <orvane/controls/CUIFrame.h>

namespace {

constexpr int kCreateTaskIdOfInternals = 60000;
// The scripting help's reference, shown for topic 0.
constexpr int kScriptReferenceTopic = 1;

// The command panel's UI frame, by name (a resource string).
constexpr int kCommandPanelFrameName = 20959;

// The scale flyout of the main toolbar, and the scale modes SetScaleMode
// takes: the flyout entry and the command mode of each.
constexpr int kScaleFlyoutCommand = 50003;
struct ScaleModeRow {
    int mode;
    int flyoutEntry;
    int commandMode;
};
constexpr ScaleModeRow kScaleModes[] = {
    {3, 1, 3}, // uniform scale
    {4, 0, 4}, // non-uniform scale
    {5, 2, 5}, // squash
};

// The superclasses whose classes the Create task lists.
constexpr SClass_ID kCreatableSuperClasses[] = {16, 32, 48, 64, 80, 96, 2096};

// A node in the background redraws with the whole scene.
constexpr int kAllViewportsMask = 255;

// The snap marker's size in pixels; the program keeps it for the core's
// dialogs.
constexpr int kDefaultSnapMarkerSize = 8;
int s_snapMarkerSize = kDefaultSnapMarkerSize;

CreateTaskInterface* InternalsCreateTask()
{
    return dynamic_cast<CreateTaskInterface*>(GetPanelTask(kCreateTaskIdOfInternals));
}

AppDirectories* InternalsDirectories()
{
    Application* app = GetApplication();
    return app ? app->m_directories.get() : nullptr;
}

ICUIFrame* CommandPanelFrameOfInternals()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    return frames ? frames->GetICUIFrame(getResMgr()->getString(kCommandPanelFrameName)) : nullptr;
}

} // namespace

// ---- 4-8, 11-13: track views by name ----

BOOL ApplicationInternals::OpenTrackViewByName(const char* name)
{
    return GetAnimationServices().OpenTrackViewByName(name);
}

BOOL ApplicationInternals::ShowTrackViewByName(const char* name)
{
    return GetAnimationServices().ShowTrackViewByName(name);
}

BOOL ApplicationInternals::ZoomSelectedTrackView(const char* name)
{
    return GetAnimationServices().ZoomSelectedTrackView(name);
}

BOOL ApplicationInternals::ZoomOnTrackInTrackView(const char* name, Animatable* parent, int sub)
{
    return GetAnimationServices().ZoomOnTrackInTrackView(name, parent, sub);
}

BOOL ApplicationInternals::CloseTrackViewByName(const char* name)
{
    return GetAnimationServices().CloseTrackViewByName(name);
}

BOOL ApplicationInternals::SetTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild)
{
    return GetAnimationServices().SetTrackViewFilter(name, mask, secondWord, rebuild);
}

BOOL ApplicationInternals::ClearTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild)
{
    return GetAnimationServices().ClearTrackViewFilter(name, mask, secondWord, rebuild);
}

BOOL ApplicationInternals::TestTrackViewFilter(const char* name, int mask, BOOL secondWord)
{
    return GetAnimationServices().TestTrackViewFilter(name, mask, secondWord);
}

// ---- 9, 10, 14-16: the saved track views ----

int ApplicationInternals::GetSavedTrackViewCount()
{
    return GetNumSavedTrackViews();
}

const char* ApplicationInternals::GetSavedTrackViewName(int index)
{
    return ::GetSavedTrackViewName(index);
}

void ApplicationInternals::ClearTrackViewLists()
{
    ClearAllTrackLists();
}

void ApplicationInternals::RebuildTrackViewLists()
{
    RebuildAllTrackLists();
}

int ApplicationInternals::CloseAllTrackViews()
{
    ClearAllTrackLists();
    DestroyAllTrackViewWindows();
    return 0;
}

// ---- 3: the scripting help ----

int ApplicationInternals::ShowScriptHelp(int topic)
{
    HelpSys* help = getHelpSys();
    return help ? help->help(HELP_TYPE_SCRIPT, static_cast<DWORD_PTR>(topic ? topic : kScriptReferenceTopic)) : 0;
}

// ---- 20, 100-104: nodes ----

void ApplicationInternals::InvalidateNodeWorldState(INode* node)
{
    if (auto* base = dynamic_cast<BaseNode*>(node))
        base->InvalidateWorldState();
}

BOOL ApplicationInternals::GetNodePrimaryVisibility(INode* node)
{
    return node ? node->GetPrimaryVisibility() : FALSE;
}

INode* ApplicationInternals::SetNodePrimaryVisibility(INode* node, BOOL on)
{
    if (node)
        node->SetPrimaryVisibility(on);
    return node;
}

BOOL ApplicationInternals::GetNodeSecondaryVisibility(INode* node)
{
    return node ? node->GetSecondaryVisibility() : FALSE;
}

INode* ApplicationInternals::SetNodeSecondaryVisibility(INode* node, BOOL on)
{
    if (node)
        node->SetSecondaryVisibility(on);
    return node;
}

void ApplicationInternals::InvalidateNodeRectAll(INode* node, int t, int useStored)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    if (!base)
        return;
    base->InvalidateNodeRect(t, useStored, kAllViewportsMask);
    if (base->m_flags & NODE_IN_BACKGROUND)
        AddSceneRedrawFlags(kAllViewportsMask);
}

// ---- 25, 26, 70: the Create task's classes ----

int ApplicationInternals::CreateTaskPickClass(ClassDesc* cd)
{
    CreateTaskInterface* task = InternalsCreateTask();
    if (!task || !cd)
        return 0;
    task->PickCreateClass(cd);
    return 1;
}

int ApplicationInternals::CreateTaskTestClass(ClassDesc* cd)
{
    CreateTaskInterface* task = InternalsCreateTask();
    return task && cd ? task->IsCreatingClass(cd->ClassID()) : 0;
}

int ApplicationInternals::AddClassToDirectory(ClassDesc* cd, int dllIndex, int classIndex, int shown)
{
    DllDir* plugins = GetPluginDirectories();
    if (!plugins || !cd)
        return 0;
    const int added = plugins->ClassDir().AddClass(cd, dllIndex, classIndex, shown != 0);
    if (added == 1 && IsCreateTaskSuperClass(cd->SuperClassID()))
        RebuildCreateLists();
    return added;
}

// ---- 28-32: the UI layout and the command panel's frame ----

void ApplicationInternals::SetLayoutLoaded(int value)
{
    if (Application* app = GetApplication())
        app->m_layoutLoaded = value;
}

void ApplicationInternals::LoadCUIConfig(const char* path)
{
    if (!GetExpertMode() && path)
        LoadCUILayoutPath(path);
}

void ApplicationInternals::SaveCUIConfig()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    frames->WriteConfig();
    SaveGridColors(frames->GetConfigFile());
}

void ApplicationInternals::ShowCommandPanel(BOOL show)
{
    ICUIFrame* frame = CommandPanelFrameOfInternals();
    if (!frame)
        return;
    frame->Hide(!show);
    if (frame->GetCurPosition() & CUI_DOCK_MASK) {
        GetCUIFrameMgr()->RecalcLayout(TRUE);
        PauseAfterFrameRelayout();
    }
}

BOOL ApplicationInternals::IsCommandPanelVisible()
{
    ICUIFrame* frame = CommandPanelFrameOfInternals();
    return frame && !frame->IsHidden();
}

// ---- 33, 43-47: directories and search paths ----

int ApplicationInternals::SetAppDir(int id, const char* path)
{
    AppDirectories* directories = InternalsDirectories();
    return directories && path ? directories->SetAppDir(id, path) : 0;
}

int ApplicationInternals::AddSearchPath(const char* path, int list, BOOL rewrite)
{
    AppDirectories* directories = InternalsDirectories();
    return directories && path ? directories->AddSearchPath(path, rewrite, list) : 0;
}

int ApplicationInternals::GetPathCount(int list)
{
    AppDirectories* directories = InternalsDirectories();
    return directories ? directories->GetPathCount(list) : 0;
}

const char* ApplicationInternals::GetPathAt(int index, int list)
{
    AppDirectories* directories = InternalsDirectories();
    return directories ? directories->GetPathAt(index, list) : nullptr;
}

BOOL ApplicationInternals::DeleteSearchPath(int index, BOOL rewrite, int list)
{
    AppDirectories* directories = InternalsDirectories();
    return directories ? directories->DeleteSearchPath(index, rewrite, list) : FALSE;
}

void ApplicationInternals::WriteSearchPaths(int list)
{
    if (AppDirectories* directories = InternalsDirectories())
        directories->WriteSearchPaths(list);
}

// ---- 38: the material editor's sample slots ----

void ApplicationInternals::SetMtlEditorSlotMtl(int slot, Mtl* mtl)
{
    MtlEditorPutMtlToSlot(slot, mtl);
}

// ---- 51: a view of a viewport slot ----

ViewExp* ApplicationInternals::NewViewExpForSlot(int index)
{
    Viewport* vp = index >= 0 && index < ::GetNumViewports() ? GetLayoutViewport(index) : nullptr;
    return vp ? new ViewExpAdapter(vp) : nullptr;
}

// ---- 67, 94-99: the scale mode and the snap steps ----

int ApplicationInternals::SetScaleMode(int mode)
{
    for (const ScaleModeRow& row : kScaleModes) {
        if (row.mode == mode) {
            MainToolbarSetFlyout(kScaleFlyoutCommand, row.flyoutEntry);
            ModeStackSetStd(row.commandMode);
            return 1;
        }
    }
    return 0;
}

float ApplicationInternals::GetSnapAngle()
{
    return SnapGetAngleStep();
}

void ApplicationInternals::SetSnapAngle(float degrees)
{
    SnapSetAngleStep(degrees);
}

float ApplicationInternals::GetSnapPercent()
{
    return SnapGetPercentStep();
}

void ApplicationInternals::SetSnapPercent(float percent)
{
    SnapSetPercentStep(percent);
}

int ApplicationInternals::GetSnapMarkerSize()
{
    return s_snapMarkerSize;
}

void ApplicationInternals::SetSnapMarkerSize(int size)
{
    s_snapMarkerSize = size;
}

// ---- 110-112: the UI customisation dialog and the menus ----

void ApplicationInternals::DoUICustomization(int page)
{
    ::DoUICustomization(page);
}

IMenu* ApplicationInternals::GetIMenu()
{
    return ::GetIMenu();
}

IMenuItem* ApplicationInternals::GetIMenuItem()
{
    return ::GetIMenuItem();
}

// ---- 121: the time slider ----

int ApplicationInternals::RedrawTimeSlider()
{
    HWND slider = GetTimeSliderWindow();
    if (!slider)
        return 0;
    InvalidateRect(slider, nullptr, TRUE);
    return UpdateWindow(slider);
}

// ---- 122, 123: the scene file dialogs ----

BOOL ApplicationInternals::DoSaveFileDialog(CStr& name)
{
    return SceneFiles::DoSaveFileDialog(name);
}

// The open dialog starts in `directory` when one is given; the dialog's own
// title stays.
BOOL ApplicationInternals::DoOpenFileDialog(CStr& name, const char* directory, const char*)
{
    CStr start(directory ? directory : "");
    return SceneFiles::DoOpenFileDialog(name, directory ? &start : nullptr, nullptr);
}

// ---- 126: playback in a given play mode ----

// The play flyout shows the mode during the playback and goes back to its
// entry afterwards.
void ApplicationInternals::PlayWithMode(int playModeIndex)
{
    if (CmdIsAnimPlaying())
        return;
    SetPendingPlayModeIndex(GetPlayModeIndex());
    SetPlayModeIndex(playModeIndex);
    CmdStartAnimPlayback(playModeIndex);
    ApplyPendingPlayModeIndex();
}

bool IsCreateTaskSuperClass(SClass_ID superClass)
{
    for (SClass_ID creatable : kCreatableSuperClasses) {
        if (creatable == superClass)
            return true;
    }
    return false;
}

// ---- 105, 106, 113: class icons and UI colours ----

int ApplicationInternals::GetClassIconIndex(SClass_ID superClass, Class_ID id)
{
    return FindClassIcon(superClass, id).iconIndex;
}

const char* ApplicationInternals::GetClassIconFile(SClass_ID superClass, Class_ID id)
{
    return FindClassIcon(superClass, id).iconFile.c_str();
}

void ApplicationInternals::RefreshUIColors(int, int, int)
{
    ApplyUIColorChange();
}
