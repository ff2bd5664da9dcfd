// The records a node keeps in its property list beside its fields: the
// plain word records, the IK task settings and the bone record.  The node's
// scene-file chunks write and read them with the node; the bone and IK
// task operations read and change them.
#pragma once

#include <orvane/AnimProperty.h>

#include <tessal/Point3.h>

#include <windows.h>

// Property ids in the node's property list.
constexpr DWORD NODE_PROP_REFERENCE2 = 0x10000; // reference 2 (NodeData.cpp)
constexpr DWORD NODE_PROP_WORD = 0x10001;       // one 32-bit word
constexpr DWORD NODE_PROP_THREE_WORDS = 0x10002;
constexpr DWORD NODE_PROP_FOUR_WORDS = 0x10003;
constexpr DWORD NODE_PROP_POS_TASK_WEIGHT = 0x10018;
constexpr DWORD NODE_PROP_ROT_TASK_WEIGHT = 0x10019;
constexpr DWORD NODE_PROP_TASK_AXIS_MASK = 0x1001A;
constexpr DWORD NODE_PROP_BONE_DATA = 0x10031;

// What a node without the record answers.
constexpr float kDefaultTaskWeight = 1.0f;
constexpr DWORD kDefaultTaskAxisMask = 0x7F;
// Auto-align, freeze length, stretch type "scale", axis X, not flipped.
constexpr DWORD kDefaultBoneFlags = 7;

// One of the two IK task weights (position 0x10018, rotation 0x10019).
class TaskWeightData : public AnimProperty {
  public:
    explicit TaskWeightData(DWORD id) : m_id(id) {}
    DWORD ID() override { return m_id; }
    float weight = kDefaultTaskWeight;

  private:
    DWORD m_id;
};

// The IK task axis mask: bit (3 x row + column).
class TaskAxisMaskData : public AnimProperty {
  public:
    DWORD ID() override { return NODE_PROP_TASK_AXIS_MASK; }
    DWORD mask = kDefaultTaskAxisMask;
};

// A node carrying this record is a bone: where its bone children sat in
// its own frame when the record was last updated, and its bone settings.
class BoneData : public AnimProperty {
  public:
    DWORD ID() override { return NODE_PROP_BONE_DATA; }
    Point3 boneVector = Point3(0.0f, 0.0f, 0.0f);
    DWORD boneFlags = kDefaultBoneFlags;
};

// The record of the id in the list when it is of that class, else null.
template <class Record> Record* FindNodeRecord(const AnimPropertyList& list, DWORD id)
{
    AnimProperty* prop = list.FindProperty(id);
    return prop ? dynamic_cast<Record*>(prop) : nullptr;
}
