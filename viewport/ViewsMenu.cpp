/*
 * Lists the scene's cameras and view lights for menus and list boxes, and finds the node behind a
 * chosen entry. One class, ViewNodeLister, does all of this; its arguments decide whether a walk
 * fills, searches or merely counts. Because filling and finding share the same filter and count,
 * an index from a menu or list leads back to the same node as long as the scene and the current
 * time are unchanged. A menu can also get the standard views and three popups copied from a
 * resource template, two of them filled from current data.
 */
#include <viewport/ViewsMenu.h>

#include <viewport/ViewWindows.h>

#include <scene/SceneServices.h>

#include <services/AnimationServices.h>
#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/services/ViewWindow.h>

namespace {

constexpr int kEnumSkipRoot = 1;
constexpr int kEnumWithXRefs = 1;
constexpr int kMoreCamerasString = 20568;
constexpr int kMoreLightsString = 20567;

struct StandardView {
    UINT command;
    int text;
};

// Perspective, User, Front, Back, Top, Bottom, Left, Right; the shape view
// comes last, after the popups.
const StandardView kStandardViews[] = {
    {40182, 20073}, {40183, 20074}, {40060, 20069}, {40064, 20064},
    {40059, 20065}, {40063, 20066}, {40061, 20067}, {40062, 20068},
};
const StandardView kShapeView = {40215, 40051};

// The building blocks of the views menu in the viewport menus' template.
constexpr int kViewportMenusId = 152;
// Zero-based positions in the template menu: moving or adding a popup there changes what
// AppendBlock copies.
constexpr int kTrackViewsBlock = 9;
constexpr int kGridViewsBlock = 11;
constexpr int kViewWindowsBlock = 14;
constexpr int kTrackViewsTitle = 20861;
constexpr int kGridViewsTitle = 20026;
constexpr int kViewWindowsTitle = 20944;
constexpr UINT kNewTrackViewId = 40196;
constexpr UINT kFirstSavedTrackViewId = 40299;
constexpr UINT kSavedTrackViewIds = 13;
constexpr UINT kFirstViewWindowId = 40404;
constexpr UINT kViewWindowIds = 20;
// Saved track views follow "New" and a separator.
constexpr int kFirstSavedTrackViewPosition = 2;

bool IsViewCamera(INode* node)
{
    Object* obj = node->EvalWorldState(CmdGetTime()).obj;
    return obj && obj->SuperClassID() == CAMERA_CLASS_ID;
}

bool IsViewLight(INode* node)
{
    return IsViewLightObject(node->EvalWorldState(CmdGetTime()).obj);
}

// Walks the scene for the cameras or the lights: fills the menu or list it
// was given, finds the n-th, counts them all.
class ViewNodeLister : public SceneNodeCallback {
  public:
    // A `wanted` of -1 matches nothing, because m_count starts at 0.
    ViewNodeLister(bool lights, HMENU menu, HWND list, int wanted)
        : m_lights(lights), m_menu(menu), m_list(list), m_wanted(wanted)
    {
    }
    int Proc(INode* node) override
    {
        if (!(m_lights ? IsViewLight(node) : IsViewCamera(node)))
            return 0;
        // Tested before the count goes up, so the index is zero-based among nodes of the chosen
        // kind. The walk goes on after a hit, and Count still gives the full number.
        if (m_count == m_wanted)
            m_found = node;
        if (m_menu)
            AddMenuItem(node);
        else if (m_list)
            SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->GetNodeName()));
        ++m_count;
        return 0;
    }
    int Count() const { return m_count; }
    INode* Found() const { return m_found; }

  private:
    void AddMenuItem(INode* node)
    {
        // Cameras 0 to 9 get the ids 160 to 169; the eleventh (m_count 10) adds the single item
        // 317, and later ones add nothing but are still counted. Lights use 228 to 237 and 316 in
        // the same way.
        if (m_count < kViewsMenuMaxItems) {
            const UINT first = m_lights ? kFirstLightMenuId : kFirstCameraMenuId;
            AppendMenuA(m_menu, MF_STRING, first + m_count, node->GetNodeName());
        } else if (m_count == kViewsMenuMaxItems) {
            const UINT more = m_lights ? kMoreLightsMenuId : kMoreCamerasMenuId;
            const char* text = getResMgr()->getString(m_lights ? kMoreLightsString : kMoreCamerasString);
            AppendMenuA(m_menu, MF_STRING, more, text ? text : "");
        }
    }

    bool m_lights;
    HMENU m_menu;
    HWND m_list;
    int m_wanted;
    int m_count = 0;
    INode* m_found = nullptr;
};

int ListViewNodes(ViewNodeLister& lister)
{
    EnumSceneNodes(&lister, kEnumSkipRoot, kEnumWithXRefs);
    return lister.Count();
}

const char* ResourceText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

void AppendView(HMENU menu, const StandardView& view)
{
    AppendMenuA(menu, MF_STRING, view.command, ResourceText(view.text));
}

// A fresh popup with the items of a template popup (its popups copied too),
// so that the template can go at once and the filled menu owns all it
// shows.
HMENU CopyPopupMenu(HMENU source)
{
    HMENU copy = CreatePopupMenu();
    const int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = sizeof text;
        if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &item))
            continue;
        // DestroyMenu on the template destroys its popups as well, so inserting the original
        // handle would leave the copy with a dead one.
        if (item.hSubMenu)
            item.hSubMenu = CopyPopupMenu(item.hSubMenu);
        item.dwTypeData = text;
        InsertMenuItemA(copy, static_cast<UINT>(i), TRUE, &item);
    }
    return copy;
}

