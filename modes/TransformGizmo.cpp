/*
 * Computes the axis systems in which the selection is transformed and shows them in the viewports
 * as a gizmo with pickable handles. The axes are cached, either as one common matrix or as a table
 * per selected node, and are built only when drawing, hit testing or a transform asks for them.
 * GizmoRebuild marks both caches stale and requests a redraw; notifications from the referenced
 * selection and nodes lead to it. A press on an axis or plane handle sets or pushes a constraint
 * and switches object snaps off, and RestoreSnapState has to follow to give that state back.
 */
#include <modes/TransformGizmo.h>

#include <modes/HomeGrid.h>
#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/TransformTypeIn.h>
#include <modes/WorldAxisTripod.h>
#include <modes/XformState.h>

#include <scene/AxisTripod.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/SubObjectAxisCallback.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/OsnapManager.h>
#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <tessal/Box3.h>

#include <algorithm>

namespace {

// Where the screen system puts its origin in a perspective view: this far
// in front of the eye, on the view axis.
constexpr float kScreenOriginDepth = -100.0f;
constexpr BYTE kAllRedrawBits = 0xFF;

TimeValue Now()
{
    return GetTimeAndPlayback().GetTime();
}

int SubObjectLevel()
{
    return TaskGetSubObjectLevel();
}

INode* SelectedNode(int i)
{
    return NodeSelGetNode(GetSelectionSet(), i);
}

// The orientation (and origin) a reference system gives before the centre
// is applied; parent and local depend on the node and are handled by the
// node tables.
Matrix3 CoordSysAxis(int coordSys)
{
    // The world system, and the screen system without an active viewport, return this matrix as
    // constructed.
    Matrix3 axis;
    switch (coordSys) {
    case kRefCoordScreen:
        if (Viewport* vp = GetAppActiveViewport())
            axis = vp->viewToWorld;
        break;
    case kRefCoordWorld:
        break;
    case kRefCoordGrid:
        GetActiveConstructionTM(axis);
        break;
    default:
        GetRefCoordSysTM(coordSys, axis);
        break;
    }
    return axis;
}

Point3 MeanOf(const std::vector<Point3>& points)
{
    Point3 sum(0.0f, 0.0f, 0.0f);
    for (const Point3& p : points)
        sum += p;
    // An empty list gives the zero point instead of a division by zero.
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

class DamageLastRect : public LayoutViewportCallback {
  public:
    explicit DamageLastRect(const RECT* rects) : m_rects(rects) {}
    int Proc(Viewport* vp) override
    {
        const int slot = vp->GetViewportPanelIndex();
        // The rectangles are indexed by panel slot; Draw applies the same bounds when it stores
        // them, so other viewports have none to damage.
        if (slot >= 0 && slot < kGizmoPanelSlots)
            AddViewportDamageRect(vp, &m_rects[slot]);
        return 1;
    }

  private:
    const RECT* m_rects;
};

} // namespace

TransformGizmo& GetTransformGizmo()
{
    static TransformGizmo s_gizmo;
    return s_gizmo;
}

TransformGizmo::TransformGizmo() = default;

TransformGizmo::~TransformGizmo() = default;

int TransformGizmo::SelectionCount() const
{
    return NodeSelGetCount(GetSelectionSet());
}

// ---- the transform-axis cache ----

int TransformGizmo::GizmoRebuild()
{
    // While suspended the caches stay as they are, and the caller gets the lock value instead of
    // the selection count.
    if (m_suspended)
        return m_suspended;
    // Set for the length of the call, so that a nested rebuild or axis build returns at once
    // instead of working on half-reset caches.
    m_suspended = 1;
    // When both caches are already stale, nothing was built since the last rebuild, and that one
    // has damaged these rectangles.
    if (m_commonValid || m_nodeAxesValid)
        DamageLastRects();
    m_commonValid = 0;
    m_nodeAxesValid = 0;
    DisplayCallbackMarkRedraw(kAllRedrawBits);
    const int count = SelectionCount();
    // Only a first answer from the selection count; GizmoBuildCommonAxis can still clear it when
    // no sub-object centre is found.
    m_shown = count > 0 ? 1 : 0;
    m_suspended = 0;
    return count;
}

void TransformGizmo::DamageLastRects()
{
    DamageLastRect damage(m_lastRects);
    EnumLayoutViewports(&damage);
}

int TransformGizmo::GizmoSuspendRebuild(int lock)
{
    // The axes in use are built before the lock goes on, because the builders do nothing while
    // m_suspended is set. With lock = 1 a drag therefore keeps the axes it started with; with lock
    // = 0 the rebuild below drops them.
    if (GetXformState().UsesCommonCenter())
        GizmoBuildCommonAxis();
    else
        GizmoBuildNodeAxes();
    m_suspended = lock;
    if (!lock) {
        GizmoRebuild();
        MarkTypeInForRefresh();
    }
    return lock;
}

void TransformGizmo::GizmoBuildNodeAxes()
{
    const int count = SelectionCount();
    // A changed selection count makes the tables stale even without a notification. While
    // suspended the old tables still remain, as the next test returns before they are cleared.
    if (static_cast<int>(m_nodeAxes.size()) != count)
        m_nodeAxesValid = 0;
    if (m_nodeAxesValid || m_suspended)
        return;
    m_nodeAxes.clear();
    // Every selected node gets a table at its selection index, which is how the lookups address
    // it; a null node leaves its table empty.
    m_nodeAxes.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        BuildNodeTable(i, m_nodeAxes[static_cast<size_t>(i)]);
    m_nodeAxesValid = 1;
}

// Fills the table of selected node i: first the orientation from the reference system, then the
// origin from the centre type. A whole node yields one entry with key 0, while sub-object levels
// can yield one entry per element, keyed by the element's id.
void TransformGizmo::BuildNodeTable(int i, std::vector<TransformAxisEntry>& table)
{
    INode* node = SelectedNode(i);
    if (!node)
        return;
    const XformState& state = GetXformState();
    const int coordSys = state.GetRefCoordSys(1);
    const int centre = state.GetCenterType();
    const bool subObject = SubObjectLevel() > 0;
    const TimeValue t = Now();
    // Only the pivot centre asks for the elements one by one; the other centre types collect
    // common values.
    const int kind = centre == kCenterPivot ? SubObjectAxisCallback::kPerElement : SubObjectAxisCallback::kCommon;

    Matrix3 m;
    if (coordSys == kRefCoordParent) {
        INode* parent = node->GetParentNode();
        // At sub-object level the node itself acts as the parent of its elements. A node without a
        // parent node keeps the matrix as constructed.
        if (subObject)
            m = node->GetNodeTMCached(t);
        else if (parent)
            m = parent->GetNodeTMCached(t);
    } else if (coordSys == kRefCoordLocal) {
        if (subObject) {
            SubObjectAxisCallback transforms(kind);
            TaskGetSubObjectTMs(i, &transforms);
            // Each element brings its own origin along with its orientation, so this branch
            // returns before the centre type is applied.
            for (size_t e = 0; e < transforms.tms.size(); ++e) {
                TransformAxisEntry entry{transforms.tms[e], transforms.ids[e]};
                entry.tm.NoScale();
                table.push_back(entry);
            }
            return;
        }
        m = node->GetNodeTMCached(t);
    } else {
        m = CoordSysAxis(coordSys);
    }

    // Any centre type other than these two keeps the origin that came with the reference system.
    if (centre == kCenterSelection) {
        if (subObject) {
            SubObjectAxisCallback centres(kind);
            TaskGetSubObjectCenters(i, &centres);
            m.SetTrans(MeanOf(centres.centres));
        } else {
            Box3 box;
            node->GetWorldBoundBox(t, box);
            // The middle of the world bounding box: corners (0, 0, 0) and (10, 4, 2) give (5, 2,
            // 1).
            m.SetTrans((box.pmin + box.pmax) * 0.5f);
        }
    } else if (centre == kCenterPivot) {
        if (subObject) {
            SubObjectAxisCallback centres(kind);
            TaskGetSubObjectCenters(i, &centres);
            // All elements share the orientation m and differ only in origin and key. No centres
            // means an empty table, for which GizmoGetNodeTM has a fallback.
            for (size_t e = 0; e < centres.centres.size(); ++e) {
                TransformAxisEntry entry{m, centres.ids[e]};
                entry.tm.SetTrans(centres.centres[e]);
                entry.tm.NoScale();
                table.push_back(entry);
            }
            return;
        }
        m.SetTrans(node->GetNodeTMCached(t).GetTrans());
    }
    // Scale is removed so that the axes give directions and an origin only.
    m.NoScale();
    table.push_back({m, 0});
}

void TransformGizmo::GizmoBuildCommonAxis()
{
    if (m_commonValid || m_suspended)
        return;
    const XformState& state = GetXformState();
    const int coordSys = state.GetRefCoordSys(1);
    const TimeValue t = Now();
    Viewport* vp = GetAppActiveViewport();
    Matrix3 axis = CoordSysAxis(coordSys);
    if (coordSys == kRefCoordScreen && vp) {
        // A perspective camera that aims at a target turns about it;
        // another perspective view about a point before the eye.
        INode* camera = vp->IsPerspective() ? GetViewportCameraNode(vp) : nullptr;
        INode* target = camera ? camera->GetTarget() : nullptr;
        if (target) {
            axis.SetTrans(target->GetNodeTM(t).GetTrans());
        } else {
            // The depth is in view space: (0, 0, -100) is carried through the axis into a world
            // point, while depth 0 gives back the axis's own origin.
            const float depth = vp->IsPerspective() ? kScreenOriginDepth : 0.0f;
            axis.SetTrans(axis.PointTransform(Point3(0.0f, 0.0f, depth)));
        }
    }
    // Replaces any origin set above, including that of the screen system; the orientation stays.
    if (state.GetCenterType() == kCenterSelection) {
        if (SubObjectLevel() > 0) {
            Point3 sum(0.0f, 0.0f, 0.0f);
            int counted = 0;
            const int count = SelectionCount();
            for (int i = 0; i < count; ++i) {
                SubObjectAxisCallback centres(SubObjectAxisCallback::kCommon);
                TaskGetSubObjectCenters(i, &centres);
                if (centres.centres.empty())
                    continue;
                // Averages the nodes' means, so a node counts once however many centres it has.
                // With centres at x = 0 and 10 on one node and 20 on another, the result is (5 +
                // 20) / 2 = 12.5, not 10.
                sum += MeanOf(centres.centres);
                ++counted;
            }
            if (counted)
                axis.SetTrans(sum / static_cast<float>(counted));
            else
                m_shown = 0; // nothing to transform
        } else {
            Point3 centre;
            GetSelectionCenter(t, vp ? ViewExpOfViewport(vp) : nullptr, centre, 0);
            axis.SetTrans(centre);
        }
    }
    m_commonAxis = axis;
    m_commonValid = 1;
}

// Returns the axis system for one selected node and one element key. The search falls back in
// steps: the entry with that key, then the node's first entry, then the common axis. With entries
// keyed 3 and 5, key 7 gets the entry of 3.
Matrix3 TransformGizmo::GizmoGetNodeTM(int node, int key, int* pivotFlag)
{
    const XformState& state = GetXformState();
    if (state.UsesCommonCenter()) {
        GizmoBuildCommonAxis();
        if (pivotFlag)
            *pivotFlag = 0;
        return m_commonAxis;
    }
    GizmoBuildNodeAxes();
    if (pivotFlag) {
        // The flag tells the caller that each node or element turns about its own origin: with the
        // pivot centre, or with the local system when the centre comes from the coordinate system.
        const int centre = state.GetCenterType();
        *pivotFlag = centre == kCenterPivot || (state.GetRefCoordSys(0) == kRefCoordLocal && centre == kCenterCoordSys);
    }
    const bool inRange = node >= 0 && node < static_cast<int>(m_nodeAxes.size());
    DbgAssert(inRange);
    if (inRange) {
        const std::vector<TransformAxisEntry>& table = m_nodeAxes[static_cast<size_t>(node)];
        for (const TransformAxisEntry& entry : table)
            if (entry.key == key)
                return entry.tm;
        if (!table.empty())
            return table.front().tm;
    }
    // Reached for an index out of range or for an empty table.
    GizmoBuildCommonAxis();
    return m_commonAxis;
}

int TransformGizmo::CountTransformAxes()
{
    if (GetXformState().UsesCommonCenter())
        return 1;
    GizmoBuildNodeAxes();
    int total = 0;
    for (const auto& table : m_nodeAxes)
        total += static_cast<int>(table.size());
    return total;
}

// Treats the node tables as one continuous list, in the order and number that CountTransformAxes
// reports. With tables of 2 and 3 entries, index 3 becomes 1 after the first table and picks the
// second entry of the second.
void TransformGizmo::GetTransformAxisByIndex(Matrix3& tm, int index)
{
    if (GetXformState().UsesCommonCenter()) {
        GizmoBuildCommonAxis();
        tm = m_commonAxis;
        return;
    }
    GizmoBuildNodeAxes();
    for (const auto& table : m_nodeAxes) {
        if (index >= 0 && index < static_cast<int>(table.size())) {
            tm = table[static_cast<size_t>(index)].tm;
            return;
        }
        index -= static_cast<int>(table.size());
    }
    // An index below zero or past the last entry ends here with the identity.
    tm.IdentityMatrix();
}

int TransformGizmo::GetTransformAxisKind()
{
    return GetXformState().UsesCommonCenter() ? 1 : 2;
}

void TransformGizmo::RefreshViewDependentAxes()
{
    // The earlier state is tested as well, so that leaving a view-dependent system causes one last
    // rebuild and the old axes do not linger.
    const bool now = GetXformState().IsViewDependentCoordSys();
    if (now || m_wasViewDependent)
        GizmoRebuild();
    m_wasViewDependent = now;
}

// ---- references ----

int TransformGizmo::NumRefs()
{
    // Slot 0 is the selection set and the nodes follow from slot 1, so node slot i lives at
    // m_nodeRefs[i - 1].
    return static_cast<int>(m_nodeRefs.size()) + 1;
}

RefTargetHandle TransformGizmo::GetReference(int i)
{
    if (i == 0)
        return m_selection;
    if (i > 0 && i <= static_cast<int>(m_nodeRefs.size()))
        return m_nodeRefs[static_cast<size_t>(i - 1)];
    return nullptr;
}

void TransformGizmo::SetReference(int i, RefTargetHandle target)
{
    if (i == 0) {
        m_selection = target;
        return;
    }
    // The list grows only at the first free slot: with two nodes that is index 3. Setting null on
    // an existing slot leaves a gap and does not shorten the list, so callers that delete
    // references have to close it.
    if (i == static_cast<int>(m_nodeRefs.size()) + 1 && target)
        m_nodeRefs.push_back(dynamic_cast<INode*>(target));
    else if (i > 0 && i <= static_cast<int>(m_nodeRefs.size()))
        m_nodeRefs[static_cast<size_t>(i - 1)] = dynamic_cast<INode*>(target);
}

RefResult TransformGizmo::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    switch (message) {
    case REFMSG_TARGET_DELETED:
        if (target && target != m_selection) {
            // Drop the node's references through the core, then close the
            // gaps, so the later slots stay in selection order.
            for (int i = NumRefs() - 1; i >= 1; --i)
                if (GetReference(i) == target)
                    DeleteReference(i);
            m_nodeRefs.erase(std::remove(m_nodeRefs.begin(), m_nodeRefs.end(), nullptr), m_nodeRefs.end());
        }
        GizmoRebuild();
        break;
    case REFMSG_CHANGE:
        // From the selection: its contents changed.
        if (target && target == m_selection)
            BuildNodeReferences();
        // Needed for a change in a node too, as its axes may have moved although the set of
        // references stays the same.
        GizmoRebuild();
        break;
    case REFMSG_NODE_TRANSFORM:
        GizmoRebuild();
        break;
    default:
        break;
    }
    return REF_SUCCEED;
}

