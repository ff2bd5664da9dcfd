// The start-up read of the ini file: which owner each key reaches.
#include <app/AutoBackup.h>
#include <app/Preferences.h>
#include <app/StartupPreferences.h>

#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <orvane/TimeUnits.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace startuppreferences {
namespace {

std::vector<std::string> s_calls;

// Streams the name and then each value after a space, in argument order: a float 7.5 gives
// "SetVptSnapAngle 7.5", and a call without values gives the bare name. The expected strings in
// the tests depend on this exact format.
template <class... Values> void Record(const char* name, Values... values)
{
    std::ostringstream call;
    call << name;
    ((call << ' ' << values), ...);
    s_calls.push_back(call.str());
}

class Modes : public NeutralModeServices {
  public:
    Modes() { InstallModeServices(this); }
    ~Modes() override { InstallModeServices(nullptr); }
    void SetPerspZoomRegion(int on) override { Record("SetPerspZoomRegion", on); }
    void SetVptSnapAngle(float degrees) override { Record("SetVptSnapAngle", degrees); }
    // The perspective flag is recorded first, so ZoomAboutMouse=1 shows as "0 1" and
    // ZoomAboutMousePersp=1 as "1 1".
    void SetZoomAboutMouse(int perspective, int on) override { Record("SetZoomAboutMouse", perspective, on); }
    void SetDollyMode(int mode) override { Record("SetDollyMode", mode); }
    void GizmoSetRestoreAxis(int on) override { Record("GizmoSetRestoreAxis", on); }
};

class Viewports : public NeutralViewportServices {
  public:
    Viewports() { InstallViewportServices(this); }
    ~Viewports() override { InstallViewportServices(nullptr); }
    void SetBkgEnvLowRes(BOOL on) override { Record("SetBkgEnvLowRes", on); }
    void SetNonScaleObjSize(float size) override { Record("SetNonScaleObjSize", size); }
};

class Selection : public NeutralSelectServices {
  public:
    Selection() { InstallSelectServices(this); }
    ~Selection() override { InstallSelectServices(nullptr); }
    void SetActiveColorIndex(int index) override { Record("SetActiveColorIndex", index); }
    void LoadCustomColors() override { Record("LoadCustomColors"); }
};

class Status : public NeutralStatusServices {
  public:
    Status() { InstallStatusServices(this); }
    ~Status() override { InstallStatusServices(nullptr); }
    void ClearFilterCombinations() override { Record("ClearFilterCombinations"); }
    void AddFilterCombination(int combination) override { Record("AddFilterCombination", combination); }
    void AddClassIdFilter(ULONG superClassId, ULONG classA, ULONG classB) override
    {
        Record("AddClassIdFilter", superClassId, classA, classB);
    }
};

class Files : public NeutralFileServices {
  public:
    Files() { InstallFileServices(this); }
    ~Files() override { InstallFileServices(nullptr); }
    void SetSaverFileOptionQuiet(int option) override { Record("SetSaverFileOptionQuiet", option); }
    void SetCompressOnSaveOption(int on) override { Record("SetCompressOnSaveOption", on); }
};

// The ids are in decimal because Record streams them that way. The order counts too, since whole
// lists are compared.
const std::vector<std::string> kDefaultClassFilters = {
    "AddClassIdFilter 16 683634317 785164352", "AddClassIdFilter 80 477127810 65546644", "AddClassIdFilter 80 8211 0"};

class StartupRead : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The preferences, the backup settings and the master units outlive a fixture, so each
        // test starts from reset values and remembers the units it found.
        ResetPreferences();
        GetAutoBackup().Reset();
        GetMasterUnitInfo(&m_unitType, &m_unitScale);
    }
    void TearDown() override
    {
        // gtest calls TearDown before it destroys the fixture's members, so the ini path is
        // withdrawn while m_dir still exists.
        getCfgMgr()->setIniFile(nullptr);
        ResetPreferences();
        GetAutoBackup().Reset();
        SetMasterUnitInfo(m_unitType, m_unitScale);
    }
    // The calls the read made of an ini file holding `performance` in its
    // "Performance" section.
    std::vector<std::string> Calls(const std::string& performance)
    {
        // The text lands directly under the section header, so several keys must be separated by
        // "\r\n" within `performance`. Each call writes the same file again.
        lumotest::WriteFileBytes(m_dir.File(L"lumo.ini"), "[Performance]\r\n" + performance + "\r\n");
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"lumo.ini")).c_str());
        // Cleared last before the read, so that nothing recorded during the set-up counts as a
        // call of the read.
        s_calls.clear();
        ReadStartupPreferences();
        return s_calls;
    }
    // The calls beyond those an empty file makes.
    std::vector<std::string> ExtraCalls(const std::string& performance)
    {
        // Reads twice, first with the keys and then with an empty section, and takes out one match
        // for each call of the second read. With DollyMode=2 only "SetDollyMode 2" is left. A call
        // made once more than in the empty read stays in the result. Afterwards the program's
        // state is that of the empty read.
        std::vector<std::string> calls = Calls(performance);
        for (const std::string& always : Calls("")) {
            auto found = std::find(calls.begin(), calls.end(), always);
            if (found != calls.end())
                calls.erase(found);
        }
        return calls;
    }

    lumotest::TempDir m_dir;
    Modes m_modes;
    Viewports m_viewports;
    Selection m_selection;
    Status m_status;
    Files m_files;
    int m_unitType = 0;
    float m_unitScale = 1.0f;
};

