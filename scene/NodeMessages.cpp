/*
 * Routes messages into and out of a node, keeps its small property records and ends its life.
 * NotifyRefChanged takes what the node's references report and either answers a query through the
 * address carried in partID or hands deletions and changes to OnReferenceDeleted and
 * OnReferenceChanged. Those clear pointers, invalidate cached state and redraw rectangles, and
 * tell the parent through TellAncestors. NotifyDependents works outwards: dependents hear a
 * message first, then, for a few messages, the children. The property methods share one list,
 * where an absent record stands for an unset value.
 */
#include <scene/BaseNode.h>
#include <scene/NodeBones.h>

#include <scene/NodeProperties.h>
#include <scene/Redraw.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/AnimProperty.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/INodeTab.h>
#include <orvane/builtin/Mtl.h>

#include <cstring>

// While this is TRUE, NotifyDependents drops REFMSG_NODE_CHANGE for every node and still reports
// success, so a sender can't tell that nobody heard it.
BOOL BlockNodeChangeMessages = FALSE;

namespace {

// Property ids the node answers in SetNodeProperty / GetNodeProperty
// besides its own records (NodeProperties.h).
constexpr DWORD kPropSpaceWarpObject = 96;
constexpr DWORD kPropPresence = 256;

// Node messages of this program beyond the core's named ones.
constexpr RefMessage kMsgIgnored257 = 257;
constexpr RefMessage kMsgSetNotifyMark = 567;
constexpr RefMessage kMsgHierarchyNotify = 0x1214B;

constexpr PartID kPartForeground = 1;
constexpr PartID kPartSubObjectGeometry = 2;
constexpr SClass_ID kClassFilterMaterialsOut = 0xFFFFFF00;
constexpr float kFourthWordStart = 1.0f;
const Class_ID kTargetObjectClassID(0x1020, 0);

// A property whose record holds `N` 32-bit words; id 256 holds none.
template <DWORD Id, int N> class WordsProperty : public AnimProperty {
  public:
    DWORD ID() override { return Id; }
    // An array of length 0 isn't valid C++, so the record without data still gets one unused word.
    DWORD words[N > 0 ? N : 1] = {};
};

using PresenceProperty = WordsProperty<kPropPresence, 0>;
using WordProperty = WordsProperty<NODE_PROP_WORD, 1>;
using ThreeWordsProperty = WordsProperty<NODE_PROP_THREE_WORDS, 3>;
using FourWordsProperty = WordsProperty<NODE_PROP_FOUR_WORDS, 4>;

// Set semantics shared by the word records: null data removes the record,
// otherwise the record (made when missing) takes the words.
template <class Record, int N> void SetWords(AnimPropertyList& list, DWORD id, const void* data)
{
    if (!data) {
        list.Remove(id);
        return;
    }
    // The cast is unchecked: an id must be paired with the same record type here and in
    // GetNodeProperty.
    Record* record = static_cast<Record*>(list.FindProperty(id));
    if (!record) {
        record = new Record;
        if (N == 4)
            std::memcpy(&record->words[3], &kFourthWordStart, sizeof(DWORD));
        list.Append(record);
    }
    // The caller's buffer must hold at least N words; for the three-word record that is 12 bytes.
    std::memcpy(record->words, data, N * sizeof(DWORD));
}

// Whether a message the node passed to its dependents goes on down to its
// children.
bool GoesToChildren(RefMessage message, PartID part)
{
    switch (message) {
    case REFMSG_NODE_CHANGE:
    case REFMSG_FLAGGED_OR_SELECTED:
    case REFMSG_BEGIN_EDIT:
    case REFMSG_END_EDIT:
    case REFMSG_LINK_CHECK:
        return true;
    case REFMSG_FLAGDEPENDENTS:
        // Only a part with the geometry bit clear goes down: part 1 (foreground) gives 1 & 2 = 0
        // and reaches the children, while parts 2 and 3 stay at this node.
        return (part & kPartSubObjectGeometry) == 0;
    case REFMSG_TEST_DEPENDENCY:
        return part != 0;
    default:
        return false;
    }
}

} // namespace

// ---- passing messages on ----