SClass_ID TransformGizmo::SuperClassID()
{
    return REF_MAKER_CLASS_ID;
}

void TransformGizmo::GetClassName(CStr& name)
{
    name = "TransformGizmo";
}

void TransformGizmo::ConnectToSelection()
{
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    BuildNodeReferences();
}

void TransformGizmo::BuildNodeReferences()
{
    // Keeps these reference changes out of the undo record; the list merely mirrors the selection.
    theHold.Suspend();
    for (int i = NumRefs() - 1; i >= 1; --i)
        DeleteReference(i);
    // The deleted references leave null slots behind. Clearing them lets the new ones start at
    // slot 1 again.
    m_nodeRefs.clear();
    const int count = SelectionCount();
    for (int j = 0; j < count; ++j) {
        INode* node = SelectedNode(j);
        if (auto* target = dynamic_cast<ReferenceTarget*>(node))
            MakeRefByID(FOREVER, -1, target);
    }
    theHold.Resume();
}

void TransformGizmo::Disconnect()
{
    // The references go first, while the slots still tell which targets are held; afterwards the
    // slots are emptied.
    DeleteAllRefsFromMe();
    m_nodeRefs.clear();
    m_selection = nullptr;
}

void TransformGizmo::ResetForTest()
{
    Disconnect();
    // Marked valid, the identity below stands as the common axis until a GizmoRebuild. The node
    // tables are built anew as soon as the selection count differs from their size of zero.
    m_commonValid = 1;
    m_nodeAxesValid = 1;
    m_shown = 1;
    m_alwaysSet = 1;
    m_hidden = 0;
    m_suspended = 0;
    for (RECT& rect : m_lastRects)
        SetRectEmpty(&rect);
    m_commonAxis.IdentityMatrix();
    m_nodeAxes.clear();
    m_wasViewDependent = false;
}

