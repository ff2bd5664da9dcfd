// Key selection, deletion, cloning, re-timing and clips of a track kept as a
// vector of keys {time, value, selected}, for the core's key controllers.
//
// Cloned keys stand at the same time as their originals until the next
// re-timing: Normalise then sorts the track and, where two keys share a
// time, keeps the selected one (the key being moved lands on the other).
#pragma once

#include <orvane/AnimTrack.h>
#include <orvane/builtin/TimeMap.h>

#include <algorithm>
#include <vector>

namespace orvane {

template <typename KeyT> void Normalise(std::vector<KeyT>& keys)
{
    std::stable_sort(keys.begin(), keys.end(), [](const KeyT& a, const KeyT& b) { return a.time < b.time; });
    std::vector<KeyT> kept;
    kept.reserve(keys.size());
    for (const KeyT& k : keys) {
        if (!kept.empty() && kept.back().time == k.time) {
            if (k.selected || !kept.back().selected)
                kept.back() = k;
            continue;
        }
        kept.push_back(k);
    }
    keys.swap(kept);
}

template <typename KeyT> bool ValidKey(const std::vector<KeyT>& keys, int i)
{
    return i >= 0 && i < static_cast<int>(keys.size());
}

template <typename KeyT> void SelectHitKeys(std::vector<KeyT>& keys, TrackHitTab& hits, DWORD flags)
{
    if (flags & SELKEYS_CLEARKEYS) {
        for (KeyT& k : keys)
            k.selected = false;
    }
    for (int i = 0; i < hits.Count(); ++i) {
        int index = static_cast<int>(hits[i].hit);
        if (!ValidKey(keys, index))
            continue;
        if (flags & SELKEYS_SELECT)
            keys[index].selected = true;
        else if (flags & SELKEYS_DESELECT)
            keys[index].selected = false;
    }
}

template <typename KeyT> int CountSelected(const std::vector<KeyT>& keys)
{
    return static_cast<int>(std::count_if(keys.begin(), keys.end(), [](const KeyT& k) { return k.selected; }));
}

template <typename KeyT> void SelectInInterval(std::vector<KeyT>& keys, Interval range, bool select)
{
    for (KeyT& k : keys) {
        if (range.InInterval(k.time))
            k.selected = select;
    }
}

// Answers the value of the first key removed (for a track left without
// keys), or `fallback` when nothing was removed.
template <typename KeyT, typename T> T RemoveKeys(std::vector<KeyT>& keys, bool selectedOnly, const T& fallback)
{
    T first = fallback;
    bool found = false;
    std::vector<KeyT> kept;
    for (const KeyT& k : keys) {
        if (selectedOnly && !k.selected) {
            kept.push_back(k);
        } else if (!found) {
            first = k.value;
            found = true;
        }
    }
    keys.swap(kept);
    return first;
}

// Puts an unselected copy before every selected key.
template <typename KeyT> void CloneSelected(std::vector<KeyT>& keys)
{
    std::vector<KeyT> out;
    out.reserve(keys.size() * 2);
    for (const KeyT& k : keys) {
        if (k.selected) {
            KeyT copy = k;
            copy.selected = false;
            out.push_back(copy);
        }
        out.push_back(k);
    }
    keys.swap(out);
}

// A slide (MAPKEYS_SLIDE_UNSELECTED) carries the unselected keys after a
// selected one (before it, right to left) by that key's shift, so the keys
// keep their order and spacing beyond the selection.
template <typename KeyT> void MapTrackTimes(std::vector<KeyT>& keys, TimeMap* map, DWORD flags)
{
    if (!map || !(flags & (MAPKEYS_ALL | MAPKEYS_SELECTED)))
        return;
    const bool all = (flags & MAPKEYS_ALL) != 0;
    if ((flags & MAPKEYS_SLIDE_UNSELECTED) && !all) {
        const int count = static_cast<int>(keys.size());
        const bool leftward = (flags & MAPKEYS_RIGHT_TO_LEFT) != 0;
        bool carried = false;
        TimeValue shift = 0;
        for (int n = 0; n < count; ++n) {
            KeyT& k = keys[leftward ? count - 1 - n : n];
            if (k.selected) {
                const TimeValue to = map->map(k.time);
                shift = to - k.time;
                carried = true;
                k.time = to;
            } else if (carried) {
                k.time += shift;
            }
        }
        Normalise(keys);
        return;
    }
    for (KeyT& k : keys) {
        if (all || k.selected)
            k.time = map->map(k.time);
    }
    Normalise(keys);
}

// A copied stretch of a key track: its keys with times counted from the
// stretch's start.
template <typename KeyT> class KeyClip : public TrackClipObject {
  public:
    KeyClip(Interval iv, std::vector<KeyT> keys) : TrackClipObject(iv), m_keys(std::move(keys)) {}
    void DeleteThis() override { delete this; }
    const std::vector<KeyT>& Keys() const { return m_keys; }
    std::vector<KeyT>& EditKeys() { return m_keys; }

  private:
    std::vector<KeyT> m_keys;
};

template <typename KeyT> bool InClipRange(TimeValue t, Interval iv, DWORD flags)
{
    bool afterStart = (flags & TRACKCLIP_INCLUDE_LEFT) ? t >= iv.Start() : t > iv.Start();
    bool beforeEnd = (flags & TRACKCLIP_INCLUDE_RIGHT) ? t <= iv.End() : t < iv.End();
    return afterStart && beforeEnd;
}

// ClipT: a KeyClip<KeyT> of the track's own kind, so that only tracks of
// that kind take it.
template <typename ClipT, typename KeyT> ClipT* CopyClip(const std::vector<KeyT>& keys, Interval iv, DWORD flags)
{
    std::vector<KeyT> taken;
    for (KeyT k : keys) {
        if (!InClipRange<KeyT>(k.time, iv, flags))
            continue;
        k.time -= iv.Start();
        k.selected = false;
        taken.push_back(k);
    }
    return new ClipT(iv, std::move(taken));
}

// Replaces the keys inside `iv` with the clip's, starting at iv's start;
// the keys after `iv` move by the difference of the two lengths.  With
// `offset`, every pasted value is moved by it (a relative paste).
template <typename KeyT, typename OffsetFn>
void PasteClip(std::vector<KeyT>& keys, const KeyClip<KeyT>& clip, Interval iv, OffsetFn offset)
{
    const TimeValue shift = clip.Range().Duration() - iv.Duration();
    std::vector<KeyT> out;
    for (KeyT k : keys) {
        if (k.time < iv.Start()) {
            out.push_back(k);
        } else if (k.time > iv.End()) {
            k.time += shift;
            out.push_back(k);
        }
    }
    for (KeyT k : clip.Keys()) {
        k.time += iv.Start();
        offset(k.value);
        out.push_back(k);
    }
    keys.swap(out);
    Normalise(keys);
}

} // namespace orvane
