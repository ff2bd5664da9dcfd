/*
 * Brings the viewports up to date by drawing each one in two layers: a background that can be kept
 * as a saved frame, and a foreground drawn over it. RedrawSceneViews runs one guarded pass and
 * sends it either through RedrawWithForegroundHandler, which splits the scene again, or through
 * SceneRedrawViewport for one viewport after another. The viewport carries the damage rectangles
 * between the steps, so order matters: the background is restored while the foreground damage
 * still stands, because DrawViewportScene clears that damage. The background is saved before the
 * foreground goes on top, or the saved frame would contain it. Redraw bits and display callbacks
 * live in the scene, while the callbacks run after a pass are held here.
 */
#include <scene/Redraw.h>

#include <scene/BaseNode.h>
#include "RedrawIntern.h"
#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <scene/SceneEnumerator.h>
#include <scene/LinkDisplay.h>
#include <scene/SceneWalks.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/SceneDisplay.h>
#include <tessal/Box3.h>

#include <algorithm>
#include <vector>

namespace {

// Tested by RedrawSceneViews alone. SceneRedrawViewport does not look at it, so a direct call to
// that function still draws while a pass is running.
bool s_inRedrawPass = false;
// Plain pointers that are not owned here. A callback added twice is stored and called twice, and
// each removal takes out one entry.
std::vector<RedrawViewsCallback*> s_redrawViewsCallbacks;
HCURSOR s_waitCursor = nullptr;

// Sets the re-entry guard for one pass and clears it however the pass ends.
class RedrawPassGuard {
  public:
    // A plain flag, not a count: a nested guard would clear it while the outer pass is still
    // running. RedrawSceneViews therefore tests the flag before it makes a guard.
    RedrawPassGuard() { s_inRedrawPass = true; }
    ~RedrawPassGuard() { s_inRedrawPass = false; }
    RedrawPassGuard(const RedrawPassGuard&) = delete;
    RedrawPassGuard& operator=(const RedrawPassGuard&) = delete;
};

// Shows the redraw wait cursor while in scope when the scene asks for it.
class WaitCursorScope {
  public:
    explicit WaitCursorScope(Scene* scene)
    {
        if (!scene || !scene->waitCursorOnRedraw)
            return;
        m_previous = SetCursor(GetRedrawWaitCursor());
        m_shown = true;
    }
    ~WaitCursorScope()
    {
        if (m_shown)
            SetCursor(m_previous);
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

  private:
    HCURSOR m_previous = nullptr;
    // Kept apart from m_previous because SetCursor answers null when no cursor was showing, and
    // that null has to be put back too.
    bool m_shown = false;
};

// Needs a scene, which the entry points have checked by then. The answers of RunDisplayCallbacks
// are ignored: a callback that stops its table ends that table only, and the nodes and the other
// table are still drawn.
void DrawLayer(Viewport* vp, TimeValue t, int flags)
{
    Scene* scene = GetScene();
    RunDisplayCallbacks(t, vp, scene->preSceneCallbacks, flags);
    DrawSceneNodes(vp, t, flags);
    RunDisplayCallbacks(t, vp, scene->postSceneCallbacks, flags);
}

// Repaints the background damage and nothing else. The rectangle is read once, so the update
// rectangle, the clear and the clip agree on the same area. What was drawn over that area is gone
// afterwards, so a foreground pass has to follow.
void DrawViewportBackground(Viewport* vp, TimeValue t)
{
    Box2 rect;
    GetViewportBkgDamageRect(vp, &rect);
    SetViewportUpdateRect(vp, rect);
    ChooseDegradeLevel(vp, kRedrawKindInteractive);
    PrepareViewportRedraw(vp, kRedrawKindInteractive);
    ClearViewportRect(vp, &rect);
    {
        // The inner block ends the clip as soon as the layer is drawn, which gives the window its
        // full draw area back before the next step.
        const LayerClip clip(vp, rect);
        DrawLayer(vp, t, kDrawBackground);
    }
    InvalidateViewportRect(vp, &rect);
    ClearViewportBkgDamage(vp);
}

// Brings back the background under the foreground damage: from the frame
// cache when it holds it, else by drawing the background layer there.
void RestoreViewportBackground(Viewport* vp, TimeValue t)
{
    Box2 rect;
    // Without damage the background stays as it is. The damage is not cleared here, because
    // DrawViewportScene reads the same rectangle next to know where to draw the foreground.
    if (!GetViewportDamageRect(vp, &rect))
        return;
    if (RestoreViewportFrame(vp, &rect)) {
        InvalidateViewportRect(vp, &rect);
        return;
    }
    // This path draws the damaged part straight into the view and does not save it as a frame.
    UpdateViewReferences(vp);
    SetViewportUpdateRect(vp, rect);
    PrepareViewportRedraw(vp, kRedrawKindInteractive);
    ClearViewportRect(vp, &rect);
    {
        const LayerClip clip(vp, rect);
        DrawLayer(vp, t, kDrawBackground);
    }
    InvalidateViewportRect(vp, &rect);
}

// Draws the foreground layer over the damage; answers the display level
// chosen (0 full quality).
int DrawViewportScene(Viewport* vp, TimeValue t, int kind)
{
    Box2 rect;
    GetViewportDamageRect(vp, &rect);
    // Cleared as soon as it is copied, and before anything is drawn, so damage reported during the
    // drawing is not wiped along with the old.
    ClearViewportDamage(vp);
    SetViewportUpdateRect(vp, rect);
    // Remembers where the foreground stands now. A later split or background redraw adds this
    // rectangle to the damage, which erases the foreground from its old place.
    vp->foregroundRect = GetForegroundRect(vp, t);
    const int level = ChooseDegradeLevel(vp, kind);
    PrepareViewportRedraw(vp, kind);
    // Level 0 gives 0x2; any other level gives 0x2 | 0x10 = 0x12. Both contain the foreground bit,
    // so the choice of display callbacks is the same and only the degraded bit differs.
    const int flags = level ? kDrawForegroundDegraded : kDrawForeground;
    Scene* scene = GetScene();
    RunDisplayCallbacks(t, vp, scene->preSceneCallbacks, flags);
    DrawGhosts(vp, t, flags, GhostOrder::FarthestFirst);
    DrawSceneNodes(vp, t, flags);
    RunDisplayCallbacks(t, vp, scene->postSceneCallbacks, flags);
    return level;
}

// Draws foreground and background together over the whole viewport, so it needs no clip and leaves
// no separate background to save.
void DrawViewportAllInOne(Viewport* vp, TimeValue t, int kind)
{
    Box2 rect;
    GetViewportRect(vp, &rect);
    SetViewportUpdateRect(vp, rect);
    ChooseDegradeLevel(vp, kind);
    PrepareViewportRedraw(vp, kind);
    ClearViewportRect(vp, &rect);
    Scene* scene = GetScene();
    RunDisplayCallbacks(t, vp, scene->preSceneCallbacks, kDrawAllInOne);
    DrawGhosts(vp, t, kDrawAllInOne, GhostOrder::NearestFirst);
    DrawSceneNodes(vp, t, kDrawAllInOne);
    RunDisplayCallbacks(t, vp, scene->postSceneCallbacks, kDrawAllInOne);
    // A later layered redraw needs this rectangle to erase the foreground, even though this pass
    // did not draw it as a layer of its own.
    vp->foregroundRect = GetForegroundRect(vp, t);
    ClearViewportDamage(vp);
    InvalidateViewportRect(vp, &rect);
}

void RedrawViewportLayers(Viewport* vp, TimeValue t)
{
    FitClipPlanesToBox(vp, SceneBoundBox(t, vp));
    WaitCursorScope wait(GetScene());
    DrawViewportBackground(vp, t);
    // Has to stand between the two layers: the frame saved here is what later steps put back
    // underneath a moving foreground.
    SaveViewportFrame(vp);
    DrawViewportScene(vp, t, kDrawForegroundDegraded);
    EndViewportRedraw(vp, 1);
}

void RedrawViewportFromScratch(Viewport* vp, TimeValue t)
{
    InvalidateViewport(vp, 0);
    // Marked callbacks are drawn even when their rectangle misses the update rectangle, so none of
    // the background is left out of the new frame.
    MarkBackgroundForRedraw(vp->maskBit);
    Box2 whole;
    GetViewportRect(vp, &whole);
    InvalidateViewportRect(vp, &whole);
    RedrawViewportLayers(vp, t);
}

void RedrawViewportBackgroundAndForeground(Viewport* vp, TimeValue t)
{
    // The foreground's last place becomes damage first, so the restore that follows wipes the old
    // foreground before the new background is drawn and saved.
    AddViewportDamageRect(vp, &vp->foregroundRect);
    RestoreViewportBackground(vp, t);
    if (ViewportCanCacheFrame(vp) || HasViewportBkgDamage(vp)) {
        DrawViewportBackground(vp, t);
        SaveViewportFrame(vp);
    }
    // The steps above erased the foreground wherever it stood. Without these marks, unchanged
    // foreground items would not count as waiting for a redraw.
    MarkForegroundForRedraw(vp->maskBit);
    DrawViewportScene(vp, t, kDrawForegroundDegraded);
    EndViewportRedraw(vp, 1);
    ResetDegradeTimes(vp);
}

// With neither depth nor frame to keep, there is no stored picture to build a layer on, so the
// callers invalidate such a viewport before they choose how to redraw it.
BOOL CanCacheNothing(Viewport* vp)
{
    return !ViewportCanCacheDepth(vp) && !ViewportCanCacheFrame(vp);
}

// The pass that re-splits foreground and background and redraws every
// viewport completely.
void RedrawWithForegroundHandler(TimeValue t, SceneRedrawHandler* handler)
{
    SceneNodeEnumerator enumerator(GetScene());
    WaitCursorScope wait(GetScene());
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp)
            continue;
        UpdateViewReferences(vp);
        // A valid viewport only has its old foreground erased; an invalid one is invalidated over
        // its full area, since none of its picture can be kept.
        if (IsViewportValid(vp)) {
            AddViewportDamageRect(vp, &vp->foregroundRect);
            RestoreViewportBackground(vp, t);
        } else {
            Box2 whole;
            GetViewportRect(vp, &whole);
            InvalidateViewportRect(vp, &whole);
        }
    }
    // The nodes still carry the previous split here: their old places are
    // foreground damage too.
    MarkForegroundForRedraw(kAllViewports);
    ClearForegroundFlags();
    if (IsCallableHandler(handler))
        handler->HandlerSelectForeground(t, &enumerator);
    // Has to come after the handler, because it derives the background flag from the foreground
    // flags the handler left. With a null or marker handler no node is foreground after the
    // clearing above, so every walked node becomes background.
    SetBackgroundFlags();

