// Render regions and view parameters.
#include <render/RenderRegions.h>

#include <render/RenderDialog.h>

#include <scene/BaseNode.h>
#include <services/SelectServices.h>
#include <services/Viewport.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/ids.h>

#include <baskel/Assert.h>

#include <algorithm>
#include <cmath>

namespace {

// Where a blow-up of the selected objects asked of the Ex form is reported.
constexpr const char* kAssertSite = "renddlg";
constexpr int kAssertBlowupSelected = 1;

// Indices of the region fractions.
constexpr int kTop = 0;
constexpr int kLeft = 1;
constexpr int kBottom = 2;
constexpr int kRight = 3;

// A blow-up of the render box leaves a small margin around the box.
constexpr float kBoxMargin = 0.99f;

// Depths at which the selection box's corners are mapped into the view.
constexpr float kFarCornerDepth = -1000.0f;
constexpr float kNearCornerDepth = 1.0f;

// What the renderer gets of a viewport's clipping and ranges.
constexpr float kViewHither = 0.1f;
constexpr float kViewYon = 1.0e30f;
constexpr float kNodeYon = -1.0e30f;
constexpr float kViewFarRange = 500.0f;
constexpr float kLightFarRange = 10000.0f;
// Orthographic cameras and directional lights: zoom per world unit.
constexpr float kZoomPerUnit = 0.005f;
constexpr float kDegreesToRadians = 0.017453292f;
// The transform "a moment before" is this many ticks earlier.
constexpr TimeValue kPreviousTicks = 8;

// Adds a half and cuts off the fraction, so 2.5 gives 3. The cut goes towards zero, so below zero
// the result is not the nearest: -1.6 gives -1.
int Round(float value)
{
    return static_cast<int>(value + 0.5f);
}

// Regions and crops from fractions: rounded and kept inside the output.
void FillClampedRegion(FrameRendParams& frame, const float fractions[4], int w, int h)
{
    // The region's maximum is a pixel index, so it stops at side - 1: with a width of 640, a
    // fraction of 1.0 rounds to 640 and is stored as 639. The outer max comes last so that a side
    // of 0 gives 0 and not -1.
    const auto clampTo = [](int value, int side) { return std::max(0, std::min(value, side - 1)); };
    frame.regxmin = clampTo(Round(w * fractions[kLeft]), w);
    frame.regxmax = clampTo(Round(w * fractions[kRight]), w);
    frame.regymin = clampTo(Round(h * fractions[kTop]), h);
    frame.regymax = clampTo(Round(h * fractions[kBottom]), h);
}

void FillRectRegion(FrameRendParams& frame, const RECT& rect)
{
    frame.regxmin = rect.left;
    frame.regxmax = rect.right;
    frame.regymin = rect.top;
    frame.regymax = rect.bottom;
}

// The blow-up's centre and (unclamped) region from fractions.
void FillBlowupFromFractions(FrameRendParams& frame, const float f[4], int w, int h)
{
    // The centre is the mean of the two edges in output pixels. With left 0.25, right 0.75 and a
    // width of 640 it lies at 320, and the region runs from 160 to 480.
    frame.blowupCenterX = (f[kLeft] + f[kRight]) * w * 0.5f;
    frame.blowupCenterY = (f[kTop] + f[kBottom]) * h * 0.5f;
    frame.regxmin = Round(f[kLeft] * w);
    frame.regxmax = Round(f[kRight] * w);
    frame.regymin = Round(f[kTop] * h);
    frame.regymax = Round(f[kBottom] * h);
}

// A given rectangle wins over everything else, including `selected`, and needs no view. With
// neither rectangle nor view the frame keeps the values it came with.
void FillRegionOrCrop(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect, BOOL selected)
{
    if (rect) {
        FillRectRegion(frame, *rect);
        return;
    }
    if (!view)
        return;
    float fractions[4];
    if (selected)
        ComputeSelectedRegion(view, fractions);
    else
        std::copy(view->renderRegion, view->renderRegion + 4, fractions);
    FillClampedRegion(frame, fractions, rend.width, rend.height);
}

// A blow-up divides by the fractions' width and height: an empty one (a
// damaged viewport record) fills nothing rather than infinite factors.
bool HasArea(const float f[4])
{
    return f[kRight] > f[kLeft] && f[kBottom] > f[kTop];
}

bool IsRegionType(int type)
{
    return type == RENDTYPE_REGION || type == RENDTYPE_REGIONCROP;
}

// Inverse of the node's object transform at t, optionally without scale.
Matrix3 WorldToNode(INode* node, TimeValue t, bool removeScale)
{
    Matrix3 tm = node->GetObjectTM(t);
    // Works on a local copy, so the node keeps its scale. Left in, the scale of a camera node
    // would carry over into the view space.
    if (removeScale)
        tm.NoScale();
    return Inverse(tm);
}

// Sets either `zoom` or `fov`, whichever belongs to the projection type, and leaves the other as
// the caller had it. The camera's own clipping distances count only when manual clipping is on.
void FillFromCamera(INode* node, CameraObject* camera, ViewParams& record, TimeValue t)
{
    record.prevAffineTM = WorldToNode(node, t - kPreviousTicks, true);
    record.affineTM = WorldToNode(node, t, true);
    CameraState state;
    Interval valid = FOREVER;
    camera->EvalCameraState(t, valid, &state);
    record.hither = state.manualClip ? state.hither : kViewHither;
    record.yon = state.manualClip ? state.yon : kNodeYon;
    if (state.isOrtho) {
        record.projType = PROJ_PARALLEL;
        float distance = state.tdist;
        // A camera with a target is measured to where the target stands at t; the distance stored
        // in the camera state serves only when there is none.
        if (INode* target = node->GetTarget())
            distance = (node->GetNodeTM(t).GetTrans() - target->GetNodeTM(t).GetTrans()).Length();
        // distance * tan(fov / 2) is half the width seen at that distance. With a distance of 200
        // and a field of view of 90 degrees the half width is 200, which gives a zoom of 1.0.
        record.zoom = distance * std::tan(state.fov / 2.0f) * kZoomPerUnit;
    } else {
        record.projType = PROJ_PERSPECTIVE;
        record.fov = state.fov;
    }
    record.nearRange = state.nearRange;
    record.farRange = state.farRange;
}

// Unlike the camera case, the node's scale stays in both transforms. A light that is neither a
// spot nor a directional light gets transforms, clipping and ranges, while its projection type,
// fov and zoom stay as the caller left them.
void FillFromLight(INode* node, LightObject* light, ViewParams& record, TimeValue t)
{
    record.prevAffineTM = WorldToNode(node, t - kPreviousTicks, false);
    record.affineTM = WorldToNode(node, t, false);
    record.hither = kViewHither;
    record.yon = kNodeYon;
    LightState state;
    Interval valid = FOREVER;
    light->EvalLightState(t, valid, &state);
    const float aspect = state.shape ? 1.0f : state.aspect;
    if (state.type == SPOT_LIGHT) {
        record.projType = PROJ_PERSPECTIVE;
        // `fallsize` is in degrees and the result in radians. The root of the aspect widens the
        // tangent of the half angle: 90 degrees with aspect 1 gives about 1.571, with aspect 4 it
        // gives 2 * atan(2), about 2.214.
        record.fov = 2.0f * std::atan2(std::tan(state.fallsize * kDegreesToRadians / 2.0f) * std::sqrt(aspect), 1.0f);
    } else if (state.type == DIRECT_LIGHT) {
        record.projType = PROJ_PARALLEL;
        // The larger of the two sizes is used, so the view covers both. Sizes of 100 and 120 give
        // a zoom of 0.6.
        record.zoom = std::max(state.hotsize, state.fallsize) * kZoomPerUnit;
    }
    record.nearRange = 0.0f;
    record.farRange = kLightFarRange;
}

} // namespace

