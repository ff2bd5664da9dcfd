/*
 * These tests cover what the program does around starting and crashing: the emergency scene save,
 * the name of the recovery file, the stored window placement, the heap threshold, menu lookup, the
 * class brush windows and some exported symbols. The emergency save tests share a fixture that
 * installs one recording object as the scene, shell and file services, so its calls land in one
 * ordered list. Modal answers must be queued before EmergencySave runs, and the questions it asked
 * are read back afterwards. The other tests are independent and build their own ini files, menu or
 * window classes.
 */
#include <app/Application.h>
#include <app/Startup.h>
#include <app/resource.h>
#include <services/neutral/NeutralAppShellServices.h>

#include <scene/SceneServices.h>
#include <services/neutral/NeutralFileServices.h>

#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>
#include <testsupport/LumoTest.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>

#include <app/init/AppDirectories.h>

#include <string>
#include <vector>

namespace {

// Each wide character is converted to a single char, so only ASCII text comes through unchanged.
// The paths and messages passed in here have to stay within that range.
std::string StartupNarrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Adds no encoding step of its own; for the ASCII captions and texts compared here the result is
// the same as UTF-8.
std::string Utf8(const std::wstring& text)
{
    return StartupNarrow(text);
}

// Records what the crash save hands to its neighbours.
class RecordingNeighbours : public SceneServices, public NeutralAppShellServices, public NeutralFileServices {
  public:
    // The result both save routes report, EvaluateAndSaveScene and SaveSceneThroughSaver alike.
    BOOL written = FALSE;
    BOOL corrupted = FALSE;
    // Starts true so that a save that never happens cannot pass for one made with the reserve
    // already freed; only a call to EvaluateAndSaveScene overwrites it.
    bool reserveHeldAtSave = true;
    const char* sceneName = "";
    // Calls from all three services in the order they arrive, so comparing the whole list also
    // checks that the recent file entry follows the save.
    std::vector<std::string> calls;

    BOOL EvaluateAndSaveScene(INode*, const char* path, BOOL* corruptedOut) override
    {
        // The reserve and both options are sampled at the moment of the save. The entry therefore
        // shows the temporary state, for example "thumbnails=0 saver=0", even though both are 1
        // again once EmergencySave has returned.
        reserveHeldAtSave = HoldsEmergencyReserve();
        calls.push_back(std::string("save:") + path + " thumbnails=" + std::to_string(m_thumbnails) +
                        " saver=" + std::to_string(m_saver));
        *corruptedOut = corrupted;
        return written;
    }
    void AddRecentFile(const char* path) override { calls.push_back(std::string("recent:") + path); }
    int GetThumbnailsPref() override { return m_thumbnails; }
    void SetThumbnailsPrefNoSave(int on) override { m_thumbnails = on; }
    const char* GetSceneFileName() override { return sceneName; }
    BOOL SaveSceneThroughSaver(const char* path, int a, int b, int c) override
    {
        // The three numbers are recorded as passed, which gives entries such as
        // "saver:C:\backup\bridge_recover.lumo 1 0 0".
        calls.push_back(std::string("saver:") + path + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c));
        return written;
    }
    int GetSaverFileOption() override { return m_saver; }
    void SetSaverFileOptionQuiet(int option) override { m_saver = option; }

    // Both options start at 1, so switching them to 0 for the save and putting them back are each
    // visible to the tests.
    int m_thumbnails = 1;
    int m_saver = 1;
};

