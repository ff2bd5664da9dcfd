/*
 * Answers background-image requests for viewports given by pointer. Methods that take a viewport
 * test it for null, then either touch its background record directly or pass the viewport by
 * reference to a free function that does the work. With a null viewport the void methods do
 * nothing and the others answer FALSE, or -1 for a frame number. The record pointer itself is not
 * tested, so a viewport passed in must already have one. The environment filter and low-resolution
 * settings belong to no single viewport, so their setters gather the layout's viewports through
 * PanelViewports first.
 */
#include <viewport/intern/BackgroundServices.h>

#include <viewport/BkgImage.h>

#include <services/Viewport.h>
#include <services/ViewportBackground.h>

int BackgroundServices::GetBkgFrameAtTime(Viewport* vp, TimeValue t)
{
    // The leading :: is needed: inside the class the plain name finds this method, which takes a
    // pointer, and hides the free function.
    return vp ? ::GetBkgFrameAtTime(*vp, t) : -1;
}

BOOL BackgroundServices::UpdateViewportBackground(Viewport* vp, int frame)
{
    return vp ? UpdateBkgImage(*vp, frame) : FALSE;
}

void BackgroundServices::MarkBackgroundDirty(Viewport* vp)
{
    // Only raises the flag; no image is loaded during this call.
    if (vp)
        vp->background->reload = 1;
}

void BackgroundServices::FitBkgToViewport(Viewport* vp)
{
    if (vp)
        FitBkgImage(*vp);
}

BOOL BackgroundServices::ViewportGetBkgDisplay(Viewport* vp)
{
    // && binds tighter than ?:, so a null viewport gives FALSE before its background is read.
    return vp && vp->background->shown ? TRUE : FALSE;
}

BOOL BackgroundServices::ViewportSetBkgDisplay(Viewport* vp, BOOL on)
{
    return vp ? SetBkgDisplay(*vp, on) : FALSE;
}

BOOL BackgroundServices::ViewportUsesEnvironmentBkg(Viewport* vp)
{
    return vp && vp->background->useEnvironment ? TRUE : FALSE;
}

BOOL BackgroundServices::GetBkgLockZoomPan(Viewport* vp)
{
    return vp && vp->background->locked ? TRUE : FALSE;
}

void BackgroundServices::SetBkgLockZoomPan(Viewport* vp, BOOL on)
{
    if (vp)
        SetBkgLock(*vp, on);
}

BOOL BackgroundServices::GetActiveViewportBkgState(ViewportBkgState* state)
{
    Viewport* vp = GetActiveViewport();
    // Both failures return before the first write, so the caller's state keeps its old contents.
    if (!vp || !state)
        return FALSE;
    const ViewportBackground& b = *vp->background;
    state->display = b.shown ? TRUE : FALSE;
    // Tells only that a name is set, not that the file exists or can be read.
    state->hasFile = b.fileName.empty() ? FALSE : TRUE;
    state->environment = b.useEnvironment ? TRUE : FALSE;
    state->lock = b.locked ? TRUE : FALSE;
    // 0 stands for a perspective view and 1 for every other kind.
    state->projection = vp->perspective ? 0 : 1;
    return TRUE;
}

void BackgroundServices::CheckBkgEnvironmentChange(Viewport* vp)
{
    if (vp)
        CheckBkgEnvironment(*vp);
}

void BackgroundServices::SetViewportBkgUpdateSuspended(Viewport* vp, BOOL suspended)
{
    if (vp)
        vp->background->updateSuspended = suspended ? 1 : 0;
}

// The array must have room for kViewportSlotCount pointers, as no size is passed. Empty slots are
// skipped and the rest packed to the front: with viewports only in slots 0 and 2, entries 0 and 1
// are written and 2 is returned, so an entry's index is not its slot number.
int BackgroundServices::PanelViewports(Viewport** viewports)
{
    int count = 0;
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (Viewport* vp = GetLayoutViewport(i))
            viewports[count++] = vp;
    }
    return count;
}

void BackgroundServices::SetBkgEnvFilter(BOOL on)
{
    Viewport* viewports[kViewportSlotCount] = {};
    // PanelViewports fills the array while the arguments are evaluated, so the setting function
    // already sees the viewports along with their count.
    SetBkgEnvFilterSetting(on, viewports, PanelViewports(viewports));
}

void BackgroundServices::SetBkgEnvLowRes(BOOL on)
{
    Viewport* viewports[kViewportSlotCount] = {};
    SetBkgEnvLowResSetting(on, viewports, PanelViewports(viewports));
}

BOOL BackgroundServices::GetBkgEnvFilter()
{
    return GetBkgEnvFilterSetting();
}

BOOL BackgroundServices::GetBkgEnvLowRes()
{
    return GetBkgEnvLowResSetting();
}

BOOL BackgroundServices::ViewportSetBkgFileName(Viewport* vp, const char* name)
{
    return vp ? SetBkgFileName(*vp, name) : FALSE;
}

void BackgroundServices::ViewportSetBkgAspect(Viewport* vp, int mode)
{
    if (vp)
        SetBkgAspect(*vp, mode);
}

void BackgroundServices::ViewportSetBkgAnimate(Viewport* vp, BOOL on)
{
    if (vp)
        SetBkgAnimate(*vp, on);
}

void BackgroundServices::ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step)
{
    if (vp)
        SetBkgFrameRange(*vp, first, last, step);
}

void BackgroundServices::ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode)
{
    if (vp)
        SetBkgOutOfRange(*vp, which, mode);
}

void BackgroundServices::ViewportSetBkgStartTime(Viewport* vp, TimeValue t)
{
    if (vp)
        SetBkgStartTime(*vp, t);
}

void BackgroundServices::ViewportSetBkgSyncFrame(Viewport* vp, int frame)
{
    if (vp)
        SetBkgSyncFrame(*vp, frame);
}

void BackgroundServices::ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on)
{
    if (vp)
        SetBkgUseEnvironment(*vp, on);
}

void BackgroundServices::ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on)
{
    if (vp)
        SetBkgDeviceFlag(*vp, on);
}

void BackgroundServices::ViewportSetBkgDeviceData(Viewport* vp, int length, const void* data)
{
    if (vp)
        SetBkgDeviceData(*vp, length, data);
}

BOOL BackgroundServices::GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out)
{
    if (!vp || !out)
        return FALSE;
    const ViewportBackground& b = *vp->background;
    // c_str() is never null, so a viewport without a file gives an empty string here.
    out->fileName = b.fileName.c_str();
    out->aspect = b.aspect;
    out->animate = b.animate ? TRUE : FALSE;
    out->first = b.first;
    out->last = b.last;
    out->step = b.step;
    out->outOfRange[0] = b.outOfRange[0];
    out->outOfRange[1] = b.outOfRange[1];
    out->startTime = b.startTime;
    out->syncFrame = b.syncFrame;
    out->display = b.shown ? TRUE : FALSE;
    out->device = b.device ? TRUE : FALSE;
    out->useEnvironment = b.useEnvironment ? TRUE : FALSE;
    out->lock = b.locked ? TRUE : FALSE;
    out->bitmapFlags = b.bitmapFlags;
    out->gamma = b.gamma;
    return TRUE;
}
