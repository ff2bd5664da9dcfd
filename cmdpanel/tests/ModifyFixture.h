// The Modify task's test fixture: a fresh scene (the scene model's
// fixture), the task made on a real panel window, recording doubles of the
// neighbours it calls (selection, command panel, modes, toolbar, shell),
// its own ini file, and a test modifier that records what the task tells
// it.
#pragma once

#include <scene/tests/SceneFixture.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ModifyTask.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/INodeTab.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace modifytest {

constexpr int kModifyTaskId = 60001;

// A modifier that records what the task tells it.
class TestModifier : public Modifier {
  public:
    Class_ID ClassID() override { return Class_ID(0x4d6f6401, 0x11); }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    void BeginEditParams(Interface*, ULONG, Animatable*) override { ++beginEdits; }
    void EndEditParams(Interface*, ULONG, Animatable*) override { ++endEdits; }
    int NumSubObjTypes() override { return subObjectTypes; }
    void ActivateSubobjSel(int level, TransformModeRecord&) override { activated.push_back(level); }
    BOOL SupportsNamedSubSels() override { return namedSets; }
    void SelectAll(int level) override { selections.push_back("all " + std::to_string(level)); }
    void ClearSelection(int level) override { selections.push_back("none " + std::to_string(level)); }
    void InvertSelection(int level) override { selections.push_back("invert " + std::to_string(level)); }

    int beginEdits = 0;
    int endEdits = 0;
    int subObjectTypes = 2;
    BOOL namedSets = FALSE;
    std::vector<int> activated;
    std::vector<std::string> selections;
};

// The selection the task shows: a list of nodes and a reference target
// standing for the selection object.
class SelectionTarget : public ReferenceTarget {
  public:
    // A member of the fixture, not a heap object as the scene's selection
    // is: locked, so that dropping the last reference to it does not
    // delete it.
    SelectionTarget() { SetAFlag(A_LOCK_TARGET); }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// What a selection change leaves in the hold.
class SelectionRecord : public RestoreObj {
  public:
    void Restore(int) override {}
    void Redo() override {}
};

class RecordingSelection : public NeutralSelectServices {
  public:
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&target); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    INode* FindSingleGroupHead(const Tab<INode*>& list) override
    {
        ++groupHeadQueries;
        return list.Count() == 1 ? list[0] : nullptr;
    }
    INode* FindTopGroupHead(const Tab<INode*>&) override { return nullptr; }
    COLORREF GetActiveObjectColor() override { return activeColor; }
    void SetSelectionWireColor(HWND) override { calls.push_back("wire colour"); }
    Point3 GetSelectionCenter(TimeValue, ViewExp*, Point3& centre, int) override
    {
        centre = selectionCentre;
        return centre;
    }
    int ClearSelection(int, int, int) override
    {
        calls.push_back("clear");
        nodes.clear();
        return 1;
    }
    int SelectNode(INode* node, int, int, int) override
    {
        calls.push_back("select");
        nodes.push_back(node);
        if (theHold.Holding())
            theHold.Put(new SelectionRecord);
        return 1;
    }

    SelectionTarget target;
    std::vector<INode*> nodes;
    std::vector<std::string> calls;
    COLORREF activeColor = RGB(10, 20, 30);
    Point3 selectionCentre = Point3(0.0f, 0.0f, 0.0f);
    // One per rebuild of the stack (its group-head update).
    int groupHeadQueries = 0;
};

class RecordingPanel : public NeutralCmdPanelServices {
  public:
    int GetCurrentTaskId() override { return taskId; }
    int taskId = kModifyTaskId;
};

class RecordingModes : public FixedTimeModeServices {
  public:
    // The current task of a command panel frame, when a test makes one.
    int GetPanelTaskId() override { return panelTaskId; }
    CommandMode* ModeStackGetTop() override { return topId ? reinterpret_cast<CommandMode*>(&topId) : nullptr; }
    int ModeStackGetTopID() override { return topId; }
    void ModeStackPop() override
    {
        calls.push_back("pop");
        topId = 0;
    }
    void XformSaveModeState(int which) override { calls.push_back("save " + std::to_string(which)); }
    void XformRestoreModeState(int which, int update) override
    {
        calls.push_back("restore " + std::to_string(which) + " " + std::to_string(update));
    }
    void SetTransformModeOverrides(TransformModeRecord* modes) override
    {
        calls.push_back(modes ? "overrides" : "no overrides");
    }

    int topId = 0;
    int panelTaskId = 0;
    std::vector<std::string> calls;
};

class RecordingToolbar : public NeutralStatusServices {
  public:
    void MainToolbarEnableNamedSelSetField(BOOL on) override { namedField.push_back(on); }
    std::vector<BOOL> namedField;
};

