// File Reset: the question, the order of the reset steps across the other
// subsystems (recorded through their service sets), the start-up scene and
// what a new scene starts with.
#include <files/FileOptions.h>
#include <files/LoadingState.h>
#include <files/ResetScene.h>

#include "SaveTestSupport.h"

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>

#include <aidra/HelpSys.h>
#include <orvane/Control.h>
#include <orvane/TimeUnits.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

#include "DialogCapture.h"

#include <fstream>

namespace {

using savetest::Calls;

// The panel task number that counts as Create. The reset is expected to reset six tasks counted
// from it, 60000 to 60005.
constexpr int kCreateTask = 60000;

// Every subsystem a reset reaches, recording the steps in one list.
class ResetNeighbours : public NeutralCmdPanelServices,
                        public NeutralAnimationServices,
                        public NeutralRenderServices,
                        public NeutralMtlEditorServices,
                        public NeutralStatusServices,
                        public NeutralSelectServices,
                        public NeutralModeServices,
                        public NeutralViewportServices,
                        public NeutralFileServices {
  public:
    // One object is installed in nine service sets, so calls to any of them end in the same list
    // and their relative order can be checked.
    explicit ResetNeighbours(Calls& calls) : m_calls(calls)
    {
        InstallCmdPanelServices(this);
        InstallAnimationServices(this);
        InstallRenderServices(this);
        InstallMtlEditorServices(this);
        InstallStatusServices(this);
        InstallSelectServices(this);
        InstallModeServices(this);
        InstallViewportServices(this);
        InstallFileServices(this);
    }
    // The sets are global and point at this object, so each is emptied before the object goes.
    ~ResetNeighbours() override
    {
        InstallCmdPanelServices(nullptr);
        InstallAnimationServices(nullptr);
        InstallRenderServices(nullptr);
        InstallMtlEditorServices(nullptr);
        InstallStatusServices(nullptr);
        InstallSelectServices(nullptr);
        InstallModeServices(nullptr);
        InstallViewportServices(nullptr);
        InstallFileServices(nullptr);
    }

    void CancelDisplayPickModes() override { Add("CancelDisplayPickModes"); }
    void StopCreating() override { Add("StopCreating"); }
    void TaskReset(int task) override { Add("TaskReset " + std::to_string(task)); }
    void ClearAllTrackLists() override { Add("ClearAllTrackLists"); }
    void RebuildAllTrackLists() override { Add("RebuildAllTrackLists"); }
    void ResetTimeConfiguration() override { Add("ResetTimeConfiguration"); }
    void ResetTimePanelButtons() override { Add("ResetTimePanelButtons"); }
    void ResetTrackViewLayouts() override { Add("ResetTrackViewLayouts"); }
    void SetTimePanelButtonState(int command, int state) override
    {
        Add("SetTimePanelButtonState " + std::to_string(command) + " " + std::to_string(state));
    }
    void CloseRenderDialog() override { Add("CloseRenderDialog"); }
    void ResetCurrentRenderSettings() override { Add("ResetCurrentRenderSettings"); }
    void CloseEnvironmentAndEffectsDialogs() override { Add("CloseEnvironmentAndEffectsDialogs"); }
    void ResetPreviewSettings() override { Add("ResetPreviewSettings"); }
    void FreeRenderFrameBuffer() override { Add("FreeRenderFrameBuffer"); }
    void ResetRenderEnvironment(ReferenceTarget*) override { Add("ResetRenderEnvironment"); }
    void ResetMtlEditorObject(ReferenceTarget*) override { Add("ResetMtlEditorObject"); }
    void MtlEditorReset(int step) override { Add("MtlEditorReset " + std::to_string(step)); }
    void DestroyMtlBrowsers() override { Add("DestroyMtlBrowsers"); }
    void CloseDisplayFloater() override { Add("CloseDisplayFloater"); }
    void ClearTimeTags() override { Add("ClearTimeTags"); }
    void MainToolbarResetState() override { Add("MainToolbarResetState"); }
    void StatusResetSnapToggles() override { Add("StatusResetSnapToggles"); }
    void CloseSelectionFloater() override { Add("CloseSelectionFloater"); }
    void ResetArrayParams() override { Add("ResetArrayParams"); }
    void ResetSpacingTool() override { Add("ResetSpacingTool"); }
    // Answers without recording, so the reset can ask for the task without an entry appearing in
    // the list.
    int GetPanelTaskId() override { return panelTask; }
    void ResetSceneGlobals(int closing) override { Add("ResetSceneGlobals " + std::to_string(closing)); }
    void CloseTransformTypeIn() override { Add("CloseTransformTypeIn"); }
    void ResetAxisAlignDialogState() override { Add("ResetAxisAlignDialogState"); }
    void ResetMirrorDialogState() override { Add("ResetMirrorDialogState"); }
    void ResetAlignDialogState() override { Add("ResetAlignDialogState"); }
    void ResetSnapshotDialogState() override { Add("ResetSnapshotDialogState"); }
    void ResetSnapSettings() override { Add("ResetSnapSettings"); }
    void ModeStackSetStd(int id) override { Add("ModeStackSetStd " + std::to_string(id)); }
    void CloseAllTreeEntries() override { Add("CloseAllTreeEntries"); }
    void XformResetModeTables() override { Add("XformResetModeTables"); }
    void CloseGridAndSnapSettings() override { Add("CloseGridAndSnapSettings"); }
    void InvalidateAllViewports() override { Add("InvalidateAllViewports"); }
    void UpdateObjectCount() override { Add("UpdateObjectCount"); }
    // The state the reset holds while it runs, seen from its first step
    // that has nothing else to say.
    void ResetDefaultViews() override
    {
        // Writes the loading flag and the scene's sceneActive into the entry, with -1 for no
        // current scene. The full run expects "loading 1 redraw 0" here: loading is raised and
        // redraw held off by this step.
        Add(std::string("ResetDefaultViews loading ") + std::to_string(SceneFiles::IsSceneLoading()) + " redraw " +
            std::to_string(GetScene() ? GetScene()->sceneActive : -1));
    }
    void ResetViewControlButtons() override { Add("ResetViewControlButtons"); }
    void DestroyXRefSceneDialogs() override { Add("DestroyXRefSceneDialogs"); }
    void ClearRememberedFileDirectories() override { Add("ClearRememberedFileDirectories"); }
    int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet) override
    {
        // The arguments go into the entry in parameter order, so the call for startup.lumo ends in
        // "0 1 0": makeCurrent 0, redraw 1, quiet 0. No file is read.
        Add(std::string("SceneIOLoadFromFile ") + path + " " + std::to_string(makeCurrent) + " " +
            std::to_string(redraw) + " " + std::to_string(quiet));
        return 1;
    }

