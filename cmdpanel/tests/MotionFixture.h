// The Motion task with real windows over the display fixture's small
// scene of real nodes, with a recording double of the transform mode
// overrides and the mode stack.
#pragma once

#include "DisplayFixture.h"

#include <cmdpanel/intern/MotionTask.h>

#include <orvane/controls/CustCtrl.h>

#include <vector>

namespace displaytest {

// The transform mode overrides as the task installs them: whether one was
// installed, its move mode and the last one; the mode stack's top.
class MotionModes : public DisplayModes {
  public:
    void SetTransformModeOverrides(TransformModeRecord* record) override
    {
        overrides.push_back(record != nullptr);
        moveModes.push_back(record ? record->modes[TransformModeRecord::kMove] : nullptr);
        installed = record;
    }
    int ModeStackGetTopID() override { return top ? top->ID() : topId; }
    void ModeStackDelete(CommandMode* mode) override
    {
        if (top == mode)
            top = nullptr;
    }
    std::vector<bool> overrides;
    std::vector<CommandMode*> moveModes;
    TransformModeRecord* installed = nullptr;
};

class MotionTaskTest : public DisplayFixture {
  protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        InstallModeServices(&m_modes);
        InitCustomControls(GetModuleHandleA(nullptr));
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 900, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_task = new MotionTask(m_parent);
        m_task->TaskMove(0, 0, 240, 900);
        a = NewNode("a");
        b = NewNode("b");
    }

    void TearDown() override
    {
        delete m_task;
        DestroyWindow(m_parent);
        DisplayFixture::TearDown();
    }

    void ClickHeader(int id)
    {
        SendMessageA(m_task->Header(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_task->Header(), id)));
    }
    void ChooseLevelItem(int item)
    {
        HWND list = GetDlgItem(m_task->Header(), motion_ids::kLevelList);
        SendMessageA(list, CB_SETCURSEL, item, 0);
        SendMessageA(m_task->Header(), WM_COMMAND, MAKEWPARAM(motion_ids::kLevelList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    void Deselect(std::initializer_list<Node*> nodes)
    {
        for (Node* node : nodes)
            node->ClearNodeSelectedBit();
        m_task->OnSelectionChanged();
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(m_task->Header(), id)) != FALSE; }
    int LevelItems() { return m_task->TaskGetNumSubObjectLevels(); }
    static bool ShowsTrajectory(Node* node) { return (node->m_flags & NODE_TRAJECTORY_MOTION) != 0; }

    MotionModes m_modes;
    HWND m_parent = nullptr;
    MotionTask* m_task = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
};

} // namespace displaytest
