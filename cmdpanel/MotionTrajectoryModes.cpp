// The trajectory key modes: while the Trajectories sub-panel's key level is
// on, the toolbar's move, rotate, scale and select act on the position keys
// the selected nodes' trajectories show; Add Key keys a node at a clicked
// sample of its trajectory.
#include <cmdpanel/intern/MotionTrajectoryModes.h>

#include <cmdpanel/intern/MotionTrajectoryTools.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <scene/BaseNode.h>
#include <scene/NodeTrajectory.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/AnimTrack.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/ParamDimension.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/interact/HitFlags.h>
#include <orvane/interact/ViewExp.h>

#include <vector>

namespace {

// The six ids follow one another from MODE_ID_TRAJECTORY_FIRST and must stay distinct:
// GetTransformCursor picks the cursor by them.
constexpr int kMoveModeId = MODE_ID_TRAJECTORY_FIRST;
constexpr int kRotateModeId = MODE_ID_TRAJECTORY_FIRST + 1;
constexpr int kScaleModeId = MODE_ID_TRAJECTORY_FIRST + 2;
constexpr int kUniformScaleModeId = MODE_ID_TRAJECTORY_FIRST + 3;
constexpr int kSquashModeId = MODE_ID_TRAJECTORY_FIRST + 4;
constexpr int kSelectModeId = MODE_ID_TRAJECTORY_FIRST + 5;
// The main toolbar's buttons pressed while a mode is current.
constexpr int kMoveButton = 50001;
constexpr int kRotateButton = 50002;
constexpr int kScaleButton = 50003;
constexpr int kSelectButton = 50027;
// The prompts of the six modes have consecutive ids in the order of the table in
// TrajectoryKeyModes: move is +0, select is +5.
constexpr int kFirstPromptText = 20107;
// The program's standard cursors by type.
constexpr int kMoveCursor = 1;
constexpr int kRotateCursor = 2;
constexpr int kUniformScaleCursor = 3;
constexpr int kScaleCursor = 4;
constexpr int kSelectCursor = 6;
// A drag takes two points: the first begins it and the second ends it, as
// TrajectoryTransformProc::proc expects.
constexpr int kKeyModeNumPoints = 2;
constexpr int kAddKeyNumPoints = 1;
// Undo texts: move, rotate, scale keys; the key drag's outer step.
constexpr int kMoveKeysText = 10004;
constexpr int kRotateKeysText = 10005;
constexpr int kScaleKeysText = 10006;
constexpr int kCopyKeysText = 30061;
// A position controller's key operation before a key drag.
constexpr int kKeyDragOperation = 1;
// Redraw kinds: a drag step, its end.
constexpr int kRedrawStep = 0;
constexpr int kRedrawEnd = 8;
// Hit test flags that ask the gizmo first: hover, press.
constexpr int kGizmoHoverFlag = 0x40;
constexpr int kGizmoPressFlag = 0x80;
constexpr int kStandardMoveMode = MODE_ID_MOVE;
// The key information item of the viewport menu, and how it opens.
constexpr UINT kKeyInfoItem = 31042;
constexpr int kKeyInfoText = 30254;
constexpr int kSelectKeyText = 30250;
constexpr DWORD kKeyInfoFlags = 20;
constexpr int kRedrawAll = 2;

// True from BeginTrajectoryKeyDrag until the drag is cancelled or accepted. The transform proc
// asks for it, to leave the redraw after an abort to CancelTrajectoryKeyDrag.
bool s_outerHoldOpen = false;
// Belongs to the Trajectories page; null while no page has handed its button over.
HWND s_addKeyButton = nullptr;

Control* PositionControllerOf(INode* node)
{
    // Null at any stage, be it the node, its transform controller or the position part, gives
    // null. Callers skip such a node.
    Control* transform = node ? node->GetTMController() : nullptr;
    return transform ? transform->GetPositionController() : nullptr;
}

// Selects keys of the node's position controller.  The controller does not
// tell its dependents of a key selection, so the node's trajectory, which
// keeps the selection it was built with (for drawing, and for the keys a
// drag moves), is rebuilt.
void SelectKeyList(INode* node, Control* position, const std::vector<DWORD>& keys, DWORD flags)
{
    // Each key index becomes one hit record. An empty list together with the replace flag clears
    // the controller's key selection, which is how the callers below deselect everything.
    TrackHitTab hits;
    for (DWORD key : keys) {
        TrackHitRecord record{key, 0};
        hits.Append(1, &record);
    }
    position->SelectKeys(hits, flags);
    InvalidateNodeTrajectory(AsBaseNode(node));
}

HCURSOR StandardCursor(int type)
{
    // Falls back to the system arrow when there is no core interface or it has no cursor of this
    // type.
    Interface* core = GetCOREInterface();
    HCURSOR cursor = core ? core->GetSysCursor(type) : nullptr;
    return cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
}

ViewExp* ActiveView(ViewExpAdapter& adapter)
{
    // The result points at the caller's adapter, so the adapter must live as long as the view is
    // used. Without an active viewport the result is null.
    return adapter.GetViewport() ? &adapter : nullptr;
}

} // namespace

