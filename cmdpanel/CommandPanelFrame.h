// The command panel: one window object inside a UI frame of the frame
// manager, with a row of six icon tabs over the six tasks.  It owns the
// tasks, switches between them, keeps its width a whole number of rollup
// columns and offers a resize strip on its inner edge.  Other folders reach
// a task only through the frame's accessors and the task interface.
#pragma once

#include <orvane/controls/CUIFrame.h>

#include <windows.h>

class CommandPanelTask;
class CommandPanelFrame;

// Task ids and their order: task index = id - kCreateTaskId; the main
// window's command for a task = kFirstTaskCommand + index.
constexpr int kCreateTaskId = 60000;
constexpr int kModifyTaskId = 60001;
constexpr int kHierarchyTaskId = 60002;
constexpr int kMotionTaskId = 60003;
constexpr int kDisplayTaskId = 60004;
constexpr int kUtilTaskId = 60005;
constexpr int kTaskCount = 6;
constexpr int kFirstTaskCommand = 300;

// The control id of the frame's second tab notification from the main
// window: its item id is a task index, and the frame only selects that
// task's tab (selecting a tab sends no notification of its own).  The tab
// control's own id must differ from it.
constexpr WPARAM kTabChangeFromProgram = 0xABCD;

class CommandPanelInterface {
  public:
    virtual ~CommandPanelInterface() = default;
    virtual void MoveCommandPanel(int x, int y, int width, int height) = 0;
    // Four words kept for the panel's users; the frame never fills them.
    virtual DWORD GetReservedWordA() = 0;
    virtual DWORD GetReservedWordB() = 0;
    virtual DWORD GetReservedWordC() = 0;
    virtual DWORD GetReservedWordD() = 0;
    virtual HWND GetCommandPanelWindow() = 0;
    // Selects the task's tab without switching tasks; answers the previous
    // tab or -1.  For an id that is no task: id - kCreateTaskId, nothing
    // selected.
    virtual int SelectTaskTab(int taskId) = 0;
    virtual void HideTaskTabs() = 0;
    // The task of the command-mode stack's panel task id; null for none.
    virtual CommandPanelTask* GetCurrentTask() = 0;
    virtual CommandPanelTask* GetCreateTask() = 0;
    virtual CommandPanelTask* GetModifyTask() = 0;
    virtual CommandPanelTask* GetHierarchyTask() = 0;
    virtual CommandPanelTask* GetMotionTask() = 0;
    virtual CommandPanelTask* GetDisplayTask() = 0;
    virtual CommandPanelTask* GetUtilTask() = 0;
};

// The frame manager's position data of the panel: its width in whole
// columns, the count kept in the ini file.
class CommandPanelSizer : public CUIPosData {
  public:
    explicit CommandPanelSizer(CommandPanelFrame* frame);

    int GetWidth(int sizeType, int orient) override;
    int GetHeight(int sizeType, int orient) override;

    // Docked, the width leaves the main window at least one column.
    int GetCommandPanelWidth();
    // At least one column; writes the column count at once.
    void SetCommandPanelWidth(int width);
    int Columns() const { return m_columns; }

  private:
    int m_width = -1;
    CommandPanelFrame* m_frame;
    int m_columns = 1;
};

class CommandPanelFrame : public CommandPanelInterface {
  public:
    explicit CommandPanelFrame(HWND parent);
    ~CommandPanelFrame() override;
    CommandPanelFrame(const CommandPanelFrame&) = delete;
    CommandPanelFrame& operator=(const CommandPanelFrame&) = delete;

    void MoveCommandPanel(int x, int y, int width, int height) override;
    DWORD GetReservedWordA() override { return m_reserved[0]; }
    DWORD GetReservedWordB() override { return m_reserved[1]; }
    DWORD GetReservedWordC() override { return m_reserved[2]; }
    DWORD GetReservedWordD() override { return m_reserved[3]; }
    HWND GetCommandPanelWindow() override { return m_frameWindow; }
    int SelectTaskTab(int taskId) override;
    void HideTaskTabs() override;
    CommandPanelTask* GetCurrentTask() override;
    CommandPanelTask* GetCreateTask() override { return TaskAtIndex(kCreateTaskId - kCreateTaskId); }
    CommandPanelTask* GetModifyTask() override { return TaskAtIndex(kModifyTaskId - kCreateTaskId); }
    CommandPanelTask* GetHierarchyTask() override { return TaskAtIndex(kHierarchyTaskId - kCreateTaskId); }
    CommandPanelTask* GetMotionTask() override { return TaskAtIndex(kMotionTaskId - kCreateTaskId); }
    CommandPanelTask* GetDisplayTask() override { return TaskAtIndex(kDisplayTaskId - kCreateTaskId); }
    CommandPanelTask* GetUtilTask() override { return TaskAtIndex(kUtilTaskId - kCreateTaskId); }

