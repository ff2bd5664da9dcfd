// The transform gizmo: the axis tripod drawn at the transform axes of the
// selection in every viewport, its handles that constrain a move, rotate or
// scale to one axis or plane, and the transform-axis cache it is drawn from,
// which the transform modes read too.
//
// The cache has two forms: one common axis for the whole selection, used
// when one common centre applies (`XformState::UsesCommonCenter`), and one
// table of axis entries per selected node (one entry at object level, one
// per sub-object centre or transform at sub-object level).  Each form is
// built lazily on the first request after `GizmoRebuild` invalidated it.
// While the axes are locked (a transform drag) nothing is rebuilt or
// invalidated, so the axes do not follow the nodes that move.
//
// The gizmo refers to the selection set (reference 0) and to each selected
// node (references 1..n), so every change of the selection or of a
// selected node rebuilds it.
//
// Main thread only.
#pragma once

#include <orvane/Reference.h>
#include <orvane/services/SceneDisplay.h>

#include <tessal/Matrix3.h>

#include <windows.h>

#include <vector>

class INode;
class Viewport;

// One axis of a selected node; `key` is 0 at object level, else the id of
// the sub-object element it belongs to.
struct TransformAxisEntry {
    Matrix3 tm;
    int key = 0;
};

// The highlighted handle: 0 none, 1-3 the X, Y, Z axis, 4-6 the XY, YZ, ZX
// plane.
constexpr int kGizmoNone = 0;
constexpr int kGizmoAxisX = 1;
constexpr int kGizmoAxisY = 2;
constexpr int kGizmoAxisZ = 3;
constexpr int kGizmoPlaneXY = 4;
constexpr int kGizmoPlaneYZ = 5;
constexpr int kGizmoPlaneZX = 6;
// The centre handle's candidate number in the hit test.
constexpr int kGizmoCentre = 0;
constexpr int kGizmoCandidates = 7;

constexpr int kGizmoDefaultSize = 40;
constexpr int kGizmoPanelSlots = 4;

class TransformGizmo : public SceneDisplayCallback, public ReferenceMaker {
  public:
    TransformGizmo();
    ~TransformGizmo() override;

    // ---- the transform-axis cache ----
    // Invalidates both forms; answers the selection count (the suspended
    // value, changing nothing, while locked).
    int GizmoRebuild();
    // Brings the cache up to date and locks (1) or unlocks (0) it; the
    // unlock invalidates it.
    int GizmoSuspendRebuild(int lock);
    int AreAxesLocked() const { return m_suspended; }
    void GizmoBuildNodeAxes();
    void GizmoBuildCommonAxis();
    // The axis of selected node `node` for sub-object key `key` (-1: its
    // first entry).  With a common centre, or for a node without entries,
    // the common axis.
    Matrix3 GizmoGetNodeTM(int node, int key, int* pivotFlag);
    int CountTransformAxes();
    void GetTransformAxisByIndex(Matrix3& tm, int index);
    int GetTransformAxisKind();
    void RefreshViewDependentAxes();
    // The per-node tables as they stand (valid after GizmoBuildNodeAxes).
    const std::vector<std::vector<TransformAxisEntry>>& NodeAxes() const { return m_nodeAxes; }
    bool IsShown() const { return m_shown != 0; }

    // ---- references: the selection and the selected nodes ----
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    SClass_ID SuperClassID() override;
    void GetClassName(CStr& name) override;
    // Reference 0 to the selection set, then the node references.
    void ConnectToSelection();
    // Drops every reference (the scene is going away).
    void Disconnect();
    // Replaces the node references by the selected nodes.
    void BuildNodeReferences();
    int NodeReferenceCount() const { return static_cast<int>(m_nodeRefs.size()); }

    // Back to the state after construction (tests).
    void ResetForTest();

  private:
    int SelectionCount() const;
    void BuildNodeTable(int node, std::vector<TransformAxisEntry>& table);
    void DamageLastRects();

    // Validity and the shown / hidden / suspended switches.
    int m_commonValid = 1;
    int m_nodeAxesValid = 1;
    int m_shown = 1;
    int m_alwaysSet = 1;
    int m_hidden = 0;
    int m_suspended = 0;
    // Where the gizmo was drawn last, per panel slot.
    RECT m_lastRects[kGizmoPanelSlots] = {};
    std::vector<INode*> m_nodeRefs;
    Matrix3 m_commonAxis;
    std::vector<std::vector<TransformAxisEntry>> m_nodeAxes;
    RefTargetHandle m_selection = nullptr;
    // Whether the coordinate system followed the view at the last refresh.
    bool m_wasViewDependent = false;

    friend class TransformGizmoTestAccess;
};

// The program's one gizmo.
TransformGizmo& GetTransformGizmo();
