// The neutral answers of the render services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/RenderServices.h>

// Each override runs NEUTRAL_ANSWER() and then returns a fixed value or nothing. Arguments are
// ignored and the class declares no data, so a setter never changes what a getter returns later.
// Every member is marked override, so a signature changed in RenderServices must be changed here
// too or the build fails. A derived class that replaces one of two linked answers, such as a count
// and its getter, has to keep the other in step.
class NeutralRenderServices : public RenderServices {
  public:
    ~NeutralRenderServices() override;

    // ---- render environment ----
    ReferenceTarget* NewRenderEnvironment() override
    {
        NEUTRAL_ANSWER();
        // No environment is created, so the caller must test for null before using the result.
        return nullptr;
    }
    ClassDesc* GetRenderEnvironmentClassDesc() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void SetCurrentRenderMode(int /*mode*/) override { NEUTRAL_ANSWER(); }
    void ShowEnvironmentDialog(HWND /*owner*/) override { NEUTRAL_ANSWER(); }
    // The interval stays exactly as the caller passed it, here and in the three queries below, so
    // it must hold a valid value before the call.
    Point3 GetEnvironmentAmbient(TimeValue, Interval& /*valid*/) override
    {
        NEUTRAL_ANSWER();
        // Black is neutral for a term that is added: 0.2 + 0.0 stays 0.2.
        return Point3(0.0f, 0.0f, 0.0f);
    }
    Point3 GetEnvironmentLightTint(TimeValue, Interval& /*valid*/) override
    {
        NEUTRAL_ANSWER();
        // White is neutral for a factor: 0.5 * 1.0 stays 0.5, whereas the black used for ambient
        // would turn the product to zero.
        return Point3(1.0f, 1.0f, 1.0f);
    }
    float GetEnvironmentLightLevel(TimeValue, Interval& /*valid*/) override
    {
        NEUTRAL_ANSWER();
        // One, like the tint, so that scaling by both changes nothing: 0.5 * 1.0 * 1.0 is 0.5.
        return 1.0f;
    }
    BOOL GetEnvironmentExposureValidity(TimeValue, Interval& /*valid*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The map is not kept: GetEnvironmentMap() still returns null afterwards, just as
    // GetUseEnvironmentMap() stays FALSE after SetUseEnvironmentMap(TRUE).
    void SetEnvironmentMap(Texmap* /*map*/) override { NEUTRAL_ANSWER(); }
    void SetUseEnvironmentMap(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    Texmap* GetEnvironmentMap() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL GetUseEnvironmentMap() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void SetEnvironmentAmbient(TimeValue, const Point3& /*colour*/) override { NEUTRAL_ANSWER(); }
    void SetEnvironmentBackground(TimeValue, const Point3& /*colour*/) override { NEUTRAL_ANSWER(); }
    void AddEnvironmentAtmospheric(Atmospheric* /*atmospheric*/) override { NEUTRAL_ANSWER(); }
    Control* GetEnvironmentBackgroundController() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Null even though GetEnvironmentAmbient() returns a usable colour, so having a colour does
    // not imply having a controller.
    Control* GetEnvironmentAmbientController() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- render effects ----
    ReferenceTarget* NewRenderEffects() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    ClassDesc* GetRenderEffectsClassDesc() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void ShowEffectsDialog(HWND /*owner*/) override { NEUTRAL_ANSWER(); }
    void AddRenderEffect(ReferenceTarget* /*effect*/) override { NEUTRAL_ANSWER(); }
    int RenderEffectsCount() override
    {
        NEUTRAL_ANSWER();
        // Agrees with the null from RenderEffectsGet(): a loop over indices below 0 makes no pass
        // and never asks for an effect.
        return 0;
    }
    Effect* RenderEffectsGet(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int RenderEffectsSet(int /*index*/, Effect* /*effect*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // The effect is not stored, so the count is still 0 afterwards. Set, delete and edit return
    // the same 0, which therefore says nothing about a position in the list.
    int RenderEffectsAppend(Effect* /*effect*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int RenderEffectsDelete(int /*index*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int RenderEffectsEdit(Effect* /*effect*/, INT_PTR /*argument*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- render elements ----
    ClassDesc* GetRenderElementMgrClassDesc() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void AddRenderElement(ReferenceTarget* /*element*/) override { NEUTRAL_ANSWER(); }

    // ---- render dialog and session ----
    void OpenRenderDialog(HWND /*owner*/, int /*command*/) override { NEUTRAL_ANSWER(); }
    void RefreshRenderDialog() override { NEUTRAL_ANSWER(); }
    void RenderLastView(HWND /*owner*/) override { NEUTRAL_ANSWER(); }

    // ---- renders of other subsystems (the material editor's slots) ----
    BOOL IsRenderBusy() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // No nesting count is kept: IsRenderBusy() answers FALSE even between this call and
    // LeaveRenderBusy().
    void EnterRenderBusy() override { NEUTRAL_ANSWER(); }
    void LeaveRenderBusy() override { NEUTRAL_ANSWER(); }
    Renderer* GetDefaultRenderer() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    Renderer* GetSceneCurrentRenderer() override
    {
        NEUTRAL_ANSWER();
        // Matches RenderEnvGetCurrentRenderer() below, which is null as well; a double that
        // supplies a renderer needs both to agree.
        return nullptr;
    }
    int GetRenderGlobalsWord0() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int ConfirmOutputFile(const char* /*path*/) override
    {
        NEUTRAL_ANSWER();
        // The only int answer in this class that is not 0. The path is never looked at, so a null
        // or empty one also gets 1.
        return 1;
    }
    void ShowRenderFrameBuffer() override { NEUTRAL_ANSWER(); }

    // ---- previews ----
    void MakePreview(HWND /*owner*/, HINSTANCE /*instance*/) override { NEUTRAL_ANSWER(); }
    void SavePreviewAs(HWND /*owner*/, int /*mode*/) override { NEUTRAL_ANSWER(); }

    // ---- render frame buffer ----
    BOOL HasRenderFrameBuffer() override
    {
        NEUTRAL_ANSWER();
        // Stays FALSE after ShowRenderFrameBuffer() or RenderScene(), as neither creates a buffer
        // here.
        return FALSE;
    }

    // ---- main window ----
    HWND GetRenderEnvironmentWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int RenderScene(HWND /*window*/, int /*a*/, int /*b*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- render settings ----
    RenderOutputSettings GetCurrentRenderSettings() override
    {
        NEUTRAL_ANSWER();
        // A new value-initialised object on each call, returned by value, so edits made to it do
        // not show up in the next call.
        return RenderOutputSettings();
    }

    // ---- scene file configuration ----
    IOResult SaveRenderGlobals(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        // Reports success with nothing written to the stream, so a save that stops on any other
        // result carries on.
        return IO_OK;
    }
    IOResult LoadRenderGlobals(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        // Nothing is read from the stream, yet the load still counts as successful.
        return IO_OK;
    }

    // ---- current time and playback ----
    void StartEffectsInteractiveUpdate() override { NEUTRAL_ANSWER(); }
    void UpdateRenderDialogTimeRange() override { NEUTRAL_ANSWER(); }
    void ShowPluginPanel(HWND /*owner*/) override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    void CloseRenderDialog() override { NEUTRAL_ANSWER(); }
    void CloseEnvironmentAndEffectsDialogs() override { NEUTRAL_ANSWER(); }
    void ResetRenderEnvironmentForLoad() override { NEUTRAL_ANSWER(); }

    // ---- scene reset ----
    void ResetCurrentRenderSettings() override { NEUTRAL_ANSWER(); }
    void ResetPreviewSettings() override { NEUTRAL_ANSWER(); }
    void FreeRenderFrameBuffer() override { NEUTRAL_ANSWER(); }
    void ResetRenderEnvironment(ReferenceTarget* /*environment*/) override { NEUTRAL_ANSWER(); }
    // Like the other resets here, this has nothing to undo, because no earlier call left any state
    // behind.
    void ResetEnvironmentAndEffects() override { NEUTRAL_ANSWER(); }
    void ResetRenderEffects() override { NEUTRAL_ANSWER(); }
    ReferenceTarget* RenderEnvGetCurrentRenderer() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- make-preview settings ----
    void SetPreviewToggle(int /*on*/) override { NEUTRAL_ANSWER(); }
    void SetPreviewShadingLevel(int /*level*/) override { NEUTRAL_ANSWER(); }
    IOResult SavePreviewSettings(ISave* /*isave*/) override
    {
        NEUTRAL_ANSWER();
        // Same rule as SaveRenderGlobals(): success, with nothing written.
        return IO_OK;
    }
    IOResult LoadPreviewSettings(ILoad* /*iload*/) override
    {
        NEUTRAL_ANSWER();
        return IO_OK;
    }
};
