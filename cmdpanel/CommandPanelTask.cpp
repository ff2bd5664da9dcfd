// The shared half of the tasks: the background brush, the docked-width rule
// and the window procedure every task window class is registered with.
#include <cmdpanel/CommandPanelTask.h>
#include <modal/CallbackBoundary.h>

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>

#include <baskel/CStr.h>
#include <baskel/DebugPrint.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>

namespace {

// The colour-manager colour of the task background (the Win32 button face).
constexpr int kTaskBackgroundColour = COLOR_BTNFACE;

// A column's rollup control is a little narrower than the column; a task
// window this much narrower than whole columns still holds them.
constexpr int kColumnSlack = 21;

// One height for every task window: only one task shows at a time, and a
// task shown at the height the last one saw needs no new layout for it.
int s_lastTaskHeight = -1;

CommandPanelTask* TaskOfWindow(HWND window)
{
    return reinterpret_cast<CommandPanelTask*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void OnTaskSize(CommandPanelTask& task, LPARAM lParam)
{
    RollupContainer* rollups = task.TaskGetRollupWindow();
    if (!rollups)
        return;
    const int width = static_cast<short>(LOWORD(lParam));
    const int height = static_cast<short>(HIWORD(lParam));
    const int columnWidth = GetRollupColumnWidth();
    const int columns = columnWidth > 0 ? (width + kColumnSlack) / columnWidth : 0;
    const bool setColumns = columns > 0;
    if (setColumns)
        rollups->SetColumnCount(columns);
    if (height != s_lastTaskHeight || setColumns) {
        s_lastTaskHeight = height;
        rollups->Layout(false);
    }
}

LRESULT OnTaskCtlColorStatic(CommandPanelTask& task, WPARAM wParam)
{
    SetBkColor(reinterpret_cast<HDC>(wParam), GetColorManager()->GetSysColor(kTaskBackgroundColour));
    return reinterpret_cast<LRESULT>(task.BackgroundBrush());
}

void OnTaskRelayout(CommandPanelTask& task)
{
    if (RollupContainer* rollups = task.TaskGetRollupWindow())
        rollups->Layout(false);
}

} // namespace

CStr PanelTaskInterface::TaskGetSubObjectNamedSetName(int)
{
    return CStr();
}

CommandPanelTask::CommandPanelTask()
    : m_background(CreateSolidBrush(GetColorManager()->GetSysColor(kTaskBackgroundColour)))
{
}

CommandPanelTask::~CommandPanelTask()
{
    if (m_background)
        DeleteObject(m_background);
}

void CommandPanelTask::TaskRefresh()
{
    TaskHide();
    TaskShow();
}

// Only while the panel is docked at the left does the first rollup column
// lie at the right edge, under the top controls; they move right by the
// part of the window the columns leave free.
int CommandPanelTask::TaskGetDockedExtraWidth()
{
    HWND window = TaskGetWindow();
    HWND tabs = window ? GetParent(window) : nullptr;
    HWND frameWindow = tabs ? GetParent(tabs) : nullptr;
    ICUIFrame* frame = frameWindow ? GetICUIFrame(frameWindow) : nullptr;
    if (!frame)
        return 0;
    const DWORD position = frame->GetCurPosition();
    ReleaseICUIFrame(frame);
    if (position != CUI_LEFT_DOCK)
        return 0;
    RECT client = {};
    GetClientRect(window, &client);
    return client.right + 2 * GetSystemMetrics(SM_CXFRAME) - GetRollupColumnWidth() + 1;
}

void RegisterTaskWindowClass(HINSTANCE instance, const char* className, int extraBytes)
{
    WNDCLASSA existing = {};
    if (GetClassInfoA(instance, className, &existing))
        return;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = GuardedWindowProc<TaskWindowProc>;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetColorManager()->GetSysBrush(kTaskBackgroundColour);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass))
        DebugPrint("%s: window class not registered (%lu)\n", className, GetLastError());
}

LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CommandPanelTask* task = TaskOfWindow(window);
    if (task) {
        switch (message) {
        case WM_SIZE:
            OnTaskSize(*task, lParam);
            break;
        case WM_CTLCOLORSTATIC:
            return OnTaskCtlColorStatic(*task, wParam);
        case kTaskRelayoutMessage:
            OnTaskRelayout(*task);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
