// What the browser does with its entries: the toolbar buttons, the library
// toolbar, the list's double click and the drag-and-drop manager.
#include <zirod/MtlBrowser.h>

#include <zirod/MtlEditor.h>
#include <zirod/MtlBrowserLibraryOps.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/MtlBrowserIds.h>

#include <services/MtlEditorServices.h>

#include <orvane/ids.h>

namespace {

constexpr int kLibraryUpdateButton = 1411;
constexpr char kOpenScriptedEditor[] = " vMaterialED.fOpen() ";

bool IsMtlOrMap(SClass_ID type)
{
    return type == MATERIAL_CLASS_ID || type == TEXMAP_CLASS_ID;
}

} // namespace

// ---- commands ----

bool MtlBrowser::RunEntryCommand(int id)
{
    switch (id) {
    case kBrowserApplyButton:
        ApplyBrowsedMtlToSelection(SelectedEntry());
        return true;
    case kBrowserScriptedEditorButton:
        GetMtlEditorServices().RunScriptText(kOpenScriptedEditor);
        return true;
    case kLibraryUpdateButton:
        UpdateSceneMtlsFromLibrary();
        return true;
    default:
        return false;
    }
}

void MtlBrowser::OnListDoubleClick(POINT point)
{
    const int hit = HitTest(point);
    // A negative hit means the point is on no entry, and a double click on an entry other than the
    // selected one is ignored as well.
    if (hit >= 0 && hit == m_selected)
        DoubleClickEntry(hit);
}

void MtlBrowser::DoubleClickEntry(int index)
{
    MtlBase* entry = Entry(index);
    if (!entry || m_source == kBrowseLibrary)
        return;
    SendEntryToScriptedEditor(*this, index);
    // In a modal browser the double click is the final choice: the dialog closes with IDOK and the
    // active slot work below does not run.
    if (m_modal) {
        if (m_dialog)
            EndDialog(m_dialog, IDOK);
        return;
    }
    MtlEditor* editor = GetTheMtlEditor();
    if (!editor->MtlEditorIsOpen() || m_source == kBrowseActiveSlot)
        return;
    // The scripted put above may have changed the slots: look again.
    entry = Entry(index);
    if (!entry)
        return;
    // A negative result means that no slot holds the entry, so the entry itself goes into the
    // active slot and no copy is made.
    if (editor->FindSlotOf(entry) < 0) {
        editor->MtlEditorPutToActiveSlot(entry);
        return;
    }
    if (entry == editor->MtlEditorGetActiveSlotMtl())
        return;
    // The entry already sits in another slot: two slots must not share one
    // material, so the active slot takes a copy.
    SuspendBrowserNotifications();
    // Notifications are held back only while the clone is made; they are on again before the copy
    // is put into the slot.
    auto* copy = static_cast<MtlBase*>(CloneRefHierarchy(entry));
    ResumeBrowserNotifications();
    editor->MtlEditorPutMtlToSlot(editor->ActiveSlot(), copy);
}

// ---- drag and drop ----

MtlBase* MtlBrowserDragPart::EntryAt(HWND window, POINT point)
{
    // A point over the preview stands for the selected entry, whatever its coordinates. A null
    // window falls through to the list's hit test.
    if (window && window == m_owner->PreviewWindow())
        return m_owner->SelectedEntry();
    return m_owner->Entry(m_owner->HitTest(point));
}

SClass_ID MtlBrowserDragPart::GetDragType(HWND window, POINT point)
{
    MtlBase* entry = EntryAt(window, point);
    return entry ? entry->SuperClassID() : 0;
}

BOOL MtlBrowserDragPart::IsNew()
{
    return m_owner->Source() == kBrowseNew ? TRUE : FALSE;
}

// The order of the tests matters: a drop back onto the same window is refused even for a new
// object, a new object is then accepted whatever the source, and the rest pass only as materials
// or maps over the library list.
BOOL MtlBrowserDragPart::OkToDrop(ReferenceTarget* dropped, HWND from, HWND to, POINT, SClass_ID, BOOL isNew)
{
    if (from == to)
        return FALSE;
    if (isNew)
        return TRUE;
    if (dropped && IsMtlOrMap(dropped->SuperClassID()))
        return m_owner->Source() == kBrowseLibrary ? TRUE : FALSE;
    return FALSE;
}

int MtlBrowserDragPart::SlotOwner()
{
    switch (m_owner->Source()) {
    case kBrowseLibrary:
        return 5;
    case kBrowseMtlEditor:
    case kBrowseActiveSlot:
        return 6;
    case kBrowseSelected:
    case kBrowseScene:
    case kBrowseSceneObjects:
        return 7;
    case kBrowseNew:
        return 4;
    default:
        // The hosted view shows no entries of its own.
        return 0;
    }
}

ReferenceTarget* MtlBrowserDragPart::GetInstance(HWND window, POINT point, SClass_ID)
{
    return EntryAt(window, point);
}

void MtlBrowserDragPart::Drop(ReferenceTarget* dropped, HWND, POINT, SClass_ID type)
{
    // OkToDrop lets new objects through for other sources too, so kind and source are tested again
    // and such drops end here without effect. Do not use `dropped` after the call: a cancelled
    // name clash can delete it.
    if (dropped && IsMtlOrMap(type) && m_owner->Source() == kBrowseLibrary)
        AddMtlToLibrary(m_owner, static_cast<MtlBase*>(dropped));
}
