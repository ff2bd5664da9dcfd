// The spacing tool's dialog (11105 of resource module 6): which values are
// given, edges or centres, follow, the clone type, the path pickers, and
// the live preview rebuilt at every change while the dialog is active.
#include <select/SpacingTool.h>

#include <modal/CallbackBoundary.h>
#include <select/NodeSelection.h>

#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <quenta/MacroRecorder.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace Spacing {

namespace {

using namespace Ids;

constexpr int kTitleText = 61038;
constexpr int kPresetNames = 61005;
constexpr int kApplyText = 61024;
constexpr int kCloseText = 61025;
constexpr int kNothingSelectedText = 61027;
constexpr int kSummaryFormat = 61028;
constexpr int kCentresWord = 61029;
constexpr int kUnitNames = 61031;
constexpr float kDistanceMax = 999999.0f;
constexpr float kSpinnerStep = 0.01f;
constexpr int kNonNegativeDistance = 5;
constexpr int kLockImageWidth = 16;
constexpr int kLockImageHeight = 15;
constexpr int kRedrawAfterModal = 2;
constexpr UINT kSpinnerChange = 1624;
constexpr UINT kSelectionChanged = 18;
// The edit, spinner and check box of count, spacing, start and end.
constexpr int kChecks[4] = {kCountCheck, kCountCheck + 1, kCountCheck + 2, kCountCheck + 3};
constexpr int kEdits[4] = {kCountEdit, kCountEdit + 1, kCountEdit + 2, kCountEdit + 3};
// These four arrays run in parallel: index 0 is count, 1 spacing, 2 start and 3 end. The loops
// below rely on that order.
constexpr int kSpins[4] = {kCountSpin, kSpacingSpin, kStartSpin, kEndSpin};
constexpr int kGiven[4] = {kGivesCount, kGivesSpacing, kGivesStart, kGivesEnd};

const char* Text(int id)
{
    return getResMgr()->getString(id);
}

// The tool's own settings: the modeless dialog with picking.
class OwnSettings : public SpacingToolState {
  public:
    BOOL isModal() override { return FALSE; }
    BOOL canPick() override { return TRUE; }
    const char* title() override { return Text(kTitleText); }
    const char* prompt() override { return Text(kPickPathText); }
    const char* applyText() override { return Text(kApplyText); }
};

// The one state of the dialog, shared by the procedure and the functions around it. User input
// changes the fields of *settings, and Refresh then derives the controls and the preview from
// them. settings points to own, or to a caller's object while that caller's dialog is open; a null
// dialog means that no window exists.
struct Tool {
    OwnSettings own;
    SpacingToolState* settings = &own;
    HWND dialog = nullptr;
    bool active = false;
    // Set while Refresh runs, so that a nested call returns at once.
    bool busy = false;
    bool startLock = false;
    bool endLock = false;
    // The stored offsets include half the width (edges mode).
    bool halfIncluded = false;
    // Extent of the selection along world X, or 0 in centres mode, which lets the formulas with W
    // / 2 serve both modes.
    float W = 0.0f;
    HIMAGELIST locks = nullptr;
};

Tool& TheTool()
{
    static Tool tool;
    return tool;
}

// True only for a modeless dialog whose settings allow picking; the pick buttons and the clean-up
// of the picked path depend on it.
bool Picking(Tool& tool)
{
    return !tool.settings->isModal() && tool.settings->canPick();
}

void EnableItem(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, on ? TRUE : FALSE);
}

void SetSpin(HWND dialog, int id, float value, bool indeterminate = false)
{
    HWND window = GetDlgItem(dialog, id);
    ISpinnerControl* spinner = window ? GetISpinner(window) : nullptr;
    if (!spinner)
        return;
    if (indeterminate) {
        spinner->SetIndeterminate(TRUE);
    } else {
        spinner->SetIndeterminate(FALSE);
        // The count spinner was set up as an integer spinner, so it must get the int overload; the
        // other three take floats.
        if (id == kCountSpin)
            spinner->SetValue(static_cast<int>(value), FALSE);
        else
            spinner->SetValue(value, FALSE);
    }
    ReleaseISpinner(spinner);
}

