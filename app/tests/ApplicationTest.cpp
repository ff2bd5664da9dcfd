/*
 * Checks the application object and the interfaces in front of it: animate mode, numbered slots,
 * built-in class registration, teardown and the effects of the command line. Recorders derived
 * from the service sets are installed as the current services and write down what reaches them,
 * and the tests compare those records, often as ordered lists. CallRaw reaches an operation by its
 * slot number, so a test pins the position as well as the answer. The current application and the
 * installed services are shared by the whole process, so a test installs its objects before the
 * calls and clears them before they go out of scope.
 */
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/CoreCallHooks.h>
#include <app/ServiceObjects.h>
#include <services/neutral/NeutralAppShellServices.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/neutral/NeutralViewportServices.h>

#include <gtest/gtest.h>

#include <ombra/Ombra.h>
#include <orvane/RawTable.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/CustCtrl.h>
#include <pixmor/BitmapManager.h>

#include <app/init/SystemLog.h>

#include <string>
#include <vector>

namespace {

using orvane::CallRaw;

// Records the neighbours' calls of animate mode, in order.
class AnimateNeighbours : public NeutralModeServices,
                          public NeutralStatusServices,
                          public NeutralMtlEditorServices,
                          public SceneServices {
  public:
    // One list serves all four service sets, so the order of calls between different owners can be
    // compared, not just the order within one of them.
    std::vector<std::string> calls;
    // Starts away from 0, so entering animate mode has a centre to change and to bring back.
    // XformSetCenterType writes here too, so the code under test reads back what it set.
    int centerType = 2;
    BOOL localCenter = TRUE;
    BOOL snapActive = FALSE;

    BOOL GetLocalCenterAnimate() override { return localCenter; }
    int XformGetCenterType() override { return centerType; }
    void XformSetCenterType(int type) override
    {
        centerType = type;
        calls.push_back("center:" + std::to_string(type));
    }
    BOOL IsOsnapActive() override { return snapActive; }
    void MainToolbarEnableCenterFlyout(BOOL on) override { calls.push_back("flyout:" + std::to_string(on)); }
    // Answers checked for command 50003 alone; a question about another button gets FALSE.
    BOOL MainToolbarIsButtonChecked(int command) override { return command == 50003; }
    void StatusEnableButton(int command, BOOL on) override
    {
        calls.push_back("button:" + std::to_string(command) + ":" + std::to_string(on));
    }
    void MtlEditorSetAnimateFlag(int on) override { calls.push_back("mtl:" + std::to_string(on)); }
    void RedrawViews(int, int type) override { calls.push_back("redraw:" + std::to_string(type)); }
};

class AnimateMode : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The application has to exist and be current before a test calls SetAnimateMode.
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        SetApplication(m_app.get());
        InstallModeServices(&m_neighbours);
        InstallStatusServices(&m_neighbours);
        InstallMtlEditorServices(&m_neighbours);
        InstallSceneServices(&m_neighbours);
    }
    void TearDown() override
    {
        // Leaving the mode comes first, while the application and the recorders are still in place
        // to take the calls it causes. A test may end with the mode on, as
        // PivotCentreAndSnapToggle does.
        SetAnimateMode(0);
        InstallModeServices(nullptr);
        InstallStatusServices(nullptr);
        InstallMtlEditorServices(nullptr);
        InstallSceneServices(nullptr);
        // The fixture destroys m_app only after TearDown returns, so the current application is
        // cleared while the object is still alive.
        SetApplication(nullptr);
    }
    std::unique_ptr<Application> m_app;
    AnimateNeighbours m_neighbours;
};

