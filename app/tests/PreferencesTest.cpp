// The preference store's writes and the automatic backup on timer 307.
#include <app/AutoBackup.h>
#include <app/Preferences.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/testing/RecordingFileServices.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <lexari/ResourceManager.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace preferencestore {
namespace {

// ---- setters write at once, and only when the value changes ----

class PreferenceWrites : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetPreferences();
        getCfgMgr()->setIniFile(m_ini.c_str());
    }
    void TearDown() override
    {
        getCfgMgr()->setIniFile(nullptr);
        ResetPreferences();
    }
    // How many ini writes `set` made.
    template <class Set> long WritesOf(Set set)
    {
        // The counter is never set back here, so only the difference counts and earlier writes in
        // the process do not matter.
        const long before = IniFileWriteCount();
        set();
        return IniFileWriteCount() - before;
    }
    // The -1 is what Windows hands back for an absent key, so a result of -1 means nothing was
    // written under that name.
    int Key(const char* key) { return GetPrivateProfileIntA("Performance", key, -1, m_ini.c_str()); }

    lumotest::TempDir m_dir;
    // Built from m_dir, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
};

TEST_F(PreferenceWrites, ASetterWritesOnlyWhatChangedUnlessItsRowSaysOtherwise)
{
    // Two rows leave the common pattern: AutoUnitConvert writes even when the value stays the
    // same, and AutoPlayPreview does not write even when it changes.
    const struct {
        Preference which;
        long writesOfTheSameValue;
        long writesOfANewValue;
    } cases[] = {
        {Preference::Thumbnails, 0, 1},      {Preference::ViewportTips, 0, 1},
        {Preference::TopoMessage, 0, 1},     {Preference::ConstantAxisRestriction, 0, 1},
        {Preference::AutoUnitConvert, 1, 1}, {Preference::AutoPlayPreview, 0, 0},
    };
    for (const auto& c : cases) {
        const char* key = PreferenceKey(c.which);
        const int value = GetPreference(c.which);
        // This check has to come before the next one, which changes the value that counts as the
        // same.
        EXPECT_EQ(c.writesOfTheSameValue, WritesOf([&] { SetPreference(c.which, value); })) << key;
        // The new value is the logical opposite, so it is 0 or 1: a preference that holds 1 is set
        // to 0, one that holds 0 to 1.
        EXPECT_EQ(c.writesOfANewValue, WritesOf([&] { SetPreference(c.which, !value); })) << key;
        EXPECT_EQ(!value, GetPreference(c.which)) << key;
        // A row that expects a write finds the new value in the file; a row that expects none must
        // leave the key absent, which Key reports as -1.
        EXPECT_EQ(c.writesOfANewValue ? !value : -1, Key(key)) << key;
    }
    // The crash save's switch stores without writing.
    EXPECT_EQ(0, WritesOf([] { StorePreference(Preference::Thumbnails, 0); }));
}

TEST_F(PreferenceWrites, TheConeConstraintAndTheLayoutLockAlwaysWrite)
{
    EXPECT_EQ(1, WritesOf([] { SetConeConstraintPreference(2.0f); }));
    // The same value a second time still counts one write, which shows that this setter does not
    // compare first.
    EXPECT_EQ(1, WritesOf([] { SetConeConstraintPreference(2.0f); }));
    // Windows reads the leading digits of the text as an integer, so the check does not depend on
    // how many decimals the float was written with.
    EXPECT_EQ(2, Key("ConeConstraint"));
    EXPECT_EQ(1, WritesOf([] { SetLockUILayoutPreference(TRUE); }));
    EXPECT_EQ(1, WritesOf([] { SetLockUILayoutPreference(TRUE); }));
    EXPECT_EQ(1, Key("LockUILayout"));
}

// ---- automatic backup ----

struct TimerCall {
    UINT_PTR id;
    int milliseconds; // -1: killed
    // EXPECT_EQ on two vectors of calls needs this; order matters there too, so a kill before a
    // start differs from a start before a kill.
    bool operator==(const TimerCall& o) const { return id == o.id && milliseconds == o.milliseconds; }
};
// The seams are plain functions and cannot carry a fixture pointer, so what they record lives at
// namespace scope and SetUp has to empty it for each test.
std::vector<TimerCall> s_timers;
bool s_captured = false;

