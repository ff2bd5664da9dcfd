// The test plug-ins' camera: every value of its state is a field the test
// sets (orthographic switch, field of view, target distance, horizon,
// manual clipping and its planes), valid over an interval the test
// chooses.  It counts the evaluations of its state.  It draws nothing and
// hit-tests nothing.  It may carry a multi-pass effect whose passes the
// test lays out.
#pragma once

#include <orvane/builtin/CameraLight.h>
#include <orvane/services/Render.h>

#include <memory>
#include <vector>

// A multi-pass effect of `passes` passes: pass p looks through views[p]
// when there is one (else through the camera itself) and is moved to
// times[p] when there is one (else it keeps the time it is given).  The
// passes are averaged: after pass p each pixel holds the mean of passes 0
// to p.  It records the passes it prepared and counts its sums and ends.
class TestMultiPassEffect : public IMultiPassCameraEffect {
  public:
    Class_ID ClassID() override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int TotalPasses(TimeValue) override { return passes; }
    ViewParams* Apply(INode* node, CameraObject* camera, int pass, TimeValue& t) override;
    void AccumulateBitmap(Bitmap* destination, Bitmap* source, int pass, TimeValue) override;
    void PostRender(CameraObject*) override { ++ended; }

    int passes = 1;
    std::vector<ViewParams> views;
    std::vector<TimeValue> times;
    std::vector<int> applied;
    int accumulated = 0;
    int ended = 0;

  private:
    ViewParams m_view;
};

class TestCamera : public CameraObject {
  public:
    // A real run gives each new camera an effect of LUMO_TESTCAMERA_PASSES
    // passes, pass p at frame p, which notes each pass it prepares in the
    // file LUMO_TESTCAMERA_LOG names.
    TestCamera();
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override;

    RefResult EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) override;
    // Undoable, as a camera's parameters are: a navigation drag that
    // changes them is one step that undo takes back.
    void SetFOV(TimeValue, float fov) override;
    float GetFOV(TimeValue) override { return state.fov; }
    void SetTDist(TimeValue, float distance) override;
    float GetTDist(TimeValue) override { return state.tdist; }

    IMultiPassCameraEffect* GetIMultiPassCameraEffect() override { return multiPass.get(); }
    BOOL GetMultiPassEffectEnabled(TimeValue, Interval&) override { return multiPassEnabled; }
    BOOL GetMPassEffectPerPass() override { return perPassEffects; }
    void RenderApertureChanged(TimeValue) override
    {
        if (apertureNotices)
            ++*apertureNotices;
    }

    CameraState state;
    // The interval over which the state holds.
    Interval validity = FOREVER;
    int evaluations = 0;
    // The multi-pass knob: no effect unless the test gives one.
    std::unique_ptr<TestMultiPassEffect> multiPass;
    BOOL multiPassEnabled = TRUE;
    BOOL perPassEffects = FALSE;
    // Counts the render aperture notices this camera and its pipeline
    // copies get, when a test gives it a counter.
    int* apertureNotices = nullptr;
};
