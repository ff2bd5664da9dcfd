/*
 * Runs plug-in libraries through DllDir and checks what reaches its library list, its class
 * directory and the log. Tests copy built libraries into a temporary folder under chosen names,
 * load them by pattern or path, then look entries up by index and class key. A recording log
 * stands in as the core log during each fixture test, so both silence and the number of complaints
 * can be checked. The deferred tests follow a library from being described only to its first use.
 * The closing tests leave DllDir aside and check the class list format against live descriptors
 * and hand-made bytes.
 */
#include <baskel/Assert.h>
#include <orvane/DllDir.h>
#include <orvane/services/ImportExport.h>
#include <orvane/Log.h>
#include <orvane/Reference.h>
#include <orvane/plugin.h>
#include <orvane/testing/DeferringInterface.h>
#include <orvane/testing/RecordingLog.h>

#include <testsupport/LumoTest.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using lumotest::Narrow;

namespace {

class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCoreLog(&m_log); }
    // The core log points at a fixture member, so it must be detached here, before m_log is
    // destroyed.
    void TearDown() override { SetCoreLog(nullptr); }

    // Copies a built library into the test's folder and returns the new path. The new name decides
    // which pattern finds the file and, by its first letters, where it is expected in load order.
    // FALSE lets the copy replace an existing file, which tests that plant the same name
    // repeatedly need.
    std::string Plant(const wchar_t* builtName, const wchar_t* asName)
    {
        std::wstring to = m_dir.File(asName);
        EXPECT_TRUE(CopyFileW((lumotest::BinDir() + L"\\" + builtName).c_str(), to.c_str(), FALSE));
        return Narrow(to);
    }
    std::string Dir() const { return Narrow(m_dir.Path()); }

    lumotest::TempDir m_dir;
    RecordingLog m_log;
};

TEST_F(LoaderTest, TestLibraryEntersTheClassDirectory)
{
    Plant(L"TestPlugins.dlo", L"TestPlugins.dlo");
    DllDir dir;
    // The 1 means success and is no count of libraries: an absent folder and a folder with two
    // libraries answer 1 as well. Count() tells how many were entered.
    ASSERT_EQ(dir.LoadDllsFromDir(Dir().c_str(), "*.dlo"), 1);
    EXPECT_TRUE(m_log.entries.empty());
    ASSERT_EQ(dir.Count(), 1);
    EXPECT_EQ(dir[0].description, "Lumo test classes");
    // Tied to the number of classes TestPlugins.dlo offers; the duplicate test below expects the
    // same 33, so both change together.
    EXPECT_EQ(dir[0].NumberOfClasses(), 33);

    ClassDirectory& cd = dir.ClassDir();
    ClassDesc* required = cd.FindClass(0xC20, Class_ID(0x100, 0));
    ASSERT_NE(required, nullptr);
    EXPECT_STREQ(required->ClassName(), "Required Material Service");
    EXPECT_NE(cd.FindClass(0x1110, Class_ID(0x25773211, 0)), nullptr);
    EXPECT_EQ(cd.FindClass(0x10, Class_ID(0x100, 0)), nullptr); // the superclass is part of the key
    ClassEntry* box = cd.FindClassEntry(GEOMOBJECT_CLASS_ID, Class_ID(0x7E570001, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DllNumber(), 0);
    EXPECT_EQ(box->ClassNumber(), 2);

    // Loading the same library again adds nothing (the box, the shape
    // group, the solid, the particles and the three sample primitives are
    // its geometry).
    EXPECT_TRUE(dir.LoadADll((Dir() + "\\TestPlugins.dlo").c_str()));
    EXPECT_EQ(dir.Count(), 1);
    EXPECT_EQ(cd.GetClassList(GEOMOBJECT_CLASS_ID)->Count(ACC_ALL), 7);

    // Instances come from the library's descriptor.
    ReferenceTarget* obj = static_cast<ReferenceTarget*>(box->CD()->Create(FALSE));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->SuperClassID(), GEOMOBJECT_CLASS_ID);
    obj->DeleteThis();
}

// Every plug-in library the tests use is built for this API version: a
// raise of the version that missed one class list shows here by name.
TEST_F(LoaderTest, EveryTestLibraryLoads)
{
    const wchar_t* const libraries[] = {L"TestPlugins.dlo",    L"FileTestPlugin.dlo", L"HalfRequired.dlo",
                                        L"TestRenderer.dlo",   L"BatchPlugin.dlu",    L"ChangedPlugin.dlu",
                                        L"HoldOpenPlugin.dlu", L"FixtureScene.gup"};
    for (const wchar_t* name : libraries) {
        // A new directory for each library keeps classes of one from being reported as duplicates
        // of another's.
        DllDir dir;
        EXPECT_TRUE(dir.LoadADll(Plant(name, name).c_str())) << Narrow(name);
        // The streamed text is evaluated only when the expectation fails, which is exactly when
        // there is a front() entry to read.
        EXPECT_TRUE(m_log.entries.empty()) << Narrow(name) << ": " << m_log.entries.front().text;
        m_log.entries.clear();
    }
}