// ---- hit testing and selecting keys ----

BOOL TrajectoryModeHitTest(ViewExp* vpt, IPoint2* p, int type, int flags, BOOL& engaged)
{
    if (!vpt || !p)
        return FALSE;
    BOOL gizmo = FALSE;
    Viewport* vp = ViewportOfViewExp(vpt);
    // The gizmo is asked only when the flags request it and the view is the active viewport. A
    // hover hit just counts as a hit, while a press also sets engaged, which DragEnd later uses to
    // restore the snap state. Nothing here sets engaged back to FALSE.
    if ((flags & (kGizmoHoverFlag | kGizmoPressFlag)) && vp && vp == GetActiveViewport()) {
        gizmo = GizmoHitTestAxes(p, vp, flags);
        if (gizmo && (flags & kGizmoPressFlag))
            engaged = TRUE;
    }
    // The list is emptied before the nodes are tested, because SelectTrajectoryKeys and AnyHits
    // read it afterwards and must not find hits of an earlier test.
    vpt->ClearSubObjHitList();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    const TimeValue t = CmdGetTime();
    for (int i = 0; i < nodes.Count(); ++i) {
        // A nonzero result ends the search, and the remaining nodes are not tested.
        if (HitTestNodeTrajectory(AsBaseNode(nodes[i]), t, type, vpt, p, 0, flags))
            break;
    }
    // A gizmo hit alone is enough for TRUE even when the hit list is empty.
    return gizmo || vpt->NumSubObjHits() > 0;
}

void SelectTrajectoryKeys(ViewExp* vpt, BOOL all, DWORD flags)
{
    // Works on the list the last hit test left in the view. With no record in it the key selection
    // stays unchanged, for instance when just the gizmo was hit.
    HitRecord* first = vpt ? vpt->GetSubObjHitList().First() : nullptr;
    if (!first)
        return;
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (!all) {
        // The replace flag acts on one controller at a time, so the other nodes have to be cleared
        // one by one. With keys selected on A and B, a click on key 3 of A gives B an empty list
        // here, and A is left with key 3 by the call below.
        if (flags & kTrajectoryKeysReplace) {
            for (int i = 0; i < nodes.Count(); ++i) {
                Control* position = nodes[i] != first->m_node ? PositionControllerOf(nodes[i]) : nullptr;
                if (position)
                    SelectKeyList(nodes[i], position, {}, kTrajectoryKeysReplace);
            }
        }
        if (Control* position = PositionControllerOf(first->m_node))
            SelectKeyList(first->m_node, position, {static_cast<DWORD>(first->m_info)}, flags);
        return;
    }
    // The records are sorted out by node. Hits A:1, B:2, A:4 give A the list 1, 4 and B the list
    // 2. A node without hits gets an empty list, which under the replace flag clears its
    // selection.
    for (int i = 0; i < nodes.Count(); ++i) {
        Control* position = PositionControllerOf(nodes[i]);
        if (!position)
            continue;
        std::vector<DWORD> keys;
        for (HitRecord* hit = first; hit; hit = hit->Next()) {
            if (hit->m_node == nodes[i])
                keys.push_back(static_cast<DWORD>(hit->m_info));
        }
        SelectKeyList(nodes[i], position, keys, flags);
    }
}

