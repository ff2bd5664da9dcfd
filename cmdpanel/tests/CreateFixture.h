// The Create task's test fixture: the task made on a real panel window,
// a class directory of recording test classes that the core answers, and
// recording doubles of the selection and of the command-mode stack.
#pragma once

#include <cmdpanel/intern/CreateTask.h>
#include <cmdpanel/RollupContainer.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace createtest {

// A creatable class that records its creation calls.
class TestCreateClass : public ClassDesc {
  public:
    TestCreateClass(SClass_ID sclass, Class_ID cid, std::string name, std::string category)
        : m_sclass(sclass), m_cid(cid), m_name(std::move(name)), m_category(std::move(category))
    {
    }
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name.c_str(); }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return m_category.c_str(); }
    // Counts the call, then adds `pagesToAdd` pages to the container, so a test can watch a
    // class's own pages come and go with creation.
    int BeginCreate(Interface*) override
    {
        ++begins;
        // `rollups` is null until MakeCreateTask hands it out; until then creation is counted but
        // adds no pages.
        if (rollups)
            for (int i = 0; i < pagesToAdd; ++i)
                rollups->AppendRollup(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(131), CreateTaskDlgProc, "class page",
                                      0, 0, 10 + i);
        return handlesCreation;
    }
    int EndCreate(Interface*) override
    {
        ++ends;
        // Deleting panel 2 moves the later ones down, so the index stays the same: five panels
        // take three passes, and panels 0 and 1 remain.
        if (rollups)
            while (rollups->GetNumPanels() > 2)
                rollups->DeleteRollup(2, 1);
        return handlesCreation;
    }
    BOOL OkToCreate(Interface*) override { return creatable; }
    DWORD InitialRollupPageState() override { return pageState; }

    int begins = 0;
    int ends = 0;
    // The answer of both BeginCreate and EndCreate; a test cannot set them apart.
    int handlesCreation = TRUE;
    BOOL creatable = TRUE;
    DWORD pageState = 0x7FFFFFFF;
    int pagesToAdd = 0;
    IRollupWindow* rollups = nullptr;

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
    std::string m_name;
    std::string m_category;
};

// A command mode of a given class.
class ClassMode : public CommandMode {
  public:
    // The one number serves as both class and id, so a test identifies the mode by a single value.
    explicit ClassMode(int modeClass) : m_class(modeClass) {}
    int Class() override { return m_class; }
    int ID() override { return m_class; }
    MouseCallBack* MouseProc(int*) override { return nullptr; }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    int m_class;
};

// A node with a name and a wire colour, for the name-and-colour page.
class NamedNode : public INode {
  public:
    explicit NamedNode(std::string name) : m_name(std::move(name)) {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const char* GetNodeName() override { return m_name.c_str(); }
    void SetNodeNameRaw(const char* name) override { m_name = name; }

  private:
    std::string m_name;
};

class SelectionTarget : public ReferenceTarget {
  public:
    // A member of the fixture, not a heap object as the scene's selection
    // is: locked, so that dropping the last reference to it does not
    // delete it.
    SelectionTarget() { SetAFlag(A_LOCK_TARGET); }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A selection the test fills by editing `nodes` directly. The vector does not own the nodes, so
// they must outlive their time in it.
class CreateSelection : public NeutralSelectServices {
  public:
    // The result is only a non-null token: it points at a SelectionTarget, not a NodeSelection,
    // and must not be dereferenced. The count and node queries ignore it and read `nodes`.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&target); }
    ReferenceTarget* GetSelectionSetTarget() override { return &target; }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    // There is no range check, so `i` must be below NodeSelGetCount.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    // One listed node is answered as its own group head; none, or two and more, give null.
    INode* FindSingleGroupHead(const Tab<INode*>& list) override { return list.Count() == 1 ? list[0] : nullptr; }
    INode* FindTopGroupHead(const Tab<INode*>&) override { return nullptr; }
    COLORREF GetActiveObjectColor() override { return RGB(10, 20, 30); }
    BOOL NodeSelIsLocked() override { return FALSE; }
    int ClearSelection(int, int, int) override
    {
        nodes.clear();
        return 1;
    }

