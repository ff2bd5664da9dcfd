// The application interface's positions for scene-wide state: the hidden
// categories, the viewport layout and the enlarged view, zooming to a box,
// the selection's box, nodes by short identifier, the viewport background
// colour, the scene's sound object, object snaps and their hit marks, the
// mouse manager, the
// material library, service objects by identifier, the scene's particle
// node and render end, default names and the snap settings.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MainCommandIndexes.h>
#include <app/MainWindowOps.h>
#include <app/RescaleWorldUnits.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <scene/SnapHitDisplay.h>
#include <select/NodeSelection.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/MtlEditorServices.h>
#include <services/ViewportServices.h>
#include <viewport/ViewPanel.h>

#include <baskel/Assert.h>
#include <drawsy/UIColors.h>
#include <orvane/AppServices.h>
#include <orvane/INode.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/services/SceneState.h>

namespace {

constexpr BYTE kEveryViewportBits = 255;

// Layout codes beyond this are not layouts the panel knows.
constexpr int kLastViewLayoutCode = 180;
// The UI colour of the viewports' background.
constexpr int kViewportBackgroundUIColor = 41;
// Service objects by identifier.
constexpr ULONG kNodeDisplayControlId = 0x1000;
constexpr ULONG kSetKeyHandlerStackId = 0x2000;
constexpr ULONG kLiveShadeInterfaceId = 0xDAE01000;

// Codes from this one are options the interface sets itself; smaller ones
// are main command indexes.
constexpr int kFirstDirectMainCode = 10000;
constexpr WORD kProgramCommandNotification = 1;

struct DirectMainCode {
    int code;
    void (*run)();
};
const DirectMainCode kDirectMainCodes[] = {
    {10000, [] { SetPreviewToggle(0); }},
    {10001, [] { SetPreviewToggle(1); }},
    {10002, [] { SetPreviewShadingLevel(0); }},
    {10003, [] { SetPreviewShadingLevel(2); }},
    {10004, [] { SetPreviewShadingLevel(5); }},
    {10005,
     [] {
         LockTransformAxes(0);
         InvalidateTransformAxes();
     }},
    {10006, [] { LockTransformAxes(1); }},
};

BYTE ColourByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<BYTE>(clamped * 255.0f + 0.5f);
}

// Stops at the first node whose second short tag is the identifier.
class ShortIdFinder final : public ITreeEnumProc {
  public:
    explicit ShortIdFinder(ULONG id) : m_id(id) {}
    int callback(INode* node) override
    {
        if (static_cast<ULONG>(node->GetShortB()) != m_id)
            return TREE_CONTINUE;
        found = node;
        return TREE_ABORT;
    }

    INode* found = nullptr;

  private:
    ULONG m_id;
};

} // namespace

// ---- 387, 388: hidden categories ----

DWORD ApplicationInterface::GetHideByCategoryMask()
{
    return static_cast<DWORD>(::GetHideByCategoryMask());
}

void ApplicationInterface::SetHideByCategoryMask(DWORD bits)
{
    if (Scene* scene = ::GetScene())
        scene->SetHideByCategoryFlags(static_cast<int>(bits));
}

// ---- 389, 390: the viewport layout ----

int ApplicationInterface::GetViewLayoutCode()
{
    ViewPanel* views = GetViewportLayout();
    return views ? views->GetLayoutCode() : 0;
}

// Whatever the code, the panel is given its pause to settle.
void ApplicationInterface::SetViewLayoutCode(int code)
{
    ViewPanel* views = GetViewportLayout();
    if (views && code <= kLastViewLayoutCode)
        views->SetViewportLayout(code, 0);
    PauseAfterFrameRelayout();
}

// ---- 391-395: the enlarged view, zooming, the selection's box ----

BOOL ApplicationInterface::IsSingleViewShown()
{
    ViewPanel* views = GetViewportLayout();
    return views ? views->IsLayoutMaximized() : FALSE;
}

void ApplicationInterface::SetSingleViewShown(BOOL shown)
{
    if ((shown != FALSE) != (IsSingleViewShown() != FALSE))
        CmdToggleSingleView();
}

int ApplicationInterface::ZoomToBounds(BOOL allViews, Box3& box)
{
    CmdZoomToBounds(allViews, box);
    return 1;
}

int ApplicationInterface::GetSelectionBoundingBox(TimeValue t, Box3& box)
{
    return Selection::GetSelectionWorldBox(t, box);
}

// ---- 398: a node by its short identifier ----

