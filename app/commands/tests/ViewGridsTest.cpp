// The grid and snap rows.
#include "ViewCommandDoubles.h"

#include <orvane/services/UnitChoices.h>

#include <tessal/Matrix3.h>

namespace viewcmds {
namespace {

// Runs the grid and snap commands through ViewCommandFixture and compares the calls the doubles
// logged with the expected text. A test first sets the state a handler reads, such as modes or
// viewports, then runs command ids one at a time or as a table through ExpectCalls. State carries
// over from run to run within a test, so the log is cleared before a later run whose calls are
// checked alone. The matrix and the spinner flag don't appear in the log and are read back
// directly.
class GridRows : public ViewCommandFixture {
  protected:
    TestNode grid0{"Grid01"};
    TestNode grid1{"Grid02"};
};

TEST_F(GridRows, EachCommandReachesItsGridOrSnapOperation)
{
    // The ids from 40380 pick a helper by position: 40381 is 1 and gives Grid02, while 40389 is 9,
    // past these two entries.
    modes.grids = {&grid0, &grid1};
    modes.shownGrid = &grid1;
    modes.middleMouse = 1;
    ExpectCalls({
        {40083, "GridActivate(null)"},
        // No grid helper selected: nothing is activated.
        {40084, ""},
        {40381, "GridActivate(Grid02)"},
        // An index without a grid helper leaves the active grid alone.
        {40389, ""},
        {40391, "GridActivate(null)"},
        {40392, "GridActivate(null)"},
        {40393, "GridActivate(null)"},
        {40394, ""},
        {40395, "GridHideObjectDisplay(Grid02)"},
        {40461, "GridToggleFloatingGrid()"},
        {40462, "GridToggleFloatingGrid()"},
        {40244, "SetGridDisplayToggle(-1)"},
        {60011, "SetGridDisplayToggle(-1)"},
        {227, "NudgeActiveGrid(2.5)"},
        {271, "NudgeActiveGrid(-2.5)"},
        {40225, "NudgeActiveGrid(-25)"},
        {40226, "NudgeActiveGrid(25)"},
        {40072, "ToggleOsnap()"},
        {50032, "ToggleOsnap()"},
        {40074, "SnapToggleAngle()"},
        {50033, "SnapToggleAngle()"},
        {40223, "SnapTogglePercent()"},
        {50051, "SnapTogglePercent()"},
        {40345, "CycleOsnap()"},
        {60157, "CycleSnapCounter()"},
        {20901, "SetMiddleMouseMode(2)"},
    });
    // The table saw mode 1 turn into 2; this checks the way back from 2 to 1.
    modes.middleMouse = 2;
    log.calls.clear();
    Run(20901);
    EXPECT_EQ("SetMiddleMouseMode(1)", log.Joined());
}

TEST_F(GridRows, SelectedGridHelperIsActivated)
{
    // With nothing selected 40084 does nothing and 40391 activates null; with a helper selected
    // both activate it.
    modes.selectedGrid = &grid0;
    ExpectCalls({
        {40084, "GridActivate(Grid01)"},
        {40391, "GridActivate(Grid01)"},
    });
}

TEST_F(GridRows, AlignToViewTurnsTheGridToTheViewerWhereItStands)
{
    // Two turns about different axes give a matrix that differs from its inverse, so copying the
    // view without inverting it would fail.
    Matrix3 view = RotateXMatrix(0.5f) * RotateZMatrix(0.25f);
    view.SetTrans(Point3(4.0f, 5.0f, 6.0f));
    viewports.viewports[0].worldToView = view;
    grid0.tm.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    modes.activeGrid = &grid0;
    Run(40173);
    EXPECT_EQ("InvalidateAllViewports()", log.Joined());
    // The inverse of world-to-view holds the viewer's axes in world space, which the grid must
    // take over.
    const Matrix3 inverse = Inverse(view);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(inverse.GetRow(row)[column], grid0.tm.GetRow(row)[column], 1e-5f);
    }
    // The view's offset of (4, 5, 6) must not reach the grid's position.
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), grid0.tm.GetTrans());

    // The home grid has no node to turn.
    modes.activeGrid = nullptr;
    log.calls.clear();
    Run(40173);
    EXPECT_EQ("", log.Joined());
}

TEST_F(GridRows, SpinnerSnapFlipsAndChecksItsButton)
{
    // The flag lives outside the doubles, so the test starts from whatever it finds and runs the
    // command twice to leave it unchanged.
    const BOOL before = GetSnapSpinner();
    Run(280);
    EXPECT_EQ(!before, GetSnapSpinner());
    EXPECT_EQ("StatusSetButtonCheck(280," + std::to_string(!before) + ")", log.Joined());
    Run(280);
    EXPECT_EQ(before, GetSnapSpinner());
}

} // namespace
} // namespace viewcmds
