// A node's link, marker, key bracket and joints: drawing, hit testing and
// boxes.
#include <scene/LinkDisplay.h>

#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>
#include <services/ViewExpAdapter.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <drawsy/UIColors.h>
#include <orvane/Control.h>
#include <orvane/interact/ViewExp.h>

#include <cmath>

namespace {

// Links, markers and joints draw as wireframe, back faces too, keeping the
// depth test where the window has a depth buffer.
constexpr DWORD kLinkLimits = kGWWireframe | kGWBackface;
// The link's base is an equilateral triangle of this share of the size,
// its hit lines reach this far past the base's height towards the child.
constexpr float kLinkBaseSide = 0.025f;
// The distance from the centre of an equilateral triangle of side 1 to a corner, 1 / sqrt(3); half
// of it is the distance from the centre to the opposite side.
constexpr float kTriangleHeight = 0.5773502f;
constexpr float kNearReach = 1.2f;
constexpr float kMarkerReach = 0.02f;
constexpr float kBracketReach = 0.02f;
constexpr float kBracketShrink = 0.7f;
constexpr int kHitEpsilon = 4;
constexpr int kFlatLinkEndMarker = kGWMarkerPlus;
constexpr float kColourByte = 255.0f;

// Bone geometry: the object class that draws a bone.
const Class_ID kBoneGeometryClass(0x28BF6E8D, 0x2ECCA840);

bool FlatLinks(BaseNode* node)
{
    return GetZBufferWireframe() || (node->m_flags & NODE_DISPLAY_FLAG26);
}

// Accepts null. The flag on a node governs the links going down to its children, which is why
// LinkFromParentShown passes the parent in here.
bool LinksShownFor(BaseNode* node)
{
    return node && (GetDisplayLinksAll() || (node->m_flags & NODE_DISPLAY_LINKS));
}

bool HasBoneGeometry(BaseNode* node)
{
    return node && node->m_object && node->m_object->ClassID() == kBoneGeometryClass;
}

// A node drawn by its parent's bone, or one that draws itself as a bone:
// neither gets a link or a marker.
bool IsBoneGeometryNode(BaseNode* node)
{
    // The scene root is left out as a parent, so a top-level node is judged by its own bone data
    // and object alone.
    BaseNode* parent = node->m_parent;
    if (parent && !parent->IsSceneRoot() && HasBoneData(parent) && HasBoneGeometry(parent))
        return true;
    return HasBoneData(node) && HasBoneGeometry(node);
}

Point3 PivotOf(BaseNode* node, TimeValue t)
{
    return node->GetNodeTMCachedValid(t, nullptr).GetTrans();
}

// Builds the limits from scratch instead of adding to the saved ones; the depth-test bit is the
// one thing carried over, and only where the window supports it.
DWORD LinkLimits(GraphicsWindow* gw, DWORD saved)
{
    return kLinkLimits | (gw->querySupport(kGWCapZBuffered) ? (saved & kGWZBuffer) : 0);
}

// The link display's colour: selection, else a frozen node keeps the
// window's, else the IK terminator's (when asked), else the wire colour.
void SetLinkColour(GraphicsWindow* gw, BaseNode* node, bool terminatorColour)
{
    Point3 c;
    if (node->IsSelectedNode()) {
        c = GetUIColor(kUIColorSelection);
    } else if (node->IsNodeFrozen()) {
        return;
    } else if (terminatorColour && node->TestAFlag(NODE_AFLAG_IK_TERMINATOR)) {
        c = GetUIColor(kUIColorIKTerminator);
    } else {
        // The wire colour holds one byte per channel while the window takes 0 to 1, so a byte of
        // 128 becomes about 0.502.
        const DWORD rgb = node->GetWireColour();
        c = Point3(GetRValue(rgb) / kColourByte, GetGValue(rgb) / kColourByte, GetBValue(rgb) / kColourByte);
    }
    gw->setColor(kGWColorLine, c.x, c.y, c.z);
}

// The node's joints through `proc`, when its controller reports any: the
// reference frame is the first child's transform (a node without children
// takes its object transform, or the identity when asked).
bool DrawNodeJoints(BaseNode* node, TimeValue t, float size, JointLineProc& proc, bool plain, bool identityAlone)
{
    Control* tm = node->m_tmControl;
    if (!tm)
        return false;
    const Matrix3 objectTM = node->GetObjectTMCached(t, nullptr);
    JointDisplayData data{};
    if (!tm->GetJointDisplayData(t, objectTM, data, node->IsSelectedNode()))
        return false;
    // Only the translation of this frame is used below, so the identity means the world origin as
    // reference point. A first child overrides either choice.
    Matrix3 frame = identityAlone ? Matrix3() : objectTM;
    if (node->m_children.Count() > 0)
        frame = node->m_children[0]->GetNodeTMCachedValid(t, nullptr);
    DrawJointLimits(proc, data, size, frame.GetTrans(), PivotOf(node, t), plain);
    return true;
}

// Saves a window's render limits and gives them back.
class LimitsKeeper {
  public:
    explicit LimitsKeeper(GraphicsWindow* gw) : m_gw(gw), m_saved(gw->getRndLimits()) {}
    // Restoring in the destructor covers every way out of a scope. Only the limits come back: line
    // colour and transform stay as the drawing left them.
    ~LimitsKeeper() { m_gw->setRndLimits(m_saved); }
    // Not copyable, since a second keeper would write the saved limits again at a moment of its
    // own.
    LimitsKeeper(const LimitsKeeper&) = delete;
    LimitsKeeper& operator=(const LimitsKeeper&) = delete;
    DWORD Saved() const { return m_saved; }

