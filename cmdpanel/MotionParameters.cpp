// The Parameters sub-panel of the Motion task: the "Assign Controller"
// page and, below it, the motion pages of the transform controller the
// selection shares.  The page's embedded track view shows the single
// node's transform controller; its Assign Controller button replaces the
// controller of the track chosen there.
#include <cmdpanel/intern/MotionTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/HierarchyTask.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AnimationServices.h>
#include <services/ModeServices.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/TreeEntries.h>
#include <orvane/services/TrackView.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kParametersPanelName = 30192;
constexpr int kAssignPageTitle = 30193;
constexpr int kFirstControllerPage = 1;
constexpr int kParametersRedrawFlag = 8;

bool IsMotionClosedGroupMember(INode* node)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    return base && (base->m_flags & NODE_GROUP_MEMBER) && !(base->m_flags & NODE_GROUP_MEMBER_OPEN);
}

bool IsMotionClosedGroupHead(INode* node)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    return base && (base->m_flags & (NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN)) == NODE_GROUP_HEAD;
}

// Whether `controller` refers to `animatable`, directly or further down.
class MotionDependencyWalk : public RefEnumProc {
  public:
    explicit MotionDependencyWalk(Animatable* sought) : m_sought(sought) {}
    int proc(ReferenceMaker* maker) override
    {
        if (static_cast<Animatable*>(maker) != m_sought)
            return REF_ENUM_CONTINUE;
        found = true;
        return REF_ENUM_HALT;
    }
    bool found = false;

  private:
    Animatable* m_sought;
};

bool ControllerDependsOn(Control* controller, Animatable* animatable)
{
    MotionDependencyWalk walk(animatable);
    controller->EnumRefHierarchy(walk);
    return walk.found;
}

// The view's frame passes the view's commands and its button-change
// message on to the page.
constexpr UINT kViewButtonsChanged = 13313;
constexpr const char* kFrameProcProperty = "LumoMotionFrameProc";

LRESULT CALLBACK MotionViewFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || message == kViewButtonsChanged)
        return SendMessageA(GetParent(frame), message, wParam, lParam);
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(frame, kFrameProcProperty));
    if (message == WM_NCDESTROY) {
        RemovePropA(frame, kFrameProcProperty);
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return previous ? CallWindowProcA(previous, frame, message, wParam, lParam)
                    : DefWindowProcA(frame, message, wParam, lParam);
}

void PassViewMessagesToPage(HWND frame)
{
    if (GetPropA(frame, kFrameProcProperty))
        return;
    SetPropA(frame, kFrameProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrA(frame, GWLP_WNDPROC)));
    SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<MotionViewFrameProc>));
}

// The embedded view: secondary (it shares one tree-entry slot with every
// other such view) on a default layout of its own.
constexpr DWORD kSecondaryTrackView = 0x8;
constexpr DWORD kOwnDefaultLayout = static_cast<DWORD>(-2);
// The transform controller's own entry kind in the embedded view.
constexpr int kTransformEntryKind = 8;
constexpr int kTransformSubNum = 2;

} // namespace

INode* GetMotionSingleNode()
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (nodes.Count() == 1)
        return nodes[0];
    INode* single = nullptr;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (IsMotionClosedGroupMember(nodes[i]))
            continue;
        if (single)
            return nullptr;
        single = nodes[i];
    }
    return single && IsMotionClosedGroupHead(single) ? single : nullptr;
}

Control* GetMotionController()
{
    if (Control* common = GetCommonTMController())
        return common;
    INode* single = GetMotionSingleNode();
    return single ? single->GetTMController() : nullptr;
}

const char* MotionParametersPanel::Name()
{
    return getResMgr()->getString(kParametersPanelName);
}