// Reads the count as an integer and the others as floats, and gives 0 when the control is missing.
float SpinValue(HWND dialog, int id)
{
    HWND window = GetDlgItem(dialog, id);
    ISpinnerControl* spinner = window ? GetISpinner(window) : nullptr;
    if (!spinner)
        return 0.0f;
    const float value = id == kCountSpin ? static_cast<float>(spinner->GetIVal()) : spinner->GetFVal();
    ReleaseISpinner(spinner);
    return value;
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The width along world X of the selection's world bounding boxes.
void RecomputeWidth(Tool& tool)
{
    SpacingToolState& s = *tool.settings;
    tool.W = 0.0f;
    if (!s.edges)
        return;
    // A modal caller supplies the width itself, so the scene selection is not measured.
    if (s.isModal()) {
        tool.W = s.width;
        return;
    }
    const TimeValue t = CmdGetTime();
    bool any = false;
    float lo = 0.0f;
    float hi = 0.0f;
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        Object* object = node->EvalWorldState(t).obj;
        if (!object)
            continue;
        Box3 box;
        Matrix3 tm = node->GetObjectTM(t);
        object->GetDeformBBox(t, box, &tm, FALSE);
        if (box.IsEmpty())
            continue;
        // The first box seeds both ends, so the initial zeros do not count. Boxes from -5 to 5 and
        // from 10 to 20 give lo = -5, hi = 20 and a width of 25.
        lo = any && lo < box.pmin.x ? lo : box.pmin.x;
        hi = any && hi > box.pmax.x ? hi : box.pmax.x;
        any = true;
    }
    tool.W = any ? hi - lo : 0.0f;
}

// Instance and reference only when every selected node may share.
void CloneTypeEnabling(Tool& tool)
{
    HWND dialog = tool.dialog;
    SpacingToolState& s = *tool.settings;
    // A modeless dialog with picking can apply only when something is selected and a path or a
    // line has been picked; the other kinds can apply at once.
    const bool applyOn =
        s.isModal() || !s.canPick() || (Selection::NodeSelGetCount() > 0 && (PickedPathNode() || PickedLineNode()));
    EnableItem(dialog, kApply, applyOn);
    if (!s.allowCloneType())
        return;
    bool share = true;
    for (int i = 0; i < Selection::NodeSelGetCount() && share; ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        Control* control = node->GetTMController();
        // One node whose transform controller offers the master interface is enough to rule out
        // sharing, and the loop stops there.
        if (control && control->GetInterface(I_MASTER))
            share = false;
    }
    EnableItem(dialog, kCopy + 1, share);
    EnableItem(dialog, kCopy + 2, share);
    // The setting is changed along with the button, so a choice that is no longer offered cannot
    // stay in force. It remains copy when sharing becomes possible again.
    if (!share) {
        s.cloneType = 0;
        CheckRadioButton(dialog, kCopy, kCopy + 2, kCopy);
    }
}

// Turns the check boxes and locks into flags and looks for the preset with that combination. It
// must run before Refresh, because ApplyPresetFlags rewrites boxes and locks from the preset:
// without a match the old preset stays and the next Refresh undoes the user's change.
void SyncPreset(Tool& tool)
{
    int flags = 0;
    for (int i = 0; i < 4; ++i) {
        if (Checked(tool.dialog, kChecks[i]))
            flags |= kGiven[i];
    }
    if (tool.startLock)
        flags |= kStartLocked;
    if (tool.endLock)
        flags |= kEndLocked;
    const int preset = FindPreset(flags);
    if (preset >= 0) {
        tool.settings->preset = preset;
        SendDlgItemMessageA(tool.dialog, kPreset, CB_SETCURSEL, preset, 0);
    }
}

