// Bones and IK task settings of a node, kept in its property list.
#include <scene/NodeBones.h>

#include <scene/BaseNode.h>
#include <scene/NodeProperties.h>

#include <holdra/ParamBlock.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>

#include <tessal/Decomp.h>

#include <cmath>

namespace {

// Cleared together before one is set, which keeps a record at one stretch type at most.
constexpr DWORD kBoneStretchBits = kBoneStretchScale | kBoneStretchSquash;
// With neither bit set the bone runs along X, so the X axis needs no bit of its own.
constexpr DWORD kBoneAxisBits = kBoneAxisY | kBoneAxisZ;
// Besides being the key of the record, its presence tells StoreChildPoses that a child is already
// parked.
constexpr DWORD NODE_PROP_STORED_POSE = 0x10032;
constexpr int kAxisCount = 3;
constexpr int kTaskAxisColumns = 3;
// Below these lengths along the axis a bone has no stretch to apply.
constexpr float kStretchMinimum = 0.0001f;
constexpr float kStretchTMMinimum = 0.00001f;
// Realigning: below these the turn or the kept stretch is left alone.
constexpr float kRealignParallel = 0.001f;
constexpr float kRealignShortBone = 0.001f;
constexpr float kRealignTinyRatio = 0.000001f;
constexpr float kBonePi = 3.1415927f;
// The bone geometry object and the parameter of its block that holds its
// length.
const Class_ID kBoneGeometryClassID(0x28BF6E8D, 0x2ECCA840);
constexpr int kBoneGeometryLengthParam = 3;

// A child's pose, parked while its parent bone is transformed.
class StoredPose : public AnimProperty {
  public:
    // The identifier under which the property list finds this record again.
    DWORD ID() override { return NODE_PROP_STORED_POSE; }
    Point3 position = Point3(0.0f, 0.0f, 0.0f);
    Quat rotation = Quat(0.0f, 0.0f, 0.0f, 1.0f);
};

Matrix3 NodeTMAt(BaseNode* node, TimeValue t)
{
    return node->GetNodeTMCachedValid(t, nullptr);
}

int AxisOf(DWORD flags)
{
    // Answers an index for Point3: 0 for X, 1 for Y, 2 for Z. Y is tested first and would win if
    // both bits were set.
    if (flags & kBoneAxisY)
        return 1;
    return (flags & kBoneAxisZ) ? 2 : 0;
}

int StretchTypeOf(DWORD flags)
{
    if (flags & kBoneStretchScale)
        return kBoneStretchTypeScale;
    return (flags & kBoneStretchSquash) ? kBoneStretchTypeSquash : kBoneStretchNone;
}

// The scale a bone child centre `c` (in the frame the stretch applies to)
// asks of a bone whose record holds `s` along axis `a`.
Point3 StretchScale(const Point3& c, float s, int a, int type)
{
    // `s` must not be zero; the callers turn away lengths close to it. With c[a] = 20 and s = 10
    // along X, the plain type gives (2, 1, 1) and the squash type (2, 0.5, 0.5).
    const float x = c[a] / s;
    const float across = type == kBoneStretchTypeSquash ? std::sqrt(1.0f / (x * x)) : 1.0f;
    Point3 scale(across, across, across);
    scale[a] = x;
    return scale;
}

// The node's bone record as one undo step: the state before the change,
// and the state undone, for the redo.
class BonePropRestore : public RestoreObj {
  public:
    // Captures on construction, so the object has to be made before the record is changed.
    explicit BonePropRestore(BaseNode* node) : m_node(node) { Capture(m_undo); }
    void Restore(int) override
    {
        // The redo state is taken here, just before the undo overwrites it, so the code that makes
        // the change need not hand it over.
        Capture(m_redo);
        Apply(m_undo);
    }
    void Redo() override { Apply(m_redo); }
    void Description(CStr& text) override { text = "BonePropRestore"; }

