// The spacing tool's two ways to a path: Pick Path (a shape node picked
// through the interface's pick mode) and Pick Points (a command mode in
// which two clicks draw a straight line that becomes a hidden shape node
// for as long as the mode lives).  Each holds a reference to its node and
// lets go of it when the node is deleted.
#include <select/SpacingTool.h>

#include <select/NodeSelection.h>

#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Reference.h>
#include <orvane/builtin/Shape.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>
#include <orvane/services/ViewportDisplay.h>

#include <drawsy/GraphicsWindow.h>

namespace Spacing {

namespace {

using namespace Ids;

constexpr int kPickCursor = 6;
constexpr int kRectMargin = 5;
const char kPathUndoName[] = "Spline Selection";

const char* PickString(int id)
{
    return getResMgr()->getString(id);
}

void SetStatus(const char* text)
{
    // Without an open dialog the text is dropped silently, so the modes can call this and the two
    // helpers below at any time.
    if (HWND dialog = SpacingDialogWindow())
        SetDlgItemTextA(dialog, Ids::kStatus, text);
}

void SetButtonText(int id, const char* text)
{
    if (HWND dialog = SpacingDialogWindow())
        SetDlgItemTextA(dialog, id, text);
}

void CheckButton(int id, bool on)
{
    if (HWND dialog = SpacingDialogWindow())
        CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void RedrawAll()
{
    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), 0);
}

bool IsShapeNode(INode* node)
{
    if (!node)
        return false;
    // Judged by the evaluated object at the current time, not by the object the node refers to
    // directly.
    Object* object = node->EvalWorldState(CmdGetTime()).obj;
    return object && object->SuperClassID() == SHAPE_CLASS_ID;
}

// A reference to one node that tells its owner when the node goes or is
// renamed.
class WatchedNode : public ReferenceMaker {
  public:
    using Changed = void (*)(RefMessage message);
    explicit WatchedNode(Changed changed) : m_changed(changed) {}

    void GetClassName(CStr& name) override { name = "SpacingWatchedNode"; }
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? m_node : nullptr; }
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            m_node = static_cast<INode*>(target);
    }
    // The pointer is cleared before the owner is told of a deletion, so Node() already returns
    // null inside the callback. After a rename it still returns the node.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override
    {
        if (message == REFMSG_TARGET_DELETED) {
            m_node = nullptr;
            m_changed(message);
        } else if (message == REFMSG_NODE_NAMECHANGE) {
            m_changed(message);
        }
        return REF_SUCCEED;
    }

    INode* Node() const { return m_node; }
    // Swaps the watched node: the old reference is released before the new one is made, and null
    // just releases. The callback is not called from here, so a caller that wants the buttons
    // updated does it itself.
    void Take(INode* node)
    {
        if (m_node)
            DeleteReference(0);
        m_node = nullptr;
        if (node)
            MakeRefByID(FOREVER, 0, node);
    }

  private:
    Changed m_changed;
    INode* m_node = nullptr;
};

// Declared ahead because the handler and PathRef need each other: PathRef passes the handler to
// the constructor, and the handler asks PathRef for the node.
void PathNodeChanged(RefMessage message);
void LineNodeChanged(RefMessage message);

WatchedNode& PathRef()
{
    // Made on first use and held through a pointer, so no destructor runs for it at program exit.
    static WatchedNode* ref = new WatchedNode(PathNodeChanged);
    return *ref;
}

// Keeps the Pick Path button in step with the node: its name while it lives, the prompt text once
// it is deleted.
void PathNodeChanged(RefMessage message)
{
    if (message == REFMSG_TARGET_DELETED) {
        SetButtonText(Ids::kPickPath, PickString(kPickPathText));
        SetStatus(PickString(kNoPathText));
    } else if (INode* node = PathRef().Node()) {
        SetButtonText(Ids::kPickPath, node->GetNodeName());
    }
}

// ---- Pick Path ----