void ClearTrajectoryKeySelection()
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (Control* position = PositionControllerOf(nodes[i]))
            SelectKeyList(nodes[i], position, {}, kTrajectoryKeysReplace);
    }
}

// ---- the outer hold of a key drag ----

void BeginTrajectoryKeyDrag()
{
    // The outer hold opens first and stays open after the Accept below. The key operation is
    // recorded as one step inside it and the drag's own hold follows as another, so the user can
    // undo both at once.
    theHold.SuperBegin();
    theHold.Begin();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        if (Control* position = PositionControllerOf(nodes[i]))
            position->KeyOperation(kKeyDragOperation);
    }
    s_outerHoldOpen = true;
    theHold.Accept(kCopyKeysText);
}

void CancelTrajectoryKeyDrag()
{
    s_outerHoldOpen = false;
    // Takes back the key operation along with whatever the drag did, hence the redraw. The flag is
    // cleared before, so the drag no longer counts as open.
    theHold.SuperCancel();
    RedrawViews(CmdGetTime(), kRedrawEnd);
}

void AcceptTrajectoryKeyDrag()
{
    s_outerHoldOpen = false;
    // Closes the outer hold, so the key operation and the drag become one entry in the undo list.
    theHold.SuperAccept(getResMgr()->getString(kCopyKeysText));
}

bool TrajectoryKeyDragOpen()
{
    return s_outerHoldOpen;
}

// ---- the selection side ----

void TrajectoryKeySelector::DragEnd()
{
    // Set by a press on the gizmo during HitTest. Clearing it after the restore makes a second
    // call do nothing.
    if (!m_engaged)
        return;
    GizmoRestoreSnapState();
    m_engaged = FALSE;
}

BOOL TrajectoryKeySelector::HitTest(ViewExp* vpt, IPoint2* p, int type, int flags)
{
    // Handing over m_engaged by reference lets the shared hit test record that the gizmo was
    // pressed.
    return TrajectoryModeHitTest(vpt, p, type, flags, m_engaged);
}

BOOL TrajectoryKeySelector::AnyHits(ViewExp* vpt)
{
    // Looks at keys only: a press that hit just the gizmo makes HitTest return TRUE but leaves
    // this FALSE.
    return vpt && vpt->GetSubObjHitList().First() ? TRUE : FALSE;
}

// By the current mode, so that the three scales show their own cursors.
HCURSOR TrajectoryKeySelector::GetTransformCursor()
{
    CommandMode* current = ModeStackGetTop();
    // With no mode on the stack the selector's own id decides. The select mode and any unknown id
    // end in the default case.
    switch (current ? current->ID() : m_modeId) {
    case kMoveModeId:
        return StandardCursor(kMoveCursor);
    case kRotateModeId:
        return StandardCursor(kRotateCursor);
    case kScaleModeId:
    case kSquashModeId:
        return StandardCursor(kScaleCursor);
    case kUniformScaleModeId:
        return StandardCursor(kUniformScaleCursor);
    default:
        return StandardCursor(kSelectCursor);
    }
}

void TrajectoryKeySelector::Select(ViewExp* vpt, BOOL all, BOOL clear, BOOL)
{
    // Clear adds the replace flag, so the hit keys become the selection instead of joining it.
    SelectTrajectoryKeys(vpt, all, clear ? kTrajectoryKeysSelect | kTrajectoryKeysReplace : kTrajectoryKeysSelect);
}

void TrajectoryKeySelector::DeSelect(ViewExp* vpt, BOOL all)
{
    SelectTrajectoryKeys(vpt, all, kTrajectoryKeysDeselect);
}

void TrajectoryKeySelector::ClearSelection()
{
    ClearTrajectoryKeySelection();
}

// ---- dragging the selected keys ----

TrajectoryTransformProc::TrajectoryTransformProc(Kind kind) : m_kind(kind)
{
    // m_transformer points into this same object, so a copy would still point at the original's
    // member. The procs are therefore kept as statics and passed by address.
    switch (kind) {
    case kMove:
        m_transformer = &m_move;
        break;
    case kRotate:
        m_transformer = &m_rotate;
        break;
    case kScale:
        m_transformer = &m_scale;
        break;
    }
}

