/*
 * Forwards the gesture's hit tests, selection changes and cursor requests to the SelProc
 * functions, handing m_selState to those that take the selection override and the gizmo mark.
 * Cloning is the one operation here that spans several calls: CloneSelected opens a hold, and
 * AcceptClone or AbortClone has to follow to finish the copies and close it. The drop-placement
 * mode and the mirror tool's cloner are function-local statics, so the pointers handed out keep
 * their identity between calls. The viewport and light helpers at the end accept a null argument.
 */
#include <modes/TransformSelectionProcessor.h>

#include <services/SelectServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/ids.h>

namespace {

// The drop-placement mode's mouse callback: the selection's placement of
// dropped objects (select/'s DropPlaceMouseProc).
class DropPlaceMouseCallBack : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override
    {
        return DropPlaceMouseProc(this, hwnd, msg, point, flags, m);
    }
};

// The undo name of a clone (resource string).
constexpr int kCloneUndoNameId = 10009;
constexpr int kDropPlacementClass = 10;
constexpr int kDropPlacementId = 78642;
constexpr int kTransformSelectionProcessorOnePoint = 1;

// EnterMode and ExitMode bracket the placement with the same callback object, which MouseProc also
// hands out, so the callback has to live as long as the mode does.
class DropPlacementMode : public CommandMode {
  public:
    int Class() override { return kDropPlacementClass; }
    int ID() override { return kDropPlacementId; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        if (numPoints)
            *numPoints = kTransformSelectionProcessorOnePoint;
        return &m_callback;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return TRUE; }
    void EnterMode() override { BeginDropPlacement(&m_callback, m_switch); }
    void ExitMode() override
    {
        EndDropPlacement(&m_callback);
        m_switch = 0;
    }

    // Read once, by EnterMode, and cleared by ExitMode. A value set while the mode is running
    // therefore never reaches BeginDropPlacement, and each entry needs its own
    // SetDropPlacementSwitch call to have it on.
    BYTE m_switch = 0;

  private:
    DropPlaceMouseCallBack m_callback;
};

DropPlacementMode& DropMode()
{
    static DropPlacementMode mode;
    return mode;
}

} // namespace

TransformSelectionProcessor::TransformSelectionProcessor(MouseCallBack* dragProc, int arg2, void* owner)
    : SelectionProcessor(dragProc), m_dragProc(dragProc), m_owner(owner), m_secondArg(arg2)
{
}

TransformSelectionProcessor::~TransformSelectionProcessor() = default;

Interface* TransformSelectionProcessor::GetAppInterface() const
{
    return GetCOREInterface();
}

void TransformSelectionProcessor::DragEnd()
{
    SelProcEndDrag(m_selState);
}

BOOL TransformSelectionProcessor::HitTest(ViewExp* vpt, IPoint2* p, int type, int flags)
{
    return SelProcHitTest(m_selState, vpt, p, type, flags);
}

BOOL TransformSelectionProcessor::AnyHits(ViewExp* vpt)
{
    return SelProcHitCount(vpt) > 0;
}

HCURSOR TransformSelectionProcessor::GetTransformCursor()
{
    return SelProcCursor();
}

// The selection actions change the selection without redrawing, so that a
// gesture's clear and select draw once: the gesture makes at most one of
// these calls (a press that picks, or a band's release), and that call
// redraws the views and, with them, the status line's selection text.
void TransformSelectionProcessor::Select(ViewExp* vpt, BOOL all, BOOL clear, BOOL invert)
{
    SelProcSelect(m_selState, vpt, all, clear, invert);
    NotifySelectionChanged();
}

void TransformSelectionProcessor::DeSelect(ViewExp* vpt, BOOL all)
{
    SelProcDeselect(m_selState, vpt, all);
    NotifySelectionChanged();
}

void TransformSelectionProcessor::ClearSelection()
{
    SelProcClear(m_selState);
    NotifySelectionChanged();
}

void TransformSelectionProcessor::SelectChildren(ViewExp* vpt)
{
    SelProcSelectChildren(m_selState, vpt);
}

void TransformSelectionProcessor::CloneSelected()
{
    // The level is read before Begin, so that CloseCloneHold can tell whether the hold opened here
    // is still there. From level 0, Begin leads to 1, and the later test 1 > 0 closes it.
    m_cloneHoldLevel = theHold.HoldLevel();
    theHold.Begin();
    // The clone works on the same selection as the gesture; a null override is passed on as it is
    // and means the scene selection.
    m_clone.selection = m_selState.selection;
    MakeSelectionClones(m_clone, 1);
}

void TransformSelectionProcessor::AbortClone()
{
    // Cancelling takes the clone's hold with it.
    CancelSelectionClones(m_clone);
    CloseCloneHold(false);
}

void TransformSelectionProcessor::AcceptClone()
{
    // The dialog's Cancel cancels the clone's hold; OK leaves the step.
    AcceptSelectionClones(m_clone);
    CloseCloneHold(true);
}

// Closes the hold CloneSelected opened, under the clone's undo name or by cancelling it. It does
// nothing when no clone is running (the level is -1) or when the hold level has already dropped
// back to the remembered one, so an outer hold is not closed by mistake.
void TransformSelectionProcessor::CloseCloneHold(bool accept)
{
    if (m_cloneHoldLevel >= 0 && theHold.HoldLevel() > m_cloneHoldLevel) {
        if (accept)
            theHold.Accept(kCloneUndoNameId);
        else
            theHold.Cancel();
    }
    // Back to -1, so that a second accept or abort finds no hold to close.
    m_cloneHoldLevel = -1;
}

TransformSelectionProcessor* GetSelectionCloner()
{
    static TransformSelectionProcessor cloner(nullptr, 1, nullptr);
    return &cloner;
}

CommandMode* GetDropPlacementMode()
{
    return &DropMode();
}

void SetDropPlacementSwitch(BYTE on)
{
    DropMode().m_switch = on;
}

GraphicsWindow* GetViewportGraphicsWindow(Viewport* viewport)
{
    return viewport ? viewport->gw : nullptr;
}

void OffsetViewFocus(Viewport* viewport, float dx, float dy, float dz)
{
    if (viewport)
        viewport->panOffset = viewport->panOffset + Point3(dx, dy, dz);
}

Point3* GetViewportPanOffset(Viewport* viewport)
{
    // Points into the viewport itself, so it must not be kept longer than the viewport lives.
    return viewport ? &viewport->panOffset : nullptr;
}

void EnableGroupBoxInvalidation(BOOL on)
{
    SetGroupBoxInvalidation(on);
}

int IsLightNode(INode* node)
{
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object && object->SuperClassID() == LIGHT_CLASS_ID ? 1 : 0;
}
