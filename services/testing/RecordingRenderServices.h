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

    std::vector<std::string> calls;
};