  private:
    struct State {
        Point3 vector = Point3(0.0f, 0.0f, 0.0f);
        DWORD flags = kDefaultBoneFlags;
        bool none = false;
    };
    void Capture(State& state)
    {
        BoneData* bone = GetBoneData(m_node);
        // Having no record is a state of its own: undoing the enabling of a bone must remove the
        // record, not reset its values.
        state.none = bone == nullptr;
        if (bone) {
            state.vector = bone->boneVector;
            state.flags = bone->boneFlags;
        }
    }
    void Apply(const State& state)
    {
        AnimPropertyList& list = m_node->GetPropertyList();
        BoneData* bone = GetBoneData(m_node);
        if (state.none) {
            if (bone)
                list.Remove(NODE_PROP_BONE_DATA);
        } else {
            // Undoing a removal finds no record and has to make a new one. Pointers to the earlier
            // BoneData must therefore not be kept across an undo.
            if (!bone) {
                bone = new BoneData;
                list.Append(bone);
            }
            bone->boneVector = state.vector;
            bone->boneFlags = state.flags;
        }
        // The parent comes into it because its stretch depends on where its bone children are.
        // MarkBoneDirty does nothing when the record has just been removed.
        if (m_node->m_parent) {
            m_node->m_parent->InvalidateNodeTM();
            MarkBoneDirty(m_node);
        }
    }

    BaseNode* m_node;
    State m_undo;
    State m_redo;
};

// The parameter block the object keeps (the first reference that is one).
ParamBlock* ObjectParamBlock(Object* object)
{
    // The object is tested in the loop condition, so a null object yields null.
    for (int i = 0; object && i < object->NumRefs(); ++i) {
        ReferenceTarget* target = object->GetReference(i);
        // An empty reference slot gets form 0 and is passed over.
        const SClass_ID form = target ? target->SuperClassID() : 0;
        if (form == PARAMETER_BLOCK_CLASS_ID || form == PARAMETER_BLOCK2_CLASS_ID)
            return static_cast<ParamBlock*>(target);
    }
    return nullptr;
}

// A bone geometry object of a bone with bone children takes the bone's
// length along its axis.
void ResetBoneGeometryLength(BaseNode* node, TimeValue t)
{
    Object* object = node->m_object;
    BoneData* bone = GetBoneData(node);
    // Limited to the one geometry class whose parameter layout is known here. Without bone
    // children there is no length to take over.
    if (!bone || !object || object->ClassID() != kBoneGeometryClassID || CountBoneChildren(node) == 0)
        return;
    ParamBlock* block = ObjectParamBlock(object);
    // The block must hold at least four parameters for index 3 to exist. The length travels in the
    // x component of the Point3 and keeps the sign of the bone vector.
    if (block && block->NumParams() > kBoneGeometryLengthParam)
        block->SetValue(kBoneGeometryLengthParam, t, Point3(bone->boneVector[AxisOf(bone->boneFlags)], 0.0f, 0.0f));
}

} // namespace

BoneData* GetBoneData(BaseNode* node)
{
    // The presence of this record is what makes a node a bone. A null node is accepted and counts
    // as no bone.
    return node ? FindNodeRecord<BoneData>(node->GetPropertyList(), NODE_PROP_BONE_DATA) : nullptr;
}

bool HasBoneData(BaseNode* node)
{
    return GetBoneData(node) != nullptr;
}

void PutBonePropRestore(BaseNode* node)
{
    // Must run before the change, because the restore object records the state it finds. Outside a
    // hold nothing is recorded, and the change cannot be undone.
    if (theHold.Holding())
        theHold.Put(new BonePropRestore(node));
}

int CountBoneChildren(BaseNode* node)
{
    int count = 0;
    // Counts direct children; bones further down belong to their own parents.
    for (int i = 0; i < node->m_children.Count(); ++i)
        count += HasBoneData(node->m_children[i]) ? 1 : 0;
    return count;
}

// The average position of the direct bone children, in the space of the node transforms. Children
// at (10, 0, 0) and (20, 0, 0) give (15, 0, 0), and children without a bone record are left out.
Point3 BoneChildCentre(BaseNode* node, TimeValue t)
{
    Point3 sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (int i = 0; i < node->m_children.Count(); ++i) {
        BaseNode* child = node->m_children[i];
        if (!HasBoneData(child))
            continue;
        sum += NodeTMAt(child, t).GetTrans();
        ++count;
    }
    // Without bone children the zero point is answered and the division by zero avoided.
    return count ? sum / static_cast<float>(count) : sum;
}

