// The manipulate mode: while it is on, every selected node and every
// unselected helper carries the manipulators the manipulator classes offer
// for it (for the node, its object reference and each entry of its
// pipeline), and a hook in front of the application's mouse manager lets
// the user hover, drag, cancel and double-click them in any viewport,
// whatever working mode is current underneath.  A drag is one undo step
// "Manipulate".  The mode is a switch: it never goes on the command-mode
// stack.  The node tables' operations (ManipulatorTable.cpp) decide which
// manipulators are enabled: one choice shared by every node.
#pragma once

#include <orvane/Interval.h>
#include <orvane/interact/CommandMode.h>

#include <windows.h>

class BaseNode;
class Box3;
class ManipHitData;
class ViewExp;

// ---- the node's manipulator table ----
// The shared choice: every manipulator, only the always-active ones, or
// manipulator n (n >= 0) beside the always-active ones.
constexpr int kManipulatorsAll = -1;
constexpr int kManipulatorsAlwaysActive = -2;

int GetManipulatorChoice();
// Stores the shared choice and sets the node's enabled bits from it (bit n
// only when the node has an n-th manipulator), then tells the node's
// dependents that its display changed.
void ManipulatorsSetEnabled(BaseNode* node, int choice);
// One bit per manipulator, set from the shared choice.
void ManipulatorsResetEnabled(BaseNode* node);
// Deletes the node's manipulators and empties its table.
void ManipulatorsClear(BaseNode* node);
// The enabled manipulators: hit test (true when any one is hit; all are
// tested), display, and the union of their world boxes (false when none).
BOOL ManipulatorsHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);
void ManipulatorsDisplay(BaseNode* node, TimeValue t, ViewExp* vpt, int flags);
BOOL ManipulatorsGetBoundBox(BaseNode* node, TimeValue t, Box3& box);
// Gives the node the manipulators every manipulator class offers for it
// (with the hold suspended: making them is never undone).
void CreateNodeManipulators(BaseNode* node);

// ---- the mode ----
class ManipulateMode : public CommandMode {
  public:
    int Class() override { return MANIPULATE_COMMAND; }
    int ID() override { return MODE_ID_MANIPULATE; }
    MouseCallBack* MouseProc(int* numPoints) override;
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode* oldMode) override;
    void EnterMode() override;
    void ExitMode() override;

    BOOL IsOn() const { return m_on; }
    void Toggle();
    void TurnOff();
    // The hook's handling of one viewport message; nonzero when the
    // message is handled and the current mode must not see it.
    LRESULT Hook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Empties every node's table, then gives the selection and the
    // unselected helpers their manipulators again.
    void Rebuild();
    void ClearAll();
    BOOL IsDragging() const { return !m_proc.idle; }
    BOOL IsOverManipulator() const { return m_proc.hover; }
    // Back to the state after static construction (tests).
    void ResetForTest();

  private:
    // Real input arrives through the hook; the procedure only hears of an
    // abort of the mode's own interaction.
    class Proc : public MouseCallBack {
      public:
        int proc(HWND, int msg, int, int, IPoint2) override;
        bool hover = false;
        ManipHitData* hit = nullptr;
        int idle = 1;
    };

    BOOL HitTest(ViewExp* vpt, IPoint2 m);
    LRESULT OnMove(ViewExp* vpt, IPoint2 m);
    LRESULT OnIdleMove(ViewExp* vpt, IPoint2 m);
    LRESULT OnPress(HWND hwnd, ViewExp* vpt, IPoint2 m);
    LRESULT OnRelease(ViewExp* vpt, IPoint2 m);
    LRESULT OnCancel(ViewExp* vpt, IPoint2 m);
    LRESULT OnDoubleClick(ViewExp* vpt, IPoint2 m, WPARAM wParam);
    void ForgetHit();
    void ReleaseOwnCapture();

    BOOL m_on = FALSE;
    Proc m_proc;
    HWND m_captured = nullptr;
};

ManipulateMode& TheManipulateMode();
// The mode's hook function, set as the mouse manager's hook while it is on.
LRESULT ManipulateMouseHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