RefResult BaseNode::NotifyDependents(Interval changeInt, PartID partID, RefMessage message, SClass_ID superClassFilter,
                                     BOOL propagate, RefTargetHandle target)
{
    if (message == REFMSG_NODE_CHANGE && BlockNodeChangeMessages)
        return REF_SUCCEED;
    // The base class gets a null target; the real one is kept for the test against m_object below.
    RefResult result = INode::NotifyDependents(changeInt, partID, message, superClassFilter, propagate, nullptr);
    // Only an outright failure ends the call here. Any other answer from the dependents still lets
    // the message reach the children.
    if (result == REF_FAIL)
        return result;
    // A message that names the node's own object as target concerns this node alone, so the
    // children don't hear it.
    if (target && target == m_object)
        return REF_SUCCEED;
    if (!GoesToChildren(message, partID))
        return REF_SUCCEED;
    // A copy: a child may leave the hierarchy while it handles the message.
    Tab<BaseNode*> children = m_children;
    for (int i = 0; i < children.Count(); ++i) {
        BaseNode* child = children[i];
        // A child that fails the filter is passed over together with its subtree, since the
        // message would go further down only through that child.
        if (superClassFilter != NOTIFY_ALL && child->SuperClassID() != superClassFilter)
            continue;
        result = child->StdNotifyRefChanged(changeInt, this, partID, message, TRUE);
        // Any answer but REF_SUCCEED ends the walk, stops included: the remaining siblings aren't
        // asked once one child has answered a query.
        if (result != REF_SUCCEED)
            return result;
    }
    return REF_SUCCEED;
}

// ---- messages from the node's references ----

RefResult BaseNode::NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message)
{
    // News from the property reference is offered to the transform controller before the node acts
    // on it. The controller's answer counts only for REFMSG_LINK_CHECK; for other messages it is
    // dropped.
    RefTargetHandle reference2 = GetReference(NODE_REF_PROPERTY);
    RefResult controllerAnswer = REF_SUCCEED;
    if (target && target == reference2 && m_tmControl)
        controllerAnswer = m_tmControl->NotifyRefChanged(changeInt, target, partID, message);

    switch (message) {
    case REFMSG_TARGET_DELETED:
        return OnReferenceDeleted(target);
    case REFMSG_CHANGE:
    case REFMSG_CHANGE_LIKE:
        return OnReferenceChanged(target, partID, message);
    case REFMSG_FLAGDEPENDENTS:
        if (partID == kPartForeground)
            SetNodeForegroundAt(changeInt.Start(), FALSE);
        else
            SetSubObjectFlag(static_cast<int>(partID), 0);
        return REF_SUCCEED;
    case REFMSG_NODE_DISPLAY_STATE:
        InvalidateDisplayState();
        return REF_SUCCEED;
    case REFMSG_SUBANIM_STRUCTURE_CHANGED:
        // A modifier went into or out of the pipeline: the derived object
        // has freed the result it last gave, which may be the world state
        // the node keeps.
        if (target && target == m_object)
            InvalidateWorldState();
        return REF_SUCCEED;
    case REFMSG_NODE_RECT:
        // With stored rectangles asked for, the time isn't read, so 0 will do. The damage covers
        // where the node was last drawn, not where it would be now.
        InvalidateNodeRect(0, TRUE, kAllViewports);
        return REF_SUCCEED;
    case kMsgIgnored257:
        return REF_SUCCEED;
    case REFMSG_GET_NODE_NAME:
        if (partID)
            *reinterpret_cast<CStr*>(partID) = m_name;
        return REF_STOP_QUIET;
    case REFMSG_DISPLAY_MATERIAL_CHANGE:
        InvalidateNodeRect(0, TRUE, kAllViewports);
        MarkNodeForRedraw(GetViewportRedrawMask());
        return REF_SUCCEED;
    case REFMSG_FLAGGED_OR_SELECTED:
        // A node that is neither selected nor marked for saving answers success, which lets the
        // search go on to other nodes. The first match writes 1 and stops it.
        if (!IsSelectedNode() && !(m_flags2 & NODE2_SAVE_MARKED))
            return REF_SUCCEED;
        if (partID)
            *reinterpret_cast<int*>(partID) = 1;
        return REF_STOP_QUIET;
    case REFMSG_FIND_NODE_FOR_OBJECT:
        // A frozen node leaves the caller's pointer untouched but still stops the message, so the
        // caller should set the pointer to null beforehand.
        if (partID && !IsNodeFrozen())
            *reinterpret_cast<INode**>(partID) = this;
        return REF_STOP_QUIET;
    case REFMSG_BEGIN_EDIT:
        if (m_tmControl)
            m_tmControl->MouseCycleStarted(CmdGetTime());
        return REF_SUCCEED;
    case REFMSG_END_EDIT:
        if (m_tmControl)
            m_tmControl->MouseCycleCompleted(CmdGetTime());
        return REF_SUCCEED;
    case REFMSG_LINK_CHECK:
        // The controller's check is its answer to the message handed on
        // above: a refusal (0) refuses the link.
        if (target && target == reference2 && m_tmControl && controllerAnswer == REF_FAIL)
            return REF_FAIL;
        return REF_SUCCEED;
    case REFMSG_MTL_HANDED_DOWN:
        if (target && target == m_object)
            TakeHandedDownMaterial(reinterpret_cast<Mtl*>(partID));
        return REF_STOP_QUIET;
    case REFMSG_GET_NODE_TAB:
        // Only a request arriving through the node's object adds the node; through another
        // reference, such as the controller, it passes without effect.
        if (!(target && target == m_object))
            return REF_SUCCEED;
        if (INodeTab* tab = reinterpret_cast<INodeTab*>(partID))
            AppendToNodeTab(tab);
        return REF_STOP_QUIET;
    case REFMSG_NODE_HANDLE:
        if (partID)
            *reinterpret_cast<DWORD*>(partID) = static_cast<DWORD>(GetNodeHandle());
        return REF_STOP_QUIET;
    case kMsgSetNotifyMark:
        SetAFlag(NODE_AFLAG_NOTIFY_MARK);
        return REF_SUCCEED;
    case kMsgHierarchyNotify:
        MarkHierarchyNotify();
        return REF_SUCCEED;
    default:
        return REF_SUCCEED;
    }
}

