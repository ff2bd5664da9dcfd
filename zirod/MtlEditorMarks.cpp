// The editor's side of the scene-material list: the slots' scene marks and
// the conversion of an older file's material list.
#include <zirod/MagWindow.h>
#include <zirod/MtlEditor.h>

#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/intern/EditorParts.h>

#include <scene/Scene.h>

#include <orvane/ClassDesc.h>

#include <vector>

// Recomputes what the slot knows about the scene; an index outside the slots is ignored, and an
// empty slot gets mark 0. It draws nothing itself, so MtlEditorUpdateBrackets compares the new
// mark with the drawn one.
void MtlEditor::ZirodRefreshSlotState(int slot)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    ZirodSlot& s = m_slots[slot];
    if (!s.mtl) {
        s.sceneMark = 0;
        return;
    }
    s.nameInScene = HasSceneNamesake(s.mtl) ? 1 : 0;
    s.sceneMark = SceneUseOfRef(s.mtl);
}

void MtlEditor::MtlEditorUpdateBrackets()
{
    const bool open = MtlEditorIsOpen() != FALSE;
    // The marks are brought up to date even while the window is closed; only the redraw depends on
    // it being open.
    for (int i = 0; i < kZirodSlots; ++i) {
        ZirodRefreshSlotState(i);
        if (open && m_slots[i].sceneMark != m_slots[i].drawnMark)
            ZirodRedrawSlotMarks(i);
    }
}

void MtlEditor::ZirodScheduleSlot(int slot)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    // An empty interval holds no time, so the slot's image counts as out of date at every frame.
    m_slots[slot].imageValid.SetEmpty();
    if (MtlEditorIsOpen())
        ZirodInvalidateSlotArea(slot);
    ZirodScheduleMagnifyWindow(slot);
}

void MtlEditor::AdoptOldSceneMaterials()
{
    Scene* scene = GetScene();
    ReferenceTarget* old = scene ? scene->refs[SCENE_REF_SCENE_MATERIALS] : nullptr;
    if (!old || !(old->ClassID() == GetOldSceneMtlLibClassDesc()->ClassID()))
        return;
    SceneMaterials* list = GetTheSceneMaterials();
    // The old list's materials stay alive while they move.
    std::vector<MtlBase*> moving;
    if (auto* oldLib = dynamic_cast<MtlBaseLib*>(old)) {
        for (int i = 0; i < oldLib->Count(); ++i)
            moving.push_back((*oldLib)[i]);
    }
    MtlLib* read = GetTheZirodMtlLib();
    for (int i = 0; i < read->Count(); ++i)
        moving.push_back((*read)[i]);
    std::vector<MtlBase*> locked;
    for (MtlBase* mtl : moving) {
        // Skipping materials that already carry the flag keeps a lock set elsewhere and records a
        // material listed twice only once.
        if (mtl && !mtl->TestAFlag(A_LOCK_TARGET)) {
            mtl->SetAFlag(A_LOCK_TARGET);
            locked.push_back(mtl);
        }
    }
    scene->ReplaceReference(SCENE_REF_SCENE_MATERIALS, list);
    list->DeleteAll();
    // Duplicates are dropped here: with A, B in the old library and B, C in the other, the list
    // becomes A, B, C.
    for (MtlBase* mtl : moving) {
        if (mtl && list->FindMtl(mtl) < 0)
            list->Add(mtl);
    }
    read->DeleteAll();
    // Unlocking waits until the new list holds the materials; the deletion check must follow the
    // cleared flag.
    for (MtlBase* mtl : locked) {
        mtl->ClearAFlag(A_LOCK_TARGET);
        mtl->CheckAutoDeleteFromCore();
    }
}