    StartRedrawTimer(kRedrawKindInteractive);
    while (Viewport* vp = NextViewportToRedraw()) {
        if (CanCacheNothing(vp))
            InvalidateViewport(vp, 0);
        FitClipPlanesToBox(vp, SceneBoundBox(t, vp));
        // A changed background image touches every pixel, so the whole rectangle goes into the
        // background damage as well and the viewport counts as invalid below.
        if (UpdateViewportBackground(vp, GetBkgFrameAtTime(vp, t))) {
            InvalidateViewport(vp, 0);
            Box2 whole;
            GetViewportRect(vp, &whole);
            InvalidateViewportRect(vp, &whole);
            AddViewportBkgDamageRect(vp, &whole);
        }
        if (IsViewportValid(vp)) {
            DamageBackgroundNodesToRedraw(vp, t);
            DamageBackgroundCallbacksToRedraw(vp, t);
        }
        // The damage has to be collected before this test and before the drawing, which reads it.
        // When none of the three conditions holds, the background already in place is reused and
        // only the foreground is drawn.
        if (!IsViewportValid(vp) || AnyBackgroundNodeNeedsRedraw(vp->maskBit) || HasViewportDamage(vp)) {
            const BOOL depth = ViewportCanCacheDepth(vp);
            if (depth)
                SetLabelDisplayFullRect(1);
            DrawViewportBackground(vp, t);
            SaveViewportFrame(vp);
            if (depth)
                SetLabelDisplayFullRect(0);
        }
        DrawViewportScene(vp, t, kRedrawKindInteractive);
        EndViewportRedraw(vp, 1);
        ResetDegradeTimes(vp);
        ClearSceneRedrawFlags(vp->maskBit);
    }
    EndRedrawTimer(kRedrawKindInteractive);
}

