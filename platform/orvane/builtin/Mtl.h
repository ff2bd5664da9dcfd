// Materials and maps.  MtlBase holds what both share (name, flags, the
// viewport-display count, sub-maps); Mtl adds sub-materials and shading
// colours, Texmap the evaluation of a map at a shading point.
#pragma once

#include <orvane/Reference.h>
#include <orvane/SceneFile.h>
#include <orvane/builtin/Shade.h>

#include <tessal/Quat.h>

#include <vector>

class ParamDlg;
class MtlParamHost;
// The host a material's parameter pages are shown through (the material
// editor implements it).
using IMtlParams = MtlParamHost;
class Mtl;

// Bits of MtlBase's material-flags word (stored with the material).
const ULONG MTL_BEING_EDITED = 0x2;
const ULONG MTL_TEX_DISPLAY_ENABLED = 0x8;
const ULONG MTL_BACKGROUND = 0x100;
const ULONG MTL_BACKLIGHT = 0x200;
const ULONG MTL_SAMPLE_OBJECT_MASK = 0x1C00;
const ULONG MTL_SAMPLE_OBJECT_SHIFT = 10;
const ULONG MTL_UV_TILING_MASK = 0xE000;
const ULONG MTL_UV_TILING_SHIFT = 13;
const ULONG MTL_OPTION_A = 0x10000;
const ULONG MTL_SUB_DISPLAY_ENABLED = 0x100000;
const ULONG MTL_HW_DISPLAY_QUERY = 0x800000;
const ULONG MTL_PICK_MARK = 0x80000000;

// Bits of Requirements.
const ULONG MTLREQ_2SIDE = 0x1;
const ULONG MTLREQ_WIRE = 0x2;
const ULONG MTLREQ_FACEMAP = 0x1000000;

// The slot type a map is initialised for (RecursInitSlotType).
const int MAPSLOT_TEXTURE = 0;
const int MAPSLOT_ENVIRON = 3;

// A material's or map's parameter page in the material editor.
class ORVANE_API ParamDlg {
  public:
    virtual Class_ID ClassID() = 0;
    virtual void SetThing(ReferenceTarget* m) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue t) = 0;
    virtual void ReloadDialog() = 0;
    virtual void DeleteThis() = 0;
    virtual void ActivateDlg(BOOL onOff) = 0;

  protected:
    ~ParamDlg() = default;
};

// A postage stamp: a small 24-bit image of the material (size 0 = 32x32,
// 1 = 88x88), rows of blue-green-red bytes, each row padded to 4 bytes.
class ORVANE_API PStamp {
  public:
    explicit PStamp(int size);
    int Size() const { return m_size; }
    int Width() const;
    int Height() const { return Width(); }
    // Bytes of the image: Height() rows of RowBytes().
    int RowBytes() const { return (Width() * 3 + 3) & ~3; }
    std::vector<BYTE>& Image() { return m_image; }
    void DeleteThis() { delete this; }

  private:
    int m_size;
    std::vector<BYTE> m_image;
};

const int PSTAMP_SMALL = 0;
const int PSTAMP_LARGE = 1;

class ORVANE_API MtlBase : public ReferenceTarget {
  public:
    MtlBase();
    ~MtlBase() override;

    const CStr& GetName() const { return m_name; }
    void SetName(const char* name);

    void SetMtlFlag(ULONG mask, BOOL on = TRUE);
    void ClearMtlFlag(ULONG mask) { m_mtlFlags &= ~mask; }
    BOOL TestMtlFlag(ULONG mask) const { return (m_mtlFlags & mask) != 0 ? TRUE : FALSE; }
    ULONG GetMtlFlags() const { return m_mtlFlags; }

    // Viewport display: how many users show this map in the viewports.
    void IncrActive() { ++m_activeCount; }
    void DecrActive();
    int Active() const { return m_activeCount; }
    virtual BOOL SupportTexDisplay() { return FALSE; }
    virtual void ActivateTexDisplay(BOOL) {}

    // Sub-maps (also reached as the sub-map interface).
    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int) { return nullptr; }
    virtual void SetSubTexmap(int, Texmap*) {}
    virtual CStr GetSubTexmapSlotName(int) { return CStr(); }
    CStr GetSubTexmapTVName(int i) { return GetSubTexmapSlotName(i); }

    virtual ULONG Requirements(int) { return 0; }
    virtual void Update(TimeValue t, Interval& valid) = 0;
    virtual void Reset() = 0;
    virtual Interval Validity(TimeValue t) = 0;
    virtual ParamDlg* CreateParamDlg(HWND, IMtlParams*) { return nullptr; }
    virtual int LoadMapFiles(TimeValue) { return 1; }

    // Effects channel (G-buffer id).
    int GetGBufID() const { return m_gbufId; }
    void SetGBufID(int id) { m_gbufId = id; }

    // The sample rotation the material editor keeps with the material.
    Quat GetSampleRotation() const { return m_sampleRotation; }
    void SetSampleRotation(const Quat& q) { m_sampleRotation = q; }

    // Postage stamps owned by the material; one per size.
    PStamp* GetPStamp(int size);
    PStamp* CreatePStamp(int size);
    void DiscardPStamp(int size);

    // Save/Load of the base part (name, flags, effects channel); classes
    // call them from their own Save/Load.  A load parses every chunk
    // before it applies any, so a damaged object keeps what it had.
    struct BaseFields {
        ULONG flags = 0;
        int gbufId = 0;
        CStr name;
    };
    IOResult SaveBase(ISave* isave);
    static bool ParseBase(const std::vector<BYTE>& body, BaseFields* out);
    void ApplyBase(const BaseFields& fields);
    static const USHORT kBaseChunk = 0x4000;

  protected:
    // Puts a material just loaded into the libraries set with
    // SetLoadingMtlBaseLib / SetLoadingMtlLib.
    void NoteLoaded();

  private:
    CStr m_name;
    ULONG m_mtlFlags = 0;
    int m_activeCount = 0;
    int m_gbufId = 0;
    Quat m_sampleRotation;
    PStamp* m_stamps[2] = {nullptr, nullptr};
};

