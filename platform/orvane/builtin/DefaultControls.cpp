/*
 * Provides the on/off float track, the look-at transform controller and the table of classes that
 * replace the built-in default controllers. NewDefaultControlOf tries the class in the table
 * first, then the descriptor its caller passes in, and both go through the same check of kind. The
 * on/off track answers from a sorted key list that its edits, undo records and file chunk all
 * share. The look-at controller stores no values itself: it evaluates its sub-controllers, places
 * the result under the parent and turns it towards the target node.
 */
#include <orvane/INode.h>
#include <orvane/RefKind.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/builtin/DefaultControls.h>

#include "../intern/Builtins.h"
#include "../intern/CoreAssert.h"
#include "../intern/KeyChunks.h"
#include "intern/FolderClasses.h"
#include "../intern/SimpleDesc.h"
#include "intern/TrackRestore.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Being local to the function, the table is built on first use, so a call made while other static
// objects are still being set up finds it ready. It holds plain pointers and deletes none of them.
std::map<SClass_ID, ClassDesc*>& DefaultTable()
{
    static std::map<SClass_ID, ClassDesc*> table;
    return table;
}

// An instance of `cd` when it is a controller of `sclass`; anything else the
// class made is deleted again.
Control* CreateControlOf(ClassDesc* cd, SClass_ID sclass)
{
    // NewDefaultControlOf passes the table's answer straight in, and that is null when no class is
    // set.
    if (!cd)
        return nullptr;
    void* made = cd->Create(FALSE);
    if (!made)
        return nullptr;
    // Create hands back a void pointer, so this cast holds only for classes that return the
    // address of their ReferenceTarget part.
    Animatable* anim = static_cast<ReferenceTarget*>(made);
    void* asControl = anim->GetInterface(I_CONTROL);
    // The superclass must match exactly, because callers pass GetValue a buffer of that
    // superclass's value type, and a controller of another kind would write a different type into
    // it.
    if (!asControl || anim->SuperClassID() != sclass) {
        anim->DeleteThis();
        return nullptr;
    }
    return static_cast<Control*>(asControl);
}

// ---- the on/off controller ----

// The one chunk of the on/off controller: its keys and the state it holds
// without keys, laid out as intern/KeyChunks.h says (one u32 per state).
const USHORT kOnOffKeysChunk = 0x5710;

struct OnOffKey {
    TimeValue time;
    bool on;
};

