/*
 * Keeps the navigation preferences in one static struct that callers get by reference, so writing
 * through that reference changes memory but not the configuration. The setters that persist go
 * through the config manager. GetEffectiveDollyMode filters one of these preferences by what the
 * active view looks through. ToggleSingleView chooses between the active 3D viewport and a hosted
 * window, holding back the scene's wait cursor while the layout changes.
 */
#include <modes/ViewNavigation.h>

#include <modes/Playback.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/HostedSlotWindow.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/INode.h>
#include <pravel/ConfigManager.h>

namespace {

// A full redraw of every view.
constexpr int kRedrawAll = 2;

constexpr char kPerformanceSection[] = "Performance";
// The navigation panel's kind while it shows a light view's buttons.
constexpr int kViewKindLight = 2;
constexpr int kSingleViewSlots = 4;
constexpr int kNoHostedSerial = -1;

NavigationPreferences s_navigationPreferences;

void WriteInt(const char* key, int value)
{
    ConfigManager* config = getCfgMgr();
    // putInt writes into whichever section is current, so the section is selected before each
    // write rather than assumed.
    config->setSection(kPerformanceSection);
    config->putInt(key, value);
}

} // namespace

NavigationPreferences& GetNavigationPreferences()
{
    return s_navigationPreferences;
}

void SetZoomAboutMousePreference(int which, int on)
{
    (which == 0 ? s_navigationPreferences.zoomAboutMouse : s_navigationPreferences.zoomAboutMousePersp) = on;
}

void SetRotUseSelSetPreference(int value)
{
    s_navigationPreferences.rotUseSelSet = value;
    WriteInt("RotUseSelSet", value);
}

void SetVptSnapAnglePreference(float degrees)
{
    s_navigationPreferences.vptSnapAngle = degrees;
    ConfigManager* config = getCfgMgr();
    config->setSection(kPerformanceSection);
    config->putFloat("VptSnapAngle", degrees);
}

void SetPerspZoomRegionPreference(int on)
{
    s_navigationPreferences.perspZoomRegion = on;
    WriteInt("PerspZoomRegion", on);
}

void SetDollyModePreference(int mode)
{
    s_navigationPreferences.dollyMode = mode;
    WriteInt("DollyMode", mode);
}

void SetUseOrbitPreference(BOOL on)
{
    // Any nonzero argument becomes TRUE before it is stored and written, so the key holds 0 or 1;
    // the int setters above keep their argument as it is.
    s_navigationPreferences.useOrbit = on ? TRUE : FALSE;
    WriteInt("UseOrbit", s_navigationPreferences.useOrbit);
}

void SetExtUseSelSetPreference(BOOL on)
{
    s_navigationPreferences.extUseSelSet = on ? TRUE : FALSE;
    WriteInt("ExtUseSelSet", s_navigationPreferences.extUseSelSet);
}

void SetExtAllUseSelSetPreference(BOOL on)
{
    s_navigationPreferences.extAllUseSelSet = on ? TRUE : FALSE;
    WriteInt("ExtAllUseSelSet", s_navigationPreferences.extAllUseSelSet);
}

int GetEffectiveDollyMode()
{
    Viewport* vp = GetActiveViewport();
    if (!vp)
        return 0;
    // The panel's kind decides whether a light or a camera is looked for, and the viewport's own
    // type must agree. If the panel shows light buttons while the view is not a spot view, node
    // stays null and the result is 0.
    INode* node = nullptr;
    if (GetViewControlViewportKind() == kViewKindLight)
        node = vp->viewType == kViewSpot && vp->spotRef ? vp->spotRef->GetNode() : nullptr;
    else
        node = vp->viewType == kViewCamera && vp->cameraRef ? vp->cameraRef->GetNode() : nullptr;
    return node && node->GetTarget() ? s_navigationPreferences.dollyMode : 0;
}

namespace {

// The first slot whose hosted window may be enlarged: a track view or a
// plug-in view window that is active, or any when no 3D viewport shows.
int SingleViewHostedSerial()
{
    const bool noViewports = GetNumViewports() == 0;
    for (int slot = 0; slot < kSingleViewSlots; ++slot) {
        if (!IsSlotHosted(slot))
            continue;
        HostedSlotWindow* hosted = GetHostedSlotWindow(slot);
        if (!hosted || (!hosted->IsHostedActive() && !noViewports))
            continue;
        const int type = hosted->GetViewType();
        if (type == kViewTypeTrackView || type >= kViewTypeFirstPluginWindow)
            return hosted->GetHostedSerial();
    }
    return kNoHostedSerial;
}

} // namespace

void ToggleSingleView()
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    // The toggle's own redraws show no wait cursor.
    Scene* scene = GetScene();
    // The old value is kept, not assumed to be on, so a scene that already had the wait cursor off
    // gets it back that way.
    const int savedWaitCursor = scene ? scene->waitCursorOnRedraw : 0;
    if (scene)
        scene->waitCursorOnRedraw = 0;
    // A negative index means that no 3D viewport is active, and only then are the hosted slots
    // searched.
    if (GetActiveViewportIndex() >= 0) {
        ToggleMaximizeViewport();
    } else {
        // When no slot qualifies the layout stays as it is, but the redraw and the dialog refresh
        // below still run.
        const int serial = SingleViewHostedSerial();
        if (serial != kNoHostedSerial)
            ToggleMaximizeHostedWindow(serial);
    }
    InvalidateViewport(GetActiveViewport(), 0);
    // Restored before the last RedrawViews, so that full redraw follows the scene's own setting.
    if (scene)
        scene->waitCursorOnRedraw = savedWaitCursor;
    RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawAll);
    RefreshRenderDialog();
}
