// Opening and preparing the label menu.
#include <viewport/LabelMenu.h>
#include <viewport/ViewsMenu.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/interact/CommandMode.h>
#include <revoka/UndoManager.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Opens the label menu and brings the items of a popup into line with the viewport and the current
// modes. OpenLabelMenu only loads the template and tracks its first popup; PrepareLabelMenu works
// on whatever menu handle it is given, mostly by item id, so a menu that lacks some of the items
// can pass through it too. The views popup at its fixed position marks the label menu, and only
// then are the views filled in and the select items renamed or deleted.
constexpr int kLevelPrefixText = 20791;
constexpr int kUndoText = 10011;
constexpr int kRedoText = 10012;
constexpr int kSelectCameraText = 20772;
constexpr int kSelectLightText = 20773;
constexpr int kSelectShapeText = 20774;
constexpr int kSelectCameraTargetText = 20776;
constexpr int kSelectLightTargetText = 20777;
constexpr UINT kSelectItem = 40247;
constexpr UINT kSelectTargetItem = 40248;
constexpr UINT kUndoItem = 40137;
constexpr UINT kRedoItem = 40138;
constexpr UINT kSafeFrameItem = 40122;
constexpr UINT kOtherLevelItem = 40260;
constexpr int kOtherLevelPosition = 2;
constexpr int kLevelTextCompared = 3;
// Edged faces show on shaded levels only, unless nothing degrades.
constexpr int kLastEdgedFacesLevel = 3;

char s_levelText[128] = "";

// Never answers null, because callers hand the result straight to std::string and to formatting
// and menu functions.
const char* LabelText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

