// The viewport set's answers for what the viewports show besides the
// scene and for the dialogs around them; the panel's set derives from it.
#pragma once

#include <viewport/intern/BackgroundServices.h>

class DisplayServices : public BackgroundServices {
  public:
    int SetupGraphicsDriver(HWND parent, int showDialog) override;
    void ShowAddDefaultLightsDialog() override;
    float GetNonScaleObjSize() override;
    void SetNonScaleObjSize(float size) override;
    void SetSafeFrameMask(int mask) override;
};
