// A node's trajectory cache: building, drawing, hit testing and moving its
// keys.
#include <scene/NodeTrajectory.h>

#include <scene/BaseNode.h>
#include <services/Viewport.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <drawsy/UIColors.h>
#include <orvane/Control.h>
#include <baskel/Tab.h>
#include <orvane/TimeUnits.h>
#include <orvane/interact/ViewExp.h>
#include <tessal/Box3.h>
#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

#include <algorithm>
#include <memory>

namespace {

constexpr DWORD kBothTrajectoryBits = NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION;
// Points per polyline of the path; each polyline starts where the last
// one ended.
constexpr int kPathRun = 16;
constexpr int kTrajectoryHitEpsilon = 4;
constexpr int kTickMarker = kGWMarkerPoint;
constexpr int kKeyMarker = kGWMarkerHollowBox;
// The key labels' margin, as a share of the largest view size among the
// keys.
constexpr float kKeyLabelMargin = 0.1f;

BOOL g_showKeyTimes = FALSE;

TrajectoryCache* CacheOf(BaseNode* node)
{
    return node ? static_cast<TrajectoryCache*>(node->m_trajectoryCache) : nullptr;
}

// The node's transform at t from its parent's and its own controller's, as
// the path shows it.
Point3 PivotAt(BaseNode* node, TimeValue t)
{
    Matrix3 tm;
    BaseNode* parent = node->m_parent;
    // A node directly under the scene root takes no parent matrix.
    if (parent && !parent->IsSceneRoot())
        tm = parent->GetNodeTransform(t);
    if (Control* control = node->m_tmControl) {
        Interval valid = FOREVER;
        // With the relative method the controller applies its value on top of the parent's matrix
        // in tm, so the translation read below is a world position. Without a controller it stays
        // the parent's.
        control->GetValue(t, &tm, valid, CTRL_RELATIVE);
    }
    return tm.GetTrans();
}

void SetTrajectoryColour(GraphicsWindow* gw, int kind, int uiColour)
{
    const Point3 c = GetUIColor(uiColour);
    gw->setColor(kind, c.x, c.y, c.z);
}

// Holds the cache's busy mark for the length of a scope.
class BusyMark {
  public:
    // Keeps the earlier mark, so an inner scope ends without clearing an outer one that still
    // needs the tables.
    explicit BusyMark(TrajectoryCache& cache) : m_cache(cache), m_was(cache.busy) { cache.busy = 1; }
    ~BusyMark() { m_cache.busy = m_was; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

  private:
    TrajectoryCache& m_cache;
    int m_was;
};

// Animate mode forced on for the length of a scope, as it was after: key
// moves always key.  (A suspension would stop keying altogether.)
class ForcedAnimate {
  public:
    // The initialiser reads the animate state before the body turns it on; read afterwards it
    // would be true and the destructor would leave animate mode on.
    ForcedAnimate() : m_wasOn(Animating()) { AnimateOn(); }
    ~ForcedAnimate()
    {
        if (!m_wasOn)
            AnimateOff();
    }
    ForcedAnimate(const ForcedAnimate&) = delete;
    ForcedAnimate& operator=(const ForcedAnimate&) = delete;