TEST_F(StartupRead, WithoutKeysOnlyTheAlwaysAppliedItemsAreCalled)
{
    // The whole list is compared, so this also fixes the order: custom colours first, then the
    // class filters, the gizmo's axis last.
    std::vector<std::string> expected = {"LoadCustomColors"};
    expected.insert(expected.end(), kDefaultClassFilters.begin(), kDefaultClassFilters.end());
    expected.push_back("GizmoSetRestoreAxis 0");
    EXPECT_EQ(expected, Calls(""));
}

TEST_F(StartupRead, APresentKeyReachesItsOwnersSetter)
{
    const struct {
        const char* ini;
        std::vector<std::string> calls;
    } cases[] = {
        {"PerspZoomRegion=1", {"SetPerspZoomRegion 1"}},
        {"VptSnapAngle=7.5", {"SetVptSnapAngle 7.5"}},
        {"ZoomAboutMouse=1", {"SetZoomAboutMouse 0 1"}},
        {"ZoomAboutMousePersp=1", {"SetZoomAboutMouse 1 1"}},
        {"DollyMode=2", {"SetDollyMode 2"}},
        {"BkgEnvLowRes=1", {"SetBkgEnvLowRes 1"}},
        {"NonScaleObjSize=3.5", {"SetNonScaleObjSize 3.5"}},
        {"Backup=2", {"SetSaverFileOptionQuiet 2"}},
        {"WriteCompressed=1", {"SetCompressOnSaveOption 1"}},
        {"ActiveColorIndex=4", {"SetActiveColorIndex 4"}},
        {"CustomFilters=3,5", {"ClearFilterCombinations", "AddFilterCombination 3", "AddFilterCombination 5"}},
        // A value that is no number keeps the owner's default.
        {"PerspZoomRegion=on", {}},
        {"VptSnapAngle=", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.calls, ExtraCalls(c.ini)) << c.ini;
    // This setter is called even without its key, so the test looks at the full list, where the
    // call must come last and carry the file's value.
    EXPECT_EQ("GizmoSetRestoreAxis 1", Calls("TransformGizmoRestoreAxis=1").back());
}

// A count beyond the array, or below 0, takes only the filters the array
// holds; without a count the three default filters are made.
TEST_F(StartupRead, ClassFiltersComeFromTheArrayTheFileHolds)
{
    // The leading line break ends the count's line, so the array gets a line of its own. Its six
    // numbers make one filter, recorded as "16 7 8".
    const std::string oneFilter = "\r\nCustomClassIDFilters=16,0,7,0,8,0";
    const struct {
        std::string ini;
        std::vector<std::string> filters;
    } cases[] = {
        {"", kDefaultClassFilters},
        {"CustomClassIDFiltersCount=1" + oneFilter, {"AddClassIdFilter 16 7 8"}},
        {"CustomClassIDFiltersCount=5" + oneFilter, {"AddClassIdFilter 16 7 8"}},
        {"CustomClassIDFiltersCount=-2" + oneFilter, {}},
        {"CustomClassIDFiltersCount=1", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> filters;
        // Keeps only the calls that begin with the filter's name. ExtraCalls would not do here,
        // because it takes out the default filters that the first case expects.
        for (const std::string& call : Calls(c.ini))
            if (call.rfind("AddClassIdFilter", 0) == 0)
                filters.push_back(call);
        EXPECT_EQ(c.filters, filters) << c.ini;
    }
}

TEST_F(StartupRead, TheShellsOwnKeysReachTheStoreTheBackupAndTheUnits)
{
    // These keys are checked by the state they leave, not by recorded calls. An interval of -1
    // ends up at the minimum, and a file count of 12 is not taken: the count reads 2.
    Calls("ABInterval=-1\r\nABNFiles=12\r\nTransformGizmo=0\r\nNUMessage=0\r\nUnitType=2\r\nUnitScale=2.5");
    EXPECT_FLOAT_EQ(AutoBackup::kMinMinutes, GetAutoBackup().GetMinutes());
    EXPECT_EQ(2, GetAutoBackup().GetFileCount());
    EXPECT_EQ(0, GetPreference(Preference::TransformGizmo));
    EXPECT_EQ(0, GetPreference(Preference::NUMessage));
    EXPECT_EQ(1, GetPreference(Preference::TopoMessage)) << "absent: the default stays";
    // Both start with values other than the expected ones, so they must really be filled in for
    // the checks to pass.
    int type = 0;
    float scale = 0.0f;
    GetMasterUnitInfo(&type, &scale);
    EXPECT_EQ(2, type);
    EXPECT_FLOAT_EQ(2.5f, scale);
}

} // namespace
} // namespace startuppreferences