TEST_F(AnimateMode, LocalCentreIsSavedAndRestored)
{
    SetAnimateMode(1);
    EXPECT_EQ(1, GetAnimateMode());
    EXPECT_EQ(0, m_neighbours.centerType);
    SetAnimateMode(0);
    EXPECT_EQ(2, m_neighbours.centerType);
    // The first four entries belong to entering: the centre goes from 2 to 0 with a redraw, then
    // the flyout is disabled and the material editor told. The other five belong to leaving, where
    // the flyout is enabled again before centre 2 is put back. Button 40072 is enabled on leaving
    // even though snap was inactive and nothing had disabled it.
    EXPECT_EQ(std::vector<std::string>({"center:0", "redraw:2", "flyout:0", "mtl:1", "flyout:1", "center:2", "redraw:2",
                                        "mtl:0", "button:40072:1"}),
              m_neighbours.calls);
}

TEST_F(AnimateMode, PivotCentreAndSnapToggle)
{
    // With the centre already 0 there is nothing to change or restore, so the expected list has
    // neither centre nor redraw entries in either direction.
    m_neighbours.centerType = 0;
    m_neighbours.snapActive = TRUE;
    SetAnimateMode(1);
    // SwapAnimateMode sets the new mode and answers the one it replaced, here 1.
    EXPECT_EQ(1, SwapAnimateMode(0));
    // Active snap adds the entry that disables button 40072 on entering, which the test before
    // this one does not see; leaving enables it again.
    EXPECT_EQ(std::vector<std::string>({"flyout:0", "mtl:1", "button:40072:0", "flyout:1", "mtl:0", "button:40072:1"}),
              m_neighbours.calls);

    // With GetLocalCenterAnimate answering FALSE and snap inactive, entering the mode reaches none
    // of the recorded calls, not even the material editor's flag.
    m_neighbours.calls.clear();
    m_neighbours.localCenter = FALSE;
    m_neighbours.snapActive = FALSE;
    SetAnimateMode(1);
    EXPECT_TRUE(m_neighbours.calls.empty());
}

TEST(InitSuperClasses, SixtySevenInTheirOrder)
{
    // The count is asserted before the entries are read, because the last check uses index 66. The
    // spot checks spread over the table catch an entry added in one place and dropped in another,
    // which would leave the count at 67 but shift the values between.
    ASSERT_EQ(67, kInitSuperClassCount);
    EXPECT_EQ(0x1u, kInitSuperClasses[0]);
    EXPECT_EQ(0x1070u, kInitSuperClasses[18]);
    EXPECT_EQ(0x900Fu, kInitSuperClasses[40]);
    EXPECT_EQ(0x10C0u, kInitSuperClasses[58]);
    EXPECT_EQ(0x1160u, kInitSuperClasses[66]);
    // Added in this order, the class directory keeps it.
    ClassDirectory classes;
    for (int i = 0; i < kInitSuperClassCount; ++i)
        classes.AddSuperClass(kInitSuperClasses[i]);
    // Stops the test if the directory came out shorter than the table, so the loop below does not
    // index past its end.
    ASSERT_EQ(kInitSuperClassCount, classes.Count());
    for (int i = 0; i < kInitSuperClassCount; ++i)
        EXPECT_EQ(kInitSuperClasses[i], classes[i].SuperID()) << i;
}

