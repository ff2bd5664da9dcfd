/*
 * Swaps the material or map edited in the active slot for another, both where it is used (the
 * scene or the parent) and in the slot itself. The two browser functions at the end obtain a
 * candidate and pass it to the matching replace function, which does the refusing, the asking
 * about the old one and the swapping. In both swaps the old item is locked before its last user
 * may let go of it, and unlocked once the new one can hold it. They share the active slot and its
 * path, where an empty path means that the top level is being edited.
 */
#include <zirod/ReplaceMtl.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/Navigation.h>
#include <zirod/SceneMaterials.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/RadioChoice.h>
#include <zirod/intern/ZirodIds.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <quenta/MacroRecorder.h>
#include <orvane/Interface.h>
#include <orvane/services/SceneState.h>

#include <string>

namespace {

constexpr int kKeepOldModule = 1;
constexpr int kKeepOldMtlDialog = 193;
constexpr int kKeepOldMapDialog = 200;
// The browser's options for a choice below the top level and at it.
constexpr DWORD kBrowseSubMtl = 5;
constexpr DWORD kBrowseTopMtl = 17;
constexpr DWORD kBrowseSubMap = 6;
constexpr DWORD kBrowseTopMap = 18;
constexpr RefMessage kMsgReloadDependents = 258;
constexpr const char* kSlotArray = "zirodMaterials";
constexpr int kIdsContainsItself = 10140;
constexpr int kIdsMapLoop = 10318;
constexpr int kIdsMapLoopCaption = 10319;

// The last answer of the keep-old questions, for the program run.
ZirodRadioChoice s_keepOldChoice = {kZirodDiscardOld, kZirodKeepOld, kZirodKeepOld};

// A refused material that came from nowhere must not leak.
void DeleteIfUnheld(MtlBase* mtl)
{
    // Something with dependents belongs to them and is left alone, so this may be called for a
    // material that came from the scene or a slot as well as for a new one.
    if (mtl && !mtl->HasDependents())
        mtl->DeleteMe();
}

// Looks for mtl among the slot's top material and the entries of its path. Placed below either of
// these, it would become its own descendant.
bool ContainsItself(MtlEditor* editor, MtlBase* mtl)
{
    const int active = editor->ActiveSlot();
    if (mtl == editor->MtlEditorGetSlotMtl(active))
        return true;
    return ZirodPathFind(editor->Slot(active).navPath, mtl) >= 0;
}

// The scene's render environment, which holds the environment map.
constexpr SClass_ID kEnvironmentSuperClass = 0x1010;

// Walks the direct dependents only, so a map that the environment reaches through another map does
// not count. The answer is useful only after the old map's places have been given to the new one.
bool UsedByEnvironment(MtlBase* map)
{
    DependentIterator it(map);
    while (ReferenceMaker* dependent = it.Next()) {
        if (dependent->SuperClassID() == kEnvironmentSuperClass)
            return true;
    }
    return false;
}

void TellContainsItself(HWND owner)
{
    ResourceManager* res = getResMgr();
    const std::string text = res->getString(kIdsContainsItself);
    const std::string caption = res->getString(kIdsEditorCaption);
    ModalMessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Materials and maps share one remembered choice, so an answer given for a material is also the
// preset of the next map question.
int ZirodAskKeepOld(int dialog, HWND owner)
{
    return ZirodAskRadioChoice(kKeepOldModule, dialog, owner, s_keepOldChoice);
}

// A null mtl empties the parent's sub-material and moves the editing one level up. The refusals
// come before ResetUndoKeepSaveFlag, because what follows it cannot be undone.
int ZirodReplaceEditedMtl(MtlBase* mtl, int isNew, int fromLibrary)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    ZirodSlot& slot = editor->Slot(active);
    HWND owner = editor->MtlEditorGetWindow();
    // Not deleted here, unlike in the refusals below: a slot holds this material.
    if (mtl && slot.navPath.empty() && editor->FindSlotOf(mtl) >= 0)
        return 0;
    if (mtl && ContainsItself(editor, mtl)) {
        TellContainsItself(owner);
        DeleteIfUnheld(mtl);
        return 0;
    }
    // Stays null for a null mtl. keepOld can become true only when newMtl is set, and the
    // SetSubMtl call on newMtl further down relies on that.
    Mtl* newMtl = mtl && mtl->SuperClassID() == MATERIAL_CLASS_ID ? static_cast<Mtl*>(mtl) : nullptr;
    bool keepOld = false;
    // Without a sub-material there is no place to keep the old one, so nothing is asked and the
    // old one is discarded.
    if (newMtl && newMtl->NumSubMtls() > 0 && !newMtl->SuppressKeepOldMtlQuestion()) {
        const int choice = ZirodAskKeepOld(kKeepOldMtlDialog, owner);
        if (!choice) {
            DeleteIfUnheld(mtl);
            return 0;
        }
        keepOld = choice == kZirodKeepOld;
    }
    ResetUndoKeepSaveFlag();
    SetSaveRequiredFlag(1);

    MtlBase* edited = editor->EditedMtl();
    DbgAssert(!edited || edited->SuperClassID() == MATERIAL_CLASS_ID);
    // A freshly created material takes over the old one's name; one from a library or from the
    // scene keeps its own.
    if (isNew && mtl && !fromLibrary && edited)
        mtl->SetName(edited->GetName());
    MtlBase* parent = editor->ZirodPathParent();
    ZirodSwitchOffViewportMap(parent ? parent : edited, edited);
    const TimeValue t = editor->CurrentTime();
    // The old material stays alive through the swap when it is kept.
    const bool lockOld = keepOld && edited && !edited->TestAFlag(A_LOCK_TARGET);
    // Set only when the flag was not there yet, so that clearing it at the end cannot take away a
    // lock that someone else placed.
    if (lockOld)
        edited->SetAFlag(A_LOCK_TARGET);
    // At the top level the scene's uses move to the new material, and a null mtl changes nothing
    // there. Below it only the parent's entry changes, at the index that the path ends with, and
    // null clears that entry.
    if (slot.navPath.empty()) {
        if (mtl && edited)
            ReplaceMtlInScene(edited, mtl, !keepOld);
    } else if (parent && parent->SuperClassID() == MATERIAL_CLASS_ID) {
        static_cast<Mtl*>(parent)->SetSubMtl(ZirodPathLastSubIndex(slot.navPath), static_cast<Mtl*>(mtl));
        parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    if (mtl) {
        // Comes after the old material's places were handed over. Whatever the new one had as
        // sub-material 0 is replaced, and with nothing edited before, that entry becomes empty.
        if (keepOld)
            newMtl->SetSubMtl(0, static_cast<Mtl*>(edited));
        // Update narrows the interval it is given, so it has to start as FOREVER; the result is
        // not used here.
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        editor->ZirodSetEditedMtl(mtl, 1, 0, 0);
    } else {
        // Nothing is left to edit at this level, so the editor shows the parent.
        ZirodGoUpLevels(1);
    }
    // Released only now, when the new material refers to the old one and keeps it alive.
    if (lockOld)
        edited->ClearAFlag(A_LOCK_TARGET);

    ZirodDrawSlotFrame(active, TRUE);
    ZirodRefreshButtons();
    ZirodRedrawSlot(active);
    editor->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    RedrawViews(t, kRedrawAfterMaterialChange);
    return 1;
}

void ZirodWarnDependencyLoop(HWND owner)
{
    ResourceManager* res = getResMgr();
    const std::string text = res->getString(kIdsMapLoop);
    const std::string caption = res->getString(kIdsMapLoopCaption);
    ModalMessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

// A null map clears the parent's entry. The question about the old map is asked only for new maps,
// so an existing map with sub-maps replaces the old one without asking.
int ZirodReplaceEditedMap(Texmap* map, int isNew, int fromLibrary)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    ZirodSlot& slot = editor->Slot(active);
    HWND owner = editor->MtlEditorGetWindow();
    MtlBase* edited = editor->EditedMtl();
    if (map && map == edited) {
        ZirodWarnDependencyLoop(owner);
        return 0;
    }
    bool keepOld = false;
    if (map && isNew && NumSubTexmapsCA(map) > 0) {
        const int choice = ZirodAskKeepOld(kKeepOldMapDialog, owner);
        // Cancelling leaves the scene alone but still resets the undo history, after a new map
        // that nothing holds was deleted.
        if (!choice) {
            DeleteIfUnheld(map);
            ResetUndoKeepSaveFlag();
            return 0;
        }
        keepOld = choice == kZirodKeepOld;
    }
    if (map && isNew && !fromLibrary && edited)
        map->SetName(edited->GetName());
    MtlBase* parent = editor->ZirodPathParent();
    // If the parent P can be reached from the map M, setting M below P would close the ring P, M,
    // P, and any walk down the tree would never end.
    if (map && parent && ZirodReaches(map, parent)) {
        ZirodWarnDependencyLoop(owner);
        return 0;
    }
    ResetUndoKeepSaveFlag();
    SetSaveRequiredFlag(1);
    MtlBase* top = editor->MtlEditorGetSlotMtl(active);
    ZirodSwitchOffViewportMap(top, top);
    const TimeValue t = editor->CurrentTime();
    const bool lockOld = keepOld && edited && !edited->TestAFlag(A_LOCK_TARGET);
    if (lockOld)
        edited->SetAFlag(A_LOCK_TARGET);
    // The parent's entry is set first, with null clearing it; the old map's uses in the scene
    // follow below.
    if (parent && !slot.navPath.empty()) {
        SetSubTexmapCA(parent, ZirodPathLastSubIndex(slot.navPath), map);
        parent->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    if (map) {
        if (edited)
            ReplaceMtlInScene(edited, map, !keepOld, parent);
        // The core's maps have no coordinate generator whose slot type the
        // new map could take over: one the environment now uses takes the
        // environment's.
        if (UsedByEnvironment(map))
            map->RecursInitSlotType(MAPSLOT_ENVIRON);
        // Only a texture map fits into a sub-map entry, hence the check of the old one's class.
        // With nothing to keep there, the new map's own sub-map 0 stays.
        if (keepOld && edited && edited->SuperClassID() == TEXMAP_CLASS_ID)
            map->SetSubTexmap(0, static_cast<Texmap*>(edited));
        Interval valid = FOREVER;
        map->Update(t, valid);
        editor->ZirodSetEditedMtl(map, 1, 0, 0);
    } else {
        ZirodGoUpLevels(1);
    }
    if (lockOld)
        edited->ClearAFlag(A_LOCK_TARGET);
    ZirodRedrawSlot(active);
    editor->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    RedrawViews(t, kRedrawAfterMaterialChange);
    return 1;
}

void ZirodChooseNewMtl()
{
    MtlEditor* editor = GetTheMtlEditor();
    HWND window = editor->MtlEditorGetWindow();
    BOOL isNew = FALSE;
    BOOL cancelled = FALSE;
    BOOL fromLibrary = FALSE;
    MtlBase* chosen = GetMtlEditorServices().BrowseForMtl(
        window, editor->ZirodPathParent() ? kBrowseSubMtl : kBrowseTopMtl, isNew, cancelled, fromLibrary);
    // Gives the activation back to the editor after the browser, on cancelling too.
    if (window)
        SetActiveWindow(window);
    if (cancelled || !chosen || chosen->SuperClassID() != MATERIAL_CLASS_ID)
        return;
    // ZirodReplaceEditedMtl refuses a top level material that a slot already holds, so the slot
    // holding the chosen one gives it up first.
    const int heldBy = editor->FindSlotOf(chosen);
    if (heldBy >= 0)
        editor->ZirodDetachSlot(heldBy);
    if (!ZirodReplaceEditedMtl(chosen, isNew, fromLibrary))
        return;
    editor->NotifyDependents(FOREVER, PART_ALL, kMsgReloadDependents);
    // A new instance of the class: the chosen material itself is by now the
    // slot's, which scripts would name by the slot.
    const Class_ID cid = chosen->ClassID();
    // Only a change of the slot's top material is recorded. Script arrays count from 1, so slot 0
    // is written as element 1.
    if (macroRecorder && editor->Slot(editor->ActiveSlot()).navPath.empty())
        macroRecorder->ElementAssign(kSlotArray, editor->ActiveSlot() + 1, mr_classobj, cid.PartA(), cid.PartB(),
                                     static_cast<unsigned long>(MATERIAL_CLASS_ID), 0);
}

void ZirodPickMapType()
{
    MtlEditor* editor = GetTheMtlEditor();
    HWND window = editor->MtlEditorGetWindow();
    BOOL isNew = FALSE;
    BOOL cancelled = FALSE;
    BOOL fromLibrary = FALSE;
    MtlBase* chosen = GetMtlEditorServices().BrowseForMtl(
        window, editor->ZirodPathParent() ? kBrowseSubMap : kBrowseTopMap, isNew, cancelled, fromLibrary);
    // A null choice that was not cancelled passes on purpose: it means no map and clears the
    // entry.
    if (cancelled || (chosen && chosen->SuperClassID() != TEXMAP_CLASS_ID))
        return;
    ZirodReplaceEditedMap(static_cast<Texmap*>(chosen), isNew, fromLibrary);
    editor->NotifyDependents(FOREVER, PART_ALL, kMsgReloadDependents);
}
