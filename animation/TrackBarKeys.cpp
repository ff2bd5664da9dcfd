// The trackbar's filtered walk over the selected nodes' tracks, the key
// cache it paints from and the next and previous key.
#include <animation/TrackBar.h>

#include <animation/intern/TrackBarIntern.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/builtin/Mtl.h>

#include <algorithm>
#include <climits>

namespace {

const DWORD kWalkedFlag = kTrackBarWalkedFlag;
// The sub-animatable numbers a node's tracks are reached under.
const int kNodeSubSpaceWarps = 1;
const int kNodeSubTransform = 2;
const int kNodeSubObject = 3;
const int kNodeSubMaterial = 4;
// Command mode classes of the transform modes.
const int kModeClassView = 1;
const int kModeClassMove = 2;
const int kModeClassRotate = 3;
const int kModeClassScaleFirst = 4;
const int kModeClassScaleLast = 6;
const int kModeClassPlayback = 12;

// Recurses through sub-animatables and custom attributes, the same branches VisitTrack follows.
// The walk leaves its marks in place when it ends, so they are cleared before the next one, which
// would otherwise skip those tracks.
void ClearWalkedFlag(Animatable* anim)
{
    if (!anim)
        return;
    anim->ClearAFlag(kWalkedFlag);
    for (int i = 0; i < anim->NumSubs(); ++i)
        ClearWalkedFlag(anim->SubAnim(i));
    if (CustAttribContainer* attribs = anim->GetCustAttribContainer()) {
        for (int i = 0; i < attribs->NumSubs(); ++i)
            ClearWalkedFlag(attribs->SubAnim(i));
    }
}

// Gives -1 when either pointer is null or `sub` is not a direct sub-animatable of `parent`.
int SubIndexOf(Animatable* parent, Animatable* sub)
{
    for (int i = 0; parent && sub && i < parent->NumSubs(); ++i) {
        if (parent->SubAnim(i) == sub)
            return i;
    }
    return -1;
}

// One visit of the walk: false when the callback stopped it.
bool VisitTrack(TrackBarKeyCallback& callback, bool skipVisited, Animatable* anim, Animatable* parent, int subNum,
                INode* node)
{
    // An empty slot counts as visited, so callers may pass a controller, object or material that
    // is null.
    if (!anim)
        return true;
    // A bypassed track is neither handled nor marked, and with `skipVisited` a marked one is not
    // handled again, yet the walk still goes down into the children of both.
    if (!anim->BypassTrackBar() && !(skipVisited && anim->TestAFlag(kWalkedFlag))) {
        if (anim->NumKeys() > 0 || anim->TrackParamsType() == TRACKPARAMS_WHOLE) {
            const bool goOn = callback.Handle(anim, parent, subNum, node);
            // The mark is set after Handle, so a callback can test it to learn whether this walk
            // has met the track before. The menu's CollectEntries depends on that order.
            anim->SetAFlag(kWalkedFlag);
            if (!goOn)
                return false;
        }
        anim->SetAFlag(kWalkedFlag);
    }
    for (int i = 0; i < anim->NumSubs(); ++i) {
        if (!VisitTrack(callback, skipVisited, anim->SubAnim(i), anim, i, node))
            return false;
    }
    if (CustAttribContainer* attribs = anim->GetCustAttribContainer()) {
        for (int i = 0; i < attribs->NumSubs(); ++i) {
            if (!VisitTrack(callback, skipVisited, attribs->SubAnim(i), attribs, i, node))
                return false;
        }
    }
    return true;
}

// Appends every key of each track to the cache.
class CacheBuilder : public TrackBarKeyCallback {
  public:
    explicit CacheBuilder(TrackBarKeyCache& cache) : m_cache(cache) {}
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        for (int i = 0; i < anim->NumKeys(); ++i)
            m_cache.Add(anim->GetKeyTime(i), anim->IsKeySelected(i) != FALSE);
        return true;
    }
    // EnumTrackBarKeys calls End after the last track, so `built` turns true only once all keys
    // are in.
    void End() override { m_cache.built = true; }

  private:
    TrackBarKeyCache& m_cache;
};