// ---- display ----

namespace {

// Highlight bits of the tripod drawer: X, Y, Z.
constexpr DWORD kHighlightX = 0x1;
constexpr DWORD kHighlightY = 0x2;
constexpr DWORD kHighlightZ = 0x4;
constexpr DWORD kHighlightAll = kHighlightX | kHighlightY | kHighlightZ;
constexpr DWORD kGizmoStyle = 0x400;
constexpr DWORD kPartCentre = 0x4000;
// The union of the seven part bits in kCandidatePart, 0x800 up to 0x20000.
constexpr DWORD kAllParts = 0x3F800;
// The part bit of each hit-test candidate, the centre handle first.
constexpr DWORD kCandidatePart[kGizmoCandidates] = {kPartCentre, 0x800, 0x1000, 0x2000, 0x8000, 0x10000, 0x20000};
// The highlight bits of each highlighted handle (none, X, Y, Z, XY, YZ, ZX).
constexpr DWORD kHandleHighlight[kGizmoCandidates] = {0,
                                                      kHighlightX,
                                                      kHighlightY,
                                                      kHighlightZ,
                                                      kHighlightX | kHighlightY,
                                                      kHighlightY | kHighlightZ,
                                                      kHighlightX | kHighlightZ};
// What a press on each candidate constrains to (the push codes for planes
// YZ and ZX).
constexpr int kCandidateConstraint[kGizmoCandidates] = {
    0, kAxisButtonX, kAxisButtonY, kAxisButtonZ, kAxisButtonPlane, kPushedPlaneYZ, kPushedPlaneZX};
// Zero marks a candidate that is not a plane; PressHandle relies on that to choose between an axis
// and a plane constraint.
constexpr int kCandidatePlaneType[kGizmoCandidates] = {0, 0, 0, 0, kPlaneXY, kPlaneYZ, kPlaneZX};

// Hit-test flags of the selection processor: a hover and a press.
constexpr int kHitHover = 0x40;
constexpr int kHitPress = 0x80;
constexpr int kPickEpsilon = 4;
constexpr DWORD kRndZBuffer = 0x2;
constexpr float kMissedDistance = 1e30f;
constexpr int kSnapToggleButton = 40072;

const char kPreferenceSection[] = "Performance";
constexpr int kTransformGizmoConfigWriteType = 1;

// The transform cursors: select, the transform modes, link and bind.
constexpr int kTransformCursorIds[] = {121, 137, 138, 307, 140, 306, 141, 147, 1050, 1051, 1052, 1053, 388};
constexpr int kTransformCursorCount = sizeof(kTransformCursorIds) / sizeof(kTransformCursorIds[0]);
// Filled by Init in the order of kTransformCursorIds; null until then.
HCURSOR s_transformCursors[kTransformCursorCount] = {};

// Class of the mode on top of the command mode stack, or 0 when the stack has none.
int TransformGizmoCurrentModeClass()
{
    CommandMode* top = GetCommandModeStack().GetTop();
    return top ? top->Class() : 0;
}

bool ModeSupportsGizmo()
{
    CommandMode* top = GetCommandModeStack().GetTop();
    if (!top)
        return false;
    int points = 0;
    MouseCallBack* proc = top->MouseProc(&points);
    return proc && proc->SupportTransformGizmo();
}

void WritePreference(const char* key, int value)
{
    ConfigManager* config = getCfgMgr();
    // The section is selected before every write, because putInt is given only a key.
    config->setSection(kPreferenceSection);
    config->putInt(key, value, kTransformGizmoConfigWriteType);
}

} // namespace

