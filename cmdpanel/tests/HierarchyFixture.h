// The Hierarchy task with real windows over a small scene of real nodes,
// and a transform controller that records its page requests.
#pragma once

#include "DisplayFixture.h"

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/HierarchyTask.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/controls/CustCtrl.h>

#include <set>
#include <string>
#include <vector>

namespace displaytest {

// The application interface's dialog list.
class DialogListCore : public scenetest::TestCore {
  public:
    // The handles are kept in a set, so a dialog registered twice is held once and a single
    // UnRegisterDlgWnd takes it out again.
    int RegisterDlgWnd(HWND dialog) override
    {
        dialogs.insert(dialog);
        return 1;
    }
    // Answers the number of entries erased: 1 for a registered dialog, 0 for one that was never
    // registered or is already gone.
    int UnRegisterDlgWnd(HWND dialog) override { return static_cast<int>(dialogs.erase(dialog)); }
    std::set<HWND> dialogs;
};

// A transform controller that keeps the node where its parent is, answers
// interface 0x1010 with `shared`, and records its page requests.
class PageControl : public Control {
  public:
    explicit PageControl(void* sharedAnswer = nullptr) : shared(sharedAnswer) {}
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    // Leaving the value untouched is what keeps the node at its parent: the matrix passed in comes
    // back as it was.
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    using Control::GetInterface;
    // This override alone would hide the base class's other GetInterface overloads, hence the
    // using declaration above it. Ids other than 0x1010 still get the base answer.
    void* GetInterface(ULONG id) override { return id == 0x1010 ? shared : Control::GetInterface(id); }
    // Only whether there is a previous controller is recorded, not which one: flags 4 gives "begin
    // 4", or "begin 4 after" with one.
    void BeginEditParams(Interface*, ULONG flags, Animatable* prev) override
    {
        calls.push_back("begin " + std::to_string(flags) + (prev ? " after" : ""));
    }
    void EndEditParams(Interface*, ULONG flags, Animatable* next) override
    {
        calls.push_back("end " + std::to_string(flags) + (next ? " before" : ""));
    }

    void* shared;
    std::vector<std::string> calls;
};

class HierarchyTaskTest : public DisplayFixture {
  protected:
    // The old core is saved before m_core replaces it, and the task is made only after that, so
    // whatever it asks of the core from its constructor on reaches m_core.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&m_core);
        InitCustomControls(GetModuleHandleA(nullptr));
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 900, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_task = new HierarchyTask(m_parent);
        m_task->TaskMove(0, 0, 240, 900);
        a = NewNode("a");
        b = NewNode("b");
    }

    // The reverse of SetUp: the task goes first, while its parent window and m_core still exist.
    // The previous core must be back before the fixture dies, because m_core is a member and the
    // global pointer would outlive it.
    void TearDown() override
    {
        delete m_task;
        DestroyWindow(m_parent);
        SetPivotEditActive(FALSE);
        SetCOREInterface(m_previousCore);
        DisplayFixture::TearDown();
    }

    void ClickHeader(int id)
    {
        // Sends what the button would send its parent, without touching the button itself.
        // SendMessage returns only when the task has handled it, so callers can check the result
        // at once.
        SendMessageA(m_task->Header(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_task->Header(), id)));
    }
    // The page holding control `id` among the shown pages.
    HWND PageOf(int id)
    {
        RollupContainer* rollups = m_task->Rollups();
        for (int i = 0; i < rollups->GetNumPanels(); ++i) {
            // Null pages are skipped, and the first page in panel order wins when two hold the
            // same id.
            if (HWND page = rollups->GetPanelDlg(i); page && GetDlgItem(page, id))
                return page;
        }
        return nullptr;
    }
    void Click(int id)
    {
        HWND page = PageOf(id);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(page != nullptr) << id;
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    bool HeaderPressed(int id)
    {
        ICustButton* button = GetICustButton(GetDlgItem(m_task->Header(), id));
        const bool pressed = button && button->IsChecked();
        ReleaseICustButton(button);
        return pressed;
    }
    HierarchyIKPanel* IK() { return static_cast<HierarchyIKPanel*>(m_task->SubPanel(hierarchy_ids::kIKPanel)); }
    HierarchyPivotPanel* Pivot()
    {
        return static_cast<HierarchyPivotPanel*>(m_task->SubPanel(hierarchy_ids::kPivotPanel));
    }
    // Reads the position at time 0 only, with no validity interval asked for.
    static Point3 Trans(Node* node) { return node->GetNodeTMCachedValid(0, nullptr).GetTrans(); }

    DialogListCore m_core;
    Interface* m_previousCore = nullptr;
    HWND m_parent = nullptr;
    HierarchyTask* m_task = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
};

} // namespace displaytest
