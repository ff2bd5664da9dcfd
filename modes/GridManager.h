// The construction grids.  Objects are made and points placed on the
// construction plane: the home grid unless a grid helper node is active.
// The one grid manager refers to the active grid node and, while AutoGrid
// places one, to a floating grid node; it keeps the user grid options
// ("UserGridSettings") and the grid display switch the home grid reads in
// perspective views.
#pragma once

#include <orvane/Hold.h>
#include <orvane/Reference.h>

#include <tessal/Matrix3.h>

#include <windows.h>

class ClassDesc;
class IGridObject;
class INode;
class IPoint2;
class Object;
class ViewExp;

// The grid manager's option bits.
constexpr DWORD kGridOptFloating = 1;
constexpr DWORD kGridOptAutoActivation = 2;
constexpr DWORD kGridOptAutoDeletion = 4;
constexpr DWORD kGridOptObjectSpaceAlign = 8;
constexpr DWORD kGridOptLift = 16;

// The object flag of a freshly made AutoGrid node's object, until the
// node is activated.
constexpr DWORD kGridFloatingMark = 0x2000000;

// The grid helper class AutoGrid makes.
constexpr ULONG kGridHelperClassA = 0x2010;

constexpr int kGridFloatingRef = 0;
constexpr int kGridActiveRef = 1;

class GridManager : public ReferenceTarget {
  public:
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;
    // The one manager outlives every reference to it.
    void MaybeAutoDelete() override {}
    void AutoDelete() override {}

    // The floating grid while there is one, else the active grid, else null.
    INode* GetActive() const { return m_floating ? m_floating : m_active; }
    INode* FloatingGrid() const { return m_floating; }
    INode* ActiveGrid() const { return m_active; }
    // Makes the node (null: the home grid) the construction plane.
    void SetActive(INode* node);

    DWORD options = 0;
    Matrix3 floatingTM;
    float lift = 0.0001f;

  private:
    void Deactivate(INode* next);
    void DeactivateCurrent(INode* current, INode* next);

    INode* m_floating = nullptr;
    INode* m_active = nullptr;
    // While an activation drops the previous grid itself.
    bool m_switching = false;
};

// The manager, made on first use with the options of the ini file.
GridManager& TheGridManager();
ClassDesc* GridManagerClassDesc();
// Drops the manager's references (shutdown, tests).
void ShutdownGridManager();

// The grid query of a node's evaluated object; null for other nodes.
IGridObject* GridObjectOfNode(INode* node, TimeValue t);
BOOL IsGridNode(INode* node, TimeValue t);

// Undo record of one grid activation.
class GridActivateRestore : public RestoreObj {
  public:
    GridActivateRestore(INode* previous, INode* next) : m_previous(previous), m_next(next) {}
    void Restore(int) override;
    void Redo() override;

  private:
    INode* m_previous;
    INode* m_next;
};

// ---- operations (the mode services answer them) ----
int GridMgrActivate(INode* node);
INode* GridMgrSingleSelectedGrid();
INode* GridMgrNodeByIndex(int index);
INode* GridMgrActiveIfAutoCreated();
void GridMgrClearAutoCreated(INode* node);
void GridMgrNudge(float distance);
float GridMgrGetNudgeDistance();
void GridMgrSetNudgeDistance(float distance);

DWORD GridMgrOptions();
void GridMgrClearOptions(DWORD bits);
// Switches AutoGrid on or off; answers the new state.
BOOL GridMgrToggleFloating();
// Whether the current mode's mouse procedure works with AutoGrid.
BOOL MouseProcWantsAutoGrid();
// AutoGrid during creation: the frame of the surface under the cursor (or
// the construction plane), a floating grid laid there on a click (kept as
// a lasting grid with `keep`), and taking it away again.
void GridMgrTrackSurface(ViewExp* vpt, const IPoint2& m, Matrix3* out, ULONG hitFlags);
void GridMgrPlaceFloatingGrid(ViewExp* vpt, const IPoint2& m, BOOL keep, Matrix3* out);
void GridMgrResetFloatingGrid();
BOOL GridMgrToggleAutoActivation();
BOOL GridMgrToggleAutoDeletion();
BOOL GridMgrToggleObjectSpaceAlign();
void GridMgrLoadUserSettings();
void GridMgrSaveUserSettings();
BOOL GridMgrIsFloatingOnly();

int GridMgrGetDisplaySwitch();
// 0 or 1 sets, -1 flips, anything else keeps.  A change is shown on the
// status panel and redraws the perspective viewports.
void GridMgrSetDisplayToggle(int value);
// The reset's plain set, with no message and no redraw.
void GridMgrSetDisplaySwitch(int on);
