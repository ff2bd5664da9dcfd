// How the core's key controllers look in a track view: key marks along a
// row, function curves with their keys in the curve area, and the hit
// tests and value extents that go with them.  Keys are {time, value,
// selected}; a value shows as up to three curves (its components), through
// CurveComponents.
//
// Key hits name the key's index in `hit`; curve hits add the component in
// `flags`.  A curve hit away from any key answers TRACK_RANGEBAR with no
// entries: the track view takes that as a hit on the curve itself.
#pragma once

#include <orvane/AnimTrack.h>
#include <orvane/ParamDimension.h>

#include <tessal/Point3.h>
#include <tessal/Quat.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <windows.h>

namespace orvane {

// The curve components of a value; rotations show no curves.
inline int CurveComponents(float v, float* out)
{
    out[0] = v;
    return 1;
}
inline int CurveComponents(const Point3& v, float* out)
{
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
    return 3;
}
inline int CurveComponents(const ScaleValue& v, float* out)
{
    return CurveComponents(v.s, out);
}
inline int CurveComponents(const Quat&, float*)
{
    return 0;
}
// Writes the components back (the inverse of CurveComponents).
inline void SetCurveComponents(float& v, const float* in)
{
    v = in[0];
}
inline void SetCurveComponents(Point3& v, const float* in)
{
    v = Point3(in[0], in[1], in[2]);
}
inline void SetCurveComponents(ScaleValue& v, const float* in)
{
    SetCurveComponents(v.s, in);
}
inline void SetCurveComponents(Quat&, const float*) {}

const COLORREF kKeyMarkColour = RGB(40, 40, 40);
const COLORREF kSelectedKeyMarkColour = RGB(255, 255, 255);
const COLORREF kSubtreeKeyMarkColour = RGB(128, 128, 128);
const COLORREF kUnselectedCurveColour = RGB(128, 128, 128);
const COLORREF kCurveColours[3] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 220)};
// A key mark is this many pixels either side of its time's x.
const int kKeyMarkHalf = 3;
// A curve's key dot, and how far from a curve a pick still hits it.
const int kCurveKeyHalf = 2;

inline bool ComponentShown(int n, DWORD flags)
{
    return (flags & (TRACKCURVE_COMPONENT_X << n)) != 0;
}

inline float Shown(ParamDimension* dim, float v)
{
    return dim ? dim->Convert(v) : v;
}

template <typename KeyT>
int PaintKeyMarks(const std::vector<KeyT>& keys, HDC dc, const RECT& track, const RECT& paint, float zoom, int scroll,
                  DWORD flags)
{
    for (const KeyT& k : keys) {
        const int x = TrackTimeToPixel(k.time, zoom, scroll);
        if (x + kKeyMarkHalf < paint.left || x - kKeyMarkHalf > paint.right)
            continue;
        const COLORREF colour = (flags & TRACKPAINT_SUBTREE) ? kSubtreeKeyMarkColour
                                : k.selected                 ? kSelectedKeyMarkColour
                                                             : kKeyMarkColour;
        RECT mark = {x - kKeyMarkHalf, track.top + 1, x + kKeyMarkHalf + 1, track.bottom - 1};
        SetBkColor(dc, colour);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &mark, nullptr, 0, nullptr);
    }
    return TRACK_DONE;
}

template <typename KeyT>
int HitTestKeyMarks(const std::vector<KeyT>& keys, TrackHitTab& hits, const RECT& hit, const RECT& track, float zoom,
                    int scroll, DWORD flags)
{
    if (hit.bottom < track.top || hit.top > track.bottom)
        return TRACK_DONE;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        const int x = TrackTimeToPixel(keys[i].time, zoom, scroll);
        if (x < hit.left || x > hit.right || x < track.left || x > track.right)
            continue;
        if ((flags & TRACKHIT_SELECTED_ONLY) && !keys[i].selected)
            continue;
        TrackHitRecord record = {static_cast<DWORD>(i), 0};
        hits.Append(1, &record);
        if (flags & TRACKHIT_FIRST_ONLY)
            break;
    }
    return TRACK_DONE;
}

// The value of each shown component at a time, through `valueAt`.
template <typename T> struct CurveSource {
    std::function<T(TimeValue)> valueAt;
    ParamDimension* dim;
};

