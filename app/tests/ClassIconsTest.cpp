// The class icon table: the lines of "ClassIcons.dat", the entries a file
// gives and those a lookup adds, and the scripting names of the test
// plug-ins' classes resolved by the scripting engine.
#include <app/ClassIcons.h>

#include <app/Application.h>
#include <app/ApplicationInterface.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <orvane/CoreInterface.h>
#include <quenta/Quenta.h>

#include <string>

namespace classiconstest {
namespace {

// Both ids have 0 as their second part, and TwoClasses hands back 0 for it as well. The two have
// to agree, or lookups with these constants miss the entries read from the file.
const Class_ID kTestBox(0x7E570001, 0);
const Class_ID kTestLight(0x7E570004, 0);
constexpr SClass_ID kGeometry = 0x10;
constexpr SClass_ID kLight = 0x30;

TEST(ClassIcons, EachLineGivesANameAQuotedFileAndANumberOrNothing)
{
    // Text from "--" to the end of the line is dropped before anything else counts, so a line cut
    // off ahead of its file or number is refused. Words between the closing quote and the number
    // are passed over: "index 12" gives 12. The number is kept here as written; counting from zero
    // comes later, in the table.
    const struct {
        const char* line;
        bool read;
        const char* name;
        const char* file;
        int number;
    } cases[] = {
        {"TestBox \"file.bmp\" 3", true, "TestBox", "file.bmp", 3},
        {"  \tTest_Light\t\"icons\\lights.bmp\"  index 12  ", true, "Test_Light", "icons\\lights.bmp", 12},
        {"TestBox \"file.bmp\" 3 -- the box", true, "TestBox", "file.bmp", 3},
        {"-- TestBox \"file.bmp\" 3", false, "", "", 0},
        {"TestBox -- \"file.bmp\" 3", false, "", "", 0},
        {"", false, "", "", 0},
        {"   ", false, "", "", 0},
        {"TestBox \"file.bmp\"", false, "", "", 0},
        {"TestBox file.bmp 3", false, "", "", 0},
        {"TestBox \"file.bmp 3", false, "", "", 0},
        {"\"file.bmp\" 3", false, "", "", 0},
    };
    for (const auto& c : cases) {
        ClassIconLine fields;
        EXPECT_EQ(c.read, ParseClassIconLine(c.line, &fields)) << c.line;
        // The columns after a false are placeholders, and what the parser leaves in the fields of
        // a refused line is not checked.
        if (!c.read)
            continue;
        EXPECT_EQ(c.name, fields.name) << c.line;
        EXPECT_EQ(c.file, fields.file) << c.line;
        EXPECT_EQ(c.number, fields.number) << c.line;
    }
}

// Names only the box and the light, the way the test plug-ins register them.
BOOL TwoClasses(const char* name, ULONG* superClass, ULONG* a, ULONG* b)
{
    const std::string text = name;
    // The comparison is exact in case, and for other names the outputs stay unwritten, so a caller
    // has to look at the result first.
    if (text != "TestBox" && text != "TestLight")
        return FALSE;
    *superClass = text == "TestBox" ? kGeometry : kLight;
    *a = text == "TestBox" ? kTestBox.PartA() : kTestLight.PartA();
    *b = 0;
    return TRUE;
}

class ClassIconTable : public ::testing::Test {
  protected:
    // The table is reached through free functions and outlives a test. Without this reset the next
    // test would see this one's entries and resolver.
    void TearDown() override { ResetClassIcons(); }
    void WriteFile(const std::string& text)
    {
        // The file is in place before the reset points the table at its folder, so it is there
        // whenever the table reads it.
        lumotest::WriteFileBytes(m_dir.File(L"ClassIcons.dat"), text);
        ResetClassIcons(m_path.c_str(), TwoClasses);
    }

