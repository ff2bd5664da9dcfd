// The built-in material and map classes: the standard material, the
// multi-material and the bitmap map.
#include <orvane/Hold.h>
#include <orvane/RefKind.h>
#include <orvane/builtin/MtlLib.h>

#include "../intern/CoreAssert.h"
#include "intern/FolderClasses.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"
#include "../intern/SimpleDesc.h"

#include <algorithm>

namespace {

// ---- the standard material ----

struct StdParams {
    Color ambient = Color(0.588f, 0.588f, 0.588f);
    Color diffuse = Color(0.588f, 0.588f, 0.588f);
    Color specular = Color(0.9f, 0.9f, 0.9f);
    float shininess = 0.1f;
    float shinStrength = 0.0f;
    float selfIllum = 0.0f;
    float opacity = 1.0f;
};

// Chunk of the standard material's parameters: ambient, diffuse and
// specular (three f32 each, red, green, blue), then shininess, shine
// strength, self-illumination and opacity (f32 each).
const USHORT kStdParamsChunk = 0x5000;

class StdParamsRestore : public RestoreObj {
  public:
    explicit StdParamsRestore(StdParams* p) : m_params(p), m_undo(*p) {}
    void Restore(int isUndo) override
    {
        if (isUndo)
            m_redo = *m_params;
        *m_params = m_undo;
    }
    void Redo() override { *m_params = m_redo; }

