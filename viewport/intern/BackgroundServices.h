// The viewport set's answers for the viewports' background images; the
// panel's set derives from it.
#pragma once

#include <viewport/intern/NodeViewServices.h>

// Declares the background-image layer of the viewport services, between NodeViewServices below and
// DisplayServices above. Its public methods override virtuals from the base side, so a signature
// changed here alone no longer compiles. Most calls name the viewport they concern; the
// environment filter and low-resolution settings name none, and PanelViewports is the private
// helper for such program-wide settings.
class BackgroundServices : public NodeViewServices {
  public:
    int GetBkgFrameAtTime(Viewport* vp, TimeValue t) override;
    BOOL UpdateViewportBackground(Viewport* vp, int frame) override;
    void MarkBackgroundDirty(Viewport* vp) override;
    void FitBkgToViewport(Viewport* vp) override;
    BOOL ViewportGetBkgDisplay(Viewport* vp) override;
    BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on) override;
    BOOL ViewportUsesEnvironmentBkg(Viewport* vp) override;
    BOOL GetBkgLockZoomPan(Viewport* vp) override;
    void SetBkgLockZoomPan(Viewport* vp, BOOL on) override;
    BOOL GetActiveViewportBkgState(ViewportBkgState* state) override;
    void CheckBkgEnvironmentChange(Viewport* vp) override;
    void SetViewportBkgUpdateSuspended(Viewport* vp, BOOL suspended) override;
    void SetBkgEnvFilter(BOOL on) override;
    void SetBkgEnvLowRes(BOOL on) override;
    BOOL GetBkgEnvFilter() override;
    BOOL GetBkgEnvLowRes() override;
    BOOL ViewportSetBkgFileName(Viewport* vp, const char* name) override;
    void ViewportSetBkgAspect(Viewport* vp, int mode) override;
    void ViewportSetBkgAnimate(Viewport* vp, BOOL on) override;
    void ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step) override;
    void ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode) override;
    void ViewportSetBkgStartTime(Viewport* vp, TimeValue t) override;
    void ViewportSetBkgSyncFrame(Viewport* vp, int frame) override;
    void ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on) override;
    void ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on) override;
    // The block is untyped, so `length` is the only thing that tells the callee its extent; it
    // must match what `data` points to.
    void ViewportSetBkgDeviceData(Viewport* vp, int length, const void* data) override;
    // The settings come back in the caller's own record, apart from the BOOL result.
    BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out) override;

  private:
    // The panel's four viewports, for the program-wide settings.
    int PanelViewports(Viewport** viewports);
};
