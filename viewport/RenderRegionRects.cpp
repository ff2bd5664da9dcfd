/*
 * Converts viewport rectangles between window pixels and fractions of the render frame, and holds
 * three display preferences. The render and blow-up functions pass their own fraction array to one
 * shared pair of helpers, which fetch the frame anew on each call, so a stored region follows a
 * resized frame. The preferences are process-wide statics; two of their setters also write to the
 * configuration.
 */
#include <viewport/RenderRegionRects.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

namespace {

// The order of a region's fractions.
constexpr int kRegionTop = 0;
// This order differs from that of a RECT (left, top, right, bottom), so the fractions cannot be
// copied across as a block; both helpers must use these indices.
constexpr int kRegionLeft = 1;
constexpr int kRegionBottom = 2;
constexpr int kRegionRight = 3;

constexpr int kRegionPrefsSectionId = 20167;
constexpr const char* kRegionSafeFrameMaskKey = "SFMask";
constexpr const char* kRegionAutoDPlanesKey = "AutoDPlanes";

float s_nonScaleObjSize = 1.0f;
int s_safeFrameMask = 1;
int s_autoDPlanes = 0;

// For a frame from 100 to 500, a left edge at 200 is kept as 0.25. Nothing is clamped: an edge
// outside the frame gives a fraction below 0 or above 1. If there is no viewport or the frame is
// empty, the old fractions stay.
void SetRegionFractions(Viewport* vp, const RECT& rect, float fractions[4])
{
    if (!vp)
        return;
    RECT frame;
    GetRenderFrameRect(&frame, vp);
    const float width = static_cast<float>(frame.right - frame.left);
    const float height = static_cast<float>(frame.bottom - frame.top);
    // Without a frame there is nothing to measure the region against.
    if (width <= 0.0f || height <= 0.0f)
        return;
    fractions[kRegionLeft] = (rect.left - frame.left) / width;
    fractions[kRegionRight] = (rect.right - frame.left) / width;
    fractions[kRegionTop] = (rect.top - frame.top) / height;
    fractions[kRegionBottom] = (rect.bottom - frame.top) / height;
}

// The stored 0.25 in a frame now 800 wide gives an offset of 200 from its left edge. Truncation
// can lose a pixel on the way back. Without a viewport the output is left untouched, so callers
// should fill it beforehand.
void GetRegionFractions(Viewport* vp, const float fractions[4], RECT* out)
{
    if (!vp || !out)
        return;
    RECT frame;
    GetRenderFrameRect(&frame, vp);
    const double width = frame.right - frame.left;
    const double height = frame.bottom - frame.top;
    // A cast truncates toward zero, as the regions were always read back;
    // worked in double, so that both builds truncate alike.
    out->left = frame.left + static_cast<LONG>(width * fractions[kRegionLeft]);
    out->top = frame.top + static_cast<LONG>(height * fractions[kRegionTop]);
    out->right = frame.left + static_cast<LONG>(width * fractions[kRegionRight]);
    out->bottom = frame.top + static_cast<LONG>(height * fractions[kRegionBottom]);
}

void PutRegionPrefsInt(const char* key, int value)
{
    ConfigManager* config = getCfgMgr();
    // The section is chosen before each write, because the key is put into whichever section the
    // shared manager has current.
    config->setSection(getResMgr()->getString(kRegionPrefsSectionId));
    config->putInt(key, value);
}

} // namespace

void ViewportSetRegionRect(Viewport* vp, const RECT& rect)
{
    if (vp)
        SetRegionFractions(vp, rect, vp->renderRegion);
}

void ViewportGetRegionRect(Viewport* vp, RECT* out)
{
    if (vp)
        GetRegionFractions(vp, vp->renderRegion, out);
}

void ViewportSetBlowupRect(Viewport* vp, const RECT& rect)
{
    if (vp)
        SetRegionFractions(vp, rect, vp->blowupRegion);
}

void ViewportGetBlowupRect(Viewport* vp, RECT* out)
{
    if (vp)
        GetRegionFractions(vp, vp->blowupRegion, out);
}

float GetViewportNonScaleObjSize()
{
    return s_nonScaleObjSize;
}

void SetViewportNonScaleObjSize(float size)
{
    // Changes the running value only; unlike the two setters below, it writes nothing to the
    // configuration.
    s_nonScaleObjSize = size;
}

int GetSafeFrameMask()
{
    return s_safeFrameMask;
}

void SetViewportSafeFrameMask(int mask)
{
    // The value in memory changes first and does not depend on how the write turns out.
    s_safeFrameMask = mask;
    PutRegionPrefsInt(kRegionSafeFrameMaskKey, mask);
}

int GetAutoDPlanes()
{
    return s_autoDPlanes;
}

void SetAutoDPlanes(int on)
{
    s_autoDPlanes = on;
    PutRegionPrefsInt(kRegionAutoDPlanesKey, on);
}