TEST(ApplicationInterfaceSlots, ServedPositions)
{
    // The batch mode is the application shell's answer, installed at start-up.
    InstallApplicationShell();
    Application app(GetModuleHandleA(nullptr), "", SW_SHOW);
    app.m_mainWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4242));
    SetApplication(&app);
    Interface* ip = &GetApplicationInterface();
    EXPECT_EQ(app.m_mainWindow, (CallRaw<HWND, Interface>(ip, 35)));
    EXPECT_EQ(FALSE, (CallRaw<BOOL, Interface>(ip, 441)));
    // Slot 442 takes no argument and answers nothing; its effect shows in slot 441, which turns
    // from FALSE to TRUE.
    CallRaw<void, Interface>(ip, 442);
    EXPECT_EQ(TRUE, (CallRaw<BOOL, Interface>(ip, 441)));
    EXPECT_EQ(static_cast<LogSys*>(GetSystemLog()), (CallRaw<LogSys*, Interface>(ip, 443)));
    // The class lookups of plug-ins and render commands need the program's
    // plug-in directory.
    EXPECT_EQ(&app.m_dllDir, (CallRaw<DllDir*, Interface>(ip, 444)));
    EXPECT_EQ(TRUE, (CallRaw<BOOL, Interface>(ip, 522)));
    // Slot 522 follows the preference at the time of the call: 0 makes it answer FALSE. The
    // preference is then set to 1 again, so later tests find deferred loading on.
    SetDeferredPluginLoadingPref(0);
    EXPECT_EQ(FALSE, (CallRaw<BOOL, Interface>(ip, 522)));
    SetDeferredPluginLoadingPref(1);
    // An unserved position keeps its neutral answer.
    EXPECT_EQ(0, (CallRaw<int, Interface>(ip, 506)));
    SetApplication(nullptr);
    // Without a current application the slot answers null, although app itself still exists and
    // holds its window.
    EXPECT_EQ(nullptr, (CallRaw<HWND, Interface>(ip, 35)));
    InstallAppShellServices(nullptr);
}

// The scene files' loading flag, as their service set answers it.
class LoadingFlag : public NeutralFileServices {
  public:
    BOOL IsSceneLoading() override { return loading; }
    BOOL loading = FALSE;
};

// Slot 36 answers the scene files' loading flag, raised through an open, a
// reset and the program's closing; without the files' set it is down.
TEST(ApplicationInterfaceSlots, SceneLoadingFollowsTheFilesLoadingFlag)
{
    IAppInternal* internals = &GetApplicationInternals();
    EXPECT_EQ(FALSE, (CallRaw<BOOL, IAppInternal>(internals, 36)));
    LoadingFlag files;
    InstallFileServices(&files);
    // The last value is TRUE on purpose: the flag is still raised when the set is removed, so the
    // FALSE expected afterwards can only come from the set being absent.
    for (BOOL on : {TRUE, FALSE, TRUE}) {
        files.loading = on;
        EXPECT_EQ(on, (CallRaw<BOOL, IAppInternal>(internals, 36)));
    }
    InstallFileServices(nullptr);
    EXPECT_EQ(FALSE, (CallRaw<BOOL, IAppInternal>(internals, 36)));
}

class ActivationRecorder : public NeutralViewportServices {
  public:
    void SetActiveViewportByWindow(HWND window, int updateButtons) override
    {
        m_window = window;
        m_updateButtons = updateButtons;
    }
    HWND m_window = nullptr;
    // Starts at -1, which is neither state of the flag, so the 1 expected later can only come from
    // a call.
    int m_updateButtons = -1;
};

TEST(ApplicationInterfaceSlots, SetActiveViewportActivatesByWindowWithTheNavigationButtons)
{
    ActivationRecorder viewports;
    InstallViewportServices(&viewports);
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5151));
    // Slot 31 takes the window alone; the request to update the buttons, the 1 checked below, is
    // added on the way to the viewport services.
    CallRaw<void, Interface, HWND>(&GetApplicationInterface(), 31, window);
    EXPECT_EQ(window, viewports.m_window);
    EXPECT_EQ(1, viewports.m_updateButtons);
    InstallViewportServices(nullptr);
}

