// The command panel frame: construction, the tabs, the layout of the tab
// control, the strip and the tasks, and the rollup column width.
#include <cmdpanel/CommandPanelFrame.h>
#include <modal/CallbackBoundary.h>

#include <cmdpanel/CommandPanelTask.h>
#include <cmdpanel/ModifyTask.h>
#include <cmdpanel/CreateTask.h>
#include <cmdpanel/DisplayTask.h>
#include <cmdpanel/HierarchyTask.h>
#include <cmdpanel/MotionTask.h>
#include <cmdpanel/UtilTask.h>
#include <cmdpanel/intern/FrameIntern.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/IconLoad.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// The frame's name in the frame manager (and the layout file).
constexpr int kFrameNameString = 20959;
constexpr DWORD kAllowedPositions = CUI_LEFT_DOCK | CUI_RIGHT_DOCK | CUI_FLOATING;
constexpr DWORD kFrameHelpId = 6000;

// The tab row: image size, item size and the control's own id (anything
// but the programmatic change's id).
constexpr int kIconWidth = 22;
constexpr int kIconHeight = 20;
constexpr int kTabItemWidth = 29;
constexpr int kTabItemHeight = 25;
constexpr int kTabControlId = 0x3A98;
static_assert(kTabControlId != kTabChangeFromProgram, "the tab control's notifications would look programmatic");

// The strip: its width beside the tabs in a plain move, and below the tab
// row in the layout.
constexpr int kMoveStripWidth = 4;
constexpr int kLayoutStripWidth = 7;
constexpr int kLayoutStripTop = 30;
constexpr int kTabLeftInMove = 4;

// The rollup page template and the room a column needs around it.
constexpr int kRollupPageTemplate = 209;
constexpr int kRollupModule = 3;
constexpr int kColumnBorder = 22;

constexpr LONG_PTR kNoInheritLayout = 0x100000; // WS_EX_NOINHERITLAYOUT
constexpr LONG_PTR kMirroredStyles = 0x500000;  // with WS_EX_LAYOUTRTL

const char kResizeStripClass[] = "EPResizeHandle";
const char kParamWindowClass[] = "ParamWindow";

CommandPanelFrame* s_frame = nullptr;
HIMAGELIST s_taskIcons = nullptr;
int s_commandPanelFrameColumnWidth = 0;
bool s_classesRegistered = false;

INT_PTR CALLBACK IgnoreAllProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void RegisterFrameClasses(HINSTANCE instance)
{
    if (s_classesRegistered)
        return;
    s_classesRegistered = true;
    WNDCLASSA paramClass = {};
    paramClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    paramClass.lpfnWndProc = DefWindowProcA;
    // One word for its users' data, pointer-sized.
    paramClass.cbWndExtra = sizeof(LONG_PTR);
    paramClass.hInstance = instance;
    paramClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    paramClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    paramClass.lpszClassName = kParamWindowClass;
    RegisterClassA(&paramClass);

    WNDCLASSA stripClass = {};
    stripClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    stripClass.lpfnWndProc = GuardedWindowProc<ResizeStripProc>;
    stripClass.hInstance = instance;
    stripClass.hCursor = LoadCursor(nullptr, IDC_SIZEWE);
    stripClass.lpszClassName = kResizeStripClass;
    RegisterClassA(&stripClass);
}

bool QueryMirroring()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) != FALSE;
}

HWND AppWindowOr(HWND fallback)
{
    Interface* core = GetCOREInterface();
    HWND window = core ? core->GetMainWindow() : nullptr;
    return window ? window : fallback;
}

void ReloadTaskIcons(void*, NotifyInfo*)
{
    if (!s_taskIcons)
        return;
    ImageList_RemoveAll(s_taskIcons);
    LoadTaskIcons(s_taskIcons);
}

bool IsMirrored(HWND tabs)
{
    return (GetWindowLongPtrA(tabs, GWL_EXSTYLE) & kMirroredStyles) != 0;
}

} // namespace