void ShowLock(Tool& tool, int id, bool locked)
{
    CheckDlgButton(tool.dialog, id, locked ? BST_CHECKED : BST_UNCHECKED);
    if (!tool.locks)
        return;
    HICON icon = ImageList_GetIcon(tool.locks, locked ? 1 : 0, ILD_NORMAL);
    // ImageList_GetIcon creates a new icon on each call, and BM_SETIMAGE returns the one it
    // replaces. That old icon is destroyed here, or every refresh would leak one.
    HICON old = reinterpret_cast<HICON>(
        SendDlgItemMessageA(tool.dialog, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    if (old)
        DestroyIcon(old);
}

// The preset's flags to the boxes, spinners and locks.
void ApplyPresetFlags(Tool& tool)
{
    SpacingToolState& s = *tool.settings;
    // A preset number out of range falls back to preset 1 for the flags, while the setting itself
    // is left alone.
    const int preset = s.preset >= 0 && s.preset < kPresetCount ? s.preset : 1;
    const int flags = kPresetFlags[preset];
    for (int i = 0; i < 4; ++i) {
        const bool given = (flags & kGiven[i]) != 0;
        CheckDlgButton(tool.dialog, kChecks[i], given ? BST_CHECKED : BST_UNCHECKED);
        EnableItem(tool.dialog, kEdits[i], given);
        EnableItem(tool.dialog, kSpins[i], given);
    }
    tool.startLock = (flags & kStartLocked) != 0;
    tool.endLock = (flags & kEndLocked) != 0;
    ShowLock(tool, kStartLock, tool.startLock);
    ShowLock(tool, kEndLock, tool.endLock);
    // A locked offset follows the spacing. With a spacing of 10 and a width of 4 the stored offset
    // is 12, and the spinner, which leaves out the half width, shows 10. W must be current at this
    // point.
    if (tool.startLock)
        s.startOffset = s.spacing + tool.W / 2.0f;
    if (tool.endLock)
        s.endOffset = s.spacing + tool.W / 2.0f;
}

// Writes the summary into the settings' infoText and, if a dialog is open, into its status line as
// well.
void SummaryLine(Tool& tool)
{
    SpacingToolState& s = *tool.settings;
    // With fewer than two copies there is no gap to report, so 0 is shown whatever spacing is
    // stored.
    const float shown = s.count < 2 ? 0.0f : s.spacing;
    const CStr distance = FormatUniverseValue(shown);
    const char* unit = "";
    if (GetUnitDisplayType() == 0) {
        int type = 0;
        float scale = 1.0f;
        GetMasterUnitInfo(&type, &scale);
        // The unit names are consecutive strings, picked by adding the unit type to the first id.
        unit = Text(kUnitNames + type);
    }
    // The line has the size of infoText, so the memcpy below fits exactly, and snprintf cuts
    // longer text and keeps the terminator.
    char line[sizeof(s.infoText)] = {};
    std::snprintf(line, sizeof(line), Text(kSummaryFormat), s.count, distance.data(), unit,
                  Text(kCentresWord + (s.edges ? 1 : 0)));
    std::memcpy(s.infoText, line, sizeof(line));
    if (tool.dialog)
        SetDlgItemTextA(tool.dialog, kStatus, line);
}

// The path the layout runs along, or null.
std::unique_ptr<SpacingPath> CurrentPath(Tool& tool)
{
    // A modal caller's path is used as given, with a default matrix. Otherwise the path comes from
    // a scene node, and a picked path node takes precedence over the picked line.
    SpacingToolState& s = *tool.settings;
    if (s.isModal())
        return s.path ? std::make_unique<SpacingPath>(s.path, Matrix3(), false) : nullptr;
    INode* node = PickedPathNode();
    if (!node)
        node = PickedLineNode();
    return SpacingPath::FromNode(node, CmdGetTime());
}

// Rebuilds everything shown from the settings: width, preset flags, enabled buttons, layout,
// spinners and preview. Handlers change the settings first and call this last. It does nothing
// without a dialog or while already running.
void Refresh(Tool& tool)
{
    if (tool.busy || !tool.dialog)
        return;
    tool.busy = true;
    HWND dialog = tool.dialog;
    SpacingToolState& s = *tool.settings;
    // The width comes first, because the locked offsets in ApplyPresetFlags and the layout below
    // use it.
    RecomputeWidth(tool);
    ApplyPresetFlags(tool);
    CloneTypeEnabling(tool);
    // The old preview is cancelled before new copies are placed, so copies from successive
    // refreshes do not pile up.
    CancelSpacingPreview();
    std::unique_ptr<SpacingPath> path = CurrentPath(tool);
    const float half = tool.W / 2.0f;
    // Without a path there is nothing to lay out, so the stored values are shown as they are.
    // Offsets lose the half width that edges mode adds to them.
    if (!path) {
        SetDlgItemTextA(dialog, kStatus, Text(kNoPathText));
        SetSpin(dialog, kCountSpin, static_cast<float>(s.count));
        SetSpin(dialog, kSpacingSpin, s.spacing);
        SetSpin(dialog, kStartSpin, s.startOffset - half);
        SetSpin(dialog, kEndSpin, s.endOffset - half);
    } else {
        const SpacingLayout layout = ComputeSpacingLayout(*path, s.preset, s, tool.W);
        const float spacing = s.count < 2 ? 0.0f : s.spacing;
        SetSpin(dialog, kCountSpin, static_cast<float>(s.count));
        SetSpin(dialog, kSpacingSpin, spacing);
        // A locked offset repeats the spacing value. An offset the layout reports as not
        // meaningful is shown as indeterminate instead of as a number.
        SetSpin(dialog, kStartSpin, tool.startLock ? spacing : s.startOffset - half, !layout.startMeaningful);
        SetSpin(dialog, kEndSpin, tool.endLock ? spacing : s.endOffset - half, !layout.endMeaningful);
        // A modal dialog places no copies in the scene and only gets the summary.
        if (!s.isModal()) {
            if (Selection::NodeSelGetCount() == 0) {
                SetDlgItemTextA(dialog, kStatus, Text(kNothingSelectedText));
            } else {
                PlaceSpacingCopies(layout.distributor.Items(*path), s.cloneType, s.follow);
                SummaryLine(tool);
            }
        } else {
            SummaryLine(tool);
        }
    }
    // Cleared before changed() is called, so a handler there can ask for another refresh.
    tool.busy = false;
    s.changed();
}

// Only the buttons are brought up to date here; the preview waits for the next Refresh.
void OnSelectionChanged(void* param, NotifyInfo*)
{
    Tool& tool = *static_cast<Tool*>(param);
    if (tool.dialog)
        CloneTypeEnabling(tool);
}

// Fills the controls from the settings. It needs tool.dialog and the width to be set already,
// since the offsets shown are computed with half of it.
void SetupDialog(Tool& tool)
{
    HWND dialog = tool.dialog;
    SpacingToolState& s = *tool.settings;
    SetWindowTextA(dialog, s.title());
    CheckDlgButton(dialog, kChecks[2], BST_UNCHECKED);
    CheckDlgButton(dialog, kChecks[3], BST_UNCHECKED);
    CheckDlgButton(dialog, kChecks[0], BST_CHECKED);
    CheckDlgButton(dialog, kChecks[1], BST_CHECKED);
    SetDlgItemTextA(dialog, kPickPath, Text(kPickPathText));
    SetDlgItemTextA(dialog, kPickPoints, Text(kPickPointsText));
    EnableItem(dialog, kPickPath, Picking(tool));
    EnableItem(dialog, kPickPoints, Picking(tool));
    const float half = tool.W / 2.0f;
    if (ISpinnerControl* spinner = SetupIntSpinner(dialog, kCountSpin, kCountEdit, 0, s.maxCount, s.count))
        ReleaseISpinner(spinner);
    // Holds spacing, start and end, hence the i - 1 in the loop, which skips the count at index 0.
    const float values[3] = {s.spacing, s.startOffset - half, s.endOffset - half};
    for (int i = 1; i < 4; ++i) {
        if (ISpinnerControl* spinner =
                SetupFloatSpinner(dialog, kSpins[i], kEdits[i], 0.0f, kDistanceMax, values[i - 1], kSpinnerStep)) {
            spinner->LinkToEdit(GetDlgItem(dialog, kEdits[i]), kNonNegativeDistance);
            ReleaseISpinner(spinner);
        }
    }
    if (s.allowCloneType()) {
        CheckRadioButton(dialog, kCopy, kCopy + 2, kCopy + (s.cloneType >= 0 && s.cloneType <= 2 ? s.cloneType : 0));
    } else {
        for (int i = 0; i < 3; ++i)
            EnableItem(dialog, kCopy + i, false);
    }
    CheckRadioButton(dialog, kEdges, kCentres, s.edges ? kEdges : kCentres);
    // Takes the offsets that come with the settings as already including the half width when edges
    // mode is on.
    tool.halfIncluded = s.edges != 0;
    CheckDlgButton(dialog, kFollow, s.follow ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, kStatus, s.prompt());
    SendDlgItemMessageA(dialog, kPreset, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kPresetCount; ++i)
        SendDlgItemMessageA(dialog, kPreset, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(kPresetNames + i)));
    SendDlgItemMessageA(dialog, kPreset, CB_SETCURSEL, s.preset, 0);
    SetDlgItemTextA(dialog, kApply, s.applyText());
    if (!s.isModal()) {
        if (Interface* ip = GetCOREInterface())
            ip->RegisterDlgWnd(dialog);
    }
    Refresh(tool);
    // Refresh has just put its own text in the status line, so the prompt is set again.
    SetDlgItemTextA(dialog, kStatus, s.prompt());
    CloneTypeEnabling(tool);
}

// Keeps two rules: at most three of the four values are given, and at least one of count and
// spacing is. A click that breaks a rule is reversed before the preset is looked up.
void OnCheckBox(Tool& tool, int index)
{
    HWND dialog = tool.dialog;
    int given = 0;
    for (int i = 0; i < 4; ++i)
        given += Checked(dialog, kChecks[i]) ? 1 : 0;
    const bool on = Checked(dialog, kChecks[index]);
    // With count, spacing and start on, ticking end makes four, so end is cleared again.
    if (on && given > 3)
        CheckDlgButton(dialog, kChecks[index], BST_UNCHECKED);
    // Clearing count while spacing is off would leave neither, so count is ticked again; the next
    // test does the same for spacing.
    if (!on && index == 0 && !Checked(dialog, kChecks[1]))
        CheckDlgButton(dialog, kChecks[index], BST_CHECKED);
    if (!on && index == 1 && !Checked(dialog, kChecks[0]))
        CheckDlgButton(dialog, kChecks[index], BST_CHECKED);
    const bool nowOn = Checked(dialog, kChecks[index]);
    EnableItem(dialog, kEdits[index], nowOn);
    EnableItem(dialog, kSpins[index], nowOn);
    SyncPreset(tool);
    Refresh(tool);
}

void OnSpinner(Tool& tool, int id)
{
    SpacingToolState& s = *tool.settings;
    // The selection may have changed since the last refresh, and the offsets stored below need its
    // present width.
    RecomputeWidth(tool);
    const float half = tool.W / 2.0f;
    const float value = SpinValue(tool.dialog, id);
    if (id == kCountSpin) {
        const int count = static_cast<int>(value);
        s.count = count < s.maxCount ? count : s.maxCount;
    } else if (id == kSpacingSpin) {
        s.spacing = value;
        // Locked offsets move with the spacing at once, by the same formula as in
        // ApplyPresetFlags.
        if (tool.endLock)
            s.endOffset = s.spacing + half;
        if (tool.startLock)
            s.startOffset = s.spacing + half;
    } else if (id == kStartSpin) {
        // The spinner shows the offset without the half width, so it is added back for storing: 3
        // shown with a width of 4 is stored as 5.
        s.startOffset = value + half;
    } else if (id == kEndSpin) {
        s.endOffset = value + half;
    }
    Refresh(tool);
}

// A modal dialog must be ended with EndDialog, which passes the result to its caller, while a
// modeless one has to be destroyed.
void EndOrDestroy(Tool& tool, INT_PTR result)
{
    if (tool.settings->isModal())
        EndDialog(tool.dialog, result);
    else
        DestroyWindow(tool.dialog);
}

// In the modal case only the result 1 is returned, and ShowSpacingTool then keeps the edited
// settings. Otherwise the preview is accepted and picking ends; a dialog with picking stays open
// for another run, while one without it is destroyed.
void OnApply(Tool& tool)
{
    HWND dialog = tool.dialog;
    if (tool.settings->isModal()) {
        EndDialog(dialog, 1);
        return;
    }
    AcceptSpacingPreview();
    ModeStackSetStd(MODE_ID_MOVE);
    DropPickedPath();
    DeletePointPickMode();
    if (Picking(tool)) {
        SetDlgItemTextA(dialog, kClose, Text(kCloseText));
        SetDlgItemTextA(dialog, kPickPath, Text(kPickPathText));
    } else {
        DestroyWindow(dialog);
    }
    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), 0);
    // The window may have been destroyed just above, so it is checked before getting the focus.
    if (IsWindow(dialog))
        SetFocus(dialog);
}