    // m_path is initialized from m_dir, so m_dir has to stay declared first.
    lumotest::TempDir m_dir;
    std::string m_path = lumotest::Narrow(m_dir.Path());
};

TEST_F(ClassIconTable, TheFileGivesResolvedClassesTheirIconsCountedFromZero)
{
    WriteFile("-- icons of the test classes\n"
              "\n"
              "TestLight \"lights.bmp\" 1\n"
              "NoSuchClass \"other.bmp\" 4\n"
              "TestBox \"file.bmp\" 3\n");
    // The file's 3 becomes index 2 and its 1 becomes index 0; -1 means no icon. TwoClasses refuses
    // NoSuchClass, and the box line after it must still be read.
    const ClassIconEntry& box = FindClassIcon(kGeometry, kTestBox);
    EXPECT_EQ(2, box.iconIndex);
    EXPECT_EQ("file.bmp", box.iconFile);
    const ClassIconEntry& light = FindClassIcon(kLight, kTestLight);
    EXPECT_EQ(0, light.iconIndex);
    EXPECT_EQ("lights.bmp", light.iconFile);
    // The same class id under another superclass is another class.
    EXPECT_EQ(-1, FindClassIcon(kLight, kTestBox).iconIndex);
}

TEST_F(ClassIconTable, AClassWithoutAnIconGetsOneEntryThatLaterLookupsFind)
{
    WriteFile("TestBox \"file.bmp\" 3\n");
    const ClassIconEntry& unknown = FindClassIcon(kGeometry, Class_ID(5, 6));
    EXPECT_EQ(-1, unknown.iconIndex);
    EXPECT_EQ("", unknown.iconFile);
    EXPECT_EQ(2, FindClassIcon(kGeometry, kTestBox).iconIndex);
    // Comparing addresses shows that the second lookup found the entry the first one added, not an
    // equal copy, and that the reference held since then still refers to it.
    EXPECT_EQ(&unknown, &FindClassIcon(kGeometry, Class_ID(5, 6)));
}

TEST_F(ClassIconTable, WithoutTheFileNoClassHasAnIcon)
{
    // The temporary folder is new for this test and holds no file, but the table still has to be
    // pointed at it, with a working resolver, so that the missing icon comes from the missing
    // file.
    ResetClassIcons(m_path.c_str(), TwoClasses);
    EXPECT_EQ(-1, FindClassIcon(kGeometry, kTestBox).iconIndex);
    EXPECT_EQ("", FindClassIcon(kGeometry, kTestBox).iconFile);
}

// The scripting engine names a class by its name without blanks.
TEST(ClassIconNames, TheEngineResolvesTheTestPluginsClassNames)
{
    Application app(GetModuleHandleA(nullptr), "", SW_HIDE);
    SetApplication(&app);
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&GetApplicationInterface());
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string plugins = program;
    // The plug-ins are looked for in a folder beside the test executable, whatever the current
    // folder is.
    plugins = plugins.substr(0, plugins.find_last_of('\\')) + "\\plugins";
    ASSERT_EQ(1, app.m_dllDir.LoadDllsFromDir(plugins.c_str(), "TestPlugins.dlo"));

    // b starts at 1 so that the check for 0 proves the lookup wrote it.
    ULONG superClass = 0, a = 0, b = 1;
    EXPECT_TRUE(QuentaFindClassByName("TestBox", &superClass, &a, &b));
    EXPECT_EQ(kGeometry, superClass);
    EXPECT_EQ(kTestBox.PartA(), a);
    EXPECT_EQ(0u, b);
    // The engine ignores case, so "testlight" finds TestLight.
    EXPECT_TRUE(QuentaFindClassByName("testlight", &superClass, &a, &b));
    EXPECT_EQ(kLight, superClass);
    EXPECT_FALSE(QuentaFindClassByName("Test Box", &superClass, &a, &b));
    EXPECT_FALSE(QuentaFindClassByName("NoSuchClass", &superClass, &a, &b));

    // The plug-ins are unloaded while the application and its interface are still installed. Both
    // globals are then put back before the local app object goes out of scope.
    app.m_dllDir.UnloadAllDlls();
    SetCOREInterface(previous);
    SetApplication(nullptr);
}

} // namespace
} // namespace classiconstest