class ORVANE_API Mtl : public MtlBase {
  public:
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }

    virtual int NumSubMtls() { return 0; }
    virtual Mtl* GetSubMtl(int) { return nullptr; }
    virtual void SetSubMtl(int, Mtl*) {}
    virtual CStr GetSubMtlSlotName(int) { return CStr(); }
    CStr GetSubMtlTVName(int i) { return GetSubMtlSlotName(i); }
    virtual BOOL IsMultiMtl() { return FALSE; }
    // The sub-material shown in the viewports; negative for none.
    virtual int VPDisplaySubMtl() { return -1; }
    virtual BOOL SuppressKeepOldMtlQuestion() { return FALSE; }

    // The map shown in the viewports (not a reference).
    Texmap* GetActiveTexmap() const { return m_activeTexmap; }
    void SetActiveTexmap(Texmap* map) { m_activeTexmap = map; }

    virtual Color GetAmbient(int = 0, BOOL = FALSE) { return Color(0.0f, 0.0f, 0.0f); }
    virtual Color GetDiffuse(int = 0, BOOL = FALSE) { return Color(0.0f, 0.0f, 0.0f); }
    virtual Color GetSpecular(int = 0, BOOL = FALSE) { return Color(0.0f, 0.0f, 0.0f); }
    virtual float GetShininess(int = 0, BOOL = FALSE) { return 0.0f; }
    virtual float GetShinStr(int = 0, BOOL = FALSE) { return 0.0f; }
    virtual float GetSelfIllum(int = 0, BOOL = FALSE) { return 0.0f; }
    virtual float GetXParency(int = 0, BOOL = FALSE) { return 0.0f; }
    virtual void SetAmbient(Color, TimeValue) {}
    virtual void SetDiffuse(Color, TimeValue) {}
    virtual void SetSpecular(Color, TimeValue) {}
    virtual void SetShininess(float, TimeValue) {}
    virtual void Shade(ShadeContext& sc) = 0;

  private:
    Texmap* m_activeTexmap = nullptr;
};

class ORVANE_API Texmap : public MtlBase {
  public:
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }

    virtual AColor EvalColor(ShadeContext& sc) = 0;
    virtual float EvalMono(ShadeContext& sc);
    virtual Point3 EvalNormalPerturb(ShadeContext&) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void GetUVTransform(Matrix3& uvtrans) { uvtrans.IdentityMatrix(); }
    // Initialises the map and its sub-maps for a slot type (MAPSLOT_...).
    virtual void RecursInitSlotType(int type);
    virtual int MapSlotType() { return m_slotType; }
    // Coordinate source: 0 explicit mapping channel, 1 object XYZ, 2 world XYZ.
    virtual int GetUVWSource() { return 0; }
    virtual int GetMapChannel() { return 1; }

  private:
    int m_slotType = MAPSLOT_TEXTURE;
};

// Turns off viewport display of every map below `mtl`.
ORVANE_API void DeactivateMapsInTree(MtlBase* mtl);

// The standard material: colours, shininess and twelve map slots.
const int STD_MAP_AMBIENT = 0;
const int STD_MAP_DIFFUSE = 1;
const int STD_MAP_SPECULAR = 2;
const int STD_MAP_SHININESS = 3;
const int STD_MAP_SHINSTR = 4;
const int STD_MAP_SELFILLUM = 5;
const int STD_MAP_OPACITY = 6;
const int STD_MAP_FILTER = 7;
const int STD_MAP_BUMP = 8;
const int STD_MAP_REFLECT = 9;
const int STD_MAP_REFRACT = 10;
const int STD_MAP_DISPLACE = 11;
const int STD_NUM_MAPS = 12;

const Class_ID stdMtlClassID(STDMTL_CLASS_A, 0);
const Class_ID multiMtlClassID(MULTIMTL_CLASS_A, 0);
const Class_ID bitmapTexClassID(BITMAPTEX_CLASS_A, 0);

// Material with diffuse map 1 shown in the viewports (flag
// MTL_TEX_DISPLAY_ENABLED) when it has one.
ORVANE_API Mtl* NewDefaultStdMat();
// A bitmap map; SetMapName names its file.
ORVANE_API Texmap* NewDefaultBitmapTex();
// A multi-material with `count` empty sub-materials.
ORVANE_API Mtl* NewDefaultMultiMtl(int count = 0);

// The map-file part of the bitmap map.
class ORVANE_API BitmapTexBase : public Texmap {
  public:
    virtual void SetMapName(const char* name) = 0;
    virtual const char* GetMapName() = 0;
};

// The sub-material count part of the multi-material.
class ORVANE_API MultiMtlBase : public Mtl {
  public:
    virtual void SetNumSubMtls(int n) = 0;
};
