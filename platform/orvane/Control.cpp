#include <orvane/Control.h>
#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/RefKind.h>
#include <orvane/ParamDimension.h>
#include <orvane/TimeUnits.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/TrackClips.h>
#include <orvane/builtin/DefaultControls.h>

#include <tessal/BitArray.h>

#include "intern/Builtins.h"
#include "intern/ControlCurveLists.h"
#include "intern/CoreAssert.h"
#include "intern/KeyChunks.h"
#include "intern/KeyTrackPaint.h"
#include "intern/KeyTrackOps.h"

#include <tessal/Decomp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace {

int g_animate = 0;
int g_animateSuspend = 0;

// The one chunk of a linear key controller: its keys and the value it holds
// without keys, laid out as intern/KeyChunks.h says.
const USHORT kLinearKeysChunk = 0x5700;

// ---- value kinds: how keys interpolate and combine ----

float Lerp(float a, float b, float u)
{
    return a + (b - a) * u;
}

Point3 Lerp(const Point3& a, const Point3& b, float u)
{
    return a + (b - a) * u;
}

Quat Lerp(const Quat& a, const Quat& b, float u)
{
    // The shorter way round, renormalised: enough for linear keys.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quat bb = dot < 0.0f ? -b : b;
    Quat q(Lerp(a.x, bb.x, u), Lerp(a.y, bb.y, u), Lerp(a.z, bb.z, u), Lerp(a.w, bb.w, u));
    return q.Normalize();
}

ScaleValue Lerp(const ScaleValue& a, const ScaleValue& b, float u)
{
    return ScaleValue(Lerp(a.s, b.s, u), Lerp(a.q, b.q, u));
}

void ApplyRelative(Matrix3& m, const Point3& p)
{
    m.PreTranslate(p);
}

void ApplyRelative(Matrix3& m, const Quat& q)
{
    m = RotateMatrix(q) * m;
}

void ApplyRelative(Matrix3& m, const ScaleValue& s)
{
    ApplyScaling(m, s);
}

void ApplyRelative(Matrix3&, float) {}

void Offset(float& k, float from, float to)
{
    k += to - from;
}

void Offset(Point3& k, const Point3& from, const Point3& to)
{
    k = k + (to - from);
}

void Offset(Quat& k, const Quat& from, const Quat& to)
{
    k = (k * (Inverse(from) * to)).Normalize();
}

float Ratio(float to, float from)
{
    return from != 0.0f ? to / from : 1.0f;
}

void Offset(ScaleValue& k, const ScaleValue& from, const ScaleValue& to)
{
    k.s = Point3(k.s.x * Ratio(to.s.x, from.s.x), k.s.y * Ratio(to.s.y, from.s.y), k.s.z * Ratio(to.s.z, from.s.z));
}

// A key's selected mark is not stored in files; it is undone with the key.
template <typename T> struct Key {
    TimeValue time;
    T value;
    bool selected = false;
};

