// The scene's render environment: the renderer of each render mode, the
// environment map, the ambient, background and tint colours with the tint
// level, the radiosity and exposure plug-ins and the ordered list of
// atmospherics.  It is reference 4 of the scene and is made with it.
//
// Towards a renderer it is one atmospheric: shading along a ray goes
// through every active atmospheric of the list in order.  It has no dialog
// of its own; every edit goes through the operations below.
//
// The renderers of modes 0-2 (references 0-2) live in the render dialog's
// state, which the program keeps once; the environment remembers which of
// them it put there, so an environment that goes away (the one a loaded
// scene replaces) clears only the slots that still hold its own renderers.
#pragma once

#include <orvane/Interval.h>
#include <orvane/services/Render.h>

#include <tessal/Color.h>

#include <vector>

class ClassDesc;
class Control;
class EnvironmentFixUp;
class ILoad;
class ISave;
class RenderDialog;
class RenderElementMgr;
class Texmap;

// Reference indices; the order is part of the scene file.
enum RenderEnvironmentRef : int {
    kEnvRefProductionRenderer = 0,
    kEnvRefDraftRenderer = 1,
    kEnvRefLiveShadeRenderer = 2,
    kEnvRefElementsMode0 = 3,
    kEnvRefElementsMode1 = 4,
    kEnvRefEnvironmentMap = 5,
    kEnvRefAmbient = 6,
    kEnvRefBackground = 7,
    kEnvRefTint = 8,
    kEnvRefTintLevel = 9,
    kEnvRefRadiosity = 10,
    kEnvRefExposure = 11,
    kEnvRefFirstAtmospheric = 12,
};

// Sub-animatables, as track view shows them; atmospheric i is 7 + i.
enum RenderEnvironmentSub : int {
    kEnvSubAmbient = 0,
    kEnvSubBackground = 1,
    kEnvSubEnvironmentMap = 2,
    kEnvSubTint = 3,
    kEnvSubTintLevel = 4,
    kEnvSubRadiosity = 5,
    kEnvSubExposure = 6,
    kEnvSubFirstAtmospheric = 7,
};

// The on/off bit of atmospherics, radiosity and exposure plug-ins in their
// own flag word: set means off.  The exposure control also keeps 0x40.
constexpr DWORD kEffectDisabledFlag = 0x20;
constexpr DWORD kExposureKeptFlag = 0x40;

// The scene-file version the environment writes.
constexpr int kRenderEnvironmentVersion = 5;

class RenderEnvironment : public Atmospheric {
  public:
    RenderEnvironment();

    // ---- identity ----
    void GetClassName(CStr& name) override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void DeleteThis() override;