TEST(ApplicationInterfaceSlots, SceneRedrawSwitchNests)
{
    Scene scene;
    // The scene is a local object, so it is made current here and taken back at the end, before it
    // is destroyed.
    SetCurrentScene(&scene);
    Interface* ip = &GetApplicationInterface();
    struct Step {
        int slot; // 39 disables, 40 enables
        // What slot 41 must answer after the step: the number of disables still open.
        int count;
        int sceneActive;
    };
    // Disables nest, and the scene is active only at count 0. Two disables raise the count to 2,
    // the first enable lowers it to 1 with the scene still inactive, and the second reaches 0 and
    // activates it. One more enable leaves the count at 0 instead of making it negative, so a
    // later disable still takes effect.
    const Step steps[] = {
        {40, 0, 1}, // an enable without a disable is ignored
        {39, 1, 0}, {39, 2, 0}, {40, 1, 0}, {40, 0, 1}, {40, 0, 1},
    };
    for (const Step& s : steps) {
        CallRaw<void, Interface>(ip, s.slot);
        EXPECT_EQ(s.count, (CallRaw<int, Interface>(ip, 41)));
        EXPECT_EQ(s.sceneActive, scene.sceneActive);
    }
    SetCurrentScene(nullptr);
}

} // namespace

namespace {

class CountingWalk : public SceneServices {
  public:
    int flags = -1;
    int xrefs = -1;
    // Keeps the two numbers it is given and reports success without visiting a node or calling the
    // callback. What is tested is the hand-over, not a walk.
    BOOL EnumSceneNodes(SceneNodeCallback*, int walkFlags, int includeXrefs) override
    {
        flags = walkFlags;
        xrefs = includeXrefs;
        return TRUE;
    }
};

class StopAtOnce : public GUPNodeCallback {
  public:
    // A walk that honours the answer would end at the first node; with CountingWalk installed this
    // is not called at all.
    int Proc(INode*) override { return 0; }
};

TEST(ServiceObjects, OperationsAnswerFromTheApplicationInTheirOrder)
{
    Application app(GetModuleHandleA(nullptr), "", SW_SHOW);
    app.m_mainWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5151));
    SetApplication(&app);
    // Slots 0 to 2 answer the instance, the main window and the plug-in directory here, and the
    // same three slots are checked again on the GUP interface below.
    BMMInterface* bmm = GetAppBMMInterface();
    EXPECT_EQ(app.m_instance, (CallRaw<HINSTANCE, BMMInterface>(bmm, 0)));
    EXPECT_EQ(app.m_mainWindow, (CallRaw<HWND, BMMInterface>(bmm, 1)));
    EXPECT_EQ(&app.m_dllDir, (CallRaw<DllDir*, BMMInterface>(bmm, 2)));
    // No directory table yet: no directory and no map paths.
    EXPECT_EQ(nullptr, (CallRaw<const char*, BMMInterface, int>(bmm, 3, 13)));
    EXPECT_EQ(0, (CallRaw<int, BMMInterface>(bmm, 4)));

    GUPInterface* gup = GetAppGUPInterface();
    EXPECT_EQ(app.m_instance, (CallRaw<HINSTANCE, GUPInterface>(gup, 0)));
    EXPECT_EQ(app.m_mainWindow, (CallRaw<HWND, GUPInterface>(gup, 1)));
    EXPECT_EQ(&app.m_dllDir, (CallRaw<DllDir*, GUPInterface>(gup, 2)));
    CountingWalk walk;
    InstallSceneServices(&walk);
    StopAtOnce callback;
    // The caller passes 0 for both numbers, yet the walk must receive 1 as its flags, so slot 4
    // supplies that value itself.
    EXPECT_EQ(TRUE, (CallRaw<BOOL, GUPInterface, GUPNodeCallback*, int, int>(gup, 4, &callback, 0, 0)));
    EXPECT_EQ(1, walk.flags);
    EXPECT_EQ(0, walk.xrefs);
    InstallSceneServices(nullptr);
    SetApplication(nullptr);
}

} // namespace

