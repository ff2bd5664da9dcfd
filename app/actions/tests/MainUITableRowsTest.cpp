// Tests that need what other parts of the main window deliver: the
// dispatcher's command rows and the recent-file list.
#include "ActionsTestSupport.h"

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/RecentFiles.h>
#include <app/actions/MainUITable.h>
#include <app/commands/CommandDispatch.h>

#include <revoka/UndoManager.h>

#include <memory>
#include <set>
#include <string>

using namespace actiontest;

namespace {

// The dynamic menus and three commands the dispatcher leaves without a row.
const std::set<int> kRowlessCommands = {59227, 59228, 40720, 333, 40353};

TEST(MainUITableRows, EveryActionHasADispatcherRow)
{
    // The check runs both ways: a listed command must have no row, so giving one of them a row
    // fails the test until it is taken off the list.
    for (int i = 0; i < kMainUIDescriptionCount; ++i) {
        const int command = kMainUIDescriptions[i].m_cmd;
        if (kRowlessCommands.count(command))
            EXPECT_EQ(nullptr, FindCommandRow(command)) << command;
        else
            EXPECT_NE(nullptr, FindCommandRow(command)) << command;
    }
}

class MainUIRecentFiles : public ActionsFixture {
  protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        // The list lives in the application object.
        m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
        SetApplication(m_app.get());
        InitRecentFiles();
    }
    void TearDown() override
    {
        // The global pointer is cleared here because m_app is destroyed only later, together with
        // the fixture object.
        SetApplication(nullptr);
        ActionsFixture::TearDown();
    }
    std::unique_ptr<Application> m_app;
};

TEST_F(MainUIRecentFiles, EntriesShowUpToTheListsLength)
{
    ConfigManager* config = getCfgMgr();
    config->setSection("Filelist");
    for (int entry = 1; entry <= 9; ++entry)
        config->putString(("File" + std::to_string(entry)).c_str(), "C:\\scene.lumo");
    // All nine keys hold a file, so the length alone decides. With 4, the commands 203 to 206 (203
    // + 4 - 1) show and 207 to 211 do not.
    SetRecentFileCount(4);
    for (int command = 203; command <= 211; ++command)
        EXPECT_EQ(command <= 206 ? TRUE : FALSE, MainUIIsVisible(command)) << command;
    SetRecentFileCount(9);
}

TEST(MainUIUndoLock, UndoAndRedoAreDisabledWhileTheUndoMenuIs)
{
    UndoManager* undo = getUndoMgr();
    ASSERT_NE(nullptr, undo);
    // The undo manager is shared by the whole program, so the history is emptied before and after
    // to keep tests apart.
    undo->reset();
    int before = 0;
    int after = 1;
    auto restore = [](void*, int) {};
    // One recorded step makes undo possible. Without it the first check below would hold because
    // of the empty history and would prove nothing about the menu lock.
    undo->addOp(restore, sizeof before, &before, restore, sizeof after, &after, 0);
    DisableUndoMenu();
    EXPECT_FALSE(MainUIIsEnabled(40015));
    EnableUndoMenu();
    // The step is still recorded, so lifting the lock is enough to enable undo again.
    EXPECT_TRUE(MainUIIsEnabled(40015));
    undo->reset();
}

} // namespace
