// The IK sub-panel's Bind mode: a drag from the selected nodes to the node
// they are to follow, drawn as rubber bands from their pivots.
#pragma once

#include <orvane/interact/CommandMode.h>

class HierarchyIKPanel;
class INode;

class IKBindMouseProc : public MouseCallBack {
  public:
    explicit IKBindMouseProc(HierarchyIKPanel* panel) : m_panel(panel) {}
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    // The release on `hit` (null: nothing under the point): binds the
    // selection to it unless it is selected itself.
    void Release(INode* hit);

  private:
    void DrawBands(HWND hwnd);
    INode* PickAt(HWND hwnd, const IPoint2& m);

    HierarchyIKPanel* m_panel;
    IPoint2 m_last = IPoint2(0, 0);
    bool m_drawn = false;
};

class IKBindMode final : public CommandMode {
  public:
    explicit IKBindMode(HierarchyIKPanel* panel) : m_panel(panel), m_proc(panel) {}
    int Class() override { return HIERARCHY_COMMAND; }
    int ID() override { return MODE_ID_IK_BIND; }
    MouseCallBack* MouseProc(int* numPoints) override;
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode* oldMode) override { return oldMode->ChangeFGProc() != CHANGE_FG_SELECTED; }
    void EnterMode() override;
    void ExitMode() override;
    IKBindMouseProc& Proc() { return m_proc; }

  private:
    HierarchyIKPanel* m_panel;
    IKBindMouseProc m_proc;
};