void OnClose(Tool& tool)
{
    // Remembered up front, because destroying a modeless window runs WM_DESTROY, which clears
    // tool.active before the redraw test below.
    const bool wasActive = tool.active;
    if (wasActive)
        CancelSpacingPreview();
    if (Picking(tool)) {
        ModeStackSetStd(MODE_ID_MOVE);
        DropPickedPath();
        DeletePointPickMode();
    }
    EndOrDestroy(tool, 0);
    if (wasActive)
        RedrawViews(CmdGetTime(), 0);
}

void OnActivate(Tool& tool, bool active)
{
    tool.active = active;
    if (active) {
        // The refresh is posted, so it runs after the activation message has been handled. It is
        // left out while a pick mode is current or a refresh is under way.
        if (!PickModeCurrent(TRUE) && !tool.busy)
            PostMessageA(tool.dialog, kRefreshMessage, 0, 0);
    } else if (!PickModeCurrent(FALSE)) {
        // The preview lives only while the dialog is active, except during picking, when the user
        // has to work in the viewports.
        CancelSpacingPreview();
        RedrawViews(CmdGetTime(), 0);
    }
}

BOOL OnCommand(Tool& tool, int id, int code)
{
    HWND dialog = tool.dialog;
    SpacingToolState& s = *tool.settings;
    // Taken before the switch, while W is still the edges mode width; the centres case subtracts
    // this value, and W becomes 0 only in its Refresh.
    const float half = tool.W / 2.0f;
    switch (id) {
    case kEdges:
        s.edges = 1;
        // In centres mode W was 0, so the real width must be measured before half of it is added.
        RecomputeWidth(tool);
        // The flag makes a second click on the same button harmless. With a width of 4, a start of
        // 3 becomes 5 once, and the centres button brings it back to 3.
        if (!tool.halfIncluded) {
            s.startOffset += tool.W / 2.0f;
            s.endOffset += tool.W / 2.0f;
            tool.halfIncluded = true;
        }
        Refresh(tool);
        return TRUE;
    case kCentres:
        if (tool.halfIncluded) {
            s.startOffset -= half;
            s.endOffset -= half;
        }
        tool.halfIncluded = false;
        s.edges = 0;
        Refresh(tool);
        return TRUE;
    case kCopy:
    case kCopy + 1:
    case kCopy + 2:
        s.cloneType = id - kCopy;
        Refresh(tool);
        return TRUE;
    default:
        break;
    }
    // The edges, centres and clone type buttons above work in both states; the commands below need
    // an active dialog, unless it is modal.
    if (!tool.active && !s.isModal())
        return FALSE;
    switch (id) {
    case kPickPath:
        PickPathButton(dialog);
        return TRUE;
    case kPickPoints:
        PickPointsButton(dialog);
        return TRUE;
    case kCountCheck:
    case kCountCheck + 1:
    case kCountCheck + 2:
    case kCountCheck + 3:
        OnCheckBox(tool, id - kCountCheck);
        return TRUE;
    case kStartLock:
        // The lock is flipped first, so that SyncPreset sees the new state. If no preset has that
        // combination, Refresh sets the lock back.
        tool.startLock = !tool.startLock;
        SyncPreset(tool);
        Refresh(tool);
        return TRUE;
    case kEndLock:
        tool.endLock = !tool.endLock;
        SyncPreset(tool);
        Refresh(tool);
        return TRUE;
    case kPreset:
        // The combo box sends other notifications too, and only a changed choice is acted on.
        if (code == CBN_SELCHANGE) {
            const LRESULT chosen = SendDlgItemMessageA(dialog, kPreset, CB_GETCURSEL, 0, 0);
            if (chosen >= 0 && chosen < kPresetCount)
                s.preset = static_cast<int>(chosen);
            Refresh(tool);
        }
        return TRUE;
    case kFollow:
        s.follow = Checked(dialog, kFollow) ? 1 : 0;
        Refresh(tool);
        return TRUE;
    case kApply:
        OnApply(tool);
        return TRUE;
    case kClose:
    case IDCANCEL:
        OnClose(tool);
        return TRUE;
    default:
        return FALSE;
    }
}

