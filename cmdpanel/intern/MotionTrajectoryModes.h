// The command modes of the Motion task's trajectory key level
// (MotionTrajectoryModes.cpp): six that stand in for the main toolbar's
// move, rotate, scale, uniform scale, squash and select while the level
// is on, acting on the position keys the selected nodes' trajectories
// show, and Add Key, which keys a node at a clicked trajectory sample.
// All are made on first use and live to the end of the program.
#pragma once

#include <orvane/BaseObject.h>
#include <orvane/interact/RightClickMenu.h>
#include <orvane/interact/SelectionProcessor.h>
#include <orvane/interact/TransformMode.h>
#include <orvane/interact/Transformer.h>

class Control;
class INode;
class ViewExp;

// The key selection flags of the position controllers.
constexpr DWORD kTrajectoryKeysSelect = 1;
constexpr DWORD kTrajectoryKeysDeselect = 2;
constexpr DWORD kTrajectoryKeysReplace = 4;

// The six key modes in the order of the mode record: move, rotate, scale,
// uniform scale, squash, select.
TransformModeRecord& TrajectoryKeyModes();
// The Add Key mode (id 74342); `button` is the page's Add Key button it
// presses while current (null: none).
CommandMode* TrajectoryAddKeyMode();
void SetTrajectoryAddKeyButton(HWND button);

// The selected nodes' trajectory keys under `p`: the gizmo first (flags
// 0x40 or 0x80 in the active view), then each selected node until one
// reports a hit.  Answers whether the gizmo or a key was hit; `engaged`
// is set when a press (0x80) hit the gizmo.
BOOL TrajectoryModeHitTest(ViewExp* vpt, IPoint2* p, int type, int flags, BOOL& engaged);
// The keys the view's hit log names: a click takes its first hit, a
// region every hit; `flags` as the position controllers take them.
void SelectTrajectoryKeys(ViewExp* vpt, BOOL all, DWORD flags);
void ClearTrajectoryKeySelection();
// The outer hold around a key drag.
void BeginTrajectoryKeyDrag();
void CancelTrajectoryKeyDrag();
void AcceptTrajectoryKeyDrag();
bool TrajectoryKeyDragOpen();

// The selection side of a key mode: the core's click, band and drag
// gesture over the trajectory keys.
class TrajectoryKeySelector : public SelectionProcessor {
  public:
    TrajectoryKeySelector(int modeId, MouseCallBack* dragProc) : SelectionProcessor(dragProc), m_modeId(modeId) {}
    BOOL SupportTransformGizmo() override { return TRUE; }
    void DragEnd() override;
    BOOL HitTest(ViewExp* vpt, IPoint2* p, int type, int flags) override;
    BOOL AnyHits(ViewExp* vpt) override;
    HCURSOR GetTransformCursor() override;
    void Select(ViewExp* vpt, BOOL all, BOOL clear, BOOL invert) override;
    void DeSelect(ViewExp* vpt, BOOL all) override;
    void ClearSelection() override;
    void BeginOuterHold() override { BeginTrajectoryKeyDrag(); }
    void CancelOuterHold() override { CancelTrajectoryKeyDrag(); }
    void AcceptOuterHold() override { AcceptTrajectoryKeyDrag(); }

  private:
    int m_modeId;
    BOOL m_engaged = FALSE;
};

// Moves, turns or scales the selected keys of every selected node by the
// drag so far; one undo step per drag.
class TrajectoryTransformProc : public TransformModeProc {
  public:
    enum Kind { kMove, kRotate, kScale };
    explicit TrajectoryTransformProc(Kind kind);
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    Transformer* GetTransformer() override { return m_transformer; }
    // One step of the drag in `vpt`: the transformer's value applied to
    // the keys.
    void Apply(ViewExp* vpt);

  private:
    Kind m_kind;
    MoveTransformer m_move;
    RotateTransformer m_rotate;
    ScaleTransformer m_scale;
    Transformer* m_transformer;
    bool m_dragging = false;
};

class TrajectoryKeyMode final : public TransformCommandMode {
  public:
    // `transform` null: the select mode, which only selects.
    TrajectoryKeyMode(int id, int modeClass, int button, int promptId, TrajectoryTransformProc* transform);
    int Class() override { return m_class; }
    int SuperClass() override { return m_transform ? TRANSFORM_MODE_SUPERCLASS : 0; }
    int ID() override { return m_id; }
    MouseCallBack* MouseProc(int* numPoints) override;
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode* oldMode) override;
    void EnterMode() override;
    void ExitMode() override;
    TransformModeProc* GetTransformModeProc() override { return m_transform; }
    TrajectoryKeySelector& Selector() { return m_selector; }

  private:
    int m_id;
    int m_class;
    int m_button;
    int m_promptId;
    TrajectoryTransformProc* m_transform;
    TrajectoryKeySelector m_selector;
};

// Add Key's click: the first selected node whose trajectory has a sample
// under the point gets a position key at that sample's frame.
class TrajectoryAddKeyProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    // The closest sample under `p` of the selected nodes' trajectories;
    // false when there is none.  `first` stops at the first hit.
    static bool SampleAt(ViewExp* vpt, IPoint2 p, bool first, INode*& node, int& sample);
};

// The key a right-click in a viewport found, offered as "Key Info" in the
// viewport's menu while the key level is on.
class TrajectoryKeyInfoMenu : public RightClickMenu {
  public:
    // The selected nodes' keys under `p`: the closest hit becomes the only
    // selected key of its position controller (one undo step when it was
    // not selected) and is remembered; answers whether one was found.
    int HitTest(ViewExp* vpt, const IPoint2& p);
    void Init(RightClickMenuManager* manager, HWND hwnd, IPoint2 m) override;
    void Selected(UINT id) override;
    void Forget()
    {
        m_position = nullptr;
        m_key = -1;
    }
    Control* RememberedController() const { return m_position; }
    int RememberedKey() const { return m_key; }

  private:
    Control* m_position = nullptr;
    int m_key = -1;
};
