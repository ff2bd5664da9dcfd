/*
 * Checks the object colour settings: channel adjustment, both palette tables, colour lookup,
 * random new colours, custom colours and the active index with its ini keys. The settings are
 * state shared by the whole module, so the fixture saves them, puts defaults in place and points
 * the configuration at a private ini file before each case, then undoes this. Cases change a
 * setting through its setter and read it back twice, from memory and from the file. Setters take
 * an index relative to the current palette's first entry, while the getter answers with the
 * absolute one.
 */
#include <select/ObjectColors.h>

#include <select/tests/SelectFixture.h>

#include <testsupport/LumoTest.h>

#include <pravel/ConfigManager.h>

#include <string>

namespace objectcolorstest {

// The colour settings' own operations, not the service set's forwarders of
// the same names.
using ObjectColors::GetActiveObjectColor;
using ObjectColors::GetNewObjectColor;
using ObjectColors::LoadCustomColors;
using ObjectColors::SetActiveColorIndex;
using ObjectColors::SetRandomObjectColors;
using ObjectColors::SetUseXCIPalette;

using namespace ObjectColors;

// Each case on the module's defaults and a private ini file.
class ObjectColorsTest : public seltest::SelectFixture {
  protected:
    // The state is saved before the defaults replace it, so that TearDown can hand back what was
    // there before the case.
    void SetUp() override
    {
        seltest::SelectFixture::SetUp();
        m_saved = GetState();
        SetState(State());
        const std::wstring path = m_dir.File(L"colours.ini");
        m_ini = std::string(path.begin(), path.end());
        getCfgMgr()->setIniFile(m_ini.c_str());
    }
    // Runs even when an assertion ends the case early, so neither the counting random source nor
    // the changed colours reach the next test.
    void TearDown() override
    {
        getCfgMgr()->setIniFile(nullptr);
        SetRandomSource(nullptr);
        SetState(m_saved);
        seltest::SelectFixture::TearDown();
    }

    // The value of an ini key of the colours' section; -12345 when absent.
    int Ini(const char* key)
    {
        // A setter that wrote nothing leaves this value standing, as getInt does not touch it for
        // an absent key. 0, -1 or -513 would not do here, since 0 and -513 are values the setters
        // really store.
        int value = -12345;
        getCfgMgr()->setSection("Performance");
        getCfgMgr()->getInt(key, &value);
        return value;
    }
    void PutIni(const char* key, int value)
    {
        getCfgMgr()->setSection("Performance");
        getCfgMgr()->putInt(key, value);
    }

    lumotest::TempDir m_dir;
    std::string m_ini;
    State m_saved;
};

// The 250 and 185 rows show that the fraction is cut, not rounded: nine tenths of 185 is 166.5 and
// gives 166, and 250 gives 224 although nine tenths of it is 225. A change of precision or of the
// order of operations can move such rows by one.
TEST_F(ObjectColorsTest, StartUpAdjustmentTruncatesInDoublePrecision)
{
    const struct {
        int (*adjust)(int);
        int in;
        int out;
    } channels[] = {{AdjustPaletteChannel, 250, 224}, {AdjustPaletteChannel, 96, 86}, {AdjustPaletteChannel, 185, 166},
                    {AdjustPaletteChannel, 239, 215}, {AdjustPaletteChannel, 7, 6},   {AdjustXciChannel, 250, 252},
                    {AdjustXciChannel, 135, 175},     {AdjustXciChannel, 255, 255},   {AdjustXciChannel, 0, 0}};
    for (const auto& c : channels)
        EXPECT_EQ(c.out, c.adjust(c.in)) << c.in;
    EXPECT_EQ(RGB(86, 86, 86), PaletteEntry(0));
    EXPECT_EQ(RGB(229, 166, 215), PaletteEntry(1));
    EXPECT_EQ(RGB(134, 6, 6), PaletteEntry(7));
    EXPECT_EQ(RGB(252, 0, 0), XciEntry(1));
}

// Entries 10-249 follow the rule of the rows the palette gives: 24 hues 15
// degrees apart, each with the shades of entries 10-19.
TEST_F(ObjectColorsTest, XciHuesReproduceTheGivenRows)
{
    // Each row pairs a shade with its half-way mix to that shade's full level, as 165,0,0 with
    // 165,82,82.
    const unsigned char first[10][3] = {{255, 0, 0},   {255, 127, 127}, {165, 0, 0},  {165, 82, 82}, {127, 0, 0},
                                        {127, 63, 63}, {76, 0, 0},      {76, 38, 38}, {38, 0, 0},    {38, 19, 19}};
    // The last hue is number 23, at 23 * 15 = 345 degrees. Its blue is a quarter of the red, cut
    // to a whole number: 255 / 4 gives 63 and 165 / 4 gives 41.
    const unsigned char last[10][3] = {{255, 0, 63},  {255, 127, 159}, {165, 0, 41}, {165, 82, 103}, {127, 0, 31},
                                       {127, 63, 79}, {76, 0, 19},     {76, 38, 47}, {38, 0, 9},     {38, 19, 23}};
    auto adjusted = [](const unsigned char* c) {
        return RGB(AdjustXciChannel(c[0]), AdjustXciChannel(c[1]), AdjustXciChannel(c[2]));
    };
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(adjusted(first[t]), XciEntry(10 + t)) << t;
        EXPECT_EQ(adjusted(last[t]), XciEntry(240 + t)) << t;
    }
    EXPECT_EQ(RGB(0, 0, 0), XciEntry(0));
    EXPECT_EQ(RGB(255, 255, 255), XciEntry(255));
}

