// The track view's command dispatcher: every toolbar and status-bar button,
// menu entry, keyboard action and notification of a view arrives here as a
// WM_COMMAND of its window.  The operations live with their owners; this
// file keeps the table from id to effect and the rules common to all.
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewCommandIds.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/HostedSlotWindow.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <baskel/Tab.h>
#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSelectionLockFrameCommand = 40075;
constexpr int kSelectionLockKey = 40328;
// Seven consecutive ids stand for seven consecutive bits: ToggleFilterCommand shifts 1 by the
// distance from this id, so 40001 gives bit 1 and 40007 gives bit 64. The ids must stay in this
// order and without gaps.
constexpr int kFirstFilterToggle = 40001;
constexpr int kLastFilterToggle = 40007;
constexpr int kSelectedTracksToggle = 40002;
// This range lies inside the filter toggles above and includes kSelectedTracksToggle, so 40002
// both keeps its tracks and takes the lists back to the top.
constexpr int kFirstScrollingToggle = 40001;
constexpr int kLastScrollingToggle = 40003;
constexpr int kFirstFilterPreset = 40028;
constexpr int kLastFilterPreset = 40031;
constexpr int kNudgeLeftCommand = 40329;
constexpr int kNudgeRightCommand = 40330;
constexpr int kPreviousTrackCommand = 40331;
constexpr int kNextTrackCommand = 40332;
constexpr int kToggleSubTracksCommand = 40333;
constexpr int kToggleChildrenCommand = 40334;
constexpr int kLineUpCommand = 40335;
constexpr int kLineDownCommand = 40336;
// The main window's commands a view hands on, as an accelerator would.
constexpr int kForwardedCommands[] = {50020, 50021, 50022, 50030, 50031, 50034, 50035, 60010};
// The value Windows puts in the high word of WM_COMMAND for an accelerator. It marks the commands
// handed to the main window, and the ease state button acts on no other notification.
constexpr int kAcceleratorNotification = 1;
// The main toolbar's own notice of a right click on it.
constexpr int kToolbarCommand = 200;
constexpr int kToolbarRightClick = 10337;
// The viewport panel opens its view menu for a hosted view at a point of it
// (wParam: x and y, lParam: the view's window).
constexpr UINT kPanelMsgChooseForTrackView = 36545;
constexpr int kPropertiesMenuCommand = 40024;
// The label pane menu's entries.
constexpr int kFirstExpandCommand = 40008;
constexpr int kLastExpandCommand = 40013;
constexpr int kSelectAllCommand = 40014;
constexpr int kSelectChildrenCommand = 40051;
constexpr int kSelectChildrenLabel = 10007;
constexpr int kInvertSelectionCommand = 40015;
constexpr int kSelectNoneCommand = 40016;
constexpr int kControllerTypesCommand = 40022;
constexpr int kSoundFilterCommand = 40025;
constexpr int kMapsFilterCommand = 40026;
constexpr int kParametersFilterCommand = 40027;
// The action table's keys.
constexpr int kSnapFramesKey = 2000;
constexpr int kMoveKeysKey = 2020;
constexpr int kMoveTimeOnlyKey = 2030;
constexpr int kMoveValueOnlyKey = 2040;
constexpr int kSelectTimeKey = 2050;
constexpr int kSubtreeKey = 2060;
constexpr int kKeepLeftKeysKey = 2070;
constexpr int kKeepRightKeysKey = 2080;
constexpr int kCurveToggleAKey = 2090;
constexpr int kCurveToggleBKey = 2100;
constexpr int kCurveToggleCKey = 2110;
constexpr int kFocusNameKey = 2140;
constexpr int kFocusFindKey = 2150;
constexpr int kFocusTimeKey = 2160;
constexpr int kFocusValueKey = 2170;
constexpr int kFitAnimationRangeKey = 2180;
constexpr int kFitKeysRangeKey = 2190;
constexpr int kZoomBothKey = 2200;
constexpr int kZoomTimeKey = 2210;
constexpr int kZoomValuesKey = 2220;
constexpr int kCurveDisplayKey = 2290;
constexpr int kApplyEaseKey = 2120;
constexpr int kApplyMultKey = 2130;
constexpr int kMoveNodeUpKey = 2300;
constexpr int kMoveNodeDownKey = 2310;
// The find field's text changed (EN_CHANGE).
constexpr int kTextChangedNotification = 768;
constexpr int kFindTextLimit = 256;
// The filter bits the presets clear before each sets its own.
constexpr DWORD kPresetBits = 0x1F80078;
// Indexed by the distance from kFirstFilterPreset, so the order must match the ids. The last entry
// is the whole mask, which means that 40031 turns on every bit the presets share.
constexpr DWORD kPresetSets[] = {TVF_TRANSFORMS, TVF_MATERIALS_MAPS, TVF_MATERIAL_PARAMETERS, kPresetBits};
constexpr LONG kToggleRepeatMs = 250;
constexpr int kRedrawNormal = 2;
constexpr DWORD kMapSelectedKeys = 0x1;

