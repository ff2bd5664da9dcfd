#include <modes/TransformGizmo.h>

#include <modes/Playback.h>
#include <modes/XformState.h>
#include <modes/intern/LaterParts.h>

#include <scene/Redraw.h>

#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/SubObjectAxisCallback.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/ids.h>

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
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

class DamageLastRect : public LayoutViewportCallback {
  public:
    explicit DamageLastRect(const RECT* rects) : m_rects(rects) {}
    int Proc(Viewport* vp) override
    {
        const int slot = vp->GetViewportPanelIndex();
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
    if (m_suspended)
        return m_suspended;
    m_suspended = 1;
    if (m_commonValid || m_nodeAxesValid)
        DamageLastRects();
    m_commonValid = 0;
    m_nodeAxesValid = 0;
    DisplayCallbackMarkRedraw(kAllRedrawBits);
    const int count = SelectionCount();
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
    if (GetXformState().UsesCommonCenter())
        GizmoBuildCommonAxis();
    else
        GizmoBuildNodeAxes();
    m_suspended = lock;
    if (!lock) {
        GizmoRebuild();
        UpdateTransformTypeIn();
    }
    return lock;
}

void TransformGizmo::GizmoBuildNodeAxes()
{
    const int count = SelectionCount();
    if (static_cast<int>(m_nodeAxes.size()) != count)
        m_nodeAxesValid = 0;
    if (m_nodeAxesValid || m_suspended)
        return;
    m_nodeAxes.clear();
    m_nodeAxes.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        BuildNodeTable(i, m_nodeAxes[static_cast<size_t>(i)]);
    m_nodeAxesValid = 1;
}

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
    const int kind = centre == kCenterPivot ? SubObjectAxisCallback::kPerElement : SubObjectAxisCallback::kCommon;

    Matrix3 m;
    if (coordSys == kRefCoordParent) {
        INode* parent = node->GetParentNode();
        if (subObject)
            m = node->GetNodeTMCached(t);
        else if (parent)
            m = parent->GetNodeTMCached(t);
    } else if (coordSys == kRefCoordLocal) {
        if (subObject) {
            SubObjectAxisCallback transforms(kind);
            TaskGetSubObjectTMs(i, &transforms);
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

    if (centre == kCenterSelection) {
        if (subObject) {
            SubObjectAxisCallback centres(kind);
            TaskGetSubObjectCenters(i, &centres);
            m.SetTrans(MeanOf(centres.centres));
        } else {
            Box3 box;
            node->GetWorldBoundBox(t, box);
            m.SetTrans((box.pmin + box.pmax) * 0.5f);
        }
    } else if (centre == kCenterPivot) {
        if (subObject) {
            SubObjectAxisCallback centres(kind);
            TaskGetSubObjectCenters(i, &centres);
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
        // FIXME: a camera view whose camera has a target puts the origin on
        // the target; camera views are not built yet.
        const float depth = vp->IsPerspective() ? kScreenOriginDepth : 0.0f;
        axis.SetTrans(axis.PointTransform(Point3(0.0f, 0.0f, depth)));
    }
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
                sum += MeanOf(centres.centres);
                ++counted;
            }
            if (counted)
                axis.SetTrans(sum / static_cast<float>(counted));
            else
                m_shown = 0; // nothing to transform
        } else {
            Point3 centre;
            GetSelectionCenter(t, vp, centre, 0);
            axis.SetTrans(centre);
        }
    }
    m_commonAxis = axis;
    m_commonValid = 1;
}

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
    tm.IdentityMatrix();
}

int TransformGizmo::GetTransformAxisKind()
{
    return GetXformState().UsesCommonCenter() ? 1 : 2;
}

void TransformGizmo::RefreshViewDependentAxes()
{
    const bool now = GetXformState().IsViewDependentCoordSys();
    if (now || m_wasViewDependent)
        GizmoRebuild();
    m_wasViewDependent = now;
}

// ---- references ----

int TransformGizmo::NumRefs()
{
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
        if (target && target == m_selection)
            BuildNodeReferences();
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
    theHold.Suspend();
    for (int i = NumRefs() - 1; i >= 1; --i)
        DeleteReference(i);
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
    DeleteAllRefsFromMe();
    m_nodeRefs.clear();
    m_selection = nullptr;
}

void TransformGizmo::ResetForTest()
{
    Disconnect();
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
