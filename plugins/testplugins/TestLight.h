// The test plug-ins' light: an omni, spot or directional light whose every
// value is a field the test sets (colour, intensity, cone angles, shadow
// switch, type) and whose state stays valid over an interval the test
// chooses.  It counts the evaluations of its state.  It draws nothing and
// hit-tests nothing.
#pragma once

#include "TestClasses.h"

#include <orvane/builtin/CameraLight.h>

class TestLight : public LightObject {
  public:
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override;

    RefResult EvalLightState(TimeValue t, Interval& valid, LightState* ls) override;
    void SetHotspot(TimeValue, float angle) override { state.hotsize = angle; }
    void SetFallsize(TimeValue, float angle) override { state.fallsize = angle; }
    void SetRGBColor(TimeValue, Point3 colour) override { state.color = Color(colour); }
    Point3 GetRGBColor(TimeValue) override { return state.color; }
    void SetIntensity(TimeValue, float intensity) override { state.intens = intensity; }
    float GetIntensity(TimeValue) override { return state.intens; }
    void SetUseLight(int on) override { state.on = on; }
    BOOL GetUseLight() override { return state.on; }

    LightState state;
    // The class it was made as: the test light's own, or the omni light's
    // that the viewports' default lights are added to a scene as.
    Class_ID classId = TEST_LIGHT_CLASS;
    // The interval over which the state holds.
    Interval validity = FOREVER;
    int evaluations = 0;
};