void Check(HMENU menu, UINT id, bool on)
{
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void Gray(HMENU menu, UINT id, bool grayed)
{
    EnableMenuItem(menu, id, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

void Rename(HMENU menu, UINT id, const char* text)
{
    // ModifyMenuA replaces the whole item, so a check or gray state not passed in the flags is
    // lost. Callers must set those after renaming. The id is given twice: once to find the item,
    // once to keep its id.
    ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, text);
}

struct LevelItem {
    int level;
    UINT item;
};
// A level without a row, such as 5, matches none of these items.
const LevelItem kLevelItems[] = {{0, 40118}, {6, 40120}, {1, 40257}, {2, 40259}, {3, 40260}, {4, 40261}, {7, 40263}};

struct ViewItem {
    int viewType;
    UINT item;
};
const ViewItem kViewItems[] = {{7, 40182}, {6, 40183}, {4, 40060}, {5, 40064}, {2, 40059},
                               {3, 40063}, {0, 40061}, {1, 40062}, {13, 40215}};
// Here the viewType field holds a viewSubType; UpdateViewChecks compares it only while the
// viewport shows a grid view.
const ViewItem kGridPlaneItems[] = {{0, 40315}, {1, 40319}, {2, 40316}, {3, 40318},
                                    {4, 40320}, {5, 40317}, {-1, 40135}};

constexpr int kGridViewType = 9;
constexpr int kCameraViewType = 8;
constexpr int kSpotViewType = 12;
constexpr int kShapeViewType = 13;

void UpdateLevelItems(HMENU menu, const Viewport& vp)
{
    const int level = vp.displayLevel;
    if (level != 0 && level != kDisplayLevelWireframe) {
        char text[128] = {};
        GetMenuStringA(menu, kOtherLevelPosition, text, sizeof text, MF_BYPOSITION);
        const char* levelText = GetDisplayLevelMenuText(level);
        // Only the first three characters are compared, and they come from the prefix that all
        // level texts share: "Oth" for "Other: ". The item is thus recognised whichever level it
        // named before, while a different item at this position in another menu is left alone.
        if (std::strncmp(text, levelText, kLevelTextCompared) == 0)
            ModifyMenuA(menu, kOtherLevelPosition, MF_BYPOSITION | MF_STRING | MF_CHECKED, kOtherLevelItem, levelText);
    }
    for (const LevelItem& item : kLevelItems)
        Check(menu, item.item, item.level == level);
}

void UpdateSwitchItems(BOOL noDegrade, HMENU menu, const Viewport& vp)
{
    Check(menu, 40121, vp.showGrid != 0);
    Check(menu, 40126, vp.enabled == 0);
    Check(menu, 40125, vp.textureCorrection != 0);
    Gray(menu, 40125, !vp.gw || !vp.gw->querySupport(0));
    Check(menu, 40297, vp.edgesOnShaded != 0);
    Gray(menu, 40297, vp.displayLevel > kLastEdgedFacesLevel && !noDegrade);
    // RunLabelMenuCommand has no branch for this id. On a menu without the item the call changes
    // nothing.
    DeleteMenu(menu, kSafeFrameItem, MF_BYCOMMAND);
    Viewport& v = const_cast<Viewport&>(vp);
    ViewportBkgSettings background;
    // The tests run left to right, so fileName is read only once the settings were obtained. An
    // empty name counts as no file.
    const bool hasFile = GetViewportBkgSettings(&v, &background) && background.fileName && *background.fileName;
    const bool hasBackground = hasFile || ViewportUsesEnvironmentBkg(&v);
    Gray(menu, 40123, !hasBackground);
    Check(menu, 40123, ViewportGetBkgDisplay(&v) != 0);
    Check(menu, 40369, vp.clippingOn != 0);
}

void UpdateViewChecks(HMENU menu, const Viewport& vp)
{
    for (const ViewItem& item : kViewItems)
        Check(menu, item.item, item.viewType == vp.viewType);
    for (const ViewItem& item : kGridPlaneItems)
        Check(menu, item.item, vp.viewType == kGridViewType && item.viewType == vp.viewSubType);
    // Called without a menu, for its answer alone: cameras in the low word, lights in the high
    // word. Three cameras and two lights give 0x00020003.
    const DWORD counts = FillViewsMenuItems(nullptr, true);
    // Both pointers stay null unless the view type matches, which unchecks every camera or light
    // item in other views.
    INode* camera = vp.viewType == kCameraViewType && vp.cameraRef ? vp.cameraRef->GetNode() : nullptr;
    INode* light = vp.viewType == kSpotViewType && vp.spotRef ? vp.spotRef->GetNode() : nullptr;
    for (int i = 0; i < LOWORD(counts) && i < kViewsMenuMaxItems; ++i)
        Check(menu, kFirstCameraMenuId + i, camera && FindNthViewCamera(i) == camera);
    for (int i = 0; i < HIWORD(counts) && i < kViewsMenuMaxItems; ++i)
        Check(menu, kFirstLightMenuId + i, light && FindNthViewLight(i) == light);
}

void UpdateUndoItem(HMENU menu, UINT id, bool can, int textId, const char* name)
{
    std::string text = LabelText(textId);
    if (can && name && *name)
        text += std::string(" ") + name;
    // The rename has to come before the graying, since it resets the item's state.
    Rename(menu, id, text.c_str());
    Gray(menu, id, !can);
}

void UpdateUndoItems(HMENU menu, const Viewport& vp)
{
    const UndoManager* undo = vp.viewUndo;
    // Without an undo manager both items are grayed and carry their bare label.
    UpdateUndoItem(menu, kUndoItem, undo && undo->canUndo(), kUndoText, undo ? undo->getUndoName() : nullptr);
    UpdateUndoItem(menu, kRedoItem, undo && undo->canRedo(), kRedoText, undo ? undo->getRedoName() : nullptr);
}

// The separator that follows an item, found by identity rather than
// position.
void DeleteSeparatorAfter(HMENU menu, UINT id)
{
    const int count = GetMenuItemCount(menu);
    // Stopping one short of the count keeps i + 1 a valid position; an item that comes last has
    // nothing after it to delete.
    for (int i = 0; i + 1 < count; ++i) {
        if (GetMenuItemID(menu, i) != id)
            continue;
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        // The next item goes only if it really is a separator, so preparing the same menu twice
        // does not remove an ordinary item.
        if (GetMenuItemInfoA(menu, static_cast<UINT>(i + 1), TRUE, &info) && (info.fType & MFT_SEPARATOR))
            DeleteMenu(menu, static_cast<UINT>(i + 1), MF_BYPOSITION);
        return;
    }
}

void ShowSelectItem(HMENU menu, UINT id, int textId)
{
    Rename(menu, id, LabelText(textId));
    Gray(menu, id, false);
}

void UpdateSelectItems(HMENU menu, const Viewport& vp)
{
    INode* camera = vp.viewType == kCameraViewType && vp.cameraRef ? vp.cameraRef->GetNode() : nullptr;
    INode* light = vp.viewType == kSpotViewType && vp.spotRef ? vp.spotRef->GetNode() : nullptr;
    INode* shape = vp.viewType == kShapeViewType && vp.shapeViewRef ? vp.shapeViewRef->GetNode() : nullptr;
    // At most one of the three is set, as each needs a different view type; the order of the tests
    // does not matter.
    INode* viewed = camera ? camera : light ? light : shape;
    if (viewed)
        ShowSelectItem(menu, kSelectItem, camera ? kSelectCameraText : light ? kSelectLightText : kSelectShapeText);
    // A shape view never offers a target, so it falls through to the deletion of the separator.
    if (viewed && !shape && viewed->GetTarget()) {
        ShowSelectItem(menu, kSelectTargetItem, camera ? kSelectCameraTargetText : kSelectLightTargetText);
        return;
    }
    // Without a target "Select Target" stays grayed and the separator after
    // it goes; without a viewed node both items go with it.
    DeleteSeparatorAfter(menu, kSelectTargetItem);
    if (viewed)
        return;
    // The separator had to go first: it is found through the target item, which disappears here.
    DeleteMenu(menu, kSelectTargetItem, MF_BYCOMMAND);
    DeleteMenu(menu, kSelectItem, MF_BYCOMMAND);
}

// The scale item names the scale mode that is current.
const struct {
    int modeClass;
    int text;
} kScaleTexts[] = {{SCALE_COMMAND, 20048}, {USCALE_COMMAND, 20047}, {SQUASH_COMMAND, 20049}};

// The transform items follow the main toolbar's buttons.
const struct {
    UINT item;
    int button;
} kToolbarItems[] = {{40161, 50001}, {40162, 50002}, {40167, 50003}};

// Whether some node below `node` is `selected` and has a selected ancestor.
bool AnyWithSelectedAncestor(BaseNode* node, bool selected)
{
    for (int i = 0; i < node->CountChildren(); ++i) {
        BaseNode* child = dynamic_cast<BaseNode*>(node->ChildAt(i));
        // A child that is not a BaseNode is skipped together with everything below it.
        if (!child)
            continue;
        // The search is depth first and ends at the first match. `node` itself is not tested, only
        // what lies below it.
        if ((child->IsSelectedNode() != FALSE) == selected && child->HasSelectedAncestor())
            return true;
        if (AnyWithSelectedAncestor(child, selected))
            return true;
    }
    return false;
}

void UpdateChildrenItems(HMENU menu)
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    // A selected parent whose only child is unselected enables 40180 and grays 40181. Without a
    // scene both are grayed.
    Gray(menu, 40180, !root || !AnyWithSelectedAncestor(root, false));
    Gray(menu, 40181, !root || !AnyWithSelectedAncestor(root, true));
}

void UpdateTransformItems(HMENU menu)
{
    CommandMode* mode = ModeStackGetTop();
    const int modeClass = mode ? mode->Class() : 0;
    Check(menu, 40161, modeClass == MOVE_COMMAND);
    Check(menu, 40162, modeClass == ROTATE_COMMAND);
    for (const auto& scale : kScaleTexts) {
        // Outside the scale modes the item keeps the text it has. The graying loop must follow,
        // because ModifyMenuA resets that state.
        if (scale.modeClass == modeClass)
            ModifyMenuA(menu, 40167, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 40167, LabelText(scale.text));
    }
    for (const auto& item : kToolbarItems)
        Gray(menu, item.item, !MainToolbarIsButtonEnabled(item.button));
    UpdateChildrenItems(menu);
    const int axis = XformGetAxisConstraint();
    Check(menu, 40250, axis == 50004);
    Check(menu, 40251, axis == 50006);
    Check(menu, 40252, axis == 50007);
    // The plane counts only while button 50005 is the constraint. Otherwise 0 matches none of 1 to
    // 3, and all three plane items are unchecked.
    const int plane = axis == 50005 ? XformGetPlaneConstraint() : 0;
    Check(menu, 40253, plane == 1);
    Check(menu, 40254, plane == 2);
    Check(menu, 40256, plane == 3);
}

} // namespace