    // ---- sub-animatables ----
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    BOOL AssignController(Animatable* control, int subAnim) override;
    int SubNumToRefNum(int subNum) override;
    int RenderBegin(TimeValue t, ULONG flags) override;
    ParamDimension* GetParamDimension(int subAnim) override;
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags) override;

    // ---- scene file (RenderEnvironmentChunks.cpp) ----
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    int RemapRefOnLoad(int savedIndex) override;

    // ---- references ----
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    void RescaleWorldUnits(float factor) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- special effect ----
    CStr GetName() override;
    BOOL Active(TimeValue t) override;
    void Update(TimeValue t, Interval& valid) override;
    void Shade(ShadeContext& sc, const Point3& p0, const Point3& p1, Color& color, Color& trans,
               BOOL isBackground = FALSE) override;

    // ---- own operations ----
    void ShowEnvironmentDialog(HWND parent);
    void SetCurrentRenderer(Renderer* renderer);
    void SetProductionRenderer(Renderer* renderer);
    void SetDraftRenderer(Renderer* renderer);
    void SetRendererForMode(int mode, Renderer* renderer);
    Renderer* GetCurrentRenderer();
    Renderer* GetProductionRenderer();
    Renderer* GetDraftRenderer();
    Renderer* GetRendererForMode(int mode);
    Renderer* FindDefaultClassRenderer();
    void SetRenderMode(int mode);
    int GetRenderMode();
    RenderElementMgr* GetCurrentRenderElementMgr();
    int SetRenderElementMgrForMode(int mode, RenderElementMgr* manager);
    RenderElementMgr* GetRenderElementMgrForMode(int mode);
    Texmap* GetEnvironmentMap();
    void SetEnvironmentMap(Texmap* map);
    BOOL GetUseEnvironmentMap() const { return m_useMap; }
    void SetUseEnvironmentMap(BOOL on) { m_useMap = on; }
    Color GetAmbient(TimeValue t, Interval& valid);
    void SetAmbient(TimeValue t, const Color& colour);
    Color GetTint(TimeValue t, Interval& valid);
    void SetTint(TimeValue t, const Color& colour);
    float GetTintLevel(TimeValue t, Interval& valid);
    void SetTintLevel(TimeValue t, float level);
    float GetApertureWidth();
    void SetApertureWidth(float width);
    Control* GetAmbientController() { return m_ambient; }
    void SetAmbientController(Control* controller);
    Control* GetTintController() { return m_tint; }
    void SetTintController(Control* controller);
    Control* GetTintLevelController() { return m_tintLevel; }
    void SetTintLevelController(Control* controller);
    Color GetBackground(TimeValue t, Interval& valid);
    void SetBackground(TimeValue t, const Color& colour);
    Control* GetBackgroundController() { return m_background; }
    void SetBackgroundController(Control* controller);
    HWND GetEnvironmentDialogWindow() { return nullptr; }
    int GetOutputFormatIndex();
    float GetImageAspect();
    int GetImageAspectLock();
    int GetPixelAspectLock();
    RadiosityEffect* GetRadiosity() { return m_radiosity; }
    void SetRadiosity(RadiosityEffect* plugin);
    ExposureControl* GetExposureControl() { return m_exposure; }
    void SetExposureControl(ExposureControl* plugin);

    // ---- atmospherics (RenderEnvironmentAtmospherics.cpp) ----
    int NumAtmospherics() const { return static_cast<int>(m_atmospherics.size()); }
    Atmospheric* GetAtmospheric(int i);
    void SetAtmospheric(int i, Atmospheric* atmospheric);
    void AppendAtmospheric(Atmospheric* atmospheric);
    // Undoable while theHold is holding.
    void AddAtmospheric(Atmospheric* atmospheric);
    void DeleteAtmospheric(int i);
    void EditAtmosphericGizmo(Atmospheric* atmospheric, INode* gizmo);
    BOOL HasAtmospherics() const { return !m_atmospherics.empty(); }

    // Scene reset: no map, default colours and level, no atmospherics, no
    // radiosity or exposure plug-in, and the render dialog's state reset.
    void ResetToDefaults();

    // The version the last load read (0 before a load and for data without
    // a version chunk).
    int LoadedVersion() const { return m_loadedVersion; }
    // Core use: the atmospheric list as the undo records keep it.
    std::vector<Atmospheric*>& AtmosphericList() { return m_atmospherics; }

  protected:
    ~RenderEnvironment() override;

  private:
    void NotifyStructureChanged();
    void ReplaceDefaultControllers();
    void ReplaceLightController(int ref, Control* controller);
    bool EmptyLightCacheOf(ReferenceTarget* target);
    IOResult LoadChunks(ILoad* iload, EnvironmentFixUp* fixUp);

    Texmap* m_map = nullptr;
    Control* m_ambient = nullptr;
    Control* m_background = nullptr;
    Control* m_tint = nullptr;
    Control* m_tintLevel = nullptr;
    RadiosityEffect* m_radiosity = nullptr;
    ExposureControl* m_exposure = nullptr;
    std::vector<Atmospheric*> m_atmospherics;
    // The renderers this environment put into the render dialog's slots.
    Renderer* m_renderers[3] = {nullptr, nullptr, nullptr};
    RenderElementMgr* m_elementManagers[2] = {nullptr, nullptr};
    BOOL m_useMap = FALSE;
    int m_loadedVersion = 0;
    Renderer* m_defaultClassRenderer = nullptr; // owned, no reference
};

ClassDesc* GetRenderEnvironmentClass();
// The scene's environment (its reference 4), or null.
RenderEnvironment* SceneRenderEnvironment();