// Answers `on` when the node already is a bone, 0 when there is nothing to switch off, and 1 after
// a real change.
int SetBoneEnable(BaseNode* node, BOOL on, TimeValue t)
{
    BoneData* bone = GetBoneData(node);
    if (on) {
        if (bone)
            return on;
        // Put before the record is appended, so that the undo state says "no record" and undoing
        // takes the bone away again.
        PutBonePropRestore(node);
        bone = new BoneData;
        // The inverse of the node's transform brings the centre into the bone's own frame. This
        // becomes the rest vector that later stretches are measured against.
        bone->boneVector = BoneChildCentre(node, t) * Inverse(NodeTMAt(node, t));
        node->GetPropertyList().Append(bone);
    } else {
        if (!bone)
            return 0;
        PutBonePropRestore(node);
        node->GetPropertyList().Remove(NODE_PROP_BONE_DATA);
    }
    if (BaseNode* parent = node->m_parent) {
        // The parent has just gained or lost a bone child, so its centre has moved and its rest
        // vector is taken anew. For a parent that is not a bone, UpdateBones returns at once.
        UpdateBones(parent, t);
        parent->InvalidateNodeTM();
    }
    node->InvalidateNodeTM();
    return 1;
}

void SetBoneFlag(BaseNode* node, DWORD bit, BOOL on)
{
    // A node without a record keeps none: setting a flag does not make it a bone.
    BoneData* bone = GetBoneData(node);
    if (!bone)
        return;
    PutBonePropRestore(node);
    bone->boneFlags = on ? (bone->boneFlags | bit) : (bone->boneFlags & ~bit);
}

void SetBoneScaleType(BaseNode* node, int type)
{
    BoneData* bone = GetBoneData(node);
    if (!bone)
        return;
    PutBonePropRestore(node);
    // Both bits go first, so changing from squash to scale does not leave the two set together. A
    // type that is neither ends up as no stretch.
    bone->boneFlags &= ~kBoneStretchBits;
    if (type == kBoneStretchTypeScale)
        bone->boneFlags |= kBoneStretchScale;
    else if (type == kBoneStretchTypeSquash)
        bone->boneFlags |= kBoneStretchSquash;
    node->InvalidateNodeTM();
}

void SetBoneAxis(BaseNode* node, int axis)
{
    BoneData* bone = GetBoneData(node);
    if (!bone)
        return;
    PutBonePropRestore(node);
    // Axis 0, like any number other than 1 and 2, leaves both bits clear and so selects X.
    bone->boneFlags &= ~kBoneAxisBits;
    if (axis == 1)
        bone->boneFlags |= kBoneAxisY;
    else if (axis == 2)
        bone->boneFlags |= kBoneAxisZ;
}

int GetBoneScaleType(BaseNode* node)
{
    BoneData* bone = GetBoneData(node);
    // Differs from GetBoneStretchType just for a node without a record: this one answers the scale
    // type, the other one no stretch.
    return bone ? StretchTypeOf(bone->boneFlags) : kBoneStretchTypeScale;
}

int GetBoneAxis(BaseNode* node)
{
    BoneData* bone = GetBoneData(node);
    return bone ? AxisOf(bone->boneFlags) : 0;
}

int GetBoneStretchType(BaseNode* node)
{
    BoneData* bone = GetBoneData(node);
    return bone ? StretchTypeOf(bone->boneFlags) : kBoneStretchNone;
}

void UpdateBones(BaseNode* node, TimeValue t)
{
    BoneData* bone = GetBoneData(node);
    if (!bone)
        return;
    // Goes in ahead of the new vector, so that undo brings back the old rest length.
    PutBonePropRestore(node);
    // Makes the present distance to the children the rest state. GetBoneStretchTM then finds c[a]
    // equal to s, a ratio of 1 and thus no stretch, until a child moves.
    bone->boneVector = BoneChildCentre(node, t) * Inverse(NodeTMAt(node, t));
    MarkBoneDirty(node);
}

bool IsBoneDirty(BaseNode* node)
{
    BoneData* bone = GetBoneData(node);
    return bone && (bone->boneFlags & kBoneDirty);
}

void ClearBoneDirty(BaseNode* node)
{
    if (BoneData* bone = GetBoneData(node))
        bone->boneFlags &= ~kBoneDirty;
}

void MarkBoneDirty(BaseNode* node)
{
    BoneData* bone = GetBoneData(node);
    if (!bone)
        return;
    bone->boneFlags |= kBoneDirty;
    // A space-warped object keeps a transform of its own: it must be
    // rebuilt too.
    if (node->GetWSMDerivedObject())
        node->InvalidateNodeTM();
    // The caches are dropped before the dependents are told, so one that asks at once gets a fresh
    // state.
    node->InvalidateWorldState();
    node->NotifyDependents(FOREVER, PART_TM, REFMSG_CHANGE);
}

