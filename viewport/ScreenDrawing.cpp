/*
 * While an object of this class lives, the viewport's graphics window takes coordinates in window
 * pixels; its destructor puts the viewport's own projection back.
 */
#include <viewport/intern/ScreenDrawing.h>

#include <drawsy/GraphicsWindow.h>

ScreenDrawing::ScreenDrawing(Viewport& vp) : m_vp(vp)
{
    GraphicsWindow* gw = vp.gw;
    const float width = static_cast<float>(gw->getWinSizeX());
    const float height = static_cast<float>(gw->getWinSizeY());
    // Pixels to clip space, y down, every depth at the middle of the range.
    float pixels[4][4] = {};
    // In a window 200 pixels wide, x = 100 becomes 100 * 0.01 - 1 = 0, the middle. An empty window
    // gets scale 0 instead of a division by zero.
    pixels[0][0] = width > 0.0f ? 2.0f / width : 0.0f;
    pixels[1][1] = height > 0.0f ? -2.0f / height : 0.0f;
    pixels[3][0] = -1.0f;
    pixels[3][1] = 1.0f;
    pixels[3][3] = 1.0f;
    Matrix3 identity;
    gw->setCameraMatrix(pixels, &identity, 0, vp.hither, vp.yon);
    gw->setTransform(identity);
}

ScreenDrawing::~ScreenDrawing()
{
    float proj[4][4];
    m_vp.GetViewportProjectionMatrix(proj);
    m_vp.gw->setCameraMatrix(proj, &m_vp.viewToWorld, m_vp.perspective ? 1 : 0, m_vp.hither, m_vp.yon);
}
