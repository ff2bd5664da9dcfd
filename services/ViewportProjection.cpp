// The viewport's view transform, projection and clip planes, and the mapping
// between window pixels and view space.  The graphics window's projection
// matches MapViewToScreen: a view point projected by
// GetViewportProjectionMatrix lands, after the divide and
// screen = ((x + 1) / 2 * w, (1 - y) / 2 * h), where MapViewToScreen puts it.
#include <services/Viewport.h>

#include <services/RenderServices.h>
#include <services/ViewportServices.h>

#include <orvane/Notify.h>

#include <algorithm>
#include <cmath>

namespace {

// Perspective views never clip nearer than this, unless a camera's manual
// clipping asks for down to kManualClipMinHither.
constexpr float kPerspMinHither = 1.0f;
constexpr float kManualClipMinHither = 0.1f;
// A yon not beyond hither is put this far beyond it.
constexpr float kMinClipDepth = 1.0f;
// The render aspect when the render height is 0.
constexpr float kDefaultRenderAspect = 1.3333334f;
// Clip fitting: the range of an empty scene, the least scene depth, the
// margin in scene depths on either side, and when a perspective near plane
// is moved close to the eye.
constexpr float kEmptyOrthoNear = -4000.0f;
constexpr float kEmptyFar = 4000.0f;
constexpr float kEmptyPerspNear = 0.1f;
constexpr float kFitMinDepth = 2000.0f;
constexpr float kFitMargin = 1.5f;
constexpr float kFitNearTest = 0.01f;
constexpr float kFitNearFactor = 0.003f;
constexpr float kFitFarOfNear = 0.5f;
// Screen rays of orthographic views are clamped to this depth.
constexpr float kRayDepthLimit = 1e8f;

} // namespace

void Viewport::SetViewportTM(const Matrix3& tm)
{
    // The inverse is taken before the projection update, because the graphics window is handed
    // viewToWorld along with the matrix. Unlike ViewChanged, this neither relabels the viewport
    // nor broadcasts.
    worldToView = tm;
    viewToWorld = Inverse(tm);
    UpdateViewportProjection();
}

void Viewport::ViewChanged()
{
    UpdateViewportLabel();
    // Recomputed here so that code which wrote worldToView directly only has to call this function
    // to bring the inverse, the projection and the listeners up to date.
    viewToWorld = Inverse(worldToView);
    UpdateViewportProjection();
    BroadcastNotification(kNotifyViewportChange);
}

float Viewport::FieldOfViewAspectFactor() const
{
    if (!safeFrameOn)
        return 1.0f;
    const RenderOutputSettings settings = GetCurrentRenderSettings();
    const float renderAspect = settings.height == 0 ? kDefaultRenderAspect
                                                    : static_cast<float>(settings.width) * settings.pixelAspect /
                                                          static_cast<float>(settings.height);
    // The viewport's aspect over the render's. An 800 x 400 viewport with a 640 x 480 render of
    // square pixels gives 2 / 1.333 = 1.5; widening by that factor makes the viewport's height
    // cover the full height of the render frame. A viewport narrower than the render already fits
    // its width, so the factor stays at 1.
    const float k = static_cast<float>(width) / (static_cast<float>(height) * renderAspect);
    return k < 1.0f ? 1.0f : k;
}

void Viewport::UpdateViewportProjection()
{
    if (perspective && hither < kPerspMinHither) {
        if (!cameraRef || !cameraRef->UsesManualClipping())
            hither = kPerspMinHither;
        else if (hither < kManualClipMinHither)
            hither = kManualClipMinHither;
    }
    // Negated rather than written as yon <= hither so that a NaN yon is replaced as well.
    if (!(yon > hither))
        yon = hither + kMinClipDepth;
    const float k = FieldOfViewAspectFactor();
    // The factor scales the tangent of the half angle, not the angle: 90 degrees with factor 1.5
    // becomes 2 * atan(1.5), about 112.6 degrees. The source value in projWords[2] is left alone,
    // so repeated calls do not widen it again. In orthographic views zoom is the source and
    // projWords[2] the result.
    if (perspective)
        projWords[0] = 2.0f * std::atan(k * std::tan(projWords[2] / 2.0f));
    else
        projWords[2] = k * zoom;
    if (!gw)
        return;
    float proj[4][4];
    GetViewportProjectionMatrix(proj);
    gw->setCameraMatrix(proj, &viewToWorld, perspective ? 1 : 0, hither, yon);
}

