/*
 * Keeps a viewport's magnifier state in the Viewport itself and turns it into a scale and shift of
 * the window that shows it. A step command computes a new factor and centre, limits them and hands
 * them to SetViewportMagnifyParams, which stores them and calls ApplyViewportMagnifyTransform.
 * Switching on or off ends in the same call, after the graphics window has been told.
 * MagnifyCommand is where values are limited; SetViewportMagnifyParams stores what it is given.
 */
#include <viewport/ViewportMagnifier.h>

#include <viewport/ViewPanel.h>

#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>

#include <baskel/Assert.h>

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace {

// The window transform shifts and scales by the picture's size in inches
// (the magnifier's factor works on a 100-pixels-per-inch page).
constexpr float kMagnifyPerInch = 0.39370078f;
constexpr float kMinFactor = 1.0f;
constexpr float kMaxFactor = 4.0f;
constexpr float kFactorStep = 0.5f;
constexpr float kCentreStepAtOne = 0.5f;

enum MagnifyStep { kStepUp = 362, kStepDown, kStepLeft, kStepRight, kStepLess, kStepMore };

float Limit(float value, float low, float high)
{
    if (std::isnan(value))
        return low;
    return std::min(high, std::max(low, value));
}

// The panel window that shows the viewport, null when none does.
HWND SlotWindowOf(Viewport& vp)
{
    auto* panel = static_cast<ViewPanel*>(vp.panel);
    if (!panel)
        return nullptr;
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (panel->GetViewport(i) == &vp)
            return panel->GetLabelWindow(i);
    }
    return nullptr;
}

} // namespace

void SetViewportMagnify(Viewport& vp, int on)
{
    const bool can = vp.gw && vp.gw->querySupport(kGWCapMagnifier);
    // A request for on is stored as 0 when there is no graphics window or it lacks the capability,
    // so the transform below is then reset too.
    vp.magnifyOn = can && on ? 1 : 0;
    if (vp.gw)
        vp.gw->setMagnifier(vp.magnifyOn, vp.magnifyFactor, vp.magnifyX, vp.magnifyY);
    ApplyViewportMagnifyTransform(vp.magnifyOn, vp);
}

void SetViewportMagnifyParams(Viewport& vp, float factor, float centreX, float centreY)
{
    vp.magnifyFactor = factor;
    vp.magnifyX = centreX;
    vp.magnifyY = centreY;
    ApplyViewportMagnifyTransform(vp.magnifyOn, vp);
}

float GetViewportMagnifyParam(const Viewport& vp, int which)
{
    switch (which) {
    case 0:
        return vp.magnifyFactor;
    case 1:
        return vp.magnifyX;
    case 2:
        return vp.magnifyY;
    default:
        DbgAssert(!"GetViewportMagnifyParam: 0, 1 or 2");
        return 0.0f;
    }
}

void MagnifyCommand(Viewport& vp, int command)
{
    float f = vp.magnifyFactor;
    float x = vp.magnifyX;
    float y = vp.magnifyY;
    // The centre moves less as the factor grows: 0.5 at factor 1, 0.25 at factor 2, 0.125 at
    // factor 4.
    const float step = kCentreStepAtOne / f;
    switch (command) {
    case kStepUp:
        y += step;
        break;
    case kStepDown:
        y -= step;
        break;
    case kStepLeft:
        x -= step;
        break;
    case kStepRight:
        x += step;
        break;
    case kStepLess:
        f -= kFactorStep;
        break;
    case kStepMore:
        f += kFactorStep;
        break;
    default:
        break;
    }
    SetViewportMagnifyParams(vp, Limit(f, kMinFactor, kMaxFactor), Limit(x, 0.0f, 1.0f), Limit(y, 0.0f, 1.0f));
}

void ApplyViewportMagnifyTransform(int on, Viewport& vp)
{
    HWND window = SlotWindowOf(vp);
    if (!window)
        return;
    HDC dc = GetDC(window);
    if (!dc)
        return;
    if (on) {
        // Factor 2 gives a grow of about 0.394. With width 1000 and x 0.5 the shift is about -197,
        // so pixel 500 lands on 500 * 1.394 - 197 = 500: the centre stays in place.
        const float grow = (vp.magnifyFactor - 1.0f) * kMagnifyPerInch;
        XFORM xf{};
        xf.eM11 = grow + 1.0f;
        xf.eM22 = grow + 1.0f;
        xf.eDx = vp.magnifyX * float(vp.width) * -grow;
        // The centre's y counts from the bottom while window rows count from the top, hence 1 - y.
        xf.eDy = (1.0f - vp.magnifyY) * float(vp.height) * -grow;
        // Windows accepts a world transform only in advanced graphics mode, so the mode is set
        // first.
        SetGraphicsMode(dc, GM_ADVANCED);
        SetWorldTransform(dc, &xf);
    } else {
        // The reverse order here: Windows refuses to return to compatible mode while the world
        // transform is not the identity.
        const XFORM identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        SetWorldTransform(dc, &identity);
        SetGraphicsMode(dc, GM_COMPATIBLE);
    }
    ReleaseDC(window, dc);
}