// Gives each test an application with unsaved changes and a known backup folder, and removes every
// global pointer again in TearDown, before the members they point to are destroyed.
class EmergencySaveTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_config = std::make_unique<ConfigManager>(StartupNarrow(m_dir.File(L"test.ini")).c_str());
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        // The directory is passed with a trailing backslash, which TempDir's path gets added here.
        m_app->m_directories = std::make_unique<AppDirectories>(StartupNarrow(m_dir.Path()) + "\\");
        m_app->m_directories->SetConfig(m_config.get());
        // This folder is the prefix of the recovery paths the tests expect. The recording services
        // only note the path, so the folder does not have to exist.
        m_app->m_directories->SetAppDir(APP_AUTOBACK_DIR, "C:\\backup");
        SetApplication(m_app.get());
        InstallSceneServices(&m_neighbours);
        InstallAppShellServices(&m_neighbours);
        InstallFileServices(&m_neighbours);
        // Unsaved changes are the default for these tests; without the flag EmergencySave only
        // reports that nothing has changed and offers no save.
        SetSaveRequiredFlag(TRUE);
    }
    void TearDown() override
    {
        SetApplication(nullptr);
        InstallSceneServices(nullptr);
        InstallAppShellServices(nullptr);
        InstallFileServices(nullptr);
        SetSaveRequiredFlag(FALSE);
    }
    // Turns each modal question into "caption|text". Tests that call EmergencySave repeatedly
    // compare against one run's questions, so they depend on the transcript being emptied each
    // time it is taken.
    std::vector<std::string> Questions()
    {
        std::vector<std::string> texts;
        for (const ModalQuestion& q : Modal::TakeTranscript())
            texts.push_back(Utf8(q.caption) + "|" + Utf8(q.text));
        return texts;
    }

    // Members are destroyed in reverse order, so the application goes before the configuration
    // whose raw pointer its directories received, and the temporary folder goes last.
    lumotest::TempDir m_dir;
    std::unique_ptr<ConfigManager> m_config;
    std::unique_ptr<Application> m_app;
    RecordingNeighbours m_neighbours;
};

// The expected texts repeat the string resources word for word, so rewording a resource means
// changing them here as well.
const std::string kCaption = "Application Error";
const std::string kQuestion =
    "An error has occurred and the application will now close.\nDo you want to attempt to save a copy of the "
    "current scene?";

TEST_F(EmergencySaveTest, NoChangesShowsOnlyTheNoChangesText)
{
    SetSaveRequiredFlag(FALSE);
    // One answer is enough, because the no-changes message is the only box shown on this path.
    Modal::QueueAnswer(IDOK);
    EmergencySave(nullptr, IDS_ERROR_CAPTION, IDS_ERROR_QUESTION, IDS_ERROR_NO_CHANGES);
    EXPECT_EQ(
        std::vector<std::string>({kCaption + "|An error has occurred and the application will now close.\nNo scene "
                                             "changes have occurred since your last save."}),
        Questions());
    EXPECT_TRUE(m_neighbours.calls.empty());
}

TEST_F(EmergencySaveTest, CancelSavesNothing)
{
    Modal::QueueAnswer(IDCANCEL);
    EmergencySave(nullptr, IDS_ERROR_CAPTION, IDS_ERROR_QUESTION, IDS_ERROR_NO_CHANGES);
    EXPECT_EQ(std::vector<std::string>({kCaption + "|" + kQuestion}), Questions());
    EXPECT_TRUE(m_neighbours.calls.empty());
}

TEST_F(EmergencySaveTest, OutcomesOfTheSave)
{
    const std::string path = "C:\\backup\\bridge_recover.lumo";
    // Each row pairs the save's two results with the calls and the final report. A corrupted scene
    // that was written still joins the recent files, while a failed save leaves no recent entry.
    struct Case {
        BOOL written;
        BOOL corrupted;
        std::vector<std::string> calls;
        std::string report;
    } cases[] = {
        {TRUE,
         FALSE,
         {"save:" + path + " thumbnails=0 saver=0", "recent:" + path},
         "The scene has been saved to " + path +
             "\nThe application will now close.\nNote: The contents of this file may not be intact depending on "
             "the severity of the error."},
        {TRUE,
         TRUE,
         {"save:" + path + " thumbnails=0 saver=0", "recent:" + path},
         "The scene was corrupted but an attempt to recover the intact parts of the scene has been saved to " + path},
        {FALSE, FALSE, {"save:" + path + " thumbnails=0 saver=0"}, "Recovery failed.\nThe application will now close."},
    };
    m_neighbours.sceneName = "bridge.lumo";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        m_neighbours.calls.clear();
        m_neighbours.written = c.written;
        m_neighbours.corrupted = c.corrupted;
        // The first OK agrees to the save and the second closes the report that follows it.
        Modal::QueueAnswer(IDOK);
        Modal::QueueAnswer(IDOK);
        EmergencySave(nullptr, IDS_ERROR_CAPTION, IDS_ERROR_QUESTION, IDS_ERROR_NO_CHANGES);
        EXPECT_EQ(c.calls, m_neighbours.calls);
        EXPECT_EQ(std::vector<std::string>({kCaption + "|" + kQuestion, kCaption + "|" + c.report}), Questions());
        // Both options are back as they were.
        EXPECT_EQ(1, m_neighbours.m_thumbnails);
        EXPECT_EQ(1, m_neighbours.m_saver);
    }
}