int ApplyBoneStretch(BaseNode* node, TimeValue t, Matrix3& objectTM, Interval&)
{
    BoneData* bone = GetBoneData(node);
    // Answers 0 when the node has no stretch to apply, whether for want of a record, of bone
    // children or of a stretch type.
    if (!bone || CountBoneChildren(node) == 0 || StretchTypeOf(bone->boneFlags) == kBoneStretchNone)
        return 0;
    const int a = AxisOf(bone->boneFlags);
    const float s = bone->boneVector[a];
    // Too short to divide by: the matrix stays as it is, yet the answer is 1, because the node is
    // a stretching bone.
    if (std::fabs(s) <= kStretchMinimum)
        return 1;
    // The centre is measured in the frame of the matrix as it came in. This must precede the
    // scaling, which changes that frame.
    const Point3 c = BoneChildCentre(node, t) * Inverse(objectTM);
    objectTM.PreScale(StretchScale(c, s, a, StretchTypeOf(bone->boneFlags)));
    return 1;
}

Matrix3 GetBoneStretchTM(BaseNode* node, TimeValue t)
{
    Matrix3 stretch;
    BoneData* bone = GetBoneData(node);
    if (!bone || CountBoneChildren(node) == 0 || StretchTypeOf(bone->boneFlags) == kBoneStretchNone)
        return stretch;
    const int a = AxisOf(bone->boneFlags);
    const float s = bone->boneVector[a];
    if (std::fabs(s) <= kStretchTMMinimum)
        return stretch;
    // Works like ApplyBoneStretch, but measures in the frame of the node transform and returns the
    // stretch as a matrix of its own instead of changing the caller's.
    const Point3 c = BoneChildCentre(node, t) * Inverse(NodeTMAt(node, t));
    stretch.PreScale(StretchScale(c, s, a, StretchTypeOf(bone->boneFlags)));
    return stretch;
}

namespace {

// The angle and axis that turn the bone axis `r` onto the direction of `c`.
void RealignTurn(const Point3& r, const Point3& c, int a, float& angle, Point3& v)
{
    // `c` must not have zero length; RealignBoneToChild returns before calling when it has.
    const Point3 d = c / c.Length();
    // The cross product stands at right angles to both directions, which makes it the turning
    // axis. As both have length 1, its own length is the sine of the angle.
    v = r ^ d;
    float s = v.Length();
    if (std::fabs(s) > kRealignParallel) {
        // Rounding can carry the sine slightly above 1, where asin has no answer.
        s = s > 1.0f ? 1.0f : s;
        angle = std::asin(s);
        // asin reaches no further than a right angle, and a negative dot product shows that the
        // true angle is wider. At 120 degrees the sine is 0.866, asin gives 60, and 180 - 60
        // restores 120.
        if (r % d < 0.0f)
            angle = kBonePi - angle;
        v = v.Normalize();
        return;
    }
    // The directions are almost parallel, so the cross product is too short to give an axis. If
    // they point the same way, no turn is needed.
    if (r % c >= 0.0f) {
        angle = 0.0f;
        return;
    }
    // The directions are opposed: half a turn about an axis square to the bone will do. The next
    // axis in the cycle serves; for Z that is (2 + 1) % 3 = 0, X.
    angle = kBonePi;
    v = Point3(0.0f, 0.0f, 0.0f);
    v[(a + 1) % kAxisCount] = 1.0f;
}

} // namespace

