// A render services double that records the scene-wide render calls, one
// "name" entry each.  Installed while it lives.
#pragma once

#include <services/RenderServices.h>

#include <string>
#include <vector>

class RecordingRenderServices : public RenderServices {
  public:
    RecordingRenderServices() { InstallRenderServices(this); }
    ~RecordingRenderServices() override { InstallRenderServices(nullptr); }

    void CloseRenderDialog() override { calls.push_back("CloseRenderDialog"); }
    void CloseEnvironmentAndEffectsDialogs() override { calls.push_back("CloseEnvironmentAndEffectsDialogs"); }
    void ResetRenderEffects() override { calls.push_back("ResetRenderEffects"); }
    BOOL IsRenderBusy() override { return busy; }
    void EnterRenderBusy() override { ++busyEntered; }
    void LeaveRenderBusy() override { ++busyLeft; }
    Renderer* GetDefaultRenderer() override { return defaultRenderer; }
    Renderer* GetSceneCurrentRenderer() override { return currentRenderer; }

    std::vector<std::string> calls;
    // What other subsystems' renders are answered.
    BOOL busy = FALSE;
    int busyEntered = 0;
    int busyLeft = 0;
    Renderer* defaultRenderer = nullptr;
    Renderer* currentRenderer = nullptr;
};
