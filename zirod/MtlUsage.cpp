/*
 * Answers who uses a material or map and swaps one for another throughout the scene. Scene use is
 * found by climbing from a holder through its dependents until nodes or the scene's own render
 * references are met; tree questions go the other way, down through sub-materials and sub-maps.
 * Sub-maps offered by custom attributes are numbered after the material's own, and the CA
 * functions keep that numbering alike. ReplaceMtlInScene builds on both directions: it rewires
 * only holders that lead to the scene and refuses those the new material is built of.
 */
#include <zirod/MtlUsage.h>

#include <zirod/MtlEditor.h>
#include <zirod/SceneMaterials.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>

#include <baskel/Assert.h>
#include <orvane/CustAttrib.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/INode.h>
#include <orvane/Notify.h>

#include <algorithm>
#include <vector>

namespace {

// Selection counts only for a node whose topmost parent is the scene's root node; a node outside
// that tree gives kSceneUseNone even when selected.
int NodeUse(INode* node)
{
    INode* top = node;
    while (INode* parent = top->GetParentNode())
        top = parent;
    Scene* scene = GetScene();
    if (!scene || static_cast<ReferenceTarget*>(top) != static_cast<ReferenceTarget*>(scene->GetRootNode()))
        return kSceneUseNone;
    return node->IsSelectedNode() ? kSceneUseSelected : kSceneUseUsed;
}

// Climbs recursively from a holder to whatever depends on it and combines the answers bit by bit:
// 1 from a plain node and 3 from a selected one give 3. As 3 has all the bits, the search stops
// there. A holder that cannot be a reference target has no dependents to follow and gives 0.
int UseOf(ReferenceMaker* holder, int depth)
{
    if (!holder)
        return kSceneUseNone;
    if (holder->SuperClassID() == NODE_CLASS_ID)
        return NodeUse(static_cast<INode*>(holder));
    // The render environment and effects count as used without a node, so a map that only the
    // environment holds is still in use.
    Scene* scene = GetScene();
    if (scene &&
        (holder == scene->refs[SCENE_REF_RENDER_ENVIRONMENT] || holder == scene->refs[SCENE_REF_RENDER_EFFECTS]))
        return kSceneUseUsed;
    if (!holder->IsRefTarget())
        return kSceneUseNone;
    // References cannot close a cycle; the bound only keeps a damaged graph
    // from running away.
    constexpr int kMaxDepth = 1000;
    if (depth > kMaxDepth)
        return kSceneUseNone;
    auto* target = static_cast<ReferenceTarget*>(holder);
    int use = kSceneUseNone;
    DependentIterator it(target);
    while (ReferenceMaker* dependent = it.Next()) {
        if (dependent == holder) {
            DbgAssert(dependent != holder);
            continue;
        }
        if (dependent->IsRealDependency(target))
            use |= UseOf(dependent, depth + 1);
        if (use == kSceneUseSelected)
            break;
    }
    return use;
}

// Tells holders that do not count as scene users: the editor, the scene-material list, system
// holders, dependents without a real dependency on the target, and whatever leads to no scene node
// or render reference. The scene walk comes last because it may have to climb the whole graph.
// With a null target the dependency test is left out.
bool IsEditorSideFor(ReferenceMaker* holder, ReferenceTarget* target)
{
    if (holder->SuperClassID() == REF_TARGET_CLASS_ID && holder->ClassID() == kMtlEditorClassID)
        return true;
    if (holder == GetTheSceneMaterials() || holder->SuperClassID() == SYSTEM_HOLDER_CLASS_ID)
        return true;
    if (target && !holder->IsRealDependency(target))
        return true;
    return SceneUseOfRef(holder) == kSceneUseNone;
}

class ReachVisitor : public RefEnumProc {
  public:
    explicit ReachVisitor(ReferenceMaker* wanted) : m_wanted(wanted) {}
    int proc(ReferenceMaker* maker) override
    {
        if (maker == m_wanted) {
            found = true;
            return REF_ENUM_HALT;
        }
        return REF_ENUM_CONTINUE;
    }
    bool found = false;

