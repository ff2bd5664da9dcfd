// The modifier button sets over small class lists and a private ini file:
// loading (saved sets, defaults, damaged values), saving over a longer
// earlier save, the button queries and the sets menu.
#include <cmdpanel/ModifierSets.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kSection[] = "Modifier Sets";

class SetsTestDesc : public ClassDesc {
  public:
    SetsTestDesc(SClass_ID sclass, Class_ID id, const char* name) : m_sclass(sclass), m_id(id), m_name(name) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_sclass;
    Class_ID m_id;
    const char* m_name;
};

SetsTestDesc g_bendDesc(OSM_CLASS_ID, Class_ID(0x11, 0), "Bend");
SetsTestDesc g_twistDesc(OSM_CLASS_ID, Class_ID(0x12, 0x34), "Twist");
SetsTestDesc g_hiddenDesc(OSM_CLASS_ID, Class_ID(0x13, 0), "Hidden");
SetsTestDesc g_rippleDesc(WSM_CLASS_ID, Class_ID(0x21, 0), "Ripple");

const Class_ID kFirstDefault[] = {{0x11, 0}, {0x99, 0}, {0x21, 0}};
const Class_ID kSecondDefault[] = {{0x12, 0x34}};
const ModifierSetDefault kDefaults[] = {{"First", 3, kFirstDefault}, {"Second", 1, kSecondDefault}};

class ModifierSetsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_objectSpace.Add(ClassEntry(&g_bendDesc, 0, 0, true));
        m_objectSpace.Add(ClassEntry(&g_twistDesc, 0, 1, true));
        // Listed, but the directory marks it unusable.
        m_objectSpace.Add(ClassEntry(&g_hiddenDesc, 0, 2, false));
        m_worldSpace.Add(ClassEntry(&g_rippleDesc, 0, 3, true));
        m_ini = lumotest::Narrow(m_folder.File(L"sets.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
    }
    void TearDown() override { getCfgMgr()->setIniFile(nullptr); }

    void WriteIni(const std::string& text) { lumotest::WriteFileBytes(m_folder.File(L"sets.ini"), text); }
    std::string ReadIni() { return lumotest::ReadFileBytes(m_folder.File(L"sets.ini")); }

    void Load(ModifierSets& sets)
    {
        sets.LoadSets(&m_objectSpace, &m_worldSpace, kSection, kDefaults, static_cast<int>(std::size(kDefaults)));
    }

    // "name:button|button|..." per set, then "current=N".
    static std::string Describe(ModifierSets& sets)
    {
        std::string text;
        const int current = sets.GetCurrentSet();
        for (int i = 0; i < sets.NumSets(); ++i) {
            sets.SetCurrentSet(i);
            text += std::string(sets.GetSetName(i)) + ":";
            for (int b = 0; b < sets.GetButtonCount(); ++b)
                text += (b ? "|" : "") + sets.GetButtonText(b);
            text += " ";
        }
        sets.SetCurrentSet(current);
        return text + "current=" + std::to_string(sets.GetCurrentSet());
    }

    SubClassList m_objectSpace{OSM_CLASS_ID};
    SubClassList m_worldSpace{WSM_CLASS_ID};
    lumotest::TempDir m_folder;
    std::string m_ini;
};

