// Rendering interfaces: renderer plug-ins (superclass 0xF00), the records
// they are given, the progress callback the render session is, special
// effects (atmospherics and render effects), render elements, and the
// radiosity and exposure plug-ins.  The program drives them; plug-ins
// implement them.  The bodies here are the neutral answers.
#pragma once

#include <orvane/Reference.h>

#include <baskel/CStr.h>
#include <tessal/Box2.h>
#include <tessal/Color.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

class Bitmap;
class DefaultLight;
class INode;
class IRendParams;
class PBBitmap;
class RendParamDlg;
class ShadeContext;
class Texmap;

// ---- records ----

// Projection of ViewParams.
const int PROJ_PERSPECTIVE = 0;
const int PROJ_PARALLEL = 1;

// How the view projects, from a viewport or a camera or light node.
class ViewParams {
  public:
    Matrix3 prevAffineTM; // world to view, a moment before
    Matrix3 affineTM;     // world to view
    int projType = PROJ_PERSPECTIVE;
    float hither = 0.1f;
    float yon = 1.0e30f;
    float distance = 0.0f;
    float zoom = 1.0f; // parallel views
    float fov = 0.0f;  // perspective views, radians
    float nearRange = 0.0f;
    float farRange = 500.0f;
};

// Render types of RendParams and FrameRendParams.
const int RENDTYPE_NORMAL = 0;
const int RENDTYPE_REGION = 1;
const int RENDTYPE_BLOWUP = 2;
const int RENDTYPE_SELECT = 3;
const int RENDTYPE_REGIONCROP = 4;

// Asked before render elements are handled; every record answers 0.
const int RENDPARAMS_CMD_ELEMENTS = 200;
// The interface a renderer answers (Animatable::GetInterface) when it fills
// render elements.
const ULONG RENDER_ELEMENTS_INTERFACE_ID = 0xCAFEFACE;

class Atmospheric;
class Effect;
class ExposureControl;
class IRenderElementMgr;
class RadiosityEffect;

// Given to a renderer when it is opened.  Built with every field 0 except
// options F and G.  Field order is fixed.  A plain record: nobody deletes
// one through a base pointer.
class RendParams {
  public:
    virtual INT_PTR Execute(int /*cmd*/, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }

    IRenderElementMgr* elementMgr = nullptr;
    int rendType = RENDTYPE_NORMAL;
    int alwaysZero = 0;
    int fieldRender = 0;
    int fieldOrder = 0;
    TimeValue frameDur = 0;
    int optionA = 0;
    int globalWord2 = 0;
    int colorCheck = 0; // the video colour standard
    int optionB = 0;
    int globalWord5 = 0;
    int optionC = 0;
    int optionD = 0;
    int unused[3] = {};
    int globalWord0 = 0;
    int globalWord7 = 0;
    int globalWord8 = 0;
    int optionE = 0;
    BYTE optionF = 1;
    BYTE optionG = 1;
    Texmap* envMap = nullptr;
    Atmospheric* atmos = nullptr;
    Effect* effect = nullptr;
    RadiosityEffect* pRadiosity = nullptr;
    ExposureControl* pToneOp = nullptr;
    TimeValue firstFrame = 0;
    int globalWord12 = 0;
    DWORD extraFlags = 0; // 4: render word 15 set; 8: frozen objects hidden
    int width = 0;
    int height = 0;
    int globalWord14 = 0;
    int globalWord16 = 0;
};

// Given with every frame.  The region and blow-up fields are in output
// pixels (the region inclusive).
class FrameRendParams {
  public:
    virtual INT_PTR Execute(int /*cmd*/, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }

    int rendType = RENDTYPE_NORMAL;
    Color ambient = Color(0.0f, 0.0f, 0.0f);
    Color background = Color(0.0f, 0.0f, 0.0f);
    Color globalLightLevel = Color(1.0f, 1.0f, 1.0f);
    float frameDuration = 1.0f;
    float relSubFrameDuration = 1.0f;
    int regxmin = 0;
    int regxmax = 0;
    int regymin = 0;
    int regymax = 0;
    float blowupCenterX = 0.0f;
    float blowupCenterY = 0.0f;
    float blowupFactorX = 1.0f;
    float blowupFactorY = 1.0f;
};

