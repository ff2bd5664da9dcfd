/*
 * Puts the editor into a known state for each test and supplies substitutes for the services
 * around it. The fixture registers its own class directory before it resets the editor, and
 * empties the editor before it withdraws that directory. The script host hands a material to a
 * script as an index into `known` and turns the index back into a pointer when the script passes
 * it in.
 */
#include "ZirodTestSupport.h"

#include <zirod/DefaultNames.h>

#include <plugins/testplugins/TestMaterial.h>
#include <testsupport/LumoTest.h>

#include <orvane/builtin/MtlLib.h>
#include <quenta/Quenta.h>
#include <revoka/UndoManager.h>

void ZirodTest::SetUp()
{
    m_dir.AddBuiltinClasses();
    RegisterDllDirWithCore(&m_dir);
    m_editor = GetTheMtlEditor();
    // The editor is not created by the fixture, so options changed by an earlier test are put back
    // before the slots are filled.
    m_editor->Options() = ZirodOptions();
    m_editor->MtlEditorReset(1);
}

void ZirodTest::TearDown()
{
    // A test's undo steps may keep its objects, some of them the fixture's
    // own: they go now, while those objects and their classes still exist,
    // not when a later test's step pushes them off the list.
    if (UndoManager* undo = getUndoMgr())
        undo->reset();
    m_editor->SetEditorWindow(nullptr);
    m_editor->MtlEditorClearAll();
    if (m_window)
        DestroyWindow(m_window);
    // The directory is a member of the fixture and dies with it, so the core must let go of it
    // here, after the slot materials are gone.
    RegisterDllDirWithCore(nullptr);
    ZirodNamingOn();
}

// Must run before the helpers that use `m_plugins`. A failed ASSERT returns from this helper
// alone, and the calling test goes on unless it checks for fatal failures.
void ZirodTest::LoadTestPlugins()
{
    const std::string path = lumotest::Narrow(lumotest::BinDir()) + "\\TestPlugins.dlo";
    ASSERT_TRUE(m_dir.LoadADll(path.c_str()));
    m_plugins = GetModuleHandleA(path.c_str());
    ASSERT_NE(nullptr, m_plugins);
}

Mtl* ZirodTest::NewTestMaterial()
{
    ClassDesc* cd = m_dir.ClassDir().FindClass(MATERIAL_CLASS_ID, Class_ID(0x7E570003, 0));
    return cd ? static_cast<Mtl*>(static_cast<ReferenceTarget*>(cd->Create(FALSE))) : nullptr;
}

int ZirodTest::TestDialogsCreated()
{
    auto count = reinterpret_cast<TestMaterialDialogsCreated>(
        reinterpret_cast<void*>(GetProcAddress(m_plugins, kTestMaterialDialogsCreated)));
    // -1 tells a missing export from a true count of 0.
    return count ? count() : -1;
}

void ZirodTest::AddTestAttribute(ReferenceTarget* target)
{
    auto add = reinterpret_cast<TestMaterialAddAttribute>(
        reinterpret_cast<void*>(GetProcAddress(m_plugins, kTestMaterialAddAttribute)));
    ASSERT_NE(nullptr, add);
    ASSERT_EQ(1, add(target));
}

// TearDown destroys just the window held in `m_window`, so open one per test.
HWND ZirodTest::OpenPlainEditorWindow()
{
    m_window = CreateWindowExA(0, "STATIC", "editor", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    m_editor->SetEditorWindow(m_window);
    return m_window;
}

BOOL FakeLibraryFiles::DoesFileExist(const char* path)
{
    asked.push_back(path);
    return exists ? TRUE : FALSE;
}

int FakeLibraryFiles::LoadMatLibFile(const char* path, MtlLib* lib, int)
{
    // Recorded before the outcome is decided, so failed loads are listed too. With `entries` at 2,
    // a successful load adds "Library 0" and "Library 1".
    loaded.push_back(path);
    if (!loads)
        return 0;
    for (int i = 0; i < entries; ++i) {
        Mtl* mtl = NewDefaultStdMat();
        CStr name;
        name.printf("Library %d", i);
        mtl->SetName(name);
        lib->Add(mtl);
    }
    return 1;
}

void FakeLibraryFiles::ShowMissingFilesDialog(const NameTab&, HWND)
{
    ++missingFileChecks;
}

ZirodScriptHandles::ZirodScriptHandles()
{
    quenta::QuentaSetHost(this);
}

ZirodScriptHandles::~ZirodScriptHandles()
{
    // Clears the host instead of restoring an earlier one, so two of these objects should not be
    // alive at once.
    quenta::QuentaSetHost(nullptr);
}

std::string ZirodScriptHandles::Run(const std::string& script)
{
    char buffer[4096] = {};
    const int status = QuentaTestRun(script.c_str(), buffer, int(sizeof(buffer)));
    // The buffer carries either the printed output or the error text, and the status tells which.
    return status == 0 ? std::string(buffer) : "error: " + std::string(buffer);
}

quenta::CallStatus ZirodScriptHandles::GetElement(const std::string& array, const quenta::Value& key,
                                                  quenta::Value& result, std::string& error)
{
    if (array != "testMtls")
        return quenta::CallStatus::Unknown;
    // Script index 1 is `offered[0]`; with two materials offered, 3 fails. Testing for less than 1
    // first keeps a negative number from wrapping in the unsigned cast.
    if (key.type != quenta::ValueType::Int || key.number < 1 || size_t(key.number) > offered.size()) {
        error = "testMtls: no such entry";
        return quenta::CallStatus::Failed;
    }
    result = MaterialValueOf(offered[size_t(key.number - 1)]);
    return quenta::CallStatus::Done;
}

ReferenceTarget* ZirodScriptHandles::MaterialTarget(const quenta::Value& value)
{
    return value.number >= 0 && size_t(value.number) < known.size() ? known[size_t(value.number)] : nullptr;
}

// A target seen before gets its old index back, and a new one is appended. Values hold only the
// index, so removing or reordering entries in `known` would make earlier values name other
// targets.
quenta::Value ZirodScriptHandles::MaterialValueOf(ReferenceTarget* target)
{
    int at = Known(target);
    if (at < 0) {
        known.push_back(target);
        at = int(known.size()) - 1;
    }
    return quenta::Value::MaterialOf(at, "known[" + std::to_string(at) + "]");
}

int ZirodScriptHandles::Known(ReferenceTarget* target) const
{
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i] == target)
            return int(i);
    }
    return -1;
}
