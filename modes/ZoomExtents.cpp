/*
 * Fits viewports to what the scene holds: a walk over the nodes unites their boxes, and the result
 * either moves the eye of a perspective view or zooms another view to a screen rectangle. One
 * shared filter decides which nodes count, while two subclasses measure them in screen or in world
 * space. A file-wide flag carries the use-selection choice to the nodes' box code, so it is set
 * before the first viewport is measured and cleared on every way out of a pass. A completed pass
 * resets the display caches before it redraws.
 */
#include <modes/ZoomExtents.h>

#include <modes/Playback.h>
#include <modes/ViewNavigation.h>
#include <scene/BaseNode.h>
#include <modes/intern/NavigationIds.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/INode.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>

#include <tessal/IPoint3.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kOrthoMargin = 0.85f;
// Minus 75 degrees in radians.
constexpr float kDefaultTilt = -1.3089969f;
constexpr float kDefaultDistance = 250.0f;
// 45 degrees in radians.
constexpr float kDefaultFOV = 0.7853982f;
constexpr float kEmptyLow = 1e30f;
// Well inside the range of int, so a clamped corner survives the later cast from float to int.
constexpr float kScreenClamp = 20000000.0f;
constexpr int kUnprojectable = static_cast<int>(0x80000000);
constexpr DWORD kClipBehindEye = 0x1000;
// A node flag that stops a pass whose only selected node carries it.
constexpr DWORD kStopExtentsFlag = 0x80000000;
constexpr int kContinue = 0;

BOOL s_currentExtUseSelSet = FALSE;

// The box starts inside out, so the first point sets all four sides: adding (5, 7) gives 5, 7, 5,
// 7.
void StartBox(float box[4])
{
    box[0] = kEmptyLow;
    box[1] = kEmptyLow;
    box[2] = -kEmptyLow;
    box[3] = -kEmptyLow;
}

void AddToBox(float box[4], float x, float y)
{
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}

// Testing x alone is enough, because AddToBox widens both axes together. A single point, with left
// equal to right, is not empty.
bool IsEmptyBox(const float box[4])
{
    return box[0] > box[2];
}

// Walks the nodes that count for extents, handing each to Take.
class ExtentsWalk : public SceneNodeCallback {
  public:
    // With nothing selected the filter switches itself off and the walk takes the whole scene. The
    // time is read once, so all nodes are measured at the same moment.
    explicit ExtentsWalk(BOOL useSelection) : m_time(GetTimeAndPlayback().GetTime())
    {
        Interface* ip = GetCOREInterface();
        m_useSelection = useSelection && ip && ip->GetSelNodeCount() > 0;
    }
    int Proc(INode* node) override
    {
        if (m_useSelection && !node->Selected())
            return kContinue;
        if (node->IsNodeHiddenByDisplay())
            return kContinue;
        // An owner and its look-at target count as a pair: hiding either one leaves both out.
        INode* owner = node->GetLookatOwner();
        INode* target = node->GetTarget();
        if ((owner && owner->IsNodeHiddenByDisplay()) || (target && target->IsNodeHiddenByDisplay()))
            return kContinue;
        const ObjectState& os = node->EvalWorldState(m_time);
        if (os.obj && os.obj->LeaveOutOfExtents())
            return kContinue;
        Take(node);
        return kContinue;
    }

  protected:
    virtual void Take(INode* node) = 0;
    TimeValue m_time;

  private:
    bool m_useSelection = false;
};

class ScreenBoxWalk : public ExtentsWalk {
  public:
    ScreenBoxWalk(Viewport* vp, BOOL useSelection, float* box) : ExtentsWalk(useSelection), m_vp(vp), m_box(box) {}

  private:
    void Take(INode* node) override
    {
        BaseNode* base = AsBaseNode(node);
        if (!base)
            return;
        // The mark is cleared before and after the call, so the measurement starts with no
        // viewport marked as cached and leaves none marked behind it.
        base->m_cachedRectViewport = nullptr;
        float rect[4];
        base->ComputeNodeScreenRect(m_time, m_vp, rect);
        base->m_cachedRectViewport = nullptr;
        // An empty rectangle must not reach the union: adding the corners 1e30 and -1e30 would
        // stretch the box across that whole range.
        if (IsEmptyBox(rect))
            return;
        AddToBox(m_box, rect[0], rect[1]);
        AddToBox(m_box, rect[2], rect[3]);
    }
    Viewport* m_vp;
    float* m_box;
};

class WorldBoxWalk : public ExtentsWalk {
  public:
    WorldBoxWalk(Viewport* vp, BOOL useSelection) : ExtentsWalk(useSelection), m_adapter(vp) {}
    Box3 box;