// Regions and crops go to FillRegionOrCrop and do not read `box`. A blow-up ignores `rect` and
// takes its fractions from the box or the view. Each early return leaves the frame untouched.
void ComputeRenderRegion(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect,
                         BOOL selected, const RenderBoxValues& box)
{
    if (IsRegionType(rend.rendType)) {
        FillRegionOrCrop(frame, rend, view, rect, selected);
        return;
    }
    if (rend.rendType != RENDTYPE_BLOWUP || !view)
        return;
    if (selected) {
        const float* f = box.region;
        // Tested before the ratio below, which divides by the height.
        if (box.height <= 0 || !HasArea(f))
            return;
        const float r = static_cast<float>(box.width) / static_cast<float>(box.height);
        const float a = box.aspect;
        // A box wider than its aspect is scaled down by a / r so that the height fits. A box of
        // 1024 by 512 with aspect 1 has r = 2 and a scale of 0.495; at 512 by 512 the scale is
        // 0.99. A region width of 0.5 then gives X factors of 0.99 and 1.98.
        const float scale = r > a ? a * kBoxMargin / r : kBoxMargin;
        frame.blowupFactorX = scale / (f[kRight] - f[kLeft]);
        frame.blowupFactorY = scale / (f[kBottom] - f[kTop]);
        FillBlowupFromFractions(frame, f, rend.width, rend.height);
        return;
    }
    const float* f = view->blowupRegion;
    if (!HasArea(f))
        return;
    // Both factors come from the width fraction alone, so the image is enlarged evenly: 0.25 to
    // 0.75 gives 2.
    frame.blowupFactorX = frame.blowupFactorY = 1.0f / (f[kRight] - f[kLeft]);
    FillBlowupFromFractions(frame, f, rend.width, rend.height);
}

