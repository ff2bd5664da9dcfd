/*
 * Draws a horizon line around a viewport that looks through a camera. DrawCameraHorizon first
 * checks that the viewport shows a camera view and that the camera's evaluated state asks for the
 * line. It then moves the far plane out, draws the arcs at the camera's own height and puts the
 * far plane back, so the viewport's yon is the same on return.
 */
#include <viewport/NodeViews.h>

#include <viewport/ViewportRedraw.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/UIColors.h>
#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>

#include <cmath>

namespace {

// The horizon: eight polylines of sixteen points on a circle about the
// camera, its radius 1000 times the camera's height (or 1000 at height 0),
// drawn with the far plane moved just beyond it.
constexpr int kHorizonArcs = 8;
constexpr int kHorizonArcPoints = 16;
constexpr float kHorizonRadiusPerHeight = 1000.0f;
constexpr float kHorizonYonMargin = 1.05f;
constexpr float kHorizonArcAngle = 3.14159265f / 4.0f;
constexpr int kHorizonUIColor = 32;

bool CameraShowsHorizon(INode* node, TimeValue t)
{
    CameraObject* camera = node ? dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj) : nullptr;
    if (!camera)
        return false;
    Interval valid = FOREVER;
    CameraState state;
    camera->EvalCameraState(t, valid, &state);
    return state.horzLine != 0;
}

void DrawHorizonArcs(GraphicsWindow& gw, const Point3& centre, float radius)
{
    for (int arc = 0; arc < kHorizonArcs; ++arc) {
        Point3 points[kHorizonArcPoints];
        for (int j = 0; j < kHorizonArcPoints; ++j) {
            // Dividing by 15 rather than 16 puts the last point of an arc on the first of the
            // next: arc 0 at j = 15 gives 45 degrees, where arc 1 starts, so the circle has no
            // gaps.
            const float angle =
                (static_cast<float>(arc) + static_cast<float>(j) / (kHorizonArcPoints - 1)) * kHorizonArcAngle;
            points[j] = Point3(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
        }
        gw.polyline(kHorizonArcPoints, points, nullptr, 0, nullptr);
    }
}

} // namespace

void DrawCameraHorizon(Viewport& vp)
{
    INode* node = vp.cameraRef ? vp.cameraRef->GetNode() : nullptr;
    const TimeValue t = CmdGetTime();
    if (!vp.gw || vp.viewType != kViewCamera || !CameraShowsHorizon(node, t))
        return;
    const Point3 position = node->GetNodeTransform(t).GetTrans();
    const float radius = position.z != 0.0f ? kHorizonRadiusPerHeight * position.z : kHorizonRadiusPerHeight;
    const float yon = vp.yon;
    // A camera at height -2 gives a radius of -2000, which is the same circle with each point on
    // the opposite side. The absolute value keeps the far plane positive, here 2100.
    vp.yon = kHorizonYonMargin * std::fabs(radius);
    vp.ViewChanged();
    GraphicsWindow& gw = *vp.gw;
    gw.setTransform(Matrix3());
    gw.setRndLimits(GetDisplayLevelFlags(vp.currentLevel));
    const Point3 colour = GetUIColor(kHorizonUIColor);
    gw.setColor(kGWColorLine, colour.x, colour.y, colour.z);
    DrawHorizonArcs(gw, position, radius);
    vp.yon = yon;
    vp.ViewChanged();
}