TEST_F(LoaderTest, FaultyLibrariesAreSkippedWithOneLogEntryEach)
{
    // One faulty library: its name in the build folder, the name it is planted under, and a piece
    // of text its log entry must contain.
    struct Fault {
        const wchar_t* built;
        const wchar_t* planted;
        const char* reason;
    };
    // The prefixes a_ to e_ follow the table order, because the log is compared with this table
    // index by index.
    const Fault faults[] = {
        {L"BadVersion.dlx", L"a_version.dlo", "another API version"},
        {L"OldVersion.dlx", L"b_old.dlo", "another API version"},
        {L"BadNullClass.dlx", L"c_null.dlo", "null class descriptor"},
        {L"BadNoList.dlx", L"d_nolist.dlo", "class list is missing"},
        {L"BadNoExport.dlx", L"e_noexport.dlo", "export is missing"},
    };
    const size_t kFaults = sizeof(faults) / sizeof(faults[0]);
    for (const Fault& f : faults)
        Plant(f.built, f.planted);
    // Kept out of the table because only its file name is looked for in the log, not a reason. The
    // z_ name below sorts last, so the good library shows that loading continues after the
    // failures.
    ASSERT_TRUE(lumotest::WriteFileBytes(m_dir.File(L"f_garbage.dlo"), "not a library"));
    Plant(L"TestPlugins.dlo", L"z_good.dlo");

    DllDir dir;
    EXPECT_EQ(dir.LoadDllsFromDir(Dir().c_str(), "*.dlo"), 1); // start-up goes on
    // Five table faults and the garbage file make six entries. This has to be an ASSERT, since the
    // lines below index the log by position.
    ASSERT_EQ(m_log.entries.size(), kFaults + 1);
    for (size_t i = 0; i < kFaults; ++i) {
        std::string planted = Narrow(faults[i].planted);
        EXPECT_NE(m_log.entries[i].text.find(planted), std::string::npos) << m_log.entries[i].text;
        EXPECT_NE(m_log.entries[i].text.find(faults[i].reason), std::string::npos) << m_log.entries[i].text;
    }
    EXPECT_NE(m_log.entries[kFaults].text.find("f_garbage.dlo"), std::string::npos);
    // Only the good library is there, so the box class is the good one's.
    ASSERT_EQ(dir.Count(), 1);
    EXPECT_EQ(dir[0].fileName, "z_good.dlo");
    // Number 0 although six files failed: a skipped library uses up no index.
    EXPECT_EQ(dir.ClassDir().FindClassEntry(GEOMOBJECT_CLASS_ID, Class_ID(0x7E570001, 0))->DllNumber(), 0);
}

TEST_F(LoaderTest, PatternsLoadInCallOrderAndMissingFoldersAreFine)
{
    Plant(L"TestPlugins.dlo", L"first.dlm");
    DllDir dir;
    EXPECT_EQ(dir.LoadDllsFromDir((Dir() + "\\absent").c_str(), "*.dlo"), 1);
    EXPECT_EQ(dir.LoadDllsFromDir(Dir().c_str(), "*.dlo"), 1); // nothing matches
    EXPECT_EQ(dir.LoadDllsFromDir(Dir().c_str(), "*.dlm"), 1);
    ASSERT_EQ(dir.Count(), 1);
    EXPECT_EQ(dir[0].fileName, "first.dlm");
    EXPECT_TRUE(m_log.entries.empty());
    // Unloading also takes the classes out of the directory, so a lookup that would have succeeded
    // before now answers null.
    dir.UnloadAllDlls();
    EXPECT_EQ(dir.ClassDir().FindClass(0xC20, Class_ID(0x100, 0)), nullptr);
}

// Swallows the reports a test provokes on purpose. GetAssertCount still rises while this hook is
// set, which is how the reports are counted.
void IgnoreAssert(int, const char*) {}