void TrajectoryTransformProc::Apply(ViewExp* vpt)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    // Only the transformer of this proc's kind is evaluated; the other two values stay neutral and
    // go unused.
    const Point3 offset = m_kind == kMove ? m_move.Eval(vpt) : Point3(0.0f, 0.0f, 0.0f);
    const Quat rotation = m_kind == kRotate ? Quat(m_rotate.Eval(vpt)) : Quat();
    const Point3 factors = m_kind == kScale ? m_scale.Eval(vpt) : Point3(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < nodes.Count(); ++i) {
        BaseNode* node = AsBaseNode(nodes[i]);
        if (!node)
            continue;
        // The axis is looked up by the node's place in the selection, so i must keep counting past
        // the nodes skipped above.
        const Matrix3 axis = GetNodeTransformAxis(i, -1, nullptr);
        switch (m_kind) {
        case kMove:
            MoveTrajectoryKeys(node, axis, offset);
            break;
        case kRotate:
            RotateTrajectoryKeys(node, axis, rotation);
            break;
        case kScale:
            ScaleTrajectoryKeys(node, axis, factors);
            break;
        }
    }
}

int TrajectoryTransformProc::proc(HWND, int msg, int point, int, IPoint2 m)
{
    // The adapter is a local of each call, so the view made from it must not be kept after the
    // return.
    ViewExpAdapter adapter(GetActiveViewport());
    ViewExp* view = ActiveView(adapter);
    const TimeValue t = CmdGetTime();
    switch (msg) {
    case MOUSE_ABORT:
        // An abort with no drag running has no hold to cancel.
        if (!m_dragging)
            break;
        m_dragging = false;
        m_transformer->EndDrag(m);
        // Puts the keys back as they were when this drag began. If an outer hold is open,
        // CancelTrajectoryKeyDrag undoes the rest and redraws, so the redraw here is left out.
        theHold.Cancel();
        if (!TrajectoryKeyDragOpen())
            RedrawViews(t, kRedrawEnd);
        break;
    case MOUSE_POINT:
        if (point == 0) {
            // The drag as a whole is measured in the axis of the first selected node, while Apply
            // later uses each node's own axis.
            m_transformer->BeginDrag(m, GetNodeTransformAxis(0, -1, nullptr));
            theHold.Begin();
            m_dragging = true;
        } else if (m_dragging) {
            m_dragging = false;
            m_transformer->EndDrag(m);
            const int text = m_kind == kMove ? kMoveKeysText : m_kind == kRotate ? kRotateKeysText : kScaleKeysText;
            theHold.Accept(text);
            RedrawViews(t, kRedrawEnd);
        }
        break;
    case MOUSE_MOVE:
        if (!m_dragging)
            break;
        // Each move starts again from the keys as they were at the beginning of the drag, because
        // the transformer gives the total change and not the step. Without it, totals of 10 and
        // then 15 would move the keys by 25.
        theHold.Restore();
        m_transformer->SetMouse(m, view);
        Apply(view);
        RedrawViews(t, kRedrawStep);
        break;
    default:
        break;
    }
    return 1;
}

// ---- the modes ----

TrajectoryKeyMode::TrajectoryKeyMode(int id, int modeClass, int button, int promptId,
                                     TrajectoryTransformProc* transform)
    : m_id(id), m_class(modeClass), m_button(button), m_promptId(promptId), m_transform(transform),
      m_selector(id, transform)
{
}

MouseCallBack* TrajectoryKeyMode::MouseProc(int* numPoints)
{
    // The mouse goes to the selector, which got the transform proc in the constructor, so a press
    // can be tested against keys before anything is dragged.
    if (numPoints)
        *numPoints = kKeyModeNumPoints;
    return &m_selector;
}

BOOL TrajectoryKeyMode::ChangeFG(CommandMode* oldMode)
{
    // The foreground needs no change when the old mode already had the selected nodes in it. With
    // no old mode the answer is TRUE.
    return !oldMode || oldMode->ChangeFGProc() != CHANGE_FG_SELECTED;
}

