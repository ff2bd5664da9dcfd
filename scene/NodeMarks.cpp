// Redraw marks, screen rectangles and bounding boxes of a node.
//
// A node keeps, per viewport, a redraw bit and the rectangle it covered
// when last drawn (one per panel slot), and caches the screen rectangle of
// the one viewport it was last asked about until it is marked for redraw.
#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/LinkDisplay.h>
#include <scene/NodeTrajectory.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/NodeDisplay.h>
#include <orvane/interact/CommandMode.h>

#include <algorithm>

namespace {

// A rectangle grows by these many pixels around the projected box.
constexpr int kRectGrowLeftTop = 6;
constexpr int kRectGrowRightBottom = 8;
// Boxes drawn with selection brackets are scaled by this about their centre.
constexpr float kBracketBoxScale = 1.04f;
// Float screen boxes start inverted and their corners are clamped.
constexpr float kFloatBoxStart = 1e30f;
constexpr float kScreenClamp = 20000000.0f;
constexpr int kBoxCorners = 8;

bool IsSlot(int slot)
{
    return slot >= 0 && slot < kNodeViewSlots;
}

// Projected corners of a box, with the AND and OR of their clip flags.
struct Projection {
    Box2 rect;
    DWORD clipAnd = 0xFFFFFFFF;
    DWORD clipOr = 0;
};

void ProjectBox(GraphicsWindow* gw, const Box3& box, Projection& out)
{
    if (box.IsEmpty())
        return;
    for (int i = 0; i < kBoxCorners; ++i) {
        Point3 corner = box[i];
        IPoint3 screen;
        DWORD clip = gw->hTransPoint(&corner, &screen);
        out.clipAnd &= clip;
        out.clipOr |= clip;
        out.rect += IPoint2(screen.x, screen.y);
    }
}

void AddFullWindow(GraphicsWindow* gw, Box2& rect)
{
    rect += IPoint2(0, 0);
    rect += IPoint2(gw->getWinSizeX() - 1, gw->getWinSizeY() - 1);
}

void AddToFloatBox(float box[4], float x, float y)
{
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}

void StartFloatBox(float box[4])
{
    box[0] = box[1] = kFloatBoxStart;
    box[2] = box[3] = -kFloatBoxStart;
}

// Adds the damage of one layout viewport.
class InvalidateRectProc : public LayoutViewportCallback {
  public:
    InvalidateRectProc(BaseNode* node, TimeValue t, BOOL useStored, int mask)
        : m_node(node), m_time(t), m_useStored(useStored), m_mask(mask)
    {
    }
    int Proc(Viewport* vp) override
    {
        if (!vp || !(vp->maskBit & m_mask))
            return 1;
        Box2 rect;
        if (m_useStored)
            rect = m_node->GetStoredViewRect(vp);
        else
            m_node->GetNodeScreenRectIn(m_time, vp, &rect);
        if (m_node->m_flags & NODE_IN_BACKGROUND)
            AddViewportBkgDamageRect(vp, &rect);
        else
            AddViewportDamageRect(vp, &rect);
        return 1;
    }

  private:
    BaseNode* m_node;
    TimeValue m_time;
    BOOL m_useStored;
    int m_mask;
};

} // namespace

void BaseNode::MarkNodeForRedraw(int mask)
{
    AddSceneRedrawFlags(static_cast<BYTE>(mask));
    m_redrawBits = static_cast<BYTE>(m_redrawBits | mask);
    m_cachedRectViewport = nullptr;
}

void BaseNode::InvalidateNodeRect(TimeValue t, BOOL useStored, int mask)
{
    InvalidateRectProc proc(this, t, useStored, mask);
    EnumLayoutViewports(&proc);
}

Box2 BaseNode::GetStoredViewRect(Viewport* vp)
{
    if (!vp || !IsSlot(vp->panelSlot))
        return Box2();
    return m_viewRects[vp->panelSlot];
}

