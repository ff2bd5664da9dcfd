// The editor tests' fixture: a class directory with the core's built-in
// classes (the standard material is the default slot material) and, when
// asked, the test plug-in library's "Test Material"; the editor reset to its
// default materials before each test and emptied after it.
#pragma once

#include <zirod/MtlEditor.h>
#include <zirod/SlotRender.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralFileServices.h>

#include <orvane/DllDir.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shade.h>
#include <quenta/ScriptHost.h>
#include <quenta/testing/NodeNamingHost.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ZirodTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads TestPlugins.dlo into the directory; the "Test Material" class
    // and its two exports.
    void LoadTestPlugins();
    Mtl* NewTestMaterial();
    int TestDialogsCreated();
    void AddTestAttribute(ReferenceTarget* target);

    // A plain hidden window that stands for the editor window.
    HWND OpenPlainEditorWindow();

    MtlEditor* m_editor = nullptr;
    DllDir m_dir;
    HWND m_window = nullptr;

  private:
    HMODULE m_plugins = nullptr;
};

// The application directories the editor asks for: 14 is `libraryDir`.
class FakeAppDirs : public NeutralAppShellServices {
  public:
    const char* GetAppDir(int id) override { return id == 14 ? libraryDir.c_str() : nullptr; }
    std::string libraryDir = "C:\\lumotest\\defaults";
};

// A material library file of `entries` standard materials named
// "Library <i>", with a file existence answer and a record of the calls.
class FakeLibraryFiles : public NeutralFileServices {
  public:
    BOOL DoesFileExist(const char* path) override;
    int LoadMatLibFile(const char* path, MtlLib* lib, int flags) override;
    void ShowMissingFilesDialog(const NameTab& names, HWND owner) override;

    int entries = 0;
    bool exists = true;
    bool loads = true;
    std::vector<std::string> asked;
    std::vector<std::string> loaded;
    int missingFileChecks = 0;
};

// A map coloured (u, v, 0, 1) at each shading point; `onRow` runs at the
// first pixel of each row of a flat render.  Lives where the test puts it.
class ZirodUVMap : public ZirodOwnedMtlBase<Texmap> {
  public:
    AColor EvalColor(ShadeContext& sc) override
    {
        const Point3 uvw = sc.UVW();
        if (onRow && sc.ScreenCoord().x == 0)
            onRow(sc.ScreenCoord().y);
        return AColor(uvw.x, uvw.y, 0.0f, 1.0f);
    }

    std::function<void(int row)> onRow;
};

// A map with one sub-map ("Sub Map"), which a test can nest.
class ZirodTestMap : public Texmap {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B001, 0); }
    void GetClassName(CStr& name) override { name = "Test Map"; }
    AColor EvalColor(ShadeContext&) override { return AColor(0.5f, 0.5f, 0.5f, 1.0f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_sub; }
    void SetReference(int, RefTargetHandle target) override { m_sub = static_cast<Texmap*>(target); }
    int NumSubTexmaps() override { return 1; }
    Texmap* GetSubTexmap(int) override { return m_sub; }
    void SetSubTexmap(int, Texmap* map) override { ReplaceReference(0, map); }
    CStr GetSubTexmapSlotName(int) override { return CStr("Sub Map"); }

  private:
    Texmap* m_sub = nullptr;
};

// A scene-wide object holding one target: the render environment's place
// in a test scene.  Lives where the test puts it.
class ZirodTestHolder : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_held; }
    void SetReference(int, RefTargetHandle target) override { m_held = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

  private:
    ReferenceTarget* m_held = nullptr;
};

// A map of the test's own that the viewports can show (or not), with
// sub-maps the test sets.
class ZirodDisplayMap : public ZirodOwnedMtlBase<Texmap> {
  public:
    explicit ZirodDisplayMap(const char* name, BOOL canDisplay = TRUE) : display(canDisplay) { SetName(name); }
    AColor EvalColor(ShadeContext&) override { return AColor(0.0f, 0.0f, 0.0f, 1.0f); }
    BOOL SupportTexDisplay() override { return display; }
    int NumSubTexmaps() override { return static_cast<int>(subMaps.size()); }
    Texmap* GetSubTexmap(int i) override { return subMaps[static_cast<size_t>(i)]; }

    BOOL display;
    std::vector<Texmap*> subMaps;
};

// A material tree of the test's own: sub-materials and sub-maps set
// directly, a multi-material when asked.
class ZirodTreeMtl : public ZirodOwnedMtlBase<Mtl> {
  public:
    explicit ZirodTreeMtl(const char* name, bool isMulti = false) : multi(isMulti) { SetName(name); }
    void Shade(ShadeContext&) override {}
    int NumSubMtls() override { return static_cast<int>(subMtls.size()); }
    Mtl* GetSubMtl(int i) override { return subMtls[static_cast<size_t>(i)]; }
    int NumSubTexmaps() override { return static_cast<int>(subMaps.size()); }
    Texmap* GetSubTexmap(int i) override { return subMaps[static_cast<size_t>(i)]; }
    BOOL IsMultiMtl() override { return multi ? TRUE : FALSE; }
    int VPDisplaySubMtl() override { return shownSub; }

    bool multi;
    int shownSub = -1;
    std::vector<Mtl*> subMtls;
    std::vector<Texmap*> subMaps;
};

// The script engine's adapter as far as the editor's script tests need it:
// nodes by their names, materials and maps by their place in `known`
// ("known[i]"), and the array "testMtls" (1-based) handing scripts the
// materials of `offered`.
// Installed while it lives.
class ZirodScriptHandles : public NodeNamingHost {
  public:
    ZirodScriptHandles();
    ~ZirodScriptHandles() override;
    ZirodScriptHandles(const ZirodScriptHandles&) = delete;
    ZirodScriptHandles& operator=(const ZirodScriptHandles&) = delete;

    // Runs script text: the printed output, or "error: " and the error.
    std::string Run(const std::string& script);

    quenta::CallStatus GetElement(const std::string& array, const quenta::Value& key, quenta::Value& result,
                                  std::string& error) override;
    ReferenceTarget* MaterialTarget(const quenta::Value& value) override;
    quenta::Value MaterialValueOf(ReferenceTarget* target) override;

    // The place of a target in `known`; -1.
    int Known(ReferenceTarget* target) const;

    std::vector<ReferenceTarget*> known;
    std::vector<ReferenceTarget*> offered;
};