// While this is null the time comes from GetMessageTime.
TrackViewMessageClock s_messageClock = nullptr;
// The time of the last selection-lock toggle; shared by every view so that
// a key held over several views still toggles once.
LONG s_lastToggleTime = 0;
// Needed because a time of 0 cannot mean "never": with a clock that reads 100 at the first press,
// 100 - 0 is below 250 and the press would be swallowed.
bool s_toggledBefore = false;

LONG MessageClockNow()
{
    return s_messageClock ? s_messageClock() : GetMessageTime();
}

// Acts once per burst of auto-repeat: every call restarts the interval.
bool TakeToggleTurn()
{
    // With calls at 0, 30 and 60 ms only the first acts. A call at 300 is 240 ms after the last
    // one and is still refused; after that one the next to act must come at 550 or later.
    const LONG now = MessageClockNow();
    const bool act = !s_toggledBefore || now - s_lastToggleTime >= kToggleRepeatMs;
    s_lastToggleTime = now;
    s_toggledBefore = true;
    return act;
}

// Shifts every selected key by one fixed offset.
class NudgeTimeMap final : public TimeMap {
  public:
    explicit NudgeTimeMap(TimeValue offset) : m_offset(offset) {}
    TimeValue map(TimeValue t) override { return t + m_offset; }
    TimeValue prevmap(TimeValue t) override { return t; }

  private:
    TimeValue m_offset;
};

} // namespace

const char* TrackViewUndoLabel(int id)
{
    return getResMgr()->getString(id);
}

void SetTrackViewMessageClock(TrackViewMessageClock clock)
{
    // The earlier toggle is forgotten along with the earlier clock, since times from two clocks
    // cannot be compared. The next toggle therefore acts at once. Passing null goes back to the
    // system's message time.
    s_messageClock = clock;
    s_toggledBefore = false;
}

void TVWindow::OnCommand(int notification, int id, LPARAM table)
{
    // Only the low word counts, so an id that still carries something in its high word finds the
    // same command. The find field is dealt with first because it must return before UpdatePrompt
    // runs.
    const int command = LOWORD(id);
    if (command == kFindField) {
        // Typing in the find field selects as it goes; the prompt stays.
        if (notification == kTextChangedNotification)
            SelectTracksByFindText();
        return;
    }
    RunCommand(notification, command, table);
    UpdatePrompt(nullptr);
}

