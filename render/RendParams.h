// Filling the renderer parameter record a renderer is opened with, from
// the render settings, the render globals, the render environment, the
// scene's render effects and the Display task's hide-frozen flag.
#pragma once

#include <orvane/services/Render.h>

#include <tessal/Color.h>

#include <windows.h>

class RenderSettings;
class Texmap;
class Viewport;

// What a render reads of the render environment: the environment map, the
// environment as the atmosphere, the radiosity and exposure plug-ins and
// the colours of a frame.  The render environment answers these; a null
// environment (or these bodies) gives no map, no atmosphere, black ambient
// and background and a white global light level.
class RenderEnvironmentAccess {
  public:
    // The environment map when its use flag is on, else null.
    virtual Texmap* GetUsedEnvironmentMap() { return nullptr; }
    virtual int NumAtmospherics() { return 0; }
    // The environment itself as the renderer's atmosphere.
    virtual Atmospheric* GetAtmosphere() { return nullptr; }
    virtual RadiosityEffect* GetRadiosity() { return nullptr; }
    virtual ExposureControl* GetExposureControl() { return nullptr; }
    virtual Color GetAmbient(TimeValue) { return Color(0.0f, 0.0f, 0.0f); }
    virtual Color GetBackground(TimeValue) { return Color(0.0f, 0.0f, 0.0f); }
    // The tint colour times the tint level.
    virtual Color GetGlobalLightLevel(TimeValue) { return Color(1.0f, 1.0f, 1.0f); }

  protected:
    ~RenderEnvironmentAccess() = default;
};

// Fills `record` for a render of `view` (the view is handed on for the
// element and region fields of later records; it may be null).  A preview
// gets no render effects; the atmosphere is set only when the settings ask
// for atmospherics and the environment has at least one.  Every field not
// named here keeps its value.
void SetupRendParams(RendParams& record, Viewport* view, int renderType, const RenderSettings& settings, BOOL preview,
                     RenderEnvironmentAccess* environment);

// The scene's render effects list as a renderer takes it; null without a
// scene or a list.
Effect* GetSceneRenderEffects();
