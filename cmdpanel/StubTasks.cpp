// The stand-in task of Utilities.
#include <cmdpanel/StubTasks.h>

#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>

#include <lexari/ResourceManager.h>

#include <new>

namespace {

// The title row over the rollup area: its height and left margin.
constexpr int kTitleHeight = 22;
constexpr int kTitleMargin = 6;

// The tooltip string of the task, whose first part names the task.
constexpr int kUtilitiesTitle = 50050;

HINSTANCE InstanceOf(HWND window)
{
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
}

// The part of a tooltip text before its status text.
std::string TitleOf(int stringId)
{
    std::string text = getResMgr()->getString(stringId);
    return text.substr(0, text.find('|'));
}

CommandPanelTask* NewStub(HWND parent, const char* className, int titleId)
{
    return new (std::nothrow) StubTask(parent, className, TitleOf(titleId).c_str());
}

} // namespace

StubTask::StubTask(HWND parent, const char* className, const char* title)
{
    HINSTANCE instance = InstanceOf(parent);
    RegisterTaskWindowClass(instance, className);
    m_window = CreateWindowExA(0, className, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                               nullptr, instance, nullptr);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CommandPanelTask*>(this)));
    m_title = CreateWindowExA(0, "STATIC", title, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, 0, 0, 0, 0,
                              m_window, nullptr, instance, nullptr);
    SendMessageA(m_title, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    m_rollups = NewRollupContainer(this, m_window, instance);
}

StubTask::~StubTask()
{
    delete m_rollups;
    m_rollups = nullptr;
    if (IsWindow(m_window)) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

// The title above the first rollup column, the columns below it.
void StubTask::TaskMove(int x, int y, int width, int height)
{
    if (width == 0 || height == 0)
        return;
    MoveWindow(m_window, x, y, width, height, TRUE);
    MoveWindow(m_title, TaskGetDockedExtraWidth() + kTitleMargin, 0, GetRollupColumnWidth() - kTitleMargin,
               kTitleHeight, TRUE);
    RECT client = {};
    GetClientRect(m_window, &client);
    if (m_rollups)
        m_rollups->MoveColumns(0, kTitleHeight, client.right, client.bottom - kTitleHeight, -1, TRUE);
}

void StubTask::TaskShow()
{
    ShowWindow(m_window, SW_SHOW);
}

void StubTask::TaskHide()
{
    ShowWindow(m_window, SW_HIDE);
}

CommandPanelTask* NewUtilTask(HWND parent)
{
    return NewStub(parent, "UtilTask", kUtilitiesTitle);
}
