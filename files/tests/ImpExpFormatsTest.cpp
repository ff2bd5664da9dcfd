// The importer and exporter format lists: the order entries take, the
// filter string and its groups, deferred extension tokens, the path split
// and the importability test, over importer and exporter classes of a
// class directory of the test's own.
#include <files/ImpExpFormats.h>

#include <baskel/FilterList.h>
#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>
#include <orvane/testing/DeferringInterface.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A format plug-in class: its extensions and description; `creatable`
// false makes Create fail.
template <class Plugin, SClass_ID kSuper> class FormatClass : public ClassDesc {
  public:
    // The extensions are given without a dot and in any case; the lists built from them hold them
    // in upper case. The order of the vector matters, since its first element decides where the
    // class sorts.
    FormatClass(ULONG id, std::vector<std::string> extensions, std::string description, bool creatable = true)
        : m_id(id, 0), m_extensions(std::move(extensions)), m_description(std::move(description)),
          m_creatable(creatable)
    {
    }
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return m_creatable ? new Made(*this) : nullptr; }
    const char* ClassName() override { return m_description.c_str(); }
    // The super class is the template argument, and it is what puts a class in the importer list
    // or the exporter list.
    SClass_ID SuperClassID() override { return kSuper; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    // The plug-in copies nothing: it reads its texts from the class that made it, so that class
    // must outlive it.
    struct Made : Plugin {
        explicit Made(FormatClass& owner) : m_owner(owner) {}
        int ExtCount() override { return static_cast<int>(m_owner.m_extensions.size()); }
        const char* Ext(int i) override { return m_owner.m_extensions[i].c_str(); }
        const char* ShortDesc() override { return m_owner.m_description.c_str(); }
        FormatClass& m_owner;
    };
    Class_ID m_id;
    std::vector<std::string> m_extensions;
    std::string m_description;
    bool m_creatable;
};
using ImporterClass = FormatClass<ImporterPlugin, IMPORTER_CLASS_ID>;
using ExporterClass = FormatClass<ExporterPlugin, EXPORTER_CLASS_ID>;

std::vector<std::string> Extensions(impexp::PluginFormatList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.At(i)->extension.data());
    return out;
}

// The filter list's entries, label and pattern alternating.
std::vector<std::string> Entries(FilterList& filters)
{
    std::vector<std::string> out;
    // The filter string is a run of null-terminated texts laid end to end. Adding the length plus
    // one steps over a text and its terminator, so "*.XYZ" moves the pointer by 6. Count() counts
    // single texts, so four label and pattern pairs give eight entries.
    const char* at = filters.GetFilterString();
    for (int i = 0; i < filters.Count(); ++i) {
        out.push_back(at);
        at += out.back().size() + 1;
    }
    return out;
}