TEST_F(LoaderTest, DuplicateClassesKeepTheFirstEntryAndAreLoggedEach)
{
    Plant(L"TestPlugins.dlo", L"a_first.dlo");
    Plant(L"TestPlugins.dlo", L"b_again.dlo"); // the same classes again
    DllDir dir;
    ASSERT_EQ(dir.LoadDllsFromDir(Dir().c_str(), "*.dlo"), 1);
    // The second library keeps its place in the list even though each of its 33 classes was turned
    // down as a duplicate.
    ASSERT_EQ(dir.Count(), 2);
    EXPECT_EQ(dir.ClassDir().FindClassEntry(GEOMOBJECT_CLASS_ID, Class_ID(0x7E570001, 0))->DllNumber(), 0);
    ASSERT_EQ(m_log.entries.size(), 33u); // one per class of the second library
    bool boxLogged = false;
    for (const RecordedEntry& e : m_log.entries) {
        EXPECT_NE(e.text.find("b_again.dlo"), std::string::npos) << e.text;
        EXPECT_NE(e.text.find("a_first.dlo"), std::string::npos) << e.text;
        boxLogged = boxLogged || e.text.find("class id (0x7E570001, 0x0)") != std::string::npos;
    }
    EXPECT_TRUE(boxLogged);
}

TEST_F(LoaderTest, LibraryIndexOutOfRangeAnswersAnEmptyRecord)
{
    Plant(L"TestPlugins.dlo", L"only.dlo");
    DllDir dir;
    dir.LoadDllsFromDir(Dir().c_str(), "*.dlo");
    // The hook is process-wide state, so it is put back below. Only EXPECT checks stand in
    // between, because a failed ASSERT would return early and leave it set.
    AssertHook previous = SetAssertHook(IgnoreAssert);
    const int reportsBefore = GetAssertCount();
    // With one library loaded, index 0 is the only valid one: -1 lies below the range, 1 is the
    // first past it and 1000 is far outside.
    for (int i : {-1, 1, 1000}) {
        DllDesc& none = dir[i];
        EXPECT_FALSE(none.loaded) << i;
        EXPECT_EQ(none.NumberOfClasses(), 0) << i;
        EXPECT_TRUE(none.fileName.empty()) << i;
        // The next pass finds fileName empty again, so the record is reset between uses. The check
        // after the loop shows that the real library's record was not the one written to.
        none.fileName = "scribbled"; // a caller's write does not stick
    }
    // Three bad indexes, one report each.
    EXPECT_EQ(GetAssertCount() - reportsBefore, 3);
    SetAssertHook(previous);
    EXPECT_EQ(dir[0].fileName, "only.dlo");
}

const Class_ID kTestImporter(0x7E570010, 0);
const Class_ID kTestExporter(0x7E570011, 0);

class DeferredLoaderTest : public LoaderTest {
  protected:
    // The test format library (every class deferrable) and the test classes
    // (not deferrable), described or loaded as start-up does.
    void StartUp(DllDir& dir)
    {
        // This order of loading matters: the format library becomes dir[0] and the test classes
        // dir[1], and the tests address them by these numbers.
        Plant(L"TestImporters.dli", L"formats.dli");
        Plant(L"TestPlugins.dlo", L"classes.dlo");
        dir.LoadDllsFromDir(Dir().c_str(), "*.dli");
        dir.LoadDllsFromDir(Dir().c_str(), "*.dlo");
    }
    // GetModuleHandleA only looks among modules already mapped into the process. It neither loads
    // the library nor adds a reference, so asking does not disturb what is being tested.
    static bool ModuleMapped(const char* name) { return GetModuleHandleA(name) != nullptr; }

    DeferringInterface m_interface;
};

