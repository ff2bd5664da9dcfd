#include <viewport/ViewsMenu.h>

#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>

namespace {

constexpr int kEnumSkipRoot = 1;
constexpr int kEnumWithXRefs = 1;
constexpr int kMoreCamerasString = 20568;
constexpr int kMoreLightsString = 20567;

struct StandardView {
    UINT command;
    int text;
};

// Perspective, User, Front, Back, Top, Bottom, Left, Right, Shape.
const StandardView kStandardViews[] = {
    {40182, 20073}, {40183, 20074}, {40060, 20069}, {40064, 20064}, {40059, 20065},
    {40063, 20066}, {40061, 20067}, {40062, 20068}, {40215, 40051},
};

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
    ViewNodeLister(bool lights, HMENU menu, HWND list, int wanted)
        : m_lights(lights), m_menu(menu), m_list(list), m_wanted(wanted)
    {
    }
    int Proc(INode* node) override
    {
        if (!(m_lights ? IsViewLight(node) : IsViewCamera(node)))
            return 0;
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

void AppendStandardViews(HMENU menu)
{
    for (const StandardView& view : kStandardViews) {
        const char* text = getResMgr()->getString(view.text);
        AppendMenuA(menu, MF_STRING, view.command, text ? text : "");
    }
    // FIXME: the saved track views, grid views and plug-in views popups
    // come with the label menu's template.
}

} // namespace

bool IsViewLightObject(Object* object)
{
    if (!object || object->SuperClassID() != LIGHT_CLASS_ID)
        return false;
    LightObject* light = dynamic_cast<LightObject*>(object);
    if (!light)
        return false;
    Interval valid = FOREVER;
    LightState state;
    light->EvalLightState(CmdGetTime(), valid, &state);
    return state.type == SPOT_LIGHT || state.type == DIRECT_LIGHT;
}

DWORD FillViewsMenuItems(HMENU menu, bool standardViews)
{
    if (menu) {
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
    return MAKELONG(cameraCount, lightCount);
}

INode* FindNthViewCamera(int index)
{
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
    ViewNodeLister lister(lights, nullptr, list, -1);
    ListViewNodes(lister);
}