// Builds the image list once and keeps it for later dialogs: ShowLock uses image 0 for open and 1
// for locked. If the bitmap cannot be loaded the list stays null, and ShowLock then sets only the
// check state.
void BuildLockImages(Tool& tool)
{
    if (tool.locks)
        return;
    HINSTANCE module = getResMgr()->getHInst(kModule);
    HBITMAP images = LoadBitmapA(module, MAKEINTRESOURCEA(kLockImages));
    HBITMAP masks = LoadBitmapA(module, MAKEINTRESOURCEA(kLockMasks));
    if (images) {
        tool.locks = ImageList_Create(kLockImageWidth, kLockImageHeight, ILC_COLOR24 | ILC_MASK, 2, 0);
        // The image list keeps its own copy of the pixels, so both bitmaps can be deleted below.
        ImageList_Add(tool.locks, images, masks);
    }
    if (images)
        DeleteObject(images);
    if (masks)
        DeleteObject(masks);
}

INT_PTR DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Tool& tool = TheTool();
    switch (message) {
    case WM_INITDIALOG: {
        tool.settings = reinterpret_cast<SpacingToolState*>(lParam);
        if (!tool.settings)
            tool.settings = &tool.own;
        if (!tool.settings->isModal())
            ModeStackSetStd(MODE_ID_MOVE);
        // Must be set before SetupDialog, whose helpers and Refresh reach the window through
        // tool.dialog.
        tool.dialog = dialog;
        BuildLockImages(tool);
        RecomputeWidth(tool);
        SetupDialog(tool);
        HWND owner = GetWindow(dialog, GW_OWNER);
        RECT ownerRect{};
        RECT own{};
        if (owner && GetWindowRect(owner, &ownerRect) && GetWindowRect(dialog, &own)) {
            // For an owner from 200 to 1200 and a dialog 400 wide, x is (1400 - 400) / 2 = 500,
            // which centres it.
            const int x = (ownerRect.left + ownerRect.right - (own.right - own.left)) / 2;
            const int y = (ownerRect.top + ownerRect.bottom - (own.bottom - own.top)) / 2;
            SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Removed in WM_DESTROY with the same function, parameter and code; the three must stay
        // equal for the pair to match.
        RegisterNotification(OnSelectionChanged, &tool, kSelectionChanged);
        return TRUE;
    }
    case WM_ACTIVATE:
        OnActivate(tool, LOWORD(wParam) != WA_INACTIVE);
        return FALSE;
    case WM_DESTROY:
        tool.active = false;
        // From here on Refresh and OnSelectionChanged do nothing, as both test this handle.
        tool.dialog = nullptr;
        UnRegisterNotification(OnSelectionChanged, &tool, kSelectionChanged);
        if (Interface* ip = GetCOREInterface())
            ip->UnRegisterDlgWnd(dialog);
        // A caller's settings may not outlive the dialog, so the pointer goes back to the tool's
        // own.
        tool.settings = &tool.own;
        return FALSE;
    case kRefreshMessage:
        Refresh(tool);
        return TRUE;
    case kFocusMessage:
        SetFocus(dialog);
        return TRUE;
    case kSpinnerChange:
        OnSpinner(tool, LOWORD(wParam));
        return TRUE;
    case WM_COMMAND:
        return OnCommand(tool, LOWORD(wParam), HIWORD(wParam));
    case WM_CLOSE:
        OnClose(tool);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before comparing. FALSE is returned afterwards to let the default handling carry out the
        // command.
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            tool.active = false;
        else if ((wParam & 0xFFF0) == SC_RESTORE || (wParam & 0xFFF0) == SC_CLOSE)
            tool.active = true;
        return FALSE;
    default:
        return FALSE;
    }
}