    SelectionTarget target;
    std::vector<INode*> nodes;
};

// Keeps a command-mode stack in a vector and logs the calls made on it in order. Only a pop
// changes the stack; pushes, removals and collapses are just logged, so a test sets up `stack`
// itself.
class CreateModes : public FixedTimeModeServices {
  public:
    int ModeStackGetSize() override { return static_cast<int>(stack.size()); }
    CommandMode* ModeStackGetEntry(int i) override
    {
        // Entry 0 is the top while the vector is stored bottom first: with three modes, 0 reads
        // stack[2] and 2 reads stack[0]. Indexes outside the stack give null.
        return i >= 0 && i < static_cast<int>(stack.size()) ? stack[stack.size() - 1 - i] : nullptr;
    }
    CommandMode* ModeStackGetTop() override { return stack.empty() ? nullptr : stack.back(); }
    void ModeStackPop() override
    {
        // Logged before the empty check, so a pop of an empty stack still shows in `calls`.
        calls.push_back("pop");
        if (!stack.empty())
            stack.pop_back();
    }
    void ModeStackPushStd(int id) override { calls.push_back("push " + std::to_string(id)); }
    void ModeStackRemoveStd(int id) override { calls.push_back("remove " + std::to_string(id)); }
    void ModeStackCollapse() override { calls.push_back("collapse"); }
    // Logs the class name without calling the class's BeginCreate, so `begins` does not count
    // creations started through here.
    int StartObjectCreation(Interface*, ClassDesc* cd) override
    {
        calls.push_back(std::string("start ") + cd->ClassName());
        return 1;
    }
    int EndObjectCreation(Interface*, ClassDesc* cd) override
    {
        calls.push_back(std::string("end ") + cd->ClassName());
        return 1;
    }
    BOOL CmdIsAnimPlaying() override { return FALSE; }
    DWORD GridManagerOptions() override { return 0; }
    BOOL MouseProcWantsGrid() override { return TRUE; }

    // Bottom first.
    std::vector<CommandMode*> stack;
    std::vector<std::string> calls;
};

// Page states are not asked for: the task installs and removes them.
class CreateShell : public NeutralAppShellServices {
  public:
    RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int) override { return callback; }
};

// The application interface: the class directory and the task mode.
class CreateCore : public Interface {
  public:
    // The reference only satisfies the interface: it refers to eight zero bytes, not a real
    // BitmapInfo, so nothing may read through it.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    DllDir* GetDllDir() override { return dir; }
    int GetCommandPanelTaskMode() override { return taskMode; }
    // Stores the mode and reports it as the current one; no panel is switched.
    int SetCommandPanelTaskMode(int mode) override
    {
        taskMode = mode;
        return mode;
    }
    DllDir* dir = nullptr;
    int taskMode = 0;
    IRollupWindow* rollups = nullptr;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

class CreateFixture : public ::testing::Test {
  protected:
    // Puts the core, the services and the parent window in place but makes no task, so a test can
    // add its classes first and then call MakeCreateTask.
    void SetUp() override
    {
        m_createCore.dir = &m_dir;
        SetCOREInterface(&m_createCore);
        InstallAppShellServices(&m_shell);
        InstallSelectServices(&m_selection);
        InitCustomControls(GetModuleHandleA(nullptr));
        m_panelWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 700, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    }

    void TearDown() override
    {
        // The task goes first, while its parent window, the services and the core interface it was
        // made with are still there.
        DeleteCreateTask();
        if (m_panelWindow)
            DestroyWindow(m_panelWindow);
        InstallSelectServices(nullptr);
        InstallAppShellServices(nullptr);
        SetCOREInterface(nullptr);
    }

    // Call this before MakeCreateTask, which gives the container only to classes already listed.
    // The returned reference stays valid when more classes are added, since each one is a separate
    // heap object.
    TestCreateClass& AddClass(SClass_ID sclass, Class_ID cid, const std::string& name, const std::string& category)
    {
        m_classes.push_back(std::make_unique<TestCreateClass>(sclass, cid, name, category));
        m_dir.ClassDir().AddClass(m_classes.back().get(), BUILTIN_DLL_INDEX, 0);
        return *m_classes.back();
    }

    // `m_create` holds a single task, so delete the current one before making another. The
    // container exists only once the task is constructed, which is why the core and the classes
    // get it afterwards.
    CreateTask& MakeCreateTask()
    {
        m_create = new CreateTask(m_panelWindow);
        m_createCore.rollups = m_create->TaskGetRollupWindow();
        for (auto& cd : m_classes)
            cd->rollups = m_create->TaskGetRollupWindow();
        // Gives the task the full 240 by 700 of the panel window.
        m_create->TaskMove(0, 0, 240, 700);
        return *m_create;
    }

    // May be called by a test before TearDown calls it again: the pointer is null by then, and
    // deleting null does nothing.
    void DeleteCreateTask()
    {
        delete m_create;
        m_create = nullptr;
        m_createCore.rollups = nullptr;
    }

    std::string ButtonText(int i)
    {
        char text[128] = {};
        // When the window has no custom button the text stays empty, so a missing button reads the
        // same as one without a label.
        if (ICustButton* button = GetICustButton(m_create->ClassButton(i))) {
            button->GetText(text, sizeof text);
            ReleaseICustButton(button);
        }
        return text;
    }

    bool ButtonPressed(int i)
    {
        ICustButton* button = GetICustButton(m_create->ClassButton(i));
        // A missing button counts as not pressed.
        const bool pressed = button && button->IsChecked();
        ReleaseICustButton(button);
        return pressed;
    }

    CreateShell m_shell;
    CreateSelection m_selection;
    HWND m_panelWindow = nullptr;
    DllDir m_dir;
    CreateCore m_createCore;
    CreateModes m_createModes;
    std::vector<std::unique_ptr<TestCreateClass>> m_classes;
    CreateTask* m_create = nullptr;
};

} // namespace createtest