TEST_F(DeferredLoaderTest, ADeferrableLibraryIsOnlyDescribedUntilAClassOfItIsUsed)
{
    DllDir dir;
    StartUp(dir);
    ASSERT_EQ(dir.Count(), 2);
    // A described library has its place in the list and its class entries, but no module handle
    // yet.
    EXPECT_FALSE(dir[0].loaded);
    EXPECT_EQ(dir[0].handle, nullptr);
    EXPECT_FALSE(ModuleMapped("formats.dli"));
    EXPECT_TRUE(dir[1].loaded); // its classes do not allow it
    ClassEntry* importer = dir.ClassDir().FindClassEntry(IMPORTER_CLASS_ID, kTestImporter);
    ClassEntry* exporter = dir.ClassDir().FindClassEntry(EXPORTER_CLASS_ID, kTestExporter);
    ASSERT_TRUE(importer && exporter);
    EXPECT_FALSE(importer->IsLoaded());
    EXPECT_TRUE(importer->IsDeferred());
    EXPECT_TRUE(importer->IsPublic());
    EXPECT_STREQ(importer->ClassName(), "Test Node Importer");
    // What the list describes is what the host reads of a deferred class.
    ClassDesc* deferred = exporter->CD();
    EXPECT_STREQ(deferred->Ext(), "TNL");
    EXPECT_STREQ(deferred->Description(), "Test Node List");
    EXPECT_EQ(deferred->SupportedOptions(), 1u);
    EXPECT_TRUE(m_log.entries.empty());

    // The first real use loads the library; every entry of it takes its real
    // descriptor in place, and nothing is entered twice.
    ClassDesc* full = importer->FullCD();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(importer->IsLoaded());
    EXPECT_EQ(importer->CD(), full);
    EXPECT_TRUE(exporter->IsLoaded());
    EXPECT_NE(exporter->CD(), deferred);
    EXPECT_TRUE(dir[0].loaded);
    EXPECT_EQ(dir[0].description, "Lumo test importer and exporter");
    EXPECT_TRUE(ModuleMapped("formats.dli"));
    // Still one importer: loading replaced the descriptor inside the existing entry instead of
    // adding a second.
    EXPECT_EQ(dir.ClassDir().GetClassList(IMPORTER_CLASS_ID)->Count(ACC_ALL), 1);
    EXPECT_EQ(importer->FullCD(), full);
    EXPECT_TRUE(m_log.entries.empty());
    dir.UnloadAllDlls();
    EXPECT_EQ(dir.ClassDir().FindClass(EXPORTER_CLASS_ID, kTestExporter), nullptr);
}

TEST_F(DeferredLoaderTest, EachWayOfUsingADeferredClassLoadsItsLibrary)
{
    // Three routes to the real library: asking for the full descriptor, creating an instance
    // through the described one, and loading the file with TRUE as the second argument.
    const std::function<bool(DllDir&, ClassEntry&)> uses[] = {
        [](DllDir&, ClassEntry& e) { return e.FullCD() != nullptr; },
        [](DllDir&, ClassEntry& e) {
            auto* made = static_cast<ExporterPlugin*>(e.CD()->Create(FALSE));
            delete made;
            return made != nullptr;
        },
        [](DllDir& dir, ClassEntry&) { return dir.LoadADll(dir[0].Path().c_str(), TRUE) == TRUE; },
    };
    for (size_t i = 0; i < sizeof(uses) / sizeof(uses[0]); ++i) {
        DllDir dir;
        // Plants the same file names on each pass. Windows does not overwrite a mapped library, so
        // the previous pass's DllDir must have released it by now.
        StartUp(dir);
        ClassEntry* exporter = dir.ClassDir().FindClassEntry(EXPORTER_CLASS_ID, kTestExporter);
        ASSERT_TRUE(exporter && !exporter->IsLoaded()) << i;
        // Describing again (a second start-up pass) changes nothing.
        EXPECT_TRUE(dir.LoadADll(dir[0].Path().c_str(), FALSE)) << i;
        EXPECT_FALSE(dir[0].loaded) << i;
        EXPECT_TRUE(uses[i](dir, *exporter)) << i;
        EXPECT_TRUE(exporter->IsLoaded()) << i;
        EXPECT_TRUE(dir[0].loaded) << i;
        EXPECT_TRUE(m_log.entries.empty()) << i;
    }
}

TEST_F(DeferredLoaderTest, ALibraryThatCannotBeLoadedOnUseAnswersNullWithOneLogEntry)
{
    DllDir dir;
    StartUp(dir);
    ClassEntry* importer = dir.ClassDir().FindClassEntry(IMPORTER_CLASS_ID, kTestImporter);
    ASSERT_NE(importer, nullptr);
    // The file changed since start-up.
    ASSERT_TRUE(lumotest::WriteFileBytes(m_dir.File(L"formats.dli"), "not a library any more"));
    EXPECT_EQ(importer->FullCD(), nullptr);
    ASSERT_EQ(m_log.entries.size(), 1u);
    EXPECT_NE(m_log.entries[0].text.find("formats.dli"), std::string::npos) << m_log.entries[0].text;
    // The described descriptor stays in the entry after the failure, so CD() can still be called;
    // creating through it answers null. The log was counted before this line, so a further entry
    // from this attempt would go unnoticed.
    EXPECT_EQ(importer->CD()->Create(FALSE), nullptr);
    EXPECT_FALSE(importer->IsLoaded());
    EXPECT_FALSE(dir[0].loaded);
}