// Returns the hit candidate with the smallest distance, or -1 when none was hit. The comparison is
// strict, so on equal distances the lower index wins: a centre handle and an X axis both at
// distance 5 give the centre.
int GizmoPickWinner(const bool hit[kGizmoCandidates], const float distance[kGizmoCandidates])
{
    int winner = -1;
    for (int c = 0; c < kGizmoCandidates; ++c)
        if (hit[c] && (winner < 0 || distance[c] < distance[winner]))
            winner = c;
    return winner;
}

template <typename DrawAxis> void TransformGizmo::ForEachShownAxis(DrawAxis draw)
{
    if (GetXformState().UsesCommonCenter()) {
        GizmoBuildCommonAxis();
        // The scale is taken off a copy, as GizmoGetNodeTM hands out the cached matrix as it is.
        // The node entries need no such step, having lost their scale when built.
        Matrix3 tm = m_commonAxis;
        tm.NoScale();
        draw(tm);
        return;
    }
    GizmoBuildNodeAxes();
    const bool objectLevel = SubObjectLevel() == 0;
    for (size_t i = 0; i < m_nodeAxes.size(); ++i) {
        // At object level a node moves with its selected ancestor.
        if (objectLevel && IsAncestorSelected(GetSelectionSet(), SelectedNode(static_cast<int>(i))))
            continue;
        for (const TransformAxisEntry& entry : m_nodeAxes[i])
            draw(entry.tm);
    }
}

