/*
 * Keeps the list of the scene's materials in step with the scene, and finds or switches off the
 * maps that materials show in the viewports. Materials reach the list by a walk over the scene's
 * nodes or by a reference message saying that one has gained a scene user; both paths end in
 * SceneMaterials::Add. Outside such a walk, Add also refreshes the editor's marks and buttons. The
 * searches by name start from the list and go down its entries' trees, so what is neither listed
 * nor below a listed entry is not found.
 */
#include <zirod/SceneMaterials.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/ZirodIds.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>
#include <services/AppShellServices.h>

#include <baskel/Assert.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>

#include <cstring>
#include <string>
#include <unordered_set>

namespace {

constexpr int kIdsDeactivateMapsQuestion = 10307;

// The two empty overrides keep the object alive when its last reference goes:
// GetTheMaterialLibrary holds it in a static pointer that would otherwise be left dangling.
class ZirodMaterialLibrary : public MtlBaseLib {
  public:
    void MaybeAutoDelete() override {}
    void DeleteThis() override {}
};

class ZirodPlainMtlLib : public MtlLib {
  public:
    void MaybeAutoDelete() override {}
    void DeleteThis() override {}
};

// The class older files kept the scene's material list in; it is read
// only to move its materials into the scene's list.
const Class_ID kOldMtlLibClassID(4369, 0);

// Unlike the two libraries above, this one keeps the inherited deletion: it is no singleton, and
// Create makes a new one at each call.
class OldSceneMtlLib : public MtlLib {
  public:
    Class_ID ClassID() override { return kOldMtlLibClassID; }
};

class OldSceneMtlLibDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // The caller receives a bare void*, so the cast to ReferenceTarget has to happen here, while
    // the type is still known and the address can be adjusted to that base.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new OldSceneMtlLib); }
    const char* ClassName() override { return "MtlLib"; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return kOldMtlLibClassID; }
    const char* Category() override { return ""; }
};

OldSceneMtlLibDesc s_oldSceneMtlLibDesc;

// True while ZirodRefreshSceneMaterials walks the nodes. Add then leaves out its own refresh, so a
// walk that adds 200 materials updates the brackets and buttons once at the end and not 200 times
// on the way.
bool s_sceneRefreshRunning = false;

// The comparison is case-sensitive, and a null on either side is no match.
bool SameName(MtlBase* mtl, const char* name)
{
    return mtl && name && std::strcmp(mtl->GetName().data(), name) == 0;
}

// A material is tested before its sub-materials, and these in index order: if a parent and its
// child are both called "Steel", the parent is returned. An empty sub-material slot just yields
// null and the search goes on.
Mtl* FindMtlInTree(Mtl* mtl, const char* name)
{
    if (!mtl)
        return nullptr;
    if (SameName(mtl, name))
        return mtl;
    for (int i = 0; i < mtl->NumSubMtls(); ++i) {
        if (Mtl* found = FindMtlInTree(mtl->GetSubMtl(i), name))
            return found;
    }
    return nullptr;
}

// Sub-materials are searched before the tree's own maps, so of two maps with the same name the one
// inside a sub-material wins over one set directly on the parent.
Texmap* FindMapInTree(MtlBase* tree, const char* name)
{
    if (!tree)
        return nullptr;
    if (tree->SuperClassID() == TEXMAP_CLASS_ID && SameName(tree, name))
        return static_cast<Texmap*>(tree);
    if (tree->SuperClassID() == MATERIAL_CLASS_ID) {
        auto* mtl = static_cast<Mtl*>(tree);
        for (int i = 0; i < mtl->NumSubMtls(); ++i) {
            if (Texmap* found = FindMapInTree(mtl->GetSubMtl(i), name))
                return found;
        }
    }
    const int maps = NumSubTexmapsCA(tree);
    for (int i = 0; i < maps; ++i) {
        if (Texmap* found = FindMapInTree(GetSubTexmapCA(tree, i), name))
            return found;
    }
    return nullptr;
}

// Climbs from `maker` through its dependents to the materials that have `shown` as their active
// map. A branch ends at the first material with an active map: if that map is `shown` it is
// switched off there, and if it is another one the material is left alone. Materials without an
// active map are passed through.
void SwitchOffFrom(ReferenceMaker* maker, MtlBase* shown, int depth)
{
    constexpr int kMaxDepth = 1000;
    if (!maker || depth > kMaxDepth)
        return;
    if (maker->SuperClassID() == MATERIAL_CLASS_ID) {
        auto* mtl = static_cast<Mtl*>(maker);
        if (mtl->GetActiveTexmap() == shown) {
            shown->DecrActive();
            mtl->SetActiveTexmap(nullptr);
            mtl->ClearMtlFlag(MTL_SUB_DISPLAY_ENABLED | MTL_TEX_DISPLAY_ENABLED);
            return;
        }
        if (mtl->GetActiveTexmap())
            return;
    }
    if (!maker->IsRefTarget())
        return;
    auto* target = static_cast<ReferenceTarget*>(maker);
    DependentIterator it(target);
    while (ReferenceMaker* dependent = it.Next()) {
        // Dependents that merely hold a reference, such as the MtlAssign1 undo record, answer
        // FALSE here and are not climbed.
        if (dependent->IsRealDependency(target))
            SwitchOffFrom(dependent, shown, depth + 1);
    }
}