CommandPanelFrame* NewCommandPanelFrame(HWND parent)
{
    return new (std::nothrow) CommandPanelFrame(parent);
}

CommandPanelFrame* GetCommandPanelFrame()
{
    return s_frame;
}

CommandPanelTask* MadeTaskOfFrame(int taskId)
{
    return s_frame ? s_frame->MadeTaskAtIndex(taskId - kCreateTaskId) : nullptr;
}

int GetRollupColumnWidth()
{
    if (!s_frame)
        return 0;
    if (s_commandPanelFrameColumnWidth > 1)
        return s_commandPanelFrameColumnWidth;
    HWND page = ModelessDialogA(getResMgr()->getHInst(kRollupModule), MAKEINTRESOURCEA(kRollupPageTemplate),
                                s_frame->GetCommandPanelWindow(), IgnoreAllProc, 0);
    if (!page)
        return 0;
    RECT client = {};
    GetClientRect(page, &client);
    DestroyWindow(page);
    s_commandPanelFrameColumnWidth = client.right + kColumnBorder;
    return s_commandPanelFrameColumnWidth;
}

CommandPanelFrame::CommandPanelFrame(HWND parent)
{
    m_mirroringAvailable = QueryMirroring();
    RegisterFrameClasses(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)));
    CreateFrameWindow(parent);
    SetWindowContextHelpId(m_frameWindow, kFrameHelpId);

    s_taskIcons = ImageList_Create(kIconWidth, kIconHeight, ILC_MASK | ILC_COLORDDB, kTaskCount, 0);
    LoadTaskIcons(s_taskIcons);
    RegisterNotification(ReloadTaskIcons, this, NOTIFY_COLOR_CHANGE);

    m_strip = CreateWindowExA(WS_EX_TRANSPARENT, kResizeStripClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                              m_frameWindow, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(m_strip, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowRgn(m_strip, nullptr, FALSE);

    CreateTabControl();
    CreateTasks();
    SelectTaskTab(kCreateTaskId);
    if (m_tasks[0])
        m_tasks[0]->TaskShow();
    SetPanelTaskId(kCreateTaskId);
    RECT client = {};
    GetClientRect(m_frameWindow, &client);
    LayoutPanel(client.right, client.bottom);
}

// A layout file may have made the frame already; only a frame made here is
// docked at the right.
void CommandPanelFrame::CreateFrameWindow(HWND parent)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const char* name = getResMgr()->getString(kFrameNameString);
    ICUIFrame* frame = frames->GetICUIFrame(name);
    const bool created = frame == nullptr;
    if (frame) {
        m_frameWindow = frame->GetHwnd();
    } else {
        m_frameWindow = frames->CreateCUIFrameWindow(parent, name, 0, 0, 0, 0);
        frame = GetICUIFrame(m_frameWindow);
        if (frame)
            frame->SetValuePair(0, 0);
    }
    m_createdFrameWindow = created;
    if (frame) {
        frame->SetPosType(kAllowedPositions);
        // The panel's contents are its own: no tools to customise.
        frame->SetLocked(TRUE);
        m_handler = new MsgHandler(this);
        frame->InstallMsgHandler(m_handler);
    }
    s_frame = this;
    m_sizer = new CommandPanelSizer(this);
    if (frame && created)
        frames->DockCUIWindow(m_frameWindow, CUI_RIGHT_DOCK, nullptr, TRUE);
    ReleaseICUIFrame(frame);
}

void CommandPanelFrame::CreateTabControl()
{
    m_tabs = CreateWindowExA(
        0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_TOOLTIPS | TCS_FIXEDWIDTH | TCS_MULTILINE,
        0, 0, 0, 0, m_frameWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControlId)), nullptr, nullptr);
    Interface* core = GetCOREInterface();
    HFONT font = core ? core->GetMainFont() : nullptr;
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageA(m_tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(m_tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(s_taskIcons));
    SendMessageA(m_tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(kTabItemWidth, kTabItemHeight));
    SendMessageA(m_tabs, TCM_SETPADDING, 0, 0);
    InsertTaskTabs(false);
}

