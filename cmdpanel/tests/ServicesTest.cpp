// What other folders reach through the command panel's services: the panel
// window, the current task by the mode stack's id, and the tasks by id.
#include "PanelFixture.h"

#include <cmdpanel/CmdPanelSubsystem.h>
#include <cmdpanel/intern/CmdPanelServicesImpl.h>

#include <services/AppShellServices.h>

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

struct CommandIndexes : AppShellServices {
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

} // namespace