void RenderDlgComputeRegionEx(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect,
                              BOOL selected)
{
    if (rend.rendType != RENDTYPE_BLOWUP) {
        // The default box only fills the parameter; region and crop renders do not read it.
        ComputeRenderRegion(frame, rend, view, rect, selected, RenderBoxValues());
        return;
    }
    if (selected) {
        assert1(kAssertBlowupSelected, kAssertSite);
        return;
    }
    if (!rect) {
        // With `selected` FALSE the view's blow-up fractions are used, and the default box is
        // again not read.
        ComputeRenderRegion(frame, rend, view, nullptr, FALSE, RenderBoxValues());
        return;
    }
    // The factor below divides by this width, so an empty or reversed rectangle fills nothing.
    if (rect->right <= rect->left)
        return;
    FillRectRegion(frame, *rect);
    // An output width of 800 and a rectangle from 100 to 300 give a factor of 4 and a horizontal
    // centre of 200.
    const float factor = static_cast<float>(rend.width) / static_cast<float>(rect->right - rect->left);
    frame.blowupFactorX = frame.blowupFactorY = factor;
    frame.blowupCenterX = static_cast<float>(rect->left + rect->right) / 2.0f;
    frame.blowupCenterY = static_cast<float>(rect->top + rect->bottom) / 2.0f;
}

// Joins the nodes' screen extents into one box. The box starts inside out, so the first real
// extent replaces it, and if nothing widens it the minimum stays above the maximum and the answer
// is false.
bool SelectionScreenBox(Viewport* view, float box[4])
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    box[0] = box[1] = 1.0e30f;
    box[2] = box[3] = -1.0e30f;
    Interface* ip = GetCOREInterface();
    const TimeValue t = ip ? ip->GetTime() : 0;
    for (int i = 0; i < count; ++i) {
        BaseNode* node = AsBaseNode(NodeSelGetNode(selection, i));
        if (!node)
            continue;
        // Reset for each node, so one that reports no extent leaves the joined box as it was
        // instead of repeating its predecessor's.
        float extent[4] = {1.0e30f, 1.0e30f, -1.0e30f, -1.0e30f};
        node->GetNodeScreenExtent(t, view, extent);
        box[0] = std::min(box[0], extent[0]);
        box[1] = std::min(box[1], extent[1]);
        box[2] = std::max(box[2], extent[2]);
        box[3] = std::max(box[3], extent[3]);
    }
    return box[0] <= box[2];
}

