/*
 * Takes a viewport's transform and projection again from the scene node it looks through. The
 * camera and light steps return early while the holder's stored validity covers the current time;
 * otherwise they evaluate the node's object, fill the projection words or zoom, set the inverse of
 * the node's transform and store the new validity. The grid step keeps no such range: it switches
 * to the active grid if that changed and then recomputes the view on every call for a grid
 * viewport. The formulas for angles, zooms and plane rotations work on their arguments alone.
 */
#include <viewport/NodeViews.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
// An orthographic camera's zoom per unit of tan(fov / 2) x focal distance.
constexpr float kOrthoCameraZoomPerUnit = 0.005f;
// A rectangular spot widens its view by this factor per degree of
// atan(aspect) (1.3 / 180).
constexpr float kRectSpotWidening = 0.007222222f;
// The zoom of a light's orthographic view per unit of cone size.
constexpr float kLightZoomPerUnit = 0.005f;
constexpr float kLightZoomUnits = 400.0f;
// A grid plane's quarter and half turns, as the grid views always used
// them: one unit in the last place below pi / 2 and pi.
constexpr float kGridQuarterTurn = 1.5707962f;
constexpr float kGridHalfTurn = 3.1415925f;
constexpr float kHomeQuarterTurn = 1.5707964f;
constexpr float kHomeHalfTurn = 3.1415927f;

// Normalizes the three axis rows and leaves the translation row alone, so a scaled camera node
// does not scale the view that its inverse gives.
Matrix3 WithUnitAxes(Matrix3 tm)
{
    for (int i = 0; i < 3; ++i)
        tm.SetRow(i, tm.GetRow(i).Normalize());
    return tm;
}

// The distance to the node's look-at target, or `otherwise` without one.
float FocalDistanceOf(INode* node, TimeValue t, float otherwise)
{
    INode* target = node->GetTarget();
    if (!target)
        return otherwise;
    return (target->GetNodeTransform(t).GetTrans() - node->GetNodeTransform(t).GetTrans()).Length();
}

// An orthographic view keeps the pixel size in words 0 and 1. The perspective branches use the
// same array differently, with the aspect ratio in word 1 and the field of view in word 2, so word
// 1 must be rewritten whenever the projection kind changes.
void SetOrthoWords(Viewport& vp)
{
    vp.projWords[0] = static_cast<float>(vp.width);
    vp.projWords[1] = static_cast<float>(vp.height);
}

// Storing the validity is what lets the next camera or light update return early, so this runs
// only after the whole view has been set.
void FinishNodeViewUpdate(Viewport& vp, ViewportRefHolder& holder, const Interval& valid)
{
    vp.ViewChanged();
    holder.validity = valid;
    ResetNodeDisplayCaches();
    InvalidateViewport(&vp, 0);
}

} // namespace

void UpdateCameraView(Viewport& vp)
{
    CameraRef& holder = *vp.cameraRef;
    INode* node = holder.GetNode();
    const TimeValue t = CmdGetTime();
    if (IsAppBatchMode() || !node || holder.validity.InInterval(t))
        return;
    CameraObject* camera = dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj);
    const bool isCamera = camera && camera->SuperClassID() == CAMERA_CLASS_ID;
    DbgAssert(isCamera);
    if (!isCamera)
        return;
    camera->UpdateTargDistance(t, node);
    // The same interval goes through the transform and the camera evaluation, so that the stored
    // range can account for both.
    Interval valid = FOREVER;
    const Matrix3 tm = node->GetObjTransformAfterSpaceWarps(t, &valid);
    CameraState state;
    camera->EvalCameraState(t, valid, &state);
    holder.manualClip = state.manualClip;
    holder.hither = state.hither;
    holder.yon = state.yon;
    vp.perspective = state.isOrtho ? 0 : 1;
    vp.viewType = kViewCamera;
    vp.focalDist = FocalDistanceOf(node, t, state.tdist);
    if (state.isOrtho) {
        SetOrthoWords(vp);
        // With a field of view of 90 degrees and a focal distance of 200 this gives tan(45
        // degrees) x 200 x 0.005 = 1.0. The focal distance must therefore be set first.
        vp.zoom = std::tan(state.fov / 2.0f) * vp.focalDist * kOrthoCameraZoomPerUnit;
    } else {
        vp.projWords[2] = state.fov;
        vp.projWords[1] = static_cast<float>(vp.width) / static_cast<float>(vp.height);
    }
    vp.SetViewportTM(Inverse(WithUnitAxes(tm)));
    if (state.manualClip)
        vp.SetViewportClipRange(state.hither, state.yon);
    FinishNodeViewUpdate(vp, holder, valid);
}