// Materials shared by many nodes go into the list once: a duplicate would
// only be dropped again by the next rebuild, and each add costs a pass over
// the list.
class AddNodeMaterials : public ITreeEnumProc {
  public:
    // The set starts with what is already listed. In the callback insert().second is true for a
    // pointer not met before, so two nodes sharing an unlisted material lead to one Add.
    AddNodeMaterials()
    {
        SceneMaterials* list = GetTheSceneMaterials();
        for (int i = 0; i < list->Count(); ++i)
            m_listed.insert((*list)[i]);
    }
    int callback(INode* node) override
    {
        Mtl* mtl = node->GetNodeMaterial();
        if (mtl && m_listed.insert(mtl).second)
            GetTheSceneMaterials()->Add(mtl);
        return 0;
    }

  private:
    std::unordered_set<MtlBase*> m_listed;
};

void RefreshEditorMarks()
{
    GetTheMtlEditor()->MtlEditorUpdateBrackets();
    ZirodRefreshButtons();
}

} // namespace

SceneMaterials* GetTheSceneMaterials()
{
    // Made on first use and never deleted: the scene and loaded files may
    // still reach it while the program's statics are torn down.
    static SceneMaterials* s_list = new SceneMaterials;
    return s_list;
}

MtlBaseLib* GetTheMaterialLibrary()
{
    static MtlBaseLib* s_library = new ZirodMaterialLibrary;
    return s_library;
}

MtlLib* GetTheZirodMtlLib()
{
    static MtlLib* s_library = new ZirodPlainMtlLib;
    return s_library;
}

ClassDesc* GetOldSceneMtlLibClassDesc()
{
    return &s_oldSceneMtlLibDesc;
}

int SceneMaterials::Add(MtlBase* mtl)
{
    if (!mtl)
        return -1;
    // The lock keeps the material alive while references to it are made. A lock that was set
    // before the call belongs to someone else and is left on at the end.
    const bool wasKept = mtl->TestAFlag(A_LOCK_TARGET) != FALSE;
    mtl->SetAFlag(A_LOCK_TARGET);
    // Making the reference can send a message back to this list. NotifyRefChanged ignores it while
    // m_adding is set; otherwise it could add the same material a second time from inside this
    // call.
    m_adding = true;
    const int index = MtlBaseLib::Add(mtl);
    m_adding = false;
    ZirodMarkBrowserSceneListStale();
    if (!s_sceneRefreshRunning)
        RefreshEditorMarks();
    if (!wasKept)
        mtl->ClearAFlag(A_LOCK_TARGET);
    return index;
}

void SceneMaterials::Remove(MtlBase* mtl)
{
    // The same guard as in Add: a material that still has scene users would otherwise qualify in
    // NotifyRefChanged for being listed again as soon as its reference goes.
    m_adding = true;
    MtlBaseLib::Remove(mtl);
    m_adding = false;
    ZirodMarkBrowserSceneListStale();
    RefreshEditorMarks();
}

RefResult SceneMaterials::NotifyRefChanged(Interval, RefTargetHandle target, PartID& partID, RefMessage message)
{
    switch (message) {
    case REFMSG_REF_DELETED + 1: // a reference to the target changed: it may have gained a scene user
        if (!m_adding && target && target->SuperClassID() == MATERIAL_CLASS_ID) {
            auto* mtl = static_cast<MtlBase*>(target);
            if (CountMtlSceneUsers(mtl) > 0 && FindMtl(mtl) < 0) {
                GetTheMtlEditor()->MtlEditorSetMark(mtl);
                // The list follows the scene by itself, so this add is kept out of whatever undo
                // record is open.
                theHold.Suspend();
                Add(mtl);
                theHold.Resume();
            }
        }
        break;
    case REFMSG_PRE_MTL_CHANGE: {
        // For this message partID carries the address of a ZirodSubLink and not a set of part
        // bits. A null link or one with an end missing is ignored.
        const auto* link = reinterpret_cast<const ZirodSubLink*>(partID);
        if (link && link->child && link->parent) {
            const SClass_ID sclass = link->child->SuperClassID();
            if (sclass == MATERIAL_CLASS_ID || sclass == TEXMAP_CLASS_ID) {
                DbgAssert(link->parent->SuperClassID() == MATERIAL_CLASS_ID ||
                          link->parent->SuperClassID() == TEXMAP_CLASS_ID);
                // The shown map is looked for below the child, while the climb that switches it
                // off starts at the parent.
                ZirodSwitchOffViewportMap(static_cast<MtlBase*>(link->parent), static_cast<MtlBase*>(link->child));
            }
        }
        break;
    }
    case REFMSG_DISPLAY_MATERIAL_CHANGE: {
        // Here partID is the address of the material itself, which serves both as the tree to
        // search and as the start of the climb.
        auto* mtl = reinterpret_cast<MtlBase*>(partID);
        if (mtl) {
            ZirodSwitchOffViewportMap(mtl, mtl);
            NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
            RedrawViews(GetTheMtlEditor()->CurrentTime(), kRedrawAfterMaterialChange);
        }
        break;
    }
    default:
        break;
    }
    return REF_SUCCEED;
}