// Combines highlight, parts and style for the drawer, and records in m_gizmoStyle whether the
// gizmo style applies. Uniform scale highlights all three axes whatever the constraint or hovered
// handle.
DWORD TransformGizmo::DisplayFlags()
{
    const int modeClass = TransformGizmoCurrentModeClass();
    const XformState& state = GetXformState();
    DWORD flags = 0;
    if (modeClass == USCALE_COMMAND) {
        flags = kHighlightAll;
    } else {
        switch (state.GetAxisConstraint()) {
        case kAxisButtonX:
            flags = kHighlightX;
            break;
        case kAxisButtonY:
            flags = kHighlightY;
            break;
        case kAxisButtonZ:
            flags = kHighlightZ;
            break;
        case kAxisButtonPlane: {
            const int plane = state.GetPlaneConstraint();
            flags = plane == kPlaneXY ? kHandleHighlight[kGizmoPlaneXY]
                                      : (plane == kPlaneYZ ? kHandleHighlight[kGizmoPlaneYZ]
                                                           : (plane == kPlaneZX ? kHandleHighlight[kGizmoPlaneZX] : 0));
            break;
        }
        default:
            break;
        }
        // A hovered handle replaces the highlight of the constraint instead of adding to it: with
        // the X constraint and the pointer on the XY plane the bits are X and Y, 0x3.
        if (m_highlight > kGizmoNone && m_highlight < kGizmoCandidates)
            flags = kHandleHighlight[m_highlight];
    }
    flags |= kAllParts;
    // The centre handle belongs to the move mode only; HitTestAxes leaves it out under the same
    // condition.
    if (modeClass != MOVE_COMMAND)
        flags &= ~kPartCentre;
    // The style needs both the user's preference and a current mode whose mouse procedure supports
    // the gizmo.
    m_gizmoStyle = GetTransformGizmoPref() && ModeSupportsGizmo() ? 1 : 0;
    if (m_gizmoStyle)
        flags |= kGizmoStyle;
    return flags;
}

