/*
 * Switches set-key mode and commits, drops or looks for the buffered changes of the whole scene.
 * One recursive walk serves all three buffer operations, starting at the scene object. The handler
 * stack's track methods and the undo-step functions both end in that walk, except that a top
 * handler takes the commit step over. The stack is a single shared object whose last entry also
 * hears of mode changes. Dropping buffers as an undo step has to come before the time changes,
 * because the step records the current time.
 */
#include <modes/SetKeyMode.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <scene/Scene.h>

#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/TimeUnits.h>

#include <baskel/CStr.h>

#include <algorithm>

namespace {

constexpr int kSetKeysUndoName = 31220;
constexpr int kRevertSetKeysUndoName = 31221;

// The undo record of a time change that reverted the buffers: undo goes
// back to the time the buffers were dropped at, redo forward to where the
// time was when it was undone.  Neither redraws: the step's other records
// notify the changed controllers.
class MoveFrameSliderRestoreObject : public RestoreObj {
  public:
    explicit MoveFrameSliderRestoreObject(TimeValue t) : m_undoTime(t), m_redoTime(t) {}
    void Restore(int) override
    {
        // The redo time is taken afresh at each undo: with buffers dropped at 160 and the time
        // since moved to 480, undo stores 480 and returns to 160, and redo goes to 480.
        m_redoTime = CmdGetTime();
        CmdSetTime(m_undoTime, TRUE, FALSE);
    }
    void Redo() override { CmdSetTime(m_redoTime, TRUE, FALSE); }
    void Description(CStr& text) override { text = "MoveFrameSliderRestoreObject"; }

  private:
    TimeValue m_undoTime;
    TimeValue m_redoTime;
};

enum class BufferWalk { Commit, Revert, Detect };

// Answers true only for Detect, when a buffer was found.
bool WalkSetKeyBuffers(Animatable* anim, BufferWalk walk, TimeValue t)
{
    // Empty sub-animatable slots and a missing scene end here, so callers pass what they get
    // without checking.
    if (!anim)
        return false;
    for (int i = 0; i < anim->NumSubs(); ++i) {
        switch (walk) {
        case BufferWalk::Commit:
            anim->SubAnimCommitSetKeyBuffer(t, i);
            break;
        case BufferWalk::Revert:
            anim->SubAnimRevertSetKeyBuffer(i);
            break;
        case BufferWalk::Detect:
            if (anim->SubAnimSetKeyBufferPresent(i))
                return true;
            break;
        }
        // The parent handles the buffer of slot i first, then the walk goes below it. Commit and
        // Revert never answer true, so they reach the whole tree; Detect stops at its first find.
        if (WalkSetKeyBuffers(anim->SubAnim(i), walk, t))
            return true;
    }
    CustAttribContainer* attribs = anim->GetCustAttribContainer();
    if (attribs && attribs->NumSubs() > 0 && WalkSetKeyBuffers(attribs, walk, t))
        return true;
    // Child nodes are reached through the node interface, in addition to the sub-animatables
    // above.
    if (anim->SuperClassID() == NODE_CLASS_ID) {
        if (auto* node = dynamic_cast<INode*>(anim)) {
            for (int i = 0; i < node->NumberOfChildren(); ++i) {
                if (WalkSetKeyBuffers(node->GetChildNode(i), walk, t))
                    return true;
            }
        }
    }
    return false;
}

void RepaintSetKeyIndicators()
{
    UpdateAnimateButton();
    TimeSliderRefreshAnimateColor();
    if (HWND panel = GetTimePanelWindow())
        InvalidateRect(panel, nullptr, TRUE);
    if (HWND views = GetViewPanelWindow())
        InvalidateRect(views, nullptr, TRUE);
}

} // namespace

void SetKeyModeStack::Push(SetKeyHandler* handler)
{
    m_handlers.push_back(handler);
}

int SetKeyModeStack::Remove(SetKeyHandler* handler)
{
    // Takes out the earliest match only: with A, B, A pushed, removing A leaves B, A and the top
    // is still A. Success answers 0, while an unknown handler answers the unchanged count.
    auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
    if (it == m_handlers.end())
        return Count();
    m_handlers.erase(it);
    return 0;
}

int SetKeyModeStack::ActivateSetKeyMode(BOOL on)
{
    return SwitchSetKeyMode(on);
}

void SetKeyModeStack::AllTracksCommitSetKeyBuffer()
{
    CommitSceneSetKeyBuffers();
}

void SetKeyModeStack::AllTracksRevertSetKeyBuffer()
{
    RevertSceneSetKeyBuffers();
}

BOOL SetKeyModeStack::AllTracksSetKeyBufferPresent()
{
    return AnySceneSetKeyBuffer();
}

SetKeyHandler* SetKeyModeStack::Top() const
{
    return m_handlers.empty() ? nullptr : m_handlers.back();
}

SetKeyModeStack& GetSetKeyModeStack()
{
    static SetKeyModeStack s_stack;
    return s_stack;
}

int SwitchSetKeyMode(BOOL on)
{
    if (!IsSetKeyModeFeatureEnabled())
        return 0;
    SetAppAnimateMode(0);
    const BOOL wanted = on ? TRUE : FALSE;
    // Both sides are brought to TRUE or FALSE first, so an `on` of 2 counts as equal to a mode
    // that is already on.
    if (wanted == (GetSetKeyMode() ? TRUE : FALSE))
        return wanted;
    if (!wanted)
        RevertSceneSetKeyBuffers();
    SetSetKeyMode(wanted);
    RepaintSetKeyIndicators();
    // The handler is told last, when the new state is set and the indicators are marked for
    // repainting.
    SetKeyHandler* top = GetSetKeyModeStack().Top();
    return top ? top->SetKeyModeChanged(wanted) : 0;
}

void CommitSceneSetKeyBuffers()
{
    WalkSetKeyBuffers(GetScene(), BufferWalk::Commit, CmdGetTime());
}

void RevertSceneSetKeyBuffers()
{
    WalkSetKeyBuffers(GetScene(), BufferWalk::Revert, 0);
}

BOOL AnySceneSetKeyBuffer()
{
    return WalkSetKeyBuffers(GetScene(), BufferWalk::Detect, 0) ? TRUE : FALSE;
}

void CommitSetKeysStep()
{
    if (!GetSetKeyMode())
        return;
    theHold.Begin();
    // The handler replaces the walk entirely; one that still wants it can call the stack's
    // AllTracksCommitSetKeyBuffer.
    if (SetKeyHandler* top = GetSetKeyModeStack().Top())
        top->CommitSetKeys();
    else
        CommitSceneSetKeyBuffers();
    theHold.Accept(kSetKeysUndoName);
}

void RevertSetKeysStep()
{
    // Looking for a buffer before Begin keeps a time change with nothing buffered from leaving an
    // empty undo step.
    if (!GetSetKeyMode() || !AnySceneSetKeyBuffer())
        return;
    theHold.Begin();
    RevertSceneSetKeyBuffers();
    // The current time becomes the one undo returns to, so the caller must not have set the new
    // time yet.
    theHold.Put(new MoveFrameSliderRestoreObject(CmdGetTime()));
    theHold.Accept(kRevertSetKeysUndoName);
}