TEST(ImpExpFormats, EntriesTakeFirstExtensionsSortedThenFurtherOnesNewestFirst)
{
    struct Add {
        const char* extension;
        int pluginNumber;
        int extensionIndex;
    };
    // Entries with extension index 0 form a sorted run at the front. Those with a higher index go
    // behind that whole run, each new one ahead of the older ones, whichever plug-in they belong
    // to. In the mixed case M and N give M, N; B sorts in front; Q, though it belongs to B's
    // plug-in, lands after M and before N, which gives B, M, Q, N.
    const struct {
        const char* name;
        std::vector<Add> adds;
        std::vector<std::string> order;
    } cases[] = {
        {"first extensions sort", {{"xyz", 0, 0}, {"abc", 1, 0}}, {"ABC", "XYZ"}},
        {"further ones newest first", {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 2}}, {"A", "C", "B"}},
        {"mixed", {{"M", 0, 0}, {"N", 0, 1}, {"B", 1, 0}, {"Q", 1, 1}}, {"B", "M", "Q", "N"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        impexp::PluginFormatList list;
        for (const Add& add : c.adds)
            list.Add(add.extension, "d", nullptr, add.pluginNumber, add.extensionIndex, nullptr);
        EXPECT_EQ(Extensions(list), c.order);
    }
    impexp::PluginFormatList same;
    same.Add("ABC", "first", nullptr, 0, 0, nullptr);
    same.Add("abc", "second", nullptr, 1, 0, nullptr);
    // The lookup ignores case and stops at the first match, so with two plug-ins for one extension
    // the earlier arrival wins.
    EXPECT_STREQ(same.FindByExtension("aBc")->description, "first") << "equal extensions keep their arrival order";
    // An extension that would sort right beside an existing one is still no match: the answer is
    // null, not the nearest entry.
    EXPECT_EQ(same.FindByExtension("ABD"), nullptr);
}

TEST(ImpExpFormats, TheFilterHasOnePairPerClassWhoseIndexFindsTheClass)
{
    ImporterClass mesh(0x7E571001, {"abc", "def"}, "Mesh");
    ImporterClass points(0x7E571002, {"xyz"}, "Points");
    // Its Create answers null, so it has no plug-in to ask for extensions, and BAD must appear in
    // neither the pairs nor All Formats.
    ImporterClass broken(0x7E571003, {"bad"}, "Broken", false);
    ImporterClass letters(0x7E571004, {"a", "b", "c"}, "Letters");
    DllDir dir;
    // The directory order is deliberately not the list order. Points is added first, yet Mesh
    // leads the filter because ABC sorts before XYZ, so group numbers follow the sorted list.
    dir.ClassDir().AddClass(&points, BUILTIN_DLL_INDEX, 0);
    dir.ClassDir().AddClass(&broken, BUILTIN_DLL_INDEX, 1);
    dir.ClassDir().AddClass(&mesh, BUILTIN_DLL_INDEX, 2);
    {
        impexp::PluginFormatList list;
        impexp::BuildImporterList(list, dir, nullptr);
        FilterList filters;
        // The last argument asks for the closing All Files pair; the exporter-style call further
        // down passes false and gets none.
        impexp::BuildFormatFilter(list, filters, true);
        EXPECT_EQ(Entries(filters),
                  (std::vector<std::string>{"Mesh (*.ABC,*.DEF)", "*.ABC;*.DEF", "Points (*.XYZ)", "*.XYZ",
                                            "All Formats", "*.ABC;*.DEF;*.XYZ", "All Files (*.*)", "*.*"}));
        // The dialog's filter index 2 (1-based) is group 1.
        ASSERT_NE(list.FindByGroup(1), nullptr);
        // Groups count from 0 in the order of the pairs: Mesh is 0 and Points is 1.
        EXPECT_EQ(list.FindByGroup(1)->classDesc, &points);
        // Mesh has two entries, ABC and DEF. The search by class gives the one for its first
        // extension.
        EXPECT_EQ(list.FindByClass(IMPORTER_CLASS_ID, mesh.ClassID())->extension, CStr("ABC"));
        // The third pair is All Formats, which stands for no single class, so its number finds
        // nothing.
        EXPECT_EQ(list.FindByGroup(2), nullptr);
    }
    {
        dir.ClassDir().AddClass(&letters, BUILTIN_DLL_INDEX, 3);
        impexp::PluginFormatList list;
        const Class_ID only = letters.ClassID();
        // The class ID restricts the list to one class, so Mesh and Points are left out although
        // they are still in the directory.
        impexp::BuildImporterList(list, dir, &only);
        FilterList filters;
        impexp::BuildFormatFilter(list, filters, false);
        // The class names a, b, c, but further extensions are put in newest first: b goes behind
        // A, then c goes between them. Label and pattern both follow that list order.
        EXPECT_EQ(Entries(filters),
                  (std::vector<std::string>{"Letters (*.A,*.C,*.B)", "*.A;*.C;*.B", "All Formats", "*.A;*.C;*.B"}))
            << "only the filtered class; exports have no all-files pair";
    }
}

TEST(ImpExpFormats, AnExporterThatCannotBeMadeStillTakesItsNumber)
{
    ExporterClass broken(0x7E572001, {"bad"}, "Broken", false);
    ExporterClass text(0x7E572002, {"txt"}, "Text");
    DllDir dir;
    dir.ClassDir().AddClass(&broken, BUILTIN_DLL_INDEX, 0);
    dir.ClassDir().AddClass(&text, BUILTIN_DLL_INDEX, 1);
    impexp::PluginFormatList list;
    impexp::BuildExporterList(list, dir, 0, nullptr);
    ASSERT_EQ(list.Count(), 1);
    // The number counts the classes gone through, not the entries listed. Broken used up 0 without
    // leaving an entry, so the only entry, at position 0, carries number 1.
    EXPECT_EQ(list.At(0)->pluginNumber, 1);
    EXPECT_EQ(impexp::GetFormatClassDesc(list.At(0), dir), &text) << "a class of a loaded library";
    // A null entry is accepted and answered with null.
    EXPECT_EQ(impexp::GetFormatClassDesc(nullptr, dir), nullptr);
}

// An options word lists only the extensions whose exporter supports every
// bit of it; word 0 lists all.
TEST(ImpExpFormats, TheOptionsWordListsOnlyTheExtensionsThatSupportIt)
{
    struct OptionsClass : ClassDesc {
        struct Made : ExporterPlugin {
            int ExtCount() override { return 2; }
            const char* Ext(int i) override { return i == 0 ? "all" : "few"; }
            BOOL SupportsOptions(int ext, DWORD options) override
            {
                const DWORD supported = ext == 0 ? 0x3 : 0x1;
                // Every requested bit must be among the supported ones. For options 0x3, "all"
                // gives 0x3 & 0x3 = 0x3 and passes, while "few" gives 0x3 & 0x1 = 0x1 and fails.
                // For 0x4 both give 0 and fail; for 0 both give 0 and pass.
                return (options & supported) == options;
            }
        };
        int IsPublic() override { return 1; }
        void* Create(BOOL) override { return new Made; }
        const char* ClassName() override { return "Options"; }
        SClass_ID SuperClassID() override { return EXPORTER_CLASS_ID; }
        Class_ID ClassID() override { return Class_ID(0x7E572003, 0); }
        const char* Category() override { return ""; }
    } exporter;
    DllDir dir;
    dir.ClassDir().AddClass(&exporter, BUILTIN_DLL_INDEX, 0);
    const struct {
        DWORD options;
        std::vector<std::string> extensions;
    } cases[] = {{0, {"ALL", "FEW"}}, {0x1, {"ALL", "FEW"}}, {0x3, {"ALL"}}, {0x4, {}}};
    for (const auto& c : cases) {
        impexp::PluginFormatList list;
        impexp::BuildExporterList(list, dir, c.options, nullptr);
        EXPECT_EQ(Extensions(list), c.extensions) << c.options;
    }
}

// The test format library, only described while deferred loading is on:
// both lists take its classes' extensions (and the exporter's options
// mask) from its class list, loading nothing; the class of a chosen entry
// loads it.  A library that cannot be loaded answers null.
TEST(ImpExpFormats, ADescribedLibraryIsListedFromItsClassListAndLoadedOnDemand)
{
    DeferringInterface deferring;
    char module[MAX_PATH] = {};
    // The test library is expected beside the test program. Cutting the module path at its last
    // backslash leaves the folder without one, so it has to be added again before the file name.
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    folder = folder.substr(0, folder.find_last_of('\\'));
    DllDir dir;
    ASSERT_TRUE(dir.LoadADll((folder + "\\TestImporters.dli").c_str(), FALSE));
    // This is the precondition for the rest of the test: the library is known to the directory but
    // not loaded.
    ASSERT_FALSE(dir[0].loaded);

    impexp::PluginFormatList importers, exporters, unsupported;
    impexp::BuildImporterList(importers, dir, nullptr);
    // The two exporter lists differ only in the options word. The library's mask covers 1 but not
    // all the bits of 3, so the first list has the entry and the second stays empty.
    impexp::BuildExporterList(exporters, dir, 1, nullptr);
    impexp::BuildExporterList(unsupported, dir, 3, nullptr);
    EXPECT_EQ(Extensions(importers), std::vector<std::string>{"TNL"});
    EXPECT_EQ(Extensions(exporters), std::vector<std::string>{"TNL"});
    EXPECT_EQ(unsupported.Count(), 0);
    ASSERT_EQ(importers.Count(), 1);
    EXPECT_STREQ(importers.At(0)->description.data(), "Test Node List");
    // Checked again after all three lists are built, since building them must not load the library
    // as a side effect.
    EXPECT_FALSE(dir[0].loaded);

    ClassDesc* loaded = impexp::GetFormatClassDesc(importers.At(0), dir);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(dir[0].loaded);
    // Loading does not swap the new descriptor into the entry, so a caller has to use the returned
    // pointer rather than the entry's classDesc.
    EXPECT_NE(loaded, importers.At(0)->classDesc);
    EXPECT_EQ(loaded->ClassID(), Class_ID(0x7E570010, 0));

    DllDesc missing;
    missing.directory = folder;
    missing.fileName = "NoSuchLibrary.dli";
    // The entry is a copy, so pointing it at the missing library leaves the list itself as it was.
    // The entry only borrows the DllDesc, which must stay alive through the call.
    impexp::PluginFormatEntry entry = *exporters.At(0);
    entry.library = &missing;
    EXPECT_EQ(impexp::GetFormatClassDesc(&entry, dir), nullptr);
}

TEST(ImpExpFormats, DeferredExtensionTextsSplitAtEveryOtherCharacter)
{
    // Each separator ends a token, even an empty one: in "AB, CD" the comma ends AB and the space
    // ends an empty token before CD. An empty text still counts as one empty token. A token keeps
    // at most 15 characters: of the 19 letters before the semicolon, A to O remain, and P to S are
    // dropped instead of starting a token of their own.
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"AB, CD", {"AB", "", "CD"}},
        {"", {""}},
        {"OBJ", {"OBJ"}},
        {"ABCDEFGHIJKLMNOPQRS;X", {"ABCDEFGHIJKLMNO", "X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> tokens;
        for (int i = 0; i < impexp::DeferredExtensionCount(c.text); ++i)
            tokens.push_back(impexp::DeferredExtensionAt(c.text, i));
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST(ImpExpFormats, SplitFileNameGivesDirectoryNameAndExtension)
{
    // With the drive, the backslash and the extension this makes 307 characters, more than
    // MAX_PATH.
    const std::string longName(300, 'n');
    // Only a dot after the last backslash starts an extension, so "C:\my.scenes\box" has none. A
    // backslash or dot at the very start does not split either: "\box.abc" keeps its backslash in
    // the name, and ".abc" is all name.
    const struct {
        std::string path;
        bool fits;
        std::string directory, name, extension;
    } cases[] = {
        {"C:\\scenes\\box.abc", true, "C:\\scenes\\", "box", ".abc"},
        {"box", true, "", "box", ""},
        {"C:\\my.scenes\\box", true, "C:\\my.scenes\\", "box", ""},
        {"C:\\", true, "C:\\", "", ""},
        {"\\box.abc", true, "", "\\box", ".abc"},
        {".abc", true, "", ".abc", ""},
        {"C:\\" + longName + ".abc", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        // The outputs start as "x" to show that each is overwritten, with an empty text too when a
        // part is absent or the path does not fit.
        std::string directory = "x", name = "x", extension = "x";
        EXPECT_EQ(impexp::SplitFileName(c.path.c_str(), directory, name, extension), c.fits);
        EXPECT_EQ(directory, c.directory);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(extension, c.extension);
    }
}

TEST(ImpExpFormats, ANameIsImportableByAnyImportersExtensionIgnoringCase)
{
    ImporterClass mesh(0x7E573001, {"abc", "def"}, "Mesh");
    ImporterClass broken(0x7E573002, {"xyz"}, "Broken", false);
    ImporterClass bare(0x7E573003, {"scene"}, "Bare");
    DllDir dir;
    dir.ClassDir().AddClass(&broken, BUILTIN_DLL_INDEX, 0);
    dir.ClassDir().AddClass(&mesh, BUILTIN_DLL_INDEX, 1);
    dir.ClassDir().AddClass(&bare, BUILTIN_DLL_INDEX, 2);
    // Only the last extension counts, so box.abc.txt is refused. Nothing reads xyz, because its
    // importer cannot be made. A name without a dot is compared whole: "scene" equals an
    // importer's extension and passes, while "box" does not.
    const struct {
        const char* name;
        bool importable;
    } cases[] = {
        {"C:\\a\\box.DeF", true}, {"box.abc.txt", false}, {"box.xyz", false}, {"scene", true}, {"box", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(impexp::ImpExpIsImportable(c.name, dir), c.importable) << c.name;
}

} // namespace
