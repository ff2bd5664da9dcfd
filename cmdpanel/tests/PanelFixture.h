// A real command panel frame on a real main window, with recording doubles
// of the neighbouring sets it calls: the mode stack's panel task id and
// time, the status line's temporary prompt, the active viewport's window
// and the scene's redraw.
#pragma once

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/CommandPanelTask.h>
#include <cmdpanel/RollupContainer.h>

#include <scene/SceneServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <testsupport/LumoTest.h>

#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cmdpaneltest {

// One object stands in for all four services, so a test reads everything the frame asked of its
// neighbours in one place.
struct Neighbours : FixedTimeModeServices, NeutralStatusServices, NeutralViewportServices, SceneServices {
    // The time is fixed at 160, so expected times in the tests can be constants.
    Neighbours() : FixedTimeModeServices(160) {}
    // ---- mode stack ----
    int GetPanelTaskId() override { return panelTaskId; }
    void SetPanelTaskId(int id) override
    {
        panelTaskId = id;
        // The history is kept beside the current id, so a test can also see an id that was set and
        // then replaced.
        panelTaskIds.push_back(id);
    }
    // ---- status line ----
    void StatusDisplayTempPrompt(const char* text, int milliseconds) override
    {
        // Text and duration are joined, as in "Pick/2000". Removals go into the same list as
        // "removed", which keeps the order of showing and removing visible.
        prompts.push_back(std::string(text) + "/" + std::to_string(milliseconds));
    }
    void StatusRemoveTempPrompt() override { prompts.push_back("removed"); }
    // ---- viewports ----
    int GetActiveViewportIndex() override { return 3; }
    // Just index 3, the active one, has a window. A caller that asks for another viewport gets
    // null.
    HWND GetViewportWindow(int index) override { return index == 3 ? viewWindow : nullptr; }
    // ---- scene ----
    void RedrawViews(int t, int type) override { redraws.push_back(std::to_string(t) + "/" + std::to_string(type)); }

    int panelTaskId = 0;
    std::vector<int> panelTaskIds;
    std::vector<std::string> prompts;
    std::vector<std::string> redraws;
    HWND viewWindow = nullptr;
};

class PanelFixture : public ::testing::Test {
  protected:
    // The order matters: services, ini file and main window are in place before `BeforeFrame`, and
    // the frame is made last, so it starts from whatever a derived fixture has prepared.
    void SetUp() override
    {
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        InstallModeServices(&m_neighbours);
        InstallStatusServices(&m_neighbours);
        InstallViewportServices(&m_neighbours);
        InstallSceneServices(&m_neighbours);
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"panel.ini")).c_str());
        m_main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                 MainWidth(), 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        m_neighbours.viewWindow = CreateWindowExA(0, "STATIC", "view", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, m_main,
                                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        GetCUIFrameMgr()->SetAppHWnd(m_main);
        BeforeFrame();
        m_frame = NewCommandPanelFrame(m_main);
        ASSERT_NE(m_frame, nullptr);
        c = GetRollupColumnWidth();
        ASSERT_GT(c, 1);
    }

    // The frame goes first, while its parent window and the services still exist. This also runs
    // when an assertion in `SetUp` failed; `m_frame` may then be null, which `delete` accepts.
    void TearDown() override
    {
        delete m_frame;
        GetCUIFrameMgr()->SetAppHWnd(nullptr);
        DestroyWindow(m_main);
        getCfgMgr()->setIniFile(nullptr);
        InstallModeServices(nullptr);
        InstallStatusServices(nullptr);
        InstallViewportServices(nullptr);
        InstallSceneServices(nullptr);
    }

    // Override to test the frame in a main window of another width.
    virtual int MainWidth() const { return 800; }
    // Runs before the frame is made (an ini file to start from, say).
    virtual void BeforeFrame() {}

    HWND Window() const { return m_frame->GetCommandPanelWindow(); }
    HWND Tabs() const { return m_frame->TabControl(); }
    // The control answers -1 when no tab is selected.
    int SelectedTab() const { return static_cast<int>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0)); }
    // The task's own visibility, whatever its parents'.
    bool Shown(int index) const
    {
        return (GetWindowLongPtrA(m_frame->TaskAtIndex(index)->TaskGetWindow(), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    // `controlId` travels as the message's `WPARAM` and `itemId` in the header, so the two can
    // differ, which a real notification would not do. Without `from`, the panel window counts as
    // the sender.
    LRESULT Notify(UINT code, WPARAM controlId, UINT_PTR itemId = 0, HWND from = nullptr)
    {
        NMHDR header = {};
        header.hwndFrom = from ? from : Window();
        header.idFrom = itemId;
        header.code = code;
        return SendMessageA(Window(), WM_NOTIFY, controlId, reinterpret_cast<LPARAM>(&header));
    }

    // What the main window's commands 300-305 send.
    void SwitchByCommand(int index)
    {
        // The index is carried in the header's `idFrom`. The first `TCN_SELCHANGE` is marked as
        // coming from the program, the second has 0 in its place.
        Notify(static_cast<UINT>(TCN_SELCHANGING), 0);
        Notify(static_cast<UINT>(TCN_SELCHANGE), kTabChangeFromProgram, static_cast<UINT_PTR>(index));
        Notify(static_cast<UINT>(TCN_SELCHANGE), 0, static_cast<UINT_PTR>(index));
    }

    int ColumnsInIni()
    {
        // Gives -1 when the key is absent. The section has to be chosen before the read, and it
        // stays chosen afterwards.
        ConfigManager* config = getCfgMgr();
        config->setSection("CommandPanel");
        int columns = -1;
        return config->getInt("Columns", &columns) ? columns : -1;
    }

    lumotest::TempDir m_dir;
    // Installed by address, so `TearDown` must uninstall it before the fixture is destroyed.
    Neighbours m_neighbours;
    HWND m_main = nullptr;
    CommandPanelFrame* m_frame = nullptr;
    // The rollup column width, in which every size is expressed.
    int c = 0;
};

} // namespace cmdpaneltest
