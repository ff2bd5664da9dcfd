/*
 * Puts a viewport into a fixed orthographic view or a perspective view, and builds the default
 * four-view arrangement from both. Each setter writes the projection fields first, then hands the
 * rotation to SetViewportTM and ends with ViewChanged and the background check. The projWords
 * slots change meaning with the mode: a fixed view stores width and height in slots 0 and 1, a
 * perspective view stores the aspect ratio in slot 1 and the field of view in slot 2.
 */
#include <viewport/DefaultViews.h>

#include <viewport/NodeViews.h>
#include <viewport/ViewUndo.h>

#include <services/Viewport.h>
#include <services/ViewportServices.h>

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;
constexpr float kPerspHither = 0.1f;
constexpr float kPerspYon = 1000.0f;

// The views of the default arrangement, by viewport index (the last one is
// the perspective view).
constexpr int kDefaultFixedViews[] = {kViewTop, kViewFront, kViewLeft};
constexpr int kDefaultViewCount = 4;

} // namespace

void SetFixedView(Viewport& vp, int viewType, int recordUndo)
{
    // The before record has to come ahead of the first field change, or it would hold parts of the
    // new view.
    if (recordUndo)
        RecordViewUndo(vp, kViewUndoBefore, 0);
    ReleaseNodeViews(vp, 0);
    Matrix3 tm;
    vp.projWords[0] = static_cast<float>(vp.width);
    vp.viewType = viewType;
    vp.perspective = 0;
    vp.zoom = 1.0f;
    vp.focalDist = 0.0f;
    vp.projWords[1] = static_cast<float>(vp.height);
    // This turn is the whole front view. Left, right and back add a turn about Y to it, bottom
    // adds a second quarter turn for a half turn about X, and top throws it away.
    tm.RotateX(-kQuarterTurn);
    switch (viewType) {
    case kViewLeft:
        tm.RotateY(kQuarterTurn);
        break;
    case kViewRight:
        tm.RotateY(-kQuarterTurn);
        break;
    case kViewTop:
        tm.IdentityMatrix();
        break;
    case kViewBottom:
        tm.RotateX(-kQuarterTurn);
        break;
    case kViewBack:
        tm.RotateY(kHalfTurn);
        break;
    default:
        break;
    }
    vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
    vp.SetViewportTM(tm);
    vp.ViewChanged();
    CheckBkgEnvironmentChange(&vp);
    if (recordUndo)
        RecordViewUndo(vp, kViewUndoAfter, 0);
}

void SetPerspUserView(Viewport& vp, const Matrix3& tm, float fov, float focalDistance)
{
    vp.projWords[2] = fov;
    vp.viewType = kViewPerspective;
    vp.perspective = 1;
    vp.focalDist = focalDistance;
    vp.hither = kPerspHither;
    vp.yon = kPerspYon;
    // The casts keep the fraction: 800 by 600 gives 1.333, where integer division would give 1.
    vp.projWords[1] = static_cast<float>(vp.width) / static_cast<float>(vp.height);
    vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
    vp.SetViewportTM(tm);
    vp.ViewChanged();
    CheckBkgEnvironmentChange(&vp);
}

Matrix3 GetDefaultPerspectiveTM()
{
    Matrix3 tm;
    tm.RotateX(kDefaultPerspTilt);
    tm.Translate(Point3(0.0f, 0.0f, -kDefaultPerspDistance));
    return tm;
}

void SetDefaultViewportViews(Viewport* const* viewports, int n)
{
    if (n > kDefaultViewCount)
        n = kDefaultViewCount;
    for (int i = 0; i < n; ++i) {
        // A null entry is skipped but keeps its index, so the viewports after it still get their
        // own views.
        if (!viewports[i])
            continue;
        if (i < kDefaultViewCount - 1)
            SetFixedView(*viewports[i], kDefaultFixedViews[i], 0);
        else
            SetPerspUserView(*viewports[i], GetDefaultPerspectiveTM(), kDefaultPerspFOV, kDefaultPerspDistance);
    }
}

void ResetRenderRegions(Viewport& vp)
{
    static const float kDefaultRegion[4] = {0.1f, 0.1f, 0.9f, 0.9f};
    for (int i = 0; i < 4; ++i)
        vp.renderRegion[i] = vp.blowupRegion[i] = kDefaultRegion[i];
}