  private:
    GraphicsWindow* m_gw;
    DWORD m_saved;
};

// The window set up for a pick around `p`: pick mode, lighting off, the
// identity transform.
void StartLinkPick(GraphicsWindow* gw, HitRegion& region, int type, int crossing, const IPoint2* p, DWORD saved)
{
    // The window is handed the region's address, so the caller has to keep the region alive until
    // it has drawn and read the hit code.
    MakeHitRegion(region, type, crossing, kHitEpsilon, const_cast<IPoint2*>(p));
    gw->setHitRegion(&region);
    gw->setRndLimits((saved & ~kGWLit) | kGWPickMode);
    // Cleared after the set-up and before any drawing, so that checkHitCode answers for this pick
    // alone.
    gw->clearHitCode();
    gw->setTransform(Matrix3());
}

void DrawNodeLink(BaseNode* node, TimeValue t, Viewport* vp, GraphicsWindow* gw, bool hit)
{
    LinkShape shape;
    ComputeLinkShape(t, node, node->m_parent, vp, FlatLinks(node), shape);
    // The shape is in world coordinates. The reset matters after DrawKeyBracket, which leaves the
    // node's own transform in the window.
    gw->setTransform(Matrix3());
    DrawLinkShape(gw, shape, hit);
}

bool LinkFromParentShown(BaseNode* node)
{
    return node->m_parent && LinksShownFor(node->m_parent) && !IsBoneGeometryNode(node);
}

Viewport* ViewportOrActive(ViewExp* vpt)
{
    Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
    return vp ? vp : GetActiveViewport();
}

} // namespace

float NodeDisplaySize(Viewport* vp, const Point3& at)
{
    // Without a viewport the size is 0, which collapses the marker onto the pivot and the link's
    // base onto the parent's pivot.
    return vp ? vp->ViewportWorldSizeAtPoint(at) * GetNonScaleObjSize() : 0.0f;
}

// ---------------------------------------------------------------- shapes

