/*
 * Carries a viewport through a frame: the display level is chosen from times booked by earlier
 * frames, the graphics window is set up for that level, and ending the frame books a new time that
 * feeds the next choice. ChooseDegradeLevel stamps the start clock that EndViewportRedraw
 * subtracts, and PrepareViewportRedraw stores the flags and the light's cone state it reads back,
 * so the three belong in that order. The clock, the deadline, the abort mark and the cone flag are
 * shared between viewports; the other state is kept in the Viewport.
 */
#include <viewport/ViewportRedraw.h>

#include <viewport/DefaultLights.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>

#include <climits>
#include <ctime>

namespace {

// The render-level flag word of each display level, dearest first.
constexpr DWORD kLevelFlags[kDisplayLevelCount] = {
    0x2A,   // smooth + highlights
    0x22,   // smooth
    0x2E,   // facets + highlights
    0x26,   // facets
    0x03,   // lit wireframes
    0x21,   // wireframe with the depth buffer
    0x01,   // wireframe
    0x2001, // bounding boxes
};
// A degradation to a level this cheap or cheaper redraws the whole
// viewport when the frame cannot be cached.
constexpr int kFirstWireLevel = 4;
constexpr int kTransparencyBlend = 2;

long RuntimeClock()
{
    return static_cast<long>(std::clock());
}

RedrawClock s_clock = RuntimeClock;
// A separate flag, because any long, 0 included, can be a real deadline.
bool s_hasDeadline = false;
long s_deadline = 0;
// Raised by the panel's timing thread, so read and written interlocked.
volatile LONG s_abortMark = 0;

bool IsLevel(int level)
{
    return level >= 0 && level < kDisplayLevelCount;
}

bool IsNodeView(int viewType)
{
    return viewType == kViewCamera || viewType == kViewGrid || viewType == kViewSpot || viewType == kViewShape;
}

int WireBit(int level)
{
    return static_cast<int>(GetDisplayLevelFlags(level) & kGWWireframe);
}

// Set while a spot view has its light's cone shown for the redraw.
bool s_coneForced = false;

// Null unless this is a spot view whose node evaluates to a light at the current time.
LightObject* SpotViewLight(Viewport& vp)
{
    INode* node = vp.viewType == kViewSpot && vp.spotRef ? vp.spotRef->GetNode() : nullptr;
    return node ? dynamic_cast<LightObject*>(node->EvalWorldState(CmdGetTime()).obj) : nullptr;
}

} // namespace

DWORD GetDisplayLevelFlags(int level)
{
    return IsLevel(level) ? kLevelFlags[level] : 0;
}

void SetViewportRedrawClock(RedrawClock clock)
{
    s_clock = clock ? clock : RuntimeClock;
}

long ViewportRedrawClock()
{
    return s_clock();
}

void SetRedrawPassDeadline(long deadline)
{
    s_hasDeadline = true;
    s_deadline = deadline;
}

void ClearRedrawPassDeadline()
{
    s_hasDeadline = false;
}

int GetRedrawAbortState()
{
    // Exchanging 0 for 0 leaves the mark as it is and returns it, which makes this an atomic read.
    return static_cast<int>(InterlockedCompareExchange(&s_abortMark, 0, 0));
}

void SetRedrawAbortState(int aborted)
{
    InterlockedExchange(&s_abortMark, aborted);
}

