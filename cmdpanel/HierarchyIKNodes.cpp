// The inverse-kinematics settings of nodes as the IK sub-panel reads and
// changes them: the follow object, precedence and offsets kept in the
// node's property records, the flags in its animatable flag word, the
// weights and axes, and what the selection has in common.
#include <cmdpanel/intern/HierarchyIK.h>

#include <scene/BaseNode.h>
#include <scene/NodeProperties.h>

#include <orvane/Control.h>
#include <orvane/INode.h>

#include <cstring>

namespace {

constexpr int kPrecedenceStep = 10;

BaseNode* IKBaseNode(INode* node)
{
    return dynamic_cast<BaseNode*>(node);
}

template <class Value, int Words> bool ReadIKWords(INode* node, DWORD id, Value* out)
{
    BaseNode* base = IKBaseNode(node);
    const void* words = base ? base->GetNodeProperty(id) : nullptr;
    if (!words)
        return false;
    static_assert(sizeof(Value) == Words * sizeof(DWORD), "a record of whole words");
    if (out)
        std::memcpy(out, words, sizeof(Value));
    return true;
}

template <class Value, int Words> void WriteIKWords(INode* node, DWORD id, const Value* value)
{
    BaseNode* base = IKBaseNode(node);
    if (!base)
        return;
    DWORD words[Words] = {};
    if (value)
        std::memcpy(words, value, sizeof(Value));
    base->SetNodeProperty(id, value ? words : nullptr);
}

IKTri TriOf(bool on)
{
    return on ? IKTri::kOn : IKTri::kOff;
}

void MergeTri(IKTri& into, bool on, bool first)
{
    if (first)
        into = TriOf(on);
    else if (into != TriOf(on))
        into = IKTri::kMixed;
}

} // namespace

INode* GetIKFollowObject(INode* node)
{
    BaseNode* base = IKBaseNode(node);
    return base ? dynamic_cast<INode*>(static_cast<ReferenceTarget*>(base->GetNodeProperty(NODE_PROP_REFERENCE2)))
                : nullptr;
}

bool SetIKFollowObject(INode* node, INode* follow)
{
    BaseNode* base = IKBaseNode(node);
    if (!base)
        return false;
    return base->SetNodeProperty(NODE_PROP_REFERENCE2, follow) != 0;
}

int GetIKPrecedence(INode* node)
{
    BaseNode* base = IKBaseNode(node);
    return base ? static_cast<int>(reinterpret_cast<UINT_PTR>(base->GetNodeProperty(NODE_PROP_WORD))) : 0;
}

void SetIKPrecedence(INode* node, int precedence)
{
    if (BaseNode* base = IKBaseNode(node)) {
        DWORD word = static_cast<DWORD>(precedence);
        base->SetNodeProperty(NODE_PROP_WORD, &word);
    }
}

bool GetIKPositionOffset(INode* node, Point3* offset)
{
    return ReadIKWords<Point3, 3>(node, NODE_PROP_THREE_WORDS, offset);
}

void SetIKPositionOffset(INode* node, const Point3* offset)
{
    WriteIKWords<Point3, 3>(node, NODE_PROP_THREE_WORDS, offset);
}

bool GetIKRotationOffset(INode* node, Quat* offset)
{
    return ReadIKWords<Quat, 4>(node, NODE_PROP_FOUR_WORDS, offset);
}

void SetIKRotationOffset(INode* node, const Quat* offset)
{
    WriteIKWords<Quat, 4>(node, NODE_PROP_FOUR_WORDS, offset);
}

BOOL GetIKFlag(INode* node, DWORD flag)
{
    return node && node->TestAFlag(flag) ? TRUE : FALSE;
}

void SetIKFlag(INode* node, DWORD flag, BOOL on)
{
    if (!node)
        return;
    if (on)
        node->SetAFlag(flag);
    else
        node->ClearAFlag(flag);
}

// A node that never set its axes answers more bits than the six.
DWORD GetIKAxes(INode* node)
{
    return node ? node->GetTaskAxisStateBits() & kIKAxisBits : 0;
}

