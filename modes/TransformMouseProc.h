// The drag that moves, rotates or scales the selected nodes: the mouse
// procedure each transform mode hands its drags to, and the two global
// switches every node transform passes on (affect-children, pivot mode).
//
// A drag is one undo hold: the press opens it, each mouse move restores it
// and re-applies the whole change since the press (so the end is the start
// plus the change at the last point, not a sum of steps), the release
// accepts it under the mode's name and an abort (right-click, Escape)
// cancels it.  With interactive IK on, the steps drive an IK system
// instead and accumulate.
#pragma once

#include <orvane/Interval.h>
#include <orvane/interact/TransformMode.h>
#include <orvane/interact/Transformer.h>

#include <baskel/Tab.h>

#include <vector>

class IKSystem;
class INode;
class ViewExp;

// Undo names of the three drags (resource strings).
constexpr int kMoveUndoNameId = 10004;
constexpr int kRotateUndoNameId = 10005;
constexpr int kScaleUndoNameId = 10006;

// ---- the global transform switches ----
// Each setter answers the previous value.
int SetAffectChildren(int on);
int GetAffectChildren();
int SetPivotMode(int mode);
int GetPivotMode();
// The command panel's IK switch is on, the current mode is move, rotate or
// link, affect-children is 1 and the pivot mode 0.
BOOL IsInteractiveIKActive();
// The Hierarchy task's Affect Pivot Only (pivot mode 1) applies to the
// current mode: move, rotate or link.
BOOL PivotOnlyTransformApplies();
// The hierarchy nodes an IK drag of the selection may move (unique, scene
// order), without the selected ones when skipSelected.
void CollectAffectedHierarchyNodes(Tab<INode*>& nodes, BOOL skipSelected);

class TransformMouseProc : public TransformModeProc {
  public:
    TransformMouseProc() = default;
    ~TransformMouseProc() override;
    TransformMouseProc(const TransformMouseProc&) = delete;
    TransformMouseProc& operator=(const TransformMouseProc&) = delete;

    // Always answers 1.
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

    // ---- the variants' operations, in slot order after the base's two ----
    // Applies the transformer's current value at t to the selection.
    virtual void Step(ViewExp* vpt, TimeValue t) = 0;
    // The resource string naming the undo step.
    virtual int UndoNameId() = 0;
    // Called when a drag begins, after the hold opened.
    virtual int BeginHook() { return 0; }

    BOOL IsDragging() const { return m_dragging; }
    // Applies the last drag's change once more to the selection (the next
    // copies of a Shift-drag clone), in the active viewport.
    void RepeatStep();

  protected:
    // The view the drag is measured in: the active viewport's (null when
    // there is none).  Tests measure in a view of their own.
    virtual ViewExp* DragView(ViewExp* active) { return active; }

  public:
    IKSystem* GetIKSystem() const { return m_ik; }

  protected:
    // The nodes a step transforms: (selection index, node) of the selected
    // nodes the hierarchy and closed-group rules keep, in selection order.
    struct KeptNode {
        int index;
        INode* node;
    };
    std::vector<KeptNode> KeptNodes(bool forStep);
    // Records the step's line: a call on the selection, or with the
    // absolute option and one node an assignment of `prop` after the step.
    void RecordStep(const char* fn, int type, const void* value);
    void RecordAbsolute(const char* prop, INode* node, TimeValue t, bool onlyWhileRecording);
    void SolveIK(TimeValue t);
    static constexpr int kStatusSnap = 1;
    int EvalStatus() const { return m_ik ? 0 : kStatusSnap; }

    IKSystem* m_ik = nullptr;

  private:
    void Press(ViewExp* vpt, TimeValue t, IPoint2 m);
    void Release(TimeValue t, int flags, IPoint2 m);
    void Abort(TimeValue t, IPoint2 m);
    void EndCycle(TimeValue t);
    void BuildIKSystem(TimeValue t);

    bool m_dragging = false;
};

class MoveMouseProc : public TransformMouseProc {
  public:
    Transformer* GetTransformer() override { return &m_transformer; }
    void Step(ViewExp* vpt, TimeValue t) override;
    int UndoNameId() override { return kMoveUndoNameId; }
    int BeginHook() override;
    Point3 GetAccumulatedOffset() const { return m_accumulatedOffset; }

  private:
    MoveTransformer m_transformer;
    Point3 m_accumulatedOffset{0.0f, 0.0f, 0.0f};
};

class RotateMouseProc : public TransformMouseProc {
  public:
    Transformer* GetTransformer() override { return &m_transformer; }
    void Step(ViewExp* vpt, TimeValue t) override;
    int UndoNameId() override { return kRotateUndoNameId; }
    int BeginHook() override;

  private:
    RotateTransformer m_transformer;
    Quat m_accumulatedRotation;
};

// Shared by scale, uniform scale and squash.
class ScaleMouseProc : public TransformMouseProc {
  public:
    Transformer* GetTransformer() override { return &m_transformer; }
    void Step(ViewExp* vpt, TimeValue t) override;
    int UndoNameId() override { return kScaleUndoNameId; }

  private:
    ScaleTransformer m_transformer;
};