// Reads go from GetValue through StateAt to KeyInEffect. Edits made through SetValue and
// CreateKeys call HoldTrack first, then change the keys, then notify dependents.
class OnOffControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(ONOFF_CONTROL_CLASS_A, 0); }
    void GetClassName(CStr& name) override { name = "On/Off"; }

    void GetValue(TimeValue t, void* val, Interval& valid, int method) override
    {
        // A relative request returns with both the value and the validity interval untouched.
        if (!ORV_CHECK(val != nullptr) || method == CTRL_RELATIVE)
            return;
        *static_cast<float*>(val) = StateAt(t, valid) ? 1.0f : 0.0f;
    }

    void SetValue(TimeValue t, void* val, int, int) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        // The threshold is strict: 0.5 gives off and 0.51 gives on.
        bool on = *static_cast<const float*>(val) > 0.5f;
        // The undo record has to be taken before the change. While animating, the state goes into
        // a key at t; otherwise a keyless track changes its constant and a keyed one changes the
        // key in effect. With keys at 0 and 100, setting at 150 alters the key at 100, and setting
        // at -20 alters the key at 0.
        HoldTrack();
        if (Animating())
            SetKey(t, on);
        else if (m_keys.empty())
            m_constant = on;
        else
            m_keys[KeyInEffect(t)].on = on;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    void Copy(Control* from) override
    {
        // Only a float controller will do as a source, since the GetValue calls below write into a
        // float.
        if (!from || from->SuperClassID() != CTRL_FLOAT_CLASS_ID)
            return;
        Interval valid = FOREVER;
        float v = 0.0f;
        from->GetValue(0, &v, valid, CTRL_ABSOLUTE);
        m_keys.clear();
        m_constant = v > 0.5f;
        // Each source key is cut to on or off by itself, so blending is lost: a source rising from
        // 0.0 at 0 to 1.0 at 100 becomes off up to 99 and on from 100.
        for (int i = 0; i < from->NumKeys(); ++i) {
            TimeValue kt = from->GetKeyTime(i);
            from->GetValue(kt, &v, valid, CTRL_ABSOLUTE);
            SetKey(kt, v > 0.5f);
        }
    }

    int CreateKeys(TimeValue t, DWORD channels) override
    {
        if (!(channels & KEY_CHANNEL_ALL))
            return 0;
        HoldTrack();
        Interval iv = FOREVER;
        // The new key repeats the state already in effect at t, so adding it does not change the
        // track's value at any time.
        SetKey(t, StateAt(t, iv));
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return 1;
    }
    BOOL IsKeyAtTime(TimeValue t, DWORD) override
    {
        return std::any_of(m_keys.begin(), m_keys.end(), [t](const OnOffKey& k) { return k.time == t; });
    }

    int NumKeys() override { return static_cast<int>(m_keys.size()); }
    TimeValue GetKeyTime(int i) override { return i >= 0 && i < NumKeys() ? m_keys[i].time : 0; }
    // No key or a single key gives the same state at all times, so it takes two keys to count as
    // animated.
    BOOL IsAnimated() override { return m_keys.size() > 1 ? TRUE : FALSE; }
    Interval GetTimeRange(DWORD) override
    {
        // The first and last keys bound the range only because the list is sorted by time.
        return m_keys.empty() ? NEVER : Interval(m_keys.front().time, m_keys.back().time);
    }
    BOOL GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt) override
    {
        if (m_keys.empty())
            return FALSE;
        // Both directions look strictly past t and wrap round at the end. With keys at 0, 50 and
        // 100, going left from 50 gives 0 and from 0 gives 100, while going right from 100 gives
        // 0.
        if (flags & NEXTKEY_LEFT) {
            auto it = std::find_if(m_keys.rbegin(), m_keys.rend(), [t](const OnOffKey& k) { return k.time < t; });
            nt = it != m_keys.rend() ? it->time : m_keys.back().time;
            return TRUE;
        }
        auto it = std::find_if(m_keys.begin(), m_keys.end(), [t](const OnOffKey& k) { return k.time > t; });
        nt = it != m_keys.end() ? it->time : m_keys.front().time;
        return TRUE;
    }
    int Save(ISave* isave) override
    {
        // Load has to name the same chunk id and key member, or a saved track would not be read
        // back.
        return orvane::SaveKeyTrack(isave, kOnOffKeysChunk, m_keys, &OnOffKey::on, m_constant);
    }
    int Load(ILoad* iload) override
    {
        return orvane::LoadKeyTrack(iload, kOnOffKeysChunk, &m_keys, &OnOffKey::on, &m_constant);
    }
    RefTargetHandle Clone(RemapDir&) override
    {
        auto* c = new OnOffControl;
        // The hold level is not copied: the clone starts at 0, as no undo record has been made for
        // its own track.
        c->m_keys = m_keys;
        c->m_constant = m_constant;
        return c;
    }

  private:
    // The track as it was before this hold level's first change.
    void HoldTrack()
    {
        // Nothing is recorded outside a hold. Inside one, a drag that calls SetValue many times
        // adds a single record, which keeps the state from before the first call.
        if (theHold.Holding() && !theHold.HeldInCurrentLevel(m_heldIn))
            theHold.PutOncePerLevel(new orvane::TrackRestore<OnOffKey, bool>(&m_keys, &m_constant, &m_heldIn),
                                    m_heldIn);
    }

    // The key whose state holds at t: the last key at or before t, or the
    // first key before the track starts.
    size_t KeyInEffect(TimeValue t) const
    {
        // Callers must make sure there is at least one key, since an empty list also yields index
        // 0. With keys at 0, 50 and 100, a time of 70 gives index 1 and a time of -5 gives index
        // 0.
        size_t i = 0;
        while (i + 1 < m_keys.size() && m_keys[i + 1].time <= t)
            ++i;
        return i;
    }

    bool StateAt(TimeValue t, Interval& valid) const
    {
        // Without keys the state holds for all time, so the caller's interval is left as it is.
        if (m_keys.empty())
            return m_constant;
        size_t i = KeyInEffect(t);
        // The interval ends one tick before the next key, where the state may change. With keys at
        // 0 and 100, t = 50 gives 0 to 99, t = -10 gives everything up to -1, and t = 100 gives
        // 100 onwards.
        TimeValue start = t < m_keys.front().time ? TIME_NegInfinity : m_keys[i].time;
        TimeValue end = t < m_keys.front().time ? m_keys.front().time - 1
                        : i + 1 < m_keys.size() ? m_keys[i + 1].time - 1
                                                : TIME_PosInfinity;
        // The interval is narrowed, not replaced, so limits the caller has already gathered from
        // other controllers stay in force.
        valid &= Interval(start, end);
        return m_keys[i].on;
    }

    void SetKey(TimeValue t, bool on)
    {
        // The search stops at the first key not before t. A key at exactly t is overwritten and a
        // new one goes in at that spot, which keeps the list sorted with one key per time.
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), t,
                                   [](const OnOffKey& k, TimeValue time) { return k.time < time; });
        if (it != m_keys.end() && it->time == t)
            it->on = on;
        else
            m_keys.insert(it, OnOffKey{t, on});
    }

    // Sorted by time, with no two keys at the same time; KeyInEffect, GetTimeRange and
    // GetNextKeyTime depend on the order.
    std::vector<OnOffKey> m_keys;
    // Decides the value only while there are no keys. A new track is on, so it evaluates to 1.0.
    bool m_constant = true;
    // The hold level whose record of the track is open, 0 when none.
    DWORD m_heldIn = 0;
};