void TransformGizmo::GetScreenRect(Viewport& vp, RECT& rect)
{
    SetRectEmpty(&rect);
    if (!m_shown || m_hidden)
        return;
    bool first = true;
    const float size = static_cast<float>(m_size);
    ForEachShownAxis([&](const Matrix3& tm) {
        RECT one;
        GetGizmoScreenRect(&vp, tm, size, one);
        if (first)
            rect = one;
        else
            UnionRect(&rect, &rect, &one);
        first = false;
    });
}

void TransformGizmo::Draw(Viewport& vp)
{
    RECT rect;
    // Stored even when nothing will be drawn: a hidden gizmo leaves an empty rectangle, so a later
    // rebuild does not damage an area it no longer covers.
    GetScreenRect(vp, rect);
    // A viewport outside the panel's slots keeps no last rectangle.
    const int slot = vp.GetViewportPanelIndex();
    if (slot >= 0 && slot < kGizmoPanelSlots)
        m_lastRects[slot] = rect;
    if (!m_shown || m_hidden)
        return;
    const DWORD flags = DisplayFlags();
    const float size = static_cast<float>(m_size);
    ForEachShownAxis([&](const Matrix3& tm) { DrawAxisTripodLabeled(&vp, tm, flags, size); });
}

int TransformGizmo::CallbackDisplay(TimeValue, ViewExp* vpt, int)
{
    if (Viewport* vp = ViewportOfViewExp(vpt))
        Draw(*vp);
    return 0;
}