void ZirodRefreshSceneMaterials()
{
    MarkSlotsBySceneUse();
    s_sceneRefreshRunning = true;
    // The adder copies the list as it stands at this point, so work that may change the list
    // belongs before this line.
    AddNodeMaterials adder;
    if (Scene* scene = GetScene())
        EnumSceneNodes(scene, &adder, 1, 0);
    s_sceneRefreshRunning = false;
    RefreshEditorMarks();
}

Mtl* FindSceneMtlByName(const char* name)
{
    SceneMaterials* list = GetTheSceneMaterials();
    for (int i = 0; i < list->Count(); ++i) {
        MtlBase* entry = (*list)[i];
        if (entry && entry->SuperClassID() == MATERIAL_CLASS_ID) {
            if (Mtl* found = FindMtlInTree(static_cast<Mtl*>(entry), name))
                return found;
        }
    }
    return nullptr;
}

Texmap* FindSceneMapByName(const char* name)
{
    SceneMaterials* list = GetTheSceneMaterials();
    for (int i = 0; i < list->Count(); ++i) {
        if (Texmap* found = FindMapInTree((*list)[i], name))
            return found;
    }
    return nullptr;
}

// `mtl` itself counts as a match when it is in the list or below an entry, so true does not prove
// that a second one of that name exists.
bool HasSceneNamesake(MtlBase* mtl)
{
    if (!mtl)
        return false;
    const char* name = mtl->GetName().data();
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID)
        return FindSceneMtlByName(name) != nullptr;
    return FindSceneMapByName(name) != nullptr;
}

// MTL_TEX_DISPLAY_ENABLED marks the shown item itself, MTL_SUB_DISPLAY_ENABLED says that one lies
// below. A branch with neither flag is cut off at once, so both must be kept up to date along the
// path. For a material with the sub flag whose second map has the display flag, that second map is
// returned.
MtlBase* ZirodFindShownMap(MtlBase* tree)
{
    if (!tree)
        return nullptr;
    if (tree->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
        return tree;
    if (!tree->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED))
        return nullptr;
    for (int i = 0; i < tree->NumSubTexmaps(); ++i) {
        if (MtlBase* found = ZirodFindShownMap(tree->GetSubTexmap(i)))
            return found;
    }
    if (tree->SuperClassID() == MATERIAL_CLASS_ID) {
        auto* mtl = static_cast<Mtl*>(tree);
        for (int i = 0; i < mtl->NumSubMtls(); ++i) {
            if (MtlBase* found = ZirodFindShownMap(mtl->GetSubMtl(i)))
                return found;
        }
    }
    return nullptr;
}

void ZirodSwitchOffViewportMap(MtlBase* owner, MtlBase* tree)
{
    if (MtlBase* shown = ZirodFindShownMap(tree))
        SwitchOffFrom(owner, shown, 0);
}

void ZirodDeactivateAllViewportMaps()
{
    ResourceManager* res = getResMgr();
    const std::string text = res->getString(kIdsDeactivateMapsQuestion);
    const std::string caption = res->getString(kIdsEditorCaption);
    // An answer other than Yes, closing the box included, leaves the maps as they are.
    if (ModalMessageBoxA(GetAppShellServices().GetAppMainWindow(), text.c_str(), caption.c_str(),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    MarkSlotsBySceneUse();
    SceneMaterials* list = GetTheSceneMaterials();
    for (int i = 0; i < list->Count(); ++i) {
        if (MtlBase* mtl = (*list)[i])
            DeactivateMapsInTree(mtl);
    }
    RefreshEditorMarks();
    // The maps go from nodes the views keep in their cached backgrounds:
    // every view draws again from scratch.
    GetAppShellServices().RedrawAllViewports();
}
