/*
 * Runs the drag that links the selection to a parent or binds it to a space warp; the mode on top
 * of the stack tells which. The first point opens a hold, moves erase and redraw XOR lines, and
 * the next point goes to Release, which picks a node and either accepts the hold under an undo
 * name or cancels it. The last cursor point is kept between messages. The work is done on the
 * global selection, which some binds change for a moment.
 */
#include <modes/LinkProc.h>

#include <modes/Playback.h>
#include <modes/SceneOps.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <orvane/interact/BindingInterface.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>
#include <quenta/MacroRecorder.h>
#include <tessal/IPoint3.h>

namespace {

constexpr int kLinkUndoName = 10001;
constexpr int kBindUndoName = 10013;
constexpr int kLinkRedrawKind = 2;
// Cursor kinds of the select cursor: free, over a bind target, over a
// link target.
constexpr int kCursorFree = 0;
constexpr int kCursorBind = 1;
constexpr int kCursorLink = 2;

bool IsClosedGroupMember(INode* node)
{
    return node->IsInGroup() && !node->IsInOpenGroup();
}

bool IsClosedGroupHead(INode* node)
{
    return node->IsGroupHeadNode() && !node->IsOpenGroupHeadNode();
}

// Judges the object as evaluated at time t, while SelfBindingOf asks the object the node refers
// to. Gives 0 when the evaluation yields no object.
SClass_ID EvaluatedSuperClass(INode* node, TimeValue t)
{
    const ObjectState& state = node->EvalWorldState(t);
    return state.obj ? state.obj->SuperClassID() : 0;
}

// Null in, null out: a missing node, a missing object and an object without the interface all give
// null.
SelfBindingObject* SelfBindingOf(INode* node)
{
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object ? static_cast<SelfBindingObject*>(object->GetInterface(I_SELF_BINDING)) : nullptr;
}

// One interface from the id range, ends included, is enough. The node must not be null here; a
// node without an object gives false.
bool AcceptsSelfBinding(INode* node)
{
    Object* object = node->GetObjectRef();
    for (ULONG id = I_BINDING_TARGET_FIRST; object && id <= I_BINDING_TARGET_LAST; ++id) {
        if (object->GetInterface(id))
            return true;
    }
    return false;
}

// Null for an empty and for a multiple selection alike, so roles are swapped only when a single
// node is meant.
INode* OnlySelectedNode()
{
    NodeSelection* selection = GetSelectionSet();
    return NodeSelGetCount(selection) == 1 ? NodeSelGetNode(selection, 0) : nullptr;
}

void SelectOnly(INode* node)
{
    ClearSelection(0, 1, 1);
    SelectNode(node, 0, 1, 0);
}

// The node's origin is in world coordinates, so a transform left from earlier drawing must be
// cleared before projecting. On false, `out` is left alone.
bool ScreenPlace(Viewport* vp, INode* node, TimeValue t, IPoint2& out)
{
    if (!vp || !vp->gw)
        return false;
    vp->gw->setTransform(Matrix3());
    const Point3 origin = node->GetNodeTMCached(t).GetTrans();
    IPoint3 p;
    vp->gw->wTransPoint(&origin, &p);
    out = IPoint2(p.x, p.y);
    return true;
}

// The bind of 110: who binds to whom, or refused.
struct BindChoice {
    INode* target = nullptr;
    INode* swapped = nullptr; // the selected space warp, restored at the end
    // Set when ChooseBind has already carried out the bind. selfResult then holds the outcome, 0
    // for a refusal, and target stays null.
    bool selfBound = false;
    int selfResult = 0;
};

class LinkMouseProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int, IPoint2 m) override
    {
        const TimeValue t = GetTimeAndPlayback().GetTime();
        switch (msg) {
        case MOUSE_ABORT:
            theHold.Cancel();
            DrawLinkRubberBands(hwnd, t, m_last);
            return 1;
        case MOUSE_POINT:
            if (point == 0) {
                theHold.Begin();
                m_last = m;
                DrawLinkRubberBands(hwnd, t, m);
                return 1;
            }
            return Release(hwnd, t, m);
        case MOUSE_MOVE:
            // The old lines must be erased before m_last changes, because XOR removes them only
            // when they are drawn to the same point again.
            DrawLinkRubberBands(hwnd, t, m_last);
            m_last = m;
            DrawLinkRubberBands(hwnd, t, m);
            SetSelectCursor(hwnd, t, m, ModeStackGetTopID() == MODE_ID_BIND_WARP ? kCursorBind : kCursorLink);
            return 1;
        case MOUSE_FREEMOVE:
            SetSelectCursor(hwnd, t, m, kCursorFree);
            return 1;
        default:
            return 1;
        }
    }

  private:
    // Leaves a release without effect: the lines are erased at m_last, where they were last drawn,
    // rather than at the release point, and the hold is cancelled so that no undo step remains.
    int Refuse(HWND hwnd, TimeValue t)
    {
        DrawLinkRubberBands(hwnd, t, m_last);
        theHold.Cancel();
        return 0;
    }

    // Finishes a bind made through the self-binding interface. A result of 0 turns into a refusal;
    // other results are accepted as an undo step and returned unchanged. The flash and the macro
    // line of the usual path are skipped.
    int SelfBindResult(HWND hwnd, TimeValue t, int result)
    {
        if (!result)
            return Refuse(hwnd, t);
        DrawLinkRubberBands(hwnd, t, m_last);
        theHold.Accept(kBindUndoName);
        RedrawViews(t, kLinkRedrawKind);
        return result;
    }

    // Tries its cases in order and the first match wins, so a self-binding object under the cursor
    // comes before any space warp. When nothing matches, target stays null and Release refuses.
    BindChoice ChooseBind(INode* hit, TimeValue t)
    {
        BindChoice choice;
        INode* only = OnlySelectedNode();
        if (SelfBindingObject* self = SelfBindingOf(hit)) {
            choice.selfBound = true;
            choice.selfResult = self->BindNode(hit);
        } else if (AcceptsSelfBinding(hit) && only && SelfBindingOf(only)) {
            choice.selfBound = true;
            // The picked node is the selection while BindNode runs; afterwards the node selected
            // before is selected again.
            SelectOnly(hit);
            choice.selfResult = SelfBindingOf(only)->BindNode(only);
            SelectOnly(only);
        } else if (EvaluatedSuperClass(hit, t) == WSM_OBJECT_CLASS_ID) {
            choice.target = hit;
        } else if (only && EvaluatedSuperClass(only, t) == WSM_OBJECT_CLASS_ID) {
            // The roles swap: the picked node becomes the selection, which
            // BindSelectionToSpaceWarp works on, and the warp selected until now becomes the
            // target.
            SelectOnly(hit);
            choice.target = only;
            choice.swapped = only;
        }
        return choice;
    }

    int Release(HWND hwnd, TimeValue t, IPoint2 m)
    {
        INode* hit = HitNodeAtPoint(hwnd, t, m.x, m.y, 0, nullptr);
        if (!hit)
            return Refuse(hwnd, t);
        const bool bind = ModeStackGetTopID() == MODE_ID_BIND_WARP;
        BindChoice choice;
        if (!bind) {
            // A node in the selection cannot become the parent of that same selection.
            if (hit->Selected())
                return Refuse(hwnd, t);
            choice.target = hit;
        } else {
            choice = ChooseBind(hit, t);
            if (choice.selfBound)
                return SelfBindResult(hwnd, t, choice.selfResult);
            if (!choice.target)
                return Refuse(hwnd, t);
        }
        DrawLinkRubberBands(hwnd, t, m_last);
        // Picking a member of a closed group stands for the group, so its outermost head becomes
        // the target and its members flash with it.
        INode* target = GroupHeadOfNode(choice.target);
        INodeTab flashed;
        CollectGroupNodes(target, flashed);
        CmdFlashNodes(t, flashed);
        if (!bind)
            Link(target);
        else
            Bind(target);
        // Must wait until Bind has run, since the bind acts on the current selection.
        if (choice.swapped)
            SelectOnly(choice.swapped);
        RedrawViews(t, kLinkRedrawKind);
        return 1;
    }

    static void Link(INode* target)
    {
        LinkSelectionToParent(target);
        theHold.Accept(kLinkUndoName);
        if (macroRecorder)
            macroRecorder->PropertyAssignment(mr_target_selection, nullptr, "parent", mr_reftarg, target);
    }

    static void Bind(INode* target)
    {
        // The recorder is off during the bind so that steps recorded inside it do not join the
        // single bindSpaceWarp line written afterwards.
        if (macroRecorder)
            macroRecorder->Disable();
        BindSelectionToSpaceWarp(target);
        if (macroRecorder)
            macroRecorder->Enable();
        theHold.Accept(kBindUndoName);
        if (macroRecorder)
            macroRecorder->FunctionCall("bindSpaceWarp", 2, 0, mr_sel, mr_reftarg, target);
    }

    IPoint2 m_last{0, 0};
};

