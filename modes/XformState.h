// The transform state: the reference coordinate system, the axis
// constraint (with the plane type of the plane button) and the transform
// centre that moving, rotating and scaling use, kept in step with the main
// toolbar, told to the coordinate-system listeners, and remembered per
// transform mode.
//
// Move, rotate and scale (the three scale modes share one entry) each keep
// their own coordinate system and axis constraint, at object level and at
// sub-object level separately; the centre type is kept by mode, by level
// and by whether one node or several are selected.  The command-mode stack
// saves the old mode's state before a mode change and restores the new
// mode's after it; a selection that grows past one node or shrinks to one
// switches the centre type the same way (`ModeSelDependency`).
//
// Main thread only.
#pragma once

#include <windows.h>

#include <vector>

class CoordSysChangeCallback;

// The axis-constraint buttons of the main toolbar.
constexpr int kAxisButtonX = 50004;
constexpr int kAxisButtonPlane = 50005;
constexpr int kAxisButtonY = 50006;
constexpr int kAxisButtonZ = 50007;
// The push stack keeps plane types 2 and 3 of the plane button as these.
constexpr int kPushedPlaneYZ = 50008;
constexpr int kPushedPlaneZX = 50009;
// The transform-centre flyout button.
constexpr int kCenterFlyoutButton = 50009;

// Plane types of the plane button (its flyout entry + 1).
constexpr int kPlaneXY = 1;
constexpr int kPlaneYZ = 2;
constexpr int kPlaneZX = 3;

// Entries of the reference coordinate list.
constexpr int kRefCoordView = 0;
constexpr int kRefCoordScreen = 1;
constexpr int kRefCoordWorld = 2;
constexpr int kRefCoordParent = 3;
constexpr int kRefCoordLocal = 4;
constexpr int kRefCoordGrid = 5;
// From here on an entry is a node picked as coordinate system.
constexpr int kRefCoordFirstPicked = 9;

// Centre types: the entries of the centre flyout.
constexpr int kCenterPivot = 0;
constexpr int kCenterSelection = 1;
constexpr int kCenterCoordSys = 2;

class XformState {
  public:
    XformState();

    // ---- coordinate system ----
    // With `resolve` the view system answers screen for an orthographic
    // active viewport other than the orthographic user view, else world.
    int GetRefCoordSys(int resolve) const;
    // Refused by the toolbar: nothing changes and nobody is told.
    void SetRefCoordSys(int index);
    bool IsViewDependentCoordSys() const;

    // ---- axis and plane constraint ----
    int GetAxisConstraint() const { return m_axisButton; }
    void SetAxisConstraint(int button, int noCycle);
    void CycleAxisConstraint();
    // Pushes the current constraint and sets `button` (50008 and 50009
    // stand for the plane button with plane type 2 and 3).
    void PushAxisConstraint(int button);
    // Nothing when nothing was pushed.
    void PopAxisConstraint();
    int GetPlaneConstraint() const { return m_planeType; }
    void SetPlaneConstraint(int type);
    void CyclePlaneConstraint();
    void SetPlaneConstraintByIndex(int index);

    // ---- centre ----
    int GetCenterType() const { return m_centerType; }
    // Only 0-2; refused by the toolbar: nothing changes.
    void SetCenterType(int type);
    void SetCenterTypeByIndex(int index);
    // A centre other than the pivot, in a system other than parent or local.
    bool UsesCommonCenter() const;

    // ---- listeners ----
    void AddCoordSysListener(CoordSysChangeCallback* listener);
    // Removes the first equal entry.
    void RemoveCoordSysListener(CoordSysChangeCallback* listener);
    void NotifyCoordSysListeners();

    // ---- per-mode tables ----
    void SelectModeTables();
    void SaveModeState(int selectionCount);
    void RestoreModeState(int selectionCount, int force);
    void ResetModeTables();
    // The selection's node count changed (the selection dependency).
    void SelectionCountChanged(int count);

    // Back to the state after static construction (tests).
    void ResetForTest();

  private:
    // Index into the per-mode tables for a mode class; -1 for a mode that
    // keeps only a centre type.
    static int TransformIndexOfClass(int modeClass);
    void ApplyPushedButton(int code);
    void RecordRefCoordSys(int index);
    static void RedrawAllViews();

    struct ModeTables {
        int coordSys[3];
        int axis[3];
        int centerOne[4];
        int centerMany[4];
    };

    int m_refCoordSys = kRefCoordView;
    int m_axisButton = 0;
    int m_planeType = 0;
    int m_centerType = 0;
    int m_lastRecorded = -1;
    int m_lastSelectionCount = 0;
    std::vector<int> m_pushed;
    std::vector<CoordSysChangeCallback*> m_listeners;
    ModeTables m_tables[2];
    ModeTables* m_current = &m_tables[0];
};

// The program's one transform state.
XformState& GetXformState();

// The command-mode stack's saves and restores around a mode change.
void XformSaveModeState(int selectionCount);
void XformRestoreModeState(int selectionCount, int force);

// The selection dependency: made by InitCommandModes, deleted at shutdown.
void CreateModeSelDependency();
void DestroyModeSelDependency();
