// The display walk, hit testing, snapping and picking of nodes.
//
// The redraw walks the tree from the root for each viewport: children
// first, then the node, which draws only when it needs redrawing or meets
// the viewport's damage.  Viewports that draw transparency in two passes
// walk twice: the first pass draws opaque nodes and marks transparent ones
// (flag A 0x400), the second draws only the marked ones.
#include <scene/NodeDisplay.h>

#include <scene/BaseNode.h>
#include <scene/NodeBones.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/LinkDisplay.h>
#include <scene/SceneWalks.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/builtin/Mtl.h>
#include <orvane/NodeDisplay.h>
#include <orvane/interact/OsnapManager.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The transparency pass a viewport is in (its transparencyState word).
constexpr int kPassAskDecisions = 0x1; // decide transparency in the next first pass
constexpr int kPassFirst = 0x2;
constexpr int kPassSecond = 0x4;
constexpr int kPassSecondRunning = 0x8;
// Leaves out the ask bit, so clearing these bits at the start of a walk keeps a pending request
// for fresh decisions.
constexpr int kPassBits = kPassFirst | kPassSecond | kPassSecondRunning;

// Walk flags of DrawSceneTree.
constexpr int kWalkForeground = 0x2;
// The union of kWalkAll and kWalkKeepAsk: either one makes DrawSceneTree decide transparency anew,
// even when the viewport did not ask for it.
constexpr int kWalkDecisions = 0xC;
// Draws without looking at redraw bits, damage or the foreground/background split.
constexpr int kWalkAll = 0x8;
// Decides what a two-pass walk leaves behind: with this flag the viewport's ask bit ends up clear,
// without it the bit is set and the next walk decides again.
constexpr int kWalkKeepAsk = 0x4;
// Counts only together with kWalkAll or kWalkForeground: a drawn node is then invalidated again
// instead of having its redraw bits cleared.
constexpr int kWalkDamageAgain = 0x10;
// Display flags handed to the node's display operation.
constexpr int kDisplayNotNeeded = 0x1;
// Set for a selected node while the panel's task id equals the constant below.
constexpr int kDisplayModifyTask = 0x2;
constexpr int kNodeDisplayModifyTaskId = 60001;
// Scene flag: only selected nodes draw in the foreground walks.
constexpr int kSceneSelectedOnly = 0x4;

// Render flags the walk sets for a node.
constexpr DWORD kSelectedRenderExtra = 0x2A;
constexpr DWORD kHitBoxRender = 0x20;
constexpr DWORD kHitSelectedRender = 0x24;
constexpr DWORD kMaterialTransparent = 0x800000;
constexpr int kZBufferedCapability = 1;

// Super classes.
constexpr SClass_ID kGeometry = 16;
constexpr SClass_ID kCamera = 32;
constexpr SClass_ID kLight = 48;
constexpr SClass_ID kShape = 64;
constexpr SClass_ID kHelper = 80;
constexpr SClass_ID kSpaceWarp = 2096;
// ORed with a super class into the second argument of IsNodeHidden. The marker's low 23 bits are
// zero, so the largest class here, 2096 (0x830), fits without touching it.
constexpr DWORD kNodeDisplayHideModeMarker = 0x7A800000;

// Picking compares this with the node's frozen state for equality, so TRUE shuts out unfrozen
// nodes and FALSE shuts out frozen ones. The display walk also skips drawing unfrozen nodes while
// it is TRUE.
BOOL s_pickFrozenOnly = FALSE;

bool IsCameraLightOrHelperClass(SClass_ID s)
{
    return s == kCamera || s == kLight || s == kHelper;
}

// The super class of the node's evaluated object at t (0 without one).
SClass_ID NodeSuperClassAt(BaseNode* node, TimeValue t)
{
    // This evaluates the node at t rather than reading its cached world state, so it works on
    // nodes the walk has not reached yet, such as a look-at owner.
    Object* obj = node->EvalWorldStateAt(t).obj;
    return obj ? obj->SuperClassID() : 0;
}

// True when the head bit is set and the open bit is clear; an open head has both bits and fails.
// NodeHitTest skips the object's own test for closed heads.
bool IsClosedGroupHead(BaseNode* node)
{
    return (node->m_flags & (NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN)) == NODE_GROUP_HEAD;
}

int SceneHideFlags()
{
    Scene* scene = GetScene();
    // Zero without a scene, so no category counts as hidden.
    return scene ? scene->GetHideByCategoryFlags() : 0;
}