void TrajectoryKeyMode::EnterMode()
{
    // The pushed prompt is popped in ExitMode, so the two must be called in pairs. The three scale
    // modes press the same toolbar button.
    MainToolbarSetButtonCheck(m_button, TRUE);
    StatusPushPrompt(getResMgr()->getString(m_promptId));
}

void TrajectoryKeyMode::ExitMode()
{
    MainToolbarSetButtonCheck(m_button, FALSE);
    StatusPopPrompt();
}

TransformModeRecord& TrajectoryKeyModes()
{
    // All of these are made on the first call and live until the program ends, as the modes keep
    // pointers to the procs and the record keeps pointers to the modes. The three scale modes
    // share one proc and differ in id, class and prompt.
    static TrajectoryTransformProc move(TrajectoryTransformProc::kMove);
    static TrajectoryTransformProc rotate(TrajectoryTransformProc::kRotate);
    static TrajectoryTransformProc scale(TrajectoryTransformProc::kScale);
    // The row order becomes the order of the record's modes. The select row has no transform proc,
    // so it can pick keys but not drag them.
    static TrajectoryKeyMode modes[TransformModeRecord::kCount] = {
        {kMoveModeId, MOVE_COMMAND, kMoveButton, kFirstPromptText, &move},
        {kRotateModeId, ROTATE_COMMAND, kRotateButton, kFirstPromptText + 1, &rotate},
        {kScaleModeId, SCALE_COMMAND, kScaleButton, kFirstPromptText + 2, &scale},
        {kUniformScaleModeId, USCALE_COMMAND, kScaleButton, kFirstPromptText + 3, &scale},
        {kSquashModeId, SQUASH_COMMAND, kScaleButton, kFirstPromptText + 4, &scale},
        {kSelectModeId, SELECT_COMMAND, kSelectButton, kFirstPromptText + 5, nullptr},
    };
    static TransformModeRecord record = [] {
        TransformModeRecord r;
        for (int i = 0; i < TransformModeRecord::kCount; ++i)
            r.modes[i] = &modes[i];
        return r;
    }();
    return record;
}

// ---- Add Key ----

namespace {

class AddKeyMode final : public CommandMode {
  public:
    int Class() override { return SELECT_COMMAND; }
    int ID() override { return MODE_ID_ADD_KEY; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        // numPoints may be null. One point is enough here, because a click adds the key at once
        // and there is no drag.
        if (numPoints)
            *numPoints = kAddKeyNumPoints;
        return &m_proc;
    }
    // Keeps the selected nodes in the foreground, while ChangeFG below answers that entering the
    // mode calls for no change of it.
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override { PressAddKey(TRUE); }
    void ExitMode() override { PressAddKey(FALSE); }

  private:
    static void PressAddKey(BOOL on)
    {
        // The mode object outlives the page, so the handle may be null or its window already
        // destroyed.
        if (s_addKeyButton && IsWindow(s_addKeyButton))
            SendMessageA(s_addKeyButton, CC_COMMAND, CC_CMD_SET_STATE, on);
    }
    TrajectoryAddKeyProc m_proc;
};

} // namespace

CommandMode* TrajectoryAddKeyMode()
{
    // One object for the whole run: the pointer PageProc puts on the mode stack is the same one
    // End asks the stack to delete.
    static AddKeyMode mode;
    return &mode;
}

void SetTrajectoryAddKeyButton(HWND button)
{
    s_addKeyButton = button;
}

bool TrajectoryAddKeyProc::SampleAt(ViewExp* vpt, IPoint2 p, bool first, INode*& node, int& sample)
{
    if (!vpt)
        return false;
    vpt->ClearSubObjHitList();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    const TimeValue t = CmdGetTime();
    // The samples flag makes the records carry sample numbers instead of key indices. With first
    // set, any hit will do, which is enough for the cursor; a click needs all hits to find the
    // closest.
    const int flags = kTrajectoryHitSamples | (first ? kTrajectoryHitFirstOnly : 0);
    for (int i = 0; i < nodes.Count(); ++i) {
        if (HitTestNodeTrajectory(AsBaseNode(nodes[i]), t, HITTYPE_POINT, vpt, &p, 0, flags))
            break;
    }
    // node and sample are written only when the result is true, so callers must not read them
    // otherwise.
    HitRecord* closest = vpt->GetSubObjHitList().ClosestHit();
    if (!closest)
        return false;
    node = closest->m_node;
    sample = static_cast<int>(closest->m_info);
    return true;
}