UINT_PTR RecordSetTimer(HWND, UINT_PTR id, UINT milliseconds)
{
    s_timers.push_back({id, static_cast<int>(milliseconds)});
    // The real SetTimer returns zero for failure, so the id, 307 in these tests, reads as success.
    return id;
}
void RecordKillTimer(HWND, UINT_PTR id)
{
    s_timers.push_back({id, -1});
}
bool Captured()
{
    return s_captured;
}
const AutoBackupSeams kRecordingSeams = {RecordSetTimer, RecordKillTimer, Captured};

class Playing : public NeutralModeServices {
  public:
    // Installed for as long as the object lives. As a member of the fixture it is in place before
    // SetUp runs and goes only after TearDown.
    Playing() { InstallModeServices(this); }
    ~Playing() override { InstallModeServices(nullptr); }
    BOOL CmdIsAnimPlaying() override { return playing; }
    BOOL playing = FALSE;
};

class AutoBackupTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        GetAutoBackup().Reset();
        GetAutoBackup().SetSeams(&kRecordingSeams);
        ResetPreferences();
        // Cleared after the reset and the seams, so that a timer call made by either does not show
        // up in a test's expected list.
        s_timers.clear();
        s_captured = false;
    }
    void TearDown() override
    {
        // The reset comes while the recording seams are still in, so a timer call it makes does
        // not reach a real timer.
        GetAutoBackup().Reset();
        GetAutoBackup().SetSeams(nullptr);
        // The flag belongs to the whole program and one test ends with it set to 1, so it is put
        // back for the tests that follow.
        SetSaveRequiredFlag(0);
    }
    // The file name of each save, without its folder and arguments.
    std::vector<std::string> SavedNames()
    {
        std::vector<std::string> names;
        for (const std::string& save : m_files.saves) {
            // A recorded save is the path followed by its arguments, such as "name1.ext 1 0 0"
            // after the folder. The cut is at the first space, so the path itself must hold none.
            // Without a backslash, npos + 1 is 0 and the whole path is kept.
            const std::string path = save.substr(0, save.find(' '));
            names.push_back(path.substr(path.find_last_of('\\') + 1));
        }
        return names;
    }
    RecordingFileServices m_files;
    Playing m_modes;
};

TEST_F(AutoBackupTest, BackupsCycleThroughTheNumberedFiles)
{
    AutoBackup& backup = GetAutoBackup();
    for (int i = 0; i < 4; ++i)
        backup.Run();
    const std::string name = getResMgr()->getString(20528);
    const std::string extension = getResMgr()->getString(8520);
    // After a reset the cycle is three files long, so the fourth backup reuses number 1.
    EXPECT_EQ((std::vector<std::string>{name + "1" + extension, name + "2" + extension, name + "3" + extension,
                                        name + "1" + extension}),
              SavedNames());
    EXPECT_EQ(" 1 0 0", m_files.saves[0].substr(m_files.saves[0].find(' ')));
    // A base name of its own replaces the default.
    backup.SetBaseName("mine");
    backup.Run();
    // The new name does not restart the numbering: the fourth backup took 1, so the fifth takes 2.
    EXPECT_EQ("mine2" + extension, SavedNames().back());
}

TEST_F(AutoBackupTest, TheFileCountKeepsOneDigit)
{
    // What is kept is the last decimal digit without its sign, and 1 in place of 0: 12 gives 2, -2
    // gives 2, and 10, 0 and -10 all give 1.
    const struct {
        int asked;
        int kept;
    } cases[] = {{3, 3}, {9, 9}, {10, 1}, {12, 2}, {0, 1}, {-2, 2}, {-10, 1}};
    for (const auto& c : cases) {
        GetAutoBackup().SetFileCount(c.asked);
        EXPECT_EQ(c.kept, GetAutoBackup().GetFileCount()) << c.asked;
    }
}

// A non-positive interval would back up on every tick, a huge one overflow
// the timer's milliseconds.
TEST_F(AutoBackupTest, TheIntervalIsHeldToTheFilesPagesRange)
{
    // Values are clamped to 0.01 through 480 minutes; those inside the range stay as they are.
    const struct {
        float asked;
        float kept;
    } cases[] = {{5.0f, 5.0f}, {0.01f, 0.01f}, {0.0f, 0.01f}, {-3.0f, 0.01f}, {1e9f, 480.0f}};
    for (const auto& c : cases) {
        GetAutoBackup().SetMinutes(c.asked);
        EXPECT_FLOAT_EQ(c.kept, GetAutoBackup().GetMinutes()) << c.asked;
    }
    GetAutoBackup().SetMinutes(0.0f);
    GetAutoBackup().SetOn(TRUE);
    // The 0 asked for became 0.01 minutes, and 0.01 * 60000 is 600 milliseconds.
    EXPECT_EQ((std::vector<TimerCall>{{307, 600}}), s_timers);
}

