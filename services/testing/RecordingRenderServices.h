// A render services double that records the scene-wide render calls, one
// "name" entry each.  Installed while it lives.
#pragma once

#include <services/neutral/NeutralRenderServices.h>

#include <string>
#include <vector>

class RecordingRenderServices : public NeutralRenderServices {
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
    Texmap* GetEnvironmentMap() override { return environmentMap; }
    BOOL GetUseEnvironmentMap() override { return useEnvironmentMap; }
    Point3 GetEnvironmentAmbient(TimeValue, Interval&) override { return environmentAmbient; }
    void SetEnvironmentBackground(TimeValue t, const Point3& colour) override
    {
        environmentBackground = colour;
        environmentBackgroundTime = t;
    }
    Control* GetEnvironmentBackgroundController() override { return backgroundController; }
    Control* GetEnvironmentAmbientController() override { return ambientController; }
    RenderOutputSettings GetCurrentRenderSettings() override { return settings; }
    void SetEnvironmentAmbient(TimeValue, const Point3& colour) override
    {
        environmentAmbient = colour;
        ++ambientSets;
    }
    IOResult SavePreviewSettings(ISave* isave) override
    {
        ULONG written = 0;
        return isave->Write(&previewSaved, sizeof previewSaved, &written);
    }
    IOResult LoadPreviewSettings(ILoad* iload) override
    {
        ULONG read = 0;
        return iload->Read(&previewLoaded, sizeof previewLoaded, &read);
    }

    std::vector<std::string> calls;
    // What other subsystems' renders are answered.
    BOOL busy = FALSE;
    int busyEntered = 0;
    int busyLeft = 0;
    Renderer* defaultRenderer = nullptr;
    Renderer* currentRenderer = nullptr;
    // The scene environment's colours and their controllers.
    Point3 environmentAmbient{0.0f, 0.0f, 0.0f};
    Point3 environmentBackground{0.0f, 0.0f, 0.0f};
    TimeValue environmentBackgroundTime = -1;
    Control* backgroundController = nullptr;
    Control* ambientController = nullptr;
    RenderOutputSettings settings;
    Texmap* environmentMap = nullptr;
    BOOL useEnvironmentMap = FALSE;
    // How often the environment's ambient light was set.
    int ambientSets = 0;
    // What the preview settings write into their chunk, and what a load
    // read back from it.
    int previewSaved = 0x5EED;
    int previewLoaded = 0;
};
