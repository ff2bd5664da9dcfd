// The operations the scene asks of camera and light objects.  The classes
// themselves are plug-ins; the bodies here are the neutral answers of an
// object that does not override them.
#pragma once

#include <orvane/Object.h>

#include <tessal/Color.h>

class Bitmap;
class CameraObject;
class ViewParams;

// A camera's multi-pass effect (depth of field, motion blur): a plug-in the
// camera carries that renders a frame in several passes, each from a view
// or time of its own, and combines them.  The bodies are the neutral
// answers of an effect with no passes.
class ORVANE_API IMultiPassCameraEffect : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return MPASS_CAM_EFFECT_CLASS_ID; }

    // Whether every pass is to be shown once it is added.
    virtual bool DisplayPasses(TimeValue) { return false; }
    virtual int TotalPasses(TimeValue) { return 0; }
    // Prepares pass `pass` seen through `camera` on `node`: the effect may
    // move `t` to the pass's own time, and answers the pass's view (valid
    // until the next call), or null to keep the camera's own.
    virtual ViewParams* Apply(INode* /*node*/, CameraObject* /*camera*/, int /*pass*/, TimeValue& /*t*/)
    {
        return nullptr;
    }
    // Adds the finished pass `source` into `destination`.
    virtual void AccumulateBitmap(Bitmap* /*destination*/, Bitmap* /*source*/, int /*pass*/, TimeValue) {}
    // Called once after the last pass, also after a failure.
    virtual void PostRender(CameraObject* /*camera*/) {}
};

class ORVANE_API CameraState {
  public:
    BOOL isOrtho = FALSE;
    // Horizontal field of view, radians.
    float fov = 0.785398f;
    float tdist = 160.0f;
    BOOL horzLine = FALSE;
    int manualClip = 0;
    float hither = 1.0f;
    float yon = 1000.0f;
    // Environment ranges.
    float nearRange = 0.0f;
    float farRange = 1000.0f;
};

class ORVANE_API CameraObject : public Object {
  public:
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }

    // Fills the state at t and narrows `valid`; answers REF_SUCCEED.
    virtual RefResult EvalCameraState(TimeValue, Interval&, CameraState* cs)
    {
        if (cs)
            *cs = CameraState();
        return REF_SUCCEED;
    }
    virtual void SetFOV(TimeValue, float) {}
    virtual float GetFOV(TimeValue) { return CameraState().fov; }
    virtual void SetTDist(TimeValue, float) {}
    virtual float GetTDist(TimeValue) { return CameraState().tdist; }
    // Keeps the target distance in step with the node's target.
    virtual void UpdateTargDistance(TimeValue, INode*) {}
    virtual void RenderApertureChanged(TimeValue) {}
    // The camera's multi-pass effect, null when it has none; whether it is
    // on at a time (narrowing `valid`); whether render effects run on every
    // pass rather than once on the sum.
    virtual IMultiPassCameraEffect* GetIMultiPassCameraEffect() { return nullptr; }
    virtual BOOL GetMultiPassEffectEnabled(TimeValue, Interval&) { return FALSE; }
    virtual BOOL GetMPassEffectPerPass() { return FALSE; }
};

// Light types and cone shapes of LightState.
const int OMNI_LIGHT = 0;
const int SPOT_LIGHT = 1;
const int DIRECT_LIGHT = 2;
const int CONE_CIRCLE = 0;
const int CONE_RECTANGLE = 1;

class ORVANE_API LightState {
  public:
    int type = OMNI_LIGHT;
    Color color = Color(1.0f, 1.0f, 1.0f);
    float intens = 1.0f;
    // Cone angles in degrees.
    float hotsize = 43.0f;
    float fallsize = 45.0f;
    float aspect = 1.0f;
    int shape = CONE_CIRCLE;
    BOOL shadow = FALSE;
    BOOL useAtten = FALSE;
    float attenStart = 0.0f;
    float attenEnd = 0.0f;
    BOOL on = TRUE;
    Matrix3 tm;
};

class ORVANE_API LightObject : public Object {
  public:
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }

    virtual RefResult EvalLightState(TimeValue, Interval&, LightState* ls)
    {
        if (ls)
            *ls = LightState();
        return REF_SUCCEED;
    }
    virtual void SetHotspot(TimeValue, float) {}
    virtual void SetFallsize(TimeValue, float) {}
    // Cone display without telling the dependents when notify is FALSE.
    virtual void SetConeDisplay(int, int = TRUE) {}
    virtual BOOL GetConeDisplay() { return FALSE; }
    virtual void SetUseGlobal(int) {}
    virtual void SetRGBColor(TimeValue, Point3) {}
    virtual Point3 GetRGBColor(TimeValue) { return Point3(1.0f, 1.0f, 1.0f); }
    virtual void SetIntensity(TimeValue, float) {}
    virtual float GetIntensity(TimeValue) { return 1.0f; }
    virtual void SetUseLight(int) {}
    virtual BOOL GetUseLight() { return TRUE; }
};