void ComputeLinkShape(TimeValue t, BaseNode* child, BaseNode* parent, Viewport* vp, bool flat, LinkShape& shape)
{
    shape.flat = flat;
    shape.apex = PivotOf(child, t);
    // With no parent, or the scene root as parent, the link starts at the child's own pivot and
    // has no length.
    const Point3 from = (!parent || parent->IsSceneRoot()) ? shape.apex : PivotOf(parent, t);
    shape.base1 = shape.base2 = shape.base3 = from;
    shape.nearWeight = 1.0f;
    shape.farWeight = 0.0f;
    if (flat)
        return;
    const Point3 d = shape.apex - from;
    // p is horizontal and at right angles to the link. A vertical link gives a zero vector here,
    // for which the world x axis stands in: d = (0, 0, 5) ends up with p = (1, 0, 0) and u = (0,
    // 1, 0).
    Point3 p = Point3(d.y, -d.x, 0.0f).Normalize();
    // A vertical link still gets a base across it.
    if (p == Point3(0.0f, 0.0f, 0.0f) && d.z != 0.0f)
        p = Point3(1.0f, 0.0f, 0.0f);
    const Point3 u = CrossProd(d, p).Normalize();
    // The base is sized at the parent's pivot, not the child's. For a display size of 100, v is
    // 2.5 and a is about 1.44.
    const float v = kLinkBaseSide * NodeDisplaySize(vp, from);
    const float a = v * kTriangleHeight;
    const float length = d.Length();
    // The share of the link left out at the parent's end of the hit lines. With a = 1.44 and a
    // length of 10 it is 1.73 / 10, so the lines stop about 17% short of the base. A zero length
    // would divide by zero, so the weight becomes 1 and the lines shrink to the apex.
    shape.nearWeight = length != 0.0f ? a * kNearReach / length : 1.0f;
    shape.farWeight = 1.0f - shape.nearWeight;
    // Corners lie at distance a from the centre: one at -a along u, two at +a/2 along u and v/2 to
    // either side along p. All three sides come out v long.
    shape.base1 = from - a * u;
    shape.base2 = from + (a / 2.0f) * u - (v / 2.0f) * p;
    shape.base3 = from + (a / 2.0f) * u + (v / 2.0f) * p;
}

void DrawLinkShape(GraphicsWindow* gw, const LinkShape& s, bool hit)
{
    if (s.flat) {
        Point3 line[2] = {s.apex, s.base1};
        gw->polyline(2, line, nullptr, 0, nullptr);
        gw->marker(&line[0], kFlatLinkEndMarker);
        gw->marker(&line[1], kFlatLinkEndMarker);
        return;
    }
    const Point3 base[3] = {s.base1, s.base2, s.base3};
    for (int k = 0; k < 3; ++k) {
        if (hit) {
            // A blend of apex and corner, with weights that add up to 1. Stopping short of the
            // corners keeps a pick near the parent's pivot from landing on the links to its
            // children.
            Point3 line[2] = {s.apex, s.nearWeight * s.apex + s.farWeight * base[k]};
            gw->polyline(2, line, nullptr, 0, nullptr);
        } else {
            // An open line down one side and along one base edge; three of them cover the six
            // edges of the pyramid once each.
            Point3 side[3] = {s.apex, base[k], base[(k + 1) % 3]};
            gw->polyline(3, side, nullptr, 0, nullptr);
        }
    }
}

void AddLinkShapeToBox(const LinkShape& s, Box3& box)
{
    box += s.apex;
    box += s.base1;
    // A flat link has its three base points in one place, so the first is enough.
    if (!s.flat) {
        box += s.base2;
        box += s.base3;
    }
}