namespace {

// Adds up the classes under every superclass in the directory. ACC_ALL matters because the markers
// answer 0 to IsPublic, and a count of public classes would miss them.
int CountClasses(ClassDirectory& classes)
{
    int total = 0;
    for (int i = 0; i < classes.Count(); ++i)
        total += classes[i].Count(ACC_ALL);
    return total;
}

// Each registration adds one marker class and notes how many classes the
// directory held before it.
class RecordingRegistrations : public SceneServices,
                               public NeutralAppShellServices,
                               public NeutralFileServices,
                               public NeutralSelectServices {
  public:
    std::vector<std::string> calls;
    void Note(const char* who, void (*addClass)(ClassDesc*), ClassDesc* marker)
    {
        // The count is taken before the marker is added. After it, each entry would include its
        // own marker, and the first number would no longer be that of the core's classes alone.
        calls.push_back(std::string(who) + ":" + std::to_string(CountClasses(GetPluginDirectories()->ClassDir())));
        addClass(marker);
    }
    void RegisterBuiltInClasses(SceneAddClassCallback addClass) override { Note("scene", addClass, &m_scene); }
    void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*)) override { Note("namedsel", addClass, &m_namedSel); }
    void RegisterXRefClassDesc(AddClassCallback addClass) override { Note("xref", addClass, &m_xref); }

    class Marker : public ClassDesc {
      public:
        explicit Marker(ULONG id) : m_id(id) {}
        int IsPublic() override { return 0; }
        void* Create(BOOL) override { return nullptr; }
        const char* ClassName() override { return "Marker"; }
        // The three markers share this superclass, so one class list shows them together and in
        // the order they were added.
        SClass_ID SuperClassID() override { return 0x7E57; }
        Class_ID ClassID() override { return Class_ID(m_id, 0); }
        const char* Category() override { return ""; }

      private:
        ULONG m_id;
    };
    Marker m_scene{1};
    Marker m_namedSel{2};
    Marker m_xref{3};
};

TEST(BuiltinClasses, RegisteredThroughTheCallbackInTheirOrder)
{
    Application app(GetModuleHandleA(nullptr), "", SW_SHOW);
    SetApplication(&app);
    RecordingRegistrations recorder;
    InstallSceneServices(&recorder);
    InstallAppShellServices(&recorder);
    InstallFileServices(&recorder);
    InstallSelectServices(&recorder);
    app.RegisterBuiltinClassesInOrder();
    InstallSceneServices(nullptr);
    InstallAppShellServices(nullptr);
    InstallFileServices(nullptr);
    InstallSelectServices(nullptr);

    // The core's classes come first; each registration follows the one
    // before it.
    ASSERT_EQ(3u, recorder.calls.size());
    // The number of core classes is read from the first entry instead of being fixed here. If that
    // entry were "scene:50", coreClasses would be 50 and the next entry would have to be
    // "namedsel:51", the one class more being the scene's marker.
    const int coreClasses = std::stoi(recorder.calls[0].substr(recorder.calls[0].find(':') + 1));
    EXPECT_GT(coreClasses, 0);
    EXPECT_EQ("scene:" + std::to_string(coreClasses), recorder.calls[0]);
    EXPECT_EQ("namedsel:" + std::to_string(coreClasses + 1), recorder.calls[1]);
    // A find result of 0 means the entry starts with "xref:". The number behind it is left open,
    // so classes registered between the named selections and the xrefs do not break the test.
    EXPECT_EQ(0u, recorder.calls[2].find("xref:"));
    SubClassList* markers = app.m_dllDir.ClassDir().GetClassList(0x7E57);
    ASSERT_TRUE(markers != nullptr);
    ASSERT_EQ(3, markers->Count(ACC_ALL));
    // Class ids 1, 2 and 3 must stand at indexes 0, 1 and 2, which shows that the list keeps the
    // order of registration.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Class_ID(i + 1, 0), (*markers)[i].CD()->ClassID());
    // The markers are members of recorder, which is destroyed before app because it is declared
    // later. They leave the directory here, while both still exist.
    for (ClassDesc* marker : {static_cast<ClassDesc*>(&recorder.m_scene), static_cast<ClassDesc*>(&recorder.m_namedSel),
                              static_cast<ClassDesc*>(&recorder.m_xref)})
        app.m_dllDir.ClassDir().DeleteClass(marker);
    SetApplication(nullptr);
}

} // namespace