TEST_F(AutoBackupTest, OnStartsTheTimerOffKillsItAndBatchModeKeepsItOff)
{
    GetAutoBackup().SetMinutes(2.0f);
    GetAutoBackup().SetOn(TRUE);
    GetAutoBackup().SetOn(FALSE);
    // 2 minutes * 60000 gives 120000; the -1 is the kill that switching off makes.
    EXPECT_EQ((std::vector<TimerCall>{{307, 120000}, {307, -1}}), s_timers);
    EXPECT_EQ(FALSE, GetAutoBackup().IsOn());
    // Off, the timer's next call kills it and saves nothing.
    s_timers.clear();
    GetAutoBackup().Run();
    EXPECT_EQ((std::vector<TimerCall>{{307, -1}}), s_timers);
    EXPECT_TRUE(m_files.saves.empty());

    BatchModeShellServices batch;
    // The request to switch on is made, yet IsOn stays FALSE while batch mode is in force.
    GetAutoBackup().SetOn(TRUE);
    EXPECT_EQ(FALSE, GetAutoBackup().IsOn());
}

// Playback, a captured mouse or a long operation put the backup off for ten
// seconds; the backup that runs afterwards brings the interval back.
TEST_F(AutoBackupTest, ABusyProgramPutsTheBackupOffForTenSeconds)
{
    AutoBackup& backup = GetAutoBackup();
    // Each row sets just one of the three reasons, so each is shown to be enough by itself.
    const struct {
        const char* name;
        BOOL playing;
        bool captured;
        INT_PTR busy;
    } cases[] = {{"playing", TRUE, false, 0}, {"captured mouse", FALSE, true, 0}, {"busy mark", FALSE, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_timers.clear();
        m_files.saves.clear();
        m_modes.playing = c.playing;
        s_captured = c.captured;
        backup.SetBusy(c.busy);
        backup.Run();
        EXPECT_TRUE(m_files.saves.empty());
        m_modes.playing = FALSE;
        s_captured = false;
        backup.SetBusy(0);
        backup.Run();
        EXPECT_EQ(1u, m_files.saves.size());
        // The refused run sets the 10000 millisecond retry; the run that saves sets 300000 again,
        // the 5 minutes in force after a reset.
        EXPECT_EQ((std::vector<TimerCall>{{307, 10000}, {307, 300000}}), s_timers);
    }
    // Without a retry before, a backup leaves the timer alone.
    s_timers.clear();
    // The previous run already brought the interval back, so this one has no retry to undo and
    // makes no timer call.
    backup.Run();
    EXPECT_TRUE(s_timers.empty());
}

TEST_F(AutoBackupTest, TheSaveRequiredFlagAndThumbnailsComeBack)
{
    for (int required : {0, 1}) {
        SetSaveRequiredFlag(required);
        // Off before the backup, so that a 1 seen during the save can only come from Run switching
        // thumbnails on, and the 0 afterwards from Run restoring them.
        StorePreference(Preference::Thumbnails, 0);
        // Neither 0 nor 1, so a save that did not call back fails the check below.
        int thumbnailsDuringSave = -1;
        // The callback clears the flag as a save might. With required at 1, the flag is still set
        // afterwards only if Run puts it back.
        m_files.duringSave = [&] {
            thumbnailsDuringSave = GetPreference(Preference::Thumbnails);
            SetSaveRequiredFlag(0);
        };
        GetAutoBackup().Run();
        EXPECT_EQ(1, thumbnailsDuringSave);
        EXPECT_EQ(0, GetPreference(Preference::Thumbnails));
        EXPECT_EQ(required, IsSaveRequired() ? 1 : 0);
    }
}

// A save that pumps messages may deliver timer 307 again: no backup nests.
TEST_F(AutoBackupTest, ATimerDeliveredDuringTheSaveStartsNoSecondBackup)
{
    // Calls Run from inside the save that Run started; a nested backup would add a second entry to
    // the saves.
    m_files.duringSave = [] { GetAutoBackup().Run(); };
    GetAutoBackup().Run();
    EXPECT_EQ(1u, m_files.saves.size());
    m_files.duringSave = nullptr;
    // Shows that the guard against nesting is released once the save ends; if it stayed set, the
    // count would remain 1.
    GetAutoBackup().Run();
    EXPECT_EQ(2u, m_files.saves.size());
}

} // namespace
} // namespace preferencestore
