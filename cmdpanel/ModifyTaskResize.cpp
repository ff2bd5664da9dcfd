// The handle under the stack list: dragging it makes the list, and the
// stack rollup with it, taller or shorter; the height is kept in the ini
// once the button is released.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ModifyTaskIds.h>

#include <baskel/DebugPrint.h>
#include <orvane/controls/Drawing.h>
#include <pravel/ConfigManager.h>

#include <windowsx.h>

#include <cstdlib>

using namespace modify_ids;

namespace {

// The list never gets shorter than this while dragged.
constexpr int kMinDraggedListHeight = 4;
// The handle's bevel starts this far down its window.
constexpr int kHandleBevelTop = 5;

// One move handled at a time: moving the windows can send the handle
// another move.
bool s_resizeMoving = false;

// Clears the flag on every way out of the move, exceptions included. ResizeHandleWndProc swallows
// those, so a flag left set would block later drags.
class ResizeMoveGuard {
  public:
    ResizeMoveGuard() { s_resizeMoving = true; }
    ~ResizeMoveGuard() { s_resizeMoving = false; }
    ResizeMoveGuard(const ResizeMoveGuard&) = delete;
    ResizeMoveGuard& operator=(const ResizeMoveGuard&) = delete;
};

} // namespace

LRESULT CALLBACK ResizeHandleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* task = reinterpret_cast<ModifyTask*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages that arrive before the task is stored in the user data get the default handling.
    if (!task)
        return DefWindowProcA(window, message, wParam, lParam);
    // Exceptions must not pass through the window procedure into the system's message dispatch.
    try {
        return task->OnResizeHandleMessage(window, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Modify task: the resize handle's message %u failed\n", message);
        return 0;
    }
}

LRESULT ModifyTask::OnResizeHandleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint = {};
        HDC dc = BeginPaint(handle, &paint);
        RECT bevel = {};
        GetClientRect(handle, &bevel);
        OffsetRect(&bevel, 0, kHandleBevelTop);
        bevel.bottom -= 1;
        WhiteRect3D(dc, bevel, RECT3D_OUT);
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // With the capture, moves still reach the handle when the pointer has left it. The y is
        // read as signed, since it is negative above the handle's top.
        SetCapture(handle);
        m_resizePressY = GET_Y_LPARAM(lParam);
        m_resizing = 1;
        ShowWindow(handle, SW_HIDE);
        return 0;
    case WM_MOUSEMOVE: {
        if (!m_resizing || s_resizeMoving)
            break;
        ResizeMoveGuard moving;
        const int y = GET_Y_LPARAM(lParam);
        HWND list = StackListWindow();
        const RECT listRect = ModifyTaskChildRect(list);
        const int height = listRect.bottom - listRect.top;
        // With a list 100 high, a press at 3 and the pointer now at 13, the wanted height is 110.
        int wanted = height + y - m_resizePressY;
        if (wanted < kMinDraggedListHeight)
            wanted = kMinDraggedListHeight;
        int buttonArea = 0;
        ComputeStackRollupHeights(wanted, buttonArea);
        // Taken after the limit, so a drag that asks a list 100 high for -20 gives 4 and a change
        // of -96. The list, the rollup and the toolbar below all use this one change and keep
        // their spacing.
        const int change = wanted - height;
        // The button state is checked too, as m_resizing may still be set when the button is no
        // longer down. Moves that change nothing skip the layout work.
        if ((wParam & MK_LBUTTON) && change != 0 && list) {
            MoveWindow(list, listRect.left, listRect.top, listRect.right - listRect.left, wanted, TRUE);
            RECT outer = {};
            GetWindowRect(m_stackRollup, &outer);
            SetWindowPos(m_stackRollup, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + change,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            HWND toolbar = GetDlgItem(m_stackRollup, kStackToolbar);
            const RECT toolbarRect = ModifyTaskChildRect(toolbar);
            SetWindowPos(toolbar, nullptr, toolbarRect.left, toolbarRect.top + change, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The rollup columns under the stack rollup follow its bottom.
            LayoutTaskWindows();
            // The list already has the new height, so the next move must count from here. After
            // the step from 3 to 13, a move to 15 adds 2, not 12.
            m_resizePressY = y;
            if (m_rollups)
                m_rollups->Layout(false);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        // A release without a press on the handle is not the end of a drag and goes to the default
        // handling.
        if (!m_resizing)
            break;
        ReleaseCapture();
        m_resizing = 0;
        const RECT listRect = ModifyTaskChildRect(StackListWindow());
        // The kept height is one more than the measured one: a list 120 high is stored as 121.
        m_stackHeight = std::abs(listRect.bottom - listRect.top) + 1;
        LayoutStackRollup();
        ShowWindow(handle, SW_SHOW);
        if (m_rollups)
            m_rollups->Layout(false);
        // Without a configuration manager the new height stays in m_stackHeight but is not
        // written.
        if (ConfigManager* config = getCfgMgr()) {
            config->setSection(kIniSection);
            config->putInt(kIniStackHeight, m_stackHeight);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}