// Removes the preview copies before the scene is torn down.
void OnPreTeardown(void*, NotifyInfo*)
{
    CancelSpacingPreview();
}

} // namespace

INT_PTR CALLBACK SpacingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Nothing the dialog does on its own is recorded.
    if (macroRecorder)
        macroRecorder->Disable();
    // The answer is held, so that recording is enabled again whichever branch handled the message.
    const INT_PTR answer = DialogMessage(dialog, message, wParam, lParam);
    if (macroRecorder)
        macroRecorder->Enable();
    return answer;
}

// Gives the tool's own settings, even while a dialog is working on a caller's object.
SpacingToolState& ToolSettings()
{
    return TheTool().own;
}

HWND SpacingDialogWindow()
{
    return TheTool().dialog;
}

// Serves three uses: a modeless dialog, a computation without a window, and a modal dialog. The
// result is 1 when a modeless window was created, a computation was done or the modal dialog was
// applied, and otherwise 0.
int ShowSpacingTool(HWND owner, SpacingToolState* settings)
{
    Tool& tool = TheTool();
    // With a window already open, a call without settings only restores it, and of the calls with
    // settings only a pure computation goes on.
    if (tool.dialog) {
        if (!settings) {
            ShowWindow(tool.dialog, SW_RESTORE);
            return 0;
        }
        if (!settings->computeOnly())
            return 0;
    }
    SpacingToolState& s = settings ? *settings : tool.own;
    HINSTANCE module = getResMgr()->getHInst(kModule);
    if (!s.isModal()) {
        HWND dialog =
            ModelessDialogA(module, MAKEINTRESOURCEA(kDialog), owner, SpacingDlgProc, reinterpret_cast<LPARAM>(&s));
        if (dialog)
            ShowWindow(dialog, SW_SHOW);
        return dialog ? 1 : 0;
    }
    if (s.computeOnly()) {
        if (s.path) {
            SpacingPath path(s.path, Matrix3(), false);
            const float W = s.edges ? s.width : 0.0f;
            ComputeSpacingLayout(path, s.preset, s, W);
            SpacingToolState* kept = tool.settings;
            // SummaryLine works on tool.settings, so the pointer is switched to the caller's
            // object for this one call and then put back for a dialog that may be open.
            tool.settings = &s;
            SummaryLine(tool);
            tool.settings = kept;
        }
        s.changed();
        return 1;
    }
    // Every field back on Cancel.
    const SpacingToolState kept = s;
    const INT_PTR answer =
        ModalDialogBoxA(module, MAKEINTRESOURCEA(kDialog), owner, SpacingDlgProc, reinterpret_cast<LPARAM>(&s));
    // Only OnApply ends the dialog with 1, so other results restore the copy taken before it
    // opened.
    if (answer != 1) {
        static_cast<SpacingToolState&>(s) = kept;
        return 0;
    }
    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), kRedrawAfterModal);
    return 1;
}

void ResetSpacingTool()
{
    Tool& tool = TheTool();
    SpacingToolState& s = tool.own;
    s.startOffset = 0.0f;
    s.endOffset = 0.0f;
    s.spacing = 0.0f;
    // Uses the limit still in force, since maxCount is reset further down: a limit of 2 gives 2,
    // larger ones give 3.
    s.count = s.maxCount < 3 ? s.maxCount : 3;
    s.cloneType = 0;
    s.follow = 0;
    s.edges = 0;
    s.preset = 1;
    s.width = 0.0f;
    s.maxCount = INT_MAX;
    if (tool.dialog) {
        if (Interface* ip = GetCOREInterface())
            ip->UnRegisterDlgWnd(tool.dialog);
        DestroyWindow(tool.dialog);
    }
}

void SpacingToolInit()
{
    RegisterNotification(OnPreTeardown, nullptr, NOTIFY_PRE_SCENE_TEARDOWN);
}

// Must pass the same function, null parameter and code as SpacingToolInit, so that the
// registration is found.
void SpacingToolShutdown()
{
    UnRegisterNotification(OnPreTeardown, nullptr, NOTIFY_PRE_SCENE_TEARDOWN);
}

} // namespace Spacing