void TransformGizmo::CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect)
{
    if (!rect)
        return;
    SetRectEmpty(rect);
    if (Viewport* vp = ViewportOfViewExp(vpt))
        GetScreenRect(*vp, *rect);
}

// ---- handles ----

BOOL TransformGizmo::HitTestAxes(IPoint2* point, Viewport* vp, int flags)
{
    if (!m_shown || m_hidden || !point || !vp || !vp->gw)
        return FALSE;
    GraphicsWindow* gw = vp->gw;
    HitRegion region;
    MakeHitRegion(region, kHitRegionPoint, 0, kPickEpsilon, point);
    gw->setHitRegion(&region);
    const DWORD limits = gw->getRndLimits();
    // In pick mode the drawing below registers hits instead of pixels, and without the z-buffer
    // geometry in front of the gizmo cannot hide a handle. The old limits must be put back before
    // returning.
    gw->setRndLimits((limits & ~kRndZBuffer) | kGWPickMode);
    gw->setTransform(Matrix3());

    const bool move = TransformGizmoCurrentModeClass() == MOVE_COMMAND;
    const float size = static_cast<float>(m_size);
    bool hit[kGizmoCandidates] = {};
    float distance[kGizmoCandidates] = {};
    for (int c = 0; c < kGizmoCandidates; ++c) {
        // Each candidate is drawn by itself after the hit code is cleared, so that a hit can be
        // traced to exactly one handle.
        gw->clearHitCode();
        // Outside the move mode the centre handle has no part to draw.
        if (c != kGizmoCentre || move) {
            const DWORD part = kCandidatePart[c] | kGizmoStyle | kHighlightAll;
            ForEachShownAxis([&](const Matrix3& tm) { DrawAxisTripodLabeled(vp, tm, part, size); });
        }
        hit[c] = gw->checkHitCode() != 0;
        distance[c] = hit[c] ? static_cast<float>(gw->getHitDistance()) : kMissedDistance;
    }
    const int winner = GizmoPickWinner(hit, distance);
    // A miss and the centre handle both just clear the highlight, on a hover as on a press, and
    // set no constraint.
    if (winner <= kGizmoCentre) {
        SetHighlightAxis(0, kGizmoNone);
    } else if (flags & kHitPress) {
        PressHandle(winner);
    } else if (flags & kHitHover) {
        SetHighlightAxis(1, winner);
    }
    gw->setRndLimits(limits);
    // Unlike a miss, the centre handle still counts as a hit for the caller.
    return winner >= 0;
}

// A press on an axis or plane: object snaps stay out of the drag, and the
// handle's constraint is set, or pushed to be undone after the drag.
void TransformGizmo::PressHandle(int winner)
{
    // A press whose drag never ended gives its state back first, so this
    // press saves the user's snap state, never the switched-off one.
    RestoreSnapState();
    Scene* scene = GetScene();
    OsnapManager* snaps = scene ? scene->osnapManager : nullptr;
    // Remembers that there is a snap state to give back; without an object snap manager nothing
    // was saved.
    m_pressSavedSnap = snaps != nullptr;
    if (snaps) {
        m_savedSnapActive = snaps->getactive();
        // The button's state has to be read before it is disabled two lines below.
        m_savedSnapButton = StatusIsButtonEnabled(kSnapToggleButton) ? 1 : 0;
        snaps->setactive(0);
        StatusEnableButton(kSnapToggleButton, FALSE);
    }
    XformState& state = GetXformState();
    // Noted at the press, so that changing the preference during a drag cannot leave a push
    // without its pop or pop what was never pushed.
    m_pressPushedAxis = m_restoreAxis != 0;
    if (m_restoreAxis) {
        state.PushAxisConstraint(kCandidateConstraint[winner]);
        return;
    }
    // The plane is set before the constraint switches to plane mode, since kAxisButtonPlane alone
    // does not say which of the three planes is meant.
    if (kCandidatePlaneType[winner]) {
        state.SetPlaneConstraint(kCandidatePlaneType[winner]);
        state.SetAxisConstraint(kAxisButtonPlane, 1);
    } else {
        state.SetAxisConstraint(kCandidateConstraint[winner], 1);
    }
    RedrawViews(Now(), kRedrawKindInteractive);
}