// The edges do not count: with left 10 and right 20, x = 10 misses and x = 11 is inside. An empty
// box holds no point.
bool StrictlyInside(const Box2& r, const POINT& p)
{
    return !r.IsEmpty() && p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

// Touching edges count as meeting, so boxes ending and starting at x = 20 intersect. An empty box
// meets nothing, which lets callers pass an absent damage rectangle or fence.
bool Intersects(const Box2& a, const Box2& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Shared edges are allowed, so a box equal to the outer one is wholly inside it.
bool WhollyInside(const Box2& inner, const Box2& outer)
{
    return !inner.IsEmpty() && inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

Box2 Grown(Box2 r, int by)
{
    // An empty box is handed back as it is, since moving its edges outwards could turn it into a
    // box that covers something.
    if (r.IsEmpty())
        return r;
    r.left -= by;
    r.top -= by;
    r.right += by;
    r.bottom += by;
    return r;
}

// The render flags of a node in the walks: box, backface, edges, ticks,
// vertex colours.
DWORD NodeRenderFlags(BaseNode* node, DWORD base)
{
    // Bits are only added to the base, never taken away. Box mode set on the window for a whole
    // xref scene therefore survives on nodes that do not ask for boxes themselves.
    DWORD flags = base;
    if (node->GetDisplayAsBox())
        flags |= kGWBoxMode;
    if (node->GetBackfaceCull())
        flags |= kGWBackface;
    if (node->GetAllEdges())
        flags |= kGWEdgesOnly;
    if (node->GetVertexTicks())
        flags |= kGWVertexTicks;
    if (node->GetShowVertexColors())
        flags |= kGWShowVertexColors;
    if (node->GetShadeVertexColors())
        flags |= kGWShadeVertexColors;
    return flags;
}

// Puts a window's render flags back when a walk step ends.
class RenderFlagsGuard {
  public:
    // The limits are read here, so the guard must be made before the first change to them. With a
    // null window it saves 0 and does nothing at the end.
    explicit RenderFlagsGuard(GraphicsWindow* gw) : m_gw(gw), m_saved(gw ? gw->getRndLimits() : 0) {}
    ~RenderFlagsGuard()
    {
        if (m_gw)
            m_gw->setRndLimits(m_saved);
    }
    // A copy would put the saved limits back a second time, possibly in the middle of another
    // step.
    RenderFlagsGuard(const RenderFlagsGuard&) = delete;
    RenderFlagsGuard& operator=(const RenderFlagsGuard&) = delete;
    DWORD Saved() const { return m_saved; }

  private:
    GraphicsWindow* m_gw;
    DWORD m_saved;
};

// First-pass decision: transparent nodes carry 0x400 and 0x800.
void DecideTransparency(BaseNode* node, TimeValue t)
{
    Mtl* mtl = node->m_material;
    // One reason is enough: visibility below 1 at time t, the see-through flag, or a material with
    // the transparent flag. A node at 0.99 already counts, one at exactly 1.0 does not.
    bool transparent = node->GetViewVisibility(t) < 1.0f || (node->m_flags & NODE_SEE_THROUGH) ||
                       (mtl && mtl->TestMtlFlag(kMaterialTransparent));
    if (transparent) {
        // The foreground bit goes along with the mark, so a transparent node belongs to the
        // foreground walk.
        node->m_flags |= NODE_TRANSPARENCY_PASS | NODE_FOREGROUND;
        return;
    }
    // This drops the mark of an earlier walk. DrawNodeTree calls this before it visits the
    // children, because they may set the mark again.
    node->m_flags &= ~NODE_TRANSPARENCY_PASS;
    // An opaque node carrying both the foreground and the background bit gives up the foreground
    // one, and so falls to the background walk.
    if ((node->m_flags & (NODE_FOREGROUND | NODE_IN_BACKGROUND)) == (NODE_FOREGROUND | NODE_IN_BACKGROUND))
        node->m_flags &= ~(NODE_FOREGROUND | NODE_TRANSPARENCY_PASS);
}

// The hidden rules of the display walk.
bool HiddenInWalk(BaseNode* node, TimeValue t)
{
    DWORD categories = static_cast<DWORD>(SceneHideFlags());
    bool frozenHidden = node->IsNodeFrozen() && GetHideFrozenObjects();
    // A look-at target of a camera, light or helper follows its owner: hiding the lights category,
    // for instance, hides a light's target too. The target's own test gets 0, so the category
    // flags are applied to the owner and not to the target's own class.
    BaseNode* owner = node->IsLookatTarget() ? AsBaseNode(node->GetLookatOwner()) : nullptr;
    if (owner && IsCameraLightOrHelper(owner, t))
        return node->IsNodeHidden(0) || frozenHidden || owner->IsNodeHidden(categories);
    if (IsCameraLightOrHelper(node, t)) {
        // The link works the other way as well: a camera, light or helper disappears when its
        // target is itself hidden, again tested without category flags.
        BaseNode* target = AsBaseNode(node->GetLookatTarget());
        return node->IsNodeHidden(categories) || frozenHidden || (target && target->IsNodeHidden(0));
    }
    return node->IsNodeHidden(categories) || frozenHidden;
}

// The points a hit region was made from, for the objects' hit tests.
struct RegionPoints {
    IPoint2 points[2];
    const IPoint2* list = points;
};

// Turns a region into the point form the objects' hit tests take: one point, two opposite corners,
// a centre with a rim point, or the fence's points.
RegionPoints PointsOfRegion(const HitRegion& region)
{
    RegionPoints out;
    switch (region.type) {
    case kHitRegionPoint:
        out.points[0] = IPoint2(region.point.x, region.point.y);
        break;
    case kHitRegionRect:
        out.points[0] = IPoint2(region.rect.left, region.rect.top);
        out.points[1] = IPoint2(region.rect.right, region.rect.bottom);
        break;
    case kHitRegionCircle:
        out.points[0] = IPoint2(region.center.x, region.center.y);
        // The radius travels as a second point on the rim: centre (100, 50) with radius 20 gives
        // (100, 50) and (120, 50).
        out.points[1] = IPoint2(region.center.x + region.radius, region.center.y);
        break;
    case kHitRegionFence:
        if (region.fence)
            out.list = region.fence;
        break;
    default:
        break;
    }
    return out;
}

Box2 FenceBounds(const HitRegion& region)
{
    Box2 box;
    // The null test sits in the loop condition, so a region without a fence adds no points
    // whatever its count says.
    for (int i = 0; region.fence && i < region.fenceCount; ++i)
        box += region.fence[i];
    return box;
}

Box2 SquareAround(const POINT& centre, int half)
{
    // The half side is applied on both sides: centre 100 with half 20 spans 80 to 120.
    return Box2(IPoint2(centre.x - half, centre.y - half), IPoint2(centre.x + half, centre.y + half));
}

} // namespace

// ---------------------------------------------------------------- picking

void SetPickFrozenOnly(BOOL on)
{
    s_pickFrozenOnly = on ? TRUE : FALSE;
}

BOOL GetPickFrozenOnly()
{
    return s_pickFrozenOnly;
}

BOOL PickFilterAccepts(DWORD flags, SClass_ID superClass, Class_ID classId, BaseNode* node)
{
    // A custom filter, when one is chosen, has the last word: the flags, kPickAll included, are
    // not looked at.
    int index = GetCustomSelectFilterIndex();
    if (index >= 0)
        return SelectFilterEntryAccepts(index, superClass, classId.PartA(), classId.PartB(), node);
    if (flags & kPickAll)
        return TRUE;
    // This runs before the switch, so with the geometry bit set a node with bone data is refused
    // whatever its super class. While that bit is set, such a node gets through by a custom filter
    // or kPickAll, both handled above.
    if ((flags & kPickGeometry) && node && HasBoneData(node))
        return FALSE;
    switch (superClass) {
    case kGeometry:
        return (flags & kPickGeometry) != 0;
    case kCamera:
        return (flags & kPickCameras) != 0;
    case kLight:
        return (flags & kPickLights) != 0;
    case kShape:
        return (flags & kPickShapes) != 0;
    case kHelper:
        return (flags & kPickHelpers) != 0;
    case kSpaceWarp:
        return (flags & kPickSpaceWarps) != 0;
    // Super classes without a filter bit pass, and so does 0, which stands for a node without an
    // object.
    default:
        return TRUE;
    }
}

BOOL IsNodePickable(BaseNode* node, DWORD flags)
{
    if (!node)
        return FALSE;
    // Picking evaluates at the current time, not at the time the calling walk was given.
    TimeValue t = CmdGetTime();
    Object* obj = node->EvalWorldStateAt(t).obj;
    SClass_ID superClass = obj ? obj->SuperClassID() : 0;
    Class_ID classId = obj ? obj->ClassID() : Class_ID(0, 0);
    BaseNode* owner = AsBaseNode(node->GetLookatOwner());
    // A geometry target of a camera, light or helper is filtered as its owner's kind: a light's
    // target changes from 16 to 48, so the lights bit decides. The class id stays the target's
    // own.
    if (superClass == kGeometry && node->IsLookatTarget() && owner) {
        SClass_ID ownerClass = NodeSuperClassAt(owner, t);
        if (IsCameraLightOrHelperClass(ownerClass))
            superClass = ownerClass;
    }
    if (!PickFilterAccepts(flags, superClass, classId, node))
        return FALSE;
    // Both sides are reduced to a truth value before comparing, so any nonzero BOOL counts as
    // TRUE.
    if ((node->IsNodeFrozen() != FALSE) != (s_pickFrozenOnly != FALSE))
        return FALSE;
    DWORD categories = static_cast<DWORD>(SceneHideFlags());
    if (node->IsNodeHidden(categories, static_cast<BOOL>(kNodeDisplayHideModeMarker | superClass)))
        return FALSE;
    // A node that is looked at by a hidden owner cannot be picked, even when it is visible itself.
    return !(owner && owner->IsNodeHidden(categories));
}

BOOL IsCameraLightOrHelper(BaseNode* node, TimeValue t)
{
    return node && IsCameraLightOrHelperClass(NodeSuperClassAt(node, t));
}

// ---------------------------------------------------------------- brackets

void DrawSelectionBrackets(BaseNode* node, TimeValue t, Viewport* vp, const Point3& colour)
{
    constexpr float kBracketScale = 1.02f;
    constexpr float kStrokeFraction = 0.25f;
    // The cached world state is read without evaluating, so the node must have been evaluated for
    // t beforehand; without a cached object nothing is drawn.
    Object* obj = node ? node->m_worldState.obj : nullptr;
    if (!obj || !vp || !vp->gw)
        return;
    GraphicsWindow* gw = vp->gw;
    Box3 box;
    obj->GetLocalBoundBox(t, node, ViewExpOfViewport(vp), box);
    if (box.IsEmpty())
        return;
    // The box is enlarged by two percent, so the strokes do not coincide with the object's own
    // extents: a box 100 wide is drawn 102 wide.
    box.Scale(kBracketScale);
    // The flag covers just this one call. A return placed between setting and clearing it would
    // leave it on the node.
    node->m_flags |= NODE_OBJECT_CALL;
    Matrix3 objectTM = node->GetObjectTMCached(t, nullptr);
    node->m_flags &= ~NODE_OBJECT_CALL;
    gw->setTransform(objectTM);
    gw->setColor(kGWColorLine, colour.x, colour.y, colour.z);
    // The 24 strokes go in one call, as pairs of points with the segment
    // between one pair and the next left out: every selected node draws
    // them in every shaded viewport, and a call each paid the window's
    // checks 24 times.
    constexpr int kStrokes = 24;
    // A box has 12 edges and each gets a stroke at both ends, which makes 24 strokes and 48
    // points.
    Point3 ends[2 * kStrokes];
    int drawn[2 * kStrokes];
    int n = 0;
    for (int from = 0; from < 8; ++from) {
        for (int axis = 1; axis < 8; axis <<= 1) {
            // The corner index holds one bit per axis, so an edge joins two corners differing in
            // one bit. Skipping corners that already have the bit visits each edge once: corner 0
            // starts edges to 1, 2 and 4, corner 7 starts none.
            if (from & axis)
                continue;
            Point3 a = box[from];
            Point3 b = box[from | axis];
            ends[n] = a;
            // Each stroke covers a quarter of the edge from its own corner: on an edge from 0 to 8
            // they run 0 to 2 and 8 to 6, leaving the middle half open.
            ends[n + 1] = a + (b - a) * kStrokeFraction;
            ends[n + 2] = b;
            ends[n + 3] = b + (a - b) * kStrokeFraction;
            // An entry governs the segment from its point to the next one: 1 draws the stroke, 0
            // skips the jump to the start of the following stroke.
            drawn[n] = drawn[n + 2] = 1;
            drawn[n + 1] = drawn[n + 3] = 0;
            n += 4;
        }
    }
    gw->polyline(n, ends, nullptr, 0, drawn);
}

// ---------------------------------------------------------------- drawing

namespace {

// The colour every node of an xref scene drawn as boxes takes while its
// walk runs (a packed RGB), or -1.
long s_xrefOverrideColour = -1;

// Draws an xref scene as boxes in one colour for the length of a scope.
class XRefBoxesScope {
  public:
    // The window must not be null here, unlike in RenderFlagsGuard; DrawSceneTree has checked it
    // before making a scope.
    XRefBoxesScope(GraphicsWindow* gw, DWORD colour) : m_gw(gw), m_saved(gw->getRndLimits())
    {
        m_gw->setRndLimits(m_saved | kGWBoxMode);
        // Maps a colour byte to the window's 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2.
        const float scale = 1.0f / 255.0f;
        m_gw->setColor(kGWColorLine, GetRValue(colour) * scale, GetGValue(colour) * scale, GetBValue(colour) * scale);
        // Masking to 24 bits keeps the value non-negative, which GetXRefOverrideColour relies on
        // to tell a colour, black included, from the -1 for none.
        s_xrefOverrideColour = static_cast<long>(colour & 0xFFFFFF);
    }
    ~XRefBoxesScope()
    {
        // Goes back to -1 rather than to an earlier colour, so two of these scopes must not be
        // nested.
        s_xrefOverrideColour = -1;
        m_gw->setRndLimits(m_saved);
    }
    XRefBoxesScope(const XRefBoxesScope&) = delete;
    XRefBoxesScope& operator=(const XRefBoxesScope&) = delete;

  private:
    GraphicsWindow* m_gw;
    DWORD m_saved;
};

// Tells the scene's node display callback that a walk begins, and that it
// ends however the walk does.
class DisplayWalkScope {
  public:
    DisplayWalkScope(TimeValue t, Viewport* vp, int flags) : m_t(t), m_vpt(ViewExpOfViewport(vp)), m_flags(flags)
    {
        Scene* scene = GetScene();
        // The callback is fetched once and kept, so the begin and end calls reach the same object
        // even if the scene's callback changes during the walk.
        m_callback = scene ? scene->GetNodeDisplayCallback() : nullptr;
        if (m_callback)
            m_callback->BeginSceneDisplay(m_t, m_vpt, m_flags);
    }
    ~DisplayWalkScope()
    {
        if (m_callback)
            m_callback->EndSceneDisplay(m_t, m_vpt, m_flags);
    }
    DisplayWalkScope(const DisplayWalkScope&) = delete;
    DisplayWalkScope& operator=(const DisplayWalkScope&) = delete;

  private:
    NodeDisplayCallback* m_callback = nullptr;
    TimeValue m_t;
    ViewExp* m_vpt;
    int m_flags;
};

} // namespace

Control* AsGizmoController(Animatable* anim)
{
    if (!anim)
        return nullptr;
    // The super class is checked before the static cast; anything outside these six controller
    // kinds, like a null pointer, gives null.
    switch (anim->SuperClassID()) {
    case CTRL_FLOAT_CLASS_ID:
    case CTRL_POINT3_CLASS_ID:
    case CTRL_MATRIX3_CLASS_ID:
    case CTRL_POSITION_CLASS_ID:
    case CTRL_ROTATION_CLASS_ID:
    case CTRL_SCALE_CLASS_ID:
        return static_cast<Control*>(anim);
    default:
        return nullptr;
    }
}

// Gives FALSE and leaves the colour untouched outside an XRefBoxesScope. The pointer may be null
// when the caller just wants to know whether an override is active.
BOOL GetXRefOverrideColour(DWORD* colour)
{
    if (s_xrefOverrideColour < 0)
        return FALSE;
    if (colour)
        *colour = static_cast<DWORD>(s_xrefOverrideColour);
    return TRUE;
}

// Brings a root up to date and walks its children; a transparent child
// marks `marked` (the scene root) so that the second pass runs.
static int DrawRootChildren(BaseNode* marked, BaseNode* root, TimeValue t, Viewport* vp, int flags, bool firstPass)
{
    // The root is brought up to date before its children, whose evaluation may build on its
    // transform. The root itself is not drawn by this function.
    root->UpdateNodeTM(t);
    root->m_worldStateValid = FOREVER;
    for (int i = 0; i < root->m_children.Count(); ++i) {
        BaseNode* child = root->m_children[i];
        // A nonzero answer means the walk was stopped, and it is passed up at once without
        // visiting the remaining children.
        if (child->DrawNodeTree(t, vp, flags))
            return 1;
        // Read after the child's walk, because the mark may have come from a descendant. It is
        // collected on the scene root, also for xref children, since that is the flag
        // DrawSceneTree tests before a second pass.
        if (firstPass && (child->m_flags & NODE_TRANSPARENCY_PASS))
            marked->m_flags |= NODE_TRANSPARENCY_PASS;
    }
    return 0;
}

int BaseNode::DrawSceneTree(TimeValue t, Viewport* vp, int flags)
{
    if (!vp || !vp->gw)
        return 0;
    GraphicsWindow* gw = vp->gw;
    DisplayWalkScope walk(t, vp, flags);
    const DWORD saved = gw->getRndLimits();
    const bool twoPasses = IsTransparencyBlocking(vp) != FALSE;
    const bool decide = (flags & kWalkDecisions) || (vp->transparencyState & kPassAskDecisions);

    if (twoPasses) {
        // Without a decision neither pass bit is set. DrawNodeTree then sees no first pass and
        // leaves the nodes' existing marks alone.
        vp->transparencyState = (vp->transparencyState & ~kPassBits) | (decide ? kPassFirst : 0);
        gw->setTransparencyPass(kGWPassFirst);
        gw->setRndLimits(saved | kGWTransparencyFirstPass);
    } else {
        vp->transparencyState &= ~kPassBits;
        gw->setRndLimits(saved | kGWSinglePass);
    }

    int stop = 0;
    for (int pass = 0; pass < 2 && !stop; ++pass) {
        if (pass == 1) {
            // The second pass is dropped when the first one left no mark on this root, which
            // spares opaque scenes a whole extra walk.
            if (!twoPasses || !(m_flags & NODE_TRANSPARENCY_PASS)) {
                vp->transparencyState &= ~kPassSecondRunning;
                break;
            }
            vp->transparencyState = (vp->transparencyState & ~kPassFirst) | kPassSecond | kPassSecondRunning;
            gw->setTransparencyPass(kGWPassSecond);
            gw->setRndLimits(saved | kGWTransparencySecondPass);
        } else if (decide && twoPasses) {
            // The root's old mark must be settled before its children are walked, because they add
            // to it.
            DecideTransparency(this, t);
        } else {
            // Cleared even when the nodes keep their old marks: DrawRootChildren gathers the
            // root's mark again from the children during pass 0.
            m_flags &= ~NODE_TRANSPARENCY_PASS;
        }
        stop = DrawRootChildren(this, this, t, vp, flags, pass == 0);
        // Xref scenes hang on a RootNode; on any other node the cast gives null and the loop does
        // not run.
        auto* root = dynamic_cast<RootNode*>(this);
        for (int i = 0; root && i < root->xrefRoots.Count() && !stop; ++i) {
            RootNode* xref = root->xrefRoots[i];
            const DWORD xrefFlags = root->GetXRefSceneFlags(i);
            if (!xref || (xrefFlags & XREF_HIDDEN))
                continue;
            if (xrefFlags & XREF_AS_BOXES) {
                // The scope ends with this branch, so the box mode and the colour do not leak into
                // the next xref scene, even when the walk was stopped.
                XRefBoxesScope boxes(gw, xref->GetWireColour());
                stop = DrawRootChildren(this, xref, t, vp, flags, pass == 0);
            } else {
                stop = DrawRootChildren(this, xref, t, vp, flags, pass == 0);
            }
        }
    }

    // Reached after a stopped walk too, so the window does not stay in a transparency pass and the
    // viewport keeps no pass bits.
    if (twoPasses) {
        gw->setTransparencyPass(kGWPassNone);
        vp->transparencyState = (vp->transparencyState & ~(kPassBits | kPassAskDecisions)) |
                                ((flags & kWalkKeepAsk) ? 0 : kPassAskDecisions);
    }
    gw->setRndLimits(saved);
    return stop;
}

// Whether a node is left out of this pass: a marked node waits for the
// second pass; a foreground walk (flags 2) leaves nodes drawn into the
// background to the background walk, and in a single pass transparent
// ones too.  Nothing is left out of the second pass.
static bool IsDeferred(BaseNode* node, bool twoPasses, int state, int flags)
{
    // The tests run from strongest to weakest: the second pass defers nothing, a mark defers in
    // any other two-pass walk, and the rest concerns foreground walks alone.
    if (state & kPassSecond)
        return false;
    const DWORD a = node->m_flags;
    if (twoPasses && (a & NODE_TRANSPARENCY_PASS))
        return true;
    if (!(flags & kWalkForeground))
        return false;
    if (twoPasses)
        return (a & NODE_IN_BACKGROUND) != 0;
    return (a & (NODE_TRANSPARENCY_PASS | NODE_IN_BACKGROUND)) != 0;
}

int BaseNode::DrawNodeTree(TimeValue t, Viewport* vp, int flags)
{
    if (!vp || !vp->gw)
        return 0;
    GraphicsWindow* gw = vp->gw;
    // A two-pass viewport whose first pass makes no decisions keeps the
    // marks of the last one.
    const bool twoPasses = IsTransparencyBlocking(vp) != FALSE;
    // Pass state is read from the viewport, where DrawSceneTree put it; the walk flags do not say
    // which pass is running.
    const int state = vp->transparencyState;
    const bool firstPass = (state & kPassFirst) != 0;
    const bool secondPass = (state & kPassSecond) != 0;
    // Returning without visiting the children relies on marks travelling upwards: a marked
    // descendant has marked its ancestors in the earlier pass, so an unmarked node has nothing
    // below it to draw.
    if (secondPass && !(m_flags & NODE_TRANSPARENCY_PASS))
        return 0;
    if (firstPass)
        DecideTransparency(this, t);
    else if (!twoPasses)
        m_flags &= ~NODE_TRANSPARENCY_PASS;

    // Evaluation comes before the children and before the screen rectangle is taken, as both use
    // the node's state at t.
    EvalNodeForDisplay(t);
    // Checked once per node, so a long redraw can be broken off between nodes; the 1 unwinds the
    // recursion up to DrawSceneTree.
    if (ViewportCheckForInterrupt(vp)) {
        AbortViewportRedraw(vp);
        return 1;
    }
    // The children are walked before the hidden and empty-rectangle tests, so a hidden parent does
    // not take its children off the screen.
    for (int i = 0; i < m_children.Count(); ++i) {
        BaseNode* child = m_children[i];
        if (child->DrawNodeTree(t, vp, flags))
            return 1;
        // Passes a child's mark up so that the second pass can find its way down to it. An opaque
        // parent of a transparent child ends up marked as well.
        if (twoPasses && !secondPass && (child->m_flags & NODE_TRANSPARENCY_PASS))
            m_flags |= NODE_TRANSPARENCY_PASS;
    }

    if (IsDeferred(this, twoPasses, state, flags) && !gw->querySupport(kZBufferedCapability))
        return 0;
    if (IsSceneRoot() || (s_pickFrozenOnly && !IsNodeFrozen()))
        return 0;
    const int mask = vp->maskBit;
    if (HiddenInWalk(this, t)) {
        // A hidden node has nothing to redraw in this viewport, so its pending bits are dropped
        // rather than kept for later walks.
        ClearRedrawBits(mask);
        return 0;
    }
    Box2 rect;
    GetNodeScreenRectIn(t, vp, &rect);
    if (rect.IsEmpty())
        return 0;

    RenderFlagsGuard guard(gw);
    const bool selected = IsSelectedNode() != FALSE;
    DWORD limits = guard.Saved();
    if (selected && vp->showSelection) {
        // Must come before NeedsRedraw is read below: while the viewport shows selection, it marks
        // a selected node as needing a redraw in this very walk.
        MarkNodeForRedraw(mask);
        // An xref scene drawn as boxes keeps its boxes when selected.
        limits = GetViewportSelectionRenderFlags(vp) | kSelectedRenderExtra | (limits & kGWBoxMode);
    }
    gw->setRndLimits(NodeRenderFlags(this, limits));
    // Viewports without a valid panel slot store nothing; the range test keeps the index within
    // the node's array of rectangles.
    if (vp->panelSlot >= 0 && vp->panelSlot < kNodeViewSlots)
        m_viewRects[vp->panelSlot] = rect;

    Scene* scene = GetScene();
    if ((flags & (kWalkAll | kWalkForeground)) && !selected && scene && (scene->displayWord & kSceneSelectedOnly))
        return 0;
    const bool needs = NeedsRedraw(mask) != 0;
    bool draw = false;
    bool lastCase = false;
    if (flags & kWalkAll) {
        draw = true;
    } else {
        const bool foreground = (m_flags & NODE_FOREGROUND) != 0;
        // The foreground and background walks split the nodes between them by one bit, so a node
        // is wanted by exactly one of the two.
        const bool wanted = (flags & kWalkForeground) ? foreground : !foreground;
        RECT damageRect;
        Box2 damage;
        // Without a damage rectangle the box stays as constructed and meets nothing, which leaves
        // the node's own redraw bits to decide.
        if (GetViewportDamageRect(vp, &damageRect))
            damage = damageRect;
        const bool meets = Intersects(rect, damage);
        draw = wanted && (needs || meets);
        lastCase = !(flags & kWalkForeground);
    }
    if (!draw)
        return 0;
    // The node's rectangle joins the damage before it draws, so nodes visited later that overlap
    // it are found by the intersection test and drawn too.
    if (needs)
        AddViewportDamageRect(vp, &rect);
    // The node draws whole, wherever the damage lies: all of it reaches the
    // screen, or a part outside the damage (its new place after a move or
    // an undo) would not show.
    gw->enlargeUpdateRect(&rect);

    int displayFlags = (selected && GetPanelTaskId() == kNodeDisplayModifyTaskId) ? kDisplayModifyTask : 0;
    // Tells the display operation that a background walk draws this node merely because damage
    // touched it, not because the node itself had changed.
    if (lastCase && !needs)
        displayFlags |= kDisplayNotNeeded;
    // A nonzero answer stops the walk and leaves the redraw bits set, so the node is still due in
    // the next redraw.
    if (NodeDisplay(t, ViewExpOfViewport(vp), displayFlags))
        return 1;
    // Invalidating makes the node due again next time; in the other case the draw has satisfied
    // the request and the bits are cleared.
    if ((flags & (kWalkAll | kWalkForeground)) && (flags & kWalkDamageAgain))
        InvalidateNodeRect(t, TRUE, mask);
    else
        ClearRedrawBits(mask);
    return 0;
}

// ---------------------------------------------------------------- hit testing

int BaseNode::HitTestNodeTree(TimeValue t, int type, int crossing, int flags, HitRegion* region, Viewport* vp,
                              void* nodeFilter)
{
    if (!vp || !vp->gw || !region)
        return 0;
    // The target of the node the viewport looks through is left out along with its whole subtree,
    // since this returns before the child loop.
    if (IsLookatTarget() && vp->viewNode && GetLookatOwner() == vp->viewNode)
        return 0;
    GraphicsWindow* gw = vp->gw;
    RenderFlagsGuard guard(gw);
    gw->setRndLimits(NodeRenderFlags(this, guard.Saved()));
    EvalNodeForDisplay(t);

    auto* filter = static_cast<HitNodeFilter*>(nodeFilter);
    // A failed test skips this node alone; its children are still tested below.
    if (!IsSceneRoot() && IsNodePickable(this, static_cast<DWORD>(flags)) && (!filter || filter->AcceptsNode(this))) {
        Box2 rect;
        GetNodeScreenRectIn(t, vp, &rect);
        rect = Grown(rect, kHitRectMargin);
        // Link lines can reach beyond the object's own rectangle. All eight corners of their box
        // are projected and added, or a click on a link would be turned away before LinkHitTest is
        // asked.
        if (ShowsLinks()) {
            Box3 links;
            AddLinkBox(this, t, links, ViewExpOfViewport(vp));
            if (!links.IsEmpty()) {
                // The identity transform makes the window project the corners as they stand,
                // without the transform of whatever was drawn or tested before.
                gw->setTransform(Matrix3());
                for (int i = 0; i < 8; ++i) {
                    Point3 corner = links[i];
                    IPoint3 s;
                    gw->hTransPoint(&corner, &s);
                    rect += IPoint2(s.x, s.y);
                }
            }
        }
        const bool selected = IsSelectedNode() != FALSE;
        const bool stateOk = !((flags & kHitSelectedOnly) && !selected) && !((flags & kHitUnselectedOnly) && selected);
        ViewExp* vpt = ViewExpOfViewport(vp);
        RegionPoints points = PointsOfRegion(*region);
        bool test = false;
        switch (type) {
        case kHitRegionPoint:
            test = StrictlyInside(rect, region->point);
            break;
        case kHitRegionFence:
            test = Intersects(FenceBounds(*region), rect);
            break;
        case kHitRegionRect:
        case kHitRegionCircle: {
            // A node wholly inside the region's inner box is hit without
            // asking its object; one that only meets the outer box is asked.
            Box2 outer;
            Box2 inner;
            if (type == kHitRegionRect) {
                outer = region->rect;
                inner = outer;
            } else {
                outer = SquareAround(region->center, region->radius);
                // The shortcut below needs this square to lie within the circle: for a radius of
                // 100 its half side may be at most 70, as the corner is then about 99 from the
                // centre.
                inner = SquareAround(region->center, CircleInnerHalfSide(region->radius));
            }
            if (!Intersects(outer, rect))
                break;
            // A node in the wrong selection state does not take the shortcut; it goes on to
            // NodeHitTest, which refuses it by the same rule.
            if (WhollyInside(rect, inner) && stateOk) {
                LogViewExpNodeHit(vpt, this, 0);
                if (flags & kHitAbortOnHit)
                    return 1;
                // Leaves the switch with test still false, so the logged node is not tested again,
                // and the walk goes on to its children.
                break;
            }
            test = true;
            break;
        }
        default:
            break;
        }
        // NodeHitTest answers 1 just when the search should stop, not for every hit; the hits
        // themselves are in the view's log.
        if (test && NodeHitTest(t, vpt, type, crossing, flags, points.list))
            return 1;
    }
    for (int i = 0; i < m_children.Count(); ++i)
        if (m_children[i]->HitTestNodeTree(t, type, crossing, flags, region, vp, nodeFilter))
            return 1;
    return 0;
}

int BaseNode::NodeHitTest(TimeValue t, ViewExp* vpt, int type, int crossing, int flags, const IPoint2* p)
{
    if (!vpt)
        return 0;
    // Manipulators are tested instead of the object, before any selection or object check, so a
    // node without an object can still answer.
    if (flags & kHitManipulatorsOnly)
        return (ManipulatorsHitTest(this, t, type, crossing, flags, p, vpt) && (flags & kHitAbortOnHit)) ? 1 : 0;
    GraphicsWindow* gw = vpt->getGW();
    Viewport* vp = ViewportOfViewExp(vpt);
    // Removes box mode the window may have picked up from the caller; it is added again below from
    // the node's own setting. HitTestNodeTree's guard restores the limits afterwards.
    if (gw)
        gw->setRndLimits(gw->getRndLimits() & ~kGWBoxMode);
    // Uses the cached world state, which HitTestNodeTree has refreshed for t before calling.
    Object* obj = m_worldState.obj;
    if (!obj || CameraRefUsesNode(vp, this))
        return 0;
    const bool selected = IsSelectedNode() != FALSE;
    if (((flags & kHitSelectedOnly) && !selected) || ((flags & kHitUnselectedOnly) && selected))
        return 0;

    const DWORD box = GetDisplayAsBox() ? static_cast<DWORD>(kGWBoxMode) : 0;
    // Includes the window test, so the code that puts the limits back at the end can use the
    // window without checking again.
    const bool restore = (flags & kHitSelectionBoxes) && selected && gw;
    const DWORD saved = gw ? gw->getRndLimits() : 0;
    // Without the selection-box flag the node's own box setting applies. With it, a selected node
    // gets the special limits, while an unselected one is tested with the limits as they are.
    if (gw && !(flags & kHitSelectionBoxes)) {
        if (flags & kHitBoxMode)
            gw->setRndLimits(((saved | box) & ~kGWWireframe) | kHitBoxRender);
        else
            gw->setRndLimits(saved | box);
    } else if (restore) {
        gw->setRndLimits(((saved | box) & ~kGWWireframe) | kHitSelectedRender);
    }

    Scene* scene = GetScene();
    NodeDisplayCallback* callback = scene ? scene->GetNodeDisplayCallback() : nullptr;
    BOOL hit = FALSE;
    // Three things silence the object's own test: links drawn in its place, a callback that claims
    // the node, or a closed group head. The fallbacks below still get their turn.
    if (!GetLinkReplacesObject() && !(callback && callback->ClaimsNodeHitTest(t, this)) && !IsClosedGroupHead(this)) {
        m_flags2 &= ~NODE2_RENDER19;
        m_flags |= NODE_OBJECT_CALL;
        hit = obj->HitTest(t, this, type, crossing, flags, const_cast<IPoint2*>(p), vpt) != 0;
        m_flags &= ~NODE_OBJECT_CALL;
    }
    // The fallbacks run in order, callback, links, pivot axes, and each is asked when nothing
    // before it hit. A node is thus logged at most once per call.
    if (!hit && callback)
        hit =
            callback->HitTestNodePart(t, this, type, crossing, flags, const_cast<IPoint2*>(p), vpt, obj) ? TRUE : FALSE;
    if (!hit && ShowsLinks())
        hit = LinkHitTest(this, t, type, crossing, flags, p, vpt);
    if (!hit)
        hit = HitTestPivotAxes(this, t, vpt, type, crossing, p) != 0;
    int answer = 0;
    if (hit) {
        LogViewExpNodeHit(vpt, this, gw ? gw->getHitDistance() : 0);
        // A hit without the abort flag still answers 0, which lets the walk collect further nodes.
        answer = (flags & kHitAbortOnHit) ? 1 : 0;
    }
    if (restore)
        gw->setRndLimits(saved);
    return answer;
}

// ---------------------------------------------------------------- snapping

void BaseNode::SnapNodeTree(TimeValue t, Viewport* vp, const IPoint2* p, void* snapInfo)
{
    constexpr DWORD kSnapSkipSelected = 0x2;
    constexpr DWORD kSnapSkipUnselected = 0x4;
    constexpr DWORD kSnapToFrozen = 0x8000;
    if (!vp || !vp->gw || !p)
        return;
    RenderFlagsGuard guard(vp->gw);
    vp->gw->setRndLimits(NodeRenderFlags(this, guard.Saved()));
    EvalNodeForDisplay(t);
    auto* info = static_cast<SnapInfo*>(snapInfo);
    // Without snap info no skip flags apply, and the rectangle below is not enlarged.
    const DWORD snapFlags = info ? info->flags : 0;
    const bool selected = IsSelectedNode() != FALSE;
    Scene* scene = GetScene();
    OsnapManager* manager = scene ? scene->osnapManager : nullptr;
    // Selected nodes are skipped on request just at sub-object level 0; at a deeper level they
    // stay available to snap to. Frozen nodes need the snap manager's flag, so without a manager
    // they are skipped.
    bool skip = IsSceneRoot() || IsNodeHidden(static_cast<DWORD>(SceneHideFlags())) ||
                (selected && (snapFlags & kSnapSkipSelected) && GetModifyPanelSubObjectLevel() == 0) ||
                (!selected && (snapFlags & kSnapSkipUnselected)) || HiddenInWalk(this, t) ||
                (IsNodeFrozen() && !(manager && manager->TestAFlag(kSnapToFrozen)));
    if (!skip) {
        Box2 rect;
        GetNodeScreenRectIn(t, vp, &rect);
        POINT point{p->x, p->y};
        // The snap strength widens the target: a rectangle from 100 to 200 with strength 10
        // accepts x from 91 to 209, as the edges themselves do not count.
        if (StrictlyInside(Grown(rect, info ? info->strength : 0), point))
            NodeSnap(t, ViewExpOfViewport(vp), snapInfo, p);
    }
    // Runs for skipped nodes too, so a hidden or frozen parent does not keep its children from
    // being snapped to.
    for (int i = 0; i < m_children.Count(); ++i)
        m_children[i]->SnapNodeTree(t, vp, p, snapInfo);
}

void BaseNode::NodeSnap(TimeValue t, ViewExp*, void*, const IPoint2*)
{
    // The root and hidden tests are repeated here for calls that do not come through SnapNodeTree.
    // The object is read from the cached state, so the node must have been evaluated first.
    if (IsSceneRoot() || IsNodeHidden(static_cast<DWORD>(SceneHideFlags())) || !m_worldState.obj)
        return;
    Scene* scene = GetScene();
    OsnapManager* manager = scene ? scene->osnapManager : nullptr;
    if (!manager || !manager->getactive())
        return;
    // The flag is set around the manager's call alone, as NodeHitTest does around the object's hit
    // test.
    m_flags |= NODE_OBJECT_CALL;
    manager->Snap(this, t);
    m_flags &= ~NODE_OBJECT_CALL;
}