void BaseNode::GetNodeScreenRect(TimeValue t, ViewExp* vpt, RECT* rect)
{
    Viewport* vp = ViewportOfViewExp(vpt);
    if (!vp) {
        if (rect)
            *rect = Box2();
        return;
    }
    GetNodeScreenRectIn(t, vp, rect);
}

// Whether the node's object box with brackets belongs in its rectangle.
static bool RectTakesBracketBox(BaseNode* node, Object* obj, GraphicsWindow* gw)
{
    if (!obj || !obj->ShowsSelectionBrackets())
        return false;
    bool boxes = (gw->getWindowFlags() & kGWFlagSelectionBoxes) != 0;
    if (node->IsSelectedNode() && boxes)
        return true;
    return !boxes && HasTransformKeyNow(node);
}

// The object's local box scaled for brackets, in world space.
static Box3 BracketBox(BaseNode* node, TimeValue t, Object* obj, ViewExp* vpt)
{
    Box3 local;
    node->m_flags |= NODE_OBJECT_CALL;
    obj->GetLocalBoundBox(t, node, vpt, local);
    Matrix3 objectTM = node->GetObjectTMCached(t, nullptr);
    node->m_flags &= ~NODE_OBJECT_CALL;
    local.Scale(kBracketBoxScale);
    return local.IsEmpty() ? local : local * objectTM;
}

// The world box of a derived object at the top of the node's pipeline.
static Box3 DerivedObjectBox(BaseNode* node, TimeValue t, ViewExp* vpt)
{
    Box3 box;
    Object* ref = node->m_object;
    if (ref && (ref->ClassID() == derivObjClassID || ref->ClassID() == WSMDerivObjClassID))
        ref->GetWorldBoundBox(t, node, vpt, box);
    return box;
}

void BaseNode::GetNodeScreenRectIn(TimeValue t, Viewport* vp, RECT* rect)
{
    EvalNodeForDisplay(t);
    Box2 result;
    if (rect)
        *rect = result;
    if (!vp || !vp->gw || !rect)
        return;
    if (vp == m_cachedRectViewport) {
        *rect = m_cachedRect;
        return;
    }
    GraphicsWindow* gw = vp->gw;
    ViewExp* vpt = ViewExpOfViewport(vp);
    Box3 world;
    GetNodeWorldBox(t, world, vpt);
    Object* obj = m_worldState.obj;
    if (RectTakesBracketBox(this, obj, gw))
        world += BracketBox(this, t, obj, vpt);

    gw->setTransform(Matrix3());
    Projection projection;
    ProjectBox(gw, world, projection);
    // An object may draw beyond its box (a label, a marker of a fixed size).
    if (obj && !world.IsEmpty())
        obj->MaybeEnlargeViewportRect(gw, projection.rect);
    Projection extra;
    ProjectBox(gw, DerivedObjectBox(this, t, vpt), extra);
    projection.rect += extra.rect;
    if (world.IsEmpty() || projection.clipAnd != 0)
        return;
    result = projection.rect;
    if (!gw->isPerspectiveView() && (projection.clipOr & kGWClipped))
        AddFullWindow(gw, result);
    result.left -= kRectGrowLeftTop;
    result.top -= kRectGrowLeftTop;
    result.right += kRectGrowRightBottom;
    result.bottom += kRectGrowRightBottom;
    *rect = result;
    m_cachedRect = result;
    m_cachedRectViewport = vp;
}

// The world box of the gizmos the node's transform controller and its
// position, rotation and scale parts draw.
static Box3 ControllerGizmoBox(BaseNode* node, TimeValue t, ViewExp* vpt)
{
    Box3 all;
    ForEachGizmoController(node->m_tmControl, 1, [&](Control* control) {
        Box3 box;
        control->GetGizmoBox(t, node, vpt, box);
        if (!box.IsEmpty())
            all += box;
    });
    return all;
}