void TVWindow::RunCommand(int notification, int command, LPARAM table)
{
    // The tests run from here down and the first match ends the search: id ranges, forwarded
    // commands, modes, the three helper tables, then the switch. An id given to an earlier step
    // never reaches a later one, so a new id must be checked against all of them.
    if (command >= kFirstFilterToggle && command <= kLastFilterToggle) {
        ToggleFilterCommand(command);
        return;
    }
    if (command >= kFirstFilterPreset && command <= kLastFilterPreset) {
        ApplyFilterPreset(command);
        return;
    }
    // A forwarded command ends here even when there is no main window to take it. SendMessageA
    // waits for the main window, so its work is done by the time OnCommand updates the prompt.
    for (int forwarded : kForwardedCommands) {
        if (command == forwarded) {
            if (HWND main = GetAppMainWindow())
                SendMessageA(main, WM_COMMAND, MAKEWPARAM(command, kAcceleratorNotification), 0);
            return;
        }
    }
    (void)notification;
    // The mode ids are consecutive and in the order of the modes: the first id gives mode 0, the
    // next mode 1.
    if (command >= kFirstModeCommand && command <= kLastModeCommand) {
        SetEditMode(command - kFirstModeCommand);
        return;
    }
    // Each helper returns true when the id belongs to it, even if a guard kept it from acting, so
    // a disabled tool's id does not fall through to the switch below.
    if (RunToolCommand(notification, command) || RunKeyboardCommand(command))
        return;
    if (RunRowCommand(command))
        return;
    switch (command) {
    case kDeleteKeysButton:
        DeleteKeysCommand();
        break;
    case kShowSelectedButton:
        ShowSelectedTrack();
        break;
    case kUtilityButton:
        OpenTrackViewPlugin();
        break;
    case kFilterButton:
        if (notification == BN_RIGHTCLICK)
            ShowFilterMenu();
        else
            ShowTrackViewFilterDialog();
        break;
    // The one command here that uses the lParam: it carries the address of the caller's table,
    // which FillSelectionTable fills before the message returns.
    case kSelectionTableCommand:
        FillSelectionTable(table);
        break;
    // The three ids share one clock through TakeToggleTurn. Without it, a key held down would flip
    // the lock at each repeat and leave it in a state that depends on when the key was let go.
    case kSelectionLockButton:
    case kSelectionLockFrameCommand:
    case kSelectionLockKey:
        if (TakeToggleTurn())
            SetSelectionLock(!selectionLocked);
        break;
    case kNudgeLeftCommand:
    case kNudgeRightCommand:
        NudgeKeys(command == kNudgeLeftCommand);
        break;
    case kPreviousTrackCommand:
    case kNextTrackCommand:
        SelectNeighbourTrack(command == kNextTrackCommand);
        break;
    case kToggleSubTracksCommand:
    case kToggleChildrenCommand: {
        // A negative row means that nothing is selected, and the command then does nothing. With
        // several rows selected only the first is opened or closed.
        const int row = GetTrackList().FirstSelectedTrack();
        if (row >= 0)
            ToggleTreeEntryAndRepaint(row, command == kToggleSubTracksCommand ? 1 : 0);
        break;
    }
    // Both views move by the same one line, up for -1 and down for 1.
    case kLineUpCommand:
    case kLineDownCommand:
        for (int view = 0; view < 2; ++view)
            ScrollRowsBy(view, command == kLineUpCommand ? -1 : 1);
        break;
    case kOutOfRangeButton:
        ShowOutOfRangeTypesDialog(kOutOfRangePlain);
        break;
    case kEaseOutOfRangeButton:
        ShowOutOfRangeTypesDialog(kOutOfRangeEase);
        break;
    case kMultOutOfRangeButton:
        ShowOutOfRangeTypesDialog(kOutOfRangeMult);
        break;
    case kApplyEaseKey:
    case kApplyMultKey:
        // The keys act while the button's test allows it, whatever bar
        // shows it.
        if (CanApplyEaseOrMultCurve()) {
            // The choice is stored and put on the button before the curve is applied, so a later
            // plain press of the button repeats the same kind: 0 for an ease curve, 1 for a
            // multiplier curve.
            curveFlyout = command == kApplyEaseKey ? 0 : 1;
            SetFlyOffEntry(kApplyCurveButton, curveFlyout);
            ApplyEaseOrMultCurve(curveFlyout != 0);
            RedrawFromTrackView();
        }
        break;
    case kApplyCurveButton:
        // The flyoff can be read only where the button is on a bar. Elsewhere the choice
        // remembered in curveFlyout decides.
        if (HasTool(kApplyCurveButton))
            curveFlyout = FlyOffEntry(kApplyCurveButton);
        ApplyEaseOrMultCurve(curveFlyout != 0);
        RedrawFromTrackView();
        break;
    case kDeleteCurvesButton:
        DeleteEaseOrMultCurves();
        RedrawFromTrackView();
        break;
    // The range includes both its ends: from 100 to 100 counts one tick and is refused, from 100
    // to 101 counts two and goes on to CanCopyTime. Cutting passes the same test as copying.
    case kCopyTimeButton:
    case kCutTimeButton:
        // A one-tick range has no time to take.
        if (timeRange[1] - timeRange[0] + 1 > 1 && CanCopyTime()) {
            if (command == kCopyTimeButton)
                CopyTime();
            else
                CutTime();
        }
        break;
    case kPasteTimeButton:
        if (CanPasteTime())
            PasteTime();
        break;
    case kReduceKeysButton:
        // Here and in the cases below, the test is made when the command arrives, since a menu
        // entry or a key can send it whatever state the button is in.
        if (CanReduceKeys())
            ReduceSelectedKeys();
        break;
    case kAssignControllerButton:
        if (CanAssignControllerToSelection())
            AssignControllerToSelection(true);
        break;
    case kAlignKeysButton:
        AlignKeysToTime(CmdGetTime());
        break;
    case kRecoupleRangesButton:
        if (AreAllSelectedControllers())
            RecoupleRangesToKeys();
        break;
    case kCopyTrackButton:
        if (CanCopyTracks())
            CopyTrackToClipboard();
        break;
    case kPasteTrackButton:
        if (CanPasteTracks())
            PasteTracks();
        break;
    case kMakeUniqueButton:
        if (CanMakeSelectedTracksUnique())
            MakeSelectedTracksUnique();
        break;
    case kAddVisibilityButton:
        if (CanAddVisibilityTracks())
            AddVisibilityTracks();
        break;
    case kDeleteVisibilityButton:
        if (CanDeleteVisibilityTracks())
            DeleteVisibilityTracks();
        break;
    case kDeleteSubAnimsButton:
        if (CanDeleteSelectedSubAnims())
            DeleteSelectedSubAnims();
        break;
    case kAddNoteTrackButton:
        if (CountSelectedTracks() > 0)
            AddNoteTracks();
        break;
    case kDeleteNoteTrackButton:
        if (IsLastSelectedNoteTrack())
            GetTrackList().DeleteSelectedNoteTracks();
        break;
    case kNoEraseDrawingCommand:
        // Passed straight to the first track pane as if it were the pane's own command. Without
        // that pane it is dropped.
        if (m_trackPanes[0])
            m_trackPanes[0]->OnMessage(WM_COMMAND, kNoEraseDrawingCommand, 0);
        break;
    default:
        break;
    }
}

