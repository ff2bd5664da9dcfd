// Bones: any node can be a bone.  A bone carries a bone record in its
// property list (BoneData, NodeProperties.h): where its bone children (its
// children that are bones too) sat in its own frame when the record was
// last updated, and its settings (auto-align, freeze length, stretch type,
// axis, flip).  From these it stretches its object along the bone axis as
// its bone children move (ApplyBoneStretch, asked by the object-transform
// rebuild), turns to face them (RealignBoneToChild) and forgets its stretch
// (ResetBoneStretch).  Every change of the record is one undo record while
// the hold is open.  The same file keeps the IK task weights and axis mask
// and parks the poses of a bone's children while the bone is transformed.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

class BaseNode;
class BoneData;

// Bits of the bone record's settings word.
constexpr DWORD kBoneAutoAlign = 0x00000001;
constexpr DWORD kBoneFreezeLength = 0x00000002;
constexpr DWORD kBoneStretchScale = 0x00000004;
constexpr DWORD kBoneStretchSquash = 0x00000008;
constexpr DWORD kBoneAxisY = 0x00000020;
constexpr DWORD kBoneAxisZ = 0x00000040;
constexpr DWORD kBoneAxisFlip = 0x00000080;
constexpr DWORD kBoneDirty = 0x80000000;

// Stretch types and axes as the bone operations take and answer them.
constexpr int kBoneStretchNone = 0;
constexpr int kBoneStretchTypeScale = 1;
constexpr int kBoneStretchTypeSquash = 2;

// The record, null when the node is no bone.
BoneData* GetBoneData(BaseNode* node);
bool HasBoneData(BaseNode* node);
// Turns the node into a bone (on) or back; see the node's SetBoneEnable.
int SetBoneEnable(BaseNode* node, BOOL on, TimeValue t);
void SetBoneFlag(BaseNode* node, DWORD bit, BOOL on);
void SetBoneScaleType(BaseNode* node, int type);
void SetBoneAxis(BaseNode* node, int axis);
int GetBoneScaleType(BaseNode* node);
int GetBoneAxis(BaseNode* node);
// The stretch type, 0 (none) for a node that is no bone.
int GetBoneStretchType(BaseNode* node);

// Puts an undo record of the node's bone record while the hold is open.
void PutBonePropRestore(BaseNode* node);
// Takes the bone children's centre into the record (nothing for no bone).
void UpdateBones(BaseNode* node, TimeValue t);
int CountBoneChildren(BaseNode* node);
// The average of the bone children's world positions; the origin for none.
Point3 BoneChildCentre(BaseNode* node, TimeValue t);

bool IsBoneDirty(BaseNode* node);
void ClearBoneDirty(BaseNode* node);
// Marks the record changed and tells the node's dependents its transform
// changed (nothing for no bone).
void MarkBoneDirty(BaseNode* node);

// Scales `objectTM` along the bone axis by how far the bone children moved
// (and across it for squash); answers 0 when nothing changed.
int ApplyBoneStretch(BaseNode* node, TimeValue t, Matrix3& objectTM, Interval& valid);
Matrix3 GetBoneStretchTM(BaseNode* node, TimeValue t);
void RealignBoneToChild(BaseNode* node, TimeValue t);
void ResetBoneStretch(BaseNode* node, TimeValue t);

// The poses of the node's children (and theirs) while it is transformed.
void StoreChildPoses(BaseNode* node, TimeValue t);
bool TakeChildPose(BaseNode* node, int index, Point3& position, Quat& rotation);

// IK task settings: two weights (1 when unset) and an axis mask (bit
// 3 x row + column; all seven bits when unset).
float GetTaskWeight(BaseNode* node, DWORD id);
void SetTaskWeight(BaseNode* node, DWORD id, float weight);
BOOL GetTaskAxisBit(BaseNode* node, int row, int column);
void SetTaskAxisBit(BaseNode* node, int row, int column, BOOL on);
DWORD GetTaskAxisMask(BaseNode* node);
