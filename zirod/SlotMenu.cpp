/*
 * Loads the slot menu, sets its items from the editor's current state, shows it and carries out
 * what was chosen. ZirodSlotMenu does these steps in turn and passes the chosen id to
 * ZirodSlotMenuCommand, which can also be called directly with an id. Nothing is stored here: drag
 * mode, options and active slot come from the editor, and the zoom level from the layout, each
 * time the menu opens.
 */
#include <zirod/SlotMenu.h>

#include <zirod/MagWindow.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorOptions.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/RenderMap.h>
#include <zirod/intern/EditorParts.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/UIServices.h>

namespace {

constexpr int kMenuModule = 1;
constexpr int kSlotMenuId = 333;
constexpr int kDragCopy = 40270;
constexpr int kDragRotate = 40271;
constexpr int kResetRotationItem = 40272;
constexpr int kRenderMapItem = 40274;
constexpr int kOptionsItem = 40275;
constexpr int kZoom3x2 = 40293;
constexpr int kZoom6x4 = 40294;
constexpr int kZoom5x3 = 40295;
constexpr int kMagnifyItem = 40296;

// Sets both states each time, so whatever the menu resource holds for these items is overridden.
void SetItem(HMENU menu, int id, bool enabled, bool checked)
{
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// A null level counts as not a map.
bool IsMapLevel(MtlBase* mtl)
{
    return mtl && mtl->SuperClassID() == TEXMAP_CLASS_ID;
}

void SetStates(HMENU menu, bool fromMagnifier)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    // A map shown flat has no sample object to turn, so the rotate mode and the rotation reset are
    // grayed for it.
    const bool flatMap = editor->Options().mapDisplay2D && IsMapLevel(editor->ZirodShownMtl(active));
    const int zoom = ZirodLayout().zoomLevel;
    SetItem(menu, kDragCopy, true, editor->DragMode() == kZirodDragCopies);
    SetItem(menu, kDragRotate, !flatMap, editor->DragMode() == kZirodDragRotates);
    SetItem(menu, kResetRotationItem, !flatMap, false);
    // Render Map looks at the slot's current level, while `flatMap` above looks at the shown one;
    // the two can differ.
    SetItem(menu, kRenderMapItem, IsMapLevel(editor->ZirodCurrentSlotMtl(active)), false);
    SetItem(menu, kOptionsItem, true, false);
    SetItem(menu, kMagnifyItem, !fromMagnifier, false);
    SetItem(menu, kZoom3x2, true, zoom == 0);
    // The ids do not follow the zoom order: level 1 is 5x3 (40295) and level 2 is 6x4 (40294).
    // ZirodSlotMenuCommand must keep the same pairing.
    SetItem(menu, kZoom5x3, true, zoom == 1);
    SetItem(menu, kZoom6x4, true, zoom == 2);
}

} // namespace

void ZirodSlotMenu(HWND window, POINT point, bool fromMagnifier)
{
    HMENU menu = LoadMenuA(getResMgr()->getHInst(kMenuModule), MAKEINTRESOURCEA(kSlotMenuId));
    if (!menu)
        return;
    // The popup belongs to `menu`, so destroying `menu` below frees both.
    HMENU popup = GetSubMenu(menu, 0);
    SetStates(popup, fromMagnifier);
    RECT rect = {};
    GetWindowRect(window, &rect);
    // A window at (100, 50) and a point of (30, 20) give the screen position (128, 70).
    const POINT screen = {rect.left + point.x - 2, rect.top + point.y};
    const UINT chosen = TrackControlMenu(popup, window, screen);
    DestroyMenu(menu);
    // Zero means the menu was closed without a choice. The menu is already destroyed when the
    // command runs, so a command that opens a window does not keep it alive.
    if (chosen)
        ZirodSlotMenuCommand(static_cast<int>(chosen));
}

// Does not look at the grayed state: a caller that passes an id directly gets the action even
// where the menu would have refused it.
bool ZirodSlotMenuCommand(int id)
{
    MtlEditor* editor = GetTheMtlEditor();
    switch (id) {
    case kDragCopy:
        editor->SetDragMode(kZirodDragCopies);
        return true;
    case kDragRotate:
        editor->SetDragMode(kZirodDragRotates);
        return true;
    case kResetRotationItem:
        ZirodResetRotation();
        return true;
    case kRenderMapItem:
        ZirodRenderMap();
        return true;
    case kOptionsItem:
        MtlEditorSaveOptions();
        return true;
    case kMagnifyItem:
        ZirodOpenMagnifyWindow(editor->ActiveSlot());
        return true;
    case kZoom3x2:
        ZirodChangeZoom(0);
        return true;
    case kZoom5x3:
        ZirodChangeZoom(1);
        return true;
    case kZoom6x4:
        ZirodChangeZoom(2);
        return true;
    default:
        return false;
    }
}

void ZirodResetRotation()
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    MtlBase* top = editor->MtlEditorGetSlotMtl(active);
    if (!top)
        return;
    top->SetSampleRotation(Quat());
    // The stored image is marked as valid for no time before the redraw, since it still shows the
    // old rotation.
    editor->Slot(active).imageValid.SetEmpty();
    ZirodRedrawSlot(active);
}
