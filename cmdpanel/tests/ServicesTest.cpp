// What other folders reach through the command panel's services: the panel
// window, the current task by the mode stack's id, and the tasks by id.
#include "PanelFixture.h"

#include <cmdpanel/CmdPanelSubsystem.h>
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <services/neutral/NeutralAppShellServices.h>

#include <modal/ModalQuestion.h>
#include <quenta/MacroRecorder.h>
#include <quenta/QuentaPrefs.h>

using cmdpaneltest::PanelFixture;

namespace {

class ServicesTest : public PanelFixture {
  protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        InstallCmdPanelSubsystem();
    }
    void TearDown() override
    {
        InstallCmdPanelServices(nullptr);
        PanelFixture::TearDown();
    }
};

TEST_F(ServicesTest, AnswerThePanelAndItsTasksById)
{
    EXPECT_EQ(GetCommandPanelWindow(), Window());
    EXPECT_EQ(CommandPanelGetWindow(), Window());
    SwitchByCommand(2);
    EXPECT_EQ(GetCurrentTaskId(), kHierarchyTaskId);
    EXPECT_EQ(GetCurrentTask(), kHierarchyTaskId);
    EXPECT_EQ(GetCurrentPanelTask(), m_frame->GetHierarchyTask());
    for (int i = 0; i < kTaskCount; i++)
        EXPECT_EQ(GetPanelTask(kCreateTaskId + i), m_frame->TaskAtIndex(i)) << i;
    EXPECT_EQ(GetPanelTask(kUtilTaskId + 1), nullptr);
    EXPECT_EQ(GetPanelTask(0), nullptr);
    // Forwarders on a stand-in task give its base answers and do no harm.
    EXPECT_EQ(TaskGetSubObjectLevel(), 0);
    TaskBeforeUndo();
    TaskEndEditing();
    TaskBeginEditing();
    TaskReset(kModifyTaskId);
    TaskReset(12);

    m_neighbours.panelTaskId = 7;
    EXPECT_EQ(GetCurrentPanelTask(), nullptr);
    TaskSelectAllSubObjects();

    CommandPanelFrontEndOp();
    EXPECT_TRUE(m_frame->TabsHidden());

    delete m_frame;
    m_frame = nullptr;
    EXPECT_EQ(GetCommandPanelWindow(), nullptr);
    EXPECT_EQ(GetCurrentTaskId(), 0);
    EXPECT_EQ(GetCurrentPanelTask(), nullptr);
}

// What the views and the transform modes ask at every redraw or drag a
// task not made yet answers as a fresh one, without being made; what needs
// a task makes it.
TEST_F(ServicesTest, QuestionsLeaveTheTasksUnmadeAndWhatNeedsATaskMakesIt)
{
    EXPECT_EQ(GetModifyPanelSubObjectLevel(), 0);
    EXPECT_FALSE(ModifyGetShowDependencies());
    EXPECT_FALSE(HierarchyGetInteractiveIK());
    UpdateDisplayTaskControls();
    for (int i = 1; i < kTaskCount; i++)
        EXPECT_EQ(m_frame->MadeTaskAtIndex(i), nullptr) << i;

    ModifySetShowDependencies(TRUE);
    ASSERT_NE(m_frame->MadeTaskAtIndex(kModifyTaskId - kCreateTaskId), nullptr);
    EXPECT_TRUE(ModifyGetShowDependencies());
    HierarchySetInteractiveIK(TRUE);
    ASSERT_NE(m_frame->MadeTaskAtIndex(kHierarchyTaskId - kCreateTaskId), nullptr);
    EXPECT_TRUE(HierarchyGetInteractiveIK());
    EXPECT_FALSE(Shown(kModifyTaskId - kCreateTaskId));
    EXPECT_FALSE(Shown(kHierarchyTaskId - kCreateTaskId));
}

struct CommandIndexes : NeutralAppShellServices {
    // The main command table holds the task commands at 18 to 23.
    int MainCommandIndexFromId(int command) override { return command >= 300 && command <= 305 ? command - 282 : -1; }
};

// A switch is recorded for scripts as the task's main-window command.
TEST_F(ServicesTest, ATaskSwitchIsRecordedAsItsMainCommand)
{
    CommandIndexes indexes;
    InstallAppShellServices(&indexes);
    InitMacroRecorder();
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    prefs.showMenuSelections = 1;
    QuentaTestSetPrefsOverride(&prefs);
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();

    SwitchByCommand(3);
    macroRecorder->EmitPending();
    EXPECT_NE(macroRecorder->TakeLines().find("executeMainCommand(21)"), std::string::npos);

    macroRecorder->SetEnabled(FALSE);
    SwitchByCommand(1);
    macroRecorder->EmitPending();
    EXPECT_EQ(macroRecorder->TakeLines(), "");
    QuentaTestSetPrefsOverride(nullptr);
    InstallAppShellServices(nullptr);
}

struct NonUniformScalePref : NeutralAppShellServices {
    BOOL GetNUMessagePref() override { return warn; }
    void SetNUMessagePref(BOOL on) override { warn = on; }
    BOOL warn = TRUE;
};

// The question before a non-uniform scale: none while the warning is off;
// the answer decides, and a checked "do not show again" box switches the
// warning off whatever the answer.
TEST_F(ServicesTest, ANonUniformScaleGoesAheadOnYesAndTheBoxSwitchesTheWarningOff)
{
    constexpr int kDontShow = 3123;
    NonUniformScalePref prefs;
    InstallAppShellServices(&prefs);
    struct Case {
        const char* name;
        BOOL warn;
        bool asked;
        bool check;
        int button;
        BOOL confirmed;
        BOOL warnAfter;
    } cases[] = {
        {"warning off", FALSE, false, false, 0, TRUE, FALSE},
        {"Yes", TRUE, true, false, IDYES, TRUE, TRUE},
        {"No", TRUE, true, false, IDNO, FALSE, TRUE},
        {"No with the box checked", TRUE, true, true, IDNO, FALSE, FALSE},
    };
    Modal::SetScripted(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.warn = c.warn;
        std::string text;
        if (c.asked) {
            ModalAnswer answer;
            answer.drive = [&](HWND dialog) {
                char shown[512] = {};
                GetDlgItemTextA(dialog, 3122, shown, sizeof shown);
                text = shown;
                if (c.check)
                    CheckDlgButton(dialog, kDontShow, BST_CHECKED);
                SendMessageA(dialog, WM_COMMAND, c.button, 0);
            };
            Modal::QueueAnswer(answer);
        }
        Modal::TakeTranscript();
        EXPECT_EQ(c.confirmed, ConfirmNonUniformScale());
        EXPECT_EQ(c.asked ? 1u : 0u, Modal::TakeTranscript().size());
        EXPECT_EQ(0u, Modal::PendingAnswers());
        EXPECT_EQ(c.warnAfter, prefs.warn);
        if (c.asked) {
            EXPECT_NE(std::string::npos, text.find("Do you want to use non-uniform scaling?")) << text;
        }
    }
    Modal::SetScripted(false);
    InstallAppShellServices(nullptr);
}

} // namespace