// Batch mode draws nothing: the pass only keeps the labels current.
void RedrawInBatchMode()
{
    StartRedrawTimer(kRedrawKindInteractive);
    while (Viewport* vp = NextViewportToRedraw())
        UpdateViewportLabel(vp);
}

bool TakesHandlerPath(const Scene* scene)
{
    SceneRedrawHandler* handler = scene->redrawHandler;
    // The values are compared and never dereferenced, so null and the marker values take part too.
    // Null after null is no change and stays on the ordinary path.
    if (handler != scene->lastRedrawHandler)
        return true;
    // Null and the markers have no object to ask, so IsCallableHandler must come first. Once such
    // a value has had its pass, only a change of handler brings another.
    return IsCallableHandler(handler) && !handler->HandlerIsValid();
}

void RunRedrawViewsCallbacks()
{
    // A callback may unregister itself (or another) while it runs.
    const std::vector<RedrawViewsCallback*> callbacks = s_redrawViewsCallbacks;
    Interface* ip = GetCOREInterface();
    for (RedrawViewsCallback* callback : callbacks)
        callback->proc(ip);
}

Tab<SceneDisplayCallback*>* DisplayCallbackTable(int post)
{
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    return post ? &scene->postSceneCallbacks : &scene->preSceneCallbacks;
}