    // Maps between tab index and task index, both ways: mirrored tabs
    // stand in the opposite order.
    int TaskTabIndex(int index) const;
    // Inserts the six tabs again in the order for the mirrored layout or
    // not, keeping the selected task's tab selected.
    void RebuildTaskTabs(bool mirrored);
    // The task of a task index; null for an index that is no task.  Only
    // the Create task is made with the frame: each other task is made the
    // first time it is asked for, so that a run that never shows one never
    // makes its windows.
    CommandPanelTask* TaskAtIndex(int index);
    // The task of a task index if it was made, else null: for questions
    // that a task not made yet answers as a fresh hidden task would.
    CommandPanelTask* MadeTaskAtIndex(int index) const;
    HWND TabControl() const { return m_tabs; }
    HWND ResizeStrip() const { return m_strip; }
    bool TabsHidden() const { return m_tabsHidden; }
    bool MirroringAvailable() const { return m_mirroringAvailable; }
    CommandPanelSizer& Sizer() { return *m_sizer; }
    // The UI frame's position (CUI_LEFT_DOCK, CUI_RIGHT_DOCK, CUI_FLOATING).
    DWORD Position() const;

    // The UI frame's messages, through the installed handler; 0 leaves a
    // message to the frame.
    LRESULT HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The main window: the one the core knows, else the frame's parent.
    HWND AppWindow() const;

  private:
    class MsgHandler;
    friend LRESULT CALLBACK ResizeStripProc(HWND, UINT, WPARAM, LPARAM);

    void CreateFrameWindow(HWND parent);
    void CreateTabControl();
    void CreateTasks();
    void MakeTask(int index);
    void InsertTaskTabs(bool mirrored);
    void LayoutPanel(int width, int height);
    // The part of a panel of this size that the tasks fill: the tab
    // control's display area.
    struct TaskArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    TaskArea TaskAreaFor(int width, int height) const;
    void MoveTasks(int width, int height);
    LRESULT OnNotify(WPARAM wParam, NMHDR* header);
    void OnSelChanging();
    void OnSelChange(WPARAM controlId, const NMHDR* header);
    LRESULT OnSizing(WPARAM edge, RECT* rect);
    LRESULT OnTooltip(NMHDR* header);
    void OnStripMouseMove(LPARAM lParam);

    CommandPanelTask* m_tasks[kTaskCount] = {};
    // A task made late gets the area the last layout gave the others.
    TaskArea m_taskArea;
    bool m_taskAreaKnown = false;
    bool m_making[kTaskCount] = {};
    bool m_deleting = false;
    HWND m_frameWindow = nullptr;
    bool m_createdFrameWindow = false;
    HWND m_tabs = nullptr;
    HWND m_strip = nullptr;
    bool m_tabsHidden = false;
    bool m_mirroringAvailable = false;
    bool m_dragging = false;
    int m_dragStart = 0;
    DWORD m_reserved[4] = {};
    MsgHandler* m_handler = nullptr;
    CommandPanelSizer* m_sizer = nullptr;
};

// Makes the one frame on the main window (the program does while the main
// window is made); null when memory runs out.  Deleting it deletes the
// tasks.
CommandPanelFrame* NewCommandPanelFrame(HWND parent);
// The frame while one exists; null before and after.
CommandPanelFrame* GetCommandPanelFrame();
// The frame's task of a task id if the frame made it already; null when it
// did not or without a frame.  For questions a task not made yet answers
// as a fresh hidden one would.
CommandPanelTask* MadeTaskOfFrame(int taskId);

// The width of one rollup column: the rollup page template's client width
// plus room for the control's border and scroll bar.  0 while no frame
// exists; measured once.
int GetRollupColumnWidth();

// The resize strip's window procedure.
LRESULT CALLBACK ResizeStripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
