/*
 * Times a software graphics window drawing one grid of triangles, first flat and then smooth lit,
 * against filling two arrays of the same pixel count. Camera, lights and material are set once,
 * before any timing. Each timed frame then clears the window, sets the render limits and draws the
 * grid, so the printed triangle rates include the clear.
 */
#include "TriangleBench.h"

#include <drawsy/GraphicsWindow.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Must divide both 800 and 600, or the integer divisions below would leave a strip uncovered. 20
// gives 40 x 30 cells, so 2400 triangles.
constexpr int kCell = 20; // two triangles per cell cover the window once
constexpr int kCellsX = kWidth / kCell;
constexpr int kCellsY = kHeight / kCell;
constexpr int kTrianglesPerFrame = kCellsX * kCellsY * 2;

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Returns the seconds of the whole run, not of one frame; callers divide by the frame count.
template <class Frame> double TimeFrames(int frames, Frame frame)
{
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < frames; ++i)
        frame();
    QueryPerformanceCounter(&end);
    return Seconds(start, end);
}

// An orthographic camera whose world units are the window's pixels.
void PixelCamera(GraphicsWindow& gw)
{
    // The offsets sit in the last row: x = 0 maps to -1, 400 to 0 and 800 to 1. Depths from -1000
    // to 1000 map to 1 down to -1.
    float proj[4][4] = {};
    proj[0][0] = 2.0f / kWidth;
    proj[1][1] = 2.0f / kHeight;
    proj[2][2] = -2.0f / 2000.0f;
    proj[3][0] = -1.0f;
    proj[3][1] = -1.0f;
    proj[3][3] = 1.0f;
    Matrix3 identity;
    gw.setCameraMatrix(proj, &identity, 0, -1000.0f, 1000.0f);
    gw.setTransform(identity);
}

// The grid of cells, each a slightly bent quad facing the viewer.
void DrawGrid(GraphicsWindow& gw, bool smooth)
{
    for (int cy = 0; cy < kCellsY; ++cy)
        for (int cx = 0; cx < kCellsX; ++cx) {
            const float x0 = static_cast<float>(cx * kCell);
            const float y0 = static_cast<float>(cy * kCell);
            const float x1 = x0 + kCell;
            const float y1 = y0 + kCell;
            // Both triangles wind the same way and share the diagonal at depth 0, so they meet
            // without a gap.
            Point3 a[3] = {Point3(x0, y0, 0.0f), Point3(x1, y0, 1.0f), Point3(x1, y1, 0.0f)};
            Point3 b[3] = {Point3(x0, y0, 0.0f), Point3(x1, y1, 0.0f), Point3(x0, y1, -1.0f)};
            if (smooth) {
                // Normals differ between corners, so the lighting varies across a triangle. Both
                // triangles take them by vertex index, not by position.
                Point3 n[3] = {Normalize(Point3(-0.2f, -0.2f, 1.0f)), Normalize(Point3(0.2f, -0.2f, 1.0f)),
                               Normalize(Point3(0.2f, 0.2f, 1.0f))};
                gw.triangleN(a, n, nullptr);
                gw.triangleN(b, n, nullptr);
            } else {
                gw.triangle(a, nullptr);
                gw.triangle(b, nullptr);
            }
        }
}

} // namespace

void RunTriangleBench(int frames)
{
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = kWidth;
    setup.h = kHeight;
    GraphicsWindow* gw = createGW(nullptr, setup);
    if (!gw) {
        std::printf("triangles: no batch graphics window\n");
        return;
    }
    PixelCamera(*gw);
    Light ambient;
    ambient.color = Point3(0.2f, 0.2f, 0.2f);
    gw->setLight(kGWAmbientLight, &ambient);
    Light sun;
    sun.type = kGWLightDirectional;
    gw->setLight(0, &sun);
    Material material;
    material.Ka = material.Kd = Point3(0.7f, 0.5f, 0.3f);
    gw->setMaterial(material);

    const DWORD shaded = kGWLit | kGWZBuffer;
    const double flat = TimeFrames(frames, [gw, shaded] {
        gw->clearScreen(nullptr, 0);
        gw->setRndLimits(shaded | kGWFaceted);
        DrawGrid(*gw, false);
    });
    const double smooth = TimeFrames(frames, [gw, shaded] {
        gw->clearScreen(nullptr, 0);
        gw->setRndLimits(shaded | kGWSpecular);
        DrawGrid(*gw, true);
    });
    // The baseline: a plain fill of the same pixels, colour and depth.
    std::vector<DWORD> colour(static_cast<size_t>(kWidth) * kHeight);
    std::vector<float> depth(colour.size());
    DWORD value = 0;
    // The value changes every frame, so no fill repeats the one before.
    const double fill = TimeFrames(frames, [&] {
        std::fill(colour.begin(), colour.end(), ++value);
        std::fill(depth.begin(), depth.end(), static_cast<float>(value));
    });
    // Read back, so the fills are not optimised away.
    volatile DWORD sink = colour[value % colour.size()] + static_cast<DWORD>(depth[0]);
    (void)sink;
    gw->DeleteThis();

    // Converted to double first, because the product would overflow an int from 4474 frames on.
    const double pixels = static_cast<double>(kWidth) * kHeight * frames;
    std::printf("triangles into %d x %d, %d triangles per frame, %d frames\n", kWidth, kHeight, kTrianglesPerFrame,
                frames);
    // With 20 frames in 0.5 seconds, 48000 triangles give 96000 per second and 25 ms per frame.
    std::printf("  flat lit:      %10.0f triangles/s  %8.2f ms/frame\n", kTrianglesPerFrame * frames / flat,
                1000.0 * flat / frames);
    std::printf("  smooth lit:    %10.0f triangles/s  %8.2f ms/frame\n", kTrianglesPerFrame * frames / smooth,
                1000.0 * smooth / frames);
    // A pixel counts once here although its colour and its depth are both written.
    std::printf("  baseline fill: %10.1f Mpixels/s   %8.2f ms/frame (colour and depth)\n", pixels / fill / 1.0e6,
                1000.0 * fill / frames);
}
