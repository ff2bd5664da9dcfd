// The scene's radiosity and exposure control as scripts and plug-ins reach
// them: the core interfaces "SceneExposureControl" and "SceneRadiosity"
// (registered at start-up), and the callbacks told when the exposure
// control changes.
#pragma once

#include <orvane/services/Render.h>

// Told the new exposure control, the one before it and the parameter given
// at registration.
typedef void (*ExposureControlChangedProc)(ExposureControl* now, ExposureControl* before, void* param);

ExposureControl* GetSceneExposureControl();
// Sets the scene's exposure control, then calls the registered callbacks,
// the last registered first.
void SetSceneExposureControl(ExposureControl* exposure);
// A pair is kept once; a null procedure is not kept.  A pair removed while
// the callbacks run is not called again.
void RegisterExposureControlCallback(ExposureControlChangedProc proc, void* param);
void UnRegisterExposureControlCallback(ExposureControlChangedProc proc, void* param);

RadiosityEffect* GetSceneRadiosity();
// Straight to the scene's environment, outside any undo step.
void SetSceneRadiosity(RadiosityEffect* radiosity);

void RegisterScenePluginInterfaces();
// The exit: the callbacks are forgotten.
void ClearExposureControlCallbacks();