// ---- the look-at controller ----

enum LookAtRef { LOOKAT_POS = 0, LOOKAT_ROLL = 1, LOOKAT_SCALE = 2, LOOKAT_TARGET = 3, LOOKAT_NUM_REFS = 4 };
// The target comes last among the references and is not a sub-animatable, so indices 0 to 2 mean
// the same slot in both numberings.
const int kLookAtSubs = 3;

// The rotation that turns -Z towards `dir` with +Z of the world kept up
// (world Y when the direction is vertical), then rolled about the view axis.
Matrix3 AimMatrix(const Point3& dir, float roll)
{
    Point3 z = (-dir).Normalize();
    Point3 up(0.0f, 0.0f, 1.0f);
    // For dir (0, 1, 0), z is (0, -1, 0), x comes out as (1, 0, 0) and y as (0, 0, 1), so the
    // node's Y axis points up.
    Point3 x = up ^ z;
    // With a vertical direction the cross product vanishes and could not be normalized. For
    // straight down, world Y gives x = (1, 0, 0) and y = (0, 1, 0), which is an unturned frame.
    if (x.Length() < 1e-6f)
        x = Point3(0.0f, 1.0f, 0.0f) ^ z;
    x = x.Normalize();
    Point3 y = z ^ x;
    Matrix3 aim(x, y, z, Point3(0.0f, 0.0f, 0.0f));
    Matrix3 rolled;
    rolled.RotateZ(roll);
    // The left factor applies first, so the roll turns about the node's own Z axis before the aim
    // swings that axis into place.
    return rolled * aim;
}