    int panelTask = kCreateTask;

  private:
    void Add(const std::string& call) { m_calls.push_back(call); }
    Calls& m_calls;
};

// Writes into the same list as ResetNeighbours, which is how the SetAppLoadingStartupScene entries
// can be checked to fall just before and just after the scene load.
class ResetShell : public savetest::RecordingShell {
  public:
    explicit ResetShell(Calls& calls) : RecordingShell(calls), m_calls(calls) {}
    const char* GetAppTitleText() override { return "Lumo Reset Test"; }
    void SetAppAnimateMode(int on) override { m_calls.push_back("SetAppAnimateMode " + std::to_string(on)); }
    void SetAppLoadingStartupScene(BOOL loading) override
    {
        m_calls.push_back("SetAppLoadingStartupScene " + std::to_string(loading));
    }

  private:
    Calls& m_calls;
};

// param is the Calls list given at registration. The entry holds the notification code and the
// loading flag at that moment, such as "notify 5 loading 0" before the reset and "notify 6 loading
// 0" after it.
void RecordResetNotification(void* param, NotifyInfo* info)
{
    static_cast<Calls*>(param)->push_back("notify " + std::to_string(info->intcode) + " loading " +
                                          std::to_string(SceneFiles::IsSceneLoading()));
}

// Does nothing; it fills both function arguments of an undo entry that only has to exist.
void NoStep(void*, int) {}