// The buttons of the two bars that pick tools or change the view's own
// display settings.
bool TVWindow::RunToolCommand(int notification, int command)
{
    // Every case returns true, also when its guard stops it, and only the default returns false.
    // RunCommand relies on this to tell "mine, nothing to do" from "not mine".
    switch (command) {
    case kMoveKeysTool:
    case kScaleKeysTool:
    case kAddKeysTool:
    case kInsertTimeTool:
    case kSlideKeysTool:
    case kSelectTimeTool:
    case kScaleValuesTool:
        // A tool the current mode does not show does nothing.
        if (HasTool(command))
            SetKeyTool(command);
        return true;
    // The setting is copied from the button, whose check the press has already changed. The
    // matching keys in RunKeyboardCommand have no such press behind them and must change the check
    // themselves.
    case kSnapFramesButton:
        snapFrames = IsButtonChecked(kSnapFramesButton) ? 1 : 0;
        return true;
    case kSubtreeButton:
        subtreeOn = IsButtonChecked(kSubtreeButton) ? 1 : 0;
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        UpdateSlideKeysButton();
        return true;
    case kCurveToggleBButton:
        modeToggleB = IsButtonChecked(kCurveToggleBButton) ? 1 : 0;
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        return true;
    case kCurveToggleAButton:
        SetModeToggleA(!modeToggleA);
        return true;
    case kCurveToggleCButton:
        modeToggleC = IsButtonChecked(kCurveToggleCButton) ? 1 : 0;
        return true;
    case kPropertiesButton:
    case kPropertiesMenuCommand:
        EditTrackProperties(-1, 0, false);
        return true;
    // This button's check is turned here and not by the press. A checked button means that ease
    // curves are off: from unchecked, checked becomes true and SetEaseCurvesEnabled gets false.
    case kEaseStateButton:
        if (notification == kAcceleratorNotification && IsToolEnabled(kEaseStateButton)) {
            const bool checked = !IsButtonChecked(kEaseStateButton);
            SetButtonCheck(kEaseStateButton, checked);
            SetEaseCurvesEnabled(!checked);
            RedrawFromTrackView();
        }
        return true;
    case kNameField:
        TakeNameFieldText();
        return true;
    case kZoomRegionButton:
        SetNavigationTool(kZoomRegionTool);
        return true;
    case kPanButton:
        SetNavigationTool(kPanTool);
        return true;
    case kZoomExtentsButton:
        // Value extents exist for the curve mode alone. In the other modes the loop passes over
        // the panes and the command still counts as handled.
        for (auto& pane : m_trackPanes) {
            if (pane && editMode == kEditCurvesMode)
                pane->ZoomValueExtents();
        }
        return true;
    case kFitTimeAxisButton:
        if (m_ruler)
            m_ruler->FitTimeAxis(FlyOffEntry(kFitTimeAxisButton));
        return true;
    case kCurveDisplayButton:
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        return true;
    case kZoomButton: {
        static constexpr int kZoomKinds[3] = {kZoomBothTool, kZoomTimeTool, kZoomValuesTool};
        // The clamp keeps the index inside the table of three whatever the flyoff reports: -1
        // becomes 0 and picks the zoom of both axes. The choice is also kept in curveFlyoffChoice.
        curveFlyoffChoice = std::clamp(FlyOffEntry(kZoomButton), 0, 2);
        SetNavigationTool(kZoomKinds[curveFlyoffChoice]);
        return true;
    }
    case kViewportButton:
        if (m_parent)
            SendMessageA(m_parent, kPanelMsgMaximizeHosted, static_cast<WPARAM>(m_parentMessageValue), 0);
        return true;
    case kToolbarCommand:
        // The menu is asked for only where a parent hosts the view without a frame of its own. The
        // cursor's screen position is turned into a point of this window, because the panel
        // expects x and y relative to the view, packed into the two halves of wParam.
        if (notification == kToolbarRightClick && HasNoFrame() && m_parent) {
            POINT at = {0, 0};
            GetCursorPos(&at);
            ScreenToClient(m_window, &at);
            SendMessageA(m_parent, kPanelMsgChooseForTrackView, MAKEWPARAM(at.x, at.y),
                         reinterpret_cast<LPARAM>(m_window));
        }
        return true;
    default:
        return false;
    }
}