void MotionParametersPanel::Begin()
{
    m_open = true;
    m_page = m_task->AddTaskRollupPage(motion_ids::kParametersPage, kAssignPageTitle, this);
    if (RollupContainer* rollups = m_task->Rollups(); rollups && m_page)
        rollups->SetPanelOpen(rollups->GetPanelIndex(m_page), m_keptOpen);
    if (HWND frame = m_page ? GetDlgItem(m_page, motion_ids::kTrackViewFrame) : nullptr) {
        PassViewMessagesToPage(frame);
        m_view.reset(CreateEmbeddedTrackView(nullptr, frame, kSecondaryTrackView, 0, kOwnDefaultLayout));
        if (m_view) {
            RECT area;
            GetClientRect(frame, &area);
            m_view->MoveWindow(0, 0, area.right, area.bottom);
            m_view->SetNoLabelEdge(TRUE);
            m_view->ShowControllerTypes(TRUE);
            m_view->Show();
        }
    }
    SetAssignViewRoot();
    BeginController(GetMotionController(), nullptr);
}

void MotionParametersPanel::End()
{
    if (!m_open)
        return;
    if (RollupContainer* rollups = m_task->Rollups(); rollups && m_page)
        m_keptOpen = rollups->IsPanelOpen(rollups->GetPanelIndex(m_page)) != FALSE;
    EndController(nullptr);
    m_open = false;
    m_view.reset();
    m_task->DeleteTaskRollupPage(m_page);
    m_page = nullptr;
}

void MotionParametersPanel::Update()
{
    if (!m_open)
        return;
    if (!m_frozen)
        SetAssignViewRoot();
    Control* next = GetMotionController();
    Control* previous = m_controller;
    EndController(next);
    BeginController(next, previous);
}

// The embedded view's root is the single node's controller; the button
// assigns a controller to the view's chosen track.
void MotionParametersPanel::SetAssignViewRoot()
{
    if (m_view) {
        INode* node = GetMotionSingleNode();
        Control* controller = node ? node->GetTMController() : nullptr;
        if (controller) {
            OpenTreeEntry(controller, kTransformEntryKind, m_view->GetTreeEntryIndex());
            m_view->SetRoot(controller, node, kTransformSubNum);
        } else {
            m_view->SetRoot(nullptr, nullptr, 0);
        }
    }
    UpdateAssignButton();
}

void MotionParametersPanel::UpdateAssignButton()
{
    if (m_page)
        EnableWindow(GetDlgItem(m_page, motion_ids::kAssignButton), m_view && m_view->CanAssignController());
}

// The controller being replaced may be the one whose rollups show: they go
// first and the new one's come after.
void MotionParametersPanel::AssignController()
{
    if (!m_view)
        return;
    EndController(nullptr);
    m_view->AssignControllerDialog(FALSE);
    BeginController(GetMotionController(), nullptr);
    SetAssignViewRoot();
}

void MotionParametersPanel::BeforeUndo()
{
    m_frozen = true;
    TakeViewApart();
}

void MotionParametersPanel::BeforeRedo()
{
    m_frozen = true;
    TakeViewApart();
}

// The rows may point at what the undo frees: the view lets go of them.
void MotionParametersPanel::TakeViewApart()
{
    if (!m_view)
        return;
    m_view->ClearRows();
    m_view->SetRoot(nullptr, nullptr, 0);
}

void MotionParametersPanel::BeginController(Control* controller, Control* previous)
{
    m_controller = controller;
    if (!controller)
        return;
    RollupContainer* rollups = m_task->Rollups();
    if (rollups)
        rollups->SetLayoutSuspended(true);
    controller->BeginEditParams(m_task->EditInterface(), BEGIN_EDIT_MOTION, previous);
    if (rollups) {
        RestoreClassRollupState(controller, rollups, kFirstControllerPage);
        rollups->SetLayoutSuspended(false);
        rollups->Layout(false);
    }
}

void MotionParametersPanel::EndController(Control* next)
{
    if (!m_controller)
        return;
    if (RollupContainer* rollups = m_task->Rollups())
        StoreClassRollupState(m_controller, rollups, kFirstControllerPage);
    Control* shown = m_controller;
    m_controller = nullptr;
    shown->EndEditParams(m_task->EditInterface(), END_EDIT_REMOVEUI, next);
}