// Builds a scene with a bare root node and routes the recorded services, the shell and both reset
// notifications into calls. A test can then run the reset and compare or search that one list.
class ResetSceneTest : public savetest::SaveFixture {
  protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        InstallAppShellServices(&m_shell);
        // The start-up folder becomes the test's temporary folder, so a test decides whether there
        // is a start-up scene by writing or deleting startup.lumo there.
        core.dirs[kStartupDir] = lumotest::Narrow(dir.Path());
        RegisterNotification(RecordResetNotification, &calls, NOTIFY_SYSTEM_PRE_RESET);
        RegisterNotification(RecordResetNotification, &calls, NOTIFY_SYSTEM_POST_RESET);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        SetCurrentScene(&m_scene);
        // Drops anything the set-up itself recorded, so the first entry a test sees comes from its
        // own actions.
        calls.clear();
    }
    void TearDown() override
    {
        // m_scene is a member of the fixture, so the global pointer to it is cleared before it is
        // destroyed. The base tear-down comes last, the reverse of SetUp.
        SetCurrentScene(nullptr);
        UnRegisterNotification(RecordResetNotification, &calls);
        SaveFixture::TearDown();
    }

    static constexpr int kStartupDir = 10;
    // calls comes from the base class, so it is built before these recorders and destroyed after
    // them.
    ResetNeighbours m_neighbours{calls};
    ResetShell m_shell{calls};
    Scene m_scene;
    RootNode* m_root = nullptr;
};

TEST_F(ResetSceneTest, RunsEveryStepInOrderThenLoadsTheStartupScene)
{
    const std::string startup = lumotest::Narrow(dir.File(L"startup.lumo"));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the reset looks for it. Its contents don't matter, because the recording SceneIOLoadFromFile
    // doesn't open it.
    std::ofstream(startup) << "scene";
    // With 1 the reset runs without the question; the tests that pass 0 queue an answer first.
    SceneFiles::ResetSceneCommand(1);

    // The first notification goes out while loading is still 0; by ResetDefaultViews, the sixth
    // entry, it is 1. The whole list is compared, so an added, missing or moved call fails the
    // test.
    Calls expected = {"notify 5 loading 0",
                      "CancelDisplayPickModes",
                      "StopCreating",
                      "DestroyXRefSceneDialogs",
                      "ClearAllTrackLists",
                      "ResetDefaultViews loading 1 redraw 0",
                      "ResetSceneGlobals 0",
                      "ClearRememberedFileDirectories",
                      "CloseDisplayFloater",
                      "CloseSelectionFloater",
                      "CloseTransformTypeIn",
                      "CloseRenderDialog",
                      "DestroyMtlBrowsers",
                      "ResetMtlEditorObject",
                      "ResetRenderEnvironment",
                      "ResetTimeConfiguration",
                      "ResetCurrentRenderSettings",
                      "CloseEnvironmentAndEffectsDialogs",
                      "ClearTimeTags",
                      "ResetPreviewSettings",
                      "ResetAxisAlignDialogState",
                      "ResetMirrorDialogState",
                      "ResetArrayParams",
                      "ResetAlignDialogState",
                      "ResetSnapshotDialogState",
                      "ResetSnapSettings",
                      "ResetSpacingTool",
                      "MtlEditorReset 1",
                      "ModeStackSetStd 6",
                      "MainToolbarResetState",
                      "StatusResetSnapToggles",
                      "ResetTimePanelButtons",
                      "ResetViewControlButtons",
                      "ResetTrackViewLayouts",
                      "CloseAllTreeEntries",
                      "XformResetModeTables"};
    for (int task = kCreateTask; task < kCreateTask + 6; ++task)
        expected.push_back("TaskReset " + std::to_string(task));
    // The start-up flag is 1 around the load alone and back to 0 before the second material editor
    // step. Loading is 0 again by the closing notification.
    const Calls after = {"SetAppAnimateMode 0",         "SetTimePanelButtonState 50024 0",
                         "SetAppLoadingStartupScene 1", "SceneIOLoadFromFile " + startup + " 0 1 0",
                         "SetAppLoadingStartupScene 0", "MtlEditorReset 2",
                         "CloseGridAndSnapSettings",    "FreeRenderFrameBuffer",
                         "InvalidateAllViewports",      "RebuildAllTrackLists",
                         "UpdateObjectCount",           "notify 6 loading 0"};
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(expected, calls);
    EXPECT_EQ(1, m_scene.sceneActive);
    EXPECT_EQ(0, SceneFiles::IsSceneLoading());
}