// Position, roll, scale and target are all references, which the scene
// writer stores: the controller writes no chunk of its own.
class LookAtControl : public Control {
  public:
    LookAtControl()
    {
        // Undo recording is suspended while the default sub-controllers are put in, so that
        // building the object leaves no undo steps. Each Suspend needs its matching Resume.
        theHold.Suspend();
        MakeRefByID(FOREVER, LOOKAT_POS, NewDefaultPositionController());
        MakeRefByID(FOREVER, LOOKAT_ROLL, NewDefaultFloatController());
        MakeRefByID(FOREVER, LOOKAT_SCALE, NewDefaultScaleController());
        theHold.Resume();
    }

    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(LOOKAT_CONTROL_CLASS_A, 0); }
    void GetClassName(CStr& name) override { name = "LookAt"; }

    int NumRefs() override { return LOOKAT_NUM_REFS; }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < LOOKAT_NUM_REFS ? m_refs[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override
    {
        // Sub and GetTarget cast the slots without checking, and this test is what makes those
        // casts valid: a reference of the wrong kind leaves the slot as it was.
        if (i >= 0 && i < LOOKAT_NUM_REFS && Fits(i, t))
            m_refs[i] = t;
    }
    int NumSubs() override { return kLookAtSubs; }
    Animatable* SubAnim(int i) override { return i >= 0 && i < kLookAtSubs ? m_refs[i] : nullptr; }
    CStr SubAnimName(int i) override
    {
        static const char* const names[kLookAtSubs] = {"Position", "Roll", "Scale"};
        return i >= 0 && i < kLookAtSubs ? CStr(names[i]) : CStr();
    }
    int SubNumToRefNum(int i) override { return i >= 0 && i < kLookAtSubs ? i : -1; }

    Control* GetPositionController() override { return Sub(LOOKAT_POS); }
    Control* GetScaleController() override { return Sub(LOOKAT_SCALE); }
    void* GetInterface(ULONG id) override
    {
        if (id == I_ROLL_CONTROLLER)
            return Sub(LOOKAT_ROLL);
        return Control::GetInterface(id);
    }
    using Control::GetInterface;
    // The target is a node of its own, rescaled with the scene's nodes.
    void RescaleWorldUnits(float factor) override { orvane::RescaleTransformPosition(this, factor); }
    // The roll stands for the rotation channel.
    int CreateKeys(TimeValue t, DWORD channels) override
    {
        // In the order of LookAtRef, since the loop uses one index for both the channel bit and
        // the sub-controller.
        const DWORD bits[kLookAtSubs] = {KEY_CHANNEL_POS, KEY_CHANNEL_ROT, KEY_CHANNEL_SCALE};
        int made = 0;
        for (int i = 0; i < kLookAtSubs; ++i) {
            if ((channels & bits[i]) && Sub(i))
                made += Sub(i)->CreateKeys(t, KEY_CHANNEL_ALL);
        }
        return made;
    }
    INode* GetTarget() override { return static_cast<INode*>(m_refs[LOOKAT_TARGET]); }
    BOOL SetTarget(INode* target) override
    {
        // A null target empties the slot. Dependents are told afterwards, so that they evaluate
        // with the new aim.
        BOOL done = target ? ReplaceReference(LOOKAT_TARGET, target) : DeleteReference(LOOKAT_TARGET);
        NotifyDependents(FOREVER, PART_TM, REFMSG_CHANGE);
        return done;
    }
    BOOL IsAnimated() override
    {
        for (int i = 0; i < kLookAtSubs; ++i) {
            if (Sub(i) && Sub(i)->IsAnimated())
                return TRUE;
        }
        return FALSE;
    }

    // Relative: `val` holds the parent's transform and receives the node's.
    void GetValue(TimeValue t, void* val, Interval& valid, int method) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        Matrix3& tm = *static_cast<Matrix3*>(val);
        // The parent must be copied out here because the result is written over it at the end.
        Matrix3 parent = method == CTRL_RELATIVE ? tm : Matrix3();
        Point3 pos(0.0f, 0.0f, 0.0f);
        float roll = 0.0f;
        ScaleValue scale;
        if (Sub(LOOKAT_POS))
            Sub(LOOKAT_POS)->GetValue(t, &pos, valid, CTRL_ABSOLUTE);
        if (Sub(LOOKAT_ROLL))
            Sub(LOOKAT_ROLL)->GetValue(t, &roll, valid, CTRL_ABSOLUTE);
        if (Sub(LOOKAT_SCALE))
            Sub(LOOKAT_SCALE)->GetValue(t, &scale, valid, CTRL_ABSOLUTE);
        // The position is stored in parent space but the aim is worked out in world space. The
        // parent's rotation and scale therefore affect where the node stands, not how it is turned
        // or sized.
        Point3 world = parent.PointTransform(pos);
        Matrix3 result = AimMatrix(TargetPosition(t, world, valid) - world, roll);
        Matrix3 scaled;
        ApplyScaling(scaled, scale);
        // Scaling comes before the aim, so it acts along the node's own axes. The translation is
        // set last, as both matrices are built about the origin.
        result = scaled * result;
        result.SetTrans(world);
        tm = result;
    }

    // Moves and scales go to the sub-controllers; of a rotation the aim
    // keeps only its turn about the aim axis, as roll.
    void SetValue(TimeValue t, void* val, int commit, int) override
    {
        if (!ORV_CHECK(val != nullptr))
            return;
        // Here the value is a transform packet, unlike in GetValue, where it is a matrix.
        const SetXFormPacket& pk = *static_cast<const SetXFormPacket*>(val);
        Interval valid = FOREVER;
        if (pk.command == XFORM_MOVE && Sub(LOOKAT_POS)) {
            // The move is given in the axis system, so it goes to world space and then into the
            // parent's, where the position track lives. Under a parent turned 90 degrees about Z,
            // a world move of (10, 0, 0) becomes (0, -10, 0).
            Point3 local = Inverse(pk.tmParent).VectorTransform(pk.tmAxis.VectorTransform(pk.p));
            Point3 pos;
            Sub(LOOKAT_POS)->GetValue(t, &pos, valid, CTRL_ABSOLUTE);
            pos = pos + local;
            Sub(LOOKAT_POS)->SetValue(t, &pos, commit, CTRL_ABSOLUTE);
        } else if (pk.command == XFORM_SCALE && Sub(LOOKAT_SCALE)) {
            ScaleValue s;
            Sub(LOOKAT_SCALE)->GetValue(t, &s, valid, CTRL_ABSOLUTE);
            s.s = Point3(s.s.x * pk.p.x, s.s.y * pk.p.y, s.s.z * pk.p.z);
            Sub(LOOKAT_SCALE)->SetValue(t, &s, commit, CTRL_ABSOLUTE);
        } else if (pk.command == XFORM_ROTATE && Sub(LOOKAT_ROLL)) {
            float roll = 0.0f;
            Sub(LOOKAT_ROLL)->GetValue(t, &roll, valid, CTRL_ABSOLUTE);
            // RollTurn evaluates this controller, so it has to run before the new roll is stored.
            roll += RollTurn(t, pk);
            Sub(LOOKAT_ROLL)->SetValue(t, &roll, commit, CTRL_ABSOLUTE);
        } else if (pk.command == XFORM_SET && Sub(LOOKAT_POS)) {
            // Only the place is taken from the matrix, made relative to the parent; the rotation
            // still follows from the aim.
            Point3 pos = (pk.tmAxis * Inverse(pk.tmParent)).GetTrans();
            Sub(LOOKAT_POS)->SetValue(t, &pos, commit, CTRL_ABSOLUTE);
        }
    }

    // A deleted target is dropped by the core (its slot set to null); the
    // aim then points straight down -Z.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* c = new LookAtControl;
        for (int i = 0; i < kLookAtSubs; ++i) {
            if (m_refs[i])
                c->ReplaceReference(i, remap.CloneRef(m_refs[i]));
        }
        if (m_refs[LOOKAT_TARGET]) {
            // The target is looked up, not cloned: if it was copied in the same operation the
            // clone aims at the copy, otherwise at the original node.
            RefTargetHandle mapped = remap.FindMapping(m_refs[LOOKAT_TARGET]);
            c->ReplaceReference(LOOKAT_TARGET, mapped ? mapped : m_refs[LOOKAT_TARGET]);
        }
        return c;
    }

  private:
    Control* Sub(int i) { return static_cast<Control*>(m_refs[i]); }
    // The target is a node; the others are controllers of their slot's kind.
    static bool Fits(int i, RefTargetHandle t)
    {
        // Has no entry for the target slot, so the index must be tested against LOOKAT_TARGET
        // before it is used here.
        static const SClass_ID kinds[LOOKAT_TARGET] = {CTRL_POSITION_CLASS_ID, CTRL_FLOAT_CLASS_ID,
                                                       CTRL_SCALE_CLASS_ID};
        return i == LOOKAT_TARGET ? RefFitsKind<INode>(t) : RefFitsKind<Control>(t, kinds[i]);
    }

    // The angle by which the rotation of `pk` turns the node's X axis about
    // its aim axis, measured in the plane the aim leaves free.
    float RollTurn(TimeValue t, const SetXFormPacket& pk)
    {
        // Starts as the parent's transform because a relative GetValue reads the parent from this
        // matrix and replaces it with the node's.
        Matrix3 now = pk.tmParent;
        Interval valid = FOREVER;
        GetValue(t, &now, valid, CTRL_RELATIVE);
        Matrix3 frame = pk.tmAxis;
        // Without its translation and scale the frame is a pure rotation, so the product below is
        // the packet's turn expressed in world space.
        frame.NoTrans();
        frame.NoScale();
        Matrix3 turn;
        pk.q.MakeMatrix(turn);
        const Point3 x = now.GetRow(0).Normalize();
        const Point3 y = now.GetRow(1).Normalize();
        const Point3 turned = (Inverse(frame) * turn * frame).VectorTransform(x);
        // Any part of the turned axis along Z drops out. A 30 degree turn about the aim axis gives
        // atan2(0.5, 0.866), about 0.524 radians, while a turn about the node's X axis gives 0.
        return std::atan2(DotProd(turned, y), DotProd(turned, x));
    }

    Point3 TargetPosition(TimeValue t, const Point3& from, Interval& valid)
    {
        INode* target = GetTarget();
        // A point one unit below makes the direction (0, 0, -1), which takes the vertical branch
        // of AimMatrix.
        if (!target)
            return from - Point3(0.0f, 0.0f, 1.0f);
        // The target's own validity is gathered separately and then intersected, so a moving
        // target shortens the interval of the whole transform.
        Interval tv = FOREVER;
        Point3 p = target->GetNodeTransform(t, &tv).GetTrans();
        valid &= tv;
        return p;
    }

    RefTargetHandle m_refs[LOOKAT_NUM_REFS] = {nullptr, nullptr, nullptr, nullptr};
};