LinkMouseProc s_linkMouseProc;

} // namespace

MouseCallBack* GetLinkMouseProc()
{
    // One shared instance serves both modes, so m_last belongs to one drag at a time.
    return &s_linkMouseProc;
}

void DrawLinkRubberBands(HWND hwnd, TimeValue t, IPoint2 m)
{
    Viewport* vp = GetActiveViewport();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        IPoint2 from;
        if (!node || IsClosedGroupMember(node) || !ScreenPlace(vp, node, t, from))
            continue;
        const IPoint2 line[2] = {from, m};
        XORDottedPolyline(hwnd, 2, line);
    }
}

INode* GroupHeadOfNode(INode* node)
{
    if (!node || !IsClosedGroupMember(node))
        return node;
    INode* head = node->GetParentNode();
    if (!head)
        return node;
    // Climbs through nested closed groups: for a node in B, with B inside A and both closed, head
    // goes from B to A. An open group's head ends the climb.
    for (INode* parent = head->GetParentNode(); parent && IsClosedGroupHead(parent); parent = parent->GetParentNode())
        head = parent;
    return head;
}

void CollectGroupNodes(INode* node, INodeTab& nodes)
{
    if (!node)
        return;
    // A node already listed returns here, so its children are not walked a second time.
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] == node)
            return;
    }
    nodes.Append(1, &node);
    if (!node->IsGroupHeadNode())
        return;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        // Children linked to the head without being group members are passed over.
        if (child && child->IsInGroup())
            CollectGroupNodes(child, nodes);
    }
}