// At a level above 0 the toolbar's transform modes are those the shown
// controller offers for it; at level 0 the standard ones again, before
// the controller hears it.  `apply` clear: only the modes change.
void MotionParametersPanel::SetLevel(int level, BOOL apply, BOOL redraw)
{
    if (level != 0) {
        if (apply && m_controller) {
            m_levelModes = TransformModeRecord();
            m_controller->ActivateSubobjSel(level, m_levelModes);
            GetModeServices().SetTransformModeOverrides(&m_levelModes);
        }
    } else {
        GetModeServices().SetTransformModeOverrides(nullptr);
        if (apply && m_controller) {
            m_levelModes = TransformModeRecord();
            m_controller->ActivateSubobjSel(0, m_levelModes);
        }
    }
    if (redraw)
        RedrawViews(CmdGetTime(), kParametersRedrawFlag);
}

// The controllers log their hits on the view; the task reads the log.
int MotionParametersPanel::HitTest(TimeValue t, int type, int crossing, int flags, IPoint2* point, ViewExp* view)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (Control* controller = nodes[i]->GetTMController())
            controller->HitTest(t, nodes[i], type, crossing, flags, point, view);
    }
    return 0;
}

void MotionParametersPanel::GetCenters(SubObjectAxisCallback* callback, int index)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (m_controller && callback && index >= 0 && index < nodes.Count())
        m_controller->GetSubObjectCenters(callback, CmdGetTime(), nodes[index]);
}

void MotionParametersPanel::GetTMs(SubObjectAxisCallback* callback, int index)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (m_controller && callback && index >= 0 && index < nodes.Count())
        m_controller->GetSubObjectTMs(callback, CmdGetTime(), nodes[index]);
}

// ---- selection operations: A is Select All, B None, C Invert ----

// A controller the nodes share acts once: twice would undo an Invert.
void MotionParametersPanel::SelectionOp(void (Control::*op)(int))
{
    const int level = m_task->TaskGetSubObjectLevel();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    std::vector<Control*> done;
    for (int i = 0; i < nodes.Count(); ++i) {
        Control* controller = nodes[i]->GetTMController();
        if (!controller || std::find(done.begin(), done.end(), controller) != done.end())
            continue;
        done.push_back(controller);
        (controller->*op)(level);
    }
    RedrawViews(CmdGetTime(), kParametersRedrawFlag);
}

void MotionParametersPanel::SelectionOpA()
{
    SelectionOp(&Control::SelectAll);
}

void MotionParametersPanel::SelectionOpB()
{
    SelectionOp(&Control::ClearSelection);
}

void MotionParametersPanel::SelectionOpC()
{
    SelectionOp(&Control::InvertSelection);
}

// A change of the shown controller takes its pages away until the page is
// painted again.
void MotionParametersPanel::AnimatableChanged(Animatable* animatable)
{
    if (!m_open || !animatable || !m_controller)
        return;
    if (animatable != m_controller && !ControllerDependsOn(m_controller, animatable))
        return;
    EndController(nullptr);
    m_upToDate = false;
    if (m_page)
        InvalidateRect(m_page, nullptr, TRUE);
}

void MotionParametersPanel::AfterUndo()
{
    m_frozen = false;
    SetAssignViewRoot();
    if (m_view)
        m_view->Rebuild();
}

void MotionParametersPanel::AfterRedo()
{
    m_frozen = false;
    SetAssignViewRoot();
    if (m_view)
        m_view->Rebuild();
}

INT_PTR MotionParametersPanel::PageProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_PAINT:
        if (!m_upToDate) {
            m_upToDate = true;
            Update();
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == motion_ids::kAssignButton) {
            AssignController();
            return 1;
        }
        return 0;
    case kViewButtonsChanged:
        UpdateAssignButton();
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return 1;
    default:
        return 0;
    }
}