class PathPickMode : public PickModeCallback, public PickNodeCallback {
  public:
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override
    {
        // Passes this object as the node filter, so Filter applies the same shape test during the
        // pick; the check below also covers a null result.
        INode* node = ip ? ip->PickNode(hwnd, m, this) : nullptr;
        if (!IsShapeNode(node))
            return FALSE;
        SetCursor(ip->GetSysCursor(kPickCursor));
        return TRUE;
    }
    BOOL Pick(Interface*, ViewExp* vpt) override
    {
        INode* node = vpt ? vpt->GetCurrentNodeHit() : nullptr;
        // Tested again at the click, since the node now comes from the view's current hit and not
        // from HitTest.
        if (!IsShapeNode(node))
            return FALSE;
        SetPickedPath(node);
        SetStatus("");
        return TRUE;
    }
    void EnterMode(Interface*) override
    {
        CheckButton(Ids::kPickPath, true);
        SetButtonText(Ids::kPickPath, PickString(kPickPathText));
    }
    // While the mode runs the button shows the prompt; on leaving it gets the name of the held
    // path, if there is one. The focus message is posted rather than sent, so the dialog handles
    // it after this call has returned.
    void ExitMode(Interface*) override
    {
        CheckButton(Ids::kPickPath, false);
        if (INode* node = PathRef().Node())
            SetButtonText(Ids::kPickPath, node->GetNodeName());
        if (HWND dialog = SpacingDialogWindow())
            PostMessageA(dialog, Ids::kFocusMessage, 0, 0);
    }
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode* node) override { return IsShapeNode(node) ? TRUE : FALSE; }
};

PathPickMode& ThePathPick()
{
    static PathPickMode pick;
    return pick;
}

bool PathPickCurrent()
{
    Interface* ip = GetCOREInterface();
    // Comparing addresses is enough because ThePathPick hands out one static object.
    return ip && ip->GetCurPickCallback() == &ThePathPick();
}

// ---- Pick Points ----

class PointPickMode;
// The one live Pick Points mode, or null. The button handlers create it, and deleting it also
// removes the line it drew.
PointPickMode* s_pointPick = nullptr;

// One object plays three roles: the command mode, the mouse handler it returns from MouseProc, and
// the display callback that draws the line between the clicks.
class PointPickMode : public CommandMode, public MouseCallBack, public ViewportDisplayCallback {
  public:
    PointPickMode() : m_line(LineNodeChanged) {}
    ~PointPickMode() override
    {
        INode* node = m_line.Node();
        // The node is deleted only while it still holds a spline shape with at least two knots. If
        // its object has become something else, the reference is merely released below.
        if (node && LineKnots(node) > 1) {
            Selection::DeselectNode(node, 0, 1, 0);
            // Released before the deletion, so the watcher gets no deletion message for this node
            // and LineNodeChanged does not reset the button and status.
            m_line.Take(nullptr);
            BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
            node->Delete(CmdGetTime(), FALSE);
            BroadcastNotification(NOTIFY_SCENE_POST_DELETED_NODE, node);
            RedrawViews(CmdGetTime(), 0);
        }
        // Releases a node that was not deleted above, and does nothing when the reference is
        // already empty.
        m_line.Take(nullptr);
        DropShape();
    }

