/*
 * Supplies a material, two maps and a custom attribute, with class descriptors for the first three
 * and exported functions that tests call by name. Parameter dialogs made for the material and for
 * the attribute raise one shared counter, but only the material's can have a page, since the
 * attribute passes no host. The display map draws its bitmap when first asked and keeps it until
 * the map is destroyed.
 */
#include "TestMaterial.h"

#include "TestClasses.h"
#include "TestEditPages.h"

#include <orvane/ClassDesc.h>
#include <orvane/CustAttrib.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/services/MtlParamHost.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <vector>

namespace {

// Raised in TestParamDlg's constructor and lowered nowhere, so it counts dialogs made, not dialogs
// open.
int s_dialogsCreated = 0;

// A parameter dialog that remembers what it shows and, given a host, shows
// one page there while it lives.
class TestParamDlg final : public ParamDlg {
  public:
    TestParamDlg(ReferenceTarget* thing, IMtlParams* host) : m_thing(thing), m_host(host)
    {
        ++s_dialogsCreated;
        if (m_host)
            m_page = m_host->AddRollupPage(TestEditRecord::ThisModule(), MAKEINTRESOURCEA(kTestMaterialPage),
                                           TestEditRecord::PageProc, "Test Material", 0, 0, ROLLUP_CAT_STANDARD);
    }
    Class_ID ClassID() override { return TEST_MATERIAL_CLASS; }
    void SetThing(ReferenceTarget* m) override { m_thing = m; }
    ReferenceTarget* GetThing() override { return m_thing; }
    void SetTime(TimeValue) override {}
    void ReloadDialog() override {}
    void DeleteThis() override
    {
        // A dialog without a host, or whose page could not be made, has nothing to remove.
        if (m_host && m_page)
            m_host->DeleteRollupPage(m_page);
        delete this;
    }
    void ActivateDlg(BOOL) override {}

  private:
    ReferenceTarget* m_thing;
    // Not owned. It must outlive the dialog, because DeleteThis calls it.
    IMtlParams* m_host;
    HWND m_page = nullptr;
};

// Offers three sub-maps of its own, which the editor counts after its
// material's.
class TestAttribute : public CustAttrib, public ISubMap {
  public:
    static constexpr int kMaps = 3;

    const char* GetName() override { return "Test Attribute"; }
    void* CreateParamDlg(HWND, void*) override { return static_cast<ParamDlg*>(new TestParamDlg(this, nullptr)); }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new TestAttribute;
        // Each filled slot is cloned through remap and an empty one stays empty. Setting them with
        // ReplaceReference keeps the copy's slots under the reference system.
        for (int i = 0; i < kMaps; ++i)
            copy->ReplaceReference(i, m_maps[i] ? remap.CloneRef(m_maps[i]) : nullptr);
        return copy;
    }
    void* GetInterface(ULONG id) override
    {
        // ISubMap is a second base at its own address, so the cast has to come before the
        // conversion to void*.
        return id == I_SUBMAP ? static_cast<ISubMap*>(this) : CustAttrib::GetInterface(id);
    }

    int NumRefs() override { return kMaps; }
    RefTargetHandle GetReference(int i) override { return Valid(i) ? m_maps[i] : nullptr; }
    void SetReference(int i, RefTargetHandle target) override
    {
        // The cast is unchecked, so the target must be a Texmap or null. This only stores the
        // pointer; code that changes a map calls ReplaceReference instead, as SetSubTexmap does.
        if (Valid(i))
            m_maps[i] = static_cast<Texmap*>(target);
    }

    int NumSubTexmaps() override { return kMaps; }
    Texmap* GetSubTexmap(int i) override { return Valid(i) ? m_maps[i] : nullptr; }
    void SetSubTexmap(int i, Texmap* map) override
    {
        if (Valid(i))
            ReplaceReference(i, map);
    }
    const char* GetSubTexmapSlotName(int i) override
    {
        static const char* const names[kMaps] = {"Attribute Map 1", "Attribute Map 2", "Attribute Map 3"};
        // A bad index gives an empty string rather than null, so the result can be used as text.
        return Valid(i) ? names[i] : "";
    }
    const char* GetSubTexmapTVName(int i) override { return GetSubTexmapSlotName(i); }
    const char* GetSubTexmapScriptName(int i) override { return GetSubTexmapSlotName(i); }

  private:
    // References and sub-maps share the same numbering, so one check serves both: 0 to 2 pass, -1
    // and 3 do not.
    static bool Valid(int i) { return i >= 0 && i < kMaps; }

    Texmap* m_maps[kMaps] = {};
};

// Shades nothing and stays valid forever; what it offers the editor is its dialog.
class TestMaterial : public Mtl {
  public:
    Class_ID ClassID() override { return TEST_MATERIAL_CLASS; }
    void GetClassName(CStr& name) override { name = "Test Material"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void Update(TimeValue, Interval& valid) override { valid = FOREVER; }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams* host) override { return new TestParamDlg(this, host); }
    void Shade(ShadeContext&) override {}
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new TestMaterial;
        copy->SetName(GetName());
        BaseClone(this, copy, remap);
        return copy;
    }
};

class TestMaterialDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // A void* carries no type, so the object is handed over as a ReferenceTarget*, as the map
    // descriptors below do too.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestMaterial); }
    const char* ClassName() override { return "Test Material"; }
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return TEST_MATERIAL_CLASS; }
    const char* Category() override { return "Test Materials"; }
};

TestMaterialDesc s_desc;

class TestUVMap : public Texmap {
  public:
    Class_ID ClassID() override { return TEST_UV_MAP_CLASS; }
    void GetClassName(CStr& name) override { name = "Test UV Map"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void Update(TimeValue, Interval& valid) override { valid = FOREVER; }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    AColor EvalColor(ShadeContext& sc) override
    {
        const Point3 uvw = sc.UVW();
        // The third coordinate is dropped and nothing is clamped: u 0.25 and v 0.5 give (0.25,
        // 0.5, 0, 1).
        return AColor(uvw.x, uvw.y, 0.0f, 1.0f);
    }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new TestUVMap;
        copy->SetName(GetName());
        BaseClone(this, copy, remap);
        return copy;
    }
};

class TestUVMapDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestUVMap); }
    const char* ClassName() override { return "Test UV Map"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return TEST_UV_MAP_CLASS; }
    const char* Category() override { return "Test Maps"; }
};

TestUVMapDesc s_uvMapDesc;

class TestDisplayMap : public Texmap {
  public:
    ~TestDisplayMap() override
    {
        // The map owns its bitmap, which is null if Picture was not called or could not make one.
        if (m_bitmap)
            m_bitmap->DeleteThis();
    }
    Class_ID ClassID() override { return TEST_DISPLAY_MAP_CLASS; }
    void GetClassName(CStr& name) override { name = "Test Display Map"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void Update(TimeValue, Interval& valid) override { valid = FOREVER; }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    AColor EvalColor(ShadeContext& sc) override
    {
        const Point3 uvw = sc.UVW();
        return AColor(uvw.x, uvw.y, 0.0f, 1.0f);
    }
    BOOL SupportTexDisplay() override { return TRUE; }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        // The picture is not copied. The new map draws its own on first use, so two maps do not
        // free the same bitmap.
        auto* copy = new TestDisplayMap;
        copy->SetName(GetName());
        BaseClone(this, copy, remap);
        return copy;
    }
    // Made on first use: the bitmap manager is the program's.
    Bitmap* Picture()
    {
        // Covers two cases: a bitmap already made is returned again, and without a manager the
        // result is null. A later call then tries afresh.
        if (m_bitmap || !TheManager)
            return m_bitmap;
        BitmapInfo info;
        info.SetWidth(kTestDisplayMapWidth);
        info.SetHeight(kTestDisplayMapHeight);
        info.SetType(kBitmapTypeRGBA64);
        info.SetFlags(kBitmapFlagAlpha);
        m_bitmap = TheManager->Create(&info);
        if (!m_bitmap)
            return nullptr;
        // One row buffer is refilled for each y and written out before the next.
        std::vector<BMM_Color_64> row(kTestDisplayMapWidth);
        for (int y = 0; y < kTestDisplayMapHeight; ++y) {
            // Dividing by the size less one makes the last pixel reach full value: x 0 gives 0, x
            // 150 gives 32877 and x 299 gives 65535. The multiplication comes first because x /
            // 299 alone would be 0 in all but the last column. The largest product, 299 * 65535,
            // still fits an int.
            for (int x = 0; x < kTestDisplayMapWidth; ++x)
                row[static_cast<size_t>(x)] = {static_cast<WORD>(x * 65535 / (kTestDisplayMapWidth - 1)),
                                               static_cast<WORD>(y * 65535 / (kTestDisplayMapHeight - 1)), 0, 0xFFFF};
            m_bitmap->PutPixels(0, y, kTestDisplayMapWidth, row.data());
        }
        return m_bitmap;
    }

  private:
    Bitmap* m_bitmap = nullptr;
};

class TestDisplayMapDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestDisplayMap); }
    const char* ClassName() override { return "Test Display Map"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return TEST_DISPLAY_MAP_CLASS; }
    const char* Category() override { return "Test Maps"; }
};

TestDisplayMapDesc s_displayMapDesc;

} // namespace

// Only the address is taken, so the class list in TestPlugins.cpp can call this while statics are
// still being set up. The descriptor is static and must not be deleted by the caller.
ClassDesc* GetTestMaterialDesc()
{
    return &s_desc;
}

ClassDesc* GetTestUVMapDesc()
{
    return &s_uvMapDesc;
}

ClassDesc* GetTestDisplayMapDesc()
{
    return &s_displayMapDesc;
}

extern "C" {

__declspec(dllexport) int __cdecl test_material_dialogs_created()
{
    return s_dialogsCreated;
}

__declspec(dllexport) Bitmap* __cdecl test_display_map_bitmap(ReferenceTarget* target)
{
    // The cast gives null for a null target as well as for another class.
    auto* map = dynamic_cast<TestDisplayMap*>(target);
    return map ? map->Picture() : nullptr;
}

__declspec(dllexport) int __cdecl test_material_add_attribute(ReferenceTarget* target)
{
    if (!target)
        return 0;
    // Each successful call appends one more attribute, so calling twice adds six sub-map slots in
    // all.
    return target->AllocCustAttribContainer()->AppendCustAttrib(new TestAttribute) ? 1 : 0;
}
}