void TransformGizmo::SetHidden(int hidden)
{
    // Compares as true or false, so going from one non-zero value to another causes no rebuild.
    if ((hidden != 0) == (m_hidden != 0))
        return;
    m_hidden = hidden;
    GizmoRebuild();
}

void TransformGizmo::SetHighlightAxis(int on, int axis)
{
    // With on = 0 the axis argument is ignored. An unchanged highlight returns early, which spares
    // a full redraw for every mouse move over the same handle.
    const int highlight = on ? axis : kGizmoNone;
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    GizmoRebuild();
    RedrawViews(Now(), kRedrawKindFull);
}

// Gives back only what the press that started the drag saved: a press on
// the centre handle, or a drag that no press started, saved nothing.
void TransformGizmo::RestoreSnapState()
{
    if (m_pressPushedAxis)
        GetXformState().PopAxisConstraint();
    if (m_pressSavedSnap) {
        // The manager is fetched anew, not kept from the press, so a scene without one is simply
        // skipped.
        Scene* scene = GetScene();
        if (OsnapManager* snaps = scene ? scene->osnapManager : nullptr) {
            snaps->setactive(m_savedSnapActive);
            StatusEnableButton(kSnapToggleButton, m_savedSnapButton);
        }
    }
    // Clearing both flags makes a second call do nothing, which lets PressHandle call this before
    // every press.
    m_pressPushedAxis = false;
    m_pressSavedSnap = false;
}

// ---- preferences ----

void TransformGizmo::SetSize(int size)
{
    // Used from the next draw or hit test on; the setter itself requests no redraw.
    m_size = size;
    WritePreference("TransformGizmoSize", size);
}

void TransformGizmo::SetCentreHandle(int on)
{
    m_centreHandle = on;
    WritePreference("TransformGizmoCenter", on);
}

void TransformGizmo::SetLabels(int on)
{
    m_labels = on;
    WritePreference("TransformGizmoLabels", on);
}

void TransformGizmo::SetPlaneHandles(int on)
{
    m_planeHandles = on;
    WritePreference("TransformGizmoPlanes", on);
}

void TransformGizmo::SetRestoreAxis(int on)
{
    m_restoreAxis = on;
    WritePreference("TransformGizmoRestoreAxis", on);
}

// ---- start-up, shutdown and the subsystem's calls ----

void TransformGizmo::Init()
{
    // The cursors are loaded before the callbacks and references are set up, and
    // GetTransformCursor only reads this table.
    for (int i = 0; i < kTransformCursorCount; ++i)
        s_transformCursors[i] = getResMgr()->getCursor(kTransformCursorIds[i]);
    AddSceneDisplayCallback(1, this);
    AddSceneDisplayCallback(1, &GetWorldAxisTripod());
    RegisterHomeGridDisplay();
    ConnectToSelection();
}

void TransformGizmo::Shutdown()
{
    // The references to the selection and its nodes are dropped before the selection sets are
    // deleted, so none is left pointing at them.
    Disconnect();
    DeleteSelectionSets();
}

void TransformGizmo::Refresh()
{
    GizmoRebuild();
    // The rebuild only marks the views for drawing; this call carries the redraw out.
    RedrawViews(Now(), kRedrawKindInteractive);
}

void TransformGizmo::RefreshIfShown()
{
    if (GetTransformGizmoPref())
        Refresh();
}

HCURSOR GetTransformCursor(int id)
{
    // An id that is not in the list gives null, as does any id before Init has run.
    for (int i = 0; i < kTransformCursorCount; ++i)
        if (kTransformCursorIds[i] == id)
            return s_transformCursors[i];
    return nullptr;
}