  private:
    BOOL m_wasOn;
};

// Moves each selected key by the offset `offsetOf` gives for its point.
template <typename OffsetOf> void MoveSelectedKeys(BaseNode* node, const Matrix3& axis, OffsetOf offsetOf)
{
    TrajectoryCache* cache = EnsureNodeTrajectory(node);
    if (!cache)
        return;
    ForcedAnimate animate;
    BusyMark busy(*cache);
    // The tables stay as they were for the whole loop: the moves
    // invalidate the node, and busy keeps them.
    for (size_t i = 0; i < cache->keyTimes.size(); ++i) {
        // BuildTrajectory gives keyTimes, keyPoints and keySelection the same length, so one index
        // serves all three.
        if (!cache->keySelection[static_cast<int>(i)])
            continue;
        // The offset is worked out from the key's point as it was built, not from where earlier
        // moves in this loop may have carried it.
        node->Move(cache->keyTimes[i], axis, offsetOf(cache->keyPoints[i]), FALSE, TRUE, 0, FALSE);
    }
}

} // namespace

void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on, int source)
{
    if (!node)
        return;
    // A source other than kTrajectoryFromMotion means the display bit.
    const DWORD bit = source == kTrajectoryFromMotion ? NODE_TRAJECTORY_MOTION : NODE_TRAJECTORY_DISPLAY;
    node->m_flags = on ? (node->m_flags | bit) : (node->m_flags & ~bit);
    if (!(node->m_flags & kBothTrajectoryBits)) {
        // The old path's area is damaged before the cache goes, while its points still exist. With
        // an empty world-state interval there is no evaluated state to damage.
        if (!node->m_worldStateValid.Empty())
            node->InvalidateNodeRect(0, TRUE, kAllViewports);
        FreeNodeTrajectory(node);
    }
    node->MarkNodeForRedraw(kAllViewports);
}

TrajectoryCache* GetNodeTrajectory(BaseNode* node)
{
    return CacheOf(node);
}

TrajectoryCache* EnsureNodeTrajectory(BaseNode* node)
{
    if (!node)
        return nullptr;
    TrajectoryCache* cache = CacheOf(node);
    if (!cache) {
        cache = new TrajectoryCache;
        node->m_trajectoryCache = cache;
    }
    // The animation range and step are read at build time only. A valid cache is answered as it
    // stands, so a changed range shows after InvalidateNodeTrajectory.
    if (!cache->valid)
        BuildTrajectory(node, *cache, GetAnimStart(), GetAnimEnd(), GetTicksPerFrame());
    return cache;
}

void InvalidateNodeTrajectory(BaseNode* node)
{
    TrajectoryCache* cache = CacheOf(node);
    if (!cache)
        return;
    if (!cache->busy) {
        cache->samples.clear();
        cache->keyTimes.clear();
        cache->keyPoints.clear();
        cache->keySelection.SetSize(0);
    }
    // Cleared even while busy: the tables outlive the running loop, and the next
    // EnsureNodeTrajectory rebuilds them.
    cache->valid = 0;
}

void FreeNodeTrajectory(BaseNode* node)
{
    if (!node)
        return;
    delete CacheOf(node);
    node->m_trajectoryCache = nullptr;
}

void BuildTrajectory(BaseNode* node, TrajectoryCache& cache, TimeValue start, TimeValue end, int step)
{
    if (cache.valid || !node)
        return;
    BusyMark busy(cache);
    // Set before sampling, so a controller that reaches EnsureNodeTrajectory from its GetValue
    // gets the cache as it is instead of starting a second build. An invalidation during the build
    // still leaves it marked for rebuilding.
    cache.valid = 1;
    // The step divides the range below, so zero must not get through.
    if (step <= 0)
        step = 1;
    // One entry per frame of the range and the spare; a range that ends
    // before it starts keeps the spare only.
    const int frames = end >= start ? static_cast<int>((end - start) / step) + 1 : 0;
    // A range of 0 to 1600 with step 160 gives 1600 / 160 + 1 = 11 frames and 12 entries. An end
    // of 1700 also gives 11, as the division drops the part step.
    cache.samples.assign(static_cast<size_t>(frames) + 1, Point3(0, 0, 0));
    for (int i = 0; i < frames; ++i)
        cache.samples[static_cast<size_t>(i)] = PivotAt(node, start + i * step);

    cache.keyTimes.clear();
    cache.keyPoints.clear();
    Tab<TimeValue> times;
    Control* control = node->m_tmControl;
    const Interval range(start, end);
    if (control)
        control->GetKeyTimes(times, range, 0);
    cache.keySelection.SetSize(times.Count());
    cache.keySelection.ClearAll();
    cache.keySelectionBase = control ? control->GetKeySelState(cache.keySelection, range, 0) : 0;
    // A controller that answers a selection of another length still gives
    // one bit per key.
    cache.keySelection.SetSize(times.Count(), 1);
    for (int i = 0; i < times.Count(); ++i) {
        cache.keyTimes.push_back(times[i]);
        // Sampled at the key's own time, which may fall between two frames, so a key marker need
        // not sit on a tick.
        cache.keyPoints.push_back(PivotAt(node, times[i]));
    }
}

