// render/'s answers to services/RenderServices.h, every operation of the
// set.
#pragma once

#include <services/RenderServices.h>

// Groups the entry points for the environment, render effects, render settings, scene file data,
// the frame buffer, render commands and previews behind one virtual interface, so that callers
// hold a RenderServices and need no headers of render/. The class declares no data members: what
// an operation works on lives elsewhere, as the preview operations show by passing straight on to
// free functions. Each method is marked override, so a change of signature in the interface stops
// the build here instead of leaving a method that is no longer called. Installing and shutting
// down the set are free functions, because they act on which set is in place and not on one
// object.
class RenderServicesImpl : public RenderServices {
  public:
    // ---- render environment ----
    void SetCurrentRenderMode(int mode) override;

    // ---- environment ----
    ReferenceTarget* NewRenderEnvironment() override;
    ClassDesc* GetRenderEnvironmentClassDesc() override;
    void ShowEnvironmentDialog(HWND owner) override;
    Point3 GetEnvironmentAmbient(TimeValue t, Interval& valid) override;
    Point3 GetEnvironmentLightTint(TimeValue t, Interval& valid) override;
    float GetEnvironmentLightLevel(TimeValue t, Interval& valid) override;
    BOOL GetEnvironmentExposureValidity(TimeValue t, Interval& valid) override;
    void SetEnvironmentMap(Texmap* map) override;
    void SetUseEnvironmentMap(BOOL on) override;
    Texmap* GetEnvironmentMap() override;
    BOOL GetUseEnvironmentMap() override;
    void SetEnvironmentAmbient(TimeValue t, const Point3& colour) override;
    void SetEnvironmentBackground(TimeValue t, const Point3& colour) override;
    void AddEnvironmentAtmospheric(Atmospheric* atmospheric) override;
    Control* GetEnvironmentBackgroundController() override;
    Control* GetEnvironmentAmbientController() override;
    void ResetRenderEnvironmentForLoad() override;
    void ResetRenderEnvironment(ReferenceTarget* environment) override;
    void ResetEnvironmentAndEffects() override;
    void ResetRenderEffects() override;

    // ---- render effects ----
    ReferenceTarget* NewRenderEffects() override;
    ClassDesc* GetRenderEffectsClassDesc() override;
    void AddRenderEffect(ReferenceTarget* effect) override;
    ClassDesc* GetRenderElementMgrClassDesc() override;
    void AddRenderElement(ReferenceTarget* element) override;
    int RenderEffectsCount() override;
    Effect* RenderEffectsGet(int index) override;
    int RenderEffectsSet(int index, Effect* effect) override;
    int RenderEffectsAppend(Effect* effect) override;
    int RenderEffectsDelete(int index) override;
    void ShowEffectsDialog(HWND owner) override;
    int RenderEffectsEdit(Effect* effect, INT_PTR argument) override;
    void StartEffectsInteractiveUpdate() override;
    void CloseEnvironmentAndEffectsDialogs() override;
    void ShowPluginPanel(HWND owner) override;
    HWND GetRenderEnvironmentWindow() override;

    // ---- render settings ----
    RenderOutputSettings GetCurrentRenderSettings() override;

    // ---- scene file configuration ----
    IOResult SaveRenderGlobals(ISave* isave) override;
    IOResult LoadRenderGlobals(ILoad* iload) override;

    // ---- scene reset ----
    void ResetCurrentRenderSettings() override;

    // ---- session ----
    void ShowRenderFrameBuffer() override;
    BOOL HasRenderFrameBuffer() override;
    void FreeRenderFrameBuffer() override;

    // ---- commands ----
    int RenderScene(HWND window, int preview, int extra) override;
    void OpenRenderDialog(HWND owner, int command) override;
    void RefreshRenderDialog() override;
    void CloseRenderDialog() override;
    void UpdateRenderDialogTimeRange() override;
    void RenderLastView(HWND owner) override;

    // ---- renders of other subsystems ----
    BOOL IsRenderBusy() override;
    void EnterRenderBusy() override;
    void LeaveRenderBusy() override;
    Renderer* GetDefaultRenderer() override;
    Renderer* GetSceneCurrentRenderer() override;
    ReferenceTarget* RenderEnvGetCurrentRenderer() override;
    int GetRenderGlobalsWord0() override;
    // A free function in RenderSession.cpp has the same name and signature. Inside a member of
    // this class an unqualified call finds this method first, so a body that wants the free
    // function must write ::ConfirmOutputFile or it calls itself.
    int ConfirmOutputFile(const char* path) override;

    // ---- previews (RenderServicesPreview.cpp) ----
    void MakePreview(HWND owner, HINSTANCE instance) override;
    void SavePreviewAs(HWND owner, int mode) override;
    void ResetPreviewSettings() override;
    // The value goes on to the preview's grid setting, so on means that the grid is wanted in
    // previews.
    void SetPreviewToggle(int on) override;
    void SetPreviewShadingLevel(int level) override;
    // The IOResult of the function that writes the settings is returned unchanged, so the caller
    // sees its failures directly; loading works the same way.
    IOResult SavePreviewSettings(ISave* isave) override;
    IOResult LoadPreviewSettings(ILoad* iload) override;
};

// Installs render/'s set (start-up); the shutdown frees the render dialog's
// state and puts the neutral set back.
void InstallRenderSubsystem();
void ShutdownRenderSubsystem();