void RealignBoneToChild(BaseNode* node, TimeValue t)
{
    BoneData* bone = GetBoneData(node);
    if (!bone || CountBoneChildren(node) == 0)
        return;
    const int a = AxisOf(bone->boneFlags);
    const Matrix3 m = NodeTMAt(node, t);
    // Taken before the turn and in the node's own frame. The stretch ratio further down relies on
    // this earlier value.
    const Point3 c = BoneChildCentre(node, t) * Inverse(m);
    const float len = c.Length();
    if (len == 0.0f)
        return;
    PutBonePropRestore(node);
    Point3 r(0.0f, 0.0f, 0.0f);
    // A flipped bone points down its axis, so the negative direction is the one turned towards the
    // children.
    r[a] = (bone->boneFlags & kBoneAxisFlip) ? -1.0f : 1.0f;
    float angle = 0.0f;
    Point3 v;
    RealignTurn(r, c, a, angle, v);
    // Our quaternions turn the right-hand way: the positive angle carries
    // the axis onto the children.
    node->Rotate(t, m, QFromAngAxis(angle, v), TRUE, FALSE, 0, FALSE);

    // Fetched again instead of trusting the pointer across Rotate, which works on the node.
    bone = GetBoneData(node);
    if (!bone)
        return;
    // The old length is too small to form a ratio, so the children's present centre becomes the
    // new rest vector.
    if (std::fabs(bone->boneVector[a]) < kRealignShortBone) {
        UpdateBones(node, t);
        node->InvalidateNodeTM();
        return;
    }
    // The stretch the bone had before the turn, to be kept after it. With a rest length of 10 and
    // the children at 20 along the axis, k is 2.
    const float k = c[a] / bone->boneVector[a];
    if (std::fabs(k) <= kRealignTinyRatio)
        return;
    const Point3 c2 = BoneChildCentre(node, t) * Inverse(NodeTMAt(node, t));
    // Dividing by k keeps that stretch. If the turn brings the children to 25 along the axis, the
    // rest length becomes 12.5, and 25 / 12.5 is 2 again.
    bone->boneVector = c2 / k;
    node->InvalidateNodeTM();
}

void ResetBoneStretch(BaseNode* node, TimeValue t)
{
    // Must come first, because ResetBoneGeometryLength reads the vector that this call stores.
    UpdateBones(node, t);
    node->InvalidateNodeTM();
    ResetBoneGeometryLength(node, t);
}

void StoreChildPoses(BaseNode* node, TimeValue t)
{
    for (int i = 0; i < node->m_children.Count(); ++i) {
        BaseNode* child = node->m_children[i];
        AnimPropertyList& list = child->GetPropertyList();
        // A child already parked keeps its first pose. Its descendants are passed over with it,
        // since the recursion starts below this check.
        if (list.FindProperty(NODE_PROP_STORED_POSE))
            continue;
        AffineParts parts;
        // Splits the child's transform into parts. Position and rotation are kept; the scale is
        // not parked.
        decomp_affine(NodeTMAt(child, t), &parts);
        auto* pose = new StoredPose;
        pose->position = parts.t;
        pose->rotation = parts.q;
        list.Append(pose);
        StoreChildPoses(child, t);
    }
}

bool TakeChildPose(BaseNode* node, int index, Point3& position, Quat& rotation)
{
    // A bad index answers false, as does a child without a parked pose, and both leave the
    // caller's position and rotation untouched.
    if (index < 0 || index >= node->m_children.Count())
        return false;
    AnimPropertyList& list = node->m_children[index]->GetPropertyList();
    auto* pose = FindNodeRecord<StoredPose>(list, NODE_PROP_STORED_POSE);
    if (!pose)
        return false;
    position = pose->position;
    rotation = pose->rotation;
    // A pose can be taken once. Removing it also lets the next StoreChildPoses park a new one, and
    // the values are copied out before the record goes.
    list.Remove(NODE_PROP_STORED_POSE);
    return true;
}

// ---- IK task settings ----

float GetTaskWeight(BaseNode* node, DWORD id)
{
    auto* weight = FindNodeRecord<TaskWeightData>(node->GetPropertyList(), id);
    // A node without a record reads as the default weight, so records exist just where a weight
    // has been set.
    return weight ? weight->weight : kDefaultTaskWeight;
}

void SetTaskWeight(BaseNode* node, DWORD id, float value)
{
    auto* weight = FindNodeRecord<TaskWeightData>(node->GetPropertyList(), id);
    if (!weight) {
        weight = new TaskWeightData(id);
        node->GetPropertyList().Append(weight);
    }
    weight->weight = value;
}

BOOL GetTaskAxisBit(BaseNode* node, int row, int column)
{
    // The bits run row by row with three columns to a row: row 1, column 2 is bit 3 * 1 + 2 = 5. A
    // column above 2 would land in the next row.
    return (GetTaskAxisMask(node) >> (kTaskAxisColumns * row + column)) & 1;
}