TEST_F(ObjectColorsTest, RandomNewColoursStayInThePaletteProper)
{
    // Static, so that the lambda can use it without a capture. It restarts for each palette, and
    // 600 consecutive draws outnumber the entries of either table.
    static int draw = 0;
    SetRandomSource([] { return draw++; });
    for (int mode : {kPalette64, kPaletteXci}) {
        SetUseXCIPalette(mode);
        draw = 0;
        for (int i = 0; i < 600; ++i) {
            const int entry = FindPaletteIndex(GetNewObjectColor());
            if (mode == kPalette64) {
                // Custom colours 0-13 share (115,115,115) with no palette entry.
                ASSERT_GE(entry, 0) << i;
                ASSERT_LT(entry, ColorIndex::kPaletteCount) << i;
            } else {
                // This rules out both -1, a colour in no entry, and 0, the entry that is not
                // offered.
                ASSERT_GE(entry, 1) << i;
            }
        }
    }
    SetRandomObjectColors(FALSE);
    EXPECT_EQ(GetActiveObjectColor(), GetNewObjectColor());
}

TEST_F(ObjectColorsTest, FindPaletteIndexReadsTheCurrentTables)
{
    EXPECT_EQ(7, FindPaletteIndex(PaletteEntry(7)));
    EXPECT_EQ(64 + 14, FindPaletteIndex(RGB(0, 0, 0)));
    // Custom colours follow the 64 palette entries in the lookup, so custom colour 3 is found at
    // 67. With the XCI palette current they are not searched, and the same colour gives -1 below.
    SetCustomColor(3, RGB(1, 2, 3));
    EXPECT_EQ(64 + 3, FindPaletteIndex(RGB(1, 2, 3)));
    EXPECT_EQ(-1, FindPaletteIndex(XciEntry(1)));
    SetUseXCIPalette(kPaletteXci);
    EXPECT_EQ(1, FindPaletteIndex(XciEntry(1)));
    EXPECT_EQ(-1, FindPaletteIndex(RGB(0, 0, 0))); // entry 0 is never offered
    EXPECT_EQ(-1, FindPaletteIndex(RGB(1, 2, 3)));
}

