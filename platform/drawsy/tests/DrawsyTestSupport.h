// Helpers of the graphics window tests: windows without a parent, the
// viewport's camera matrices and reading pixels back.
#pragma once

#include <drawsy/GraphicsWindow.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace drawsytest {

struct GWDeleter {
    void operator()(GraphicsWindow* gw) const
    {
        if (gw)
            gw->DeleteThis();
    }
};
using GWPtr = std::unique_ptr<GraphicsWindow, GWDeleter>;

// A batch window of w x h pixels cleared to black.
inline GWPtr MakeBatchWindow(int w, int h)
{
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = w;
    setup.h = h;
    GWPtr gw(createGW(nullptr, setup));
    if (gw) {
        gw->setColor(kGWColorBackground, 0.0f, 0.0f, 0.0f);
        gw->clearScreen(nullptr, 0);
    }
    return gw;
}

// The viewport's world-to-clip matrices for an identity view TM: a
// perspective view of `fov` radians and an orthographic view of `zoom`
// (400 x zoom world units across).
struct Camera {
    float m[4][4];
    int perspective;
    float hither;
    float yon;
};

inline Camera PerspectiveCamera(float fov, int w, int h, float n = 1.0f, float f = 1000.0f)
{
    Camera c{};
    const float d = f - n;
    c.m[0][0] = 1.0f / std::tan(fov / 2.0f);
    c.m[1][1] = c.m[0][0] * static_cast<float>(w) / static_cast<float>(h);
    c.m[2][2] = -(n + f) / d;
    c.m[2][3] = -1.0f;
    c.m[3][2] = -2.0f * n * f / d;
    c.perspective = 1;
    c.hither = n;
    c.yon = f;
    return c;
}

inline Camera OrthoCamera(float zoom, int w, int h, float n = -1000.0f, float f = 1000.0f)
{
    Camera c{};
    const float d = f - n;
    c.m[0][0] = 2.0f / (400.0f * zoom);
    c.m[1][1] = 2.0f / (400.0f * zoom * static_cast<float>(h) / static_cast<float>(w));
    c.m[2][2] = -2.0f / d;
    c.m[3][2] = -(n + f) / d;
    c.m[3][3] = 1.0f;
    c.hither = n;
    c.yon = f;
    return c;
}

inline void UseCamera(GraphicsWindow& gw, Camera c)
{
    Matrix3 identity;
    gw.setCameraMatrix(c.m, &identity, c.perspective, c.hither, c.yon);
}

// The colour buffer as 0x00RRGGBB words, top-down.
inline std::vector<DWORD> ReadPixels(GraphicsWindow& gw)
{
    int size = 0;
    if (!gw.getBufferSize(kGWColorBuffer, &size))
        return {};
    std::vector<DWORD> pixels(size / 4);
    gw.getBuffer(kGWColorBuffer, size, pixels.data());
    return pixels;
}

inline int CountPixels(const std::vector<DWORD>& pixels, DWORD value)
{
    int n = 0;
    for (DWORD p : pixels)
        n += p == value ? 1 : 0;
    return n;
}

} // namespace drawsytest