void ComputeNodeMarker(float size, const Matrix3& tm, Point3 points[6])
{
    const float b = kMarkerReach * size;
    // The order matters to DrawNodeMarker, which picks corners by index: 0 and 1 are the two tips
    // on z, 2 to 5 run round the middle.
    const Point3 local[6] = {Point3(0.0f, 0.0f, -b), Point3(0.0f, 0.0f, b),  Point3(b, 0.0f, 0.0f),
                             Point3(0.0f, b, 0.0f),  Point3(-b, 0.0f, 0.0f), Point3(0.0f, -b, 0.0f)};
    // Normalising the three axis rows drops the node's scale and leaves the translation row alone,
    // so a node scaled by 10 still gets a marker of the same size.
    Matrix3 unit = tm;
    for (int i = 0; i < 3; ++i)
        unit.SetRow(i, tm.GetRow(i).Normalize());
    for (int i = 0; i < 6; ++i)
        points[i] = local[i] * unit;
}

// The points are already in world space and no transform is set here, so callers must have put the
// identity into the window first.
void DrawNodeMarker(GraphicsWindow* gw, float size, const Matrix3& nodeTM)
{
    Point3 p[6];
    ComputeNodeMarker(size, nodeTM, p);
    // Four triangles between them hold all twelve edges of the diamond.
    const int triangles[4][3] = {{1, 2, 3}, {1, 4, 5}, {0, 3, 4}, {0, 5, 2}};
    for (const auto& tri : triangles) {
        Point3 corners[3] = {p[tri[0]], p[tri[1]], p[tri[2]]};
        gw->polyline(3, corners, nullptr, 1, nullptr);
    }
}

void DrawKeyBracket(GraphicsWindow* gw, float s, const Matrix3& nodeTM)
{
    // The cube is given in node space and placed by the window, so unlike the marker it follows
    // the node's scale. The transform is not put back.
    gw->setTransform(nodeTM);
    // For a display size of 400 the caller passes s = 8, and the half side is 5.6.
    const float h = s * kBracketShrink;
    Point3 bottom[4] = {Point3(-h, -h, -h), Point3(h, -h, -h), Point3(h, h, -h), Point3(-h, h, -h)};
    Point3 top[4];
    for (int i = 0; i < 4; ++i)
        top[i] = Point3(bottom[i].x, bottom[i].y, h);
    gw->polyline(4, bottom, nullptr, 1, nullptr);
    gw->polyline(4, top, nullptr, 1, nullptr);
    for (int i = 0; i < 4; ++i) {
        Point3 edge[2] = {bottom[i], top[i]};
        gw->polyline(2, edge, nullptr, 0, nullptr);
    }
}

// ---------------------------------------------------------------- display

void DisplayNodeLinks(BaseNode* node, TimeValue t, ViewExp* vpt, int)
{
    Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!node || !gw || !LinksShownFor(node))
        return;
    const Matrix3 nodeTM = node->GetNodeTMCachedValid(t, nullptr);
    const float size = NodeDisplaySize(vp, nodeTM.GetTrans());
    if (!FlatLinks(node)) {
        // Each part keeps its limits in a scope of its own, so the next one starts from the
        // window's limits and not from those of the part before.
        LimitsKeeper limits(gw);
        gw->setRndLimits(LinkLimits(gw, limits.Saved()));
        SetLinkColour(gw, node, true);
        gw->setTransform(Matrix3());
        // Bone geometry replaces the marker only; the joints are still drawn.
        if (!IsBoneGeometryNode(node))
            DrawNodeMarker(gw, size, nodeTM);
        WindowLineProc proc(gw);
        DrawNodeJoints(node, t, size, proc, false, false);
    }
    if (HasTransformKeyNow(node)) {
        LimitsKeeper limits(gw);
        gw->setRndLimits(LinkLimits(gw, limits.Saved()));
        const Point3 c = GetUIColor(kUIColorSelection);
        gw->setColor(kGWColorLine, c.x, c.y, c.z);
        gw->setTransform(Matrix3());
        DrawKeyBracket(gw, kBracketReach * size, nodeTM);
    }
    if (LinkFromParentShown(node)) {
        LimitsKeeper limits(gw);
        gw->setRndLimits(LinkLimits(gw, limits.Saved()));
        // The IK terminator's colour is kept for the marker; the link itself takes the selection
        // or wire colour.
        SetLinkColour(gw, node, false);
        DrawNodeLink(node, t, vp, gw, false);
    }
}