void DrawTrajectory(BaseNode* node, ViewExp* vpt, BOOL highlightSelected)
{
    TrajectoryCache* cache = CacheOf(node);
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!cache || !gw)
        return;
    // The cached points are already in world space, so the node's own matrix must not be applied
    // again.
    gw->setTransform(Matrix3());
    // Leaves out the spare entry. After an invalidation samples is empty, this is -1 and the path
    // and tick loops do nothing.
    const int filled = static_cast<int>(cache->samples.size()) - 1;
    SetTrajectoryColour(gw, kGWColorLine, kUIColorTrajectory);
    // With 40 filled samples the runs start at 0, 15 and 30 and hold 16, 16 and 10 points. A
    // single sample makes no line, just a tick.
    for (int first = 0; first + 1 < filled; first += kPathRun - 1) {
        const int count = std::min(kPathRun, filled - first);
        gw->polyline(count, &cache->samples[static_cast<size_t>(first)], nullptr, 0, nullptr);
    }
    SetTrajectoryColour(gw, kGWColorLine, kUIColorTrajTic1);
    for (int i = 0; i < filled; ++i)
        gw->marker(&cache->samples[static_cast<size_t>(i)], kTickMarker);

    SetTrajectoryColour(gw, kGWColorLine, kUIColorTrajTic2);
    SetTrajectoryColour(gw, kGWColorText, kUIColorTrajTic2);
    for (size_t j = 0; j < cache->keyPoints.size(); ++j) {
        // Both colours are set again for each key, so a label matches its marker. Without
        // highlighting, the colours set before the loop hold for all keys.
        if (highlightSelected) {
            const int colour = cache->keySelection[static_cast<int>(j)] ? kUIColorTrajTic3 : kUIColorSelection;
            SetTrajectoryColour(gw, kGWColorLine, colour);
            SetTrajectoryColour(gw, kGWColorText, colour);
        }
        gw->marker(&cache->keyPoints[j], kKeyMarker);
        if (g_showKeyTimes) {
            CStr text;
            TimeToString(cache->keyTimes[j], text);
            gw->text(&cache->keyPoints[j], text.data());
        }
    }
}

void GetTrajectoryBox(BaseNode* node, ViewExp* vpt, Box3& box)
{
    TrajectoryCache* cache = CacheOf(node);
    if (!cache || cache->samples.empty())
        return;
    // Stops before the spare entry, whose (0, 0, 0) would stretch the box to the world origin.
    for (size_t i = 0; i + 1 < cache->samples.size(); ++i)
        box += cache->samples[i];
    // Without a view the active viewport sets the scale of the label margin.
    Viewport* vp = vpt ? ViewportOfViewExp(vpt) : GetActiveViewport();
    if (!g_showKeyTimes || !vp || cache->keyPoints.empty())
        return;
    float largest = 0.0f;
    for (const Point3& p : cache->keyPoints)
        largest = std::max(largest, vp->ViewportWorldSizeAtPoint(p));
    // The labels have a size on screen, so the margin follows the view: a largest size of 400
    // grows the box by 40.
    box.EnlargeBy(kKeyLabelMargin * largest);
}