TEST_F(EmergencySaveTest, TheSceneEvaluatesAndSavesThroughTheSaver)
{
    // The scene model's own EvaluateAndSaveScene, on the application's
    // scene: its saver's answer decides the report.
    InstallSceneServices(nullptr);
    const std::string path = "C:\\backup\\bridge_recover.lumo";
    m_neighbours.sceneName = "bridge.lumo";
    for (const BOOL written : {TRUE, FALSE}) {
        SCOPED_TRACE(written);
        m_neighbours.calls.clear();
        m_neighbours.written = written;
        Modal::QueueAnswer(IDOK);
        Modal::QueueAnswer(IDOK);
        EmergencySave(nullptr, IDS_ERROR_CAPTION, IDS_ERROR_QUESTION, IDS_ERROR_NO_CHANGES);
        // With the scene model doing the save, the first recorded call is the saver's rather than
        // "save:", and the recent file entry follows only when the saver returned TRUE.
        std::vector<std::string> calls = {"saver:" + path + " 1 0 0"};
        if (written)
            calls.push_back("recent:" + path);
        EXPECT_EQ(calls, m_neighbours.calls);
        const std::vector<std::string> questions = Questions();
        // Stops the test here if the count is wrong, since questions[1] is read next.
        ASSERT_EQ(2u, questions.size());
        EXPECT_EQ(written ? kCaption + "|The scene has been saved to " + path +
                                "\nThe application will now close.\nNote: The contents of this file may not be "
                                "intact depending on the severity of the error."
                          : kCaption + "|Recovery failed.\nThe application will now close.",
                  questions[1]);
    }
}

TEST_F(EmergencySaveTest, ReserveIsFreedFirstAndASecondReleaseIsHarmless)
{
    // The recorder's default result is FALSE, so this save fails, but its report still needs the
    // second answer.
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(IDOK);
    EmergencySave(nullptr, IDS_OUT_OF_MEMORY_CAPTION, IDS_OUT_OF_MEMORY_QUESTION, IDS_OUT_OF_MEMORY_NO_CHANGES);
    EXPECT_FALSE(m_neighbours.reserveHeldAtSave);
    // The save has already given the reserve up, so this is the repeated release; it must leave
    // the state at not held.
    ReleaseEmergencyReserve();
    EXPECT_FALSE(HoldsEmergencyReserve());
    const std::vector<std::string> questions = Questions();
    ASSERT_EQ(2u, questions.size());
    EXPECT_EQ("Out of Memory|The application has run out of memory and will now close.\nDo you want to attempt to "
              "save a copy of the current scene?",
              questions[0]);

    // With the reserve gone and nothing to save, the out of memory texts must still come up on the
    // no-changes path.
    SetSaveRequiredFlag(FALSE);
    Modal::QueueAnswer(IDOK);
    EmergencySave(nullptr, IDS_OUT_OF_MEMORY_CAPTION, IDS_OUT_OF_MEMORY_QUESTION, IDS_OUT_OF_MEMORY_NO_CHANGES);
    EXPECT_EQ(std::vector<std::string>({"Out of Memory|The application has run out of memory and will now close.\nNo "
                                        "scene changes have occurred since your last save."}),
              Questions());
}