namespace {

// Filled by the recorder in the order the teardown calls arrive. It outlives a single test, so
// SetUp empties it.
std::vector<std::string> g_teardown;

class RecordingTeardown : public SceneServices,
                          public NeutralAppShellServices,
                          public CoreCallHooks,
                          public NeutralViewportServices {
  public:
    void FreeRecentFileList() override { g_teardown.push_back("recent"); }
    Viewport* GetLayoutViewport(int index) override
    {
        // An index outside the slots gets null, so a loop over the viewports cannot run past the
        // array.
        return index >= 0 && index < kViewportSlotCount ? &viewports[index] : nullptr;
    }
    Viewport viewports[kViewportSlotCount];
    void DestroySceneOsnapManager(Scene*) override { g_teardown.push_back("osnaps"); }
    void ClearActionTables() override { g_teardown.push_back("actions"); }
    void UninitBezFontManager() override { g_teardown.push_back("fonts"); }
    void ShapeObjectUninit() override { g_teardown.push_back("shapes"); }
    void DeleteShapeViewTracker(void*) override { g_teardown.push_back("tracker"); }
    void UnRegisterNamedSelClipsForReset() override { g_teardown.push_back("namedsel"); }
    void DestroyObjectDataReaders() override { g_teardown.push_back("readers"); }
    void UnregisterObjectConverters() override { g_teardown.push_back("converters"); }
    void DestroyScene(Scene*) override { g_teardown.push_back("scene"); }
};

class Teardown : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallSceneServices(&m_recorder);
        InstallAppShellServices(&m_recorder);
        InstallCoreCallHooks(&m_recorder);
        InstallViewportServices(&m_recorder);
        g_teardown.clear();
    }
    void TearDown() override
    {
        InstallSceneServices(nullptr);
        InstallAppShellServices(nullptr);
        InstallCoreCallHooks(nullptr);
        InstallViewportServices(nullptr);
        // The view object of a viewport is released while the viewport, a member of the recorder,
        // still exists. Both helpers below ask for such objects.
        for (Viewport& vp : m_recorder.viewports)
            ReleaseViewExpOfViewport(&vp);
    }
    // Leaves one sub-object hit in each viewport's hit log.
    void LogAHitInEachViewport()
    {
        for (Viewport& vp : m_recorder.viewports)
            ViewExpOfViewport(&vp)->LogHit(nullptr, nullptr, 1, 0, nullptr);
    }
    // Counts viewports with at least one hit, not the hits themselves, so the answer lies between
    // 0 and kViewportSlotCount.
    int ViewportsWithHits()
    {
        int count = 0;
        for (Viewport& vp : m_recorder.viewports)
            count += ViewExpOfViewport(&vp)->NumSubObjHits() > 0 ? 1 : 0;
        return count;
    }
    RecordingTeardown m_recorder;
};

TEST_F(Teardown, TakesTheApplicationDownInOrder)
{
    Application* app = ConstructApplication(GetModuleHandleA(nullptr), "", SW_SHOW);
    // A tracker that is set is what brings "tracker" into the expected list. The recorder's
    // override notes the call and deletes nothing, so the address of a fixture member can be
    // passed.
    app->m_shapeViewTracker = &m_recorder;
    LogAHitInEachViewport();
    DestroyApplication(app);
    // Without a main window there are no viewports' hit logs or recent
    // files to let go of.
    EXPECT_EQ(std::vector<std::string>(
                  {"osnaps", "actions", "fonts", "shapes", "tracker", "namedsel", "readers", "converters", "scene"}),
              g_teardown);
    EXPECT_EQ(kViewportSlotCount, ViewportsWithHits());
    // Destroying the application also clears the current one, and the call after this shows that
    // null is accepted.
    EXPECT_EQ(nullptr, GetApplication());
    DestroyApplication(nullptr);
}