// ---------------------------------------------------------------- hit tests

int HitTestNodeMarker(BaseNode* node, TimeValue t, ViewExp* vpt, int type, int crossing, int, const IPoint2* p)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!node || !gw || !p || FlatLinks(node) || IsBoneGeometryNode(node))
        return 0;
    node->EvalNodeForDisplay(t);
    // The hit code is read in the return statement, before this keeper takes the window out of
    // pick mode.
    LimitsKeeper limits(gw);
    HitRegion region;
    StartLinkPick(gw, region, type, crossing, p, limits.Saved());
    const Matrix3 nodeTM = node->GetNodeTMCachedValid(t, nullptr);
    DrawNodeMarker(gw, NodeDisplaySize(ViewportOfViewExp(vpt), nodeTM.GetTrans()), nodeTM);
    return gw->checkHitCode();
}

int HitTestNodeLinks(BaseNode* node, TimeValue t, ViewExp* vpt, int type, int crossing, int, const IPoint2* p)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!node || !gw || !p)
        return 0;
    node->EvalNodeForDisplay(t);
    LimitsKeeper limits(gw);
    HitRegion region;
    StartLinkPick(gw, region, type, crossing, p, limits.Saved());
    Viewport* vp = ViewportOfViewExp(vpt);
    // The display-links switches are not asked here; the caller settles beforehand that the node's
    // links show.
    if (node->m_parent && !IsBoneGeometryNode(node))
        DrawNodeLink(node, t, vp, gw, true);
    if (!FlatLinks(node)) {
        gw->setTransform(Matrix3());
        WindowLineProc proc(gw);
        // Plain, because a pick needs neither colours nor limits.
        DrawNodeJoints(node, t, NodeDisplaySize(vp, PivotOf(node, t)), proc, true, true);
    }
    return gw->checkHitCode();
}

BOOL LinkHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt)
{
    // The marker test copes with a null node, so the node is checked only for the second test.
    // Either hit code is reduced to TRUE or FALSE.
    if (HitTestNodeMarker(node, t, vpt, type, crossing, flags, p))
        return TRUE;
    return node && node->m_parent && HitTestNodeLinks(node, t, vpt, type, crossing, flags, p) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- boxes

void NodeLinksBox(BaseNode* node, TimeValue t, Viewport* vp, Box3& box)
{
    if (!node)
        return;
    // A flat node draws neither marker nor joints, so without a key at the current time it adds
    // nothing to the box.
    if (FlatLinks(node) && !HasTransformKeyNow(node))
        return;
    const Matrix3 nodeTM = node->GetNodeTMCachedValid(t, nullptr);
    const float size = NodeDisplaySize(vp, nodeTM.GetTrans());
    Point3 marker[6];
    ComputeNodeMarker(size, nodeTM, marker);
    for (const Point3& q : marker)
        box += q;
    // The joints go through the same drawing routine as on screen, with a proc that grows the box
    // in place of the window.
    BoxLineProc proc(box);
    DrawNodeJoints(node, t, size, proc, false, true);
}

void LinkShapeBox(BaseNode* node, TimeValue t, Viewport* vp, Box3& box)
{
    if (!node || !LinkFromParentShown(node))
        return;
    LinkShape shape;
    ComputeLinkShape(t, node, node->m_parent, vp, FlatLinks(node), shape);
    AddLinkShapeToBox(shape, box);
}

void AddLinkBox(BaseNode* node, TimeValue t, Box3& box, ViewExp* vpt)
{
    // The view decides every size in the box, so without one the active viewport is used rather
    // than a size of 0.
    Viewport* vp = ViewportOrActive(vpt);
    NodeLinksBox(node, t, vp, box);
    LinkShapeBox(node, t, vp, box);
}