BOOL HitTestNodeTrajectory(BaseNode* node, TimeValue, int type, ViewExp* vpt, const IPoint2* p, int crossing, int flags)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    // Unlike drawing, which takes the cache as it stands, a hit test builds it when needed.
    TrajectoryCache* cache = EnsureNodeTrajectory(node);
    if (!cache || !gw || !p)
        return FALSE;
    HitRegion region;
    MakeHitRegion(region, type, crossing, kTrajectoryHitEpsilon, const_cast<IPoint2*>(p));
    // Kept so that pick mode can be taken off again at the end; both loops leave by break, not
    // return, to reach that line.
    const DWORD saved = gw->getRndLimits();
    gw->setTransform(Matrix3());
    gw->setHitRegion(&region);
    gw->setRndLimits(saved | kGWPickMode);

    BOOL hit = FALSE;
    // Draws one marker in pick mode and logs it when hit. The hit code is cleared first, so an
    // earlier marker's hit is not counted again. Answers true when the caller's loop should stop.
    auto test = [&](Point3& at, int kind, ULONG index) {
        gw->clearHitCode();
        gw->marker(&at, kind);
        if (!gw->checkHitCode())
            return false;
        vpt->LogHit(node, nullptr, gw->getHitDistance(), index, nullptr);
        hit = TRUE;
        return (flags & kTrajectoryHitFirstOnly) != 0;
    };
    if (flags & kTrajectoryHitSamples) {
        const int filled = static_cast<int>(cache->samples.size()) - 1;
        for (int i = 0; i < filled; ++i)
            if (test(cache->samples[static_cast<size_t>(i)], kTickMarker, static_cast<ULONG>(i)))
                break;
    } else {
        for (size_t j = 0; j < cache->keyPoints.size(); ++j) {
            const bool selected = cache->keySelection[static_cast<int>(j)] != 0;
            // The two filters are tested one after the other; with both flags set no key passes.
            if ((flags & kTrajectoryHitSelectedOnly) && !selected)
                continue;
            if ((flags & kTrajectoryHitUnselectedOnly) && selected)
                continue;
            // With a selection base of 100 the third key is logged as 102, so a reader of the hit
            // log must take the base off to get the table index.
            if (test(cache->keyPoints[j], kKeyMarker,
                     static_cast<ULONG>(static_cast<int>(j) + cache->keySelectionBase)))
                break;
        }
    }
    gw->setRndLimits(saved);
    return hit;
}

void MoveTrajectoryKeys(BaseNode* node, const Matrix3& axis, const Point3& offset)
{
    // The offset is the same for each key and is handed on together with its axis frame.
    MoveSelectedKeys(node, axis, [&](const Point3&) { return offset; });
}

void RotateTrajectoryKeys(BaseNode* node, const Matrix3& axis, const Quat& rotation)
{
    Matrix3 turn;
    rotation.MakeMatrix(turn);
    // Points are row vectors, so the product reads left to right: into the axis frame, turn there,
    // and back to world space.
    const Matrix3 m = Inverse(axis) * turn * axis;
    // The difference is already a world-space offset, hence the default matrix as axis; passing
    // the caller's axis would apply that frame twice.
    MoveSelectedKeys(node, Matrix3(), [&](const Point3& p) { return p * m - p; });
}

void ScaleTrajectoryKeys(BaseNode* node, const Matrix3& axis, const Point3& scale)
{
    // For an axis frame at (10, 0, 0) without rotation and a scale of 2, a key at (13, 0, 0) is 3
    // from the centre, lands at 16, and so moves by 3.
    const Matrix3 m = Inverse(axis) * ScaleMatrix(scale) * axis;
    MoveSelectedKeys(node, Matrix3(), [&](const Point3& p) { return p * m - p; });
}

Point3 GetTrajectorySelectionCenter(BaseNode* node)
{
    TrajectoryCache* cache = EnsureNodeTrajectory(node);
    Point3 sum(0, 0, 0);
    if (!cache)
        return sum;
    int count = 0;
    for (size_t j = 0; j < cache->keyPoints.size(); ++j) {
        if (!cache->keySelection[static_cast<int>(j)])
            continue;
        sum += cache->keyPoints[j];
        ++count;
    }
    // The test avoids a division by zero when no key is selected.
    return count ? sum / static_cast<float>(count) : sum;
}

void SetShowKeyTimes(BOOL on)
{
    // Stores exactly TRUE or FALSE, whatever non-zero value comes in; nothing is redrawn here.
    g_showKeyTimes = on ? TRUE : FALSE;
}

BOOL GetShowKeyTimes()
{
    return g_showKeyTimes;
}