TEST_F(Teardown, WithAMainWindowClearsTheViewportsHitLogsAndTheRecentFiles)
{
    Application* app = ConstructApplication(GetModuleHandleA(nullptr), "", SW_SHOW);
    // The window is the condition for the two extra steps: "recent" now appears before "namedsel",
    // and the hit logs are emptied. No tracker is set in this test, so "tracker" is absent from
    // the list.
    app->m_mainWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4242));
    LogAHitInEachViewport();
    DestroyApplication(app);
    EXPECT_EQ(std::vector<std::string>(
                  {"osnaps", "actions", "fonts", "shapes", "recent", "namedsel", "readers", "converters", "scene"}),
              g_teardown);
    EXPECT_EQ(0, ViewportsWithHits());
}

TEST(ApplicationAccessors, AnswerTheApplicationsOwnParts)
{
    // Without a current application the accessors answer null or 0 instead of reaching through it.
    EXPECT_EQ(nullptr, GetCommandPanel());
    EXPECT_EQ(0, GetHideByCategoryMask());
    EXPECT_EQ(nullptr, GetSecondWord());
    Application app(GetModuleHandleA(nullptr), "", SW_SHOW);
    SetApplication(&app);
    // The three panels get the addresses of three different members, so an accessor that answered
    // a neighbour's pointer would fail. The addresses are only compared here.
    app.m_commandPanel = reinterpret_cast<CommandPanelFrame*>(&app.m_expertMode);
    app.m_viewPanel = reinterpret_cast<ViewPanel*>(&app.m_crossing);
    app.m_statusPanel = reinterpret_cast<StatusPanel*>(&app.m_animateMode);
    app.m_scene.SetHideByCategoryFlags(0x24);
    EXPECT_EQ(app.m_commandPanel, GetCommandPanel());
    EXPECT_EQ(app.m_viewPanel, GetViewportLayout());
    EXPECT_EQ(app.m_statusPanel, GetStatusPanel());
    EXPECT_EQ(0x24, GetHideByCategoryMask());
    EXPECT_EQ(&app.m_dllDir.ClassDir(), GetSecondWord());
    SetApplication(nullptr);
}

class TrackViewDrawing : public NeutralAnimationServices {
  public:
    void SetTrackViewNoEraseDrawing(int noErase) override { calls.push_back(noErase); }
    // Holds one element per call, so the test can tell a single call from none or several.
    std::vector<int> calls;
};

TEST(CommandLineEffects, LayoutFileTrackViewDrawingAndSolidBrushes)
{
    TrackViewDrawing trackViews;
    InstallAnimationServices(&trackViews);
    // Copied into a string because the setting is changed below and the old value is needed at the
    // end. The null check is needed because a string cannot be built from a null pointer.
    const std::string before = GetCUIFrameMgr()->GetConfigFile() ? GetCUIFrameMgr()->GetConfigFile() : "";
    // Writable arrays, because argv holds char pointers and a string literal does not convert to
    // one. The layout path is an argument of its own after /c, and switches appear with both a
    // slash and a dash.
    char program[] = "Lumo.exe", c[] = "/c", layout[] = "C:\\ui\\mine.cui", d[] = "-D", g[] = "/g";
    char* argv[] = {program, c, layout, d, g};
    CommandLineSettings settings;
    ParseCommandLine(5, argv, settings);
    ApplyCommandLineEffects(settings);
    EXPECT_STREQ("C:\\ui\\mine.cui", GetCUIFrameMgr()->GetConfigFile());
    // The braces make a vector with one element of value 0, not an empty one: exactly one call,
    // with noErase off.
    EXPECT_EQ(std::vector<int>{0}, trackViews.calls);
    EXPECT_EQ(1, BrushesAreSolid());
    InstallAnimationServices(nullptr);
    // The layout file and the brush setting outlast this test, so both are set back for the tests
    // that follow.
    GetCUIFrameMgr()->SetConfigFile(before.c_str());
    MakeBrushesSolid(0);
}

} // namespace
