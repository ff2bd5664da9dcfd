// Display callbacks, ghosts and the node layer flags of the redraw.
#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include "RedrawIntern.h"
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/TimeUnits.h>
#include <orvane/ids.h>
#include <orvane/services/SceneDisplay.h>

namespace {

// Walks the scene's nodes (root skipped, xref scenes included) with a
// function answering TREE_CONTINUE, TREE_IGNORECHILDREN or TREE_ABORT.
template <class Fn> class NodeWalk final : public ITreeEnumProc {
  public:
    explicit NodeWalk(Fn fn) : m_fn(fn) {}
    int callback(INode* node) override
    {
        BaseNode* baseNode = AsBaseNode(node);
        // A node that is no BaseNode is passed over, but the walk still goes down to its children.
        return baseNode ? m_fn(baseNode) : TREE_CONTINUE;
    }

  private:
    // Held by value, so a function that gathers a result has to do it through captured references,
    // as found, damaged and area do below.
    Fn m_fn;
};

template <class Fn> void WalkSceneNodes(Fn fn)
{
    NodeWalk<Fn> walk(fn);
    EnumSceneNodes(GetScene(), &walk, TRUE, TRUE);
}

// Visits the callbacks before the node tree first, then those after it. The function's answer is
// not used: a return inside it skips one callback and does not end the loop.
template <class Fn> void ForEachDisplayCallback(Fn fn)
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    for (Tab<SceneDisplayCallback*>* table : {&scene->preSceneCallbacks, &scene->postSceneCallbacks}) {
        for (int i = 0; i < table->Count(); ++i)
            fn((*table)[i]);
    }
}

// Screen rectangles are inclusive (Box2): they meet when they share a pixel.
bool RectsMeet(const RECT& a, const RECT& b)
{
    Box2 first;
    first = a;
    Box2 second;
    second = b;
    if (first.IsEmpty() || second.IsEmpty())
        return false;
    // Columns 0 to 10 and 10 to 20 share column 10 and meet; 0 to 10 and 11 to 20 do not. Empty
    // rectangles are ruled out first because they cover no pixel, whatever their edges say.
    return first.left <= second.right && second.left <= first.right && first.top <= second.bottom &&
           second.top <= first.bottom;
}

// Whether a callback draws in this run, and whether its own rectangle is
// invalidated first (it asked for a redraw).
struct CallbackDecision {
    bool draw = false;
    bool invalidateFirst = false;
};

// Flags 0x2 and 0x12 draw foreground callbacks that are pending or touch the update rectangle. 0x8
// draws every callback, and 0x4 draws background ones under the same pending-or-touching rule. A
// background callback is refused in a foreground run even when pending, and its mark then waits
// for a background run.
CallbackDecision DecideCallback(SceneDisplayCallback* callback, bool pending, bool meets, int flags)
{
    CallbackDecision decision;
    const bool foreground = callback->CallbackIsForeground() != 0;
    if (flags & (kDrawForeground | kDrawAllInOne)) {
        if (foreground && (pending || meets))
            decision.draw = true;
        else if (flags & kDrawAllInOne)
            decision.draw = true;
        decision.invalidateFirst = decision.draw && pending;
        return decision;
    }
    if (flags & kDrawBackground)
        decision.draw = !foreground && (pending || meets);
    return decision;
}

void DrawGhostTimes(Viewport* vp, int flags, const Tab<TimeValue>& times)
{
    for (int i = 0; i < times.Count(); ++i)
        DrawSceneNodes(vp, times[i], flags);
}

} // namespace

bool IsCallableHandler(SceneRedrawHandler* handler)
{
    const UINT_PTR value = reinterpret_cast<UINT_PTR>(handler);
    return value > 2;
}

void UpdateViewReferences(Viewport* vp)
{
    CameraRefUpdateView(vp);
    SpotRefUpdateView(vp);
    GridViewRefUpdateView(vp);
    ShapeViewRefUpdateView(vp);
}

void SetViewportUpdateRect(Viewport* vp, const Box2& rect)
{
    // Replaced rather than enlarged, because RunDisplayCallbacks tests callbacks against it and
    // must see the area of the current layer alone.
    vp->updateRect = rect;
    if (!vp->gw)
        return;
    // The window's update rectangle is also what it copies to the screen at
    // the end of the redraw: it keeps what an earlier layer of this redraw
    // changed (a background restored or drawn outside this rectangle), or
    // the screen would go on showing the old picture there.
    RECT copy = rect;
    vp->gw->enlargeUpdateRect(&copy);
}

LayerClip::LayerClip(Viewport* vp, const RECT& rect) : m_gw(vp ? vp->gw : nullptr)
{
    if (!m_gw)
        return;
    // An empty rectangle (nothing to repaint) lets nothing through.
    const int width = rect.right > rect.left ? rect.right - rect.left : 0;
    const int height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    // Left 10 and right 110 give a width of 100, so columns 10 to 109 can change and column 110
    // cannot.
    m_gw->setDrawRect(rect.left, rect.top, width, height);
}