// The other tasks wait for their first use; what the Modify task would
// have left in the ini file at start is written now all the same.
void CommandPanelFrame::CreateTasks()
{
    MakeTask(kCreateTaskId - kCreateTaskId);
    WriteModifyTaskIniDefaults();
}

// A task made late must be as if made with the frame: hidden, in the area
// the last layout gave the others.  It is made outside any undo record, as
// at start: an undo must not take back its references to the selection.
void CommandPanelFrame::MakeTask(int index)
{
    using Factory = CommandPanelTask* (*)(HWND);
    static constexpr Factory kFactories[kTaskCount] = {NewCreateTask, NewModifyTask,  NewHierarchyTask,
                                                       NewMotionTask, NewDisplayTask, NewUtilTask};
    // While it is being made a task is not there yet, as at start.
    struct Making {
        explicit Making(bool& flag) : flag(flag)
        {
            flag = true;
            theHold.Suspend();
        }
        ~Making()
        {
            theHold.Resume();
            flag = false;
        }
        bool& flag;
    } making(m_making[index]);
    m_tasks[index] = kFactories[index](m_tabs);
    if (m_tasks[index] && m_taskAreaKnown)
        m_tasks[index]->TaskMove(m_taskArea.x, m_taskArea.y, m_taskArea.width, m_taskArea.height);
}

CommandPanelFrame::~CommandPanelFrame()
{
    // Nothing the tasks do on their way out makes another.
    m_deleting = true;
    UnRegisterNotification(ReloadTaskIcons, this, NOTIFY_COLOR_CHANGE);
    if (ICUIFrame* frame = GetICUIFrame(m_frameWindow)) {
        if (frame->GetMsgHandler() == m_handler)
            frame->InstallMsgHandler(nullptr);
        ReleaseICUIFrame(frame);
    }
    for (CommandPanelTask*& task : m_tasks) {
        delete task;
        task = nullptr;
    }
    for (HWND window : {m_tabs, m_strip}) {
        if (IsWindow(window))
            DestroyWindow(window);
    }
    if (m_createdFrameWindow && IsWindow(m_frameWindow))
        DestroyWindow(m_frameWindow);
    if (s_taskIcons) {
        ImageList_Destroy(s_taskIcons);
        s_taskIcons = nullptr;
    }
    delete m_handler;
    if (s_frame == this)
        s_frame = nullptr;
    delete m_sizer;
}

void CommandPanelFrame::MoveCommandPanel(int x, int y, int width, int height)
{
    MoveWindow(m_frameWindow, x, y, width, height, TRUE);
    MoveWindow(m_tabs, kTabLeftInMove, 0, width - 5, height - 1, TRUE);
    MoveWindow(m_strip, 0, 0, kMoveStripWidth, height, TRUE);
    MoveTasks(width, height);
}

