// The commands a track view carries out itself, through its window's
// WM_COMMAND (the action table and its keys send them there).
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>

namespace {

constexpr int kDeleteKeysCommand = 40327;
constexpr int kShowSelectedTrackCommand = 1120;
constexpr int kTrackViewUtilityCommand = 670;
constexpr int kAssignControllerCommand = 440;
constexpr int kDeleteKeysLabel = 30057;
constexpr int kDeleteTimeLabel = 30077;
constexpr int kOutOfRangeCommand = 460;
constexpr int kEaseOutOfRangeCommand = 560;
constexpr int kMultOutOfRangeCommand = 570;
constexpr int kApplyCurveCommand = 530;
constexpr int kDeleteCurvesCommand = 540;
constexpr int kApplyEaseCommand = 2120;
constexpr int kApplyMultCommand = 2130;
constexpr int kCopyTimeCommand = 360;
constexpr int kCutTimeCommand = 350;
constexpr int kPasteTimeCommand = 370;
constexpr int kReduceKeysCommand = 630;
constexpr int kRedrawNormal = 2;

} // namespace

bool TVWindow::OnCommand(int command)
{
    switch (command) {
    case kDeleteKeysCommand:
        DeleteKeysCommand();
        return true;
    case kShowSelectedTrackCommand:
        ShowSelectedTrack();
        return true;
    case kTrackViewUtilityCommand:
        OpenTrackViewPlugin();
        return true;
    case kOutOfRangeCommand:
        ShowOutOfRangeTypesDialog(kOutOfRangePlain);
        return true;
    case kEaseOutOfRangeCommand:
        ShowOutOfRangeTypesDialog(kOutOfRangeEase);
        return true;
    case kMultOutOfRangeCommand:
        ShowOutOfRangeTypesDialog(kOutOfRangeMult);
        return true;
    case kApplyEaseCommand:
    case kApplyMultCommand:
        curveFlyout = command == kApplyEaseCommand ? 0 : 1;
        ApplyEaseOrMultCurve(curveFlyout != 0);
        return true;
    case kApplyCurveCommand:
        ApplyEaseOrMultCurve(curveFlyout != 0);
        return true;
    case kDeleteCurvesCommand:
        DeleteEaseOrMultCurves();
        return true;
    case kCopyTimeCommand:
    case kCutTimeCommand:
        // A one-tick range has no time to take.
        if (timeRange[1] - timeRange[0] + 1 > 1 && CanCopyTime()) {
            if (command == kCopyTimeCommand)
                CopyTime();
            else
                CutTime();
        }
        return true;
    case kPasteTimeCommand:
        if (CanPasteTime())
            PasteTime();
        return true;
    case kReduceKeysCommand:
        if (CanReduceKeys())
            ReduceSelectedKeys();
        return true;
    case kAssignControllerCommand:
        if (CanAssignControllerToSelection())
            AssignControllerToSelection(true);
        return true;
    case kNoEraseDrawingCommand:
        if (m_trackPanes[0])
            m_trackPanes[0]->OnMessage(WM_COMMAND, kNoEraseDrawingCommand, 0);
        return true;
    default:
        return false;
    }
}

// Keys in the key and curve modes, the chosen stretch of time in the time
// mode; one undo step unless the caller holds one already.
void TVWindow::DeleteKeysCommand()
{
    TrackList& list = GetTrackList();
    const bool ownHold = !theHold.Holding();
    if (ownHold)
        theHold.Begin();
    int label = kDeleteKeysLabel;
    if (editMode == kEditTimeMode) {
        list.DeleteTrackTime(timeRange[0], timeRange[1], 0);
        timeRange[1] = timeRange[0];
        label = kDeleteTimeLabel;
    } else {
        list.DeleteSelectedKeys(1);
    }
    if (ownHold)
        theHold.Accept(getResMgr()->getString(label));
    RedrawViews(CmdGetTime(), kRedrawNormal);
    RepaintTrackView();
}