// Goes back to the whole window, not to an earlier draw rectangle, so two clips on one window must
// not be nested.
LayerClip::~LayerClip()
{
    if (m_gw)
        m_gw->setDrawRect(0, 0, m_gw->getWinSizeX(), m_gw->getWinSizeY());
}

int RunDisplayCallbacks(TimeValue t, Viewport* vp, Tab<SceneDisplayCallback*>& table, int flags)
{
    ViewExp* vpt = ViewExpOfViewport(vp);
    // Counted afresh each time: a callback may remove itself while it draws.
    for (int i = 0; i < table.Count(); ++i) {
        SceneDisplayCallback* callback = table[i];
        Box2 rect;
        callback->CallbackGetRect(t, vpt, &rect);
        // Read before the callback draws, since the mark is cleared afterwards and the decision
        // needs both the mark and the rectangle.
        const bool pending = callback->DisplayCallbackTestRedraw(vp->maskBit) != 0;
        const CallbackDecision decision = DecideCallback(callback, pending, RectsMeet(rect, vp->updateRect), flags);
        if (!decision.draw)
            continue;
        if (decision.invalidateFirst)
            InvalidateViewportRect(vp, &rect);
        if (callback->CallbackDisplay(t, vpt, flags))
            return 1;
        // Reached only by a callback that really drew. One that was skipped keeps its mark for a
        // later run, and so does one that stopped the run.
        callback->DisplayCallbackClearRedraw(vp->maskBit);
    }
    return 0;
}

void DrawSceneNodes(Viewport* vp, TimeValue t, int flags)
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (root)
        root->DrawSceneTree(t, vp, flags);
}

// Draws the node tree again at times around the current one. Nothing happens without a selection,
// with ghosting off, or with a frame count of zero or less.
void DrawGhosts(Viewport* vp, TimeValue t, int flags, GhostOrder order)
{
    ViewPanelGhosting* ghosting = GetViewPanelGhosting();
    if (!ghosting || !ghosting->ghostingOn || ghosting->ghostFrames <= 0)
        return;
    if (NodeSelGetCount(GetSelectionSet()) <= 0)
        return;
    // Worked in 64 bits: a large count or step must not wrap into range.
    const long long step = static_cast<long long>(ghosting->ghostStep) * GetTicksPerFrame();
    if (ghosting->ghostBits & kGhostBefore) {
        // Before-ghosts stop at the start of the animation.
        const long long start = CmdGetAnimStart();
        Tab<TimeValue> times;
        for (int k = 1; k <= ghosting->ghostFrames; ++k) {
            // With t 1600, a step of 320 ticks, three frames and a start of 800, the times are
            // 1280, 960 and 640; the last lies before the start and is dropped.
            const long long at = t - k * step;
            // The upper bound matters when a negative step moves the time forward: it keeps the
            // cast below within range.
            if (at < start || at > TIME_PosInfinity)
                continue;
            const TimeValue ghostTime = static_cast<TimeValue>(at);
            // Inserting at the front turns 1280, 960 into 960, 1280, so the ghost nearest to the
            // current time is drawn last.
            if (order == GhostOrder::FarthestFirst)
                times.Insert(0, 1, &ghostTime);
            else
                times.Append(1, &ghostTime);
        }
        ghosting->ghostSide = -1;
        DrawGhostTimes(vp, flags, times);
    }
    if (ghosting->ghostBits & kGhostAfter) {
        // After-ghosts stop at its end.
        const long long end = CmdGetAnimEnd();
        Tab<TimeValue> times;
        for (int k = 1; k <= ghosting->ghostFrames; ++k) {
            // With t 1600, a step of 320 and an end of 2000, 1920 is kept and 2240 is dropped.
            const long long at = t + k * step;
            if (at > end || at < TIME_NegInfinity)
                continue;
            const TimeValue ghostTime = static_cast<TimeValue>(at);
            times.Append(1, &ghostTime);
        }
        ghosting->ghostSide = 1;
        DrawGhostTimes(vp, flags, times);
    }
    // The ordinary node tree is drawn right after the ghosts, so the side has to be neutral again
    // by then.
    ghosting->ghostSide = 0;
}

// Leaves NODE_IN_BACKGROUND as it was; the two flags agree again only after SetBackgroundFlags has
// run.
void ClearForegroundFlags()
{
    WalkSceneNodes([](BaseNode* node) {
        node->m_flags &= ~NODE_FOREGROUND;
        return TREE_CONTINUE;
    });
}

// Afterwards each walked node carries exactly one of the two layer flags.
void SetBackgroundFlags()
{
    WalkSceneNodes([](BaseNode* node) {
        if (node->m_flags & NODE_FOREGROUND)
            node->m_flags &= ~NODE_IN_BACKGROUND;
        else
            node->m_flags |= NODE_IN_BACKGROUND;
        return TREE_CONTINUE;
    });
}