// The restore record of a key track: the whole track (with its set-key
// buffer) before the first change of a hold level and after the last, so
// the controller puts one per level (`heldIn`, its note of that level, is
// cleared at the end of hold).
template <typename T> class KeysRestore : public RestoreObj {
  public:
    // `owner` is the controller of the keys: its dependents (a node's
    // cached transform among them) hear of every restore and redo.
    KeysRestore(ReferenceTarget* owner, std::vector<Key<T>>* keys, T* constant, std::optional<T>* buffer, DWORD* heldIn)
        : m_owner(owner), m_keys(keys), m_constant(constant), m_buffer(buffer), m_heldIn(heldIn),
          m_level(theHold.CurrentHoldId()), m_undoKeys(*keys), m_undoConstant(*constant), m_undoBuffer(*buffer)
    {
    }
    void EndHold() override
    {
        if (*m_heldIn == m_level)
            *m_heldIn = 0;
    }
    void Restore(int isUndo) override
    {
        if (isUndo) {
            m_redoKeys = *m_keys;
            m_redoConstant = *m_constant;
            m_redoBuffer = *m_buffer;
        }
        *m_keys = m_undoKeys;
        *m_constant = m_undoConstant;
        *m_buffer = m_undoBuffer;
        m_owner->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    void Redo() override
    {
        *m_keys = m_redoKeys;
        *m_constant = m_redoConstant;
        *m_buffer = m_redoBuffer;
        m_owner->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

  private:
    ReferenceTarget* m_owner;
    std::vector<Key<T>>* m_keys;
    T* m_constant;
    std::optional<T>* m_buffer;
    DWORD* m_heldIn;
    DWORD m_level;
    std::vector<Key<T>> m_undoKeys, m_redoKeys;
    T m_undoConstant, m_redoConstant;
    std::optional<T> m_undoBuffer, m_redoBuffer;
};

// The joint parameters of the default position (sliding joints) and
// rotation (rotational joints) controllers: per axis whether the joint
// moves and its limits.  They live for the session; scene files do not
// keep them.
class AxisJointParams : public JointParams {
  public:
    explicit AxisJointParams(int kind) : m_kind(kind) {}
    struct Axis {
        BOOL active = TRUE;
        BOOL limited = FALSE;
        float from = 0.0f;
        float to = 0.0f;
    };
    int Kind() const { return m_kind; }
    // Mirrored in the plane across `axis`: a slide along it, or turns
    // about the two other axes, go the other way.
    void Mirror(int axis)
    {
        for (int i = 0; i < 3; ++i) {
            const bool flips = m_kind == JOINT_PARAMS_SLIDING ? i == axis : i != axis;
            if (flips) {
                const float from = axes[i].from;
                axes[i].from = -axes[i].to;
                axes[i].to = -from;
            }
        }
    }
    Axis axes[3];

  private:
    int m_kind;
};

constexpr int JointKindOf(SClass_ID sclass)
{
    return sclass == CTRL_POSITION_CLASS_ID   ? JOINT_PARAMS_SLIDING
           : sclass == CTRL_ROTATION_CLASS_ID ? JOINT_PARAMS_ROTATIONAL
                                              : 0;
}

template <typename T, SClass_ID SCLASS, ULONG CLASS_A> class LinearControl : public Control, public IKeyValueEdit {
  public:
    explicit LinearControl(const T& initial = T()) : m_constant(initial), m_curves(this) {}

    BOOL HasJointParams(int kind) override { return kind != 0 && kind == JointKindOf(SCLASS); }
    JointParams* CopyJointParams(int kind) override
    {
        return HasJointParams(kind) ? new AxisJointParams(m_joints) : nullptr;
    }
    BOOL CanPasteJointParams(int kind, JointParams* params) override
    {
        auto* joints = dynamic_cast<AxisJointParams*>(params);
        return HasJointParams(kind) && joints && joints->Kind() == kind;
    }
    void PasteJointParams(int kind, JointParams* params) override
    {
        if (CanPasteJointParams(kind, params))
            m_joints = *static_cast<AxisJointParams*>(params);
    }
    void MirrorJointParams(int kind, int axis) override
    {
        if (HasJointParams(kind) && axis >= 0 && axis < 3)
            m_joints.Mirror(axis);
    }
    const AxisJointParams& Joints() const { return m_joints; }
    AxisJointParams& Joints() { return m_joints; }

    SClass_ID SuperClassID() override { return SCLASS; }
    Class_ID ClassID() override { return Class_ID(CLASS_A, 0); }

    T ValueAt(TimeValue t, Interval& valid) const
    {
        if (m_keys.empty())
            return m_constant;
        if (m_keys.size() > 1 && (t < m_keys.front().time || t > m_keys.back().time)) {
            const int ort = m_curves.GetORT(t < m_keys.front().time ? ORT_BEFORE : ORT_AFTER);
            if (ort != ORT_CONSTANT)
                return OutOfRangeValue(ort, t, valid);
        }
        if (t <= m_keys.front().time) {
            valid &= Interval(TIME_NegInfinity, m_keys.front().time);
            return m_keys.front().value;
        }
        if (t >= m_keys.back().time) {
            valid &= Interval(m_keys.back().time, TIME_PosInfinity);
            return m_keys.back().value;
        }
        size_t i = 1;
        while (m_keys[i].time < t)
            ++i;
        const Key<T>& a = m_keys[i - 1];
        const Key<T>& b = m_keys[i];
        valid &= Interval(t, t);
        if (t == b.time)
            return b.value;
        float u = float(t - a.time) / float(b.time - a.time);
        return Lerp(a.value, b.value, u);
    }

    void GetValue(TimeValue t, void* val, Interval& valid, int method) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        T v;
        if (m_buffer) {
            // A buffered change holds at whatever time is shown until it is
            // committed or reverted, which the time change does.
            v = *m_buffer;
            valid &= Interval(t, t);
        } else {
            v = ValueAt(m_curves.EasedTime(t, valid), valid);
        }
        if constexpr (kTakesCurves) {
            if (m_curves.HasMultipliers())
                v = v * m_curves.Multiplier(t, valid);
        }
        if (method == CTRL_RELATIVE)
            ApplyRelative(*static_cast<Matrix3*>(val), v);
        else
            *static_cast<T*>(val) = v;
    }

    void SetValue(TimeValue t, void* val, int, int) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        Store(t, *static_cast<const T*>(val));
    }

    void Store(TimeValue t, const T& v)
    {
        HoldTrack();
        if (Animating()) {
            KeyStartBeforeFirstKey(t);
            SetKey(t, v);
        } else if (GetSetKeyMode()) {
            m_buffer = v;
        } else if (m_keys.empty()) {
            m_constant = v;
        } else {
            // Outside animate mode the whole track moves so that the value
            // at t becomes v.
            Interval iv = FOREVER;
            T current = ValueAt(t, iv);
            for (Key<T>& k : m_keys)
                Offset(k.value, current, v);
        }
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    // The first animated change of a transform track away from the animation
    // start keys the value it held there too: the time before the change
    // keeps the old place, turn or size.
    void KeyStartBeforeFirstKey(TimeValue t)
    {
        constexpr bool transform =
            SCLASS == CTRL_POSITION_CLASS_ID || SCLASS == CTRL_ROTATION_CLASS_ID || SCLASS == CTRL_SCALE_CLASS_ID;
        const TimeValue start = GetAnimStart();
        if (transform && m_keys.empty() && t != start)
            SetKey(start, m_constant);
    }

    // The track as it was before this hold level's first change.
    void HoldTrack()
    {
        if (theHold.Holding() && !theHold.HeldInCurrentLevel(m_heldIn))
            theHold.PutOncePerLevel(new KeysRestore<T>(this, &m_keys, &m_constant, &m_buffer, &m_heldIn), m_heldIn);
    }

    // ---- out-of-range types, ease and multiplier curves ----
    // Outside the keys the track repeats, mirrors or carries on as its
    // type says; the value kinds without arithmetic hold their end value
    // where a type would need it.
    T OutOfRangeValue(int ort, TimeValue t, Interval& valid) const
    {
        valid &= Interval(t, t);
        const Key<T>& first = m_keys.front();
        const Key<T>& last = m_keys.back();
        const bool before = t < first.time;
        const TimeValue span = last.time - first.time;
        const TimeValue offset = t - first.time;
        // Whole spans from the first key, rounded down.
        const TimeValue cycles = offset >= 0 ? offset / span : -((span - 1 - offset) / span);
        const TimeValue inside = offset - cycles * span;
        Interval ignored = FOREVER;
        switch (ort) {
        case ORT_CYCLE:
        case ORT_LOOP:
            return ValueAt(first.time + inside, ignored);
        case ORT_OSCILLATE:
            return ValueAt(cycles % 2 == 0 ? first.time + inside : last.time - inside, ignored);
        default:
            break;
        }
        if constexpr (kTakesCurves) {
            const Key<T>& end = before ? first : last;
            if (ort == ORT_RELATIVE_REPEAT)
                return ValueAt(first.time + inside, ignored) + (last.value - first.value) * float(cycles);
            if (ort == ORT_LINEAR) {
                const Key<T>& inner = before ? m_keys[1] : m_keys[m_keys.size() - 2];
                const float slope = 1.0f / float(end.time - inner.time);
                return end.value + (end.value - inner.value) * (float(t - end.time) * slope);
            }
            if constexpr (std::is_same_v<T, float>) {
                if (ort == ORT_IDENTITY)
                    return end.value + float(t - end.time);
            }
        }
        return before ? first.value : last.value;
    }

    int GetORT(int side) override { return m_curves.GetORT(side); }
    void SetORT(int ort, int side) override { m_curves.SetORT(ort, side); }
    BOOL CanApplyEaseMultCurves() override { return kTakesCurves ? TRUE : FALSE; }
    void AppendEaseCurve(Control* curve) override
    {
        if (kTakesCurves)
            m_curves.Append(true, curve);
    }
    int NumEaseCurves() override { return m_curves.NumEase(); }
    void DeleteEaseCurve(int i) override { m_curves.Delete(true, i); }
    void EnableEaseCurve(int i) override { m_curves.Enable(true, i, true); }
    void DisableEaseCurve(int i) override { m_curves.Enable(true, i, false); }
    BOOL IsEaseEnabled(int i) override { return m_curves.Enabled(true, i) ? TRUE : FALSE; }
    void AppendMultCurve(Control* curve) override
    {
        if (kTakesCurves)
            m_curves.Append(false, curve);
    }
    int NumMultCurves() override { return m_curves.NumMult(); }
    void DeleteMultCurve(int i) override { m_curves.Delete(false, i); }
    void EnableMultCurve(int i) override { m_curves.Enable(false, i, true); }
    void DisableMultCurve(int i) override { m_curves.Enable(false, i, false); }
    BOOL IsMultEnabled(int i) override { return m_curves.Enabled(false, i) ? TRUE : FALSE; }

    // The curves are the controller's references and sub-animatables,
    // eases first.
    int NumRefs() override { return m_curves.Count(); }
    RefTargetHandle GetReference(int i) override { return m_curves.Get(i); }
    void SetReference(int i, RefTargetHandle target) override { m_curves.Set(i, target); }
    int NumSubs() override { return m_curves.Count(); }
    Animatable* SubAnim(int i) override { return m_curves.Get(i); }
    CStr SubAnimName(int i) override { return m_curves.Name(i); }
    int SubNumToRefNum(int i) override { return i >= 0 && i < m_curves.Count() ? i : -1; }

    // ---- set-key buffer ----
    BOOL SetKeyBufferPresent() override { return m_buffer ? TRUE : FALSE; }
    void CommitSetKeyBuffer(TimeValue t) override
    {
        if (!m_buffer)
            return;
        HoldTrack();
        const T v = *m_buffer;
        m_buffer.reset();
        KeyStartBeforeFirstKey(t);
        SetKey(t, v);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    void RevertSetKeyBuffer() override
    {
        if (!m_buffer)
            return;
        HoldTrack();
        m_buffer.reset();
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    void SetKey(TimeValue t, const T& v)
    {
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), t,
                                   [](const Key<T>& k, TimeValue time) { return k.time < time; });
        if (it != m_keys.end() && it->time == t)
            it->value = v;
        else
            m_keys.insert(it, Key<T>{t, v});
    }

    int CreateKeys(TimeValue t, DWORD channels) override { return CopyKeysFromTime(t, t, channels); }
    int CopyKeysFromTime(TimeValue src, TimeValue dst, DWORD channels) override
    {
        if (!(channels & KEY_CHANNEL_ALL))
            return 0;
        HoldTrack();
        Interval iv = FOREVER;
        SetKey(dst, ValueAt(src, iv));
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return 1;
    }
    BOOL IsKeyAtTime(TimeValue t, DWORD) override
    {
        for (const Key<T>& k : m_keys) {
            if (k.time == t)
                return TRUE;
        }
        return FALSE;
    }
    BOOL IsColorController() override { return SCLASS == CTRL_COLOR_CLASS_ID ? TRUE : FALSE; }

    int NumKeys() override { return static_cast<int>(m_keys.size()); }
    TimeValue GetKeyTime(int i) override { return i >= 0 && i < NumKeys() ? m_keys[i].time : 0; }
    BOOL IsAnimated() override { return m_keys.size() > 1 ? TRUE : FALSE; }
    Interval GetTimeRange(DWORD) override
    {
        return m_keys.empty() ? NEVER : Interval(m_keys.front().time, m_keys.back().time);
    }
    BOOL GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt) override
    {
        if (m_keys.empty())
            return FALSE;
        if (flags & NEXTKEY_LEFT) {
            for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it) {
                if (it->time < t)
                    return nt = it->time, TRUE;
            }
            return nt = m_keys.back().time, TRUE; // wraps round
        }
        for (const Key<T>& k : m_keys) {
            if (k.time > t)
                return nt = k.time, TRUE;
        }
        return nt = m_keys.front().time, TRUE;
    }
    void Copy(Control* from) override
    {
        if (!from || from->SuperClassID() != SCLASS)
            return;
        Interval valid = FOREVER;
        T v;
        from->GetValue(0, &v, valid, CTRL_ABSOLUTE);
        m_keys.clear();
        m_constant = v;
        for (int i = 0; i < from->NumKeys(); ++i) {
            TimeValue kt = from->GetKeyTime(i);
            from->GetValue(kt, &v, valid, CTRL_ABSOLUTE);
            SetKey(kt, v);
        }
    }
    // Only a position holds world distances; the other kinds keep their
    // values.  Keys scale with the value they hold (linear keys have no
    // tangents).
    void RescaleWorldUnits(float factor) override
    {
        if constexpr (SCLASS == CTRL_POSITION_CLASS_ID) {
            if (TestAFlag(A_WORK1))
                return;
            SetAFlag(A_WORK1);
            HoldTrack();
            m_constant = m_constant * factor;
            for (Key<T>& k : m_keys)
                k.value = k.value * factor;
            NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        }
    }
    // ---- key selection, deletion, re-timing (intern/KeyTrackOps.h) ----
    void SelectKeys(TrackHitTab& hits, DWORD flags) override
    {
        HoldTrack();
        orvane::SelectHitKeys(m_keys, hits, flags);
    }
    void SelectKeyByIndex(int i, BOOL select) override
    {
        if (!orvane::ValidKey(m_keys, i))
            return;
        HoldTrack();
        m_keys[i].selected = select != FALSE;
    }
    BOOL IsKeySelected(int i) override { return orvane::ValidKey(m_keys, i) && m_keys[i].selected ? TRUE : FALSE; }
    int NumSelKeys() override { return orvane::CountSelected(m_keys); }
    void SelectKeysInInterval(Interval range, BOOL select) override
    {
        HoldTrack();
        orvane::SelectInInterval(m_keys, range, select != FALSE);
    }
    void DeleteKeys(DWORD flags) override
    {
        HoldTrack();
        T first = orvane::RemoveKeys(m_keys, (flags & DELKEYS_SELECTED) != 0, m_constant);
        if (m_keys.empty())
            m_constant = first;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // The keys inside the range go; with a finite range the later keys move
    // back by its length.  A track left without keys keeps its value at the
    // range's start (at time 0 for a range open to the left).
    void DeleteTime(Interval range, DWORD) override
    {
        if (m_keys.empty() || range.Empty())
            return;
        HoldTrack();
        Interval iv = FOREVER;
        const bool openLeft = range.Start() == TIME_NegInfinity;
        const T kept = ValueAt(openLeft ? 0 : range.Start(), iv);
        const bool slide = !openLeft && range.End() != TIME_PosInfinity;
        const TimeValue length = slide ? range.End() - range.Start() : 0;
        std::vector<Key<T>> left;
        for (Key<T> k : m_keys) {
            if (range.InInterval(k.time))
                continue;
            if (k.time > range.End())
                k.time -= length;
            left.push_back(k);
        }
        m_keys.swap(left);
        if (m_keys.empty())
            m_constant = kept;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // The keys after `at` move later by `amount`.  A negative amount removes
    // the time before `at`: the keys after `at + amount` up to `at` go, and
    // the later ones move back.
    void InsertTime(TimeValue at, TimeValue amount) override
    {
        if (m_keys.empty() || amount == 0)
            return;
        HoldTrack();
        std::vector<Key<T>> kept;
        for (Key<T> k : m_keys) {
            if (amount < 0 && k.time > at + amount && k.time <= at)
                continue;
            if (k.time > at)
                k.time += amount;
            kept.push_back(k);
        }
        if (kept.empty()) {
            Interval iv = FOREVER;
            m_constant = ValueAt(at, iv);
        }
        m_keys.swap(kept);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    BOOL SupportTimeOperations() override { return TRUE; }
    // The keys inside the range turn round within it.
    void ReverseTime(Interval range, DWORD) override
    {
        if (m_keys.empty() || range.Empty())
            return;
        HoldTrack();
        for (Key<T>& k : m_keys) {
            if (range.InInterval(k.time))
                k.time = range.Start() + range.End() - k.time;
        }
        orvane::Normalise(m_keys);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // The keys inside the range stretch about its start; the later keys
    // keep their distance from its (moved) end.
    void ScaleTime(Interval range, float scale) override
    {
        if (m_keys.empty() || range.Empty() || scale < 0.0f)
            return;
        HoldTrack();
        const auto stretched = [&range, scale](TimeValue t) {
            return range.Start() + static_cast<TimeValue>(static_cast<double>(t - range.Start()) * scale);
        };
        const TimeValue shift = stretched(range.End()) - range.End();
        for (Key<T>& k : m_keys) {
            if (range.InInterval(k.time))
                k.time = stretched(k.time);
            else if (k.time > range.End())
                k.time += shift;
        }
        orvane::Normalise(m_keys);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // A key track's own range is its keys' span: the keys stretch from it
    // onto the new range (a single key moves to its start).
    void EditTimeRange(Interval range, DWORD) override
    {
        if (m_keys.empty() || range.Empty())
            return;
        HoldTrack();
        const TimeValue first = m_keys.front().time, last = m_keys.back().time;
        const double scale = last > first ? static_cast<double>(range.End() - range.Start()) / (last - first) : 0.0;
        for (Key<T>& k : m_keys)
            k.time = range.Start() + static_cast<TimeValue>((k.time - first) * scale);
        orvane::Normalise(m_keys);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    // ---- the selected keys' time and value, and new keys ----
    // Only a float track has one value to show.
    int GetSelKeyCoords(TimeValue& t, float& value, DWORD flags) override
    {
        bool any = false, timesDiffer = false, valuesDiffer = false;
        for (const Key<T>& k : m_keys) {
            if (!k.selected)
                continue;
            if (!any) {
                t = k.time;
                if constexpr (std::is_same_v<T, float>)
                    value = k.value;
            } else {
                timesDiffer = timesDiffer || k.time != t;
                if constexpr (std::is_same_v<T, float>)
                    valuesDiffer = valuesDiffer || k.value != value;
            }
            any = true;
        }
        if (!any)
            return KEYCOORDS_NOKEYS;
        const bool oneValue = std::is_same_v<T, float> && !(flags & KEYCOORDS_TIMEONLY) && !valuesDiffer;
        const int answer = (timesDiffer ? 0 : KEYCOORDS_TIME) | (oneValue ? KEYCOORDS_VALUE : 0);
        return answer ? answer : KEYCOORDS_VARIES;
    }
    void SetSelKeyCoords(TimeValue t, float value, DWORD flags) override
    {
        if (orvane::CountSelected(m_keys) == 0)
            return;
        HoldTrack();
        for (Key<T>& k : m_keys) {
            if (!k.selected)
                continue;
            if (flags & KEYCOORDS_SETTIME)
                k.time = t;
            if constexpr (std::is_same_v<T, float>) {
                if (flags & KEYCOORDS_SETVALUE)
                    k.value = value;
            }
        }
        orvane::Normalise(m_keys);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // The texts are a time and a number; a text that is neither is a bad
    // expression and changes nothing.  A track of several values takes no
    // value text.
    int SetSelKeyCoordsExpr(ParamDimension* dim, const char* timeText, const char* valueText, DWORD flags) override
    {
        if (!std::is_same_v<T, float> && valueText)
            return KEYCOORDS_EXPR_UNSUPPORTED;
        TimeValue t = 0;
        if (timeText && !StringToTime(timeText, t))
            return KEYCOORDS_EXPR_ERROR;
        float value = 0.0f;
        if (valueText) {
            char* end = nullptr;
            value = static_cast<float>(std::strtod(valueText, &end));
            if (end == valueText || *end != '\0')
                return KEYCOORDS_EXPR_ERROR;
            if (dim)
                value = dim->UnConvert(value);
        }
        const DWORD what = (timeText ? KEYCOORDS_SETTIME : 0) | (valueText ? KEYCOORDS_SETVALUE : 0);
        SetSelKeyCoords(t, value, what & (flags ? flags : what));
        return KEYCOORDS_EXPR_OK;
    }
    // A key already at t is kept as it is (and selected when asked).
    void AddNewKey(TimeValue t, DWORD flags) override
    {
        HoldTrack();
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), t,
                                   [](const Key<T>& k, TimeValue time) { return k.time < time; });
        if (it == m_keys.end() || it->time != t) {
            Interval iv = FOREVER;
            it = m_keys.insert(it, Key<T>{t, ValueAt(t, iv)});
        }
        if (flags & ADDKEY_SELECT)
            it->selected = true;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // Linear keys have no tangents: the curve hit test never offers one, so
    // there is nothing to drag.
    void DragTangent(DWORD, DWORD, ParamDimension*, RECT&, float, int, float, int, int, int, DWORD) override {}
    void DeleteKeyByIndex(int i) override
    {
        if (!orvane::ValidKey(m_keys, i))
            return;
        HoldTrack();
        if (m_keys.size() == 1)
            m_constant = m_keys[0].value;
        m_keys.erase(m_keys.begin() + i);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    void CloneSelectedKeys(BOOL) override
    {
        HoldTrack();
        orvane::CloneSelected(m_keys);
    }
    void MapKeys(TimeMap* map, DWORD flags) override
    {
        HoldTrack();
        orvane::MapTrackTimes(m_keys, map, flags);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // Clones left at their originals' times (a copy drag that never moved)
    // fold into them.
    void MouseCycleCompleted(TimeValue) override { orvane::Normalise(m_keys); }

    // ---- painting, extents and hit tests in a track view ----
    BOOL HasOwnCurve() override
    {
        float v[3];
        return orvane::CurveComponents(m_constant, v) > 0 ? TRUE : FALSE;
    }
    int PaintTrack(ParamDimension*, HDC hdc, RECT& track, RECT& paint, float zoom, int scroll, DWORD flags) override
    {
        return orvane::PaintKeyMarks(m_keys, hdc, track, paint, zoom, scroll, flags);
    }
    int HitTestTrack(TrackHitTab& hits, RECT& hit, RECT& track, float zoom, int scroll, DWORD flags) override
    {
        return orvane::HitTestKeyMarks(m_keys, hits, hit, track, zoom, scroll, flags);
    }
    int PaintFCurves(ParamDimension* dim, HDC hdc, RECT& graph, RECT& paint, float tzoom, int tscroll, float vzoom,
                     int vscroll, DWORD flags) override
    {
        return orvane::PaintKeyCurves(m_keys, Curve(dim), hdc, graph, paint, tzoom, tscroll, vzoom, vscroll, flags);
    }
    int HitTestFCurves(ParamDimension* dim, TrackHitTab& hits, RECT& hit, RECT& graph, float tzoom, int tscroll,
                       float vzoom, int vscroll, DWORD flags) override
    {
        return orvane::HitTestKeyCurves(m_keys, Curve(dim), hits, hit, graph, tzoom, tscroll, vzoom, vscroll, flags);
    }
    int GetFCurveExtents(ParamDimension* dim, float& low, float& high, DWORD flags) override
    {
        return orvane::KeyCurveExtents(m_keys, m_constant, dim, low, high, flags);
    }
    void* GetInterface(ULONG id) override
    {
        if (id == I_KEY_VALUE_EDIT && HasOwnCurve())
            return static_cast<IKeyValueEdit*>(this);
        if ((id == I_EASE_LIST || id == I_MULT_LIST) && kTakesCurves)
            return this;
        return Control::GetInterface(id);
    }
    void MoveSelectedKeyValues(float delta, ParamDimension* dim, DWORD components) override
    {
        ChangeKeyValues(dim, components, [delta](float v) { return v + delta; });
    }
    void ScaleSelectedKeyValues(float origin, float scale, ParamDimension* dim, DWORD components) override
    {
        ChangeKeyValues(dim, components, [origin, scale](float v) { return origin + (v - origin) * scale; });
    }
    void ChangeKeyValues(ParamDimension* dim, DWORD components, const std::function<float(float)>& change)
    {
        if (orvane::CountSelected(m_keys) == 0)
            return;
        HoldTrack();
        orvane::ChangeSelectedKeyValues(m_keys, dim, components, change);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    orvane::CurveSource<T> Curve(ParamDimension* dim) const
    {
        return {[this](TimeValue t) {
                    Interval valid = FOREVER;
                    return ValueAt(t, valid);
                },
                dim};
    }

    // ---- track clips ----
    BOOL CanCopyTrack(Interval iv, DWORD) override { return iv.Empty() ? FALSE : TRUE; }
    TrackClipObject* CopyTrack(Interval iv, DWORD flags) override
    {
        return iv.Empty() ? nullptr : orvane::CopyClip<Clip>(m_keys, iv, flags);
    }
    BOOL CanPasteTrack(TrackClipObject* clip, Interval iv, DWORD) override
    {
        return !iv.Empty() && dynamic_cast<Clip*>(clip) ? TRUE : FALSE;
    }
    void PasteTrack(TrackClipObject* clip, Interval iv, DWORD flags) override
    {
        auto* ours = dynamic_cast<Clip*>(clip);
        if (!ours || iv.Empty())
            return;
        HoldTrack();
        Interval valid = FOREVER;
        const T to = ValueAt(iv.Start(), valid);
        const T from = ours->Keys().empty() ? to : ours->Keys().front().value;
        const bool relative = (flags & TRACKCLIP_RELATIVE) != 0;
        orvane::PasteClip(m_keys, *ours, iv, [&](T& v) {
            if (relative)
                Offset(v, from, to);
        });
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    int Save(ISave* isave) override
    {
        orvane::Normalise(m_keys);
        if (orvane::SaveKeyTrack(isave, kLinearKeysChunk, m_keys, &Key<T>::value, m_constant) != IO_OK)
            return IO_ERROR;
        return m_curves.Save(isave);
    }
    int Load(ILoad* iload) override
    {
        try {
            return orvane::ReadEachChunk(iload, [this](USHORT chunk, const std::vector<BYTE>& body) {
                if (chunk == kLinearKeysChunk)
                    return orvane::ParseKeyTrack(body, &m_keys, &Key<T>::value, &m_constant);
                return m_curves.TakeChunk(chunk, body);
            });
        } catch (const std::bad_alloc&) {
            return IO_ERROR;
        }
    }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* c = new LinearControl(m_constant);
        c->m_keys = m_keys;
        m_curves.CloneInto(c->m_curves, remap);
        return c;
    }

    // The clip when it is one of this kind of track, else null.
    static orvane::KeyClip<Key<T>>* OwnClip(TrackClipObject* clip) { return dynamic_cast<Clip*>(clip); }

  private:
    // Ease and multiplier curves apply to the values with arithmetic:
    // floats and points (positions and colours among them).
    static constexpr bool kTakesCurves = std::is_same_v<T, float> || std::is_same_v<T, Point3>;

    // A clip of this kind of track only.
    class Clip : public orvane::KeyClip<Key<T>> {
      public:
        using orvane::KeyClip<Key<T>>::KeyClip;
    };

    std::vector<Key<T>> m_keys;
    T m_constant;
    // The value changed in set-key mode, not yet a key; files and clones
    // never carry it.
    std::optional<T> m_buffer;
    // The hold level whose record of the track is open, 0 when none.
    DWORD m_heldIn = 0;
    orvane::ControlCurveLists m_curves;
    AxisJointParams m_joints = AxisJointParams(JointKindOf(SCLASS));
};

typedef LinearControl<float, CTRL_FLOAT_CLASS_ID, LININTERP_FLOAT_CLASS_A> LinearFloat;
typedef LinearControl<Point3, CTRL_POINT3_CLASS_ID, LININTERP_POINT3_CLASS_A> LinearPoint3;
typedef LinearControl<Point3, CTRL_POSITION_CLASS_ID, LININTERP_POSITION_CLASS_A> LinearPosition;
typedef LinearControl<Quat, CTRL_ROTATION_CLASS_ID, LININTERP_ROTATION_CLASS_A> LinearRotation;
typedef LinearControl<ScaleValue, CTRL_SCALE_CLASS_ID, LININTERP_SCALE_CLASS_A> LinearScale;
typedef LinearControl<Point3, CTRL_COLOR_CLASS_ID, LININTERP_COLOR_CLASS_A> LinearColor;

} // namespace

BOOL TurnPositionClip(TrackClipObject* clip, const Quat& turn)
{
    orvane::KeyClip<Key<Point3>>* keys = LinearPosition::OwnClip(clip);
    if (!keys || keys->Keys().empty())
        return FALSE;
    const Matrix3 rotation = RotateMatrix(turn);
    std::vector<Key<Point3>>& edited = keys->EditKeys();
    const Point3 first = edited.front().value;
    for (size_t i = 1; i < edited.size(); ++i)
        edited[i].value = (edited[i].value - first) * rotation + first;
    return TRUE;
}

namespace {

// What each sub-controller slot of the transform controller holds.
constexpr SClass_ID kPrsSubSuperClasses[3] = {CTRL_POSITION_CLASS_ID, CTRL_ROTATION_CLASS_ID, CTRL_SCALE_CLASS_ID};

// The default transform controller: position, rotation and scale
// sub-controllers (references 0, 1, 2), combined scale * rotation *
// translation * parent.  Everything it holds is in those references,
// which the scene writer stores, so it writes no chunk of its own.
class PRSControl : public Control {
  public:
    PRSControl()
    {
        theHold.Suspend();
        MakeRefByID(FOREVER, 0, new LinearPosition(Point3(0.0f, 0.0f, 0.0f)));
        MakeRefByID(FOREVER, 1, new LinearRotation);
        MakeRefByID(FOREVER, 2, new LinearScale);
        theHold.Resume();
    }
    ~PRSControl() override = default;

    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(PRS_CONTROL_CLASS_A, 0); }
    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < 3 ? m_sub[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override
    {
        if (i >= 0 && i < 3)
            StoreRefOfKind(m_sub[i], t, kPrsSubSuperClasses[i]);
    }
    int NumSubs() override { return 3; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    // The track view and the pick dialogs label the three tracks by these.
    CStr SubAnimName(int i) override
    {
        static const char* const names[3] = {"Position", "Rotation", "Scale"};
        return i >= 0 && i < 3 ? CStr(names[i]) : CStr();
    }
    int SubNumToRefNum(int i) override { return i >= 0 && i < 3 ? i : -1; }
    Control* GetPositionController() override { return m_sub[0]; }
    Control* GetRotationController() override { return m_sub[1]; }
    Control* GetScaleController() override { return m_sub[2]; }
    void RescaleWorldUnits(float factor) override { orvane::RescaleTransformPosition(this, factor); }
    // The keys a trajectory marks are the position's.
    BOOL GetKeyTimes(Tab<TimeValue>& times, Interval range, DWORD flags) override
    {
        if (!m_sub[0]) {
            times.SetCount(0);
            return FALSE;
        }
        return m_sub[0]->GetKeyTimes(times, range, flags);
    }
    int GetKeySelState(BitArray& sel, Interval range, DWORD flags) override
    {
        if (!m_sub[0]) {
            sel.SetSize(0);
            return 0;
        }
        return m_sub[0]->GetKeySelState(sel, range, flags);
    }
    // Sliding joints are the position controller's, rotational ones the
    // rotation controller's.
    BOOL HasJointParams(int kind) override { return JointsOf(kind) && JointsOf(kind)->HasJointParams(kind); }
    JointParams* CopyJointParams(int kind) override
    {
        return JointsOf(kind) ? JointsOf(kind)->CopyJointParams(kind) : nullptr;
    }
    BOOL CanPasteJointParams(int kind, JointParams* params) override
    {
        return JointsOf(kind) && JointsOf(kind)->CanPasteJointParams(kind, params);
    }
    void PasteJointParams(int kind, JointParams* params) override
    {
        if (Control* sub = JointsOf(kind))
            sub->PasteJointParams(kind, params);
    }
    void MirrorJointParams(int kind, int axis) override
    {
        if (Control* sub = JointsOf(kind))
            sub->MirrorJointParams(kind, axis);
    }
    int CreateKeys(TimeValue t, DWORD channels) override { return CopyKeysFromTime(t, t, channels); }
    int CopyKeysFromTime(TimeValue src, TimeValue dst, DWORD channels) override
    {
        const DWORD bits[3] = {KEY_CHANNEL_POS, KEY_CHANNEL_ROT, KEY_CHANNEL_SCALE};
        int made = 0;
        for (int i = 0; i < 3; ++i) {
            if ((channels & bits[i]) && m_sub[i])
                made += m_sub[i]->CopyKeysFromTime(src, dst, KEY_CHANNEL_ALL);
        }
        return made;
    }
    BOOL IsAnimated() override
    {
        for (Control* c : m_sub) {
            if (c && c->IsAnimated())
                return TRUE;
        }
        return FALSE;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    void GetValue(TimeValue t, void* val, Interval& valid, int method) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        Matrix3& tm = *static_cast<Matrix3*>(val);
        if (method == CTRL_ABSOLUTE)
            tm.IdentityMatrix();
        for (int i = 0; i < 3; ++i) {
            if (m_sub[i])
                m_sub[i]->GetValue(t, &tm, valid, CTRL_RELATIVE);
        }
    }

    // Takes a SetXFormPacket; axis and parent transforms say in which
    // frame the move, rotation or scale is meant.
    void SetValue(TimeValue t, void* val, int commit, int) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        const SetXFormPacket& pk = *static_cast<const SetXFormPacket*>(val);
        Interval valid = FOREVER;
        switch (pk.command) {
        case XFORM_MOVE: {
            Point3 world = pk.tmAxis.VectorTransform(pk.p);
            Point3 local = Inverse(pk.tmParent).VectorTransform(world);
            Point3 pos;
            m_sub[0]->GetValue(t, &pos, valid, CTRL_ABSOLUTE);
            pos = pos + local;
            m_sub[0]->SetValue(t, &pos, commit, CTRL_ABSOLUTE);
            break;
        }
        case XFORM_ROTATE: {
            Matrix3 turn;
            pk.q.MakeMatrix(turn);
            const Matrix3 world = InAxes(pk.tmAxis, turn);
            MovePositionAbout(t, pk, world, commit);
            Quat q;
            m_sub[1]->GetValue(t, &q, valid, CTRL_ABSOLUTE);
            q = (q * Quat(InParent(pk.tmParent, world))).Normalize();
            m_sub[1]->SetValue(t, &q, commit, CTRL_ABSOLUTE);
            break;
        }
        case XFORM_SCALE: {
            const Matrix3 world = InAxes(pk.tmAxis, ScaleMatrix(pk.p));
            MovePositionAbout(t, pk, world, commit);
            ScaleLocal(t, InParent(pk.tmParent, world), commit);
            break;
        }
        case XFORM_SET:
            SetLocal(t, pk.tmAxis * Inverse(pk.tmParent), commit);
            break;
        }
    }

    RefTargetHandle Clone(RemapDir& remap) override
    {
        PRSControl* c = new PRSControl;
        for (int i = 0; i < 3; ++i) {
            if (m_sub[i])
                c->ReplaceReference(i, m_sub[i]->Clone(remap));
        }
        return c;
    }

  private:
    Control* JointsOf(int kind) const
    {
        return kind == JOINT_PARAMS_SLIDING ? m_sub[0] : kind == JOINT_PARAMS_ROTATIONAL ? m_sub[1] : nullptr;
    }
    // `change` (a rotation or scaling in the axes of `axis`) as a change in
    // world axes.
    static Matrix3 InAxes(const Matrix3& axis, const Matrix3& change)
    {
        Matrix3 frame = axis;
        frame.NoTrans();
        frame.NoScale();
        return Inverse(frame) * change * frame;
    }
    // A change in world axes as a change in the parent's own axes.
    static Matrix3 InParent(const Matrix3& parent, const Matrix3& world)
    {
        Matrix3 frame = parent;
        frame.NoTrans();
        frame.NoScale();
        Matrix3 local = frame * world * Inverse(frame);
        local.NoTrans();
        return local;
    }
    // Carries the position by the world change `world` about the axis
    // centre (about the node's own position with a local origin).
    void MovePositionAbout(TimeValue t, const SetXFormPacket& pk, const Matrix3& world, int commit)
    {
        Interval valid = FOREVER;
        Point3 pos;
        m_sub[0]->GetValue(t, &pos, valid, CTRL_ABSOLUTE);
        const Point3 here = pk.tmParent.PointTransform(pos);
        const Point3 centre = pk.localOrigin ? here : pk.tmAxis.GetTrans();
        const Point3 there = world.VectorTransform(here - centre) + centre;
        pos = Inverse(pk.tmParent).PointTransform(there);
        m_sub[0]->SetValue(t, &pos, commit, CTRL_ABSOLUTE);
    }

    // Applies `change` (a scaling in the parent's axes) after the local
    // rotation and scale.  A scaling along the scale track's own axes only
    // multiplies its factors.  Any other (a stretch across axes turned
    // against the node's) makes a new stretch and, where the two stretches
    // do not commute, a new rotation: the local transform is split again as
    // SetLocal splits one, so it keeps its shear.
    void ScaleLocal(TimeValue t, const Matrix3& change, int commit)
    {
        Interval valid = FOREVER;
        ScaleValue s;
        m_sub[2]->GetValue(t, &s, valid, CTRL_ABSOLUTE);
        Quat rot;
        m_sub[1]->GetValue(t, &rot, valid, CTRL_ABSOLUTE);
        const Matrix3 rotM = RotateMatrix(rot);
        const Matrix3 axes = RotateMatrix(s.q);
        // The change in the scale track's axes.
        const Matrix3 own = axes * rotM * change * Inverse(rotM) * Inverse(axes);
        if (IsDiagonal(own)) {
            s.s = Point3(s.s.x * own.GetRow(0).x, s.s.y * own.GetRow(1).y, s.s.z * own.GetRow(2).z);
            m_sub[2]->SetValue(t, &s, commit, CTRL_ABSOLUTE);
            return;
        }
        AffineParts parts;
        decomp_affine(ScaleValueMatrix(s) * rotM * change, &parts);
        ScaleValue stretch(parts.f * parts.k, parts.u);
        m_sub[2]->SetValue(t, &stretch, commit, CTRL_ABSOLUTE);
        if (!SameRotation(parts.q, rot)) {
            Quat q = parts.q;
            m_sub[1]->SetValue(t, &q, commit, CTRL_ABSOLUTE);
        }
    }
    // Off-diagonal terms that rounding leaves in a scaling along the axes
    // are well below this share of its largest term.
    static bool IsDiagonal(const Matrix3& m)
    {
        float largest = 0.0f, across = 0.0f;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const float term = std::fabs(m.GetRow(r)[c]);
                if (r == c)
                    largest = std::max(largest, term);
                else
                    across = std::max(across, term);
            }
        }
        return across <= kDiagonalTolerance * largest;
    }
    static bool SameRotation(const Quat& a, const Quat& b)
    {
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        return std::fabs(dot) >= 1.0f - kDiagonalTolerance;
    }
    static constexpr float kDiagonalTolerance = 1e-5f;

    // Splits a local transform into position, rotation and scale.
    // The local transform as position, rotation and a scale along its own
    // axes, so that a stretch across the rotated axes survives.
    void SetLocal(TimeValue t, const Matrix3& local, int commit)
    {
        AffineParts parts;
        decomp_affine(local, &parts);
        Point3 pos = parts.t;
        Quat q = parts.q;
        ScaleValue s(parts.f * parts.k, parts.u);
        m_sub[0]->SetValue(t, &pos, commit, CTRL_ABSOLUTE);
        m_sub[1]->SetValue(t, &q, commit, CTRL_ABSOLUTE);
        m_sub[2]->SetValue(t, &s, commit, CTRL_ABSOLUTE);
    }

    Control* m_sub[3] = {nullptr, nullptr, nullptr};
};

template <typename T> class ControlDesc : public ClassDesc {
  public:
    ControlDesc(SClass_ID sclass, Class_ID cid, const char* name) : m_sclass(sclass), m_cid(cid), m_name(name) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
    const char* m_name;
};

// The position controller starts at the origin rather than an unset point.
class DefaultPosition : public LinearPosition {
  public:
    DefaultPosition() : LinearPosition(Point3(0.0f, 0.0f, 0.0f)) {}
};

class DefaultPoint3 : public LinearPoint3 {
  public:
    DefaultPoint3() : LinearPoint3(Point3(0.0f, 0.0f, 0.0f)) {}
};

class DefaultFloat : public LinearFloat {
  public:
    DefaultFloat() : LinearFloat(0.0f) {}
};

class DefaultColor : public LinearColor {
  public:
    DefaultColor() : LinearColor(Point3(0.0f, 0.0f, 0.0f)) {}
};

ControlDesc<DefaultFloat> g_floatDesc(CTRL_FLOAT_CLASS_ID, Class_ID(LININTERP_FLOAT_CLASS_A, 0), "Linear Float");
ControlDesc<DefaultPoint3> g_point3Desc(CTRL_POINT3_CLASS_ID, Class_ID(LININTERP_POINT3_CLASS_A, 0), "Linear Point3");
ControlDesc<DefaultPosition> g_posDesc(CTRL_POSITION_CLASS_ID, Class_ID(LININTERP_POSITION_CLASS_A, 0),
                                       "Linear Position");
ControlDesc<LinearRotation> g_rotDesc(CTRL_ROTATION_CLASS_ID, Class_ID(LININTERP_ROTATION_CLASS_A, 0),
                                      "Linear Rotation");
ControlDesc<LinearScale> g_scaleDesc(CTRL_SCALE_CLASS_ID, Class_ID(LININTERP_SCALE_CLASS_A, 0), "Linear Scale");
ControlDesc<PRSControl> g_prsDesc(CTRL_MATRIX3_CLASS_ID, Class_ID(PRS_CONTROL_CLASS_A, 0), "Position/Rotation/Scale");
ControlDesc<DefaultColor> g_colorDesc(CTRL_COLOR_CLASS_ID, Class_ID(LININTERP_COLOR_CLASS_A, 0), "Linear Color");

} // namespace

void* Control::GetInterface(ULONG id)
{
    return id == I_CONTROL ? this : Animatable::GetInterface(id);
}

Control* GetRollController(Control* transform)
{
    return transform ? static_cast<Control*>(transform->GetInterface(I_ROLL_CONTROLLER)) : nullptr;
}

void Control::Copy(Control*) {}

float Control::GetViewVisibility(TimeValue t, ViewExp*, const Box3&, Interval& valid)
{
    float value = 1.0f;
    GetValue(t, &value, valid, CTRL_ABSOLUTE);
    return value;
}

int Control::CreateLockKey(TimeValue t, int which)
{
    if (which != 0 && which != 1)
        return 0;
    return CreateKeys(t, which == 0 ? KEY_CHANNEL_POS : KEY_CHANNEL_ROT);
}

BOOL Control::ChangeParents(TimeValue, const Matrix3&, const Matrix3&, const Matrix3&)
{
    return FALSE;
}

void AnimateOn()
{
    g_animate = 1;
}

void AnimateOff()
{
    g_animate = 0;
}

BOOL Animating()
{
    return g_animate && g_animateSuspend == 0;
}

void SuspendAnimate()
{
    ++g_animateSuspend;
}

void ResumeAnimate()
{
    if (ORV_CHECK(g_animateSuspend > 0))
        --g_animateSuspend;
}

Control* NewDefaultFloatController()
{
    return orvane::NewDefaultControlOf(CTRL_FLOAT_CLASS_ID, &g_floatDesc);
}

Control* NewDefaultPoint3Controller()
{
    return orvane::NewDefaultControlOf(CTRL_POINT3_CLASS_ID, &g_point3Desc);
}

Control* NewDefaultPositionController()
{
    return orvane::NewDefaultControlOf(CTRL_POSITION_CLASS_ID, &g_posDesc);
}

Control* NewDefaultRotationController()
{
    return orvane::NewDefaultControlOf(CTRL_ROTATION_CLASS_ID, &g_rotDesc);
}

Control* NewDefaultScaleController()
{
    return orvane::NewDefaultControlOf(CTRL_SCALE_CLASS_ID, &g_scaleDesc);
}

Control* NewDefaultMatrix3Controller()
{
    return orvane::NewDefaultControlOf(CTRL_MATRIX3_CLASS_ID, &g_prsDesc);
}

Control* NewDefaultColorController()
{
    return orvane::NewDefaultControlOf(CTRL_COLOR_CLASS_ID, &g_colorDesc);
}

namespace orvane {

void RescaleTransformPosition(Control* transform, float factor)
{
    Control* position = transform ? transform->GetPositionController() : nullptr;
    if (!position || position == transform || position->TestAFlag(A_WORK1))
        return;
    position->RescaleWorldUnits(factor);
    position->SetAFlag(A_WORK1);
}

void AppendControllerClasses(std::vector<ClassDesc*>& list)
{
    for (ClassDesc* cd : {static_cast<ClassDesc*>(&g_floatDesc), static_cast<ClassDesc*>(&g_point3Desc),
                          static_cast<ClassDesc*>(&g_posDesc), static_cast<ClassDesc*>(&g_rotDesc),
                          static_cast<ClassDesc*>(&g_scaleDesc), static_cast<ClassDesc*>(&g_prsDesc),
                          static_cast<ClassDesc*>(&g_colorDesc)})
        list.push_back(cd);
}

} // namespace orvane