RefResult BaseNode::OnReferenceDeleted(RefTargetHandle target)
{
    if (!target)
        return REF_SUCCEED;
    if (target == m_tmControl) {
        m_tmControl = nullptr;
    } else if (target == m_object) {
        InvalidateDisplayState();
        m_object = nullptr;
    } else if (target == GetReference(NODE_REF_PROPERTY)) {
        // This reference has no member of its own: it lives as a record in the property list, so
        // removing the record is what clears it.
        GetPropertyList().Remove(NODE_PROP_REFERENCE2);
    }
    return REF_SUCCEED;
}

// Sorts a change by its source. The controller invalidates the transforms of the whole subtree,
// the object only the world state, and visibility or material mainly cause redraws. Any other
// source is just reported to the ancestors.
RefResult BaseNode::OnReferenceChanged(RefTargetHandle target, PartID partID, RefMessage message)
{
    if (target && target == m_tmControl) {
        InvalidateSubtreeTransforms();
        if (m_flags & NODE_GROUP_MEMBER)
            InvalidateGroupBoxes(this);
        // A parent bone that stretches has to be updated when its child moves. The dirty test
        // keeps a run of changes from marking the same parent again and again.
        if (m_parent && HasBoneData(this) && HasBoneData(m_parent) && GetBoneStretchType(m_parent) != 0 &&
            !IsBoneDirty(m_parent))
            MarkBoneDirty(m_parent);
        TellAncestors();
        return REF_SUCCEED;
    }
    if (target && target == m_object) {
        bool changeLike = message == REFMSG_CHANGE_LIKE;
        // The flag is meant for InvalidateWorldState alone, so it is raised just before that call
        // and dropped right after it.
        if (changeLike)
            m_flags2 |= NODE2_NO_BASE_NOTICE;
        InvalidateWorldState();
        if (changeLike)
            m_flags2 &= ~NODE2_NO_BASE_NOTICE;
        if (m_flags & NODE_GROUP_MEMBER)
            InvalidateGroupBoxes(this);
        TellAncestors();
        return REF_SUCCEED;
    }
    bool isVisibility = target && target == m_visControl;
    bool isMaterial = target && target == static_cast<RefTargetHandle>(m_material);
    // Done ahead of the early return below, so that stale textures go even when no viewport needs
    // a redraw.
    if (isMaterial)
        ForgetMapTextures();
    if (isVisibility || isMaterial) {
        NotifyDependents(FOREVER, PART_NONE, REFMSG_CHANGE, kClassFilterMaterialsOut, FALSE);
        BYTE redrawMask = GetViewportRedrawMask();
        // With no viewport to redraw, the work ends here, except for a visibility change sent with
        // PART_VISIBILITY, which goes on to mark all viewports.
        if (redrawMask == 0 && !(isVisibility && partID == PART_VISIBILITY))
            return REF_STOP_QUIET;
        // Has to come before SetEmpty, which wipes out the condition. A second change before the
        // next evaluation finds the interval empty and adds no further damage.
        if (!m_worldStateValid.Empty())
            InvalidateNodeRect(0, TRUE, kAllViewports);
        m_worldStateValid.SetEmpty();
        MarkNodeForRedraw(isVisibility ? kAllViewports : redrawMask);
        if (isVisibility)
            InvalidateTreeWorldState();
        return REF_STOP_QUIET;
    }
    TellAncestors();
    return REF_SUCCEED;
}

// A change below the node is news for its ancestors too, except while an
// interactive transform runs (the transform tells them once at its end).
void BaseNode::TellAncestors()
{
    if (m_parent && !IsTransformInProgress())
        m_parent->NotifyAncestors();
}

// The object hands a material down to its node: the new material takes the
// name of the one it replaces.
void BaseNode::TakeHandedDownMaterial(Mtl* mtl)
{
    // The name must be copied before SetNodeMaterial replaces the old material. A null material
    // skips the copy but is still set.
    if (mtl && m_material)
        mtl->SetName(m_material->GetName().data());
    SetNodeMaterial(mtl);
}

