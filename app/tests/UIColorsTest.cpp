// The UI colours of the layout file's "Colors" section: the pieces a value
// splits into, the locale's decimal separator, the fallbacks, and the grid
// switches written back in one write of the file.
#include <app/UIColors.h>

#include <modes/HomeGrid.h>

#include <testsupport/LumoTest.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <drawsy/UIColors.h>
#include <pravel/ConfigManager.h>

#include <string>
#include <vector>

namespace uicolorstest {
namespace {

constexpr int kSelection = 0;
constexpr int kFreeze = 2;
constexpr int kGrid = 3;
constexpr int kViewportBackground = 41;

class UIColoursTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_intensity = GridGetIntensity();
        m_whiteOrigin = GridGetWhiteOrigin();
        m_useGridColour = GridGetUseGridColor();
        for (int id : {kSelection, kFreeze, kGrid, kViewportBackground})
            m_saved.push_back(GetUIColor(id));
    }
    void TearDown() override
    {
        GridSetIntensity(m_intensity);
        GridSetWhiteOrigin(m_whiteOrigin);
        GridSetUseGridColor(m_useGridColour);
        int i = 0;
        for (int id : {kSelection, kFreeze, kGrid, kViewportBackground})
            SetUIColor(id, m_saved[i++]);
    }
    void Write(const char* key, const char* value) { WritePrivateProfileStringA("Colors", key, value, m_file.c_str()); }

    lumotest::TempDir m_dir;
    std::string m_file = lumotest::Narrow(m_dir.File(L"layout.cui"));
    float m_intensity = 0.0f;
    int m_whiteOrigin = 0;
    int m_useGridColour = 0;
    std::vector<Point3> m_saved;
};

// Under a comma locale a file written with points keeps the defaults until
// a value with a comma is met; after it, values are read whatever they
// hold, and one of other than three numbers keeps its colour.
TEST_F(UIColoursTest, ACommaLocaleTrustsTheFileOnlyFromItsFirstCommaOn)
{
    Write("Selection", "0.1 0.2 0.3");
    Write("Freeze", "0,5 0,25 1");
    Write("Grid", "1,0 0,0");
    Point3 grid(0.3f, 0.3f, 0.3f);
    SetUIColor(kGrid, grid);
    LoadUIColorsFrom(m_file.c_str(), ",", true);
    EXPECT_EQ(GetDefaultUIColor(kSelection), GetUIColor(kSelection));
    EXPECT_EQ(Point3(0.5f, 0.25f, 1.0f), GetUIColor(kFreeze));
    EXPECT_EQ(grid, GetUIColor(kGrid));

    LoadUIColorsFrom(m_file.c_str(), ".", true);
    EXPECT_EQ(Point3(0.1f, 0.2f, 0.3f), GetUIColor(kSelection));
}

TEST_F(UIColoursTest, MissingValuesGiveTheGreyBackgroundAndTheDefaultGridIntensity)
{
    Write("Selection", "1 0 0");
    LoadUIColorsFrom(m_file.c_str(), ".", true);
    EXPECT_EQ(Point3(0.69f, 0.69f, 0.69f), GetUIColor(kViewportBackground));
    EXPECT_FLOAT_EQ(0.62f, GridGetIntensity());
    Write("GridIntensity", "51");
    LoadUIColorsFrom(m_file.c_str(), ".", true);
    EXPECT_FLOAT_EQ(0.2f, GridGetIntensity());
}

// The grid switches go into the file in one write, the intensity as a
// truncated byte, where an outside reader finds them.
TEST_F(UIColoursTest, SavingTheGridSwitchesWritesTheFileOnceForAnOutsideReader)
{
    Write("Selection", "1 0 0");
    GridSetIntensity(0.999f);
    GridSetWhiteOrigin(0);
    GridSetUseGridColor(0);
    const long before = IniFileWriteCount();
    SaveGridColorPrefs(m_file.c_str());
    EXPECT_EQ(1, IniFileWriteCount() - before);
    EXPECT_EQ("GridIntensity=254 WhiteOrigin=0 UseGridColor=0 Selection=1 0 0\n",
              runtest::ConfigParserValues(lumotest::Widen(m_file), "Colors",
                                          "GridIntensity WhiteOrigin UseGridColor Selection"));
}

} // namespace
} // namespace uicolorstest