float Viewport::GetEffectiveFOV() const
{
    return projWords[0];
}

float Viewport::GetEffectiveZoom() const
{
    return projWords[2];
}

void Viewport::GetViewportProjectionMatrix(float out[4][4])
{
    float p[4][4] = {};
    const float n = hither;
    const float f = yon;
    const float d = f - n;
    if (perspective) {
        // The field of view is horizontal, so the vertical scale is this one times the aspect. The
        // -1 in p[2][3] makes w equal to -z, the distance in front of the eye, and after the
        // divide hither lands at -1 and yon at +1.
        p[0][0] = 1.0f / std::tan(GetEffectiveFOV() / 2.0f);
        p[1][1] = p[0][0] * projWords[1];
        p[2][2] = -(n + f) / d;
        p[2][3] = -1.0f;
        p[3][2] = -2.0f * n * f / d;
    } else {
        // The visible height is the visible width times pixel height over pixel width, which keeps
        // units square on screen. Depth again runs from -1 at hither to +1 at yon, with w staying
        // 1.
        const float visible = kOrthoUnitsPerZoom * GetEffectiveZoom();
        p[0][0] = 2.0f / visible;
        p[1][1] = 2.0f / (visible * projWords[1] / projWords[0]);
        p[2][2] = -2.0f / d;
        p[3][2] = -(n + f) / d;
        p[3][3] = 1.0f;
    }
    // The affine view transform as a 4x4 (last column 0, 0, 0, 1) times p.
    for (int r = 0; r < 4; ++r) {
        // Row 3 holds the translation, so only that row gets a fourth component of 1.
        const Point3 row = worldToView.GetRow(r);
        const float v[4] = {row.x, row.y, row.z, r == 3 ? 1.0f : 0.0f};
        for (int c = 0; c < 4; ++c)
            out[r][c] = v[0] * p[0][c] + v[1] * p[1][c] + v[2] * p[2][c] + v[3] * p[3][c];
    }
}

void Viewport::SetViewportClipRange(float a, float b)
{
    hither = a;
    yon = b;
    if (!clippingOn)
        return;
    // Both fractions are measured on the range passed in, so yon must use a and not the new
    // hither. For -4000 to 4000 with fractions 0.25 and 0.75 the planes become -2000 and 2000.
    hither = a + (b - a) * nearClipFraction;
    yon = a + (b - a) * farClipFraction;
    if (perspective && hither < kPerspMinHither)
        hither =
            cameraRef && cameraRef->UsesManualClipping() ? std::max(hither, kManualClipMinHither) : kPerspMinHither;
    if (!(yon > hither))
        yon = hither + kMinClipDepth;
}