BOOL ChooseDegradeLevel(Viewport& vp, int redrawFlags)
{
    const long now = s_clock();
    vp.redrawStartClock = now;
    // The search goes on from the level of the last redraw, so a degraded viewport does not
    // restart at its display level; the full-quality branch below is what brings that level back.
    const int previous = IsLevel(vp.currentLevel) ? vp.currentLevel : vp.displayLevel;
    const int state = vp.active ? 1 : 0;
    int level;
    int changed;
    if ((redrawFlags & (kRedrawFullQuality | kRedrawNoDegrade)) || !vp.degradeEnabled[state] || vp.forceDepthBuffer ||
        !vp.degradationOn) {
        level = vp.displayLevel;
        vp.levelChangedShading = 0;
        changed = level != previous;
    } else {
        const long budget = s_hasDeadline ? s_deadline - now : LONG_MAX;
        level = previous;
        if (level < kDisplayLevelBox) {
            // A level is passed over when its booked time would use up the budget. With 30 ticks
            // left and times of 50, 40 and 20 for levels 0, 1 and 2, a walk through them stops at
            // 2. A time of 0 fits any positive budget, so an unmeasured level gets tried. The step
            // count bounds the loop even if NextDegradeLevel returns the same level.
            for (int step = level; step < kDisplayLevelBox && vp.redrawTimes[level] >= budget; ++step)
                level = vp.NextDegradeLevel(level);
        }
        // Moves between shaded levels do not count as a change here, so they cause no extra
        // invalidation.
        changed = level != previous && level >= kFirstWireLevel;
        // Tells EndViewportRedraw that this frame crossed between wireframe and shaded, so its
        // time is not booked.
        vp.levelChangedShading = WireBit(level) != WireBit(previous);
    }
    vp.currentLevel = level;
    if (changed && !ViewportCanCacheFrame(&vp))
        InvalidateViewport(&vp, 0);
    return vp.currentLevel != vp.displayLevel;
}

DWORD GetViewportRenderLevel(Viewport& vp)
{
    // Built from the current level, not the display level, so a degraded frame gets the cheaper
    // flags.
    DWORD level = GetDisplayLevelFlags(vp.currentLevel) | vp.forceTwoSided | vp.textureCorrection | vp.textures |
                  vp.extraRenderFlags[0] | vp.extraRenderFlags[1];
    if (GetModifyPanelSubObjectLevel() > 0)
        level |= vp.shadeSelectedFaces;
    const bool depthBuffered = vp.forceDepthBuffer || (vp.gw && vp.gw->querySupport(kGWCapZBuffered));
    level |= depthBuffered ? static_cast<DWORD>(kGWZBuffer) : static_cast<DWORD>(vp.zBufferWireframe);
    return level;
}

void PrepareViewportRedraw(Viewport& vp, int redrawFlags)
{
    vp.redrawState = kRedrawPrepared | kRedrawNotStarted;
    vp.redrawFlags = redrawFlags;
    GraphicsWindow* gw = vp.gw;
    if (!gw)
        return;
    gw->beginFrame();
    gw->setRndLimits(GetViewportRenderLevel(vp));
    // The mode is taken from the limits the window reports back, not from the word requested
    // above.
    gw->setRndMode(gw->getRndLimits());
    if (vp.magnifyOn && gw->querySupport(kGWCapMagnifier))
        gw->setMagnifier(1, vp.magnifyFactor, vp.magnifyX, vp.magnifyY);
    gw->setDrawRect(0, 0, gw->getWinSizeX(), gw->getWinSizeY());
    ApplyViewportDefaultLights(&vp);
    // A spot view shows its light's cone while it draws.
    LightObject* light = SpotViewLight(vp);
    // The flag keeps a second prepare before the end of the frame from saving the forced-on cone
    // as the light's own setting.
    if (light && !s_coneForced) {
        vp.savedConeDisplay = light->GetConeDisplay();
        if (!vp.savedConeDisplay)
            light->SetConeDisplay(TRUE, FALSE);
        s_coneForced = true;
    }
}