  private:
    StdParams* m_params;
    StdParams m_undo, m_redo;
};

void PutColor(orvane::ByteWriter& w, const Color& c)
{
    w.F32(c.r);
    w.F32(c.g);
    w.F32(c.b);
}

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

class StdMtl : public Mtl {
  public:
    Class_ID ClassID() override { return stdMtlClassID; }
    void GetClassName(CStr& name) override { name = "Standard"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    // Map slots are the references.
    int NumRefs() override { return STD_NUM_MAPS; }
    RefTargetHandle GetReference(int i) override { return ValidMap(i) ? m_maps[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override
    {
        if (ValidMap(i))
            StoreRefOfKind(m_maps[i], t);
    }
    int NumSubs() override { return STD_NUM_MAPS; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override { return GetSubTexmapSlotName(i); }
    int SubNumToRefNum(int i) override { return ValidMap(i) ? i : -1; }

    int NumSubTexmaps() override { return STD_NUM_MAPS; }
    Texmap* GetSubTexmap(int i) override { return ValidMap(i) ? m_maps[i] : nullptr; }
    void SetSubTexmap(int i, Texmap* map) override
    {
        if (ORV_CHECK(ValidMap(i)))
            ReplaceReference(i, map);
    }
    CStr GetSubTexmapSlotName(int i) override
    {
        static const char* const names[STD_NUM_MAPS] = {
            "Ambient", "Diffuse",      "Specular", "Shininess",  "Shininess Strength", "Self-Illumination",
            "Opacity", "Filter Color", "Bump",     "Reflection", "Refraction",         "Displacement"};
        return ValidMap(i) ? CStr(names[i]) : CStr();
    }
    BOOL SupportTexDisplay() override { return TRUE; }

    ULONG Requirements(int) override { return 0; }
    Color GetAmbient(int, BOOL) override { return m_p.ambient; }
    Color GetDiffuse(int, BOOL) override { return m_p.diffuse; }
    Color GetSpecular(int, BOOL) override { return m_p.specular; }
    float GetShininess(int, BOOL) override { return m_p.shininess; }
    float GetShinStr(int, BOOL) override { return m_p.shinStrength; }
    float GetSelfIllum(int, BOOL) override { return m_p.selfIllum; }
    float GetXParency(int, BOOL) override { return 1.0f - m_p.opacity; }
    void SetAmbient(Color c, TimeValue) override
    {
        Change([&] { m_p.ambient = c; });
    }
    void SetDiffuse(Color c, TimeValue) override
    {
        Change([&] { m_p.diffuse = c; });
    }
    void SetSpecular(Color c, TimeValue) override
    {
        Change([&] { m_p.specular = c; });
    }
    void SetShininess(float v, TimeValue) override
    {
        Change([&] { m_p.shininess = Clamp01(v); });
    }
    void SetOpacity(float v)
    {
        Change([&] { m_p.opacity = Clamp01(v); });
    }

    // Lambert shading of the diffuse colour (or map) under the context's
    // lights plus its ambient light, lifted by self-illumination.
    void Shade(ShadeContext& sc) override
    {
        Color diffuse = m_p.diffuse;
        if (Texmap* map = m_maps[STD_MAP_DIFFUSE]) {
            AColor c = map->EvalColor(sc);
            diffuse = Color(c.r, c.g, c.b);
        }
        Color lit = Mul(sc.ambientLight, m_p.ambient);
        for (int i = 0; i < sc.nLights; ++i) {
            LightDesc* light = sc.Light(i);
            Color lc;
            Point3 dir, n = sc.Normal();
            float dotNL = 0.0f, diffCoef = 0.0f;
            if (light && light->Illuminate(sc, n, lc, dir, dotNL, diffCoef) && light->affectDiffuse)
                lit = lit + lc * std::max(0.0f, diffCoef);
        }
        float self = m_p.selfIllum;
        sc.out.c = Mul(diffuse, Color(Clamp01(lit.r + self), Clamp01(lit.g + self), Clamp01(lit.b + self)));
        float transparency = 1.0f - m_p.opacity;
        sc.out.t = Color(transparency, transparency, transparency);
    }

    void Update(TimeValue t, Interval& valid) override
    {
        for (Texmap* map : m_maps) {
            if (map)
                map->Update(t, valid);
        }
    }
    void Reset() override
    {
        Change([&] { m_p = StdParams(); });
        for (int i = 0; i < STD_NUM_MAPS; ++i) {
            if (m_maps[i])
                DeleteReference(i);
        }
    }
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
        PutColor(w, m_p.ambient);
        PutColor(w, m_p.diffuse);
        PutColor(w, m_p.specular);
        w.F32(m_p.shininess);
        w.F32(m_p.shinStrength);
        w.F32(m_p.selfIllum);
        w.F32(m_p.opacity);
        return WriteBytesChunk(isave, kStdParamsChunk, w);
    }
    int Load(ILoad* iload) override
    {
        BaseFields base;
        bool hasBase = false;
        StdParams params = m_p;
        IOResult result = orvane::ReadEachChunk(iload, [&](USHORT id, const std::vector<BYTE>& body) {
            if (id == kBaseChunk)
                return hasBase = ParseBase(body, &base);
            if (id == kStdParamsChunk)
                return ParseParams(body, &params);
            return true;
        });
        if (result != IO_OK)
            return result;
        if (hasBase)
            ApplyBase(base);
        m_p = params;
        NoteLoaded();
        return IO_OK;
    }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* m = new StdMtl;
        m->SetName(GetName());
        m->m_p = m_p;
        for (int i = 0; i < STD_NUM_MAPS; ++i) {
            if (m_maps[i])
                m->ReplaceReference(i, remap.CloneRef(m_maps[i]));
        }
        return m;
    }

  private:
    static bool ValidMap(int i) { return i >= 0 && i < STD_NUM_MAPS; }

    template <typename F> void Change(F change)
    {
        if (theHold.Holding())
            theHold.Put(new StdParamsRestore(&m_p));
        change();
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    static bool ParseParams(const std::vector<BYTE>& body, StdParams* p)
    {
        orvane::ByteReader r(body);
        p->ambient = GetColor(r);
        p->diffuse = GetColor(r);
        p->specular = GetColor(r);
        p->shininess = r.F32();
        p->shinStrength = r.F32();
        p->selfIllum = r.F32();
        p->opacity = r.F32();
        return r.ok();
    }

    StdParams m_p;
    Texmap* m_maps[STD_NUM_MAPS] = {};
};

// ---- the multi-material ----

// Chunk of the multi-material's sub-material count: u32.
const USHORT kMultiCountChunk = 0x5100;
// More sub-materials than this in a file is damage.
const DWORD kMaxSubMtls = 1000;

class MultiMtl : public MultiMtlBase {
  public:
    Class_ID ClassID() override { return multiMtlClassID; }
    void GetClassName(CStr& name) override { name = "Multi/Sub-Object"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    int NumRefs() override { return NumSubMtls(); }
    RefTargetHandle GetReference(int i) override { return GetSubMtl(i); }
    void SetReference(int i, RefTargetHandle t) override
    {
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
        for (int i = NumSubMtls() - 1; i >= n; --i) {
            if (m_subs[i])
                DeleteReference(i);
        }
        m_subs.resize(n, nullptr);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    }

    // The first sub-material speaks for the material's colours.
    Color GetAmbient(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetAmbient(0, b) : Mtl::GetAmbient(s, b); }
    Color GetDiffuse(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetDiffuse(0, b) : Mtl::GetDiffuse(s, b); }
    Color GetSpecular(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetSpecular(0, b) : Mtl::GetSpecular(s, b); }
    float GetShininess(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetShininess(0, b) : 0.0f; }
    float GetXParency(int s, BOOL b) override { return Pick(s) ? Pick(s)->GetXParency(0, b) : 0.0f; }
    ULONG Requirements(int s) override
    {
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
            m->Shade(sc);
            return;
        }
        sc.out.c = Color(0.0f, 0.0f, 0.0f);
        sc.out.t = Color(0.0f, 0.0f, 0.0f);
    }
    void Update(TimeValue t, Interval& valid) override
    {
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
        DWORD count = static_cast<DWORD>(NumSubMtls());
        IOResult result = orvane::ReadEachChunk(iload, [&](USHORT id, const std::vector<BYTE>& body) {
            if (id == kBaseChunk)
                return hasBase = ParseBase(body, &base);
            if (id != kMultiCountChunk)
                return true;
            orvane::ByteReader r(body);
            count = r.U32();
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
        if (n == 0)
            return nullptr;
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
        m_file = name ? name : "";
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    const char* GetMapName() override { return m_file.data(); }
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags) override
    {
        if (m_file.Length() > 0)
            callback.RecordName(m_file.data());
        BitmapTexBase::EnumAuxFiles(callback, flags);
    }
    BOOL SupportTexDisplay() override { return TRUE; }
    void ActivateTexDisplay(BOOL on) override { m_displayed = on != FALSE; }
    bool IsDisplayed() const { return m_displayed; }

    AColor EvalColor(ShadeContext&) override { return AColor(0.5f, 0.5f, 0.5f, 1.0f); }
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
    bool m_displayed = false;
};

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
    m->SetNumSubMtls(count);
    return m;
}

namespace orvane {

void AppendMaterialClasses(std::vector<ClassDesc*>& list)
{
    for (ClassDesc* cd : std::initializer_list<ClassDesc*>{&g_stdMtlDesc, &g_multiMtlDesc, &g_bitmapTexDesc,
                                                           &g_mtlBaseLibDesc, &g_mtlLibDesc})
        list.push_back(cd);
}

} // namespace orvane
