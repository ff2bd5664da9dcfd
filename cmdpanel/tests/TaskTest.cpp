// The task window procedure every task shares: columns from the window's
// width, the static controls' background.
#include "PanelFixture.h"

using cmdpaneltest::PanelFixture;

namespace {

using TaskTest = PanelFixture;

// A task window holds (width + 21) / c columns, and never fewer than one.
TEST_F(TaskTest, WindowWidthGivesTheColumnCount)
{
    CommandPanelTask* task = m_frame->GetMotionTask();
    HWND window = task->TaskGetWindow();
    RollupContainer* rollups = task->TaskGetRollupWindow();
    struct Case {
        int width;
        int columns;
    } cases[] = {
        {3 * c - 21, 3}, {3 * c - 22, 2}, {4 * c + 40, 4},
        {c - 21, 1},     {2 * c, 2},      {c - 22, 2}, // too narrow for a column: keeps its count
        {2, 2},          {c, 1},
    };
    for (const Case& t : cases) {
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(t.width, 400));
        EXPECT_EQ(rollups->GetColumnCount(), t.columns) << t.width;
    }
}

TEST_F(TaskTest, StaticControlsGetTheTaskBackground)
{
    CommandPanelTask* task = m_frame->GetHierarchyTask();
    HDC dc = GetDC(task->TaskGetWindow());
    const LRESULT brush = SendMessageA(task->TaskGetWindow(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(task->BackgroundBrush()));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(task->TaskGetWindow(), dc);
}

} // namespace