    // ---- CommandMode ----
    int Class() override { return CREATE_COMMAND; }
    int ID() override { return MODE_ID_POINT_PICK; }
    // Two points match the clicks that proc handles as point 0 and point 1.
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        return this;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_NONE; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override
    {
        // Each entry starts with an empty shape, which ExitMode either hands to a node or drops.
        m_line.Take(nullptr);
        DropShape();
        m_shape = new SplineShape();
        CheckButton(Ids::kPickPoints, true);
    }
    void ExitMode() override
    {
        // A line needs both clicks. Leaving after one click gives a single knot, so no node is
        // made and the shape is dropped.
        if (m_shape && m_shape->shape.SplineCount() > 0 && m_shape->shape.GetSpline(0)->KnotCount() > 1) {
            Interface* ip = GetCOREInterface();
            INode* node = ip ? ip->CreateObjectNode(m_shape) : nullptr;
            if (node) {
                m_shape = nullptr; // the node holds it now
                // The knots are already in world coordinates, as WorldPoint returns them, so the
                // node gets the identity transform; another one would move the line.
                node->SetNodeTM(CmdGetTime(), Matrix3());
                node->SetNodeHidden(TRUE);
                m_line.Take(node);
            }
        } else {
            DropShape();
            m_line.Take(nullptr);
        }
        RedrawAll();
        CheckButton(Ids::kPickPoints, false);
        if (m_line.Node())
            SetStatus("");
        SetButtonText(Ids::kPickPath, PickString(kPickPathText));
        if (HWND dialog = SpacingDialogWindow())
            PostMessageA(dialog, Ids::kFocusMessage, 0, 0);
    }

    // ---- MouseCallBack ----
    int proc(HWND hwnd, int msg, int point, int, IPoint2 m) override
    {
        Interface* ip = GetCOREInterface();
        ViewExp* vpt = ip ? ip->GetViewExp(hwnd) : nullptr;
        int result = 1;
        switch (msg) {
        case MOUSE_POINT:
            if (point == 0 && vpt && m_shape) {
                if (ip)
                    ip->RegisterViewportDisplayCallback(FALSE, this);
                // Clears what an earlier or aborted attempt left, so the line is always spline 0,
                // which the second click and ExitMode read.
                m_shape->shape.NewShape();
                Spline3D* spline = m_shape->shape.NewSpline();
                // Both ends start on the same point, so the drawn line has no length until the
                // mouse moves.
                m_first = m_current = WorldPoint(vpt, m);
                spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, m_first, m_first, m_first));
                RedrawViews(CmdGetTime(), 0);
            } else if (point == 1 && vpt && m_shape) {
                m_current = WorldPoint(vpt, m);
                if (Spline3D* spline = m_shape->shape.GetSpline(0)) {
                    spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, m_current, m_current, m_current));
                    spline->ComputeBezPoints();
                }
                if (ip)
                    ip->UnRegisterViewportDisplayCallback(FALSE, this);
                RedrawViews(CmdGetTime(), 0);
                // Leaving the mode leads to ExitMode, which builds the node from the knots, so the
                // second knot has to be in place before this call.
                ModeStackSetStd(MODE_ID_MOVE);
                result = 0;
            }
            break;
        case MOUSE_MOVE:
            if (vpt) {
                // The free end follows the mouse; the display callback is told of the change
                // before the redraw so that its new rectangle is taken into account.
                m_current = WorldPoint(vpt, m);
                if (ip)
                    ip->NotifyViewportDisplayCallbackChanged(FALSE, this);
                RedrawViews(CmdGetTime(), 0);
            }
            break;
        case MOUSE_FREEMOVE:
            if (vpt) {
                IPoint2 snapped;
                // Called for the snapping shown at the cursor; the snapped point itself is not
                // used.
                vpt->SnapCursorPoint(m, snapped, nullptr, 0);
            }
            break;
        // Gives up the line: at most one knot is there, so ExitMode makes no node.
        case MOUSE_RIGHTCLICK:
            if (ip) {
                ip->UnRegisterViewportDisplayCallback(FALSE, this);
                ip->ForceCompleteRedraw(FALSE);
            }
            ModeStackSetStd(MODE_ID_MOVE);
            result = 0;
            break;
        // Empties the shape but stays in the mode, so the next first click starts a new line.
        case MOUSE_ABORT:
            if (m_shape) {
                m_shape->shape.NewShape();
                m_shape->shape.NewSpline();
            }
            if (ip) {
                ip->UnRegisterViewportDisplayCallback(FALSE, this);
                ip->ForceCompleteRedraw(FALSE);
            }
            break;
        default:
            break;
        }
        if (ip && vpt)
            ip->ReleaseViewExp(vpt);
        return result;
    }

    // ---- ViewportDisplayCallback ----
    void Display(TimeValue, ViewExp* vpt, DWORD) override
    {
        GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
        if (!gw)
            return;
        // The two points are in world space, so they are drawn without an object transform.
        gw->setTransform(Matrix3());
        gw->setColor(kGWColorLine, 0.0f, 0.0f, 1.0f);
        Point3 points[2] = {m_first, m_current};
        gw->polyline(2, points, nullptr, 0, nullptr);
    }
    void GetViewportRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
        if (!rect)
            return;
        // Emptied before the view is checked, so a missing graphics window leaves an empty
        // rectangle instead of stale values.
        SetRectEmpty(rect);
        if (!gw)
            return;
        gw->setTransform(Matrix3());
        IPoint3 a;
        IPoint3 b;
        gw->wTransPoint(&m_first, &a);
        gw->wTransPoint(&m_current, &b);
        // The clicks can come in either order, so each side takes the smaller or larger
        // coordinate: x values of 120 and 80 give left 75 and right 125.
        rect->left = (a.x < b.x ? a.x : b.x) - kRectMargin;
        rect->right = (a.x > b.x ? a.x : b.x) + kRectMargin;
        rect->top = (a.y < b.y ? a.y : b.y) - kRectMargin;
        rect->bottom = (a.y > b.y ? a.y : b.y) + kRectMargin;
    }

    INode* LineNode() const { return m_line.Node(); }

  private:
    static int LineKnots(INode* node)
    {
        Object* object = node->GetObjectRef();
        // The class check is what makes the cast below valid; other objects count as having no
        // knots.
        if (!object || object->ClassID() != splineShapeClassID)
            return 0;
        auto* shape = static_cast<SplineShape*>(object);
        return shape->shape.SplineCount() > 0 ? shape->shape.GetSpline(0)->KnotCount() : 0;
    }

    static Point3 WorldPoint(ViewExp* vpt, IPoint2 m)
    {
        IPoint2 snapped;
        const Point3 onPlane = vpt->SnapPoint(m, snapped, nullptr, 0);
        Matrix3 plane;
        vpt->GetConstructionTM(plane);
        // The snapped point is relative to the construction plane, and its transform takes it to
        // world space.
        return onPlane * plane;
    }

    // Deletes just a shape the mode still owns; ExitMode clears the pointer once a node has taken
    // it.
    void DropShape()
    {
        if (m_shape)
            m_shape->DeleteThis();
        m_shape = nullptr;
    }

    WatchedNode m_line;
    SplineShape* m_shape = nullptr;
    Point3 m_first = Point3(0.0f, 0.0f, 0.0f);
    Point3 m_current = Point3(0.0f, 0.0f, 0.0f);
};

