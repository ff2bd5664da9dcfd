// The construction grid and snap commands.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/MainWindowOps.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>

#include <orvane/INode.h>
#include <orvane/services/UnitChoices.h>

#include <tessal/Matrix3.h>

namespace {

// How far each nudge command moves the active grid, in nudge distances.
struct GridNudge {
    int command;
    float steps;
};
constexpr GridNudge kGridNudges[] = {
    {227, 1.0f},
    {271, -1.0f},
    {40225, -10.0f},
    {40226, 10.0f},
};

constexpr int kFirstGridCommand = 40380;
// SetGridDisplayToggle's argument that flips the switch.
constexpr int kToggle = -1;
// The status panel button of the spinner snap.
constexpr int kSnapSpinnerButton = 280;

} // namespace

LRESULT OnActivateHomeGrid(const CommandMessage&)
{
    GridActivate(nullptr);
    RefreshGridViews();
    return 0;
}

LRESULT OnActivateGridObject(const CommandMessage&)
{
    if (INode* grid = GetSingleSelectedGrid())
        GridActivate(grid);
    RefreshGridViews();
    return 0;
}

LRESULT OnActivateNthGrid(const CommandMessage& message)
{
    // A grid that is not there leaves the active one as it is, rather than
    // falling back to the home grid.
    if (INode* grid = GetGridNodeByIndex(message.id - kFirstGridCommand))
        GridActivate(grid);
    return 0;
}

LRESULT OnActivateSelectedGridOrHome(const CommandMessage&)
{
    GridActivate(GetSingleSelectedGrid());
    return 0;
}

LRESULT OnActivateHomeGridOnly(const CommandMessage&)
{
    GridActivate(nullptr);
    return 0;
}

LRESULT OnUnusedGridCommand(const CommandMessage&)
{
    return 0;
}

LRESULT OnHideActiveGrid(const CommandMessage&)
{
    if (INode* grid = GetActiveGridNodeIfShown())
        GridHideObjectDisplay(grid);
    return 0;
}

LRESULT OnAlignGridToView(const CommandMessage&)
{
    INode* grid = GridGetActiveNode();
    Viewport* vp = ActiveViewport();
    if (!grid || !vp)
        return 0;
    // The grid faces the viewer and stays where it is.
    const TimeValue t = CmdGetTime();
    Matrix3 tm = Inverse(vp->worldToView);
    tm.SetTrans(grid->GetNodeTM(t).GetTrans());
    grid->SetNodeTM(t, tm);
    InvalidateAllViewports();
    return 0;
}

LRESULT OnToggleFloatingGrid(const CommandMessage&)
{
    GridToggleFloatingGrid();
    return 0;
}

LRESULT OnToggleGridDisplay(const CommandMessage&)
{
    SetGridDisplayToggle(kToggle);
    return 0;
}

LRESULT OnNudgeGrid(const CommandMessage& message)
{
    for (const GridNudge& nudge : kGridNudges) {
        if (nudge.command == message.id)
            NudgeActiveGrid(nudge.steps * GetGridNudgeDistance());
    }
    return 0;
}

LRESULT OnToggleOsnap(const CommandMessage&)
{
    ToggleOsnap();
    return 0;
}

LRESULT OnToggleAngleSnap(const CommandMessage&)
{
    SnapToggleAngle();
    return 0;
}

LRESULT OnTogglePercentSnap(const CommandMessage&)
{
    SnapTogglePercent();
    return 0;
}

LRESULT OnCycleOsnap(const CommandMessage&)
{
    CycleOsnap();
    return 0;
}

LRESULT OnCycleSnapCounter(const CommandMessage&)
{
    CycleSnapCounter();
    return 0;
}

LRESULT OnToggleSnapSpinner(const CommandMessage&)
{
    const BOOL on = !GetSnapSpinner();
    SetSnapSpinner(on);
    StatusSetButtonCheck(kSnapSpinnerButton, on);
    return 0;
}

LRESULT OnToggleMiddleMouse(const CommandMessage&)
{
    SetMiddleMouseMode(GetMiddleMouseMode() == 1 ? 2 : 1);
    return 0;
}