// The track view action table's keys.
bool TVWindow::RunKeyboardCommand(int command)
{
    const bool curves = editMode == kEditCurvesMode;
    // Turns a button's check over and returns the new state, so that the setting stored from the
    // result and the button on the bar agree.
    auto flip = [this](int button) {
        const bool on = !IsButtonChecked(button);
        SetButtonCheck(button, on);
        return on;
    };
    switch (command) {
    case kSnapFramesKey:
        snapFrames = !snapFrames;
        SetButtonCheck(kSnapFramesButton, snapFrames != 0);
        return true;
    case kMoveKeysKey:
        // The three move keys share one tool and differ in the flyoff entry: 0 moves both ways, 1
        // in time only, 2 in value only. The entry is set before the tool is picked.
        if (IsToolEnabled(kMoveKeysTool)) {
            SetFlyOffEntry(kMoveKeysTool, 0);
            SetKeyTool(kMoveKeysTool);
        }
        return true;
    // Moving in one direction only belongs to the curve mode, so these two keys also test the
    // mode, which the plain move key does not.
    case kMoveTimeOnlyKey:
    case kMoveValueOnlyKey:
        if (curves && IsToolEnabled(kMoveKeysTool)) {
            SetFlyOffEntry(kMoveKeysTool, command == kMoveTimeOnlyKey ? 1 : 2);
            SetKeyTool(kMoveKeysTool);
        }
        return true;
    case kSelectTimeKey:
        if (editMode == kEditTimeMode)
            SetKeyTool(kSelectTimeTool);
        return true;
    case kSubtreeKey:
        if (IsToolEnabled(kSubtreeButton)) {
            subtreeOn = flip(kSubtreeButton) ? 1 : 0;
            InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
            UpdateSlideKeysButton();
        }
        return true;
    case kKeepLeftKeysKey:
    case kKeepRightKeysKey: {
        // Nothing is stored in the view for these two: the check on the button is the setting.
        const int button = command == kKeepLeftKeysKey ? kKeepLeftKeysButton : kKeepRightKeysButton;
        if (IsToolEnabled(button))
            flip(button);
        return true;
    }
    case kCurveToggleAKey:
        if (HasTool(kCurveToggleAButton))
            SetModeToggleA(flip(kCurveToggleAButton));
        return true;
    case kCurveToggleBKey:
        if (IsToolEnabled(kCurveToggleBButton)) {
            modeToggleB = flip(kCurveToggleBButton) ? 1 : 0;
            InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        }
        return true;
    case kCurveToggleCKey:
        if (IsToolEnabled(kCurveToggleCButton))
            modeToggleC = flip(kCurveToggleCButton) ? 1 : 0;
        return true;
    case kFocusNameKey:
    case kFocusFindKey:
    case kFocusTimeKey:
    case kFocusValueKey: {
        // The name field sits on the main toolbar, the other three on the status bar. If the bar
        // or the field does not exist the focus stays where it is.
        const HWND bar = command == kFocusNameKey ? m_mainToolbar : m_statusBar;
        static constexpr int kFields[4] = {kNameField, kFindField, kTimeField, kValueField};
        if (HWND field = bar ? GetDlgItem(bar, kFields[command == kFocusNameKey   ? 0
                                                       : command == kFocusFindKey ? 1
                                                       : command == kFocusTimeKey ? 2
                                                                                  : 3])
                             : nullptr)
            SetFocus(field);
        return true;
    }
    case kFitAnimationRangeKey:
    case kFitKeysRangeKey: {
        // The entry goes to the ruler directly, so the key works from its own choice and not from
        // what the flyoff reports. Setting the flyoff makes a later press of the button repeat it.
        const int entry = command == kFitAnimationRangeKey ? 0 : 1;
        SetFlyOffEntry(kFitTimeAxisButton, entry);
        if (m_ruler)
            m_ruler->FitTimeAxis(entry);
        return true;
    }
    case kZoomBothKey:
    case kZoomTimeKey:
    case kZoomValuesKey: {
        const int entry = command - kZoomBothKey;
        static constexpr int kZoomKinds[3] = {kZoomBothTool, kZoomTimeTool, kZoomValuesTool};
        SetFlyOffEntry(kZoomButton, entry);
        curveFlyoffChoice = entry;
        SetNavigationTool(kZoomKinds[entry]);
        return true;
    }
    case kCurveDisplayKey:
        if (IsToolEnabled(kCurveDisplayButton)) {
            flip(kCurveDisplayButton);
            InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        }
        return true;
    case kMoveNodeUpKey:
    case kMoveNodeDownKey:
        MoveSelectedNodeAmongSiblings(command == kMoveNodeUpKey);
        return true;
    default:
        return false;
    }
}