CommandPanelFrame::TaskArea CommandPanelFrame::TaskAreaFor(int width, int height) const
{
    RECT rect = {0, 0, width - 1, height - 1};
    SendMessageA(m_tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    TaskArea area;
    area.x = std::min(rect.left, rect.right);
    area.y = std::min(rect.top, rect.bottom);
    area.width = std::abs(rect.right - rect.left) + 1;
    area.height = std::abs(rect.bottom - rect.top) + 1;
    return area;
}

// Every task gets the tab control's display area, in task order.
void CommandPanelFrame::MoveTasks(int width, int height)
{
    m_taskArea = TaskAreaFor(width, height);
    m_taskAreaKnown = true;
    for (CommandPanelTask* task : m_tasks) {
        if (task)
            task->TaskMove(m_taskArea.x, m_taskArea.y, m_taskArea.width, m_taskArea.height);
    }
}

// Floating and docked at the right, the tabs read left to right; docked at
// the left they are mirrored so that the row stands at the right edge,
// beside the viewports, and the strip moves to the inner edge.
void CommandPanelFrame::LayoutPanel(int width, int height)
{
    if (!m_tabs)
        return;
    MoveWindow(m_tabs, 0, 0, width - 1, height - 1, TRUE);
    const DWORD position = Position();
    if (position == CUI_FLOATING || position == CUI_RIGHT_DOCK) {
        if (IsMirrored(m_tabs))
            RebuildTaskTabs(false);
        SetWindowLongPtrA(m_tabs, GWL_EXSTYLE, 0);
        EnableWindow(m_strip, position == CUI_RIGHT_DOCK);
        if (position == CUI_RIGHT_DOCK)
            MoveWindow(m_strip, 0, kLayoutStripTop, kLayoutStripWidth, height - 1, TRUE);
    } else {
        EnableWindow(m_strip, TRUE);
        // Without mirroring the tab order must stay as TaskTabIndex maps it.
        if (m_mirroringAvailable && !IsMirrored(m_tabs)) {
            RebuildTaskTabs(true);
            SetWindowLongPtrA(m_tabs, GWL_EXSTYLE, kMirroredStyles);
        }
        MoveWindow(m_strip, width - kLayoutStripWidth, kLayoutStripTop, kLayoutStripWidth, height - 1, TRUE);
    }
    MoveTasks(width, height);
}

int CommandPanelFrame::SelectTaskTab(int taskId)
{
    const int index = taskId - kCreateTaskId;
    if (index < 0 || index >= kTaskCount)
        return index;
    return static_cast<int>(SendMessageA(m_tabs, TCM_SETCURSEL, TaskTabIndex(index), 0));
}

void CommandPanelFrame::HideTaskTabs()
{
    m_tabsHidden = true;
    ShowWindow(m_tabs, SW_HIDE);
}

CommandPanelTask* CommandPanelFrame::GetCurrentTask()
{
    return TaskAtIndex(GetPanelTaskId() - kCreateTaskId);
}

CommandPanelTask* CommandPanelFrame::TaskAtIndex(int index)
{
    if (index < 0 || index >= kTaskCount)
        return nullptr;
    if (!m_tasks[index] && !m_making[index] && !m_deleting)
        MakeTask(index);
    return m_tasks[index];
}

CommandPanelTask* CommandPanelFrame::MadeTaskAtIndex(int index) const
{
    return index >= 0 && index < kTaskCount ? m_tasks[index] : nullptr;
}

int CommandPanelFrame::TaskTabIndex(int index) const
{
    if (m_mirroringAvailable && (GetWindowLongPtrA(m_tabs, GWL_EXSTYLE) & kNoInheritLayout))
        return kTaskCount - 1 - index;
    return index;
}

// Each item goes in at position 0, so the last inserted stands first.
void CommandPanelFrame::InsertTaskTabs(bool mirrored)
{
    for (int i = 0; i < kTaskCount; i++) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        item.iImage = mirrored ? i : kTaskCount - 1 - i;
        SendMessageA(m_tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void CommandPanelFrame::RebuildTaskTabs(bool mirrored)
{
    const int selected = static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0));
    SendMessageA(m_tabs, TCM_DELETEALLITEMS, 0, 0);
    InsertTaskTabs(mirrored);
    SendMessageA(m_tabs, TCM_SETCURSEL, kTaskCount - 1 - selected, 0);
}

DWORD CommandPanelFrame::Position() const
{
    ICUIFrame* frame = GetICUIFrame(m_frameWindow);
    const DWORD position = frame ? frame->GetCurPosition() : CUI_FLOATING;
    ReleaseICUIFrame(frame);
    return position;
}

HWND CommandPanelFrame::AppWindow() const
{
    return AppWindowOr(GetParent(m_frameWindow));
}