// The whole frame is written first, so every early return below already leaves a usable answer.
// The fractions computed later are not clamped here; FillClampedRegion does that for regions and
// crops.
void ComputeSelectedRegion(Viewport* view, float fractions[4])
{
    fractions[kTop] = fractions[kLeft] = 0.0f;
    fractions[kBottom] = fractions[kRight] = 1.0f;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    if (!view || count <= 0)
        return;
    float box[4];
    if (!SelectionScreenBox(view, box))
        return;
    const RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    // Shape of the rendered image, such as 640 by 480 with square pixels giving 1.333. A height of
    // 0 counts as 1 to keep the division defined.
    const float aspect = static_cast<float>(settings.m_width) * settings.m_pixelAspect /
                         static_cast<float>(std::max(settings.m_height, 1));
    if (view->IsPerspective()) {
        const Point3 p1 = view->MapFloatScreenToView(box[0], box[1], kFarCornerDepth);
        const Point3 p2 = view->MapFloatScreenToView(box[2], box[3], kNearCornerDepth);
        // Only the ratios x / z and y / z enter the fractions, so the two corners may be mapped at
        // different depths. With a 90 degree field of view k is -0.5, and a point at x = -500, z =
        // -1000 gives a left fraction of 0.25.
        const float k = -0.5f / std::tan(view->projWords[2] / 2.0f);
        fractions[kLeft] = p1.x * k / p1.z + 0.5f;
        fractions[kRight] = p2.x * k / p2.z + 0.5f;
        // The sign is turned against that of x because fractions grow downwards while view y grows
        // upwards. The aspect converts from the width, which the field of view spans, to the
        // height.
        fractions[kTop] = p1.y * (-k * aspect) / p1.z + 0.5f;
        fractions[kBottom] = p2.y * (-k * aspect) / p2.z + 0.5f;
        return;
    }
    const Point3 p1 = view->MapFloatScreenToView(box[0], box[1], kNearCornerDepth);
    const Point3 p2 = view->MapFloatScreenToView(box[2], box[3], kNearCornerDepth);
    // The width of the view in view units; the height follows from the image's shape. With w = 400
    // and an aspect of 4/3, h is 300, so x = -100 gives a left of 0.25 and y = 75 a top of 0.25.
    const float w = view->zoom * kOrthoUnitsPerZoom;
    const float h = w / aspect;
    fractions[kLeft] = (w / 2.0f + p1.x) / w;
    fractions[kRight] = (w / 2.0f + p2.x) / w;
    fractions[kTop] = (h / 2.0f - p1.y) / h;
    fractions[kBottom] = (h / 2.0f - p2.y) / h;
}

INode* SetupViewParamsFromView(ViewParams& record, Viewport* view)
{
    if (!view)
        return nullptr;
    if (view->viewNode)
        return view->viewNode;
    record.hither = kViewHither;
    record.yon = kViewYon;
    record.projType = view->IsPerspective() ? PROJ_PERSPECTIVE : PROJ_PARALLEL;
    if (view->IsPerspective())
        record.fov = view->projWords[2];
    else
        record.zoom = view->zoom;
    // Both moments get the same transform, so the record describes a view that does not move.
    record.affineTM = record.prevAffineTM = view->worldToView;
    record.distance = view->focalDist;
    record.nearRange = 0.0f;
    record.farRange = kViewFarRange;
    return nullptr;
}

void GetViewParamsFromNode(INode* node, ViewParams& record, TimeValue t)
{
    if (!node)
        return;
    // The object is judged as evaluated at t, not as first created. A node that evaluates to
    // nothing gets class 0 and ends in the last branch.
    Object* object = node->EvalWorldState(t).obj;
    const SClass_ID superClass = object ? object->SuperClassID() : 0;
    // The superclass test is what makes the cast in each branch valid.
    if (superClass == CAMERA_CLASS_ID) {
        FillFromCamera(node, static_cast<CameraObject*>(object), record, t);
    } else if (superClass == LIGHT_CLASS_ID) {
        FillFromLight(node, static_cast<LightObject*>(object), record, t);
    } else {
        record.nearRange = 0.0f;
        record.farRange = kViewFarRange;
    }
}
