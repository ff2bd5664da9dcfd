// Small scenes drawn by batch windows and compared with stored pictures.
// The stored pictures are rewritten only with LUMO_UPDATE_BASELINE=1; look
// at every rewritten one before committing it.  Text stays out of them:
// its pixels depend on the fonts installed.
#include "DrawsyTestSupport.h"

#include <drawsy/testing/GoldenPicture.h>

#include <gtest/gtest.h>

using namespace drawsytest;

namespace {

// Draws four small scenes off screen and checks each finished window against a stored picture.
// Every test takes a cleared window from MakeScene, sets a camera, then render limits, lights or
// colours as it needs them, draws, and ends in ExpectPicture. The window holds all of this as
// state, so order matters: a transform, material or colour must be in place before the call that
// uses it.
constexpr int kPictureW = 128;
constexpr int kPictureH = 96;

// The name picks the stored picture in the golden directory, so each scene needs its own; two
// scenes sharing one would be compared with the same picture.
void ExpectPicture(GraphicsWindow& gw, const char* name)
{
    ExpectGoldenPicture(gw, DRAWSY_GOLDEN_DIR, name);
}

GWPtr MakeScene(float r, float g, float b)
{
    GWPtr gw = MakeBatchWindow(kPictureW, kPictureH);
    // The background colour goes in before the clear, which paints with it.
    gw->setColor(kGWColorBackground, r, g, b);
    gw->clearScreen(nullptr, 0);
    return gw;
}

// A perspective camera at `eye` looking at the origin, y up.
void LookAtOrigin(GraphicsWindow& gw, const Point3& eye, float fov)
{
    // The camera looks down its own -Z, so its z axis points from the origin to the eye. An eye of
    // (0, 0, 4) gives z (0, 0, 1), x (1, 0, 0) and y (0, 1, 0). The eye must not be the origin or
    // lie on the y axis: there is then no direction to normalize.
    const Point3 z = Normalize(eye);
    const Point3 x = Normalize(CrossProd(Point3(0.0f, 1.0f, 0.0f), z));
    const Point3 y = CrossProd(z, x);
    Matrix3 viewToWorld(x, y, z, eye);
    Matrix3 view = viewToWorld;
    view.Invert();
    Camera cam = PerspectiveCamera(fov, kPictureW, kPictureH);
    float proj[4][4];
    // Points are row vectors: the rows hold the rotated axes, the last one the translation, with 1
    // in its w column.
    const float v[4][4] = {{view[0].x, view[0].y, view[0].z, 0.0f},
                           {view[1].x, view[1].y, view[1].z, 0.0f},
                           {view[2].x, view[2].y, view[2].z, 0.0f},
                           {view[3].x, view[3].y, view[3].z, 1.0f}};
    // View times projection, in that order, so a world point passes through the view first.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            proj[i][j] = 0.0f;
            for (int k = 0; k < 4; ++k)
                proj[i][j] += v[i][k] * cam.m[k][j];
        }
    gw.setCameraMatrix(proj, &viewToWorld, 1, cam.hither, cam.yon);
}

TEST(DrawsyPicture, WireframeCubeInPerspective)
{
    GWPtr gw = MakeScene(0.2f, 0.2f, 0.25f);
    LookAtOrigin(*gw, Point3(3.0f, 2.5f, 4.0f), 0.9f);
    gw->setRndLimits(kGWWireframe);
    Matrix3 spin;
    spin.RotateZ(0.3f);
    gw->setTransform(spin);
    const Point3 c[8] = {Point3(-1, -1, -1), Point3(1, -1, -1), Point3(1, 1, -1), Point3(-1, 1, -1),
                         Point3(-1, -1, 1),  Point3(1, -1, 1),  Point3(1, 1, 1),  Point3(-1, 1, 1)};
    Point3 bottom[4] = {c[0], c[1], c[2], c[3]};
    Point3 top[4] = {c[4], c[5], c[6], c[7]};
    gw->setColor(kGWColorLine, 1.0f, 1.0f, 1.0f);
    gw->polyline(4, bottom, nullptr, 1, nullptr);
    gw->setColor(kGWColorLine, 1.0f, 0.8f, 0.2f);
    gw->polyline(4, top, nullptr, 1, nullptr);
    gw->setColor(kGWColorLine, 0.3f, 0.9f, 1.0f);
    // Corners i and i + 4 differ only in z, so these four open lines join the two closed squares.
    for (int i = 0; i < 4; ++i) {
        Point3 edge[2] = {c[i], c[i + 4]};
        gw->polyline(2, edge, nullptr, 0, nullptr);
    }
    ExpectPicture(*gw, "wire_cube");
}