  private:
    void Take(INode* node) override
    {
        Box3 nodeBox;
        node->GetWorldBoundBox(m_time, nodeBox, &m_adapter);
        if (!nodeBox.IsEmpty())
            box += nodeBox;
    }
    ViewExpAdapter m_adapter;
};

bool IsCameraOrLightView(const Viewport* vp)
{
    return vp->viewType == kViewCamera || vp->viewType == kViewSpot;
}

// Works in view space: the eight corners are transformed and boxed again, the centre is brought
// onto the view axis at the focal distance, and the last move leaves it d in front of the eye.
// Only translations are added, so the view direction stays.
void FramePerspective(Viewport* vp, const Box3& world)
{
    Matrix3 tm = vp->worldToView;
    Box3 bv;
    for (int i = 0; i < 8; ++i)
        bv += world[i] * tm;
    const Point3 c = bv.Center();
    const float f = vp->focalDist;
    tm.Translate(Point3(-c.x, -c.y, -f - c.z));
    const Point3 e = bv.Width();
    // The side that is larger relative to the viewport decides. In a 200 by 100 view, a box 10
    // wide and 6 tall compares 1200 with 1000 and uses the height, 6; with a tangent of 1 the
    // distance becomes 6 * 2.4 = 14.4.
    const float s = e.y * vp->width >= e.x * vp->height ? e.y : e.x;
    const float d = s * kNavFramingFactor / std::tan(vp->projWords[2]);
    tm.Translate(Point3(0.0f, 0.0f, f - d));
    vp->SetViewportTM(tm);
    SetViewportFocalDistance(vp, d);
}

void FrameOrthographic(Viewport* vp, const float box[4])
{
    // An empty box (left past right) puts the view back on the world
    // origin at zoom 1.
    if (IsEmptyBox(box)) {
        ZoomViewportToBox2(vp, 1, 1, 0, 0, kOrthoMargin);
        return;
    }
    // Rounding goes outwards so that no edge is cut off: 10.4 to 20.2 becomes 10 to 21.
    ZoomViewportToBox2(vp, static_cast<int>(std::floor(box[0])), static_cast<int>(std::floor(box[1])),
                       static_cast<int>(std::ceil(box[2])), static_cast<int>(std::ceil(box[3])), kOrthoMargin);
}

void DefaultPerspectiveView(Viewport* vp)
{
    Matrix3 tm;
    tm.RotateX(kDefaultTilt);
    tm.Translate(Point3(0.0f, 0.0f, -kDefaultDistance));
    vp->SetViewportTM(tm);
    SetViewportFOV(vp, kDefaultFOV);
    SetViewportFocalDistance(vp, kDefaultDistance);
}

// The sub-object pass found nothing: whole boxes from now on.  True when
// the pass must stop at once.
bool GiveUpSubObjectBoxes()
{
    // Only this flag changes. The caller repeats its walk with the same useSelection, so the same
    // nodes are visited and just their box code can answer differently.
    s_currentExtUseSelSet = FALSE;
    Interface* ip = GetCOREInterface();
    if (ip && ip->GetSelNodeCount() == 1) {
        INode* node = ip->GetSelNode(0);
        return node && node->TestAFlag(kStopExtentsFlag);
    }
    return false;
}

// Skipped leaves one view alone and lets a pass over all views go on, while Stop ends the whole
// pass.
enum class Outcome { Changed, Skipped, Stop };

Outcome ZoomViewportExtents(Viewport* vp, BOOL useSelection, BOOL skipPerspective)
{
    // A camera or light view is never changed, with its node or without.
    if (IsCameraOrLightView(vp))
        return Outcome::Skipped;
    if (vp->viewType == kViewPerspective && skipPerspective)
        return Outcome::Skipped;
    RecordViewUndo(vp, 0, kNavExtentsUndo);
    const bool objectLevel = GetModifyPanelSubObjectLevel() == 0;
    if (vp->viewType == kViewPerspective) {
        Box3 world = GetSceneWorldBox(vp, useSelection);
        if (world.IsEmpty() && !objectLevel) {
            if (GiveUpSubObjectBoxes())
                return Outcome::Stop;
            world = GetSceneWorldBox(vp, useSelection);
        }
        // With nothing to frame, only the object level falls back to the default view; at a
        // sub-object level the view keeps its place.
        if (!world.IsEmpty())
            FramePerspective(vp, world);
        else if (objectLevel)
            DefaultPerspectiveView(vp);
    } else {
        float box[4];
        GetSceneScreenBox(vp, useSelection, box);
        if (IsEmptyBox(box) && !objectLevel) {
            if (GiveUpSubObjectBoxes())
                return Outcome::Stop;
            // One retry with whole boxes; still nothing leaves the view as
            // it is.
            GetSceneScreenBox(vp, useSelection, box);
        }
        if (!IsEmptyBox(box) || objectLevel)
            FrameOrthographic(vp, box);
    }
    InvalidateViewport(vp, 0);
    RecordViewUndo(vp, 1, kNavExtentsUndo);
    return Outcome::Changed;
}

