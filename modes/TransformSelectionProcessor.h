// The selection processor in front of the transform modes (and the select,
// link and bind modes): the scene core's click, drag and rubber-band
// gesture, with the selection side (hit test with the gizmo first, select,
// deselect, clear, cursor, end of drag) answered by the selection
// services, and the tables the clone operations fill.  It also holds the
// one static cloner the mirror tool uses, the drop-placement mode, a few
// viewport accessors, the group-box invalidation switch and the light test.
#pragma once

#include <services/SelectServices.h>

#include <orvane/INodeTab.h>
#include <orvane/interact/SelectionProcessor.h>

#include <baskel/CStr.h>
#include <baskel/Tab.h>

class GraphicsWindow;
class INode;
class Interface;
class NodeSelection;
class RemapDir;
class Viewport;

class TransformSelectionProcessor : public SelectionProcessor {
  public:
    // `dragProc` receives the drags (null: the processor only selects);
    // `arg2` is kept for the selection side; `owner` owns the processor
    // (none for the static cloner).  Calls nothing outside this object, so
    // static modes may hold one.
    TransformSelectionProcessor(MouseCallBack* dragProc, int arg2, void* owner);
    ~TransformSelectionProcessor() override;
    TransformSelectionProcessor(const TransformSelectionProcessor&) = delete;
    TransformSelectionProcessor& operator=(const TransformSelectionProcessor&) = delete;

    BOOL SupportTransformGizmo() override { return m_gizmoSupport; }
    void SetGizmoSupport(BOOL on) { m_gizmoSupport = on; }

    // ---- the selection side ----
    void DragEnd() override;
    BOOL HitTest(ViewExp* vpt, IPoint2* p, int type, int flags) override;
    BOOL AnyHits(ViewExp* vpt) override;
    HCURSOR GetTransformCursor() override;
    void Select(ViewExp* vpt, BOOL all, BOOL clear, BOOL invert) override;
    void DeSelect(ViewExp* vpt, BOOL all) override;
    void ClearSelection() override;
    void SelectChildren(ViewExp* vpt) override;
    // A Shift-drag clones: the copies are made as the drag starts, inside
    // a hold of their own that the drag's hold nests in, so that the clone
    // and its move are one undo step; the end accepts or cancels both.
    void CloneSelected() override;
    void AbortClone() override;
    void AcceptClone() override;

    // ---- fields the selection side reads and sets ----
    MouseCallBack* GetDragProc() const { return m_dragProc; }
    int GetSecondArg() const { return m_secondArg; }
    void* GetOwner() const { return m_owner; }
    // The program's application interface (asked when needed, never at
    // construction).
    Interface* GetAppInterface() const;
    // The selection to act on; null: the scene selection.
    NodeSelection* GetSelectionOverride() const { return m_selState.selection; }
    void SetSelectionOverride(NodeSelection* selection) { m_selState.selection = selection; }
    // Set when a gizmo press started the drag; cleared at its end.
    BOOL GetGizmoDragFlag() const { return m_selState.gizmoMark; }
    void SetGizmoDragFlag(BOOL on) { m_selState.gizmoMark = on; }
    // What the clone operations keep while a clone runs.
    SelCloneState& CloneState() { return m_clone; }

  private:
    void CloseCloneHold(bool accept);

    MouseCallBack* m_dragProc;
    int m_reservedA = 0;
    int m_reservedB = 0;
    void* m_owner;
    int m_secondArg;
    BOOL m_gizmoSupport = FALSE;
    // The selection override and the gizmo mark, which the selection side reads and sets.
    SelProcState m_selState;
    SelCloneState m_clone;
    // The hold level the clone's own hold was opened above.
    int m_cloneHoldLevel = -1;
};

// The one processor the mirror tool clones through, made on first use.
TransformSelectionProcessor* GetSelectionCloner();

// The drop-placement mode (class 10, id 78642) that places dropped
// objects; made on first use.  Its byte switch is set before it is made
// current.
class CommandMode;
CommandMode* GetDropPlacementMode();
void SetDropPlacementSwitch(BYTE on);

// ---- small accessors ----
GraphicsWindow* GetViewportGraphicsWindow(Viewport* viewport);
void OffsetViewFocus(Viewport* viewport, float dx, float dy, float dz);
// The pan offset, changed in place by the pan procedure.
Point3* GetViewportPanOffset(Viewport* viewport);
// Turned off while a group is built: the selection's group boxes are then
// left alone.
void EnableGroupBoxInvalidation(BOOL on);
// 1 when the node's object is a light, else 0 (also without an object).
int IsLightNode(INode* node);