TEST(RecoveryPath, NameCutBeforeItsLastDot)
{
    // Any folder in the scene name is dropped, the rest is cut at its last dot and "_recover.lumo"
    // is added, so "a.b.lumo" gives "a.b_recover.lumo". A null or empty name becomes "Untitled",
    // and the directory works with or without its trailing backslash.
    struct Case {
        const char* dir;
        const char* scene;
        const char* expected;
    } cases[] = {
        {"C:\\auto", "bridge.lumo", "C:\\auto\\bridge_recover.lumo"},
        {"C:\\auto\\", "", "C:\\auto\\Untitled_recover.lumo"},
        {"C:\\auto", nullptr, "C:\\auto\\Untitled_recover.lumo"},
        {"C:\\auto", "a.b.lumo", "C:\\auto\\a.b_recover.lumo"},
        {"C:\\auto", "noext", "C:\\auto\\noext_recover.lumo"},
        {"C:\\auto", "D:\\scenes\\x.lumo", "C:\\auto\\x_recover.lumo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RecoveryPath(c.dir, c.scene)) << (c.scene ? c.scene : "(null)");
}

TEST(MainWindowPlacement, SizePlaceAndMaximized)
{
    // An entry with the wrong number of values falls back as a whole: "Size=1024,700,5" gives 800
    // by 600 and "Place=10" gives CW_USEDEFAULT for both coordinates. A stored maximized state
    // turns SW_SHOWDEFAULT into SW_SHOWMAXIMIZED but does not override a request for SW_MINIMIZE.
    struct Case {
        const char* windowState;
        MainWindowPlacement expected;
        int showCommand;
        int expectedShow;
    } cases[] = {
        {"", {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, false}, SW_SHOWDEFAULT, SW_SHOWDEFAULT},
        {"Size=1024,700\nPlace=10,20\n", {10, 20, 1024, 700, false}, SW_SHOWDEFAULT, SW_SHOWDEFAULT},
        {"Size=1024,700,5\nPlace=10\n",
         {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, false},
         SW_SHOWDEFAULT,
         SW_SHOWDEFAULT},
        {"Maximized=1\n", {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, true}, SW_SHOWDEFAULT, SW_SHOWMAXIMIZED},
        {"Maximized=1\n", {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, true}, SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {"Maximized=1\n", {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, true}, SW_MINIMIZE, SW_MINIMIZE},
        {"Maximized=0\n", {CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, false}, SW_SHOWNORMAL, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowState);
        // A new folder for each row keeps one row's settings from reaching the next.
        lumotest::TempDir dir;
        const std::wstring file = dir.File(L"lumo.ini");
        lumotest::WriteFileBytes(file, std::string("[WindowState]\n") + c.windowState);
        ConfigManager config(StartupNarrow(file).c_str());
        const MainWindowPlacement p = ReadMainWindowPlacement(config);
        EXPECT_EQ(c.expected.x, p.x);
        EXPECT_EQ(c.expected.y, p.y);
        EXPECT_EQ(c.expected.width, p.width);
        EXPECT_EQ(c.expected.height, p.height);
        EXPECT_EQ(c.expected.maximized, p.maximized);
        EXPECT_EQ(c.expectedShow, ResolveShowCommand(p.maximized, c.showCommand));
    }
}

TEST(HeapThreshold, DefaultStoredAndNonPositive)
{
    // A missing key gives 1016. Zero and negative values are returned as stored, and it is
    // ApplyHeapThreshold that turns them down by returning false.
    struct Case {
        const char* performance;
        int threshold;
        bool applied;
    } cases[] = {
        {"", 1016, true},
        {"SmallBlockHeapThreshold=512\n", 512, true},
        {"SmallBlockHeapThreshold=0\n", 0, false},
        {"SmallBlockHeapThreshold=-3\n", -3, false},
    };
    for (const Case& c : cases) {
        lumotest::TempDir dir;
        const std::wstring file = dir.File(L"lumo.ini");
        lumotest::WriteFileBytes(file, std::string("[Performance]\n") + c.performance);
        ConfigManager config(StartupNarrow(file).c_str());
        const int threshold = ReadHeapThreshold(config);
        EXPECT_EQ(c.threshold, threshold) << c.performance;
        EXPECT_EQ(c.applied, ApplyHeapThreshold(threshold)) << c.performance;
    }
}

TEST(FindMenuItemByText, WholeTextsOfTopLevelItems)
{
    // A null menu and a menu without items both answer -1, the same as a text that is not found.
    EXPECT_EQ(-1, FindMenuItemByText(nullptr, "&Debug"));
    HMENU menu = CreateMenu();
    EXPECT_EQ(-1, FindMenuItemByText(menu, "&Debug"));
    AppendMenuA(menu, MF_STRING, 1, "&File");
    AppendMenuA(menu, MF_STRING, 2, "&Debug Tools");
    AppendMenuA(menu, MF_STRING, 3, "&Debug");
    // The result is the zero-based position, not the command id: "&Debug" has id 3 but position 2.
    // A prefix match would have stopped at "&Debug Tools" in position 1.
    EXPECT_EQ(2, FindMenuItemByText(menu, "&Debug"));
    EXPECT_EQ(0, FindMenuItemByText(menu, "&File"));
    // The ampersand counts as part of the text, so leaving it out finds nothing.
    EXPECT_EQ(-1, FindMenuItemByText(menu, "Debug"));
    // The menu was never attached to a window, so no window will destroy it.
    DestroyMenu(menu);
}

TEST(ClassBrushWindows, EveryNameGetsAnEntryAndRecolouringSkipsNullOnes)
{
    // Only two of the classes exist here: the others fail and leave nulls.
    WNDCLASSA windowClass{};
    // The zeroed structure leaves the class without a background brush, so the nonzero brush
    // checked after RecolorClassBrushes must have been set by that call.
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GRAY";
    RegisterClassA(&windowClass);
    windowClass.lpszClassName = "TimePanel";
    RegisterClassA(&windowClass);

    CreateClassBrushWindows();
    // Names whose window could not be created still count, which keeps each index tied to its
    // name.
    ASSERT_EQ(kClassBrushWindowCount, ClassBrushWindowCount());
    int made = 0;
    for (int i = 0; i < kClassBrushWindowCount; ++i)
        made += ClassBrushWindowAt(i) != nullptr;
    // A lower bound rather than an exact count, so further classes registered in the process do
    // not break the test.
    EXPECT_GE(made, 2);
    // Entries 0 and 23 are the positions that must hold windows here, so reordering the list of
    // names means changing these indexes.
    EXPECT_TRUE(ClassBrushWindowAt(0) != nullptr);
    EXPECT_TRUE(ClassBrushWindowAt(23) != nullptr);
    // Not windows of the desktop: message-only.
    EXPECT_NE(GetDesktopWindow(), GetAncestor(ClassBrushWindowAt(0), GA_PARENT));
    // Most entries can be null at this point, so the call has to pass over them to get through the
    // list.
    RecolorClassBrushes();
    EXPECT_NE(0, GetClassLongPtrA(ClassBrushWindowAt(0), GCLP_HBRBACKGROUND));
    DestroyClassBrushWindows();
    EXPECT_EQ(0, ClassBrushWindowCount());
}

} // namespace

namespace {

TEST(ProgramExports, InlineMethodsAndTheMatrixHelperByTheirCompilerNames)
{
    // The flag maps the executable without loading its dependencies or running its entry code, so
    // its exports can be looked up without starting the program.
    HMODULE program =
        LoadLibraryExW((lumotest::BinDir() + L"\\Lumo.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_TRUE(program != nullptr);
    // These are Itanium C++ mangled names. They include the parameter types, as in
    // "R7Matrix36Point3" for a Matrix3 reference and a Point3, so changing a signature changes the
    // exported name and fails the lookup.
    for (const char* name :
         {"_ZN7HelpSys11getHelpHWndEv", "_ZN7HelpSys12getClickHelpEv", "_Z20SetMatrixTranslationR7Matrix36Point3"})
        EXPECT_TRUE(GetProcAddress(program, name) != nullptr) << name;
    FreeLibrary(program);
}

} // namespace
