// What other folders call in the renderer, its environment and effects.  Until
// render/ has its own code, every call goes to a replaceable service set: the
// installed one when there is one, else a neutral set that does nothing and
// answers null.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

#include <tessal/Point3.h>

#include <windows.h>

class Atmospheric;
class ClassDesc;
class Control;
class Effect;
class ReferenceTarget;
class Renderer;
class Texmap;

// The fields of the render settings the viewports read: the output size and
// the pixel aspect.
struct RenderOutputSettings {
    int width = 640;
    int height = 480;
    float pixelAspect = 1.0f;
};

class RenderServices {
  public:
    static constexpr const char* kServiceSetName = "render services";

    virtual ~RenderServices() = default;

    // ---- render environment ----
    // A new render environment and a new render effects list (null until
    // they exist).
    virtual ReferenceTarget* NewRenderEnvironment()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetRenderEnvironmentClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The scene render environment's render mode (0 production, 1 draft, 2 the third).
    virtual void SetCurrentRenderMode(int /*mode*/) { NEUTRAL_ANSWER(); }
    virtual void ShowEnvironmentDialog(HWND /*owner*/) { NEUTRAL_ANSWER(); }
    // The scene environment's lighting at a time, each narrowing `valid`:
    // the ambient colour, the light tint and the light level.
    virtual Point3 GetEnvironmentAmbient(TimeValue, Interval& /*valid*/)
    {
        NEUTRAL_ANSWER();
        return Point3(0.0f, 0.0f, 0.0f);
    }
    virtual Point3 GetEnvironmentLightTint(TimeValue, Interval& /*valid*/)
    {
        NEUTRAL_ANSWER();
        return Point3(1.0f, 1.0f, 1.0f);
    }
    virtual float GetEnvironmentLightLevel(TimeValue, Interval& /*valid*/)
    {
        NEUTRAL_ANSWER();
        return 1.0f;
    }
    // The validity at a time of the environment's exposure control, which
    // scales what the lights give; false (and `valid` untouched) without one.
    virtual BOOL GetEnvironmentExposureValidity(TimeValue, Interval& /*valid*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // What an importer sets in the scene's environment: its map and whether
    // it is used, the ambient and background colours at a time, and one more
    // atmospheric (undoable while a hold is open).
    virtual void SetEnvironmentMap(Texmap* /*map*/) { NEUTRAL_ANSWER(); }
    virtual void SetUseEnvironmentMap(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The scene's environment map and whether it is used (a viewport
    // background can show it).
    virtual Texmap* GetEnvironmentMap()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual BOOL GetUseEnvironmentMap()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetEnvironmentAmbient(TimeValue, const Point3& /*colour*/) { NEUTRAL_ANSWER(); }
    virtual void SetEnvironmentBackground(TimeValue, const Point3& /*colour*/) { NEUTRAL_ANSWER(); }
    virtual void AddEnvironmentAtmospheric(Atmospheric* /*atmospheric*/) { NEUTRAL_ANSWER(); }
    // The environment's animatable background and ambient colour
    // controllers (null without an environment), which the viewport
    // background dialog edits directly.
    virtual Control* GetEnvironmentBackgroundController()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual Control* GetEnvironmentAmbientController()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- render effects ----
    virtual ReferenceTarget* NewRenderEffects()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetRenderEffectsClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Opens the modeless Effects dialog, or raises it.
    virtual void ShowEffectsDialog(HWND /*owner*/) { NEUTRAL_ANSWER(); }
    // Appends a render effect to the scene's render effects (a merge's).
    virtual void AddRenderEffect(ReferenceTarget* /*effect*/) { NEUTRAL_ANSWER(); }
    // The scene's render effects list as plug-ins see it: its count, an
    // entry, replacing, appending and deleting an entry (the last two
    // undoable), and the Effects dialog opened on an entry.
    virtual int RenderEffectsCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual Effect* RenderEffectsGet(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual int RenderEffectsSet(int /*index*/, Effect* /*effect*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int RenderEffectsAppend(Effect* /*effect*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int RenderEffectsDelete(int /*index*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual int RenderEffectsEdit(Effect* /*effect*/, INT_PTR /*argument*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- render elements ----
    virtual ClassDesc* GetRenderElementMgrClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Appends a render element to the current render elements manager's
    // (a merge's).
    virtual void AddRenderElement(ReferenceTarget* /*element*/) { NEUTRAL_ANSWER(); }

    // ---- render dialog and session ----
    // Opens the render window a main command asks for (40026, 40049, 60010).
    virtual void OpenRenderDialog(HWND /*owner*/, int /*command*/) { NEUTRAL_ANSWER(); }
    virtual void RefreshRenderDialog() { NEUTRAL_ANSWER(); }
    virtual void RenderLastView(HWND /*owner*/) { NEUTRAL_ANSWER(); }

    // ---- renders of other subsystems (the material editor's slots) ----
    // The render-busy counter every render shares: none starts while
    // another runs.
    virtual BOOL IsRenderBusy()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void EnterRenderBusy() { NEUTRAL_ANSWER(); }
    virtual void LeaveRenderBusy() { NEUTRAL_ANSWER(); }
    // A renderer of the default renderer class, and the scene environment's
    // current renderer; null when there is none.
    virtual Renderer* GetDefaultRenderer()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual Renderer* GetSceneCurrentRenderer()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Word 0 of the render globals, which renderer parameter records carry.
    virtual int GetRenderGlobalsWord0()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Asks before an existing output file is replaced and checks that a new
    // one can be made in its folder: 1 to go on, 0 to stop.
    virtual int ConfirmOutputFile(const char* /*path*/)
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    virtual void ShowRenderFrameBuffer() { NEUTRAL_ANSWER(); }

    // ---- previews ----
    virtual void MakePreview(HWND /*owner*/, HINSTANCE /*instance*/) { NEUTRAL_ANSWER(); }
    virtual void SavePreviewAs(HWND /*owner*/, int /*mode*/) { NEUTRAL_ANSWER(); }

    // ---- render frame buffer ----
    // Whether a last rendering is there to show.
    virtual BOOL HasRenderFrameBuffer()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // ---- main window ----
    // The render environment dialog's window; null when it has none.
    virtual HWND GetRenderEnvironmentWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Renders the scene with the render dialog's settings.
    virtual int RenderScene(HWND /*window*/, int /*a*/, int /*b*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // ---- render settings ----
    // The output size and pixel aspect of the current render mode's
    // settings (640 x 480, aspect 1 without a renderer).
    virtual RenderOutputSettings GetCurrentRenderSettings()
    {
        NEUTRAL_ANSWER();
        return RenderOutputSettings();
    }

    // ---- scene file configuration ----
    // The render settings, inside Config chunk 0x2160.
    virtual IOResult SaveRenderGlobals(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // The render settings, from Config chunk 0x2160.
    virtual IOResult LoadRenderGlobals(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    // ---- current time and playback ----
    // Starts the effects preview update when its interactive option is on.
    virtual void StartEffectsInteractiveUpdate() { NEUTRAL_ANSWER(); }
    // Refreshes the render dialog's range fields.
    virtual void UpdateRenderDialogTimeRange() { NEUTRAL_ANSWER(); }
    // Opens the radiosity window over `owner`, or raises the open one.
    virtual void ShowPluginPanel(HWND /*owner*/) { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    virtual void CloseRenderDialog() { NEUTRAL_ANSWER(); }
    virtual void CloseEnvironmentAndEffectsDialogs() { NEUTRAL_ANSWER(); }
    // Puts the scene's render environment object back before a scene is read.
    virtual void ResetRenderEnvironmentForLoad() { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    virtual void ResetCurrentRenderSettings() { NEUTRAL_ANSWER(); }
    virtual void ResetPreviewSettings() { NEUTRAL_ANSWER(); }
    virtual void FreeRenderFrameBuffer() { NEUTRAL_ANSWER(); }
    // The File Reset of the scene's render environment object.
    virtual void ResetRenderEnvironment(ReferenceTarget* /*environment*/) { NEUTRAL_ANSWER(); }
    // The render part of a new scene, a reset and a load: the scene's render
    // environment and render effects to their defaults.
    virtual void ResetEnvironmentAndEffects() { NEUTRAL_ANSWER(); }
    // New All's clearing of the scene's render effects: none stay.
    virtual void ResetRenderEffects() { NEUTRAL_ANSWER(); }
    // The scene's render environment's current renderer; null when none.
    virtual ReferenceTarget* RenderEnvGetCurrentRenderer()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- make-preview settings ----
    // The preview option (0 or 1) and the preview's viewport shading level.
    virtual void SetPreviewToggle(int /*on*/) { NEUTRAL_ANSWER(); }
    virtual void SetPreviewShadingLevel(int /*level*/) { NEUTRAL_ANSWER(); }
    // The settings' contents of the viewport configuration's chunk 0x3038,
    // which the viewports open and close.
    virtual IOResult SavePreviewSettings(ISave* /*isave*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
    virtual IOResult LoadPreviewSettings(ILoad* /*iload*/)
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
};

inline RenderServices& GetRenderServices()
{
    return ServiceSet<RenderServices>::Get();
}

inline void InstallRenderServices(RenderServices* services)
{
    ServiceSet<RenderServices>::Install(services);
}

// ---- render environment ----
ReferenceTarget* NewRenderEnvironment();
ClassDesc* GetRenderEnvironmentClassDesc();
void SetCurrentRenderMode(int mode);
void ShowEnvironmentDialog(HWND owner);
Point3 GetEnvironmentAmbient(TimeValue t, Interval& valid);
Point3 GetEnvironmentLightTint(TimeValue t, Interval& valid);
float GetEnvironmentLightLevel(TimeValue t, Interval& valid);
BOOL GetEnvironmentExposureValidity(TimeValue t, Interval& valid);
void SetEnvironmentMap(Texmap* map);
void SetUseEnvironmentMap(BOOL on);
Texmap* GetEnvironmentMap();
BOOL GetUseEnvironmentMap();
void SetEnvironmentAmbient(TimeValue t, const Point3& colour);
void SetEnvironmentBackground(TimeValue t, const Point3& colour);
void AddEnvironmentAtmospheric(Atmospheric* atmospheric);
Control* GetEnvironmentBackgroundController();
Control* GetEnvironmentAmbientController();

// ---- render effects ----
ReferenceTarget* NewRenderEffects();
ClassDesc* GetRenderEffectsClassDesc();
void ShowEffectsDialog(HWND owner);
void AddRenderEffect(ReferenceTarget* effect);

// ---- render elements ----
ClassDesc* GetRenderElementMgrClassDesc();
void AddRenderElement(ReferenceTarget* element);

// ---- render dialog and session ----
void OpenRenderDialog(HWND owner, int command);
void RefreshRenderDialog();
void RenderLastView(HWND owner);
void ShowRenderFrameBuffer();

// ---- previews ----
void MakePreview(HWND owner, HINSTANCE instance);
void SavePreviewAs(HWND owner, int mode);

// ---- render frame buffer ----
BOOL HasRenderFrameBuffer();

// ---- main window ----
HWND GetRenderEnvironmentWindow();
int RenderScene(HWND window, int a, int b);

// ---- render settings ----
RenderOutputSettings GetCurrentRenderSettings();

// ---- scene file configuration ----
IOResult SaveRenderGlobals(ISave* isave);
IOResult LoadRenderGlobals(ILoad* iload);

// ---- current time and playback ----
void StartEffectsInteractiveUpdate();
void UpdateRenderDialogTimeRange();
void ShowPluginPanel(HWND owner);

// ---- scene open ----
void CloseRenderDialog();
void CloseEnvironmentAndEffectsDialogs();
void ResetRenderEnvironmentForLoad();

// ---- scene reset ----
void ResetCurrentRenderSettings();
void ResetPreviewSettings();
void FreeRenderFrameBuffer();
void ResetRenderEnvironment(ReferenceTarget* environment);
void ResetEnvironmentAndEffects();
void ResetRenderEffects();
ReferenceTarget* RenderEnvGetCurrentRenderer();

// ---- make-preview settings ----
void SetPreviewToggle(int on);
void SetPreviewShadingLevel(int level);
IOResult SavePreviewSettings(ISave* isave);
IOResult LoadPreviewSettings(ILoad* iload);