int TrajectoryAddKeyProc::proc(HWND, int msg, int point, int, IPoint2 m)
{
    ViewExpAdapter adapter(GetActiveViewport());
    ViewExp* view = ActiveView(adapter);
    INode* node = nullptr;
    int sample = 0;
    switch (msg) {
    case MOUSE_POINT:
        // Searches all hits, so that the key lands on the sample closest to the click.
        if (point == 0 && SampleAt(view, m, false, node, sample))
            AddTrajectoryKeyAt(node, sample);
        break;
    case MOUSE_FREEMOVE:
        // Runs at each mouse move and only needs to know whether some sample is under the mouse.
        SetCursor(SampleAt(view, m, true, node, sample) ? StandardCursor(kSelectCursor)
                                                        : LoadCursor(nullptr, IDC_ARROW));
        break;
    case MOUSE_RIGHTCLICK:
        // A right-click leaves Add Key for the standard move mode; the mode's ExitMode then
        // releases the button.
        ModeStackSetStd(kStandardMoveMode);
        return 0;
    default:
        break;
    }
    return 1;
}

// ---- Key Info from the viewport's menu ----

int TrajectoryKeyInfoMenu::HitTest(ViewExp* vpt, const IPoint2& p)
{
    // Forgetting first means that each early return below leaves no key behind, and Init then adds
    // nothing to the menu.
    Forget();
    if (!vpt)
        return 0;
    vpt->ClearSubObjHitList();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    const TimeValue t = CmdGetTime();
    // The hit test wants a pointer to a changeable point, so it gets a copy.
    IPoint2 point = p;
    for (int i = 0; i < nodes.Count(); ++i) {
        // With flags of 0 the records carry key indices, which IsKeySelected and the key
        // information expect.
        if (HitTestNodeTrajectory(AsBaseNode(nodes[i]), t, HITTYPE_POINT, vpt, &point, 0, 0))
            break;
    }
    HitRecord* closest = vpt->GetSubObjHitList().ClosestHit();
    Control* position = closest ? PositionControllerOf(closest->m_node) : nullptr;
    if (!position)
        return 0;
    const int key = static_cast<int>(closest->m_info);
    // A key that is already selected leaves the selection alone, so several selected keys stay
    // selected. Another key becomes the only selected one of its node, as an undo step of its own.
    if (!position->IsKeySelected(key)) {
        theHold.Begin();
        SelectKeyList(closest->m_node, position, {static_cast<DWORD>(key)},
                      kTrajectoryKeysSelect | kTrajectoryKeysReplace);
        theHold.Accept(kSelectKeyText);
        RedrawViews(t, kRedrawAll);
    }
    // Remembered for Init and Selected, which run later when the menu is built and used.
    m_position = position;
    m_key = key;
    return 1;
}

void TrajectoryKeyInfoMenu::Init(RightClickMenuManager* manager, HWND, IPoint2)
{
    // Without a remembered key neither the separator nor the item is added.
    if (!manager || !m_position)
        return;
    manager->AddMenu(this, RIGHT_CLICK_SEPARATOR, 0, nullptr);
    manager->AddMenu(this, 0, kKeyInfoItem, getResMgr()->getString(kKeyInfoText));
}

void TrajectoryKeyInfoMenu::Selected(UINT id)
{
    if (id == kKeyInfoItem && m_position) {
        Interface* core = GetCOREInterface();
        // Preparing comes first, since the token it returns tells ShowKeyInfo which key
        // information to open.
        const int token = m_position->PrepareKeyInfo(m_key, stdWorldDim, 0);
        m_position->ShowKeyInfo(token, core ? core->GetMainWindow() : nullptr, core, kKeyInfoFlags);
    }
    // The controller pointer is dropped whatever was chosen, so it is not kept past the menu.
    Forget();
}