void UpdateSpotView(Viewport& vp)
{
    SpotRef& holder = *vp.spotRef;
    INode* node = holder.GetNode();
    const TimeValue t = CmdGetTime();
    // Unlike the camera step, this one also runs inside the validity range when the viewport has
    // been invalidated.
    if (IsAppBatchMode() || !node || (holder.validity.InInterval(t) && IsViewportValid(&vp)))
        return;
    LightObject* light = dynamic_cast<LightObject*>(node->EvalWorldState(t).obj);
    const bool isLight = light && light->SuperClassID() == LIGHT_CLASS_ID;
    DbgAssert(isLight);
    if (!isLight)
        return;
    Interval valid = FOREVER;
    const Matrix3 tm = node->GetObjTransformAfterSpaceWarps(t, &valid);
    LightState state;
    light->EvalLightState(t, valid, &state);
    vp.viewType = kViewSpot;
    vp.perspective = state.type == SPOT_LIGHT ? 1 : 0;
    if (vp.perspective) {
        vp.projWords[1] = static_cast<float>(vp.width) / static_cast<float>(vp.height);
        vp.projWords[2] = SpotViewFOV(state, vp.width, vp.height);
    } else {
        SetOrthoWords(vp);
        // The wider of the two cones sets the zoom, so the view takes in the falloff even where
        // the hotspot is smaller.
        vp.zoom = LightViewZoom(std::max(state.hotsize, state.fallsize), vp.width, vp.height);
    }
    // Lights keep no target distance of their own: without a target the
    // focal distance stays as it was.
    vp.focalDist = FocalDistanceOf(node, t, vp.focalDist);
    vp.SetViewportTM(Inverse(tm));
    FinishNodeViewUpdate(vp, holder, valid);
}

float SpotViewFOV(const LightState& light, int width, int height)
{
    const float size = std::max(light.hotsize, light.fallsize);
    float fov = size * kPi / 180.0f;
    if (light.shape == CONE_RECTANGLE) {
        // Brings a fraction to its reciprocal, so 0.5 and 2 widen alike. Zero and negative values
        // pass unchanged, which keeps zero out of the division.
        const float aspect = light.aspect >= 1.0f || light.aspect <= 0.0f ? light.aspect : 1.0f / light.aspect;
        // A square spot (aspect 1) of 45 degrees comes to 45 x 1.3 x atan(1), about 45.95 degrees.
        fov = size * kPi * kRectSpotWidening * std::atan(aspect);
    }
    // In a viewport wider than high the angle is widened through its tangent: 90 degrees at 800 x
    // 400 becomes 2 x atan(2), about 126.9 degrees. Square and tall viewports keep the angle.
    if (width > height)
        fov = 2.0f * std::atan(std::tan(fov / 2.0f) * static_cast<float>(width) / static_cast<float>(height));
    return fov;
}

float LightViewZoom(float size, int width, int height)
{
    // Equals the plain zoom below times width / height, as 2 / 400 is 0.005: size 100 at 800 x 400
    // gives 1.0, and 0.5 in a square viewport.
    if (width > height)
        return size * static_cast<float>(width) * 2.0f / (static_cast<float>(height) * kLightZoomUnits);
    return size * kLightZoomPerUnit;
}

// Plane 0 and unknown numbers give no rotation. Planes 1 and 4 differ only in the sign of the
// second turn, planes 2 and 5 in the sign of their single one. The order of the two turns matters,
// because rotations about different axes do not commute.
Matrix3 GridPlaneRotation(int plane)
{
    Matrix3 r;
    switch (plane) {
    case 1:
        r.PreRotateX(kGridQuarterTurn);
        r.PreRotateY(-kGridQuarterTurn);
        break;
    case 2:
        r.PreRotateX(kGridQuarterTurn);
        break;
    case 3:
        r.PreRotateX(kGridHalfTurn);
        break;
    case 4:
        r.PreRotateX(kGridQuarterTurn);
        r.PreRotateY(kGridQuarterTurn);
        break;
    case 5:
        r.PreRotateX(-kGridQuarterTurn);
        break;
    default:
        break;
    }
    return r;
}

// The sub-types 1 to 5 start from a quarter turn about X and add their own turn; sub-type 2 needs
// nothing more, and sub-type 3 adds a second quarter to make a half turn.
Matrix3 HomeGridViewTM(int subType)
{
    Matrix3 tm;
    tm.RotateX(-kHomeQuarterTurn);
    switch (subType) {
    case 1:
        tm.RotateY(kHomeQuarterTurn);
        break;
    case 2:
        break;
    case 3:
        tm.RotateX(-kHomeQuarterTurn);
        break;
    case 4:
        tm.RotateY(-kHomeQuarterTurn);
        break;
    case 5:
        tm.RotateY(kHomeHalfTurn);
        break;
    default:
        // Other sub-types, -1 and 0 among them, drop the quarter turn made above.
        tm.IdentityMatrix();
        break;
    }
    return tm;
}

void UpdateGridView(Viewport& vp)
{
    if (vp.viewType != kViewGrid)
        return;
    GridViewRef& holder = *vp.gridViewRef;
    INode* active = GridGetActiveNode();
    // Also taken when the active grid has gone away, in which case the holder is handed null. Zoom
    // and pan start afresh so that the old grid's framing does not carry over.
    if (active != holder.GetNode()) {
        vp.zoom = 1.0f;
        vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
        GridViewRefSetGrid(vp, active);
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
        vp.ViewChanged();
    }
    SetOrthoWords(vp);
    INode* grid = holder.GetNode();
    if (!grid) {
        // On the home grid the pan is cleared at each update, so the transform depends on the
        // sub-type alone.
        vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
        vp.SetViewportTM(HomeGridViewTM(vp.viewSubType));
        vp.ViewChanged();
        return;
    }
    // The grid's own active plane is not asked of it: sub-type -1 shows
    // the grid's first plane.
    const int plane = vp.viewSubType >= 0 ? vp.viewSubType : 0;
    // The plane's rotation stands before the grid's transform, so it turns within the grid's own
    // axes; the inverse then brings the world into that plane.
    Matrix3 view = Inverse(GridPlaneRotation(plane) * grid->GetObjectTransform(CmdGetTime()));
    view.Translate(vp.panOffset);
    vp.SetViewportTM(view);
    vp.ViewChanged();
}