void LineNodeChanged(RefMessage message)
{
    // Renames are ignored, as the Pick Points button does not show the node's name.
    if (message == REFMSG_TARGET_DELETED) {
        SetButtonText(Ids::kPickPoints, PickString(kPickPointsText));
        SetStatus(PickString(kNoPathText));
    }
}

bool PointPickCurrent()
{
    return s_pointPick && ModeStackGetTop() == static_cast<CommandMode*>(s_pointPick);
}

} // namespace

INode* PickedPathNode()
{
    return PathRef().Node();
}

INode* PickedLineNode()
{
    return s_pointPick ? s_pointPick->LineNode() : nullptr;
}

void SetPickedPath(INode* node)
{
    // Opens an undo step only when none is open; inside a caller's step the change becomes part of
    // that one, and the caller closes it.
    const bool opened = !theHold.Holding();
    if (opened)
        theHold.Begin();
    PathRef().Take(node);
    if (opened)
        theHold.Accept(kPathUndoName);
    if (node)
        SetButtonText(Ids::kPickPath, node->GetNodeName());
    else {
        SetButtonText(Ids::kPickPath, PickString(kPickPathText));
        SetStatus(PickString(kNoPathText));
    }
}

// Releases the path without opening an undo step or touching the button and status, unlike
// SetPickedPath with null.
void DropPickedPath()
{
    PathRef().Take(nullptr);
}