// Outside the Create task the reset asks the main window to switch to it
// instead; without a start-up scene, or with its load switched off, none
// is loaded.
TEST_F(ResetSceneTest, StartupSceneAndCreateTaskCases)
{
    // The first three fields set up a row, the last two say which recorded calls must appear. In
    // the second row task 60001 is not Create, so StopCreating must be absent, while the existing
    // file with loading switched on must bring a load.
    const struct {
        int task;
        bool startupExists;
        int loadStartup;
        bool stopsCreating;
        bool loads;
    } cases[] = {
        {kCreateTask, false, 1, true, false},
        {kCreateTask + 1, true, 1, false, true},
        {kCreateTask, true, 0, true, false},
    };
    const std::string startup = lumotest::Narrow(dir.File(L"startup.lumo"));
    for (const auto& c : cases) {
        // The sums 60001, 60002 and 60000 differ, so a failure message tells the rows apart.
        SCOPED_TRACE(c.task + c.loadStartup);
        // Removes the file left by an earlier row; without this, the result for a missing scene
        // would depend on the order of the rows.
        DeleteFileA(startup.c_str());
        if (c.startupExists)
            std::ofstream(startup) << "scene";
        m_neighbours.panelTask = c.task;
        SceneFiles::SetLoadStartupSceneOnReset(c.loadStartup);
        calls.clear();
        SceneFiles::ResetSceneCommand(1);
        // Matches the start of an entry, since SceneIOLoadFromFile entries go on with the path and
        // three numbers.
        const auto has = [this](const std::string& prefix) {
            for (const std::string& call : calls) {
                if (call.compare(0, prefix.size(), prefix) == 0)
                    return true;
            }
            return false;
        };
        EXPECT_EQ(c.stopsCreating, has("StopCreating"));
        EXPECT_EQ(c.loads, has("SceneIOLoadFromFile"));
    }
    // The switch outlives the fixture and the last row left it at 0, so it is set back to 1 for
    // the tests that follow.
    SceneFiles::SetLoadStartupSceneOnReset(1);
}