  private:
    ReferenceMaker* m_wanted;
};

bool Reaches(ReferenceMaker* from, ReferenceMaker* wanted)
{
    if (!from || !wanted)
        return false;
    ReachVisitor visitor(wanted);
    from->EnumRefHierarchy(visitor);
    return visitor.found;
}

ISubMap* SubMapsOf(CustAttrib* attrib)
{
    return attrib ? static_cast<ISubMap*>(attrib->GetInterface(I_SUBMAP)) : nullptr;
}

// The custom attribute whose sub-maps hold index `i` counted past the
// material's own; `i` becomes the index among that attribute's sub-maps.
ISubMap* AttribSubMapsAt(MtlBase* mtl, int& i)
{
    CustAttribContainer* container = mtl->GetCustAttribContainer();
    if (!container)
        return nullptr;
    // Each attribute passed over takes its number of sub-maps off i. With 3 own maps and
    // attributes offering 2 and 4, overall index 6 arrives as 3, becomes 1 after the first
    // attribute, and names sub-map 1 of the second. A null result means the index lies beyond all
    // sub-maps.
    for (int k = 0; k < container->GetNumCustAttribs(); ++k) {
        ISubMap* maps = SubMapsOf(container->GetCustAttrib(k));
        if (!maps)
            continue;
        if (i < maps->NumSubTexmaps())
            return maps;
        i -= maps->NumSubTexmaps();
    }
    return nullptr;
}

} // namespace

int SceneUseOfRef(ReferenceMaker* holder)
{
    return UseOf(holder, 0);
}

bool IsEditorSideUser(ReferenceMaker* holder)
{
    return !holder || IsEditorSideFor(holder, nullptr);
}

// Counts direct dependents, not nodes: a sub-material whose only holder is a parent material worn
// by ten nodes has one user, the parent.
int CountMtlSceneUsers(MtlBase* mtl)
{
    if (!mtl)
        return 0;
    int count = 0;
    DependentIterator it(mtl);
    while (ReferenceMaker* dependent = it.Next()) {
        if (!IsEditorSideFor(dependent, mtl))
            ++count;
    }
    return count;
}

bool SlotTreeReaches(MtlBase* mtl)
{
    if (!mtl)
        return false;
    MtlEditor* editor = GetTheMtlEditor();
    for (int i = 0; i < kZirodSlots; ++i) {
        // The top material is compared by itself first, so the answer for it does not depend on
        // what the reference walk visits.
        MtlBase* top = editor->Slot(i).mtl;
        if (top == mtl || Reaches(top, mtl))
            return true;
    }
    return false;
}

int NumSubTexmapsCA(MtlBase* mtl)
{
    if (!mtl)
        return 0;
    int count = mtl->NumSubTexmaps();
    if (CustAttribContainer* container = mtl->GetCustAttribContainer()) {
        for (int k = 0; k < container->GetNumCustAttribs(); ++k) {
            if (ISubMap* maps = SubMapsOf(container->GetCustAttrib(k)))
                count += maps->NumSubTexmaps();
        }
    }
    return count;
}

Texmap* GetSubTexmapCA(MtlBase* mtl, int i)
{
    if (!mtl || i < 0)
        return nullptr;
    const int own = mtl->NumSubTexmaps();
    if (i < own)
        return mtl->GetSubTexmap(i);
    i -= own;
    ISubMap* maps = AttribSubMapsAt(mtl, i);
    return maps ? maps->GetSubTexmap(i) : nullptr;
}

