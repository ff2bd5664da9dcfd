// The snap hit mark as a scene display callback.
#include <scene/SnapHitDisplay.h>

#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <services/Viewport.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <orvane/interact/OsnapManager.h>
#include <orvane/services/SceneDisplay.h>

namespace {

// The snap manager's state bit: a mark is up and has a screen area.
constexpr DWORD kSnapStateMarkShown = 64;
constexpr int kPostScene = 1;

// Looked up on each call rather than kept; null while there is no scene.
OsnapManager* SnapManager()
{
    Scene* scene = GetScene();
    return scene ? scene->osnapManager : nullptr;
}

class SnapHitDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        OsnapManager* snaps = SnapManager();
        Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
        if (!snaps || !vp || !snaps->HasHit())
            return 0;
        // The damage is read after drawing and added to the viewport, and the display marks itself
        // for that viewport again, so the area the mark covered is redrawn next time.
        snaps->DisplayHit(vp->GetViewportPanelIndex());
        const RECT damage = snaps->GetViewportDamage();
        AddViewportDamageRect(vp, &damage);
        DisplayCallbackMarkRedraw(vp->maskBit);
        return 0;
    }
    int CallbackHook1() override { return 1; }
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        if (!rect)
            return;
        // The rectangle stays empty unless the manager reports a mark with a screen area, so
        // callers get a defined result on each path with a non-null rect.
        SetRectEmpty(rect);
        OsnapManager* snaps = SnapManager();
        Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
        if (snaps && vp && snaps->TestState(kSnapStateMarkShown))
            *rect = snaps->GetViewportRect(vp->GetViewportPanelIndex());
    }
    int CallbackIsForeground() override { return 1; }
};

// Registration passes this object's address, so it has static lifetime and outlasts the function
// that registers it.
SnapHitDisplay g_snapHitDisplay;

} // namespace

void RegisterSnapDisplayCallback()
{
    AddSceneDisplayCallback(kPostScene, &g_snapHitDisplay);
}

// Both marks are made with the same bits: one for the scene, one for this callback.
void InvalidateSnapHitDisplay(BYTE bits)
{
    AddSceneRedrawFlags(bits);
    g_snapHitDisplay.DisplayCallbackMarkRedraw(bits);
}