void SetTaskAxisBit(BaseNode* node, int row, int column, BOOL on)
{
    const DWORD bit = 1u << (kTaskAxisColumns * row + column);
    auto* mask = FindNodeRecord<TaskAxisMaskData>(node->GetPropertyList(), NODE_PROP_TASK_AXIS_MASK);
    if (mask) {
        mask->mask = on ? (mask->mask | bit) : (mask->mask & ~bit);
        return;
    }
    // Having no record stands for the default mask, so a request to switch a bit on creates none.
    if (on)
        return;
    mask = new TaskAxisMaskData;
    // The new record starts from the default mask less this one bit, so the other axes read the
    // same as before.
    mask->mask = kDefaultTaskAxisMask & ~bit;
    node->GetPropertyList().Append(mask);
}

DWORD GetTaskAxisMask(BaseNode* node)
{
    auto* mask = FindNodeRecord<TaskAxisMaskData>(node->GetPropertyList(), NODE_PROP_TASK_AXIS_MASK);
    return mask ? mask->mask : kDefaultTaskAxisMask;
}

// ---- the node's positions ----

namespace {

BOOL BoneBit(BaseNode* node, DWORD bit)
{
    BoneData* bone = GetBoneData(node);
    // A node that is not a bone answers with the default flags, so the getters below show what a
    // newly made bone would have.
    return bone ? ((bone->boneFlags & bit) != 0) : ((kDefaultBoneFlags & bit) != 0);
}

} // namespace

void BaseNode::SetBoneNodeOnOff(BOOL on, TimeValue t)
{
    ::SetBoneEnable(this, on, t);
}

void BaseNode::SetBoneAutoAlign(BOOL on)
{
    SetBoneFlag(this, kBoneAutoAlign, on);
}

void BaseNode::SetBoneFreezeLen(BOOL on)
{
    SetBoneFlag(this, kBoneFreezeLength, on);
}

// The leading :: in the body is needed: inside the class the plain name finds this member, not the
// free function that does the work.
void BaseNode::SetBoneScaleType(int type)
{
    ::SetBoneScaleType(this, type);
}

void BaseNode::SetBoneAxis(int axis)
{
    ::SetBoneAxis(this, axis);
}

void BaseNode::SetBoneAxisFlip(BOOL on)
{
    SetBoneFlag(this, kBoneAxisFlip, on);
}

BOOL BaseNode::GetBoneNodeOnOff()
{
    return HasBoneData(this) ? TRUE : FALSE;
}

BOOL BaseNode::GetBoneAutoAlign()
{
    return BoneBit(this, kBoneAutoAlign);
}

BOOL BaseNode::GetBoneFreezeLen()
{
    return BoneBit(this, kBoneFreezeLength);
}

int BaseNode::GetBoneScaleType()
{
    return ::GetBoneScaleType(this);
}

int BaseNode::GetBoneAxis()
{
    return ::GetBoneAxis(this);
}

BOOL BaseNode::GetBoneAxisFlip()
{
    return BoneBit(this, kBoneAxisFlip);
}

void BaseNode::RealignBoneToChild(TimeValue t)
{
    ::RealignBoneToChild(this, t);
}

void BaseNode::ResetBoneStretch(TimeValue t)
{
    ::ResetBoneStretch(this, t);
}

Matrix3 BaseNode::GetStretchTM(TimeValue t, Interval*)
{
    return GetBoneStretchTM(this, t);
}

float BaseNode::GetPosTaskWeight()
{
    // Position and rotation weights are separate records of the same type, told apart by the
    // identifier passed here.
    return GetTaskWeight(this, NODE_PROP_POS_TASK_WEIGHT);
}

float BaseNode::GetRotTaskWeight()
{
    return GetTaskWeight(this, NODE_PROP_ROT_TASK_WEIGHT);
}

void BaseNode::SetPosTaskWeight(float weight)
{
    SetTaskWeight(this, NODE_PROP_POS_TASK_WEIGHT, weight);
}

void BaseNode::SetRotTaskWeight(float weight)
{
    SetTaskWeight(this, NODE_PROP_ROT_TASK_WEIGHT, weight);
}

BOOL BaseNode::GetTaskAxisState(int row, int column)
{
    return GetTaskAxisBit(this, row, column);
}

void BaseNode::SetTaskAxisState(int row, int column, BOOL on)
{
    SetTaskAxisBit(this, row, column, on);
}

DWORD BaseNode::GetTaskAxisStateBits()
{
    return GetTaskAxisMask(this);
}