// The label pane menu's row and filter entries, and the time mode's
// reverse.
bool TVWindow::RunRowCommand(int command)
{
    TrackList& list = GetTrackList();
    if (command >= kFirstExpandCommand && command <= kLastExpandCommand) {
        // The third entry of each half joins the two before it: 0x1 and 0x4 make 0x5, 0x2 and 0x8
        // make 0xA. Command 40010 thus does what 40008 and 40009 do together. The order must
        // follow the ids.
        static constexpr DWORD kExpands[] = {0x1, 0x4, 0x5, 0x2, 0x8, 0xA};
        // m_menuRow is remembered from elsewhere and the list may have changed since, so it is
        // tested before use. The repaint follows in either case.
        if (list.IsValidRow(m_menuRow))
            list.BuildTrackRows(m_menuRow, kExpands[command - kFirstExpandCommand]);
        RepaintTrackView();
        return true;
    }
    switch (command) {
    case kSelectAllCommand:
        // Ctrl narrows it to the controllers' tracks.
        if (GetKeyState(VK_CONTROL) < 0)
            list.SelectControllerTracks();
        else
            list.SelectAllTracks();
        break;
    case kSelectChildrenCommand:
        SelectMenuRowChildren();
        break;
    case kInvertSelectionCommand:
        list.InvertTrackSelection();
        break;
    case kSelectNoneCommand:
        list.DeselectAllTracks();
        break;
    case kControllerTypesCommand:
        // This flag is turned over without rebuilding any rows or saving the selection: repainting
        // the label panes is enough. The filters below go through RefreshAfterFilterChange
        // instead.
        if (TestTrackFilterFlag(TVF_CONTROLLER_TYPES, 0))
            ClearTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
        else
            SetTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
        for (HWND pane : m_labelPanes)
            InvalidateRect(pane, nullptr, TRUE);
        return true;
    case kSoundFilterCommand:
    case kMapsFilterCommand:
    case kParametersFilterCommand: {
        static constexpr DWORD kBits[] = {TVF_SOUND, TVF_MATERIALS_MAPS, TVF_MATERIAL_PARAMETERS};
        const DWORD bit = kBits[command - kSoundFilterCommand];
        // The selection is saved before the flag changes, because RefreshAfterFilterChange clears
        // the rows and then pulls the selection back onto the new ones.
        list.PushTrackSelection(-1);
        if (TestTrackFilterFlag(bit, 0))
            ClearTrackFilterFlag(bit, 0);
        else
            SetTrackFilterFlag(bit, 0);
        RefreshAfterFilterChange(false);
        return true;
    }
    case kReverseTimeButton:
        // The reversal of the whole chosen range is one undo step. The step is closed before the
        // redraws, which come after the keys have their new times.
        theHold.Begin();
        list.ReverseTrackTime(timeRange[0], timeRange[1], GetKeyCopyFlags());
        theHold.Accept(getResMgr()->getString(kReverseTimeLabel, kTrackViewResourceModule));
        RedrawFromTrackView();
        RepaintAfterKeyEdit();
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        return true;
    default:
        return false;
    }
    // Only the four selection entries get this far, since the other cases have returned. A changed
    // selection affects the labels and which buttons are enabled, and no rows need rebuilding.
    InvalidateLabelPanes();
    UpdateTrackViewButtons();
    return true;
}

void TVWindow::SelectMenuRowChildren()
{
    TrackList& list = GetTrackList();
    // The entry acts on the row the menu was opened for, which need not be selected yet. A row
    // that has gone, or that is no node, ends it before a hold is opened.
    if (!list.IsValidRow(m_menuRow) || !list.GetTrackItem(m_menuRow).IsNode())
        return;
    // Selecting the node and then its children falls inside one hold, so a single undo takes back
    // both.
    theHold.Begin();
    list.ClickSelectNode(m_menuRow, true, false);
    SelectChildrenCommand();
    theHold.Accept(TrackViewUndoLabel(kSelectChildrenLabel));
}

void TVWindow::MoveSelectedNodeAmongSiblings(bool up)
{
    TrackList& list = GetTrackList();
    const int first = list.FirstSelectedTrack();
    // Only the first selected row counts and it must be a node's. The cast to INode below rests on
    // this test.
    if (first < 0 || !list.GetTrackItem(first).IsNode())
        return;
    BaseNode* node = AsBaseNode(static_cast<INode*>(list.GetTrackItem(first).anim));
    BaseNode* parent = node ? AsBaseNode(node->GetParentOfNode()) : nullptr;
    if (!parent)
        return;
    // Finds the node's place among its parent's children, searching from the last one back. The
    // moves take that index.
    int index = parent->CountChildren() - 1;
    while (index >= 0 && parent->ChildAt(index) != node)
        --index;
    // A move that reports failure leaves before the selection is touched, so the rows stay as they
    // were.
    if (!(up ? parent->MoveChildUp(index) : parent->MoveChildDown(index)))
        return;
    // The rows follow the new order; the node's row is where it went, which
    // is not the row next to its old one when the sibling shows its tree.
    list.DeselectAllTracks();
    const int row = list.FindTrackRow(node, 0);
    if (row >= 0) {
        // The list is scrolled only when the node's new row is out of sight. LinesAbove turns the
        // row's number into the line that becomes the top.
        if (!IsRowVisible(row))
            SetTopRow(LinesAbove(row));
        list.ClickSelectTrack(row, true, false, false);
    }
    RepaintTrackView();
    UpdateTrackViewButtons();
}

