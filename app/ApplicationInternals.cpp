// The second application interface: each position forwards to the code that
// owns the work; none keeps state of its own.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>

#include <cmdpanel/CreateTask.h>
#include <cmdpanel/ModifyTask.h>
#include <modes/HomeGrid.h>
#include <render/RenderCommands.h>
#include <render/RenderRegions.h>
#include <scene/Scene.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>
#include <viewport/DefaultLights.h>
#include <viewport/ViewPanel.h>

#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/Reference.h>
#include <orvane/services/DefaultLight.h>
#include <orvane/services/Render.h>

namespace {

// The command panel's tasks: ids 60000 (Create) to 60005, task modes 1 to 6.
constexpr int kFirstPanelTaskId = 60000;
constexpr int kPanelTaskCount = 6;
constexpr int kCreateTaskMode = 1;
constexpr int kModifyTaskMode = 2;
constexpr int kMotionTaskMode = 4;

// What an editing operation answers once the current task ran it.
constexpr int kTaskOperationDone = 1;

// Superclasses of the dependents FindDependentNode walks through: the
// derived objects and the modifier applications between an object and its
// node.
constexpr SClass_ID kNodeSuperClass = 1;
constexpr SClass_ID kPassThroughSuperClasses[] = {2, 3, 4, 12, 13};

// The main toolbar's transform centre flyout.
constexpr int kCenterFlyoutCommand = 50009;

// Region fractions: top, left, bottom, right.
enum RegionFraction { kFractionTop, kFractionLeft, kFractionBottom, kFractionRight };

int CommandPanelTaskMode()
{
    const int id = GetPanelTaskId();
    return id >= kFirstPanelTaskId && id < kFirstPanelTaskId + kPanelTaskCount ? id - kFirstPanelTaskId + 1 : 0;
}

CommandPanelTask* PanelTaskOfMode(int mode)
{
    return GetPanelTask(kFirstPanelTaskId + mode - 1);
}

// Runs `run` on the task of `mode` when the panel shows it; otherwise
// answers the mode the panel shows.
template <typename Task, typename Run> int RunOnCurrentTask(int mode, Run run)
{
    const int current = CommandPanelTaskMode();
    if (current != mode)
        return current;
    auto* task = dynamic_cast<Task*>(GetCurrentPanelTask());
    if (!task)
        return 0;
    run(*task);
    return kTaskOperationDone;
}

class DependentNodeFinder final : public DependentEnumProc {
  public:
    explicit DependentNodeFinder(ReferenceTarget* start) : m_start(start) {}

    int proc(ReferenceMaker* maker) override
    {
        if (maker == m_start)
            return DEP_ENUM_CONTINUE;
        const SClass_ID superClass = maker->SuperClassID();
        if (superClass == kNodeSuperClass) {
            found = dynamic_cast<INode*>(maker);
            return found ? DEP_ENUM_HALT : DEP_ENUM_SKIP;
        }
        for (SClass_ID passThrough : kPassThroughSuperClasses) {
            if (superClass == passThrough)
                return DEP_ENUM_CONTINUE;
        }
        return DEP_ENUM_SKIP;
    }

    INode* found = nullptr;