TEST_F(ModifierSetsTest, LoadingReadsTheSavedSetsOrFallsBackToTheDefaults)
{
    const std::string longName(140, 'n');
    struct Case {
        int line;
        std::string ini;
        std::string expected;
    };
    const Case cases[] = {
        // No section, or a section without sets: an unnamed copy of the
        // first default, then each default named; current 1.
        {__LINE__, "", ":Bend||* Ripple First:Bend||* Ripple Second:Twist current=1"},
        {__LINE__, "[Modifier Sets]\nCurrentSet=0\n", ":Bend||* Ripple First:Bend||* Ripple Second:Twist current=1"},
        // Ids in neither list (0x99) and an unusable entry give empty
        // buttons; the stored count stands.
        {__LINE__,
         "[Modifier Sets]\nSetName0=\nSetButtons0=17,0,153,0,19,0,33,0\nSetName1=Mine\nSetButtons1=18,52\n"
         "CurrentSet=1\n",
         ":Bend|||* Ripple Mine:Twist current=1"},
        // A set without its buttons key has no buttons; the current index
        // is 0 when missing.
        {__LINE__, "[Modifier Sets]\nSetName0=Only\n", "Only: current=0"},
        // A damaged current index counts as missing.
        {__LINE__, "[Modifier Sets]\nSetName0=\nSetName1=A\nCurrentSet=7\n", ": A: current=0"},
        {__LINE__, "[Modifier Sets]\nSetName0=\nSetName1=A\nCurrentSet=-3\n", ": A: current=0"},
        // A gap ends the sets; a name is cut to 127 characters.
        {__LINE__, "[Modifier Sets]\nSetName0=" + longName + "\nSetName2=Lost\n",
         std::string(127, 'n') + ": current=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni(c.ini);
        ModifierSets sets;
        Load(sets);
        EXPECT_EQ(c.expected, Describe(sets));
    }
}

TEST_F(ModifierSetsTest, AShorterSaveRemovesTheLongerOnesSetsAndKeepsMissingClassesAsZeros)
{
    std::string ini = "[Modifier Sets]\n";
    for (int i = 0; i < 8; ++i)
        ini +=
            "SetName" + std::to_string(i) + "=Old" + std::to_string(i) + "\nSetButtons" + std::to_string(i) + "=17,0\n";
    ini += "CurrentSet=6\n[Other]\nKeep=1\n";
    WriteIni(ini);
    // Three sets from the defaults, one button of a class no plug-in has.
    ModifierSets sets;
    sets.LoadSets(&m_objectSpace, &m_worldSpace, "Not There", kDefaults, static_cast<int>(std::size(kDefaults)));
    sets.SaveSets(kSection);

    const std::string saved = ReadIni();
    EXPECT_EQ(std::string::npos, saved.find("SetName3")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("SetButtons7")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Keep=1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("SetButtons0=17,0,0,0,33,0")) << saved;
    EXPECT_NE(std::string::npos, saved.find("SetButtons2=18,52")) << saved;

    ModifierSets again;
    Load(again);
    EXPECT_EQ(Describe(sets), Describe(again));
    again.SetCurrentSet(2);
    again.SaveCurrentSet(kSection);
    ModifierSets third;
    Load(third);
    EXPECT_EQ(2, third.GetCurrentSet());
}

TEST_F(ModifierSetsTest, TheButtonsOfTheCurrentSetAnswerTheirClass)
{
    ModifierSets sets;
    EXPECT_EQ(-1, sets.GetCurrentSet());
    EXPECT_EQ(0, sets.GetButtonCount());
    EXPECT_TRUE(sets.IsButtonEmpty(0));

    Load(sets);
    EXPECT_EQ(&g_bendDesc, sets.GetButtonClassDesc(0));
    EXPECT_EQ(&g_bendDesc, sets.GetButtonFullClassDesc(0));
    EXPECT_FALSE(sets.IsButtonSpaceWarp(0));
    EXPECT_TRUE(sets.IsButtonEmpty(1));
    EXPECT_EQ(nullptr, sets.GetButtonClassDesc(1));
    EXPECT_TRUE(sets.IsButtonSpaceWarp(2));
    EXPECT_EQ("* Ripple", sets.GetButtonText(2));
    EXPECT_TRUE(sets.IsButtonEmpty(kMaxSetButtons));

    EXPECT_EQ(2, sets.FindSet("Second"));
    EXPECT_EQ(-1, sets.FindSet("second"));
    // Within each set's count only.
    EXPECT_TRUE(sets.IsEntryInAnySet(&m_worldSpace[0]));
    sets.SetCurrentSet(0);
    sets.SetButtonCount(2);
    sets.SetCurrentSet(1);
    sets.SetButtonCount(1);
    EXPECT_FALSE(sets.IsEntryInAnySet(&m_worldSpace[0]));
    EXPECT_TRUE(sets.IsEntryInAnySet(&m_objectSpace[1]));
}

TEST_F(ModifierSetsTest, TheMenuOffersTheNamedSetsAndMarksTheCurrentOne)
{
    ModifierSets sets;
    Load(sets);
    sets.SetCurrentSet(2);
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(menu != nullptr);
    sets.AppendSetsMenu(menu);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + text);
    }
    DestroyMenu(menu);
    EXPECT_EQ((std::vector<std::string>{"25105 First", "25106 >Second"}), items);
}

} // namespace