CStr SubTexmapSlotNameCA(MtlBase* mtl, int i)
{
    if (!mtl || i < 0)
        return CStr("???");
    const int own = mtl->NumSubTexmaps();
    if (i < own)
        return mtl->GetSubTexmapSlotName(i);
    i -= own;
    ISubMap* maps = AttribSubMapsAt(mtl, i);
    return maps ? CStr(maps->GetSubTexmapSlotName(i)) : CStr("???");
}

void SetSubTexmapCA(MtlBase* mtl, int i, Texmap* map)
{
    if (!mtl || i < 0)
        return;
    const int own = mtl->NumSubTexmaps();
    if (i < own) {
        mtl->SetSubTexmap(i, map);
        return;
    }
    i -= own;
    if (ISubMap* maps = AttribSubMapsAt(mtl, i))
        maps->SetSubTexmap(i, map);
}

bool ZirodReaches(ReferenceMaker* from, ReferenceMaker* wanted)
{
    return Reaches(from, wanted);
}

bool MtlTreeHasMtl(Mtl* tree, Mtl* mtl)
{
    if (!tree)
        return false;
    if (tree == mtl)
        return true;
    for (int i = 0; i < tree->NumSubMtls(); ++i) {
        if (MtlTreeHasMtl(tree->GetSubMtl(i), mtl))
            return true;
    }
    return false;
}

bool MtlTreeHasMap(MtlBase* tree, MtlBase* map)
{
    if (!tree)
        return false;
    // Only a texture map can match, so passing a material as `map` finds nothing. Maps are
    // searched at every level, including those of custom attributes, and below a material the
    // sub-materials are searched too.
    if (tree == map && tree->SuperClassID() == TEXMAP_CLASS_ID)
        return true;
    const int maps = NumSubTexmapsCA(tree);
    for (int i = 0; i < maps; ++i) {
        if (MtlTreeHasMap(GetSubTexmapCA(tree, i), map))
            return true;
    }
    if (tree->SuperClassID() == MATERIAL_CLASS_ID) {
        auto* mtl = static_cast<Mtl*>(tree);
        for (int i = 0; i < mtl->NumSubMtls(); ++i) {
            if (MtlTreeHasMap(mtl->GetSubMtl(i), map))
                return true;
        }
    }
    return false;
}

bool NodeUsesMtl(Mtl* nodeMtl, MtlBase* mtl)
{
    if (!nodeMtl || !mtl)
        return false;
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID)
        return MtlTreeHasMtl(nodeMtl, static_cast<Mtl*>(mtl));
    return MtlTreeHasMap(nodeMtl, mtl);
}

bool HighlightNodeForMtl(INode* node, MtlBase* mtl)
{
    if (!node)
        return false;
    // A group head's own material is not looked at; its members decide. A nested head is a member
    // like any other: its material is tested and its children are queued.
    if (!node->IsGroupHeadNode())
        return NodeUsesMtl(node->GetNodeMaterial(), mtl);
    // A branch ends at a node outside the group.
    std::vector<INode*> pending;
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        pending.push_back(node->GetChildNode(i));
    while (!pending.empty()) {
        INode* member = pending.back();
        pending.pop_back();
        if (!member || !member->IsInGroup())
            continue;
        if (NodeUsesMtl(member->GetNodeMaterial(), mtl))
            return true;
        for (int i = 0; i < member->NumberOfChildren(); ++i)
            pending.push_back(member->GetChildNode(i));
    }
    return false;
}

