// The output format table and the preset sizes' ini keys.
#include <render/OutputFormats.h>

#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using lumotest::Narrow;

// Checks the global table of output formats and how preset sizes pass between that table, an array
// of Custom presets and an ini file. The first test looks formats up by index, by name id and by
// old index. The fixture's tests edit or load presets through a ConfigManager on a file in a
// temporary directory. The table outlives each test, so the fixture copies two presets beforehand,
// puts them back and clears the dirty masks.
TEST(OutputFormatTable, NameIdsAreUniqueAndOldIndexesFindAFormat)
{
    std::set<int> ids;
    for (int i = 0; i < kOutputFormatCount; ++i)
        EXPECT_TRUE(ids.insert(GetOutputFormat(i)->nameId).second) << i;
    EXPECT_EQ(nullptr, GetOutputFormat(kOutputFormatCount));
    EXPECT_EQ(nullptr, GetOutputFormat(-1));
    // Each old index is turned into a name id and that id into a current index; a negative result
    // would mean an old index that leads to no format.
    for (int old = 0; old < kOldOutputFormatCount; ++old)
        EXPECT_GE(FindOutputFormatByNameId(OldOutputFormatNameId(old)), 0) << old;
    // The older table had neither "NTSCDV" nor "PAL": from index 15 on it is
    // two entries behind.
    EXPECT_STREQ("PALPVR", GetOutputFormat(FindOutputFormatByNameId(OldOutputFormatNameId(15)))->name);
    EXPECT_EQ(-1, OldOutputFormatNameId(kOldOutputFormatCount));
}

// The format table is global: each test starts from its built-in sizes and
// puts them back.
class FormatPresetsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A test that changes any other preset of the table has to have it copied here and
        // restored in TearDown, or later tests see the changed size.
        m_ntscFirst = GetOutputFormat(Index("NTSC"))->presets[0];
        m_palThird = GetOutputFormat(Index("PAL"))->presets[2];
        SetDefaultCustomPresets(m_presets);
    }
    void TearDown() override
    {
        GetOutputFormat(Index("NTSC"))->presets[0] = m_ntscFirst;
        GetOutputFormat(Index("PAL"))->presets[2] = m_palThird;
        // A bit left set would make the next SaveFormatPresets write a format key that its own
        // test had not edited.
        for (int i = 0; i < kOutputFormatCount; ++i)
            GetOutputFormat(i)->dirtyMask = 0;
    }
    // The name must match exactly. An unknown name gives -1, for which GetOutputFormat returns
    // null, and the callers use that result without a check.
    static int Index(const char* name)
    {
        for (int i = 0; i < kOutputFormatCount; ++i)
            if (std::string(GetOutputFormat(i)->name) == name)
                return i;
        return -1;
    }
    std::string IniText() const { return lumotest::ReadFileBytes(m_dir.File(L"lumo.ini")); }
    std::string IniPath() const { return Narrow(m_dir.File(L"lumo.ini")); }

    lumotest::TempDir m_dir;
    CustomPreset m_presets[kCustomPresetCount];
    OutputFormatPreset m_ntscFirst{};
    OutputFormatPreset m_palThird{};
};

TEST_F(FormatPresetsTest, OnlyEditedFormatKeysAreWrittenCustomPresetsAlways)
{
    ConfigManager ini(IniPath().c_str());
    ASSERT_TRUE(SetOutputFormatPreset(Index("PAL"), 2, 200, 150));
    ASSERT_TRUE(SaveFormatPresets(ini, m_presets));
    std::string text = IniText();
    EXPECT_NE(std::string::npos, text.find("[RenderOutputFormats]"));
    EXPECT_NE(std::string::npos, text.find("PAL_2=200,150"));
    // The underscore in PAL_2 is the only one expected, so a count of one shows that no other
    // format key was written.
    EXPECT_EQ(1u, std::count(text.begin(), text.end(), '_')) << text;
    EXPECT_NE(std::string::npos, text.find("[PresetOutputSize5]"));
    EXPECT_NE(std::string::npos, text.find("PresetAspect=1.265625"));

    // A second commit without edits writes the Custom presets again only.
    ConfigManager fresh(IniPath().c_str());
    // With the file emptied, whatever text is read afterwards must come from the second save.
    lumotest::WriteFileBytes(m_dir.File(L"lumo.ini"), "");
    ASSERT_TRUE(SaveFormatPresets(fresh, m_presets));
    text = IniText();
    EXPECT_EQ(std::string::npos, text.find("RenderOutputFormats")) << text;
    EXPECT_NE(std::string::npos, text.find("[PresetOutputSize0]"));
    EXPECT_FALSE(SetOutputFormatPreset(kCustomOutputFormat, 0, 1, 1)) << "Custom keeps the dialog's own presets";
}

TEST_F(FormatPresetsTest, LoadTakesWellFormedValuesOnly)
{
    lumotest::WriteFileBytes(m_dir.File(L"lumo.ini"), "[RenderOutputFormats]\r\n"
                                                      "NTSC_0=100,200,300\r\n"
                                                      "PAL_2=400,300\r\n"
                                                      "HDTV_1=0,540\r\n"
                                                      "[PresetOutputSize1]\r\n"
                                                      "PresetWidth=1000\r\n"
                                                      "PresetHeight=500\r\n"
                                                      "PresetAspect=2\r\n"
                                                      "[PresetOutputSize2]\r\n"
                                                      "PresetWidth=-4\r\n");
    ConfigManager ini(IniPath().c_str());
    // A section chosen by the caller, so that the last check can tell whether loading puts it
    // back.
    ini.setSection("Elsewhere");
    // Marks presets 0 and 1 as edited. Loading has to clear the whole mask, although the file has
    // a PAL key for preset 2 only.
    GetOutputFormat(Index("PAL"))->dirtyMask = 0x3;
    LoadFormatPresets(ini, m_presets);

    EXPECT_EQ(720, GetOutputFormat(Index("NTSC"))->presets[0].width) << "three numbers are ignored";
    EXPECT_EQ(400, GetOutputFormat(Index("PAL"))->presets[2].width);
    EXPECT_EQ(300, GetOutputFormat(Index("PAL"))->presets[2].height);
    EXPECT_EQ(180, GetOutputFormat(Index("PAL"))->presets[3].height) << "a missing key keeps the built-in size";
    EXPECT_EQ(960, GetOutputFormat(Index("HDTV"))->presets[1].width);
    EXPECT_EQ(0, GetOutputFormat(Index("PAL"))->dirtyMask);

    EXPECT_EQ(1000, m_presets[1].width);
    EXPECT_EQ(500, m_presets[1].height);
    EXPECT_EQ(2.0f, m_presets[1].pixelAspect);
    // The file gives only the pixel aspect; the image aspect follows from the size: 1000 * 2 / 500
    // = 4.
    EXPECT_EQ(4.0f, m_presets[1].imageAspect);
    EXPECT_EQ(512, m_presets[2].width) << "a size that cannot be rendered is ignored";
    EXPECT_EQ(320, m_presets[0].width);
    EXPECT_STREQ("Elsewhere", ini.getSection());
}

} // namespace