// The name field's text names the view's layout and its frame; an empty
// name, or one another saved view has (names find views, whatever their
// case), is refused and the field shows the name again.
void TVWindow::TakeNameFieldText()
{
    HWND field = (m_flags & kTrackViewShowsName) && m_mainToolbar ? GetDlgItem(m_mainToolbar, kNameField) : nullptr;
    // The field tells of every text it is given, the name shown here too.
    if (!field || !layout || m_showingName)
        return;
    // Holds 256 characters and the closing zero. GetWindowTextA cuts longer text to fit.
    char text[kFindTextLimit + 1] = {};
    GetWindowTextA(field, text, sizeof text);
    // This comparison does heed case, so changing "walk" to "Walk" counts as a new name and goes
    // on.
    if (std::strcmp(text, layout->name.data()) == 0)
        return;
    // A saved view's index is one less than its place among the layouts, hence other + 1. Finding
    // this very layout is no clash: "Walk" finds the view still named "walk" and is accepted.
    const int other = FindSavedTrackViewByName(text);
    if (!text[0] || (other >= 0 && GetTrackViewLayoutAt(other + 1) != layout)) {
        ShowTrackViewName();
        return;
    }
    SetTrackViewName(text);
}

void TVWindow::SetTrackViewName(const char* name)
{
    if (!layout)
        return;
    // A null name is stored as an empty one. No test for empty or duplicate names is made here;
    // TakeNameFieldText makes them before it calls.
    layout->name = name ? name : "";
    ShowTrackViewName();
}

void TVWindow::ShowTrackViewName()
{
    const char* name = layout ? layout->name.data() : "";
    HWND field = (m_flags & kTrackViewShowsName) && m_mainToolbar ? GetDlgItem(m_mainToolbar, kNameField) : nullptr;
    if (ICustEdit* edit = field ? GetICustEdit(field) : nullptr) {
        // The flag must surround SetText, since the field sends its notification while the text is
        // being set. TakeNameFieldText would otherwise treat the shown name as one the user typed.
        m_showingName = true;
        edit->SetText(name);
        m_showingName = false;
        ReleaseICustEdit(edit);
    }
    if (m_parent && (m_flags & kTrackViewShowsName))
        SetWindowTextA(m_parent, name);
}

void TVWindow::RedrawFromTrackView()
{
    if (m_ruler)
        m_ruler->UpdateTimeScrollRange(false);
    RedrawViewsFromTrackView(CmdGetTime(), 0);
}

// Bits 1 to 64 of filter word 0; the first three also take every list back
// to its top, and the selected-tracks bit keeps the tracks it shows.
void TVWindow::ToggleFilterCommand(int command)
{
    // For example, 40002 - 40001 is 1, and 1 shifted by 1 is bit 2.
    const DWORD bit = 1u << (command - kFirstFilterToggle);
    TrackList& list = GetTrackList();
    list.PushTrackSelection(-1);
    const bool on = !TestTrackFilterFlag(bit, 0);
    if (command == kSelectedTracksToggle) {
        if (on) {
            // The tracks must be collected while they are still selected, so this comes before the
            // deselection. The second push saves the state after it, for the pull that ends the
            // rebuild. Turning the filter off empties the collection, so the next use starts
            // afresh.
            list.CollectSelectedTriples(SelectedTracks());
            list.DeselectAllTracks();
            list.PushTrackSelection(-1);
        } else {
            SelectedTracks().clear();
        }
    }
    if (on)
        SetTrackFilterFlag(bit, 0);
    else
        ClearTrackFilterFlag(bit, 0);
    if (command >= kFirstScrollingToggle && command <= kLastScrollingToggle) {
        for (int view = 0; view < 2; ++view)
            SetRowPos(view, 0);
        // Scrolling by the negative of the present position brings the labels back to their start.
        ScrollLabelsBy(-m_labelPos);
    }
    RefreshAfterFilterChange(command == kFirstFilterToggle);
}

void TVWindow::ApplyFilterPreset(int command)
{
    GetTrackList().PushTrackSelection(-1);
    // Clearing the shared bits first makes the presets replace one another. Filter bits outside
    // the mask keep their state.
    ClearTrackFilterFlag(kPresetBits, 0);
    SetTrackFilterFlag(kPresetSets[command - kFirstFilterPreset], 0);
    RefreshAfterFilterChange(false);
}

