// The frame's answers to the rollup container.
#include <cmdpanel/intern/RollupFrameLinks.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/CommandPanelTask.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>

#include <cstring>

namespace {

const int kRollupPageDialog = 209;
const int kRollupPageModule = 3;
const int kColumnExtraWidth = 22;
const char* const kCreateTaskClass = "CreateTask";
const char* const kModifyTaskClass = "ModifyTask";

RollupFrameLinks s_frameLinks;
RollupFrameLinks* s_installed = nullptr;
int s_columnWidth = 0;

INT_PTR CALLBACK MeasureProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

bool TaskWindowOfClass(PanelTaskInterface* task, const char* className)
{
    if (!task)
        return false;
    HWND window = task->TaskGetWindow();
    char name[64] = {};
    return window && GetClassNameA(window, name, sizeof name) && strcmp(name, className) == 0;
}

} // namespace

// The frame's width when there is a frame; a container made outside one
// (a test's, say) measures the page template itself.
int RollupFrameLinks::ColumnWidth(HWND host)
{
    if (const int frameWidth = GetRollupColumnWidth())
        return frameWidth;
    if (s_columnWidth > 1)
        return s_columnWidth;
    HWND page = ModelessDialogA(getResMgr()->getHInst(kRollupPageModule), MAKEINTRESOURCEA(kRollupPageDialog), host,
                                MeasureProc, 0);
    if (!page)
        return 0;
    RECT rc;
    GetClientRect(page, &rc);
    DestroyWindow(page);
    s_columnWidth = rc.right - rc.left + kColumnExtraWidth;
    return s_columnWidth;
}

// The panel sits some levels below its UI frame (task, tab control, panel);
// the first ancestor that is a UI frame holds it.
bool RollupFrameLinks::IsDockedLeft(HWND taskWindow)
{
    for (HWND window = taskWindow ? GetParent(taskWindow) : nullptr; window; window = GetParent(window)) {
        ICUIFrame* frame = GetICUIFrame(window);
        if (!frame)
            continue;
        bool left = !frame->IsFloating() && frame->GetCurPosition() == CUI_LEFT_DOCK;
        ReleaseICUIFrame(frame);
        return left;
    }
    return false;
}

// Outside a frame the tasks are known by their window classes.
bool RollupFrameLinks::IsCreateTask(PanelTaskInterface* task)
{
    if (CommandPanelFrame* frame = GetCommandPanelFrame())
        return task && frame->GetCreateTask() == task;
    return TaskWindowOfClass(task, kCreateTaskClass);
}

bool RollupFrameLinks::IsModifyTask(PanelTaskInterface* task)
{
    if (GetCommandPanelFrame())
        return task && MadeTaskOfFrame(kModifyTaskId) == task;
    return TaskWindowOfClass(task, kModifyTaskClass);
}

RollupFrameLinks& GetRollupFrameLinks()
{
    return s_installed ? *s_installed : s_frameLinks;
}

void InstallRollupFrameLinks(RollupFrameLinks* links)
{
    s_installed = links;
}