void Viewport::FitClipPlanesToBox(const Box3& worldBox)
{
    if (cameraRef && cameraRef->UsesManualClipping()) {
        SetViewportClipRange(cameraRef->GetManualHither(), cameraRef->GetManualYon());
        return;
    }
    if (worldBox.IsEmpty()) {
        // The perspective near value of 0.1 is below kPerspMinHither, so it is raised to 1 at the
        // latest by the next UpdateViewportProjection.
        SetViewportClipRange(perspective ? kEmptyPerspNear : kEmptyOrthoNear, kEmptyFar);
        return;
    }
    float zmin = (worldBox[0] * worldToView).z;
    float zmax = zmin;
    for (int i = 1; i < 8; ++i) {
        const float z = (worldBox[i] * worldToView).z;
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
    // The view looks down negative z, so negating turns the middle z into a distance in front of
    // the eye.
    float centre = -(zmax + zmin) / 2.0f;
    const float depth = std::max(zmax - zmin, kFitMinDepth);
    if (perspective)
        centre = std::max(centre, depth / 2.0f);
    float nearZ = centre - kFitMargin * depth;
    float farZ = centre + kFitMargin * depth;
    if (perspective) {
        // The margin usually pushes a perspective near plane behind the eye; it is then set to a
        // small share of the centre distance. A box 100 to 300 in front has depth 200, raised to
        // 2000, and centre 200, raised to 1000. That gives near -2000, replaced by 3, and far
        // 4000. An orthographic view keeps its negative near, here -2800 with far 3200.
        if (centre * kFitNearTest > nearZ)
            nearZ = centre * kFitNearFactor;
        farZ = std::max(farZ, kEmptyFar);
    }
    if (std::isnan(nearZ))
        nearZ = perspective ? kEmptyPerspNear : kEmptyOrthoNear;
    if (std::isnan(farZ))
        farZ = kEmptyFar;
    if (!(nearZ < farZ))
        nearZ = farZ * kFitFarOfNear;
    SetViewportClipRange(nearZ, farZ);
    ViewChanged();
}

Point3 Viewport::MapScreenToView(const IPoint2& sp, float depth) const
{
    return MapFloatScreenToView(static_cast<float>(sp.x), static_cast<float>(sp.y), depth);
}

Point3 Viewport::MapFloatScreenToView(float sx, float sy, float depth) const
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (!perspective) {
        const float s = kOrthoUnitsPerZoom * GetEffectiveZoom();
        return Point3(s * (sx / w - 0.5f), (0.5f - sy / h) * s * (projWords[1] / projWords[0]), depth);
    }
    // View units per pixel at this depth, signed: visible points have negative depth, hence the
    // minus on x below. With a 90 degree view 800 wide and depth -100, t is -0.25 and column 600
    // maps to x = 50. Both axes divide by half the width because pixels are square.
    const float t = std::tan(GetEffectiveFOV() / 2.0f) * depth / (w / 2.0f);
    return Point3(-t * (sx - w / 2.0f), t * (sy - h / 2.0f), depth);
}

Point3 Viewport::MapViewToScreen(const Point3& p) const
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (!perspective) {
        const float s = kOrthoUnitsPerZoom * GetEffectiveZoom();
        return Point3((p.x / s + 0.5f) * w, (0.5f - p.y / (s * projWords[1] / projWords[0])) * h, 0.0f);
    }
    // The inverse of the scale in MapFloatScreenToView: x = 50 at z = -100 gives q = 4 and returns
    // to column 600. A point at z 0 has no projection and is put at the screen centre.
    const float q = p.z == 0.0f ? 0.0f : -(w / 2.0f) / (p.z * std::tan(GetEffectiveFOV() / 2.0f));
    return Point3(w / 2.0f + p.x * q, h / 2.0f - p.y * q, 0.0f);
}

void Viewport::MapScreenToViewRay(float sx, float sy, Ray& out) const
{
    Point3 a;
    Point3 b;
    if (!perspective) {
        const float nearZ = std::max(-kRayDepthLimit, std::min(kRayDepthLimit, -hither));
        const float farZ = std::max(-kRayDepthLimit, std::min(kRayDepthLimit, -yon));
        a = MapFloatScreenToView(sx, sy, nearZ);
        b = MapFloatScreenToView(sx, sy, farZ);
    } else {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const float t = std::tan(GetEffectiveFOV() / 2.0f);
        // The ray starts at the eye and passes through the pixel's point on the plane z = -1.
        a = Point3(0.0f, 0.0f, 0.0f);
        b = Point3(t * (sx - w / 2.0f) / (w / 2.0f), -t * (sy - h / 2.0f) / (w / 2.0f), -1.0f);
    }
    // Both points go to world space here, so the ray handed out is a world ray with a unit
    // direction.
    a = a * viewToWorld;
    b = b * viewToWorld;
    out.p = a;
    out.dir = Normalize(b - a);
}

float Viewport::ViewportWorldSizeAtPoint(const Point3& worldPoint) const
{
    const Point3 v = worldPoint * worldToView;
    const Point3 s = MapViewToScreen(v);
    // The step from this pixel to the one below is measured at the point's own depth, then
    // multiplied by the shorter side. At 0.25 units per pixel an 800 x 600 view gives 150. The
    // length is taken in view space, so it equals the world length only while the view transform
    // does not scale.
    const Point3 a = MapFloatScreenToView(s.x, s.y, v.z);
    const Point3 b = MapFloatScreenToView(s.x, s.y + 1.0f, v.z);
    return Length(b - a) * static_cast<float>(std::min(width, height));
}