void TVWindow::RefreshAfterFilterChange(bool fromRoot)
{
    // Callers must push the selection before they change a filter flag. The order here matters as
    // well: the list is refreshed, the old rows are dropped and new ones built, and only then can
    // the saved selection be pulled back onto rows that exist. Buttons come last because they
    // depend on the selection.
    TrackList& list = *m_list;
    list.RefreshTrackListIfDirty();
    list.ClearTrackRows();
    list.BuildTrackRows(fromRoot ? -1 : 0, fromRoot ? 0x1 : 0x0);
    RepaintTrackView();
    list.PullTrackSelection(-1);
    UpdateTrackViewButtons();
}

void TVWindow::SelectTracksByFindText()
{
    HWND field = m_statusBar ? GetDlgItem(m_statusBar, kFindField) : nullptr;
    char text[kFindTextLimit + 1] = {};
    // An empty field leaves the selection alone, so deleting the last letter does not deselect
    // what the search found.
    if (!field || !GetWindowTextA(field, text, sizeof text) || !text[0])
        return;
    GetTrackList().SelectTracksByName(text);
    InvalidateLabelPanes();
    UpdateTrackViewButtons();
}

void TVWindow::FillSelectionTable(LPARAM table)
{
    auto* records = reinterpret_cast<Tab<TrackViewSelectionRecord>*>(table);
    if (!records || CountSelectedTracks() == 0)
        return;
    records->ZeroCount();
    Animatable* anim = nullptr;
    Animatable* client = nullptr;
    int subNum = 0;
    // GetSelectedTrack fills the three variables for the nth selected track and returns false past
    // the last one, which ends the loop.
    for (int n = 0; GetSelectedTrack(n, anim, client, subNum); ++n) {
        TrackViewSelectionRecord record;
        record.anim = anim;
        record.client = client;
        record.subNum = subNum;
        records->Append(1, &record);
    }
}

// Below the last row comes the first, above the first the last.
void TVWindow::SelectNeighbourTrack(bool below)
{
    TrackList& list = GetTrackList();
    const int count = list.Count();
    const int first = list.FirstSelectedTrack();
    if (count == 0 || first < 0)
        return;
    // Adding count before subtracting 1 keeps the left side from going negative. With five rows,
    // going above row 0 gives (0 + 5 - 1) % 5 = 4, and going below row 4 gives 5 % 5 = 0.
    const int row = below ? (first + 1) % count : (first + count - 1) % count;
    if (!IsRowVisible(row))
        SetTopRow(LinesAbove(row));
    list.DeselectAllTracks();
    list.ClickSelectTrack(row, true, false, false);
    InvalidateLabelPanes();
    UpdateTrackViewButtons();
}

void TVWindow::NudgeKeys(bool backwards)
{
    const TimeValue frame = GetTicksPerFrame();
    // One frame in ticks, negative to go back. Were a frame 160 ticks, a key at 320 would go to
    // 160 or 480.
    NudgeTimeMap map(backwards ? -frame : frame);
    TrackList& list = GetTrackList();
    // All the keys move inside one hold, so a nudge is undone in one step however many tracks it
    // touched.
    theHold.Begin();
    list.MapTrackKeys(&map, kMapSelectedKeys, editMode == kEditCurvesMode);
    if (m_ruler)
        m_ruler->UpdateTimeScrollRange(true);
    list.NotifyTracksMouseCycle(1);
    theHold.Accept(TrackViewUndoLabel(kMoveKeysLabel));
    RedrawViewsFromTrackView(CmdGetTime(), 0);
    RepaintAfterKeyEdit();
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
}

// Keys in the key and curve modes, the chosen stretch of time in the time
// mode; one undo step unless the caller holds one already.
void TVWindow::DeleteKeysCommand()
{
    TrackList& list = GetTrackList();
    // When a caller already holds, the deletion joins that step and the caller's label stands.
    // Beginning and accepting here as well would split the caller's step from what follows.
    const bool ownHold = !theHold.Holding();
    if (ownHold)
        theHold.Begin();
    int label = kDeleteKeysLabel;
    if (editMode == kEditTimeMode) {
        list.DeleteTrackTime(timeRange[0], timeRange[1], GetKeyCopyFlags());
        // The stretch of time is gone, so the range shrinks to its start. Left as it was, it would
        // cover the time that moved into its place.
        timeRange[1] = timeRange[0];
        label = kDeleteTimeLabel;
    } else {
        list.DeleteSelectedKeys(1);
    }
    if (ownHold)
        theHold.Accept(TrackViewUndoLabel(label));
    RedrawViews(CmdGetTime(), kRedrawNormal);
    RepaintTrackView();
}