TEST(PluginClassList, TestLibraryListAgreesWithItsDescriptors)
{
    HMODULE mod = LoadLibraryW((lumotest::BinDir() + L"\\TestPlugins.dlo").c_str());
    ASSERT_NE(mod, nullptr);
    PluginClassList list;
    ASSERT_TRUE(ReadPluginClassList(mod, list));
    EXPECT_EQ(list.version, DWORD(ORVANE_PLUGIN_API_VERSION));
    auto count = GetPluginExport<OrvPluginClassCountFn>(mod, ORVANE_EXPORT_CLASS_COUNT);
    auto classAt = GetPluginExport<OrvPluginClassFn>(mod, ORVANE_EXPORT_CLASS);
    ASSERT_TRUE(count && classAt);
    // Both sizes must agree before the loop indexes the list by the module's own count.
    ASSERT_EQ(list.classes.size(), static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        const PluginClassRecord& rec = list.classes[i];
        ClassDesc* cd = classAt(i);
        EXPECT_EQ(rec.superClassId, cd->SuperClassID()) << i;
        EXPECT_TRUE(rec.classId == cd->ClassID()) << i;
        // The comparison with 1u needs ORVANE_CLASS_PUBLIC to be the lowest bit of the flags.
        EXPECT_EQ(rec.flags & ORVANE_CLASS_PUBLIC, cd->IsPublic() ? 1u : 0u) << i;
        EXPECT_EQ(rec.options, cd->SupportedOptions()) << i;
        EXPECT_TRUE(rec.inputType == cd->InputType()) << i;
        EXPECT_EQ(rec.name, cd->ClassName()) << i;
        EXPECT_EQ(rec.category, cd->Category()) << i;
        EXPECT_EQ(rec.extensions, cd->Ext()) << i;
        EXPECT_EQ(rec.description, cd->Description()) << i;
    }
    // The descriptors come from the module, so none may be used after this.
    FreeLibrary(mod);
}

// Writes a value as four bytes, lowest first: 0x12345678 becomes 78 56 34 12. The casts to char
// are needed because braces reject narrowing.
std::string U32(DWORD v)
{
    return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// Builds a list holding exactly one record, whatever count claims: 12 bytes of header, 28 bytes of
// record, then the texts from byte 40.
std::string OneRecordList(DWORD magic, DWORD count, const std::string& texts)
{
    std::string s = U32(magic) + U32(1) + U32(count);
    for (DWORD v : {0x10u, 5u, 0u, 1u, 0u, 0u, 0u})
        s += U32(v);
    return s + texts;
}

TEST(PluginClassList, MalformedListsAreRefused)
{
    // The length is given because the text holds null bytes; without it the string would end after
    // "Ab". Four terminated texts, "Ab", "C" and two empty ones, take 3 + 2 + 1 + 1 = 7 bytes, and
    // one zero byte pads them to 8.
    const std::string good = OneRecordList(ORVANE_CLASS_LIST_MAGIC, 1, std::string("Ab\0C\0\0\0", 8));
    PluginClassList list;
    // The intact list must parse first, or the refusals below would prove nothing.
    ASSERT_TRUE(ParsePluginClassList(good.data(), good.size(), list));
    ASSERT_EQ(list.classes.size(), 1u);
    EXPECT_EQ(list.classes[0].name, "Ab");
    EXPECT_EQ(list.classes[0].category, "C");

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case departs from the good list in one respect. Claiming two records needs 28 more
    // bytes where 8 remain, six text bytes leave the fourth text without its end, and cutting at
    // 20 leaves 8 of the record's 28 bytes.
    const Case cases[] = {
        {"empty", std::string()},
        {"bad magic", OneRecordList(0x12345678, 1, std::string("Ab\0C\0\0\0", 8))},
        {"count beyond data", OneRecordList(ORVANE_CLASS_LIST_MAGIC, 0x7FFFFFFF, std::string("Ab\0C\0\0\0", 8))},
        {"two claimed, one present", OneRecordList(ORVANE_CLASS_LIST_MAGIC, 2, std::string("Ab\0C\0\0\0", 8))},
        {"unterminated text", OneRecordList(ORVANE_CLASS_LIST_MAGIC, 1, std::string("Ab\0C\0\0", 6))},
        {"missing padding", OneRecordList(ORVANE_CLASS_LIST_MAGIC, 1, std::string("Ab\0C\0\0\0", 7))},
        {"garbage padding", OneRecordList(ORVANE_CLASS_LIST_MAGIC, 1, std::string("Ab\0C\0\0\0x", 8))},
        {"truncated record", good.substr(0, 20)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ParsePluginClassList(c.bytes.data(), c.bytes.size(), list)) << c.what;
}

} // namespace