void DeletePointPickMode()
{
    if (!s_pointPick)
        return;
    PointPickMode* mode = s_pointPick;
    // The order matters: the mode is left while the object is intact, taken off the stack so
    // nothing there points at it, and the pointer is cleared before the delete. Code running
    // during the destructor's notifications then gets null from PickedLineNode.
    if (PointPickCurrent())
        ModeStackSetStd(MODE_ID_MOVE);
    ModeStackRemove(mode);
    s_pointPick = nullptr;
    delete mode;
}

// Tells whether one of the two modes is current, and ends it when `end` is set. The answer
// describes the state before ending, so TRUE can come back for a mode that has just gone.
BOOL PickModeCurrent(BOOL end)
{
    if (PointPickCurrent()) {
        if (end)
            DeletePointPickMode();
        return TRUE;
    }
    if (PathPickCurrent()) {
        if (end) {
            ModeStackSetStd(MODE_ID_MOVE);
            if (Interface* ip = GetCOREInterface())
                ip->ClearPickMode();
        }
        return TRUE;
    }
    return FALSE;
}

void PickPathButton(HWND dialog)
{
    if (Selection::NodeSelGetCount() == 0) {
        SetDlgItemTextA(dialog, Ids::kStatus, PickString(kSelectFirstText));
        // The click has already checked the button, so it is unchecked again when nothing is
        // selected.
        CheckDlgButton(dialog, Ids::kPickPath, BST_UNCHECKED);
        return;
    }
    if (PointPickCurrent())
        ModeStackSetStd(MODE_ID_MOVE);
    Interface* ip = GetCOREInterface();
    // A second press while picking just ends the mode; the held path and any preview stay as they
    // are.
    if (PathPickCurrent()) {
        ModeStackSetStd(MODE_ID_MOVE);
        if (ip)
            ip->ClearPickMode();
        return;
    }
    DropPickedPath();
    if (ip)
        ip->SetPickMode(&ThePathPick());
    CancelSpacingPreview();
    // The two ways exclude each other: deleting the mode also deletes its line node. It was
    // already left above if it was current, so it only has to come off the stack.
    if (s_pointPick) {
        ModeStackRemove(s_pointPick);
        delete s_pointPick;
        s_pointPick = nullptr;
    }
    RedrawAll();
}

void PickPointsButton(HWND dialog)
{
    if (Selection::NodeSelGetCount() == 0) {
        SetDlgItemTextA(dialog, Ids::kStatus, PickString(kSelectFirstText));
        CheckDlgButton(dialog, Ids::kPickPoints, BST_UNCHECKED);
        return;
    }
    // Cancelled before the old mode goes, because deleting that mode may delete the line node.
    CancelSpacingPreview();
    if (s_pointPick) {
        // Read before the deletion, which clears s_pointPick. A press while the mode is current
        // only switches it off; if the mode was left and just its line remains, that line is
        // discarded and a new mode starts.
        const bool current = PointPickCurrent();
        DeletePointPickMode();
        if (current)
            return;
    }
    s_pointPick = new PointPickMode();
    if (PathPickCurrent()) {
        ModeStackSetStd(MODE_ID_MOVE);
        if (Interface* ip = GetCOREInterface())
            ip->ClearPickMode();
    }
    ModeStackSet(s_pointPick);
    DropPickedPath();
    // Set after path picking has ended, since leaving that mode can write the old path's name on
    // the button.
    SetDlgItemTextA(dialog, Ids::kPickPath, PickString(kPickPathText));
    RedrawAll();
}

} // namespace Spacing