void SetIKAxis(INode* node, int kind, int axis, BOOL on)
{
    if (node)
        node->SetTaskAxisState(kind, axis, on);
}

float GetIKWeight(INode* node, int kind)
{
    if (!node)
        return 0.0f;
    return kind == 0 ? node->GetPosTaskWeight() : node->GetRotTaskWeight();
}

void SetIKWeight(INode* node, int kind, float weight)
{
    if (!node)
        return;
    if (kind == 0)
        node->SetPosTaskWeight(weight);
    else
        node->SetRotTaskWeight(weight);
}

void NotifyIKChange(INode* node)
{
    if (Control* controller = node ? node->GetTMController() : nullptr)
        controller->NodeIKParamsChanged();
}

int NodeHierarchyDepth(INode* node)
{
    int depth = 0;
    for (INode* parent = node ? node->GetParentNode() : nullptr; parent && !parent->IsRootNode();
         parent = parent->GetParentNode())
        ++depth;
    return depth;
}

IKSelectionSummary SummarizeIK(const Tab<INode*>& nodes)
{
    IKSelectionSummary summary;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (!node)
            continue;
        const bool first = summary.count == 0;
        MergeTri(summary.terminator, GetIKFlag(node, kIKFlagTerminator), first);
        MergeTri(summary.bindPosition, GetIKFlag(node, kIKFlagBindPosition), first);
        MergeTri(summary.bindOrientation, GetIKFlag(node, kIKFlagBindOrientation), first);
        MergeTri(summary.positionOffset, GetIKPositionOffset(node, nullptr), first);
        MergeTri(summary.rotationOffset, GetIKRotationOffset(node, nullptr), first);
        const DWORD axes = GetIKAxes(node);
        for (int j = 0; j < 6; ++j)
            MergeTri(summary.axes[j], (axes >> j) & 1, first);
        for (int kind = 0; kind < 2; ++kind) {
            const float weight = GetIKWeight(node, kind);
            if (first)
                summary.weight[kind] = weight;
            else if (weight != summary.weight[kind])
                summary.weightAgrees[kind] = false;
        }
        INode* follow = GetIKFollowObject(node);
        const int precedence = GetIKPrecedence(node);
        if (first) {
            summary.follow = follow;
            summary.precedence = precedence;
        } else {
            summary.followAgrees = summary.followAgrees && follow == summary.follow;
            summary.precedenceAgrees = summary.precedenceAgrees && precedence == summary.precedence;
        }
        ++summary.count;
    }
    return summary;
}

Point3 IKPositionOffsetAt(INode* node, TimeValue t)
{
    INode* follow = GetIKFollowObject(node);
    if (!follow)
        return Point3(0.0f, 0.0f, 0.0f);
    return follow->GetNodeTM(t).GetTrans() - node->GetNodeTM(t).GetTrans();
}

Quat IKRotationOffsetAt(INode* node, TimeValue t)
{
    INode* follow = GetIKFollowObject(node);
    if (!follow)
        return Quat();
    return Quat(follow->GetNodeTM(t)) / Quat(node->GetNodeTM(t));
}

void RefreshBindOffsets(const Tab<INode*>& nodes, TimeValue t)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (!node || !GetIKFollowObject(node))
            continue;
        if (GetIKPositionOffset(node, nullptr)) {
            const Point3 offset = IKPositionOffsetAt(node, t);
            SetIKPositionOffset(node, &offset);
        }
        if (GetIKRotationOffset(node, nullptr)) {
            const Quat offset = IKRotationOffsetAt(node, t);
            SetIKRotationOffset(node, &offset);
        }
        NotifyIKChange(node);
    }
}

int SetIKPrecedenceByDepth(const Tab<INode*>& nodes, bool childrenFirst)
{
    int last = 0;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (!nodes[i])
            continue;
        last = NodeHierarchyDepth(nodes[i]) * (childrenFirst ? kPrecedenceStep : -kPrecedenceStep);
        SetIKPrecedence(nodes[i], last);
        NotifyIKChange(nodes[i]);
    }
    return last;
}

IKPreferences& TheIKPreferences()
{
    static IKPreferences preferences;
    return preferences;
}