// The world box of GetNodeWorldBox; ComputeNodeScreenRect leaves out the
// bone box and tells the object the box is for a screen extent.
static void BuildWorldBox(BaseNode* node, TimeValue t, Box3& box, ViewExp* vpt, bool forScreenExtent)
{
    box.Init();
    node->EvalNodeForDisplay(t);
    Object* obj = node->m_worldState.obj;
    if (obj) {
        node->m_flags |= NODE_OBJECT_CALL;
        HandSelDisplayFlags(node, obj, forScreenExtent ? kSelDisplayScreenExtent : 0);
        if (GetCurrentExtUseSelSet() && GetModifyPanelSubObjectLevel() != 0) {
            Matrix3 objectTM = node->GetObjectTMCached(t, nullptr);
            obj->GetDeformBBox(t, box, &objectTM, TRUE);
        } else {
            obj->GetWorldBoundBox(t, node, vpt, box);
        }
        node->m_flags &= ~NODE_OBJECT_CALL;
    }
    Scene* scene = GetScene();
    if (NodeDisplayCallback* callback = scene ? scene->GetNodeDisplayCallback() : nullptr)
        callback->AddToNodeBox(t, node, vpt, box);
    if (node->ShowsLinks())
        AddLinkBox(node, t, box, vpt);
    PivotAxesBox(node, t, vpt ? ViewportOfViewExp(vpt) : GetActiveViewport(), box);
    if (node->IsTrajectoryShown()) {
        EnsureNodeTrajectory(node);
        GetTrajectoryBox(node, vpt, box);
    }
    box += ControllerGizmoBox(node, t, vpt);
    Tab<ReferenceTarget*>* manipulators = node->m_manipulators.manipulators;
    Box3 manipBox;
    if (manipulators && manipulators->Count() > 0 && ManipulatorsGetBoundBox(node, t, manipBox) && !manipBox.IsEmpty())
        box += manipBox * node->GetObjectTMCached(t, nullptr);
}

void BaseNode::ComputeNodeScreenRect(TimeValue t, Viewport* vp, float box[4])
{
    StartFloatBox(box);
    if (!vp || !vp->gw)
        return;
    GraphicsWindow* gw = vp->gw;
    ViewExp* vpt = ViewExpOfViewport(vp);
    Box3 world;
    BuildWorldBox(this, t, world, vpt, true);
    world += DerivedObjectBox(this, t, vpt);
    if (IsSelectedNode() && (gw->getWindowFlags() & kGWFlagSelectionBoxes))
        world.Scale(kBracketBoxScale);
    if (world.IsEmpty())
        return;
    gw->setTransform(Matrix3());
    DWORD clipOr = 0;
    for (int i = 0; i < kBoxCorners; ++i) {
        Point3 corner = world[i];
        IPoint3 screen;
        clipOr |= gw->hTransPoint(&corner, &screen);
        if (screen.x == kGWUnprojectable || screen.y == kGWUnprojectable)
            continue;
        float x = std::clamp(static_cast<float>(screen.x), -kScreenClamp, kScreenClamp);
        float y = std::clamp(static_cast<float>(screen.y), -kScreenClamp, kScreenClamp);
        AddToFloatBox(box, x, y);
    }
    if (!gw->isPerspectiveView() && (clipOr & kGWClipped)) {
        AddToFloatBox(box, 0.0f, 0.0f);
        AddToFloatBox(box, static_cast<float>(gw->getWinSizeX() - 1), static_cast<float>(gw->getWinSizeY() - 1));
    }
}

void BaseNode::GetNodeScreenExtent(TimeValue t, Viewport* vp, float box[4])
{
    EvalNodeForDisplay(t);
    Object* obj = m_worldState.obj;
    if (!obj || !vp)
        return;
    StartFloatBox(box);
    Box3 world;
    obj->GetWorldBoundBox(t, this, ViewExpOfViewport(vp), world);
    if (world.IsEmpty())
        return;
    for (int i = 0; i < kBoxCorners; ++i) {
        float xy[2] = {0.0f, 0.0f};
        ViewportMapViewToScreen(vp, world[i] * vp->worldToView, xy);
        AddToFloatBox(box, xy[0], xy[1]);
    }
}