TEST(DrawsyPicture, IntersectingFlatLitTriangles)
{
    GWPtr gw = MakeScene(0.1f, 0.1f, 0.1f);
    LookAtOrigin(*gw, Point3(0.0f, 1.0f, 6.0f), 0.8f);
    // The triangles cross: at y = -1 the red one runs from z -1 to 1 and the green from 1 to -1,
    // meeting at x = 0. Without the depth buffer the later one would simply cover the earlier.
    gw->setRndLimits(kGWLit | kGWFaceted | kGWZBuffer);
    Light ambient;
    ambient.color = Point3(0.2f, 0.2f, 0.2f);
    gw->setLight(kGWAmbientLight, &ambient);
    Light sun;
    sun.type = kGWLightDirectional;
    Matrix3 aim; // shines along its -Z: from up, right and front
    aim.RotateX(-0.6f);
    aim.RotateY(0.5f);
    gw->setTransform(aim);
    gw->setLight(0, &sun);
    // The light was placed through the current transform; unless it is reset, the triangles would
    // be turned as well.
    gw->setTransform(Matrix3());

    Material red;
    red.Ka = red.Kd = Point3(0.9f, 0.2f, 0.2f);
    red.dblSided = 1;
    gw->setMaterial(red);
    Point3 a[3] = {Point3(-2.0f, -1.0f, -1.0f), Point3(2.0f, -1.0f, 1.0f), Point3(0.0f, 1.5f, 0.0f)};
    gw->triangle(a, nullptr);
    Material green = red;
    green.Ka = green.Kd = Point3(0.2f, 0.8f, 0.3f);
    gw->setMaterial(green);
    Point3 b[3] = {Point3(-2.0f, -1.0f, 1.0f), Point3(2.0f, -1.0f, -1.0f), Point3(0.5f, 1.2f, 0.5f)};
    gw->triangle(b, nullptr);
    ExpectPicture(*gw, "flat_triangles");
}

TEST(DrawsyPicture, SmoothLitSphere)
{
    GWPtr gw = MakeScene(0.3f, 0.3f, 0.35f);
    LookAtOrigin(*gw, Point3(0.0f, 0.0f, 4.0f), 0.8f);
    gw->setRndLimits(kGWLit | kGWSpecular | kGWZBuffer | kGWBackface);
    Light ambient;
    ambient.color = Point3(0.15f, 0.15f, 0.15f);
    gw->setLight(kGWAmbientLight, &ambient);
    Light omni;
    omni.color = Point3(1.0f, 0.95f, 0.8f);
    Matrix3 at;
    at.SetTrans(Point3(3.0f, 3.0f, 4.0f));
    gw->setTransform(at);
    gw->setLight(0, &omni);
    Light fill;
    fill.type = kGWLightDirectional;
    fill.color = Point3(0.2f, 0.3f, 0.6f);
    Matrix3 fromLeft;
    fromLeft.RotateY(-1.4f);
    gw->setTransform(fromLeft);
    gw->setLight(1, &fill);
    gw->setTransform(Matrix3());

    Material m;
    m.Ka = m.Kd = Point3(0.8f, 0.5f, 0.2f);
    m.Ks = Point3(1.0f, 1.0f, 1.0f);
    m.shininess = 0.3f;
    m.shinStrength = 0.8f;
    gw->setMaterial(m);
    constexpr int kRings = 12;
    constexpr int kSegments = 18;
    constexpr float kPi = 3.14159265f;
    // Ring 0 is the pole at y = 1 and ring 12 the one at y = -1; ring 6, segment 0 is (1, 0, 0).
    // Segment 18 comes round to segment 0, closing the seam.
    auto at3 = [](int ring, int segment) {
        const float theta = kPi * ring / kRings;
        const float phi = 2.0f * kPi * segment / kSegments;
        return Point3(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Counter-clockwise seen from outside; a sphere's normals are
            // its points.
            Point3 quad[4] = {at3(r, s), at3(r + 1, s), at3(r + 1, s + 1), at3(r, s + 1)};
            // At the poles two corners of the quad fall together, so one of its two triangles has
            // no area: t2 in the first ring, t1 in the last.
            Point3 t1[3] = {quad[0], quad[1], quad[2]};
            Point3 t2[3] = {quad[0], quad[2], quad[3]};
            gw->triangleN(t1, t1, nullptr);
            gw->triangleN(t2, t2, nullptr);
        }
    ExpectPicture(*gw, "smooth_sphere");
}

TEST(DrawsyPicture, MarkersAndColouredPolylines)
{
    GWPtr gw = MakeScene(0.0f, 0.0f, 0.0f);
    UseCamera(*gw, OrthoCamera(static_cast<float>(kPictureW) / 400.0f, kPictureW, kPictureH));
    Matrix3 toCorner; // world units are pixels, y up from the bottom left
    toCorner.SetTrans(Point3(-kPictureW / 2.0f, -kPictureH / 2.0f, 0.0f));
    gw->setTransform(toCorner);
    gw->setColor(kGWColorLine, 1.0f, 1.0f, 0.0f);
    for (int type = 0; type < kGWMarkerTypeCount; ++type) {
        // The halves aim at pixel centres. Markers stand 20 pixels apart, so type 5 lands at 112.5
        // and a type 6 would fall outside the 128 pixel width at 132.5.
        Point3 p(12.5f + 20.0f * type, 80.5f, 0.0f);
        gw->marker(&p, type);
    }
    Point3 zigzag[5] = {Point3(8, 10, 0), Point3(30, 60, 0), Point3(55, 15, 0), Point3(80, 55, 0), Point3(120, 8, 0)};
    Point3 colors[5] = {Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(1, 1, 1), Point3(1, 0, 1)};
    gw->polyline(5, zigzag, colors, 0, nullptr);
    Point3 box[4] = {Point3(70, 20, 0), Point3(110, 20, 0), Point3(110, 45, 0), Point3(70, 45, 0)};
    // Flag i belongs to the side from point i to the next, so the 0 drops (110, 20) to (110, 45).
    // The last flag is for the closing side back to point 0.
    int edges[4] = {1, 0, 1, 1}; // the right side left out
    gw->setColor(kGWColorLine, 0.0f, 0.8f, 1.0f);
    gw->polyline(4, box, nullptr, 1, edges);
    ExpectPicture(*gw, "markers_polylines");
}

} // namespace