// The nearest key on the asked side of t, and the extremes of the keys the
// tracks returned.
class NextKeyFinder : public TrackBarKeyCallback {
  public:
    // `best` starts at the far limit of the asked side, so that the first key found there replaces
    // it.
    NextKeyFinder(TimeValue t, bool next) : m_t(t), m_next(next), best(next ? INT_MAX : INT_MIN) {}
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        TimeValue k = 0;
        if (!anim->GetNextKeyTime(m_t, m_next ? NEXTKEY_RIGHT : NEXTKEY_LEFT, k))
            return true;
        // These take in keys on the wrong side of m_t as well, because TrackBarKeyTimeFrom falls
        // back on them when no key lies on the asked side.
        smallest = std::min(smallest, k);
        largest = std::max(largest, k);
        const bool onSide = m_next ? k > m_t : k < m_t;
        const bool nearer = m_next ? k < best : k > best;
        if (onSide && nearer) {
            best = k;
            found = true;
        }
        return true;
    }

    TimeValue m_t;
    bool m_next;
    TimeValue best;
    bool found = false;
    TimeValue smallest = INT_MAX;
    TimeValue largest = INT_MIN;
};

} // namespace

bool TrackBar::EnumTrackBarKeys(TrackBarKeyCallback& callback, bool skipVisited)
{
    callback.Begin();
    ++m_walkDepth;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    // The marks of all selected nodes are cleared before the first visit. Clearing node by node in
    // the visiting loop would unmark a track that two nodes share, and it would be handled twice
    // despite `skipVisited`.
    for (int i = 0; i < count; ++i)
        ClearWalkedFlag(NodeSelGetNode(selection, i));

    int modeClass = 0;
    if (m_filter == TRACKBAR_FILTER_CURRENT_TRANSFORM) {
        CommandMode* top = ModeStackGetTop();
        modeClass = top ? top->Class() : 0;
        // View and playback modes keep the last transform mode in force: after moving (2), a view
        // mode (1) still shows the position tracks. Any other mode gives 0, which picks no
        // controller below, so the walk visits nothing.
        if (modeClass == kModeClassView || modeClass == kModeClassPlayback)
            modeClass = m_lastTransformClass;
        else if (modeClass >= kModeClassMove && modeClass <= kModeClassScaleLast)
            m_lastTransformClass = modeClass;
        else
            modeClass = 0;
    }

    bool goOn = true;
    for (int i = 0; i < count && goOn; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (!node)
            continue;
        Control* tm = node->GetTMController();
        switch (m_filter) {
        case TRACKBAR_FILTER_ALL:
            goOn = VisitTrack(callback, skipVisited, node, nullptr, 0, node);
            break;
        case TRACKBAR_FILTER_TRANSFORM:
            goOn = VisitTrack(callback, skipVisited, tm, node, kNodeSubTransform, node);
            break;
        case TRACKBAR_FILTER_CURRENT_TRANSFORM: {
            Control* part = nullptr;
            if (tm && modeClass == kModeClassMove)
                part = tm->GetPositionController();
            else if (tm && modeClass == kModeClassRotate)
                part = tm->GetRotationController();
            else if (tm && modeClass >= kModeClassScaleFirst && modeClass <= kModeClassScaleLast)
                part = tm->GetScaleController();
            if (part)
                goOn = VisitTrack(callback, skipVisited, part, tm, SubIndexOf(tm, part), node);
            break;
        }
        case TRACKBAR_FILTER_OBJECT:
            if (Object* wsm = node->GetWSMDerivedObject())
                goOn = VisitTrack(callback, skipVisited, wsm, node, kNodeSubSpaceWarps, node);
            // A stop in the space warp branch must stand, so the object is visited only while the
            // walk goes on.
            if (goOn)
                goOn = VisitTrack(callback, skipVisited, node->GetObjectRef(), node, kNodeSubObject, node);
            break;
        case TRACKBAR_FILTER_MATERIAL:
            goOn = VisitTrack(callback, skipVisited, node->GetNodeMaterial(), node, kNodeSubMaterial, node);
            break;
        }
    }
    --m_walkDepth;
    // End also runs when a callback stopped the walk.
    callback.End();
    return goOn;
}

const TrackBarKeyCache& TrackBar::KeyCache()
{
    // The tracks are walked only while the cache is not marked as built; otherwise the stored keys
    // are reused. Callers get a reference to the member itself, so what they see changes with the
    // next rebuild.
    if (!m_cache.built) {
        m_cache.Clear();
        CacheBuilder builder(m_cache);
        EnumTrackBarKeys(builder, true);
    }
    return m_cache;
}

// With no key on the asked side the search wraps: going forward from 800, when the tracks return
// just 160 and 480, the result is 160. When no track returns a key, `t` comes back unchanged.
TimeValue TrackBar::TrackBarKeyTimeFrom(TimeValue t, BOOL next)
{
    NextKeyFinder finder(t, next != FALSE);
    EnumTrackBarKeys(finder, true);
    if (finder.found)
        return finder.best;
    if (next && finder.smallest != INT_MAX)
        return finder.smallest;
    if (!next && finder.largest != INT_MIN)
        return finder.largest;
    return t;
}