template <typename KeyT, typename T>
int PaintKeyCurves(const std::vector<KeyT>& keys, const CurveSource<T>& source, HDC dc, const RECT& graph,
                   const RECT& paint, float tzoom, int tscroll, float vzoom, int vscroll, DWORD flags)
{
    float probe[3];
    const int components = CurveComponents(source.valueAt(0), probe);
    const int height = graph.bottom - graph.top;
    const int left = std::max(graph.left, paint.left), right = std::min(graph.right, paint.right);
    if (components == 0 || left >= right || tzoom <= 0.0f)
        return TRACK_DONE;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, graph.left, graph.top, graph.right, graph.bottom);
    for (int n = 0; n < components; ++n) {
        if (!ComponentShown(n, flags))
            continue;
        const COLORREF colour = (flags & TRACKPAINT_CURVE_UNSELECTED) ? kUnselectedCurveColour : kCurveColours[n];
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        for (int x = left; x <= right; ++x) {
            const TimeValue t = static_cast<TimeValue>(std::floor((x + tscroll) / tzoom + 0.5));
            float v[3];
            CurveComponents(source.valueAt(t), v);
            const int y = CurveValueToPixel(Shown(source.dim, v[n]), height, vzoom, vscroll);
            if (x == left)
                MoveToEx(dc, x, y, nullptr);
            else
                LineTo(dc, x, y);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
        for (const KeyT& k : keys) {
            float v[3];
            CurveComponents(k.value, v);
            const int x = TrackTimeToPixel(k.time, tzoom, tscroll);
            const int y = CurveValueToPixel(Shown(source.dim, v[n]), height, vzoom, vscroll);
            RECT dot = {x - kCurveKeyHalf, y - kCurveKeyHalf, x + kCurveKeyHalf + 1, y + kCurveKeyHalf + 1};
            SetBkColor(dc, k.selected ? kSelectedKeyMarkColour : kKeyMarkColour);
            ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &dot, nullptr, 0, nullptr);
        }
    }
    RestoreDC(dc, saved);
    return TRACK_DONE;
}

template <typename KeyT, typename T>
int HitTestKeyCurves(const std::vector<KeyT>& keys, const CurveSource<T>& source, TrackHitTab& hits, const RECT& hit,
                     const RECT& graph, float tzoom, int tscroll, float vzoom, int vscroll, DWORD flags)
{
    float probe[3];
    const int components = CurveComponents(source.valueAt(0), probe);
    const int height = graph.bottom - graph.top;
    auto inside = [&hit](int x, int y) { return x >= hit.left && x <= hit.right && y >= hit.top && y <= hit.bottom; };
    bool onCurve = false;
    for (int n = 0; n < components; ++n) {
        if (!ComponentShown(n, flags))
            continue;
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
            float v[3];
            CurveComponents(keys[i].value, v);
            if (!inside(TrackTimeToPixel(keys[i].time, tzoom, tscroll),
                        CurveValueToPixel(Shown(source.dim, v[n]), height, vzoom, vscroll)))
                continue;
            if ((flags & TRACKHIT_SELECTED_ONLY) && !keys[i].selected)
                continue;
            TrackHitRecord record = {static_cast<DWORD>(i), static_cast<DWORD>(n)};
            hits.Append(1, &record);
            if (flags & TRACKHIT_FIRST_ONLY)
                return TRACK_DONE;
        }
        for (int x = std::max(hit.left, graph.left); !onCurve && tzoom > 0.0f && x <= std::min(hit.right, graph.right);
             ++x) {
            float v[3];
            const TimeValue t = static_cast<TimeValue>(std::floor((x + tscroll) / tzoom + 0.5));
            CurveComponents(source.valueAt(t), v);
            onCurve = inside(x, CurveValueToPixel(Shown(source.dim, v[n]), height, vzoom, vscroll));
        }
    }
    return hits.Count() == 0 && onCurve ? TRACK_RANGEBAR : TRACK_DONE;
}

// The lowest and highest shown value of the shown components over the keys
// (the constant value without keys); low and high stay as they are for a
// value without curves.
template <typename KeyT, typename T>
int KeyCurveExtents(const std::vector<KeyT>& keys, const T& constant, ParamDimension* dim, float& low, float& high,
                    DWORD flags)
{
    auto take = [&](const T& value) {
        float v[3];
        const int components = CurveComponents(value, v);
        for (int n = 0; n < components; ++n) {
            if (!ComponentShown(n, flags))
                continue;
            low = std::min(low, Shown(dim, v[n]));
            high = std::max(high, Shown(dim, v[n]));
        }
    };
    if (keys.empty())
        take(constant);
    for (const KeyT& k : keys)
        take(k.value);
    return TRACK_DONE;
}

// Each shown component of every selected key's value becomes what `change`
// makes of its shown value.
template <typename KeyT>
void ChangeSelectedKeyValues(std::vector<KeyT>& keys, ParamDimension* dim, DWORD components,
                             const std::function<float(float)>& change)
{
    for (KeyT& k : keys) {
        if (!k.selected)
            continue;
        float v[3];
        const int count = CurveComponents(k.value, v);
        for (int n = 0; n < count; ++n) {
            if (ComponentShown(n, components)) {
                const float shown = change(Shown(dim, v[n]));
                v[n] = dim ? dim->UnConvert(shown) : shown;
            }
        }
        SetCurveComponents(k.value, v);
    }
}

} // namespace orvane