int FindDisplayCallback(const Tab<SceneDisplayCallback*>& table, SceneDisplayCallback* callback)
{
    for (int i = 0; i < table.Count(); ++i) {
        if (table[i] == callback)
            return i;
    }
    return -1;
}

} // namespace

void RedrawSceneViews(TimeValue t, int kind)
{
    Scene* scene = GetScene();
    if (s_inRedrawPass || !scene || !scene->sceneActive)
        return;
    RedrawPassGuard guard;
    if (IsAppBatchMode()) {
        RedrawInBatchMode();
        return;
    }
    BuildViewportLights(t);
    // Give unused heap memory back to the system on every pass.
    HeapCompact(GetProcessHeap(), 0);

    // The handler path ignores the caller's kind and draws in layers as an interactive redraw.
    if (TakesHandlerPath(scene)) {
        // Read once before the pass. If something run by the pass installs another handler, the
        // one recorded and validated is still the one that split the scene, and the newcomer gets
        // its own split next time.
        SceneRedrawHandler* handler = scene->redrawHandler;
        RedrawWithForegroundHandler(t, handler);
        scene->lastRedrawHandler = handler;
        if (IsCallableHandler(handler))
            handler->HandlerValidate();
    } else {
        StartRedrawTimer(kind);
        while (Viewport* vp = NextViewportToRedraw())
            SceneRedrawViewport(vp, t, kind);
        EndRedrawTimer(kind);
    }
    ReduceCachesPass();
    UpdateSelectionPrompt(GetSelectionSet());
    RunRedrawViewsCallbacks();
}

void SceneRedrawViewport(Viewport* vp, TimeValue t, int kind)
{
    Scene* scene = GetScene();
    if (!vp || !scene || !scene->sceneActive)
        return;
    UpdateViewReferences(vp);
    // Called ahead of the test below because it both updates the background image and tells
    // whether it changed.
    const BOOL bkgChanged = UpdateViewportBackground(vp, GetBkgFrameAtTime(vp, t));
    // With maskBit 0x4, scene flags of 0x3 leave this viewport untouched, while 0x6 asks for its
    // redraw.
    const bool untouched =
        IsViewportValid(vp) && !bkgChanged && !(scene->redrawFlags & vp->maskBit) && !HasViewportDamage(vp);
    // A forced redraw only gets past this return. A valid viewport with an unchanged background
    // still takes the first branch below, like any other kind.
    if (untouched && kind != kRedrawKindForced)
        return;
    if (CanCacheNothing(vp))
        InvalidateViewport(vp, 0);
    // A node made or moved through another view may lie outside the range
    // this view's clip planes were last fitted to, and would not show.
    FitClipPlanesToBox(vp, SceneBoundBox(t, vp));

    if (IsViewportValid(vp) && !bkgChanged) {
        // Collected here because the choice below asks HasViewportBkgDamage, and a background node
        // that moved has added nothing to that damage by itself.
        if (IsViewportFrameCacheInvalid(vp)) {
            DamageBackgroundNodesToRedraw(vp, t);
            DamageBackgroundCallbacksToRedraw(vp, t);
        }
        if (!IsViewportFrameCacheInvalid(vp)) {
            RedrawViewportFromScratch(vp, t);
            InvalidateViewportFrameCache(vp);
        } else if (HasViewportBkgDamage(vp)) {
            RedrawViewportBackgroundAndForeground(vp, t);
        } else {
            RestoreViewportBackground(vp, t);
            const int level = DrawViewportScene(vp, t, kind);
            EndViewportRedraw(vp, 1);
            // A degraded foreground keeps the viewport's bit for a later,
            // full-quality pass.
            if (level)
                return;
        }
    } else if (kind == kRedrawKindFull || kind == kRedrawKindEnd) {
        DrawViewportAllInOne(vp, t, kind);
        EndViewportRedraw(vp, 1);
        TestViewportFrameCache(vp);
    } else if (kind == kRedrawKindInteractive || kind == kRedrawKindForced) {
        RedrawViewportFromScratch(vp, t);
        InvalidateViewportFrameCache(vp);
    }
    ClearSceneRedrawFlags(vp->maskBit);
}

