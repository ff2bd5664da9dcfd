// The application interface's positions for scene-wide state: the hidden
// categories, the viewport layout, nodes by short identifier, the scene's
// sound object, object snaps and the mouse manager.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <viewport/ViewPanel.h>

#include <orvane/AppServices.h>
#include <orvane/INode.h>
#include <orvane/builtin/SoundObj.h>

namespace {

// Layout codes beyond this are not layouts the panel knows.
constexpr int kLastViewLayoutCode = 180;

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