  private:
    ReferenceTarget* m_start;
};

Viewport* SlotViewport(int index)
{
    return index >= 0 && index < GetNumViewports() ? GetLayoutViewport(index) : nullptr;
}

// The output size the pixel forms of the regions measure against.
struct OutputSize {
    float width;
    float height;
};

OutputSize CurrentOutputSize()
{
    const RenderOutputSettings settings = GetCurrentRenderSettings();
    return {static_cast<float>(settings.width), static_cast<float>(settings.height)};
}

void SetFractions(float* fractions, int left, int top, float right, int bottom, OutputSize size)
{
    fractions[kFractionTop] = top / size.height;
    fractions[kFractionLeft] = left / size.width;
    fractions[kFractionBottom] = (bottom + 1) / size.height;
    fractions[kFractionRight] = right / size.width;
}

// The rectangle the rendered frame takes in the viewport's window: the
// output's aspect centred in it, as high as the window when the safe frame
// shows and the window is the wider, else as wide.
constexpr float kDefaultFrameAspect = 1.3333334f;

RECT RenderFrameRect(const Viewport& vp)
{
    const RenderOutputSettings settings = GetCurrentRenderSettings();
    const float aspect =
        settings.height > 0 ? settings.width * settings.pixelAspect / settings.height : kDefaultFrameAspect;
    const int cx = vp.width / 2;
    const int cy = vp.height / 2;
    int halfWidth = cx;
    int halfHeight = static_cast<int>(cx / aspect);
    if (vp.safeFrameOn && vp.height > 0 && static_cast<float>(vp.width) / vp.height > aspect) {
        halfHeight = cy;
        halfWidth = static_cast<int>(aspect * cy);
    }
    return RECT{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
}

// Window pixels to fractions of the frame rectangle, and back (truncated).
int SetFractionsOfFrame(Viewport* vp, float* fractions, int left, int top, int right, int bottom)
{
    const RECT frame = RenderFrameRect(*vp);
    const float width = static_cast<float>(frame.right - frame.left);
    const float height = static_cast<float>(frame.bottom - frame.top);
    if (width <= 0.0f || height <= 0.0f)
        return 0;
    fractions[kFractionTop] = (top - frame.top) / height;
    fractions[kFractionLeft] = (left - frame.left) / width;
    fractions[kFractionBottom] = (bottom - frame.top) / height;
    fractions[kFractionRight] = (right - frame.left) / width;
    return 1;
}

Box2& FrameRectOfFractions(Box2& box, const Viewport& vp, const float* fractions)
{
    const RECT frame = RenderFrameRect(vp);
    const float width = static_cast<float>(frame.right - frame.left);
    const float height = static_cast<float>(frame.bottom - frame.top);
    box.left = frame.left + static_cast<int>(width * fractions[kFractionLeft]);
    box.top = frame.top + static_cast<int>(height * fractions[kFractionTop]);
    box.right = frame.left + static_cast<int>(width * fractions[kFractionRight]);
    box.bottom = frame.top + static_cast<int>(height * fractions[kFractionBottom]);
    return box;
}

Box2& PixelsOfFractions(Box2& box, const float* fractions)
{
    const OutputSize size = CurrentOutputSize();
    box.left = static_cast<int>(fractions[kFractionLeft] * size.width + 0.5f);
    box.top = static_cast<int>(fractions[kFractionTop] * size.height + 0.5f);
    box.right = static_cast<int>(size.width * fractions[kFractionRight] - 0.5f);
    box.bottom = static_cast<int>(size.height * fractions[kFractionBottom] - 0.5f);
    return box;
}

} // namespace

// ---- 0-2, 39-42: the status panel and the material editor ----

HWND ApplicationInternals::GetStatusPanelHwnd()
{
    return StatusGetWindow();
}

void ApplicationInternals::SetListenerWindow(HWND window)
{
    GetStatusServices().StatusSetListenerWindow(window);
    FocusActiveViewportIfEnabled();
}

HWND ApplicationInternals::GetStatusPanelWindow()
{
    return GetStatusServices().StatusGetPromptWindow();
}

// While held, the editor leaves the changes of what its slots show alone.
ReferenceTarget* ApplicationInternals::HoldMtlEditorSlot()
{
    MtlEditorSuspend();
    return GetMtlEditor();
}

void ApplicationInternals::ReleaseMtlEditorSlot()
{
    MtlEditorResume();
}

int ApplicationInternals::GetMtlEditorActiveSlot()
{
    return MtlEditorGetActiveSlot();
}

void ApplicationInternals::SetMtlEditorActiveSlot(int slot)
{
    MtlEditorSetActiveSlot(slot);
}

// ---- 17-19, 22-24, 71, 124, 125: the command panel's tasks ----

// Only the Modify task shows an object in its stack; the others ignore it.
void ApplicationInternals::TaskShowObjectInStack(Object* object, INode* node)
{
    if (CommandPanelTask* task = GetCurrentPanelTask())
        task->TaskSetCurEditObject(object, node);
}

Object* ApplicationInternals::TaskGetEditedObject()
{
    CommandPanelTask* task = GetCurrentPanelTask();
    return task ? dynamic_cast<Object*>(task->TaskGetEditedObject()) : nullptr;
}

int ApplicationInternals::AddModifierToSelection(Modifier* modifier)
{
    auto* task = dynamic_cast<ModifyTaskInterface*>(PanelTaskOfMode(kModifyTaskMode));
    if (!task || !modifier)
        return 0;
    task->AddModifierToSelection(modifier);
    return kTaskOperationDone;
}

int ApplicationInternals::ModifyTaskRebuild()
{
    return RunOnCurrentTask<ModifyTaskInterface>(kModifyTaskMode, [](ModifyTaskInterface& t) { t.TaskRebuildStack(); });
}

int ApplicationInternals::ModifyTaskEndEditing()
{
    return RunOnCurrentTask<CommandPanelTask>(kModifyTaskMode, [](CommandPanelTask& t) { t.TaskEndEditing(); });
}

int ApplicationInternals::ModifyTaskBeginEditing()
{
    return RunOnCurrentTask<CommandPanelTask>(kModifyTaskMode, [](CommandPanelTask& t) { t.TaskBeginEditing(); });
}

int ApplicationInternals::MotionTaskEndEditing()
{
    return RunOnCurrentTask<CommandPanelTask>(kMotionTaskMode, [](CommandPanelTask& t) { t.TaskEndEditing(); });
}

int ApplicationInternals::MotionTaskBeginEditing()
{
    return RunOnCurrentTask<CommandPanelTask>(kMotionTaskMode, [](CommandPanelTask& t) { t.TaskBeginEditing(); });
}

int ApplicationInternals::RebuildCreateLists()
{
    auto* task = dynamic_cast<CreateTaskInterface*>(PanelTaskOfMode(kCreateTaskMode));
    if (!task)
        return 0;
    task->RebuildCreateLists();
    return kTaskOperationDone;
}

// ---- 21: the node an object belongs to ----

INode* ApplicationInternals::FindDependentNode(ReferenceTarget* target)
{
    if (!target)
        return nullptr;
    DependentNodeFinder finder(target);
    target->EnumDependents(&finder);
    return finder.found;
}

// ---- 27, 35, 37, 120: application state ----

BOOL ApplicationInternals::GetExpertMode()
{
    Application* app = GetApplication();
    return app ? app->m_expertMode : FALSE;
}

void ApplicationInternals::SetExpertMode(BOOL on)
{
    if (Application* app = GetApplication())
        app->SetExpertMode(on ? 1 : 0);
}

BOOL ApplicationInternals::GetSceneRedrawEnabled()
{
    Scene* scene = GetScene();
    return scene ? scene->sceneActive : FALSE;
}

BOOL ApplicationInternals::IsAppExiting()
{
    return ::IsAppExiting();
}

// ---- 107-109: UI layout files ----

void ApplicationInternals::SaveCUILayoutAs()
{
    ::SaveCUILayoutAs();
}

void ApplicationInternals::LoadCUILayoutAs()
{
    ::LoadCUILayoutAs();
}

void ApplicationInternals::RevertToStartupUILayout()
{
    ::RevertToStartupUILayout();
}

// ---- 48-50, 52, 53, 59-62, 65, 66: viewports ----

int ApplicationInternals::GetActiveViewportIndex()
{
    return ::GetActiveViewportIndex();
}

int ApplicationInternals::SetActiveViewportIndex(int index)
{
    ::SetActiveViewportIndex(index);
    return ::GetActiveViewportIndex();
}

int ApplicationInternals::GetNumViewports()
{
    return ::GetNumViewports();
}

void ApplicationInternals::ResetDefaultViews()
{
    ::ResetDefaultViews();
}

const char* ApplicationInternals::GetActiveViewportLabel()
{
    return ::GetActiveViewportLabel();
}

// ---- 55-58: the regions in the viewport window's pixels ----

// A slot without a viewport, or a window without a frame, changes nothing
// and answers 0.
int ApplicationInternals::SetRegionRect(int index, int left, int top, int right, int bottom)
{
    Viewport* vp = SlotViewport(index);
    return vp ? SetFractionsOfFrame(vp, vp->renderRegion, left, top, right, bottom) : 0;
}

Box2& ApplicationInternals::GetRegionRect(Box2& box, int index)
{
    Viewport* vp = SlotViewport(index);
    return vp ? FrameRectOfFractions(box, *vp, vp->renderRegion) : box;
}

int ApplicationInternals::SetBlowupRect(int index, int left, int top, int right, int bottom)
{
    Viewport* vp = SlotViewport(index);
    return vp ? SetFractionsOfFrame(vp, vp->blowupRegion, left, top, right, bottom) : 0;
}

Box2& ApplicationInternals::GetBlowupRect(Box2& box, int index)
{
    Viewport* vp = SlotViewport(index);
    return vp ? FrameRectOfFractions(box, *vp, vp->blowupRegion) : box;
}

// ---- 59-62: the regions in output pixels ----

void ApplicationInternals::SetRegionPixels(int index, int left, int top, int right, int bottom)
{
    if (Viewport* vp = SlotViewport(index))
        SetFractions(vp->renderRegion, left, top, static_cast<float>(right + 1), bottom, CurrentOutputSize());
}

Box2& ApplicationInternals::GetRegionPixels(Box2& box, int index)
{
    Viewport* vp = SlotViewport(index);
    return vp ? PixelsOfFractions(box, vp->renderRegion) : box;
}

// The blow-up keeps the output's aspect: its right edge follows from its
// height, whatever right edge the caller gave.
void ApplicationInternals::SetBlowupPixels(int index, int left, int top, int, int bottom)
{
    Viewport* vp = SlotViewport(index);
    if (!vp)
        return;
    const OutputSize size = CurrentOutputSize();
    const int width = static_cast<int>((bottom - top + 1) * size.width / size.height);
    SetFractions(vp->blowupRegion, left, top, static_cast<float>(left + width), bottom, size);
}

Box2& ApplicationInternals::GetBlowupPixels(Box2& box, int index)
{
    Viewport* vp = SlotViewport(index);
    return vp ? PixelsOfFractions(box, vp->blowupRegion) : box;
}

int ApplicationInternals::SetViewportGrid(int index, BOOL on)
{
    Viewport* vp = SlotViewport(index);
    if (!vp)
        return 0;
    SetViewportGridDisplay(vp, on);
    InvalidateViewport(vp, 0);
    return 1;
}

BOOL ApplicationInternals::GetViewportGrid(int index)
{
    Viewport* vp = SlotViewport(index);
    return vp ? GetViewportGridDisplay(vp) : FALSE;
}

const char* ApplicationInternals::GetViewportLabel(int index)
{
    ViewPanel* layout = GetViewportLayout();
    return layout ? layout->GetViewportLabel(index) : nullptr;
}

// ---- 63, 64, 72-79: rendering ----

// The pixel region of a render from the renderer's record and the view's
// region rectangle, or the one given; 0 without both records.
int ApplicationInternals::ComputeRenderRegion(FrameRendParams* frame, RendParams* rend, ViewExp* view, RECT* rect)
{
    if (!frame || !rend)
        return 0;
    RenderDlgComputeRegion(*frame, *rend, ViewportOfViewExp(view), rect);
    return 1;
}

int ApplicationInternals::ComputeRenderRegionEx(FrameRendParams* frame, RendParams* rend, ViewExp* view, RECT* rect,
                                                BOOL selected)
{
    if (!frame || !rend)
        return 0;
    RenderDlgComputeRegionEx(*frame, *rend, ViewportOfViewExp(view), rect, selected);
    return 1;
}

// The renderer's records of the viewport's default lights.  A table of
// fewer than two gets none (the lights' own report), so that nothing is
// written past it.
int ApplicationInternals::GetDefaultLights(DefaultLight* lights, int count, int useEnvironment, ViewExp* view,
                                           BOOL zeroMatrix)
{
    return GetRendererDefaultLights(lights, count, useEnvironment, ViewportOfViewExp(view), zeroMatrix);
}

int ApplicationInternals::GetRenderType()
{
    return MainToolbarGetRenderType();
}

int ApplicationInternals::SetRenderType(int type)
{
    MainToolbarSetRenderType(type);
    return MainToolbarGetRenderType();
}

void ApplicationInternals::EnterRenderBusy()
{
    ::EnterRenderBusy();
}

void ApplicationInternals::LeaveRenderBusy()
{
    ::LeaveRenderBusy();
}

BOOL ApplicationInternals::IsRenderBusy()
{
    return ::IsRenderBusy();
}

int ApplicationInternals::XRefsBeginRender()
{
    return ::XRefsBeginRender();
}

void ApplicationInternals::XRefsEndRender()
{
    ::XRefsEndRender();
}

// ---- 80, 81: xref objects from a tree, the material browser's source ----

// The words are the file name, the tree's top node and the proxy flag; the
// nodes made are appended to the caller's table.
void ApplicationInternals::MakeXRefObjects(INT_PTR file, INT_PTR node, INodeTab& made, INT_PTR proxy)
{
    INodeTab fromTree;
    GetFileServices().MakeXRefObjectsFromTree(reinterpret_cast<const char*>(file), reinterpret_cast<INode*>(node),
                                              fromTree, proxy ? TRUE : FALSE);
    for (int i = 0; i < fromTree.Count(); ++i) {
        INode* each = fromTree[i];
        made.Append(1, &each);
    }
}

void ApplicationInternals::SetMtlBrowserSource(int source)
{
    GetMtlEditorServices().SetMtlBrowserSource(source);
}

// ---- 68, 69, 82-93, 114-119: transform, snaps and grids ----

void ApplicationInternals::SetRefCoordSys(int index)
{
    XformSetRefCoordSys(index);
}

// The centre flyout shows the entry, and the transform centre follows it.
int ApplicationInternals::SetCenterType(int index)
{
    MainToolbarSetFlyout(kCenterFlyoutCommand, index);
    XformSetCenterTypeByIndex(index);
    return XformGetCenterType();
}

BOOL ApplicationInternals::IsOsnapActive()
{
    return ::IsOsnapActive();
}

void ApplicationInternals::SetOsnapActive(BOOL on)
{
    SnapSetOsnapActive(on);
}

int ApplicationInternals::GetSnapType()
{
    return SnapGetType();
}

BOOL ApplicationInternals::SetSnapType(int type)
{
    return SnapSetType(type);
}

void ApplicationInternals::ToggleAngleSnap()
{
    SnapToggleAngle();
}

BOOL ApplicationInternals::IsAngleSnapOn()
{
    return SnapIsAngleOn();
}

void ApplicationInternals::TogglePercentSnap()
{
    SnapTogglePercent();
}

BOOL ApplicationInternals::IsPercentSnapOn()
{
    return SnapIsPercentOn();
}

float ApplicationInternals::GetHomeGridSpacing()
{
    return HomeGridGetSpacing();
}

void ApplicationInternals::SetHomeGridSpacing(float spacing)
{
    HomeGridSetSpacing(spacing);
}

int ApplicationInternals::GetHomeGridMajorLines()
{
    return HomeGridGetMajorLines();
}

void ApplicationInternals::SetHomeGridMajorLines(int lines)
{
    HomeGridSetMajorLines(static_cast<float>(lines));
}

float ApplicationInternals::GetGridIntensity()
{
    return GridGetIntensity();
}

void ApplicationInternals::SetGridIntensity(float intensity)
{
    GridSetIntensity(intensity);
}

BOOL ApplicationInternals::GetGridWhiteOrigin()
{
    return GridGetWhiteOrigin();
}

void ApplicationInternals::SetGridWhiteOrigin(BOOL on)
{
    GridSetWhiteOrigin(on);
}

BOOL ApplicationInternals::GetUseGridColor()
{
    return GridGetUseGridColor();
}

void ApplicationInternals::SetUseGridColor(BOOL on)
{
    GridSetUseGridColor(on);
}