const char* GetDisplayLevelMenuText(int level)
{
    struct LevelText {
        int level;
        int text;
    };
    static const LevelText kTexts[] = {{1, 20133}, {2, 20792}, {3, 20135}, {4, 20793}, {7, 20794}};
    std::snprintf(s_levelText, sizeof s_levelText, "%s", LabelText(kLevelPrefixText));
    for (const LevelText& t : kTexts) {
        // strncat's limit excludes the terminator, hence the - 1: after a 7-character prefix, 128
        // - 7 - 1 = 120 characters still fit and longer text is cut. Levels 0, 5 and 6 have no row
        // and get the prefix alone.
        if (t.level == level)
            std::strncat(s_levelText, LabelText(t.text), sizeof s_levelText - std::strlen(s_levelText) - 1);
    }
    return s_levelText;
}

void OpenLabelMenu(HWND window, int x, int y)
{
    // Each opening loads a fresh copy of the template, so items that preparation deleted or
    // renamed are back next time.
    HMENU menus = LoadMenuA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kViewportMenusTemplateId));
    HMENU label = menus ? GetSubMenu(menus, 0) : nullptr;
    if (!label) {
        if (menus)
            DestroyMenu(menus);
        return;
    }
    POINT corner = {0, 0};
    ClientToScreen(window, &corner);
    // TrackPopupMenu wants screen coordinates: a corner at (100, 200) with x = 10 and y = 5 opens
    // at (108, 205). It returns once the menu has closed, so destroying the menu afterwards is in
    // order; the choice reaches `window` as a WM_COMMAND message.
    TrackPopupMenu(label, TPM_RIGHTBUTTON, corner.x + x - 2, corner.y + y, 0, window, nullptr);
    // The popups the views menu added belong to the label menu and go with
    // the template.
    DestroyMenu(menus);
}

void PrepareLabelMenu(Viewport& vp, BOOL noDegrade, HMENU menu)
{
    if (!menu)
        return;
    UpdateTransformItems(menu);
    // GetSubMenu answers null when the item at this position opens no popup, which is how the
    // object right-click menus are told apart.
    HMENU views = GetSubMenu(menu, kLabelMenuViewsPosition);
    const bool labelMenu = views != nullptr;
    if (labelMenu) {
        Gray(menu, 40221, GridGetActiveNode() == nullptr);
        INode* grid = GetSingleSelectedGrid();
        // Grayed when there is no single selected grid, or when that grid is already the active
        // one.
        Gray(menu, 40217, !grid || grid == GridGetActiveNode());
        // The views must be filled in before UpdateViewChecks runs, or the camera and light items
        // it checks would not exist yet.
        FillViewsMenuItems(views, true);
    }
    UpdateLevelItems(menu, vp);
    UpdateSwitchItems(noDegrade, menu, vp);
    UpdateViewChecks(menu, vp);
    UpdateUndoItems(menu, vp);
    if (labelMenu)
        UpdateSelectItems(menu, vp);
}