// The application interface handed to edited objects: pages go to the
// Modify task's rollup container.
class TaskCore : public scenetest::TestCore {
  public:
    HWND AddRollupPage(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title, LPARAM param,
                       DWORD flags, int category) override
    {
        if (!rollups)
            return nullptr;
        const int index = rollups->AppendRollup(instance, dialog, proc, title, param, flags, category);
        return index < 0 ? nullptr : rollups->GetPanelDlg(index);
    }
    void DeleteRollupPage(HWND page) override
    {
        if (rollups && page)
            rollups->DeleteRollup(rollups->GetPanelIndex(page), 1);
    }
    BOOL IsBatchMode() override { return batchMode; }
    TimeValue GetTime() override { return 0; }
    // The class directory the task takes its modifier classes from; null:
    // none.
    DllDir* GetDllDir() override { return dir; }

    IRollupWindow* rollups = nullptr;
    DllDir* dir = nullptr;
    BOOL batchMode = FALSE;
};

class Shell : public scenetest::ScenePreferences {
  public:
    Interface* NewTaskInterface(EditedObjectRedrawCallback*) override { return core; }
    void DeleteTaskInterface(Interface*) override {}
    BOOL GetCollapseMessagePref() override { return collapseMessage; }
    void SetCollapseMessagePref(BOOL on) override { collapseMessage = on; }
    Interface* core = nullptr;
    BOOL collapseMessage = TRUE;
};

// An owner-drawn item drawn into a white bitmap of its own: Send hands the
// dialog a DRAWITEMSTRUCT over the whole bitmap, At reads a pixel back.
class DrawnItem {
  public:
    DrawnItem(int width, int height) : m_dc(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, width, height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // A dialog's font, not the memory dc's bold system font.
        SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT));
        m_rect = all;
    }
    ~DrawnItem()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    void Send(HWND dialog, int id, HWND control, int row = 0, UINT state = 0)
    {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = id == 1109 ? ODT_BUTTON : ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(id);
        draw.itemID = static_cast<UINT>(row);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = state;
        draw.hwndItem = control;
        draw.hDC = m_dc;
        draw.rcItem = m_rect;
        SendMessageA(dialog, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // The pixels of `colour` in the bitmap.
    int Count(COLORREF colour) const
    {
        int count = 0;
        for (int y = m_rect.top; y < m_rect.bottom; ++y)
            for (int x = m_rect.left; x < m_rect.right; ++x)
                count += GetPixel(m_dc, x, y) == colour ? 1 : 0;
        return count;
    }

  private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    RECT m_rect = {};
};

class ModifyFixture : public scenetest::SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        InstallAppShellServices(&m_shell);
        m_shell.core = &m_core;
        SetCOREInterface(&m_core);
        InstallSelectServices(&m_selection);
        InstallCmdPanelServices(&m_panel);
        InstallStatusServices(&m_toolbar);
        Modal::SetScripted(true);
        Modal::ClearAnswers();
        InitCustomControls(GetModuleHandleA(nullptr));
        m_ini = lumotest::Narrow(m_folder.File(L"modify-task.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_panelWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 700, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    }

    void TearDown() override
    {
        DeleteTask();
        if (m_panelWindow)
            DestroyWindow(m_panelWindow);
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
        Modal::SetScripted(false);
        InstallStatusServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
        SetCOREInterface(nullptr);
        SceneFixture::TearDown();
    }

    ModifyTask& MakeTask()
    {
        DeleteTask();
        m_task = new ModifyTask(m_panelWindow);
        m_core.rollups = m_task->TaskGetRollupWindow();
        m_task->TaskMove(0, 0, 240, 700);
        return *m_task;
    }

    void DeleteTask()
    {
        if (!m_task)
            return;
        m_core.rollups = nullptr;
        delete m_task;
        m_task = nullptr;
    }

    // A node whose object carries the modifier (a derived object over a
    // test object), selected.
    Node* NodeWithModifier(const char* name, Modifier* modifier)
    {
        Node* node = NewTestNode(name);
        DerivedObject* derived = CreateDerivedObject(node->GetObjectRef());
        derived->AddModifier(modifier);
        node->ReplaceReference(NODE_REF_OBJECT, derived);
        m_selection.nodes.push_back(node);
        return node;
    }

    // A derived object over `below` with the modifiers, top first.
    static DerivedObject* Derived(Object* below, std::initializer_list<Modifier*> modifiers)
    {
        DerivedObject* derived = CreateDerivedObject(below);
        for (auto it = modifiers.end(); it != modifiers.begin();) {
            --it;
            derived->AddModifier(*it);
        }
        return derived;
    }

    static void PumpMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    Shell m_shell;
    TaskCore m_core;
    RecordingSelection m_selection;
    RecordingPanel m_panel;
    RecordingModes m_modes;
    RecordingToolbar m_toolbar;
    lumotest::TempDir m_folder;
    std::string m_ini;
    HWND m_panelWindow = nullptr;
    ModifyTask* m_task = nullptr;
};

} // namespace modifytest
