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
class IPoint2;
class ViewExp;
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
constexpr int kGizmoMaxSize = 100;
constexpr int kGizmoMinSize = 1;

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

    // ---- display ----
    int CallbackDisplay(TimeValue t, ViewExp* vpt, int flags) override;
    void CallbackGetRect(TimeValue t, ViewExp* vpt, RECT* rect) override;
    int CallbackIsForeground() override { return m_alwaysSet; }
    void Draw(Viewport& vp);
    void GetScreenRect(Viewport& vp, RECT& rect);
    // The part bits handed to the tripod drawer for the current mode,
    // constraint and highlight.
    DWORD DisplayFlags();
    int GetHighlight() const { return m_highlight; }
    // Hidden by the user: nothing drawn, nothing hit.  A change rebuilds,
    // so the next redraw takes the gizmo away or draws it again.
    void SetHidden(int hidden);
    BOOL IsHidden() const { return m_hidden != 0; }
    // Whether the last display drew the gizmo style (the preference on and
    // the current mode's procedure supporting the gizmo).
    BOOL IsGizmoStyle() const { return m_gizmoStyle != 0; }

    // ---- handles ----
    BOOL HitTestAxes(IPoint2* point, Viewport* vp, int flags);
    void SetHighlightAxis(int on, int axis);
    // A press on handle 1-6: object snaps off for the drag and the
    // handle's constraint set, or pushed when the constraint comes back
    // after the drag.
    void PressHandle(int winner);
    void RestoreSnapState();

    // ---- start-up, shutdown and refresh ----
    // Registers the gizmo, the world axis tripod and the home grid with the
    // scene, loads the transform cursors and connects to the selection.
    void Init();
    // Drops the gizmo's references, then has the selection code delete its
    // two selection objects.
    void Shutdown();
    // Rebuilds and redraws (always, or only while the gizmo style is on).
    void Refresh();
    void RefreshIfShown();

    // ---- preferences ("Performance" section of the ini file) ----
    void SetSize(int size);
    void SetCentreHandle(int on);
    void SetLabels(int on);
    void SetPlaneHandles(int on);
    void SetRestoreAxis(int on);
    int GetSize() const { return m_size; }
    int GetCentreHandle() const { return m_centreHandle; }
    int GetLabels() const { return m_labels; }
    int GetPlaneHandles() const { return m_planeHandles; }
    int GetRestoreAxis() const { return m_restoreAxis; }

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
    // Calls `draw` with every axis the display shows: the common axis, or
    // every entry of every node that does not move with a selected ancestor.
    template <typename DrawAxis> void ForEachShownAxis(DrawAxis draw);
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
    int m_gizmoStyle = 0;
    int m_highlight = kGizmoNone;
    // The snap manager's state and the snap button's, saved by a press.
    int m_savedSnapActive = 0;
    int m_savedSnapButton = 0;
    bool m_pressSavedSnap = false;
    bool m_pressPushedAxis = false;
    int m_restoreAxis = 0;
    int m_centreHandle = 0;
    int m_labels = 1;
    int m_planeHandles = 1;
    int m_size = kGizmoDefaultSize;

    friend class TransformGizmoTestAccess;
};

// The program's one gizmo.
TransformGizmo& GetTransformGizmo();

// The winner of a hit test over the seven candidates (0 the centre handle,
// 1-6 as the highlight numbers): the hit one nearest to the point, the
// lower number on equal distances; -1 when none was hit.
int GizmoPickWinner(const bool hit[kGizmoCandidates], const float distance[kGizmoCandidates]);

// The transform cursor of a resource id (null when not loaded).
HCURSOR GetTransformCursor(int id);