// The superclass and class ids here repeat what the class itself returns, and the two must stay
// equal.
orvane::SimpleDesc<OnOffControl> g_onOffDesc(CTRL_FLOAT_CLASS_ID, Class_ID(ONOFF_CONTROL_CLASS_A, 0), "On/Off", "",
                                             true);
orvane::SimpleDesc<LookAtControl> g_lookAtDesc(CTRL_MATRIX3_CLASS_ID, Class_ID(LOOKAT_CONTROL_CLASS_A, 0), "LookAt", "",
                                               true);

} // namespace

void SetDefaultController(SClass_ID sclass, ClassDesc* desc)
{
    if (desc)
        DefaultTable()[sclass] = desc;
    else
        DefaultTable().erase(sclass);
}

ClassDesc* GetDefaultController(SClass_ID sclass)
{
    // Uses find because indexing the map would add a null entry for each superclass asked about.
    auto it = DefaultTable().find(sclass);
    return it != DefaultTable().end() ? it->second : nullptr;
}

Control* NewDefaultBoolController()
{
    return new OnOffControl;
}

Control* CreateLookatControl()
{
    return new LookAtControl;
}

namespace orvane {

// The built-in class passes through the same check as the chosen one, so the result is null when
// both fail.
Control* NewDefaultControlOf(SClass_ID sclass, ClassDesc* builtin)
{
    if (Control* chosen = CreateControlOf(GetDefaultController(sclass), sclass))
        return chosen;
    return CreateControlOf(builtin, sclass);
}

void AppendDefaultControlClasses(std::vector<ClassDesc*>& list)
{
    // The list receives addresses of static descriptors, which its owner must not delete.
    list.push_back(&g_onOffDesc);
    list.push_back(&g_lookAtDesc);
}

} // namespace orvane
