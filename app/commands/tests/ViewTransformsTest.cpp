// The transform mode, constraint, centre and region rows.
#include "ViewCommandDoubles.h"

namespace viewcmds {
namespace {

using TransformRows = ViewCommandFixture;

TEST_F(TransformRows, EachCommandReachesItsModeOrConstraint)
{
    // 50009 reads this entry, and the two 40235 rows step on from it: 2 wraps to 0, then 0 goes to
    // 1. That works because the flyout double keeps the entry it is given. 59229 acts for 50005
    // and passes 0, where 50004 and 50007 pass their own ids with 1.
    status.flyouts[50009] = 2;
    ExpectCalls({
        {50001, "ModeStackSetStd(1)"},
        {50002, "ModeStackSetStd(2)"},
        {50027, "ModeStackSetStd(6)"},
        {50010, "ModeStackSetStd(100)"},
        {50036, "ModeStackSetStd(110)"},
        {50011, "UnlinkSelection()"},
        {59225, "ToggleManipulateMode()"},
        {50004, "XformSetAxisConstraint(50004,1)"},
        {50007, "XformSetAxisConstraint(50007,1)"},
        {59229, "XformSetAxisConstraint(50005,0)"},
        {40065, "XformCycleAxisConstraint()"},
        {40067, "XformCyclePlaneConstraint()"},
        // Only the list's own change notification sets the system.
        {30101, "XformSetRefCoordSys(3); RedrawViews(160,2)", 1},
        {30101, "", 0},
        {50009, "XformSetCenterTypeByIndex(2)"},
        {40235, "MainToolbarSetFlyout(50009,0); XformSetCenterTypeByIndex(0)"},
        {40235, "MainToolbarSetFlyout(50009,1); XformSetCenterTypeByIndex(1)"},
    });
}

TEST_F(TransformRows, ScaleButtonSetsTheModeOfItsFlyoutEntry)
{
    struct ScaleCase {
        int entry;
        BOOL agree;
        std::string calls;
    };
    // The mode is set before the question, so declining has to go back to mode 1. Entry 0 asks
    // nothing, and entry 3 has no mode and does nothing.
    const ScaleCase cases[] = {
        {0, TRUE, "ModeStackSetStd(4)"},
        {1, TRUE, "ModeStackSetStd(3); ConfirmNonUniformScale()"},
        {1, FALSE, "ModeStackSetStd(3); ConfirmNonUniformScale(); ModeStackSetStd(1)"},
        {2, TRUE, "ModeStackSetStd(5); ConfirmNonUniformScale()"},
        {2, FALSE, "ModeStackSetStd(5); ConfirmNonUniformScale(); ModeStackSetStd(1)"},
        {3, TRUE, ""},
    };
    for (const ScaleCase& c : cases) {
        log.calls.clear();
        status.flyouts[50003] = c.entry;
        panel.confirmNonUniform = c.agree;
        Run(50003);
        EXPECT_EQ(c.calls, log.Joined()) << "entry " << c.entry << (c.agree ? " agreed" : " declined");
    }
}

TEST_F(TransformRows, CyclingTheScaleFlyoutStopsAtADeclinedWarning)
{
    struct CycleCase {
        int entry;
        BOOL agree;
        int entryAfter;
        std::string calls;
    };
    // Here the question comes before any change, unlike the button itself. The last case wraps
    // from 2 to 0 without asking, so its FALSE answer has no effect.
    const CycleCase cases[] = {
        // Declined from uniform: move, and the flyout stays on uniform.
        {0, FALSE, 0, "ConfirmNonUniformScale(); ModeStackSetStd(1)"},
        {0, TRUE, 1, "ConfirmNonUniformScale(); MainToolbarSetFlyout(50003,1); ModeStackSetStd(3)"},
        {1, FALSE, 1, "ConfirmNonUniformScale(); ModeStackSetStd(1)"},
        {1, TRUE, 2, "ConfirmNonUniformScale(); MainToolbarSetFlyout(50003,2); ModeStackSetStd(5)"},
        {2, FALSE, 0, "MainToolbarSetFlyout(50003,0); ModeStackSetStd(4)"},
    };
    for (const CycleCase& c : cases) {
        log.calls.clear();
        status.flyouts[50003] = c.entry;
        panel.confirmNonUniform = c.agree;
        Run(278);
        EXPECT_EQ(c.calls, log.Joined()) << "entry " << c.entry;
        // Checks the entry the double holds, which catches a flyout that moved although the
        // warning was declined.
        EXPECT_EQ(c.entryAfter, status.flyouts[50003]) << "entry " << c.entry;
    }
}

TEST_F(TransformRows, RegionKindFollowsItsFlyout)
{
    // The rows build on each other: 325 steps through entries 0, 1, 2 and back to 0, giving hit
    // types 2, 3, 5 and 2. The second 50028 row shows that the button reads the entry the cycling
    // left behind.
    ExpectCalls({
        {50028, "SetRegionHitType(2)"},
        {325, "MainToolbarSetFlyout(50028,1); SetRegionHitType(3)"},
        {325, "MainToolbarSetFlyout(50028,2); SetRegionHitType(5)"},
        {50028, "SetRegionHitType(5)"},
        {325, "MainToolbarSetFlyout(50028,0); SetRegionHitType(2)"},
    });
}

} // namespace
} // namespace viewcmds