void DeleteCommandRange(HMENU menu, UINT first, UINT count)
{
    for (UINT id = first; id < first + count; ++id)
        DeleteMenu(menu, id, MF_BYCOMMAND);
}

void InsertAt(HMENU menu, int position, UINT flags, UINT id, const char* text)
{
    InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | flags, id, text);
}

// "New" and the saved track view layouts.
void FillTrackViews(HMENU popup)
{
    DeleteCommandRange(popup, kFirstSavedTrackViewId, kSavedTrackViewIds);
    const int saved = GetNumSavedTrackViews();
    if (saved > 0)
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < saved && i < static_cast<int>(kSavedTrackViewIds); ++i) {
        const char* name = GetSavedTrackViewName(i);
        const UINT grayed = IsSavedTrackViewOpen(i) ? MF_GRAYED : 0;
        // Saved view i gets the id 40299 + i at position i + 2: the third (i = 2) is 40301 at
        // position 4. A view already open is grayed rather than left out, so the ids still follow
        // the index.
        InsertAt(popup, i + kFirstSavedTrackViewPosition, MF_STRING | grayed, kFirstSavedTrackViewId + i,
                 name ? name : "");
    }
    if (!CanAddSavedTrackView())
        EnableMenuItem(popup, kNewTrackViewId, MF_BYCOMMAND | MF_GRAYED);
}

// The plug-in view window classes.
void FillViewWindows(HMENU popup)
{
    DeleteCommandRange(popup, kFirstViewWindowId, kViewWindowIds);
    for (int i = 0; i < viewwindows::Count() && i < static_cast<int>(kViewWindowIds); ++i) {
        ViewWindow* kind = viewwindows::Get(i);
        const char* name = kind->GetName();
        const UINT grayed = viewwindows::CanOpenAnother(kind) ? 0 : MF_GRAYED;
        // Class i gets the id 40404 + i, so the index for viewwindows::Get can be worked back from
        // the command.
        InsertAt(popup, i, MF_STRING | grayed, kFirstViewWindowId + static_cast<UINT>(i), name ? name : "");
    }
}

void AppendBlock(HMENU menu, HMENU templ, int position, int title, void (*fill)(HMENU))
{
    HMENU source = templ ? GetSubMenu(templ, position) : nullptr;
    // Without a template, or a popup at that position, an empty popup is used and `fill` still
    // runs on it. Once appended, the popup belongs to `menu` and is destroyed with it.
    HMENU popup = source ? CopyPopupMenu(source) : CreatePopupMenu();
    if (fill)
        fill(popup);
    AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), ResourceText(title));
}

void AppendStandardViews(HMENU menu)
{
    for (const StandardView& view : kStandardViews)
        AppendView(menu, view);
    HMENU templ = LoadMenuA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kViewportMenusId));
    AppendBlock(menu, templ, kTrackViewsBlock, kTrackViewsTitle, FillTrackViews);
    AppendBlock(menu, templ, kGridViewsBlock, kGridViewsTitle, nullptr);
    AppendBlock(menu, templ, kViewWindowsBlock, kViewWindowsTitle, FillViewWindows);
    if (templ)
        DestroyMenu(templ);
    AppendView(menu, kShapeView);
}

} // namespace

bool IsViewLightObject(Object* object)
{
    if (!object || object->SuperClassID() != LIGHT_CLASS_ID)
        return false;
    LightObject* light = dynamic_cast<LightObject*>(object);
    if (!light)
        return false;
    // The validity interval is thrown away: the type is evaluated anew on each call and the answer
    // holds for the current time only.
    Interval valid = FOREVER;
    LightState state;
    light->EvalLightState(CmdGetTime(), valid, &state);
    return state.type == SPOT_LIGHT || state.type == DIRECT_LIGHT;
}

DWORD FillViewsMenuItems(HMENU menu, bool standardViews)
{
    if (menu) {
        // Deletes the first item until that fails. DeleteMenu also destroys the popups of an
        // earlier fill, so the same menu can be filled again without leaking them.
        while (DeleteMenu(menu, 0, MF_BYPOSITION)) {
        }
    }
    ViewNodeLister cameras(false, menu, nullptr, -1);
    const int cameraCount = ListViewNodes(cameras);
    if (menu && cameraCount > 0)
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ViewNodeLister lights(true, menu, nullptr, -1);
    const int lightCount = ListViewNodes(lights);
    if (menu && standardViews) {
        if (lightCount > 0)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendStandardViews(menu);
    }
    // The counts are not cut at ten: 12 cameras and 3 lights give 0x0003000C, though the menu
    // shows ten cameras and the "more" item. Each word has 16 bits, so a count above 65535 wraps.
    return MAKELONG(cameraCount, lightCount);
}

INode* FindNthViewCamera(int index)
{
    // Null when the index is negative or not below the number of cameras. For a menu item the
    // index is its id minus kFirstCameraMenuId.
    ViewNodeLister finder(false, nullptr, nullptr, index);
    ListViewNodes(finder);
    return finder.Found();
}

INode* FindNthViewLight(int index)
{
    ViewNodeLister finder(true, nullptr, nullptr, index);
    ListViewNodes(finder);
    return finder.Found();
}

void FillListWithViewNodes(HWND list, bool lights)
{
    // An entry's index fits FindNthViewCamera or FindNthViewLight only while the list keeps scene
    // order; a list box with the sort style would break that.
    ViewNodeLister lister(lights, nullptr, list, -1);
    ListViewNodes(lister);
}