TEST_F(ObjectColorsTest, SettingsWriteTheirKeysOnlyWhenTheyChange)
{
    // 575 less the palette's base of 512 is 63, so this sets what is already active and no key
    // appears.
    SetActiveColorIndex(63); // the default, 575
    EXPECT_EQ(-12345, Ini("ActiveColorIndex"));
    SetRandomObjectColors(TRUE);
    EXPECT_EQ(-12345, Ini("RandomObjColors"));
    SetActiveColorIndex(7);
    EXPECT_EQ(7, Ini("ActiveColorIndex"));
    EXPECT_EQ(PaletteEntry(7), GetActiveObjectColor());
    SetRandomObjectColors(FALSE);
    EXPECT_EQ(0, Ini("RandomObjColors"));
    // The free colour is active as -513 (or -1793 in the XCI palette).
    SetActiveColorIndex(-513);
    EXPECT_EQ(-513, Ini("ActiveColorIndex"));
    EXPECT_EQ(ColorIndex::kFree, GetActiveColorIndex());
    EXPECT_EQ(RGB(0, 0, 0), GetActiveObjectColor());
}

TEST_F(ObjectColorsTest, CustomColoursAreWrittenAtOnceAndLoadedWhereKeysExist)
{
    SetCustomColor(2, RGB(10, 20, 30));
    // The colour is stored as one decimal number with red in the low byte: 10 + 20 * 256 + 30 *
    // 65536 = 1971210.
    EXPECT_EQ(static_cast<int>(RGB(10, 20, 30)), Ini("CustomColor2"));
    PutIni("CustomColor5", static_cast<int>(RGB(40, 50, 60)));
    // Drops the colours held in memory, so what is found after the load can only come from the
    // file or the defaults.
    SetState(State());
    LoadCustomColors();
    EXPECT_EQ(RGB(10, 20, 30), GetCustomColor(2));
    EXPECT_EQ(RGB(40, 50, 60), GetCustomColor(5));
    EXPECT_EQ(RGB(115, 115, 115), GetCustomColor(0));
    EXPECT_EQ(RGB(255, 255, 255), GetPaletteColor(ColorIndex::kCustomFirst + 15));
}

// An index that the current palette does not hold never reaches its
// tables: it becomes its colour's entry there, else the first entry.
TEST_F(ObjectColorsTest, ActiveIndexStaysInsideTheCurrentPalette)
{
    SetActiveColorIndex(9999);
    EXPECT_EQ(ColorIndex::kPaletteFirst, GetActiveColorIndex());
    EXPECT_EQ(0, Ini("ActiveColorIndex"));

    SetUseXCIPalette(kPaletteXci); // (86,86,86) is in no XCI entry
    EXPECT_EQ(ColorIndex::kXciFirst + 1, GetActiveColorIndex());
    SetActiveColorIndex(9999);
    EXPECT_EQ(ColorIndex::kXciFirst + 1, GetActiveColorIndex());
    EXPECT_EQ(1, Ini("ActiveColorIndex"));

    // A colour both palettes hold keeps its colour across a switch.
    SetUseXCIPalette(kPalette64);
    // Puts one colour in both tables, at custom colour 4 and at XCI entry 30. The switch finds it
    // by colour, so index 68 becomes 30 and on the way back 68 again.
    SetCustomColor(4, XciEntry(30));
    SetActiveColorIndex(64 + 4);
    SetUseXCIPalette(kPaletteXci);
    EXPECT_EQ(ColorIndex::kXciFirst + 30, GetActiveColorIndex());
    EXPECT_EQ(XciEntry(30), GetActiveObjectColor());
    SetUseXCIPalette(kPalette64);
    EXPECT_EQ(ColorIndex::kCustomFirst + 4, GetActiveColorIndex());

    // The free colour belongs to no table, so a switch of palette leaves it active instead of
    // falling back to a first entry.
    SetActiveColorIndex(-513);
    SetUseXCIPalette(kPaletteXci);
    EXPECT_EQ(ColorIndex::kFree, GetActiveColorIndex());
}

TEST_F(ObjectColorsTest, SceneHasColorLooksAtEveryNodesWireColour)
{
    Node* node = NewTestNode("Box01");
    node->SetWireColour(PaletteEntry(9));
    EXPECT_TRUE(SceneHasColor(ColorIndex::kPaletteFirst + 9));
    EXPECT_FALSE(SceneHasColor(ColorIndex::kPaletteFirst + 10));
}

} // namespace objectcolorstest