// Replaces in a fixed order: collect the holders, rewire them, swap the entry in the
// scene-material list, perhaps delete the old material, then correct the slots' paths. A null
// newMtl clears the references. Holders on the editor's side and `excluded` keep theirs.
void ReplaceMtlInScene(MtlBase* oldMtl, MtlBase* newMtl, bool deleteOld, ReferenceMaker* excluded)
{
    if (!oldMtl || oldMtl == newMtl)
        return;
    // The holders are gathered first because replacing a reference changes the very dependents the
    // iterator walks.
    std::vector<ReferenceMaker*> holders;
    bool leftAlone = false;
    DependentIterator it(oldMtl);
    while (ReferenceMaker* dependent = it.Next()) {
        // Rewiring what the new material is built of would close a cycle.
        if (dependent == newMtl || Reaches(newMtl, dependent)) {
            leftAlone = true;
            continue;
        }
        holders.push_back(dependent);
    }
    // The old material is still needed after its last reference may have gone, so it stays locked
    // through the rewiring and the list removal. A lock that was already set is left in place and
    // also rules out the deletion below.
    const bool wasKept = oldMtl->TestAFlag(A_LOCK_TARGET) != FALSE;
    oldMtl->SetAFlag(A_LOCK_TARGET);
    for (ReferenceMaker* holder : holders) {
        // Worked out before the rewiring, since afterwards the node no longer has the old material
        // and the closing notification would be missed.
        const bool isNode =
            holder->SuperClassID() == NODE_CLASS_ID && static_cast<INode*>(holder)->GetNodeMaterial() == oldMtl;
        if (isNode)
            BroadcastNotification(NOTIFY_NODE_PRE_MTL, holder);
        if (holder != excluded && !IsEditorSideFor(holder, oldMtl)) {
            // All references are checked, as one holder may have the old material in several
            // places, such as sub-materials 0 and 3.
            for (int i = 0; i < holder->NumRefs(); ++i) {
                if (holder->GetReference(i) != oldMtl)
                    continue;
                holder->ReplaceReference(i, newMtl);
                // With no new material to send the change message from, the holder sends it,
                // provided it can have dependents.
                ReferenceTarget* told = newMtl
                                            ? static_cast<ReferenceTarget*>(newMtl)
                                            : (holder->IsRefTarget() ? static_cast<ReferenceTarget*>(holder) : nullptr);
                if (told)
                    told->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
            }
        }
        if (isNode)
            BroadcastNotification(NOTIFY_NODE_POST_MTL, holder);
    }
    SceneMaterials* list = GetTheSceneMaterials();
    const bool wasListed = list->FindMtl(oldMtl) >= 0;
    if (wasListed)
        list->Remove(oldMtl);
    if (!wasKept)
        oldMtl->ClearAFlag(A_LOCK_TARGET);
    MtlEditor* editor = GetTheMtlEditor();
    // Paths are matched by address, also after the old material is gone.
    const void* oldAddress = oldMtl;
    // Deletion needs every condition: no slot reaches the material, the caller asked for it, it is
    // not being edited, no holder was passed over for the new material's sake, and it was not
    // locked beforehand. If the new material contains the old one, for example, leftAlone is set
    // and the old one survives.
    if (!SlotTreeReaches(oldMtl) && deleteOld && oldMtl != editor->EditedMtl() && !leftAlone && !wasKept) {
        oldMtl->DeleteAllRefsFromMe();
        oldMtl->DeleteMe();
    }
    if (wasListed && newMtl)
        list->Add(newMtl);
    for (int i = 0; i < kZirodSlots; ++i) {
        bool changed = false;
        for (ZirodPathEntry& entry : editor->Slot(i).navPath) {
            if (entry.target == oldAddress) {
                entry.target = newMtl;
                changed = true;
            }
        }
        if (changed)
            editor->ZirodScheduleSlot(i);
    }
    editor->MtlEditorUpdateBrackets();
}

void MarkSlotsBySceneUse()
{
    SceneMaterials* list = GetTheSceneMaterials();
    list->RemoveDuplicates();
    MtlEditor* editor = GetTheMtlEditor();
    for (int i = 0; i < list->Count(); ++i) {
        MtlBase* mtl = (*list)[i];
        if (!mtl)
            continue;
        // Both outcomes are written, so a material that has lost its last scene user also loses
        // its mark.
        if (CountMtlSceneUsers(mtl) > 0)
            editor->MtlEditorSetMark(mtl);
        else
            editor->MtlEditorClearMark(mtl);
    }
}