INode* ApplicationInterface::GetINodeByShortID(ULONG id)
{
    Scene* scene = ::GetScene();
    if (!scene)
        return nullptr;
    ShortIdFinder finder(id);
    EnumSceneNodes(scene, &finder, 1, 1);
    return finder.found;
}

// ---- 435-438: the sound object, object snaps, the mouse ----

SoundObj* ApplicationInterface::GetSceneSoundObject()
{
    Scene* scene = ::GetScene();
    return scene ? dynamic_cast<SoundObj*>(scene->GetReference(SCENE_REF_SOUND)) : nullptr;
}

int ApplicationInterface::SetSoundObject(SoundObj* sound)
{
    Scene* scene = ::GetScene();
    if (!scene)
        return 0;
    scene->SetSceneSoundObject(sound);
    return 1;
}

OsnapManager* ApplicationInterface::GetOsnapManager()
{
    Scene* scene = ::GetScene();
    return scene ? scene->osnapManager : nullptr;
}

MouseManager* ApplicationInterface::GetMouseManager()
{
    return ::GetMouseManager();
}

// ---- 439: the object snap's hit marks are drawn again everywhere ----

void ApplicationInterface::InvalidateOsnapdraw()
{
    InvalidateSnapHitDisplay(kEveryViewportBits);
}

// ---- 399: main commands by index ----

// An index that names no command sends nothing.
void ApplicationInterface::ExecuteMainCommand(int code)
{
    if (code >= kFirstDirectMainCode) {
        for (const DirectMainCode& direct : kDirectMainCodes) {
            if (direct.code == code) {
                direct.run();
                return;
            }
        }
        DbgAssert(!"no main command has this code");
        return;
    }
    const int command = MainCommandIdFromIndex(code);
    if (command < 0)
        return;
    SendMessageA(GetMainWindow(), WM_COMMAND, MAKEWPARAM(command, kProgramCommandNotification), 0);
}

// ---- 401, 402: the viewports' background colour ----

void ApplicationInterface::SetViewportBGColor(const Point3& colour)
{
    SetViewportBackgroundColor(RGB(ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z)));
}

Point3 ApplicationInterface::GetViewportBGColor()
{
    return GetUIColor(kViewportBackgroundUIColor);
}

// ---- 440: the material library ----

MtlBaseLib* ApplicationInterface::GetCurrentMaterialLibrary()
{
    return GetMtlLibObject();
}

// ---- 446: service objects by identifier ----

// The caller turns the answer back into the object it asked for.
BaseInterface* ApplicationInterface::GetServiceInterface(ULONG id)
{
    switch (id) {
    case kNodeDisplayControlId: {
        Scene* scene = GetApplication() ? ::GetScene() : nullptr;
        return scene ? reinterpret_cast<BaseInterface*>(static_cast<NodeDisplayControl*>(scene)) : nullptr;
    }
    case kSetKeyHandlerStackId:
        return reinterpret_cast<BaseInterface*>(GetSetKeyHandlerStack());
    case kLiveShadeInterfaceId:
        return GetLiveShadeInterface();
    default:
        return nullptr;
    }
}

// ---- 448-450: the particle node, the render end, plug-in directories ----

INode* ApplicationInterface::GetParticleViewTrackNode()
{
    Scene* scene = ::GetScene();
    return scene ? dynamic_cast<INode*>(scene->GetReference(SCENE_REF_PARTICLE_VIEW)) : nullptr;
}

void ApplicationInterface::SceneRenderEnd()
{
    if (Scene* scene = ::GetScene())
        scene->RenderEnd(GetTime());
}

DllDir* ApplicationInterface::GetPlugInDirectory()
{
    return GetDllDir();
}

// ---- 461, 462: default names of a plug-in's new map or material ----

void ApplicationInterface::AssignNewNameMap(Texmap* map)
{
    GetMtlEditorServices().ZirodNameDefaultMap(map);
}

void ApplicationInterface::AssignNewNameMtl(Mtl* mtl)
{
    GetMtlEditorServices().ZirodNameDefaultMtl(mtl);
}

// ---- 463: rescaling world units ----

void ApplicationInterface::RescaleScene(float factor, BOOL selectedOnly)
{
    RescaleSceneWorldUnits(factor, selectedOnly, nullptr);
}

// ---- 464: the snap settings ----

BOOL ApplicationInterface::GetSnapSettings(SnapInfo* info)
{
    return SnapGetSettings(info);
}