// ---- callbacks ----

// Answers of RendProgressCallback::Progress.
const int RENDPROG_ABORT = 0;
const int RENDPROG_CONTINUE = 1;

// What a renderer reports to while it renders (the render session).
class RendProgressCallback {
  public:
    virtual void SetTitle(const char*) {}
    virtual int Progress(int /*done*/, int /*total*/) { return RENDPROG_CONTINUE; }
    virtual void SetCurField(int) {}
    virtual void SetSceneStats(int /*lights*/, int /*rayTraced*/, int /*shadows*/, int /*objects*/, int /*faces*/) {}

  protected:
    ~RendProgressCallback() = default;
};

// Handed to effects while they run: Check answers TRUE to stop.
class CheckAbortCallback {
  public:
    virtual BOOL Check() { return FALSE; }
    virtual BOOL Progress(int /*done*/, int /*total*/) { return FALSE; }
    virtual void SetTitle(const char*) {}

  protected:
    ~CheckAbortCallback() = default;
};

// ---- the renderer parameter interface ----

class IRollupWindow;
class MtlBase;
class TimeChangeCallback;

// What a renderer's parameter page is to the render dialog: told to keep
// or drop its edits, and freed by the dialog.
class RendParamDlg {
  public:
    virtual void AcceptParams() = 0;
    virtual void RejectParams() {}
    virtual void DeleteThis() = 0;

  protected:
    ~RendParamDlg() = default;
};

// A renderer's pick of a scene node from its page.
class RendPickProc {
  public:
    // TRUE ends the pick mode.
    virtual BOOL Pick(INode* node) = 0;
    // Which nodes may be picked.
    virtual BOOL Filter(INode* node) = 0;
    virtual void EnterMode() {}
    virtual void ExitMode() {}
    virtual HCURSOR GetDefCursor() { return nullptr; }
    virtual HCURSOR GetHitCursor() { return nullptr; }
    // TRUE ends the pick mode.
    virtual BOOL RightClick() { return FALSE; }

  protected:
    ~RendPickProc() = default;
};

// Handed to a renderer (and to the render elements page) to build its
// page in the render dialog.  Fixed order after the three base slots.
class IRendParams : public ThreeSlotBase {
  public:
    virtual TimeValue GetTime() = 0;
    virtual void RegisterTimeChangeCallback(TimeChangeCallback* callback) = 0;
    virtual void UnRegisterTimeChangeCallback(TimeChangeCallback* callback) = 0;
    // The material and map browser; the choice, or null.
    virtual MtlBase* DoMaterialBrowseDlg(HWND owner, DWORD flags, BOOL& newMtl, BOOL& cancel) = 0;
    // A page appended to the dialog's rollup; its window, or null when the
    // dialog has no rollup or the page could not be made.
    virtual HWND AddRollupPage(HINSTANCE instance, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                               LPARAM param = 0, DWORD flags = 0, int category = 4000) = 0;
    virtual HWND AddRollupPage(HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char* title,
                               LPARAM param = 0, DWORD flags = 0, int category = 4000) = 0;
    // The rollup's answer, or the negative index when the window is not
    // one of its pages (nothing is deleted then).
    virtual int DeleteRollupPage(HWND page) = 0;
    virtual void RollupMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetPickMode(RendPickProc* proc) = 0;
    virtual void EndPickMode() = 0;
    virtual void PutMtlToMtlEditor(MtlBase* mtl) = 0;
    virtual float GetMaxPixelSize() = 0;
    // Answers 0 for every command.
    virtual INT_PTR Execute(int command, ULONG_PTR a = 0, ULONG_PTR b = 0, ULONG_PTR c = 0) = 0;
    virtual IRollupWindow* GetIRollup() = 0;