// The flag is cleared last, so it still holds during the redraw.
void EndPass()
{
    ResetNodeDisplayCaches();
    RefreshViewDependentAxes();
    RedrawViews(GetTimeAndPlayback().GetTime(), kNavRedrawQuick);
    s_currentExtUseSelSet = FALSE;
}

} // namespace

BOOL GetCurrentExtUseSelSetNow()
{
    return s_currentExtUseSelSet;
}

void SetCurrentExtUseSelSetNow(BOOL on)
{
    s_currentExtUseSelSet = on;
}

// The box is emptied first, so the caller need not prepare it, and it stays empty when no node
// counts.
void GetSceneScreenBox(Viewport* vp, BOOL useSelection, float box[4])
{
    StartBox(box);
    ScreenBoxWalk walk(vp, useSelection, box);
    EnumSceneNodes(&walk, 1, 1);
}

Box3 GetSceneWorldBox(Viewport* vp, BOOL useSelection)
{
    WorldBoxWalk walk(vp, useSelection);
    EnumSceneNodes(&walk, 1, 1);
    return walk.box;
}

void ZoomExtentsNow(BOOL allViews, BOOL skipPerspective)
{
    const NavigationPreferences& prefs = GetNavigationPreferences();
    const BOOL useSelection = allViews ? prefs.extAllUseSelSet : prefs.extUseSelSet;
    s_currentExtUseSelSet = useSelection;
    if (!allViews) {
        Viewport* vp = GetActiveViewport();
        if (!vp || ZoomViewportExtents(vp, useSelection, skipPerspective) != Outcome::Changed) {
            // EndPass is not reached on this path, so the flag has to be cleared here.
            s_currentExtUseSelSet = FALSE;
            return;
        }
        EndPass();
        return;
    }
    StartRedrawTimer(0);
    while (Viewport* vp = NextViewportToRedraw()) {
        if (ZoomViewportExtents(vp, useSelection, skipPerspective) == Outcome::Stop) {
            // The timer started before the loop must be ended on this early exit too.
            EndRedrawTimer(0);
            s_currentExtUseSelSet = FALSE;
            return;
        }
    }
    EndRedrawTimer(0);
    EndPass();
}

void ZoomToBoundsNow(BOOL allViews, const Box3& world)
{
    auto frame = [&](Viewport* vp) {
        if (IsCameraOrLightView(vp))
            return;
        RecordViewUndo(vp, 0, kNavExtentsUndo);
        if (vp->viewType == kViewPerspective) {
            if (!world.IsEmpty())
                FramePerspective(vp, world);
        } else if (!world.IsEmpty() && vp->gw) {
            float box[4];
            StartBox(box);
            GraphicsWindow* gw = vp->gw;
            // The corners are already in world space, so a transform left over from earlier
            // drawing would misplace them.
            gw->setTransform(Matrix3());
            bool behindEye = false;
            for (int i = 0; i < 8; ++i) {
                Point3 corner = world[i];
                IPoint3 screen;
                const DWORD clip = gw->hTransPoint(&corner, &screen);
                // The clip flag is read before the skip below, so a corner behind the eye counts
                // even when its coordinates are unusable.
                if (clip & kClipBehindEye)
                    behindEye = true;
                // Without this skip the marker value would be clamped to -20000000 and drag the
                // box far to the left or top.
                if (screen.x == kUnprojectable || screen.y == kUnprojectable)
                    continue;
                AddToBox(box, std::clamp(static_cast<float>(screen.x), -kScreenClamp, kScreenClamp),
                         std::clamp(static_cast<float>(screen.y), -kScreenClamp, kScreenClamp));
            }
            // Corners behind the eye do not bound the box on screen, so the viewport's own
            // rectangle is added: corners from 100 to 300 in a view from 0 to 800 give 0 to 800.
            if (vp->IsPerspective() && behindEye) {
                RECT rect = {0, 0, 0, 0};
                GetViewportRect(vp, &rect);
                AddToBox(box, static_cast<float>(rect.left), static_cast<float>(rect.top));
                AddToBox(box, static_cast<float>(rect.right), static_cast<float>(rect.bottom));
            }
            if (!IsEmptyBox(box))
                FrameOrthographic(vp, box);
        }
        InvalidateViewport(vp, 0);
        RecordViewUndo(vp, 1, kNavExtentsUndo);
    };
    if (!allViews) {
        if (Viewport* vp = GetActiveViewport())
            frame(vp);
    } else {
        StartRedrawTimer(0);
        while (Viewport* vp = NextViewportToRedraw())
            frame(vp);
        EndRedrawTimer(0);
    }
    EndPass();
}
