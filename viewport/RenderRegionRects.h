// The render and blow-up regions of a viewport in window pixels, kept as
// fractions of the render frame rectangle so that they follow the
// viewport's size; and the viewports' process-wide display preferences.
#pragma once

#include <services/Viewport.h>

#include <windows.h>

void ViewportSetRegionRect(Viewport* vp, const RECT& rect);
void ViewportGetRegionRect(Viewport* vp, RECT* out);
void ViewportSetBlowupRect(Viewport* vp, const RECT& rect);
void ViewportGetBlowupRect(Viewport* vp, RECT* out);

// "NonScaleObjSize": the size of objects drawn at one screen size; read at
// start-up, never written.
float GetViewportNonScaleObjSize();
void SetViewportNonScaleObjSize(float size);
// "SFMask" and "AutoDPlanes": the setters write the "Performance" key at
// once.
int GetSafeFrameMask();
void SetViewportSafeFrameMask(int mask);
int GetAutoDPlanes();
void SetAutoDPlanes(int on);
