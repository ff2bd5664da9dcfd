// Putting materials into the slots, and the undo record of a slot's
// assignment.
#include <zirod/MtlEditor.h>

#include <zirod/intern/EditorParts.h>
#include <zirod/intern/MtlKeeper.h>

#include <baskel/CStr.h>
#include <orvane/Hold.h>
#include <quenta/MacroRecorder.h>

namespace {

constexpr int kIdsPutMtlToSlot = 10504;
constexpr int kIdsPutMapToSlot = 10505;
constexpr int kIdsMakeCopy = 10508;
constexpr int kIdsCopyMapToSlot = 10506;
constexpr int kIdsCopyMtlToSlot = 10507;
constexpr const char* kSlotArrayName = "zirodMaterials";

// Undo record of one slot change. It keeps the old and the new material and puts either back with
// ZirodPutToSlot, not with the undoable form, which would begin a new hold in the middle of an
// undo or redo.
class SetMtlRestore : public RestoreObj {
  public:
    SetMtlRestore(MtlEditor* editor, MtlBase* oldMtl, MtlBase* newMtl, int slot)
        : m_editor(editor), m_old(oldMtl), m_new(newMtl), m_slot(slot)
    {
    }
    void Restore(int isUndo) override
    {
        // A restore that is not part of an undo leaves the slot as it is.
        if (isUndo)
            m_editor->ZirodPutToSlot(m_slot, m_old.Mtl(), 0);
    }
    void Redo() override { m_editor->ZirodPutToSlot(m_slot, m_new.Mtl(), 0); }
    void Description(CStr& text) override { text = "SetMtlRestore"; }

  private:
    MtlEditor* m_editor;
    MtlKeeper m_old;
    MtlKeeper m_new;
    int m_slot;
};

// `valueType` is mr_reftarg for the material itself, mr_copy for a copy
// of it.
void RecordSlotAssign(int slot, MtlBase* mtl, int valueType = mr_reftarg)
{
    // The macro array counts from 1, so slot 0 is recorded as element 1.
    if (macroRecorder)
        macroRecorder->ElementAssign(kSlotArrayName, slot + 1, valueType, mtl);
}

} // namespace

void MtlEditor::ZirodPutToSlot(int slot, MtlBase* mtl, int inPath)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    // Only the active slot goes through ZirodSetEditedMtl and makes use of `inPath`; for another
    // slot the value is ignored and the path simply emptied.
    if (slot == m_activeSlot) {
        ZirodSetEditedMtl(mtl, inPath, 0, 0);
        return;
    }
    // The path led through the old material, so it is emptied before the new one comes in.
    m_slots[slot].navPath.clear();
    // Slot 0 is reference 1, so the slot number is always one less than the reference index.
    ReplaceReference(slot + 1, mtl);
    ZirodScheduleSlot(slot);
    NotifyEdited(REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

void MtlEditor::ZirodPutToSlotUndoable(int slot, MtlBase* mtl, int undoName)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    theHold.Begin();
    // The record must be made before ZirodPutToSlot below, while the slot still holds the old
    // material.
    if (theHold.Holding())
        theHold.Put(new SetMtlRestore(this, m_slots[slot].mtl, mtl, slot));
    theHold.Accept(undoName);
    ZirodPutToSlot(slot, mtl, 0);
}

void MtlEditor::MtlEditorPutMtlToSlot(int slot, MtlBase* mtl)
{
    if (slot < 0 || slot >= kZirodSlots)
        return;
    RecordSlotAssign(slot, mtl);
    // A null `mtl` counts as a map here, so emptying a slot takes the undo name for maps.
    const bool isMaterial = mtl && mtl->SuperClassID() == MATERIAL_CLASS_ID;
    ZirodPutToSlotUndoable(slot, mtl, isMaterial ? kIdsPutMtlToSlot : kIdsPutMapToSlot);
}

// Replaces the active slot's material with a copy of itself, but only while the slot's scene mark
// is set; FALSE means the slot kept its material.
BOOL MtlEditor::ZirodMakeSlotCopy()
{
    ZirodSlot& slot = m_slots[m_activeSlot];
    if (!slot.sceneMark || !slot.mtl)
        return FALSE;
    RecordSlotAssign(m_activeSlot, slot.mtl, mr_copy);
    MtlBase* copy = ZirodCloneFresh(slot.mtl);
    if (!copy)
        return FALSE;
    theHold.Begin();
    theHold.Put(new SetMtlRestore(this, slot.mtl, copy, m_activeSlot));
    theHold.Accept(kIdsMakeCopy);
    ZirodSetEditedMtl(copy, 0, 0, 0);
    // With the mark cleared, another call returns FALSE until something sets it again.
    slot.sceneMark = 0;
    return TRUE;
}

void MtlEditor::ZirodCopySlotTo(int source, int target)
{
    if (source < 0 || source >= kZirodSlots || target < 0 || target >= kZirodSlots || source == target)
        return;
    MtlBase* top = m_slots[source].mtl;
    if (!top)
        return;
    // ZirodSetEditedMtl below works on the active slot, so the target has to become active first.
    ZirodActivateSlot(target, 0);
    MtlBase* copy = ZirodCloneFresh(top);
    if (!copy)
        return;
    m_slots[target].navPath.clear();
    RecordSlotAssign(target, top, mr_copy);
    const bool isMaterial = copy->SuperClassID() == MATERIAL_CLASS_ID;
    // Recorded before the copy goes in, so that the undo record gets the target's previous
    // material.
    theHold.Begin();
    theHold.Put(new SetMtlRestore(this, m_slots[target].mtl, copy, target));
    theHold.Accept(isMaterial ? kIdsCopyMtlToSlot : kIdsCopyMapToSlot);
    ZirodSetEditedMtl(copy, 0, 0, 0);
}
