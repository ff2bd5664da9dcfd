// A default light: what a renderer is given to light a scene without
// lights of its own (the viewport's key and fill lights, the material
// editor's sample lights).  An omni light unless the caller says otherwise.
#pragma once

#include <orvane/builtin/CameraLight.h>

#include <tessal/Matrix3.h>

class DefaultLight {
  public:
    LightState ls;
    Matrix3 tm;
};
