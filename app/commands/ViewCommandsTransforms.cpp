// The transform mode, constraint, coordinate system, centre and selection
// region commands.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <orvane/interact/HitFlags.h>

namespace {

// The flyout buttons these commands read and cycle.
constexpr int kScaleFlyout = 50003;
constexpr int kCenterFlyout = 50009;
constexpr int kRegionFlyout = 50028;
// This is the modulus for cycling the centre and region flyouts. The scale flyout is cycled case
// by case instead, because some of its steps ask a question first.
constexpr int kFlyoutEntries = 3;

// Entries of the scale flyout.
constexpr int kUniformScale = 0;
constexpr int kNonUniformScale = 1;
constexpr int kSquash = 2;

// The plane constraint button that 59229 sets without its flag.
constexpr int kPlaneConstraintButton = 50005;
// The code with which the reference coordinate list reports a new choice.
constexpr int kSelectionChangedCode = 1;

struct StandardModeRow {
    int command;
    int mode;
};
constexpr StandardModeRow kStandardModes[] = {
    {50001, CID_OBJMOVE}, {50002, CID_OBJROTATE}, {50027, CID_OBJSELECT}, {50010, CID_LINK}, {50036, CID_BINDWSM},
};

// Sets a non-uniform scale mode; the user may decline its warning, and then
// gets the move mode.
void SetNonUniformScaleMode(int mode)
{
    // The mode is set before the question is asked, so a refusal has to replace it with the move
    // mode. The flyout is not touched here, unlike in OnCycleScaleMode, which asks first and
    // changes the button only on consent.
    ModeStackSetStd(mode);
    if (!ConfirmNonUniformScale())
        ModeStackSetStd(CID_OBJMOVE);
}

void ApplyRegionKind()
{
    // Entry 2 selects the fence and entry 1 the circle; 0 and any unexpected entry fall back to
    // the box, so a hit type is set in every case.
    switch (MainToolbarGetFlyout(kRegionFlyout)) {
    case 2:
        SetRegionHitType(HITTYPE_FENCE);
        break;
    case 1:
        SetRegionHitType(HITTYPE_CIRCLE);
        break;
    default:
        SetRegionHitType(HITTYPE_BOX);
        break;
    }
}

} // namespace

LRESULT OnStandardMode(const CommandMessage& message)
{
    // The command ids in the table are distinct, so at most one row applies; an id that is not
    // listed leaves the mode as it is.
    for (const StandardModeRow& row : kStandardModes) {
        if (row.command == message.id)
            ModeStackSetStd(row.mode);
    }
    return 0;
}

LRESULT OnScaleMode(const CommandMessage&)
{
    // This applies the entry the button already shows and does not advance it. An entry outside 0
    // to 2 leaves the current mode alone.
    switch (MainToolbarGetFlyout(kScaleFlyout)) {
    case kUniformScale:
        ModeStackSetStd(CID_OBJUSCALE);
        break;
    case kNonUniformScale:
        SetNonUniformScaleMode(CID_OBJSCALE);
        break;
    case kSquash:
        SetNonUniformScaleMode(CID_OBJSQUASH);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OnCycleScaleMode(const CommandMessage&)
{
    // A declined warning keeps the flyout where it was and selects move.
    switch (MainToolbarGetFlyout(kScaleFlyout)) {
    // The cycle runs 0, 1, 2 and back to 0. Both steps into a non-uniform mode ask first, while
    // the step back to uniform scale needs no consent.
    case kUniformScale:
        if (ConfirmNonUniformScale()) {
            MainToolbarSetFlyout(kScaleFlyout, kNonUniformScale);
            ModeStackSetStd(CID_OBJSCALE);
        } else {
            ModeStackSetStd(CID_OBJMOVE);
        }
        break;
    case kNonUniformScale:
        if (ConfirmNonUniformScale()) {
            MainToolbarSetFlyout(kScaleFlyout, kSquash);
            ModeStackSetStd(CID_OBJSQUASH);
        } else {
            ModeStackSetStd(CID_OBJMOVE);
        }
        break;
    case kSquash:
        MainToolbarSetFlyout(kScaleFlyout, kUniformScale);
        ModeStackSetStd(CID_OBJUSCALE);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OnUnlinkSelection(const CommandMessage&)
{
    UnlinkSelection();
    return 0;
}

LRESULT OnToggleManipulate(const CommandMessage&)
{
    ToggleManipulateMode();
    return 0;
}

LRESULT OnAxisConstraint(const CommandMessage& message)
{
    // The command id itself is passed on as the constraint button, so a command routed here must
    // have the same id as its button.
    XformSetAxisConstraint(message.id, 1);
    return 0;
}

LRESULT OnPlaneConstraint(const CommandMessage&)
{
    XformSetAxisConstraint(kPlaneConstraintButton, 0);
    return 0;
}

LRESULT OnCycleAxisConstraint(const CommandMessage&)
{
    XformCycleAxisConstraint();
    return 0;
}

LRESULT OnCyclePlaneConstraint(const CommandMessage&)
{
    XformCyclePlaneConstraint();
    return 0;
}

LRESULT OnRefCoordSys(const CommandMessage& message)
{
    // The list also sends other codes, for instance when it opens or loses the focus; without this
    // test each of them would set the system again and redraw.
    if (message.code != kSelectionChangedCode)
        return 0;
    XformSetRefCoordSys(MainToolbarGetRefCoordSysIndex());
    RedrawAtCurrentTime();
    return 0;
}

LRESULT OnCenterType(const CommandMessage&)
{
    XformSetCenterTypeByIndex(MainToolbarGetFlyout(kCenterFlyout));
    return 0;
}

LRESULT OnCycleCenterType(const CommandMessage&)
{
    // Entry 0 becomes 1, 1 becomes 2, and 2 gives 3 % 3 = 0.
    const int entry = (MainToolbarGetFlyout(kCenterFlyout) + 1) % kFlyoutEntries;
    MainToolbarSetFlyout(kCenterFlyout, entry);
    // The entry is read back from the button, so the centre type follows what the flyout really
    // holds after the change.
    XformSetCenterTypeByIndex(MainToolbarGetFlyout(kCenterFlyout));
    return 0;
}

LRESULT OnRegionKind(const CommandMessage&)
{
    ApplyRegionKind();
    return 0;
}

LRESULT OnCycleRegionKind(const CommandMessage&)
{
    // The flyout has to be advanced before ApplyRegionKind, which takes no argument and reads the
    // entry from the button.
    MainToolbarSetFlyout(kRegionFlyout, (MainToolbarGetFlyout(kRegionFlyout) + 1) % kFlyoutEntries);
    ApplyRegionKind();
    return 0;
}
