// The built-in material and map classes: the standard material, the
// multi-material and the bitmap map.
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/RefKind.h>
#include <orvane/builtin/MtlLib.h>

#include "../intern/CoreAssert.h"
#include "intern/FolderClasses.h"
#include "intern/StdMtlPage.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"
#include "../intern/SimpleDesc.h"

#include <algorithm>
#include <cmath>

namespace {

using orvane::kStdAmbient;
using orvane::kStdDiffuse;
using orvane::kStdOpacity;
using orvane::kStdParamCount;
using orvane::kStdShininess;
using orvane::kStdShinStrength;
using orvane::kStdSpecular;

// ---- the standard material ----

struct StdParams {
    // A new material starts from these initial values, and Reset and ParseParams also begin from a
    // fresh StdParams, so changing one here changes all three.
    Color ambient = Color(0.588f, 0.588f, 0.588f);
    Color diffuse = Color(0.588f, 0.588f, 0.588f);
    Color specular = Color(0.9f, 0.9f, 0.9f);
    float shininess = 0.1f;
    float shinStrength = 0.0f;
    // Self-illumination has no case in OwnValue or SetOwnValue, so it has no controller slot and
    // SetParamValue cannot reach it; it still travels with the whole struct through Save, Load,
    // Clone, Reset and undo.
    float selfIllum = 0.0f;
    // 1 is opaque and 0 fully clear; GetXParency and Shade turn it round as 1 - opacity, so 0.75
    // here gives a transparency of 0.25.
    float opacity = 1.0f;
};

// Chunk of the standard material's parameters: ambient, diffuse and
// specular (three f32 each, red, green, blue), then shininess, shine
// strength, self-illumination and opacity (f32 each).  These are the
// material's own values; an animated parameter's controller is one of its
// references.
const USHORT kStdParamsChunk = 0x5000;

// References: the map slots, then one controller per animatable parameter
// (none until the parameter is animated or given one).
const int kFirstControllerRef = STD_NUM_MAPS;
// Map slots take the numbers from 0 and controllers those from kFirstControllerRef, so parameter p
// is reference kFirstControllerRef + p. Sub-animatables use the same numbering.
const int kStdRefs = kFirstControllerRef + kStdParamCount;

// Indexed by the kStd parameter constants, so the order here has to follow theirs.
const char* const kParamNames[kStdParamCount] = {"Ambient Color", "Diffuse Color",      "Specular Color",
                                                 "Shininess",     "Shininess Strength", "Opacity"};

// Tells the two value layouts apart: a colour uses all three components of a Point3, any other
// parameter only x. The same test selects the controller class and the pointer type passed to the
// controller.
bool IsColorParam(int param)
{
    return param == kStdAmbient || param == kStdDiffuse || param == kStdSpecular;
}

// Used both when a controller is assigned and when a reference is stored, so a parameter's slot
// accepts one kind of controller only. The void pointers passed to GetValue and SetValue depend on
// that.
SClass_ID ParamControllerClass(int param)
{
    return IsColorParam(param) ? CTRL_COLOR_CLASS_ID : CTRL_FLOAT_CLASS_ID;
}

// The highest shine strength (999 percent).
const float kMaxShinStrength = 9.99f;

// Limits one component. Colours, shininess and opacity end in 0 to 1, shine strength in 0 to 9.99:
// an opacity of 1.5 becomes 1, a shine strength of 12 becomes 9.99, and -0.2 becomes 0 for either.
float ClampParam(int param, float v)
{
    // NaN and infinities are caught first and become 0; positive infinity would otherwise come out
    // as the upper limit.
    if (!std::isfinite(v))
        return 0.0f;
    const float high = param == kStdShinStrength ? kMaxShinStrength : 1.0f;
    return std::min(high, std::max(0.0f, v));
}

// Writes red, green, blue, the order in which GetColor reads them back.
void PutColor(orvane::ByteWriter& w, const Color& c)
{
    w.F32(c.r);
    w.F32(c.g);
    w.F32(c.b);
}

// Red and green are read into locals first because C++ leaves the evaluation order of function
// arguments open; three reads inside the constructor call could swap the channels.
Color GetColor(orvane::ByteReader& r)
{
    float red = r.F32();
    float green = r.F32();
    return Color(red, green, r.F32());
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

Color Mul(const Color& a, const Color& b)
{
    return Color(a.r * b.r, a.g * b.g, a.b * b.b);
}

// Declared ahead because the restore record points at the material, while the material's HoldOwn
// creates the record. The record's methods are defined after the material for the same reason.
class StdMtl;

// The material's own values before the first change of a hold level and
// after the last (one record per level, so a spinner drag replays one
// record however long it lasts); undo and redo put them back and tell the
// material's users.
class StdParamsRestore : public RestoreObj {
  public:
    // Copies the material's own values at construction, so it has to be created before the change
    // it is meant to undo.
    explicit StdParamsRestore(StdMtl* mtl);
    ~StdParamsRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    void EndHold() override;

  private:
    StdMtl* m_mtl;
    // Id of the hold level in which the record was made; EndHold compares it with the material's
    // mark.
    DWORD m_level;
    // Both start as the values before the change; m_redo gets the later values when the first undo
    // runs.
    StdParams m_undo, m_redo;
};

// Keeps two sets of values: m_own, which is edited, saved and undone, and m_now, the result at
// m_nowTime with controller values laid over the own ones. The getters and Shade read m_now only,
// so code that changes m_own or moves to another time must call Refresh before anyone reads.
class StdMtl : public Mtl, public orvane::StdMtlParams {
  public:
    ~StdMtl() override
    {
        // The page keeps a pointer to its material, so it has to hear of the destruction while the
        // object still exists.
        if (m_page)
            m_page->MaterialGone(this);
    }
    Class_ID ClassID() override { return stdMtlClassID; }
    void GetClassName(CStr& name) override { name = "Standard"; }
    // A controller's change (a key set, undone or moved) changes the
    // material: it goes on to the material's users, and an open page shows
    // it.
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override
    {
        // Only a change message from one of the parameter controllers reloads the page; a message
        // from a map does not. Returning REF_SUCCEED for the rest leaves the message free to
        // travel on.
        if (message == REFMSG_CHANGE && ControllerIndex(target) >= 0 && m_page)
            m_page->Reload();
        return REF_SUCCEED;
    }

    int NumRefs() override { return kStdRefs; }
    RefTargetHandle GetReference(int i) override
    {
        if (ValidMap(i))
            return m_maps[i];
        // For a negative or too large index the subtraction gives a value ValidParam refuses, so
        // the answer is null.
        return ValidParam(i - kFirstControllerRef) ? m_controllers[i - kFirstControllerRef] : nullptr;
    }
    void SetReference(int i, RefTargetHandle t) override
    {
        // Stores into the slot only. It makes no undo record and sends no message itself, so edits
        // go through ReplaceReference or DeleteReference; a controller must also match the class
        // its parameter needs.
        if (ValidMap(i))
            StoreRefOfKind(m_maps[i], t);
        else if (ValidParam(i - kFirstControllerRef))
            StoreRefOfKind(m_controllers[i - kFirstControllerRef], t, ParamControllerClass(i - kFirstControllerRef));
    }
    int NumSubs() override { return kStdRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override
    {
        if (ValidParam(i - kFirstControllerRef))
            return CStr(kParamNames[i - kFirstControllerRef]);
        return GetSubTexmapSlotName(i);
    }
    int SubNumToRefNum(int i) override { return i >= 0 && i < kStdRefs ? i : -1; }
    BOOL CanAssignController(int subAnim) override { return ValidParam(subAnim - kFirstControllerRef); }
    // A null control is accepted and clears the slot, after which the parameter falls back to its
    // own value. A non-null object that is not a Control, or a controller of the wrong kind such
    // as a float controller for the diffuse colour, is refused before anything changes.
    BOOL AssignController(Animatable* control, int subAnim) override
    {
        const int param = subAnim - kFirstControllerRef;
        // The cast gives null both for a null control and for an object of another type; the test
        // below tells them apart by looking at control again.
        auto* controller = dynamic_cast<Control*>(control);
        if (!ValidParam(param) || (control && !controller) ||
            (controller && controller->SuperClassID() != ParamControllerClass(param)))
            return FALSE;
        ReplaceReference(subAnim, controller);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return TRUE;
    }

    int NumSubTexmaps() override { return STD_NUM_MAPS; }
    Texmap* GetSubTexmap(int i) override { return ValidMap(i) ? m_maps[i] : nullptr; }
    void SetSubTexmap(int i, Texmap* map) override
    {
        // An index outside the map slots must not get through: the numbers after them belong to
        // the controllers.
        if (ORV_CHECK(ValidMap(i)))
            ReplaceReference(i, map);
    }
    CStr GetSubTexmapSlotName(int i) override
    {
        // Follows the order of the STD_MAP slot constants, since i is both the slot and the index
        // here.
        static const char* const names[STD_NUM_MAPS] = {
            "Ambient", "Diffuse",      "Specular", "Shininess",  "Shininess Strength", "Self-Illumination",
            "Opacity", "Filter Color", "Bump",     "Reflection", "Refraction",         "Displacement"};
        return ValidMap(i) ? CStr(names[i]) : CStr();
    }
    BOOL SupportTexDisplay() override { return TRUE; }

    // The values at the time of the last update (the own values for a
    // parameter without a controller).
    ULONG Requirements(int) override { return 0; }
    // The getters ignore their arguments and answer from m_now, so the caller needs an Update for
    // the wanted time first.
    Color GetAmbient(int, BOOL) override { return m_now.ambient; }
    Color GetDiffuse(int, BOOL) override { return m_now.diffuse; }
    Color GetSpecular(int, BOOL) override { return m_now.specular; }
    float GetShininess(int, BOOL) override { return m_now.shininess; }
    float GetShinStr(int, BOOL) override { return m_now.shinStrength; }
    float GetSelfIllum(int, BOOL) override { return m_now.selfIllum; }
    float GetXParency(int, BOOL) override { return 1.0f - m_now.opacity; }
    void SetAmbient(Color c, TimeValue t) override { SetParamValue(kStdAmbient, t, Point3(c.r, c.g, c.b)); }
    void SetDiffuse(Color c, TimeValue t) override { SetParamValue(kStdDiffuse, t, Point3(c.r, c.g, c.b)); }
    void SetSpecular(Color c, TimeValue t) override { SetParamValue(kStdSpecular, t, Point3(c.r, c.g, c.b)); }
    void SetShininess(float v, TimeValue t) override { SetParamValue(kStdShininess, t, Point3(v, 0.0f, 0.0f)); }

    // ---- the parameters by index (the page's view) ----
    Point3 ParamValue(int param, TimeValue t) override
    {
        if (!ValidParam(param))
            return Point3(0.0f, 0.0f, 0.0f);
        // Starts from the own value, which is the answer when there is no controller. A scalar
        // comes back in x with y and z at 0.
        Point3 value = OwnValue(m_own, param);
        if (Control* controller = m_controllers[param]) {
            Interval valid = FOREVER;
            if (IsColorParam(param)) {
                controller->GetValue(t, &value, valid);
            } else {
                // A float controller writes a single float, so it gets a float variable of its own
                // and the result is packed into x afterwards.
                float f = value.x;
                controller->GetValue(t, &f, valid);
                value = Point3(f, 0.0f, 0.0f);
            }
        }
        return value;
    }
    // Without a controller the own value changes (undoably inside a
    // hold), unless animate mode is on: then the parameter gets the core's
    // default controller, holding the value it had, and the change sets a
    // key as any controller's change does.
    void SetParamValue(int param, TimeValue t, const Point3& value) override
    {
        if (!ValidParam(param))
            return;
        // Clamping comes before the choice of target, so the own value and a controller's key
        // receive the same limited number.
        Point3 v = value;
        if (IsColorParam(param))
            v = Point3(ClampParam(param, v.x), ClampParam(param, v.y), ClampParam(param, v.z));
        else
            v = Point3(ClampParam(param, v.x), 0.0f, 0.0f);
        Control* controller = m_controllers[param];
        // MakeController can answer null; the change then goes to the own value as if animate mode
        // were off.
        if (!controller && Animating())
            controller = MakeController(param, t);
        if (controller) {
            if (IsColorParam(param)) {
                controller->SetValue(t, &v);
            } else {
                float f = v.x;
                controller->SetValue(t, &f);
            }
        } else {
            // The record copies m_own when it is made, so this has to come before the write below;
            // the other way round, undo would restore the new value.
            HoldOwn();
            SetOwnValue(m_own, param, v);
        }
        // Refresh comes before the message, so that a user who reads the getters in response sees
        // the new value.
        Refresh(t);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // The pointer stays the material's reference; null means the parameter is not animated or the
    // index is out of range.
    Control* ParamController(int param) override { return ValidParam(param) ? m_controllers[param] : nullptr; }
    void SetPage(orvane::StdMtlPage* page) override { m_page = page; }
    ReferenceTarget* Target() override { return this; }

    // Own values put back by undo or redo.
    void PutOwn(const StdParams& params)
    {
        // Writes m_own directly, without HoldOwn: this is the undo or redo itself and must not
        // record another one. Controllers are left alone, so an animated parameter still shows its
        // controller's value after the Refresh.
        m_own = params;
        Refresh(m_nowTime);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        if (m_page)
            m_page->Reload();
    }
    const StdParams& Own() const { return m_own; }
    // Handed out by reference so that the restore record can clear the mark when its hold level
    // ends.
    DWORD& HeldIn() { return m_heldIn; }

    ParamDlg* CreateParamDlg(HWND, IMtlParams* host) override { return orvane::CreateStdMtlPage(this, host); }

    // Lambert shading of the diffuse colour (or map) under the context's
    // lights plus its ambient light, lifted by self-illumination.
    void Shade(ShadeContext& sc) override
    {
        Color diffuse = m_now.diffuse;
        // The map's colour replaces the diffuse colour instead of tinting it.
        if (Texmap* map = m_maps[STD_MAP_DIFFUSE]) {
            AColor c = map->EvalColor(sc);
            diffuse = Color(c.r, c.g, c.b);
        }
        Color lit = Mul(sc.ambientLight, m_now.ambient);
        for (int i = 0; i < sc.nLights; ++i) {
            LightDesc* light = sc.Light(i);
            Color lc;
            Point3 dir, n = sc.Normal();
            float dotNL = 0.0f, diffCoef = 0.0f;
            // Light is added only if Illuminate succeeds, as lc and diffCoef are its results. The
            // lower limit of 0 keeps a negative coefficient from taking light away.
            if (light && light->Illuminate(sc, n, lc, dir, dotNL, diffCoef) && light->affectDiffuse)
                lit = lit + lc * std::max(0.0f, diffCoef);
        }
        float self = m_now.selfIllum;
        // Self-illumination is added to the light before the clamp, so it can raise a surface to
        // its full diffuse colour but not past it. With lit.r 0.3, self 0.5 and a diffuse red of
        // 0.5 the sum is 0.8 and the output 0.4; with lit.r 0.9 the sum of 1.4 is cut to 1 and the
        // output is 0.5.
        sc.out.c = Mul(diffuse, Color(Clamp01(lit.r + self), Clamp01(lit.g + self), Clamp01(lit.b + self)));
        float transparency = 1.0f - m_now.opacity;
        sc.out.t = Color(transparency, transparency, transparency);
    }

    void Update(TimeValue t, Interval& valid) override
    {
        // Refresh reads the controllers with an interval of its own that is thrown away, so the
        // loop below asks them again, this time to narrow the caller's interval.
        Refresh(t);
        for (Control* controller : m_controllers) {
            if (!controller)
                continue;
            // A Point3 has room for either kind of result: a colour controller fills all three
            // components, a float controller only the first.
            Point3 ignored(0.0f, 0.0f, 0.0f);
            controller->GetValue(t, &ignored, valid);
        }
        for (Texmap* map : m_maps) {
            if (map)
                map->Update(t, valid);
        }
    }
    void Reset() override
    {
        // Saves the own values for undo before they are overwritten; the references dropped below
        // are separate steps.
        HoldOwn();
        m_own = StdParams();
        for (int i = 0; i < kStdRefs; ++i) {
            if (GetReference(i))
                DeleteReference(i);
        }
        Refresh(m_nowTime);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    // Works by running a full Update, so the call also moves m_now and m_nowTime to t.
    Interval Validity(TimeValue t) override
    {
        Interval valid = FOREVER;
        Update(t, valid);
        return valid;
    }

    int Save(ISave* isave) override
    {
        // The base data goes first; failing there ends the save before the parameter chunk is
        // written.
        if (SaveBase(isave) != IO_OK)
            return IO_ERROR;
        orvane::ByteWriter w;
        // Ten floats in the fixed order that ParseParams reads. The chunk has no field names or
        // version, so a change of order on one side alone would mix up the values.
        PutColor(w, m_own.ambient);
        PutColor(w, m_own.diffuse);
        PutColor(w, m_own.specular);
        w.F32(m_own.shininess);
        w.F32(m_own.shinStrength);
        w.F32(m_own.selfIllum);
        w.F32(m_own.opacity);
        return WriteBytesChunk(isave, kStdParamsChunk, w);
    }
    int Load(ILoad* iload) override
    {
        BaseFields base;
        bool hasBase = false;
        // Chunks are read into locals that start from the present values: a file without the
        // parameter chunk keeps them, and a failed read leaves the material as it was.
        StdParams params = m_own;
        IOResult result = orvane::ReadEachChunk(iload, [&](USHORT id, const std::vector<BYTE>& body) {
            if (id == kBaseChunk)
                return hasBase = ParseBase(body, &base);
            if (id == kStdParamsChunk)
                return ParseParams(body, &params);
            // Unknown chunk ids count as success, so they are passed over without ending the load.
            return true;
        });
        if (result != IO_OK)
            return result;
        if (hasBase)
            ApplyBase(base);
        m_own = params;
        // The cached values begin as the own ones; values from controllers enter at the next
        // Refresh.
        m_now = params;
        NoteLoaded();
        return IO_OK;
    }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* m = new StdMtl;
        m->SetName(GetName());
        // Values are copied directly, not through SetParamValue, which could create a controller
        // or set a key while animate mode is on. The page and the hold mark are not copied: they
        // belong to the original.
        m->m_own = m_own;
        m->m_now = m_now;
        m->m_nowTime = m_nowTime;
        for (int i = 0; i < kStdRefs; ++i) {
            // Maps and controllers are cloned in one loop and keep their reference numbers, so
            // each lands in the matching slot.
            if (RefTargetHandle target = GetReference(i))
                m->ReplaceReference(i, remap.CloneRef(target));
        }
        return m;
    }

  private:
    static bool ValidMap(int i) { return i >= 0 && i < STD_NUM_MAPS; }
    static bool ValidParam(int i) { return i >= 0 && i < kStdParamCount; }

    void HoldOwn()
    {
        // Does nothing outside a hold. Within one, the first change at a level makes the record
        // and later ones find the mark in m_heldIn, so a drag from 0.2 through 0.5 to 0.9 leaves
        // one record holding 0.2.
        if (theHold.Holding() && !theHold.HeldInCurrentLevel(m_heldIn))
            theHold.PutOncePerLevel(new StdParamsRestore(this), m_heldIn);
    }

    int ControllerIndex(RefTargetHandle target) const
    {
        for (int i = 0; i < kStdParamCount; ++i) {
            // The null check matters because parameters without a controller hold null; a null
            // target would otherwise match the first empty slot.
            if (target && m_controllers[i] == target)
                return i;
        }
        return -1;
    }

    // Packs a parameter the way ParamValue answers it: colours as red, green, blue in x, y, z,
    // scalars in x. SetOwnValue is its inverse, so a new parameter needs a case in both.
    static Point3 OwnValue(const StdParams& p, int param)
    {
        switch (param) {
        case kStdAmbient:
            return Point3(p.ambient.r, p.ambient.g, p.ambient.b);
        case kStdDiffuse:
            return Point3(p.diffuse.r, p.diffuse.g, p.diffuse.b);
        case kStdSpecular:
            return Point3(p.specular.r, p.specular.g, p.specular.b);
        case kStdShininess:
            return Point3(p.shininess, 0.0f, 0.0f);
        case kStdShinStrength:
            return Point3(p.shinStrength, 0.0f, 0.0f);
        case kStdOpacity:
            return Point3(p.opacity, 0.0f, 0.0f);
        default:
            return Point3(0.0f, 0.0f, 0.0f);
        }
    }
    // Serves m_own for edits and m_now in Refresh, hence the struct as an argument. It neither
    // clamps nor records; SetParamValue does both before calling it.
    static void SetOwnValue(StdParams& p, int param, const Point3& v)
    {
        switch (param) {
        case kStdAmbient:
            p.ambient = Color(v.x, v.y, v.z);
            break;
        case kStdDiffuse:
            p.diffuse = Color(v.x, v.y, v.z);
            break;
        case kStdSpecular:
            p.specular = Color(v.x, v.y, v.z);
            break;
        case kStdShininess:
            p.shininess = v.x;
            break;
        case kStdShinStrength:
            p.shinStrength = v.x;
            break;
        case kStdOpacity:
            p.opacity = v.x;
            break;
        default:
            break;
        }
    }

    // The values at `t`.
    void Refresh(TimeValue t)
    {
        m_nowTime = t;
        // Starts again from all the own values, so a parameter that has lost its controller does
        // not keep the controller's last value.
        m_now = m_own;
        for (int param = 0; param < kStdParamCount; ++param) {
            if (m_controllers[param])
                SetOwnValue(m_now, param, ParamValue(param, t));
        }
    }

    // The default controller of the parameter's kind, made the parameter's
    // reference inside the caller's hold.  It holds the parameter's own
    // value, keyed at the animation start when the first animated change
    // comes later: the time before the change keeps the old value.
    Control* MakeController(int param, TimeValue t)
    {
        Control* controller = IsColorParam(param) ? NewDefaultColorController() : NewDefaultFloatController();
        if (!controller)
            return nullptr;
        Point3 value = OwnValue(m_own, param);
        float f = value.x;
        void* own = IsColorParam(param) ? static_cast<void*>(&value) : static_cast<void*>(&f);
        // Setting up the new controller is kept out of the undo record; the undoable step is
        // attaching it, after Resume. Each Suspend needs its Resume on every path, so there must
        // be no early return in between.
        theHold.Suspend();
        SuspendAnimate();
        // With animate mode suspended this gives the controller its starting value without an
        // animated change.
        controller->SetValue(0, own);
        ResumeAnimate();
        const TimeValue start = GetAnimStart();
        // Say opacity is 1, the animation starts at 0 and the user sets 0.5 at time 800: this
        // writes 1 at time 0, then SetParamValue writes 0.5 at 800. When t is the start itself the
        // step is left out, since the caller's value lands at that same time.
        if (t != start)
            controller->SetValue(start, own);
        theHold.Resume();
        ReplaceReference(kFirstControllerRef + param, controller);
        // Reads the slot back, so the caller works with what was really stored there.
        return m_controllers[param];
    }

    static bool ParseParams(const std::vector<BYTE>& body, StdParams* p)
    {
        orvane::ByteReader r(body);
        // Fills a temporary and copies it out only if every read succeeded, so a short chunk
        // cannot leave *p half changed.
        StdParams read;
        read.ambient = GetColor(r);
        read.diffuse = GetColor(r);
        read.specular = GetColor(r);
        read.shininess = r.F32();
        read.shinStrength = r.F32();
        read.selfIllum = r.F32();
        read.opacity = r.F32();
        if (!r.ok())
            return false;
        *p = read;
        return true;
    }

    // The values without animation; the only ones Save writes and the restore records keep.
    StdParams m_own;
    // A cache derived from m_own and the controllers; Refresh rebuilds it.
    StdParams m_now;
    // Time of the last Refresh, reused by PutOwn and Reset, which are given no time of their own.
    TimeValue m_nowTime = 0;
    Texmap* m_maps[STD_NUM_MAPS] = {};
    Control* m_controllers[kStdParamCount] = {};
    // The open page or null; not owned here.
    orvane::StdMtlPage* m_page = nullptr;
    // Mark of the hold level that already has a record of this material; 0 when there is none.
    DWORD m_heldIn = 0;
};

// The record keeps the material alive while it may be undone.
StdParamsRestore::StdParamsRestore(StdMtl* mtl)
    : m_mtl(mtl), m_level(theHold.CurrentHoldId()), m_undo(mtl->Own()), m_redo(mtl->Own())
{
    m_mtl->AddHoldLock();
}

void StdParamsRestore::EndHold()
{
    // Clears the mark only if it still names this record's level; a mark set by another level
    // stays.
    if (m_mtl->HeldIn() == m_level)
        m_mtl->HeldIn() = 0;
}

StdParamsRestore::~StdParamsRestore()
{
    m_mtl->ReleaseHoldLock();
}

void StdParamsRestore::Restore(int isUndo)
{
    // Only a real undo takes the present values for redo. They are read here, not when the record
    // was made, because later changes in the same level add no record of their own. This must come
    // before PutOwn overwrites them.
    if (isUndo)
        m_redo = m_mtl->Own();
    m_mtl->PutOwn(m_undo);
}

void StdParamsRestore::Redo()
{
    m_mtl->PutOwn(m_redo);
}

// ---- the multi-material ----

// Chunk of the multi-material's sub-material count: u32.
const USHORT kMultiCountChunk = 0x5100;
// More sub-materials than this in a file is damage.
const DWORD kMaxSubMtls = 1000;

// A table of sub-materials in which the slot number serves as reference, sub-animatable and
// sub-material number alike. Slots may be empty, so each use of an entry checks for null.
class MultiMtl : public MultiMtlBase {
  public:
    Class_ID ClassID() override { return multiMtlClassID; }
    void GetClassName(CStr& name) override { name = "Multi/Sub-Object"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    int NumRefs() override { return NumSubMtls(); }
    RefTargetHandle GetReference(int i) override { return GetSubMtl(i); }
    void SetReference(int i, RefTargetHandle t) override
    {
        // An index beyond the table is ignored, so the table must have its size before references
        // are set; Load and Clone both size it first.
        if (ValidSub(i))
            StoreRefOfKind(m_subs[i], t);
    }
    int NumSubs() override { return NumSubMtls(); }
    Animatable* SubAnim(int i) override { return GetSubMtl(i); }
    CStr SubAnimName(int i) override { return GetSubMtlSlotName(i); }
    int SubNumToRefNum(int i) override { return ValidSub(i) ? i : -1; }

    int NumSubMtls() override { return static_cast<int>(m_subs.size()); }
    Mtl* GetSubMtl(int i) override { return ValidSub(i) ? m_subs[i] : nullptr; }
    void SetSubMtl(int i, Mtl* m) override
    {
        if (ORV_CHECK(ValidSub(i)))
            ReplaceReference(i, m);
    }
    CStr GetSubMtlSlotName(int i) override
    {
        CStr name;
        // Slot names count from 1: slot 0 is "Material #1".
        if (ValidSub(i))
            name.printf("Material #%d", i + 1);
        return name;
    }
    BOOL IsMultiMtl() override { return TRUE; }
    int VPDisplaySubMtl() override { return NumSubMtls() > 0 ? 0 : -1; }

    // Shrinking drops the references of the removed slots first (those
    // drops are undoable; the size change itself is not recorded).
    void SetNumSubMtls(int n) override
    {
        if (!ORV_CHECK(n >= 0 && static_cast<DWORD>(n) <= kMaxSubMtls))
            return;
        // Goes from the last slot down while the table still has its old size, so each index stays
        // valid for DeleteReference. Going from 5 slots to 3 drops slot 4, then slot 3, and
        // resizes after that.
        for (int i = NumSubMtls() - 1; i >= n; --i) {
            if (m_subs[i])
                DeleteReference(i);
        }
        // Slots added by growing start as null.
        m_subs.resize(n, nullptr);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    }

    // The first sub-material speaks for the material's colours.
    Color GetAmbient(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetAmbient(0, b) : Mtl::GetAmbient(s, b); }
    // The index goes through Pick, so it wraps round the table and 0 means the first slot. The
    // sub-material itself is asked with index 0; an empty slot or table falls back to the base
    // class.
    Color GetDiffuse(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetDiffuse(0, b) : Mtl::GetDiffuse(s, b); }
    Color GetSpecular(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetSpecular(0, b) : Mtl::GetSpecular(s, b); }
    float GetShininess(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetShininess(0, b) : 0.0f; }
    float GetXParency(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetXParency(0, b) : 0.0f; }
    ULONG Requirements(int s) override
    {
        // A non-negative number asks about one sub-material; a negative one gathers the flags of
        // all of them. Either way the sub-material gets -1, so a nested multi-material answers for
        // its whole table.
        if (s >= 0)
            return Pick(s) ? Pick(s)->Requirements(-1) : 0;
        ULONG all = 0;
        for (Mtl* m : m_subs) {
            if (m)
                all |= m->Requirements(-1);
        }
        return all;
    }

    // Shades with the sub-material of the face's material id (wrapping
    // round the table); no sub-material gives black.
    void Shade(ShadeContext& sc) override
    {
        if (Mtl* m = Pick(sc.mtlNum)) {
            // The context goes on unchanged, so a nested multi-material picks again with the same
            // material id and its own table size.
            m->Shade(sc);
            return;
        }
        sc.out.c = Color(0.0f, 0.0f, 0.0f);
        sc.out.t = Color(0.0f, 0.0f, 0.0f);
    }
    void Update(TimeValue t, Interval& valid) override
    {
        // Every sub-material narrows the same interval, so the result holds only while all of them
        // stay unchanged. An empty table leaves it as it was.
        for (Mtl* m : m_subs) {
            if (m)
                m->Update(t, valid);
        }
    }
    void Reset() override { SetNumSubMtls(0); }
    Interval Validity(TimeValue t) override
    {
        Interval valid = FOREVER;
        Update(t, valid);
        return valid;
    }

    int Save(ISave* isave) override
    {
        if (SaveBase(isave) != IO_OK)
            return IO_ERROR;
        orvane::ByteWriter w;
        w.U32(static_cast<DWORD>(NumSubMtls()));
        return WriteBytesChunk(isave, kMultiCountChunk, w);
    }
    // Sizes the table; the loader then sets each slot.
    int Load(ILoad* iload) override
    {
        BaseFields base;
        bool hasBase = false;
        // Starts at the present size, so a file without the count chunk leaves the table as it is.
        DWORD count = static_cast<DWORD>(NumSubMtls());
        IOResult result = orvane::ReadEachChunk(iload, [&](USHORT id, const std::vector<BYTE>& body) {
            if (id == kBaseChunk)
                return hasBase = ParseBase(body, &base);
            if (id != kMultiCountChunk)
                return true;
            orvane::ByteReader r(body);
            count = r.U32();
            // A count above the limit fails the load before the table is resized.
            return r.ok() && count <= kMaxSubMtls;
        });
        if (result != IO_OK)
            return result;
        if (hasBase)
            ApplyBase(base);
        SetNumSubMtls(static_cast<int>(count));
        NoteLoaded();
        return IO_OK;
    }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* m = new MultiMtl;
        m->SetName(GetName());
        // Sizes the copy first, since ReplaceReference needs the slots to exist; empty slots stay
        // null in the copy.
        m->SetNumSubMtls(NumSubMtls());
        for (int i = 0; i < NumSubMtls(); ++i) {
            if (m_subs[i])
                m->ReplaceReference(i, remap.CloneRef(m_subs[i]));
        }
        return m;
    }

  private:
    bool ValidSub(int i) const { return i >= 0 && i < static_cast<int>(m_subs.size()); }
    Mtl* Pick(int mtlNum)
    {
        int n = NumSubMtls();
        // An empty table has to be caught before the remainder below, which would divide by zero.
        if (n == 0)
            return nullptr;
        // C++ keeps the sign of the left operand in a remainder, hence the correction. With three
        // slots, id 4 gives slot 1, and id -1 gives -1, which becomes slot 2.
        int i = mtlNum % n;
        return m_subs[i < 0 ? i + n : i];
    }

    std::vector<Mtl*> m_subs;
};

// ---- the bitmap map ----

// Chunk of the bitmap map's file name: u32 length, the bytes.
const USHORT kMapNameChunk = 0x5200;

// The map's image belongs to the bitmap library; without an image loaded
// the map answers its mid-grey placeholder.
class BitmapTex : public BitmapTexBase {
  public:
    Class_ID ClassID() override { return bitmapTexClassID; }
    void GetClassName(CStr& name) override { name = "Bitmap"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    void SetMapName(const char* name) override
    {
        // A null name is stored as the empty string, so the code below can rely on m_file.data()
        // for saving and listing.
        m_file = name ? name : "";
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    const char* GetMapName() override { return m_file.data(); }
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags) override
    {
        // A map without a file name reports none; the base class is asked in either case.
        if (m_file.Length() > 0)
            callback.RecordName(m_file.data());
        BitmapTexBase::EnumAuxFiles(callback, flags);
    }
    BOOL SupportTexDisplay() override { return TRUE; }
    void ActivateTexDisplay(BOOL on) override { m_displayed = on != FALSE; }
    bool IsDisplayed() const { return m_displayed; }

    AColor EvalColor(ShadeContext&) override { return AColor(0.5f, 0.5f, 0.5f, 1.0f); }
    // The colour does not depend on time, so the interval is left as it is and Validity answers
    // FOREVER.
    void Update(TimeValue, Interval&) override {}
    void Reset() override { SetMapName(""); }
    Interval Validity(TimeValue) override { return FOREVER; }

    int Save(ISave* isave) override
    {
        if (SaveBase(isave) != IO_OK)
            return IO_ERROR;
        orvane::ByteWriter w;
        w.Text(m_file.data());
        return WriteBytesChunk(isave, kMapNameChunk, w);
    }
    int Load(ILoad* iload) override
    {
        BaseFields base;
        bool hasBase = false;
        // Holds the present name until all chunks have been read; an error on the way leaves
        // m_file unchanged.
        CStr file = m_file;
        IOResult result = orvane::ReadEachChunk(iload, [&](USHORT id, const std::vector<BYTE>& body) {
            if (id == kBaseChunk)
                return hasBase = ParseBase(body, &base);
            if (id != kMapNameChunk)
                return true;
            orvane::ByteReader r(body);
            file = r.Text();
            return r.ok();
        });
        if (result != IO_OK)
            return result;
        if (hasBase)
            ApplyBase(base);
        // Assigned directly, without SetMapName, so loading sends no change message.
        m_file = file;
        NoteLoaded();
        return IO_OK;
    }
    RefTargetHandle Clone(RemapDir&) override
    {
        auto* m = new BitmapTex;
        m->SetName(GetName());
        m->m_file = m_file;
        return m;
    }

  private:
    CStr m_file;
    // Lasts only as long as the object: Save and Clone leave it out.
    bool m_displayed = false;
};

// The descriptors are static objects because AppendMaterialClasses passes on their addresses,
// which must stay valid for as long as the list is used.
orvane::SimpleDesc<StdMtl> g_stdMtlDesc(MATERIAL_CLASS_ID, stdMtlClassID, "Standard", "", true);
orvane::SimpleDesc<MultiMtl> g_multiMtlDesc(MATERIAL_CLASS_ID, multiMtlClassID, "Multi/Sub-Object", "", true);
orvane::SimpleDesc<BitmapTex> g_bitmapTexDesc(TEXMAP_CLASS_ID, bitmapTexClassID, "Bitmap", "2D maps", true);
orvane::SimpleDesc<MtlBaseLib> g_mtlBaseLibDesc(REF_TARGET_CLASS_ID, Class_ID(MTLBASELIB_CLASS_A, 0), "MtlBaseLib", "",
                                                false);
orvane::SimpleDesc<MtlLib> g_mtlLibDesc(REF_TARGET_CLASS_ID, Class_ID(MTLLIB_CLASS_A, 0), "MtlLib", "", false);

} // namespace

Mtl* NewDefaultStdMat()
{
    return new StdMtl;
}

Texmap* NewDefaultBitmapTex()
{
    return new BitmapTex;
}

Mtl* NewDefaultMultiMtl(int count)
{
    auto* m = new MultiMtl;
    // A count outside 0 to 1000 is refused by SetNumSubMtls, and the caller then gets a material
    // with an empty table.
    m->SetNumSubMtls(count);
    return m;
}

namespace orvane {

// Adds to the list without clearing it. The pointers refer to the static descriptors above, so the
// list's owner must not delete them.
void AppendMaterialClasses(std::vector<ClassDesc*>& list)
{
    for (ClassDesc* cd : std::initializer_list<ClassDesc*>{&g_stdMtlDesc, &g_multiMtlDesc, &g_bitmapTexDesc,
                                                           &g_mtlBaseLibDesc, &g_mtlLibDesc})
        list.push_back(cd);
}

} // namespace orvane