bool AnyBackgroundNodeNeedsRedraw(BYTE bits)
{
    bool found = false;
    WalkSceneNodes([bits, &found](BaseNode* node) {
        if (!(node->m_flags & NODE_IN_BACKGROUND) || !node->NeedsRedraw(bits))
            return TREE_CONTINUE;
        found = true;
        // One match settles the question, so the rest of the scene is not walked.
        return TREE_ABORT;
    });
    return found;
}

bool DamageBackgroundNodesToRedraw(Viewport* vp, TimeValue t)
{
    bool damaged = false;
    const int mask = vp->maskBit;
    WalkSceneNodes([vp, t, mask, &damaged](BaseNode* node) {
        if (!(node->m_flags & NODE_IN_BACKGROUND) || !node->NeedsRedraw(mask))
            return TREE_CONTINUE;
        Box2 was = node->GetStoredViewRect(vp);
        Box2 now;
        node->GetNodeScreenRectIn(t, vp, &now);
        // A node that moved from columns 10 to 20 over to 50 to 60 damages both places, the first
        // to erase it and the second to draw it. Either one may be empty and is then left out.
        for (Box2* rect : {&was, &now}) {
            if (rect->IsEmpty())
                continue;
            AddViewportBkgDamageRect(vp, rect);
            damaged = true;
        }
        // A node with no place in this view now draws nothing there: its
        // old place, damaged once, is forgotten, so that a later pass does
        // not damage it again.
        if (now.IsEmpty() && vp->panelSlot >= 0 && vp->panelSlot < kNodeViewSlots)
            node->m_viewRects[vp->panelSlot].SetEmpty();
        return TREE_CONTINUE;
    });
    return damaged;
}

// Leaves the redraw marks in place, because RunDisplayCallbacks still needs them to pick these
// callbacks; it clears them once they have drawn.
void DamageBackgroundCallbacksToRedraw(Viewport* vp, TimeValue t)
{
    ViewExp* vpt = ViewExpOfViewport(vp);
    ForEachDisplayCallback([vp, vpt, t](SceneDisplayCallback* callback) {
        if (callback->CallbackIsForeground() || !callback->DisplayCallbackTestRedraw(vp->maskBit))
            return;
        Box2 rect;
        callback->CallbackGetRect(t, vpt, &rect);
        if (!rect.IsEmpty())
            AddViewportBkgDamageRect(vp, &rect);
    });
}

void MarkForegroundForRedraw(BYTE bits)
{
    ForEachDisplayCallback([bits](SceneDisplayCallback* callback) {
        if (!callback->CallbackIsForeground())
            return;
        callback->DisplayCallbackMarkRedraw(bits);
        // SceneRedrawViewport looks at the scene's bits, not at each callback, so the viewport's
        // bit is raised here along with the mark.
        AddSceneRedrawFlags(bits);
    });
    WalkSceneNodes([bits](BaseNode* node) {
        if (node->m_flags & NODE_FOREGROUND)
            node->MarkNodeForRedraw(bits);
        return TREE_CONTINUE;
    });
}

void MarkBackgroundForRedraw(BYTE bits)
{
    WalkSceneNodes([bits](BaseNode* node) {
        // Tests for the missing foreground flag, not for NODE_IN_BACKGROUND, so a node that
        // carries neither flag is marked as background too.
        if (!(node->m_flags & NODE_FOREGROUND))
            node->MarkNodeForRedraw(bits);
        return TREE_CONTINUE;
    });
    ForEachDisplayCallback([bits](SceneDisplayCallback* callback) {
        if (callback->CallbackIsForeground())
            return;
        callback->DisplayCallbackMarkRedraw(bits);
        AddSceneRedrawFlags(bits);
    });
}

// The result is one enclosing rectangle: items at columns 0 to 10 and 90 to 100 give 0 to 100,
// with the gap included. With no foreground item it stays as the default Box2.
Box2 GetForegroundRect(Viewport* vp, TimeValue t)
{
    Box2 area;
    WalkSceneNodes([vp, t, &area](BaseNode* node) {
        if (!(node->m_flags & NODE_FOREGROUND))
            return TREE_CONTINUE;
        Box2 rect;
        node->GetNodeScreenRectIn(t, vp, &rect);
        area += rect;
        return TREE_CONTINUE;
    });
    ViewExp* vpt = ViewExpOfViewport(vp);
    ForEachDisplayCallback([vpt, t, &area](SceneDisplayCallback* callback) {
        if (!callback->CallbackIsForeground())
            return;
        Box2 rect;
        callback->CallbackGetRect(t, vpt, &rect);
        area += rect;
    });
    return area;
}

Box3 SceneBoundBox(TimeValue t, Viewport* vp)
{
    return GetSceneBoundBox(GetScene(), t, vp);
}