// "No" leaves everything as it was: no step, no notification.  "Yes"
// resets; the question carries the program's title.
TEST_F(ResetSceneTest, TheQuestionDecides)
{
    // A named scene makes the difference visible: the name must survive a refused reset and be
    // empty after an accepted one.
    SceneFiles::SetCurrentFilePath("C:\\scenes\\house.lumo", "house.lumo");
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(0, SceneFiles::ResetSceneCommand(0));
    EXPECT_TRUE(calls.empty());
    EXPECT_STREQ("house.lumo", SceneFiles::GetSceneFileName());

    std::string caption;
    ModalAnswer yes;
    // Runs with the dialog's window while the question is open: it copies the caption, then sends
    // the message a click on OK would send. The caption is captured by reference, so it can be
    // checked after the dialog has gone.
    yes.drive = [&caption](HWND dialog) {
        char text[128] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    Modal::QueueAnswer(yes);
    SceneFiles::ResetSceneCommand(0);
    EXPECT_EQ("Lumo Reset Test", caption);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("notify 5 loading 0", calls.front());
    EXPECT_STREQ("", SceneFiles::GetSceneFileName());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(L"#456", asked[0].text);
}

TEST_F(ResetSceneTest, QuestionHelpOpensItsTopic)
{
    ModalAnswer help;
    // Sends a help request as F1 would, then cancels, so the question closes and no reset follows.
    help.drive = [](HWND dialog) {
        HELPINFO info = {};
        info.cbSize = sizeof info;
        SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    getHelpSys()->clearRecordedCalls();
    Modal::QueueAnswer(help);
    SceneFiles::ResetSceneCommand(0);
    const std::vector<HelpCall> helped = getHelpSys()->getRecordedCalls();
    ASSERT_EQ(1u, helped.size());
    EXPECT_EQ(HELP_TYPE_CONTEXT, helped[0].type);
    EXPECT_EQ(SceneFiles::kResetHelpId, helped[0].data);
}

// The question as the user sees it: the question icon painted at its spot
// left of the text, nothing else there.
TEST_F(ResetSceneTest, QuestionShowsItsIconBesideTheText)
{
    // The dialog is created modeless, so the test keeps control and can capture it instead of
    // waiting for an answer.
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(SceneFiles::kResetQuestionDialog),
                                     nullptr, SceneFiles::ResetQuestionDlgProc, 0);
    ASSERT_NE(nullptr, dialog);
    // SWP_NOMOVE and SWP_NOSIZE make the zero position and size ignored; the call shows the dialog
    // and puts it on top before the capture.
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    const lumotest::BmpImage image = dialogcapture::CaptureClient(dialog, "reset-question.bmp");
    // The window goes before the checks, which work on the captured image, so a failed assertion
    // leaves no topmost window behind.
    DestroyWindow(dialog);
    const auto painted = [&image](int left, int top, int side) {
        return dialogcapture::PaintedPixels(image, left, top, side);
    };
    // The top of a 32-pixel icon centred a quarter of the way down: a client height of 103 gives
    // 104 / 4 - 16 = 10. Heights below 63 would give a negative top, which the next assertion
    // stops.
    const int iconTop = (image.height + 1) / 4 - 16;
    ASSERT_GE(iconTop, 0);
    EXPECT_GT(painted(20, iconTop, 32), 200) << "the question icon";
    EXPECT_EQ(0, painted(image.width - 12, 0, 10)) << "the top right corner stays empty";
}

// A new scene shows the default units, has nothing to undo and is not
// modified.
TEST_F(ResetSceneTest, NewSceneStartsWithDefaultUnitsNoUndoAndNoChanges)
{
    // Units, undo list and save flag are first moved away from a new scene's state; otherwise the
    // checks could pass with a reset that did nothing.
    DispInfo metric;
    metric.dispType = UNITDISP_METRIC;
    metric.customName = "yard";
    SetUnitDisplayInfo(&metric);
    int step = 0;
    getUndoMgr()->addOp(NoStep, sizeof step, &step, NoStep, sizeof step, &step, 0);
    SetSaveRequiredFlag(1);

    SceneFiles::ResetSceneCommand(1);

    DispInfo shown;
    // Reads into a fresh DispInfo, so nothing from metric can carry over: metric display and the
    // name "yard" must have become generic display and "FL".
    GetUnitDisplayInfo(&shown);
    EXPECT_EQ(UNITDISP_GENERIC, shown.dispType);
    EXPECT_EQ(UNIT_METRIC_DISP_M, shown.metricDisp);
    EXPECT_EQ(5, shown.usDisp);
    EXPECT_EQ(3, shown.usFrac);
    EXPECT_STREQ("FL", shown.customName.data());
    EXPECT_EQ(660.0f, shown.customValue);
    EXPECT_EQ(UNITS_METERS, shown.customUnit);
    EXPECT_EQ(0, getUndoMgr()->canUndo());
    EXPECT_FALSE(IsSaveRequired());
}

// One line per node: a tab per ancestor below the root, the name, both
// flag words and the group state.
TEST_F(ResetSceneTest, GroupFlagLinesShowDepthFlagsAndGroupState)
{
    const auto newNode = [](const char* name, BaseNode* parent) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        parent->AddChild(node, -1);
        return node;
    };
    Node* head = newNode("Group01", m_root);
    Node* member = newNode("Box01", head);
    // The head's words 0xC0 and 0x2000 must read as "HOpen Head", the member's 0x300 and 0 as
    // "MOpen Member". The numbers are printed in hexadecimal without a prefix.
    head->m_flags = 0xC0;
    head->m_flags2 = 0x2000;
    member->m_flags = 0x300;
    member->m_flags2 = 0;

    EXPECT_EQ("              Group01 (      C0,     2000):  HOpen Head    MClosed ------ \n",
              SceneFiles::NodeGroupFlagsLine(head));
    // One ancestor, the head, lies between this node and the root, so one tab leads the line.
    EXPECT_EQ("\t                Box01 (     300,        0):  HClosed ----    MOpen Member \n",
              SceneFiles::NodeGroupFlagsLine(member));
}

} // namespace
