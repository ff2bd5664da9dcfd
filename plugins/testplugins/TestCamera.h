// The test plug-ins' camera: every value of its state is a field the test
// sets (orthographic switch, field of view, target distance, horizon,
// manual clipping and its planes), valid over an interval the test
// chooses.  It counts the evaluations of its state.  It draws nothing and
// hit-tests nothing.
#pragma once

#include <orvane/builtin/CameraLight.h>

class TestCamera : public CameraObject {
  public:
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override;

    RefResult EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) override;
    void SetFOV(TimeValue, float fov) override { state.fov = fov; }
    float GetFOV(TimeValue) override { return state.fov; }
    void SetTDist(TimeValue, float distance) override { state.tdist = distance; }
    float GetTDist(TimeValue) override { return state.tdist; }

    CameraState state;
    // The interval over which the state holds.
    Interval validity = FOREVER;
    int evaluations = 0;
};