// Null means either no scene or no previous handler. Nothing is drawn here; the next
// RedrawSceneViews notices the change.
SceneRedrawHandler* SetSceneRedrawHandler(SceneRedrawHandler* handler)
{
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    SceneRedrawHandler* previous = scene->redrawHandler;
    scene->redrawHandler = handler;
    return previous;
}

void ClearSceneRedrawHandler(SceneRedrawHandler* handler, SceneRedrawHandler* replacement)
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    // A handler that is no longer current must not push out the one installed since, so the
    // replacement is used only on a match.
    if (scene->redrawHandler == handler)
        scene->redrawHandler = replacement;
    // Forgetting the last handler forces a complete redraw whichever
    // handler comes next, even the same object again.
    scene->lastRedrawHandler = nullptr;
}

int AddSceneDisplayCallback(int post, SceneDisplayCallback* callback)
{
    Tab<SceneDisplayCallback*>* table = DisplayCallbackTable(post);
    if (!table || !callback)
        return 0;
    // A callback is kept once per table, so a single removal is enough however often it was added.
    if (FindDisplayCallback(*table, callback) < 0)
        table->Append(1, &callback);
    return 1;
}

int RemoveSceneDisplayCallback(int post, SceneDisplayCallback* callback)
{
    Tab<SceneDisplayCallback*>* table = DisplayCallbackTable(post);
    if (!table)
        return 0;
    const int at = FindDisplayCallback(*table, callback);
    if (at < 0)
        return 0;
    table->Delete(at, 1);
    return 1;
}

void AddRedrawViewsCallback(RedrawViewsCallback* callback)
{
    if (callback)
        s_redrawViewsCallbacks.push_back(callback);
}

void RemoveRedrawViewsCallback(RedrawViewsCallback* callback)
{
    auto at = std::find(s_redrawViewsCallbacks.begin(), s_redrawViewsCallbacks.end(), callback);
    if (at != s_redrawViewsCallbacks.end())
        s_redrawViewsCallbacks.erase(at);
}

void AddSceneRedrawFlags(BYTE bits)
{
    if (Scene* scene = GetScene())
        scene->redrawFlags |= bits;
}

void ClearSceneRedrawFlags(BYTE bits)
{
    if (Scene* scene = GetScene())
        scene->redrawFlags &= static_cast<BYTE>(~bits);
}

// True only when none of the bits is set: with flags 0x04, asking for 0x06 answers false and 0x03
// answers true. Without a scene nothing is pending, so the answer is true.
BOOL IsSceneRedrawFlagClear(BYTE bits)
{
    Scene* scene = GetScene();
    return !scene || !(scene->redrawFlags & bits);
}

BYTE GetViewportRedrawMask()
{
    Scene* scene = GetScene();
    if (scene && (scene->displayWord & kDisplayWordRedrawAll))
        return kAllViewports;
    BYTE mask = 0;
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        // Viewports with bits 0x1, 0x2 and 0x4, the second one skipping redraws, give 0x5. A
        // viewport without a graphics window adds no bit.
        if (vp && vp->gw && !(vp->gw->getRndMode() & kRndModeSkipRedrawBit))
            mask |= vp->maskBit;
    }
    return mask;
}

int EnumLayoutViewports(LayoutViewportCallback* callback)
{
    if (!callback)
        return 0;
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        // The viewport is passed on without a null test, so Proc has to cope with null.
        if (!callback->Proc(GetLayoutViewport(i)))
            return 0;
    }
    return count;
}

Viewport* GetAppActiveViewport()
{
    return GetActiveViewport();
}

// The handle is kept for later calls and is not destroyed here, so callers must not destroy it
// either.
HCURSOR GetRedrawWaitCursor()
{
    if (s_waitCursor)
        return s_waitCursor;
    s_waitCursor = getResMgr()->getCursor(kRedrawWaitCursorId);
    // Without the resource modules (a tool) there is still a wait cursor.
    if (!s_waitCursor)
        s_waitCursor = LoadCursor(nullptr, IDC_WAIT);
    return s_waitCursor;
}