// Adds the node at most once, however many times the request reaches it.
void BaseNode::AppendToNodeTab(INodeTab* tab)
{
    for (int i = 0; i < tab->Count(); ++i) {
        if ((*tab)[i] == this)
            return;
    }
    // Append reads from an array of pointers, and the address of "this" can't be taken, hence the
    // local copy.
    INode* self = this;
    tab->Append(1, &self);
}

// ---- the node's own property records ----

int BaseNode::SetNodeProperty(DWORD id, void* data)
{
    // The result is 1 only when the property reference was replaced or deleted. Every other id
    // returns 0, even when its record was stored.
    AnimPropertyList& list = GetPropertyList();
    switch (id) {
    case kPropPresence:
        if (!data)
            list.Remove(id);
        else if (!list.FindProperty(id))
            list.Append(new PresenceProperty);
        return 0;
    case NODE_PROP_REFERENCE2:
        // Here data is the reference target itself, not the address of words to copy as for the
        // word records.
        if (data)
            return ReplaceReference(NODE_REF_PROPERTY, static_cast<ReferenceTarget*>(data)) ? 1 : 0;
        DeleteReference(NODE_REF_PROPERTY);
        return 1;
    case NODE_PROP_WORD:
        // A zero word is treated like null and removes the record: 5 is stored, 0 deletes, and
        // GetNodeProperty then reads 0 for the missing record.
        SetWords<WordProperty, 1>(list, id, data && *static_cast<DWORD*>(data) != 0 ? data : nullptr);
        return 0;
    case NODE_PROP_THREE_WORDS:
        SetWords<ThreeWordsProperty, 3>(list, id, data);
        return 0;
    case NODE_PROP_FOUR_WORDS:
        SetWords<FourWordsProperty, 4>(list, id, data);
        return 0;
    default:
        return 0;
    }
}

// What the pointer means depends on the id. Presence and the single word come back as a number
// cast to a pointer and must not be dereferenced. The three and four words come back as the
// address inside the live record, which is good only while that record stays in the list.
void* BaseNode::GetNodeProperty(DWORD id)
{
    AnimPropertyList& list = GetPropertyList();
    switch (id) {
    case kPropSpaceWarpObject:
        return GetWSMDerivedObject();
    case kPropPresence:
        return reinterpret_cast<void*>(static_cast<INT_PTR>(list.FindProperty(id) ? 1 : 0));
    case NODE_PROP_REFERENCE2:
        return GetReference(NODE_REF_PROPERTY);
    case NODE_PROP_WORD: {
        WordProperty* record = static_cast<WordProperty*>(list.FindProperty(id));
        return reinterpret_cast<void*>(static_cast<UINT_PTR>(record ? record->words[0] : 0));
    }
    case NODE_PROP_THREE_WORDS: {
        ThreeWordsProperty* record = static_cast<ThreeWordsProperty*>(list.FindProperty(id));
        return record ? record->words : nullptr;
    }
    case NODE_PROP_FOUR_WORDS: {
        FourWordsProperty* record = static_cast<FourWordsProperty*>(list.FindProperty(id));
        return record ? record->words : nullptr;
    }
    default:
        return nullptr;
    }
}

// ---- lifetime ----

// The node is gone for good: dropping its references records nothing,
// since an undo could only point them back at freed memory.  Undoable
// deletion keeps the node alive in its restore record instead.
void BaseNode::MaybeAutoDelete()
{
    // A node still in the hierarchy is kept even when nothing else refers to it.
    if (m_parent)
        return;
    ReferenceTarget::MaybeAutoDelete();
}

void BaseNode::DeleteThis()
{
    theHold.Suspend();
    DeleteAllRefs();
    theHold.Resume();
    // Without this the parent's child list would keep a pointer to freed memory.
    if (m_parent)
        m_parent->DetachChild(this);
    m_flags |= NODE_BEING_DELETED;
    delete this;
}

// ---- queries about the node's object and ancestors ----

SClass_ID BaseNode::GetNodeObjectSuperClass()
{
    // Asks the evaluated result at the current time, not m_object, so modifiers that change the
    // object's type count. A node without a result gives 0.
    const ObjectState& os = EvalWorldStateAt(CmdGetTime());
    return os.obj ? os.obj->SuperClassID() : 0;
}

BOOL BaseNode::IsTargetNode()
{
    const ObjectState& os = EvalWorldStateAt(CmdGetTime());
    return os.obj && os.obj->ClassID() == kTargetObjectClassID;
}

// Starts at the parent, so a node isn't its own ancestor; a null argument gives FALSE.
BOOL BaseNode::HasAncestor(BaseNode* node)
{
    for (BaseNode* p = m_parent; p; p = p->m_parent) {
        if (p == node)
            return TRUE;
    }
    return FALSE;
}