  protected:
    ~IRendParams() = default;
};

// ---- renderers ----

// The global-illumination renderer's class: where it is installed, the
// scene report shows each object's caustics and illumination flags.
const Class_ID globalIllumRendererClassID(0x58f67d6c, 0x4fcf3bc3);

class Renderer : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }

    // Nonzero on success.
    virtual int Open(INode* /*scene*/, INode* /*viewNode*/, ViewParams*, RendParams&, HWND,
                     DefaultLight* /*lights*/ = nullptr, int /*numLights*/ = 0)
    {
        return 0;
    }
    virtual int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback* = nullptr,
                       ViewParams* = nullptr)
    {
        return 0;
    }
    virtual void Close(HWND) {}
    virtual BOOL ApplyRenderEffects(TimeValue, Bitmap*, bool /*updateDisplay*/ = true) { return FALSE; }
    virtual RendParamDlg* CreateParamDialog(IRendParams*, BOOL /*preview*/ = FALSE) { return nullptr; }
    virtual void ResetParams() {}
    // Rescaling world units is Animatable::RescaleWorldUnits, which a
    // renderer overrides; it takes no place of its own here.
    virtual int GetOptionA() { return 0; }
    virtual void SetOptionA(int) {}
    virtual int GetOptionB() { return 0; }
    virtual void SetOptionB(int) {}
    // Whether the element images are shown after a render.
    virtual BOOL GetDisplayElements() { return TRUE; }

  protected:
    ~Renderer() override = default;
};

// ---- special effects ----

class SpecialFX : public ReferenceTarget {
  public:
    // The class's own name for an instance.
    virtual CStr GetName() { return CStr(); }
    virtual BOOL Active(TimeValue) { return TRUE; }
    virtual void Update(TimeValue, Interval& valid) { valid = FOREVER; }
    virtual int NumGizmos() { return 0; }
    virtual INode* GetGizmo(int) { return nullptr; }
    virtual void DeleteGizmo(int) {}
    virtual void AppendGizmo(INode*) {}
    virtual BOOL OKGizmo(INode*) { return FALSE; }
    virtual void EditGizmo(INode*) {}

    // The name the user gave this instance; lists show it, or GetName while
    // it is empty.
    CStr name;

  protected:
    ~SpecialFX() override = default;
};

class EffectParamDlg;

// Atmospherics shade the segment from p0 to p1 of a ray.
class Atmospheric : public SpecialFX {
  public:
    virtual void Shade(ShadeContext&, const Point3& /*p0*/, const Point3& /*p1*/, Color& /*color*/, Color& /*trans*/,
                       BOOL /*isBackground*/ = FALSE)
    {
    }

  protected:
    ~Atmospheric() override = default;
};

// Render effects work on the finished frame.
class Effect : public SpecialFX {
  public:
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    virtual void Apply(TimeValue, Bitmap*, float /*value*/, CheckAbortCallback*) {}
    // G-buffer channels the effect reads at a time.
    virtual DWORD GBufferChannelsRequired(TimeValue) { return 0; }
    // The effect's parameter rollups, added through the host; null for an
    // effect without parameters.
    virtual EffectParamDlg* CreateParamDialog(IRendParams*) { return nullptr; }

  protected:
    ~Effect() override = default;
};

// An effect's parameter rollups in the effects dialog.  The dialog switches
// an open one to another effect of the same class rather than remaking it,
// and frees it.
class EffectParamDlg {
  public:
    virtual Class_ID ClassID() = 0;
    virtual void SetThing(ReferenceTarget* effect) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue) {}
    virtual void DeleteThis() = 0;

  protected:
    ~EffectParamDlg() = default;
};