void BaseNode::GetNodeWorldBox(TimeValue t, Box3& box, ViewExp* vpt)
{
    BuildWorldBox(this, t, box, vpt, false);
}

void BaseNode::GetNodeLocalBox(TimeValue t, Box3& box, ViewExp* vpt)
{
    box.Init();
    EvalNodeForDisplay(t);
    Object* obj = m_worldState.obj;
    if (!obj)
        return;
    if (!GetWSMDerivedObject() || (m_object && m_object->BracketsWholeBox())) {
        m_flags |= NODE_OBJECT_CALL;
        HandSelDisplayFlags(this, obj);
        obj->GetLocalBoundBox(t, this, vpt, box);
        m_flags &= ~NODE_OBJECT_CALL;
    } else if (Object* base = GetObjectBelowSpaceWarps()) {
        ObjectState os = base->Eval(t);
        if (os.obj)
            os.obj->GetLocalBoundBox(t, this, vpt, box);
    }
    Tab<ReferenceTarget*>* manipulators = m_manipulators.manipulators;
    Box3 manipBox;
    if (manipulators && manipulators->Count() > 0 && ManipulatorsGetBoundBox(this, t, manipBox))
        box += manipBox;
}

void BaseNode::GetNodeDeformBox(TimeValue t, Box3& box, ViewExp*)
{
    box.Init();
    EvalNodeForDisplay(t);
    if (m_worldState.obj)
        m_worldState.obj->GetDeformBBox(t, box, nullptr, FALSE);
}

int BaseNode::EvalNodeForDisplay(TimeValue t)
{
    const ObjectState& os = EvalWorldStateAt(t);
    if (os.obj && os.obj->IsParticleSystem()) {
        Box3 box;
        os.obj->GetWorldBoundBox(t, this, ViewExpOfViewport(GetAppActiveViewport()), box);
    }
    return 0;
}

// A look-at target whose owner is among the nodes is counted with it.
static bool OwnerIsAmong(BaseNode* node, INodeTab& nodes)
{
    INode* owner = node->IsLookatTarget() ? node->GetLookatOwner() : nullptr;
    if (!owner)
        return false;
    for (int i = 0; i < nodes.Count(); ++i)
        if (nodes[i] == owner)
            return true;
    return false;
}

// Whether a working mode (move, rotate, the scales, select) is the current
// command mode: they centre on every node, even one whose object asks to be
// left out of centres.
static bool WorkingModeIsCurrent()
{
    Interface* ip = GetCOREInterface();
    CommandMode* mode = ip ? ip->GetCommandMode() : nullptr;
    const int modeClass = mode ? mode->Class() : 0;
    return modeClass >= MOVE_COMMAND && modeClass <= SELECT_COMMAND;
}

Point3 GetNodeTabCentre(INodeTab& nodes, TimeValue t, Viewport* vp)
{
    Point3 sum(0.0f, 0.0f, 0.0f);
    int taken = 0;
    ViewExp* vpt = ViewExpOfViewport(vp);
    for (int i = 0; i < nodes.Count(); ++i) {
        BaseNode* node = AsBaseNode(nodes[i]);
        if (!node || OwnerIsAmong(node, nodes))
            continue;
        node->EvalNodeForDisplay(t);
        Object* obj = node->m_worldState.obj;
        if (obj && obj->LeaveOutOfCenters() && !WorkingModeIsCurrent())
            continue;
        Box3 box;
        node->GetNodeLocalBox(t, box, vpt);
        Point3 centre = box.IsEmpty() ? Point3(0.0f, 0.0f, 0.0f) : box.Center();
        sum += centre * node->GetNodeTMCached(t);
        ++taken;
    }
    return taken ? sum / static_cast<float>(taken) : sum;
}