void EndViewportRedraw(Viewport& vp, int finishScene)
{
    vp.redrawState = 0;
    s_coneForced = false;
    CameraRefDrawHorizon(&vp);
    if (GraphicsWindow* gw = vp.gw) {
        if (finishScene)
            gw->endScene();
        gw->endFrame();
        gw->update();
    }
    if (ModeStackGetTopID() == kRedrawFollowingModeId) {
        ModeStackPop();
        ModeStackPushStd(kRedrawFollowingModeId);
    }
    if (LightObject* light = SpotViewLight(vp))
        light->SetConeDisplay(vp.savedConeDisplay, FALSE);
    // The level indexes redrawTimes below, so an invalid one must stop here.
    if (!IsLevel(vp.currentLevel))
        return;
    const long dt = s_clock() - vp.redrawStartClock;
    long* times = vp.redrawTimes;
    const int current = vp.currentLevel;
    // Node views can add to the booked time instead of replacing it. Otherwise a frame that
    // switched shading books 0, which leaves the level open to another try.
    if (IsNodeView(vp.viewType) && (vp.redrawFlags & kRedrawAddNodeViewTime))
        times[current] += dt;
    else
        times[current] = vp.levelChangedShading ? 0 : dt;
    // Each entry is compared with the one already capped before it: at level 0 with 40 ticks,
    // later times of 60 and 50 both become 40.
    if (vp.redrawFlags & (kRedrawFullQuality | kRedrawNoDegrade)) {
        for (int i = current + 1; i < kDisplayLevelCount; ++i) {
            if (vp.clearFasterTimes)
                times[i] = 0;
            else if (times[i] > times[i - 1])
                times[i] = times[i - 1]; // a cheaper level is never slower than a dearer one
        }
    }
}

// Switches between the box level and the level saved on entering it; -1 means none is saved. A
// viewport already at box level with nothing saved keeps its level and is just invalidated.
void ToggleViewportBoxMode(Viewport& vp)
{
    if (vp.displayLevel == kDisplayLevelBox && vp.boxModeSavedLevel >= 0) {
        SetViewportDisplayLevel(vp, vp.boxModeSavedLevel);
        vp.boxModeSavedLevel = -1;
    } else if (vp.displayLevel <= kDisplayLevelWireframe) {
        vp.boxModeSavedLevel = vp.displayLevel;
        SetViewportDisplayLevel(vp, kDisplayLevelBox);
    }
    InvalidateViewport(&vp, 0);
}

void AbortViewportRedraw(Viewport& vp)
{
    if (vp.redrawState & kRedrawPrepared) {
        // The first abort after a prepare just clears the not-started bit, as no drawing needs
        // closing. A later one invalidates the window and ends the scene.
        if (vp.redrawState & kRedrawNotStarted) {
            vp.redrawState &= ~kRedrawNotStarted;
        } else if (vp.gw) {
            vp.gw->invalidateRect(nullptr);
            vp.gw->endScene();
        }
    }
    SetRedrawAbortState(0);
}

BOOL IsDisplayLevelWireframe(const Viewport& vp)
{
    return (GetDisplayLevelFlags(vp.displayLevel) & kGWWireframe) != 0;
}

BOOL IsDisplayLevelLit(const Viewport& vp)
{
    return (GetDisplayLevelFlags(vp.displayLevel) & kGWLit) != 0;
}

BOOL IsTransparencyBlocking(const Viewport& vp)
{
    return vp.transparencyMode >= kTransparencyBlend && !IsDisplayLevelWireframe(vp);
}

BOOL ViewportCheckForInterrupt(Viewport&)
{
    return CheckForInterrupt();
}

void SetViewportAmbientLight(Viewport& vp, float r, float g, float b)
{
    vp.ambientLight[0] = r;
    vp.ambientLight[1] = g;
    vp.ambientLight[2] = b;
    // The colour is already stored, so it is kept even without a graphics window.
    if (!vp.gw)
        return;
    Light ambient;
    ambient.color = Point3(r, g, b);
    vp.gw->setLight(kGWAmbientLight, &ambient);
}

void SetViewportDisplayLevel(Viewport& vp, int level)
{
    if (!IsLevel(level)) {
        DbgAssert(!"display level out of range");
        return;
    }
    vp.displayLevel = level;
    vp.currentLevel = level;
}