// Global illumination and exposure plug-ins kept by the render environment.
class RadiosityEffect : public SpecialFX {
  public:
    SClass_ID SuperClassID() override { return RADIOSITY_CLASS_ID; }
    virtual void UpdateAt(TimeValue) {}
    virtual BOOL ActiveAt(TimeValue) { return TRUE; }
    virtual RendParamDlg* CreateParamDialog(IRendParams*) { return nullptr; }
    virtual void SetThing(ReferenceTarget*) {}
    virtual void TimeChanged(TimeValue) {}

  protected:
    ~RadiosityEffect() override = default;
};

class ExposureControl : public SpecialFX {
  public:
    SClass_ID SuperClassID() override { return EXPOSURE_CONTROL_CLASS_ID; }
    virtual void UpdateAt(TimeValue) {}
    virtual BOOL ActiveAt(TimeValue) { return TRUE; }
    virtual RendParamDlg* CreateParamDialog(IRendParams*) { return nullptr; }
    virtual void SetThing(ReferenceTarget*) {}
    virtual void TimeChanged(TimeValue) {}

  protected:
    ~ExposureControl() override = default;
};

// ---- render elements ----

class IRenderElement : public SpecialFX {
  public:
    SClass_ID SuperClassID() override { return RENDER_ELEMENT_CLASS_ID; }
    virtual void SetElementName(const char*) {}
    virtual const char* ElementName() { return ""; }
    virtual void SetEnabled(BOOL) {}
    virtual BOOL IsEnabled() { return FALSE; }
    virtual void SetFilterEnabled(BOOL) {}
    virtual BOOL IsFilterEnabled() { return FALSE; }
    virtual void SetPBBitmap(PBBitmap*) {}
    virtual void GetPBBitmap(PBBitmap*&) {}
    virtual RendParamDlg* CreateParamDialog(IRendParams*) { return nullptr; }
    // Elements that sum the passes of a multi-pass camera.
    virtual BOOL AtmosphereApplied() { return FALSE; }
    virtual BOOL AccumulatesPasses() { return FALSE; }

  protected:
    ~IRenderElement() override = default;
};

// What a renderer is handed to reach the enabled elements.
class IRenderElementMgr {
  public:
    virtual int NumRenderElements() { return 0; }
    virtual IRenderElement* GetRenderElement(int) { return nullptr; }
    virtual BOOL GetElementsActive() { return FALSE; }
    virtual BOOL GetDisplayElements() { return FALSE; }

  protected:
    ~IRenderElementMgr() = default;
};

// ---- interactive rendering ----

class InteractiveRenderHost;
class ActionCallback;
class IRenderProgressCallback;

// The renderer's side of an interactive render window: the session set up,
// then renders into the bitmap.  Fixed order, no virtual destructor.
class InteractiveRenderInterface {
  public:
    virtual void BeginSession() {}
    virtual void EndSession() {}
    virtual void SetOwnerWnd(HWND) {}
    virtual void SetHost(InteractiveRenderHost*) {}
    virtual void SetBitmap(Bitmap*) {}
    virtual void SetSceneINode(INode*) {}
    virtual void SetUseViewINode(BOOL) {}
    virtual void SetViewINode(INode*) {}
    virtual void SetViewExp(void*) {}
    virtual void SetRegion(const Box2&) {}
    virtual void SetDefaultLights(DefaultLight*, int) {}
    virtual void SetProgressCallback(RendProgressCallback*) {}
    virtual void* QueryThrough(ULONG) { return nullptr; }
    virtual void Render(Bitmap*) {}
    // Handle of the node seen at a bitmap pixel; 0 for none.  The full 32
    // bits of the handle, not a shortened form.
    virtual ULONG GetNodeHandle(int /*x*/, int /*y*/) { return 0; }
    virtual BOOL GetScreenBBox(Box2&, INode*) { return FALSE; }
    virtual ULONG GetActionTableId() { return 0; }
    virtual ActionCallback* GetActionCallback() { return nullptr; }
    virtual BOOL IsRendering() { return FALSE; }

  protected:
    ~InteractiveRenderInterface() = default;
};
