// The Display task rows.
#include "ViewCommandDoubles.h"

#include <orvane/services/UnitChoices.h>

namespace viewcmds {
namespace {

// Two nodes are enough for the selection test to tell the first node's state from that of the
// rest.
class DisplayRows : public ViewCommandFixture {
  protected:
    TestNode first{"Box01"};
    TestNode second{"Box02"};
};

TEST_F(DisplayRows, EachCommandReachesItsDisplayOperation)
{
    // Each row pairs a command id with the exact text its run must leave in the call log; where a
    // command makes several calls, "; " separates them and their order counts.
    ExpectCalls({
        {223, "HideSelection()"},
        {224, "FreezeSelection()"},
        {277, "UnhideAll()"},
        {281, "HideUnselected(); InvalidateAllViewports()"},
        {282, "FreezeUnselected()"},
        {283, "UnfreezeAll()"},
        {284, WithFullRedraw("UnhideByName()")},
        {285, WithFullRedraw("UnfreezeByName()")},
        {344, "HideByName()"},
        {345, "HideByHit()"},
        {346, "FreezeByName()"},
        {347, "FreezeByHit()"},
        {327, "UnfreezeByHit()"},
        {332, "RefreshDisplayTask(); ToggleEdgesOnlyOnSelection()"},
        {334, "RefreshDisplayTask(); ToggleVertexTicksOnSelection()"},
        {372, "SendDisplayTaskCommand(1629,0)"},
        {40139, "ModifySetShowDependencies(0)"},
    });
}

TEST_F(DisplayRows, ShowKeyTimesFlipsTheSwitchAndRedraws)
{
    // A known start value makes the first run turn the switch on and the second turn it off.
    SetShowKeyTimes(FALSE);
    Run(40276);
    EXPECT_TRUE(GetShowKeyTimes());
    // With an empty call name the expected text would begin with the two-character separator, so
    // substr(2) drops it and leaves the redraw calls alone.
    EXPECT_EQ(WithFullRedraw("").substr(2), log.Joined());
    Run(40276);
    EXPECT_FALSE(GetShowKeyTimes());
}

TEST_F(DisplayRows, HideAndFreezeLeaveASubObjectLevelToItsTask)
{
    // With a nonzero level both commands must log nothing, unlike the same ids in the first test.
    panel.subObjectLevel = 1;
    ExpectCalls({{223, ""}, {224, ""}});
}

TEST_F(DisplayRows, SelectionPropertiesSwitchByTheFirstSelectedNode)
{
    struct PropertyCase {
        int command;
        std::string whenOn;
        std::string whenOff;
    };
    const PropertyCase cases[] = {
        {274, "DisableBoxModeOnSelection(); RedrawViews(160,2)", "EnableBoxModeOnSelection(); RedrawViews(160,2)"},
        {275, "DisableBackfaceCullOnSelection(); RedrawViews(160,2)",
         "EnableBackfaceCullOnSelection(); RedrawViews(160,2)"},
        {276, "HideTrajectoryOnSelection(); RedrawViews(160,2)", "ShowTrajectoryOnSelection(); RedrawViews(160,2)"},
        {373, "DisableSeeThroughOnSelection(); RedrawViews(160,2)",
         "EnableSeeThroughOnSelection(); RedrawViews(160,2)"},
        {377, "DisableIgnoreExtentsOnSelection(); RedrawViews(160,2)",
         "EnableIgnoreExtentsOnSelection(); RedrawViews(160,2)"},
    };
    selection.selected = {&first, &second};
    // The second node stays on throughout, so when the first is off the two disagree, and the
    // expected Enable or Show call proves that the first node decides.
    second.on = TRUE;
    for (const PropertyCase& c : cases) {
        first.on = TRUE;
        // Emptied before each run, so the comparison sees this command's calls only.
        log.calls.clear();
        Run(c.command);
        EXPECT_EQ(c.whenOn, log.Joined()) << c.command;
        first.on = FALSE;
        log.calls.clear();
        Run(c.command);
        EXPECT_EQ(c.whenOff, log.Joined()) << c.command;
    }
    // Without a selection there is no node to read.
    selection.selected.clear();
    log.calls.clear();
    Run(274);
    EXPECT_EQ("", log.Joined());
}

TEST_F(DisplayRows, HideByCategoryFlipsOneBitOfTheScenes)
{
    // The start value is 9, and each row flips one bit of it: 40190 clears 1 and gives 8, 40191
    // sets 2 and gives 11, 40185 clears 8 and gives 1. Every row expects to start from 9 again,
    // not from the previous row's result.
    scene.hideByCategory = 8 | 1;
    ExpectCalls({
        {40190, "SetHideByCategory(8,1,1,1)"},
        {40191, "SetHideByCategory(11,1,1,1)"},
        {40186, "SetHideByCategory(13,1,1,1)"},
        {40185, "SetHideByCategory(1,1,1,1)"},
        {40187, "SetHideByCategory(25,1,1,1)"},
        {40188, "SetHideByCategory(41,1,1,1)"},
        {40189, "SetHideByCategory(137,1,1,1)"},
    });
}

TEST_F(DisplayRows, SpinnerDragNotifyFlips)
{
    // The start value is read rather than assumed, and the second run brings the setting back to
    // it.
    const BOOL before = GetSpinDragNotify();
    Run(40314);
    EXPECT_EQ(!before, GetSpinDragNotify());
    Run(40314);
    EXPECT_EQ(before, GetSpinDragNotify());
}

} // namespace
} // namespace viewcmds
