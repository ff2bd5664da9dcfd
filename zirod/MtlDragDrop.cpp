/*
 * Decides what may be dragged between the sample slots, the type button and the rest of the
 * program, and carries out the drops. A drop from outside takes two steps: Drop stores the object
 * in s_pending and posts a message without parameters, and ZirodTakePendingDrop then takes the
 * object out and puts it in place. For a drag that starts at a slot GetDragType has to run first,
 * as it records the source slot that OkToDrop and SameWindowDrop compare with. OkToDrop in turn
 * records the isNew flag, which Drop is not given.
 */
#include <zirod/MtlDragDrop.h>

#include <zirod/EditorControls.h>
#include <zirod/InstanceOrCopy.h>
#include <zirod/MagWindow.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/ReplaceMtl.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/MtlKeeper.h>

#include <memory>

namespace {

// Until the window takes the posted message, the dropped object lives
// through this reference: the pointer alone could dangle by then.
struct PendingDrop {
    std::unique_ptr<MtlKeeper> mtl;
    // Stays -1 for a drop on the type button that replaces the edited material or map.
    int slot = -1;
    bool hadDependents = false;
    BOOL isNew = FALSE;
};
PendingDrop s_pending;

bool IsDroppable(SClass_ID type)
{
    return type == MATERIAL_CLASS_ID || type == TEXMAP_CLASS_ID;
}

MtlEditor* DropEditor()
{
    return GetTheMtlEditor();
}

// Counts only what a slot holds directly; a map or submaterial deeper in a slot's tree is no slot
// top.
bool IsSlotTop(ReferenceTarget* object)
{
    return object && DropEditor()->FindSlotOf(object) >= 0;
}

// Holds one drop at a time: a new one takes the place of a drop still waiting. The cast relies on
// OkToDrop and OkToDropForeign letting only materials and maps through.
void Remember(ReferenceTarget* object, int slot, BOOL isNew)
{
    auto* mtl = static_cast<MtlBase*>(object);
    s_pending.hadDependents = mtl && mtl->HasDependents();
    // Made for a null object too, so an empty keeper pointer means that no drop is pending, while
    // a keeper of null is a pending drop of nothing.
    s_pending.mtl = std::make_unique<MtlKeeper>(mtl);
    s_pending.slot = slot;
    s_pending.isNew = isNew;
}

void PostToWindow(UINT message)
{
    if (HWND window = DropEditor()->MtlEditorGetWindow())
        PostMessageA(window, message, 0, 0);
}

} // namespace

MtlEditorDropHandler& GetMtlEditorDropHandler()
{
    static MtlEditorDropHandler s_handler;
    return s_handler;
}

void MtlEditorDropHandler::SetWindows(HWND slotArea, HWND typeButton)
{
    m_slotArea = slotArea;
    m_typeButton = typeButton;
    m_dragSourceSlot = -1;
}

// Gives -1 for a null window, a window without a magnify record and a point that hits no slot.
int MtlEditorDropHandler::SlotAt(HWND window, POINT point) const
{
    if (!window)
        return -1;
    if (window != m_slotArea) {
        // A magnify window's picture stands for its slot.
        const ZirodMagRecord* magnified = ZirodMagnifyRecord(ZirodMagnifyWindowOfControl(window));
        return magnified != nullptr ? magnified->slot : -1;
    }
    RECT client = {};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height the
    // layout needs.
    GetClientRect(window, &client);
    return ZirodLayout().SlotAt(point, client.right, client.bottom);
}

// Returns 0 where there is nothing to drag.
SClass_ID MtlEditorDropHandler::GetDragType(HWND window, POINT point)
{
    MtlEditor* editor = DropEditor();
    if (window == m_typeButton) {
        MtlBase* edited = editor->EditedMtl();
        return edited ? edited->SuperClassID() : 0;
    }
    // Dragging in the slot area turns the sample instead.
    if (editor->DragMode() == kZirodDragRotates)
        return 0;
    m_dragSourceSlot = SlotAt(window, point);
    MtlBase* top = m_dragSourceSlot >= 0 ? editor->MtlEditorGetSlotMtl(m_dragSourceSlot) : nullptr;
    return top ? top->SuperClassID() : 0;
}

BOOL MtlEditorDropHandler::OkToDrop(ReferenceTarget* object, HWND from, HWND to, POINT point, SClass_ID type,
                                    BOOL isNew)
{
    if (!IsDroppable(type))
        return FALSE;
    m_dropIsNew = isNew;
    MtlEditor* editor = DropEditor();
    MtlBase* edited = editor->EditedMtl();
    if (to == m_typeButton) {
        // Below the top level the new object must fit its parent's place, so its kind has to match
        // the edited one. At the top level another kind is accepted, and Drop puts it into the
        // active slot.
        const bool inPath = !editor->Slot(editor->ActiveSlot()).navPath.empty();
        if (inPath && (!edited || type != edited->SuperClassID()))
            return FALSE;
        if (object == edited)
            return FALSE;
        return inPath || !IsSlotTop(object);
    }
    if (from == m_typeButton)
        return from != to && !IsSlotTop(edited);
    if (to == m_slotArea) {
        if (SlotAt(to, point) < 0)
            return FALSE;
        // A new object may go on any slot. An existing one passes on to the test below, which
        // refuses only the slot it came from.
        if (isNew || !object)
            return isNew;
    }
    // Every other window, magnify windows among them, takes existing
    // objects.
    if (from == to)
        return SlotAt(to, point) != m_dragSourceSlot;
    return TRUE;
}

ReferenceTarget* MtlEditorDropHandler::GetInstance(HWND window, POINT point, SClass_ID)
{
    MtlEditor* editor = DropEditor();
    if (window == m_typeButton)
        return editor->EditedMtl();
    const int slot = SlotAt(window, point);
    return slot >= 0 ? editor->MtlEditorGetSlotMtl(slot) : nullptr;
}

void MtlEditorDropHandler::Drop(ReferenceTarget* object, HWND window, POINT point, SClass_ID)
{
    MtlEditor* editor = DropEditor();
    // A slot's material used in the scene stays there as a copy.
    const int heldBy = editor->FindSlotOf(object);
    if (heldBy >= 0)
        editor->ZirodDetachSlot(heldBy);
    int slot = -1;
    if (window == m_typeButton) {
        MtlBase* edited = editor->EditedMtl();
        const bool topLevel = editor->Slot(editor->ActiveSlot()).navPath.empty();
        // A map dropped on the button while a top-level material is edited, for example, becomes a
        // drop into the active slot. Equal kinds, a nested level or a null object take the replace
        // messages instead.
        if (topLevel && object && edited && object->SuperClassID() != edited->SuperClassID()) {
            slot = editor->ActiveSlot();
        } else {
            Remember(object, -1, m_dropIsNew);
            PostToWindow(object && object->SuperClassID() == TEXMAP_CLASS_ID ? kZirodMsgReplaceMap
                                                                             : kZirodMsgReplaceMtl);
            return;
        }
    } else {
        slot = SlotAt(window, point);
    }
    if (slot < 0)
        return;
    Remember(object, slot, m_dropIsNew);
    PostToWindow(kZirodMsgSlotDrop);
}

void MtlEditorDropHandler::SameWindowDrop(HWND window, POINT, POINT to)
{
    const int target = SlotAt(window, to);
    if (target < 0 || target == m_dragSourceSlot || m_dragSourceSlot < 0)
        return;
    DropEditor()->ZirodCopySlotTo(m_dragSourceSlot, target);
}

// Acts at once, without a pending drop, and only for drags from the type button.
void MtlEditorDropHandler::LocalDrop(HWND from, HWND to, POINT, POINT end)
{
    if (from != m_typeButton)
        return;
    const int target = SlotAt(to, end);
    MtlEditor* editor = DropEditor();
    // Fetched before ZirodActivateSlot below changes which material is the edited one.
    MtlBase* mtl = editor->EditedMtl();
    if (target < 0 || !mtl)
        return;
    const int answer = AskInstanceOrCopy(editor->MtlEditorGetWindow());
    if (answer == kAnswerCancelled)
        return;
    if (answer == kAnswerCopy)
        mtl = ZirodCloneFresh(mtl);
    // ZirodSetEditedMtl writes to the active slot, so the target must be active by then.
    if (target != editor->ActiveSlot())
        editor->ZirodActivateSlot(target, 0);
    editor->Slot(target).navPath.clear();
    Interval valid = FOREVER;
    mtl->Update(editor->CurrentTime(), valid);
    editor->ZirodSetEditedMtl(mtl, 0, 0, 0);
    ZirodRefreshButtons();
    editor->MtlEditorUpdateBrackets();
}

BOOL MtlEditorDropHandler::OkToDropForeign(ReferenceTarget* object, HWND from, HWND to, POINT, SClass_ID type)
{
    if (!IsDroppable(type))
        return FALSE;
    if (from == m_typeButton)
        return !IsSlotTop(DropEditor()->EditedMtl());
    return !(IsSlotTop(object) && to == m_slotArea);
}

// A message that finds nothing pending does nothing, so a drop is carried out at most once.
void ZirodTakePendingDrop(UINT message)
{
    if (!s_pending.mtl)
        return;
    // Moving the keeper out empties the pending drop and keeps the material alive until this
    // function returns.
    const std::unique_ptr<MtlKeeper> keeper = std::move(s_pending.mtl);
    MtlBase* mtl = keeper->Mtl();
    MtlEditor* editor = DropEditor();
    switch (message) {
    case kZirodMsgSlotDrop:
        if (mtl && s_pending.slot >= 0)
            editor->MtlEditorPutMtlToSlot(s_pending.slot, mtl);
        break;
    case kZirodMsgReplaceMtl:
        // Null is passed on as a replacement by nothing; an object of the wrong kind is dropped.
        if (!mtl || mtl->SuperClassID() == MATERIAL_CLASS_ID)
            ZirodReplaceEditedMtl(mtl, s_pending.isNew, 0);
        break;
    case kZirodMsgReplaceMap:
        if (!mtl || mtl->SuperClassID() == TEXMAP_CLASS_ID)
            ZirodReplaceEditedMap(static_cast<Texmap*>(mtl), s_pending.isNew, 0);
        break;
    default:
        break;
    }
}

void ZirodForgetPendingDrop()
{
    // A drop message still in the queue then finds no keeper and does nothing.
    s_pending.mtl.reset();
}
