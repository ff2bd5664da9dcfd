// A track view's status bar edits (the selected keys' time and value, or
// the edit-time range), the focus cycle among them, the properties of a
// track and the enabled states of the tools.
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewCommandIds.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Animatable.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CustCtrl.h>

#include <cstdio>
#include <cstring>

namespace {

// GetKeyCopyFlags sets these when the matching keep button is not pressed, so the flags run
// opposite to the buttons.
constexpr DWORD kLeftKeysStay = 1024;
constexpr DWORD kRightKeysStay = 2048;
constexpr int kFieldTextLimit = 64;
// Sent to the parent after every refresh of the button states.
constexpr UINT kButtonsRefreshedMessage = 0x3401;
// Selected-key information of the track list.
constexpr int kNoSelectedKey = 0x1;
constexpr int kSharedTime = 0x4;
constexpr int kSharedValue = 0x8;
// Track-parameter kinds an animatable answers.
constexpr int kParamsPerKey = 1;
// Properties of this kind open without a selected key, while a per-key track with the key control
// interface needs one.
constexpr int kParamsWholeTrack = 2;
constexpr ULONG kKeyControlInterface = 0x1001;
constexpr ULONG kPropertiesFirstInterface = 0x1040;
constexpr int kUniqueTipKeyed = 30236;
constexpr int kUniqueTipOther = 30312;
// Track-parameter editor flags.
constexpr DWORD kEditFromKeysMode = 2;
constexpr DWORD kEditFromCurveMode = 1;
constexpr DWORD kEditFromPointer = 0x10;
constexpr DWORD kEditFromCommand = 0x8;

// The tools of the enable table, in its order.
constexpr int kEnabledTools[] = {450, 440, 690, 460, 580, 590, 610, 620, 520, 600, 640};
constexpr int kCurveModeTools[] = {560, 570, 530, 540};

// A check button's state; a button the bars do not hold counts as out.
bool ButtonPressed(ICustButton* button)
{
    // Takes over the reference that ToolButton handed out. The state has to be read before the
    // release.
    const bool pressed = button && button->IsChecked();
    if (button)
        ReleaseICustButton(button);
    return pressed;
}

} // namespace

// Looks in the main toolbar first, then in the status bar. The caller owns the button it gets and
// must release it, as ButtonPressed does; null means neither bar holds the id.
ICustButton* TVWindow::ToolButton(int id)
{
    for (HWND bar : {m_mainToolbar, m_statusBar}) {
        HWND item = bar ? GetDlgItem(bar, id) : nullptr;
        if (ICustButton* button = item ? GetICustButton(item) : nullptr)
            return button;
    }
    return nullptr;
}

// ---- the edits ----

void TVWindow::SetStatusEditText(int id, const char* text)
{
    HWND field = m_statusBar ? GetDlgItem(m_statusBar, id) : nullptr;
    if (ICustEdit* edit = field ? GetICustEdit(field) : nullptr) {
        edit->SetText(text);
        ReleaseICustEdit(edit);
    }
}

// Does nothing while m_statusValid is set, so code that changes what the edits show must clear
// that flag first. In edit-time mode the two fields hold the start and end of the range, otherwise
// the time and value of the selected keys.
void TVWindow::RefreshStatusEdits()
{
    if (m_statusValid)
        return;
    CStr timeText, valueText;
    if (editMode == kEditTimeMode) {
        EnableStatusEdit(kTimeField, true);
        EnableStatusEdit(kValueField, true);
        TimeToString(timeRange[0], timeText);
        TimeToString(timeRange[1], valueText);
    } else {
        TimeValue t = 0;
        float value = 0.0f;
        const int info = GetTrackList().GetTracksSelKeyCoords(t, value);
        const bool none = (info & kNoSelectedKey) != 0;
        EnableStatusEdit(kTimeField, !none);
        // A key's value can be typed in curves mode alone; its time can be typed whenever a key is
        // selected.
        EnableStatusEdit(kValueField, !none && editMode == kEditCurvesMode);
        // Keys at different times leave the field blank but enabled, so a time typed there can
        // still be given to the selection.
        if (!none && (info & kSharedTime))
            TimeToString(t, timeText);
        if (!none && (info & kSharedValue) && editMode == kEditCurvesMode) {
            char format[16];
            // Builds the format first, as the number of decimals varies: a precision of 3 gives
            // "%.3f".
            std::snprintf(format, sizeof format, "%%.%df", GetSpinnerPrecision());
            char text[64];
            std::snprintf(text, sizeof text, format, static_cast<double>(value));
            valueText = text;
        }
    }
    SetStatusEditText(kTimeField, timeText.data());
    SetStatusEditText(kValueField, valueText.data());
    // Remembered so that StatusEditConfirmed can tell a typed text from the one already shown.
    m_shownTime = timeText;
    m_shownValue = valueText;
    if (HasTool(kPropertiesButton))
        EnableTool(kPropertiesButton, CanEditTrackProperties());
    m_statusValid = true;
}

// Applies a confirmed text either to the edit-time range or to the selected keys. Text that cannot
// be used is replaced by the current state through restore.
void TVWindow::StatusEditConfirmed(int controlId)
{
    if (controlId != kTimeField && controlId != kValueField)
        return;
    HWND field = m_statusBar ? GetDlgItem(m_statusBar, controlId) : nullptr;
    // Starts as zeros, so a missing field gives an empty text and ends at the return below.
    char text[kFieldTextLimit + 1] = {};
    if (field) {
        if (ICustEdit* edit = GetICustEdit(field)) {
            edit->GetText(text, kFieldTextLimit);
            ReleaseICustEdit(edit);
        }
    }
    const CStr& shown = controlId == kTimeField ? m_shownTime : m_shownValue;
    // An unchanged text is not written back. A value of 1.23456 shown as 1.235 would otherwise be
    // rounded just by confirming the field.
    if (!text[0] || std::strcmp(text, shown.data()) == 0)
        return;
    // The flag has to be cleared first, or RefreshStatusEdits would return and leave the typed
    // text standing.
    auto restore = [this] {
        m_statusValid = false;
        RefreshStatusEdits();
    };
    if (editMode == kEditTimeMode) {
        TimeValue t = 0;
        if (!StringToTime(text, t)) {
            restore();
            return;
        }
        bool clamped = false;
        if (controlId == kTimeField) {
            // The start may not pass the end: with a range of 0 to 100, a typed start of 150 gives
            // 100 to 100.
            clamped = t > timeRange[1];
            SetTimeRange(clamped ? timeRange[1] : t, timeRange[1]);
        } else {
            // The end may not fall before the start: with a range of 50 to 100, a typed end of 20
            // gives 50 to 50.
            clamped = t < timeRange[0];
            SetTimeRange(timeRange[0], clamped ? timeRange[0] : t);
        }
        m_statusValid = false;
        RefreshStatusEdits();
        return;
    }
    TrackList& list = GetTrackList();
    bool done = false;
    if (controlId == kTimeField) {
        // A text that is no time opens no hold, whatever the display.
        TimeValue t = 0;
        if (!StringToTime(text, t)) {
            restore();
            return;
        }
        // In display mode 0 the list receives the text itself, and the parsed time served just as
        // a check. The other modes pass on the parsed time.
        if (static_cast<int>(GetTimeDisplayMode()) == 0) {
            theHold.Begin();
            done = list.SetTracksSelKeyCoordsFromText(text, nullptr, 1);
        } else {
            TimeValue shared = 0;
            float value = 0.0f;
            const int info = list.GetTracksSelKeyCoords(shared, value);
            // Another spelling of the time the keys already share moves nothing, so it returns
            // before a hold is opened and leaves no undo entry.
            if ((info & kSharedTime) && !(info & kNoSelectedKey) && shared == t)
                return;
            theHold.Begin();
            list.SetTracksSelKeyCoords(t, 0.0f, 1);
            done = true;
        }
    } else {
        theHold.Begin();
        done = list.SetTracksSelKeyCoordsFromText(nullptr, text, 2);
    }
    // Each path that gets here has called Begin, and the early returns leave before it, so Begin
    // and Accept stay paired.
    theHold.Accept(TrackViewUndoLabel(kMoveKeysLabel));
    if (!done) {
        restore();
        return;
    }
    RedrawViewsFromTrackView(CmdGetTime(), 0);
    RepaintAfterKeyEdit();
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
    // Reads the keys again, so the fields show what they now hold rather than what was typed.
    restore();
}

void TVWindow::MoveStatusFocus(bool backwards)
{
    static constexpr int kForwards[] = {kTimeField, kValueField, kFindField};
    HWND focus = GetFocus();
    int current = -1;
    for (int i = 0; i < 3; ++i) {
        HWND field = m_statusBar ? GetDlgItem(m_statusBar, kForwards[i]) : nullptr;
        // The focus may sit in a child window of the field, so comparing the handles alone would
        // miss it.
        if (field && (focus == field || IsChild(field, focus)))
            current = i;
    }
    // Adding 2 modulo 3 steps back without going negative: from 0 it gives 2. Forwards from 2, (2
    // + 1) % 3 wraps to 0.
    int next = 0;
    if (current < 0)
        next = backwards ? 0 : 2;
    else
        next = backwards ? (current + 2) % 3 : (current + 1) % 3;
    HWND target = m_statusBar ? GetDlgItem(m_statusBar, kForwards[next]) : nullptr;
    if (target)
        SetFocus(target);
}

// ---- button states ----

bool TVWindow::CanRunTool(int id)
{
    // Decides the enabled state for the tool tables and the time range buttons. An id without a
    // case here answers false, so a new tool in a table stays disabled until it gets one.
    switch (id) {
    case kAddNoteTrackButton:
        return GetTrackList().CountSelectedTracks() > 0;
    case kMakeUniqueButton:
        return CanMakeSelectedTracksUnique();
    case kCopyTrackButton:
        return CanCopyTracks();
    case kPasteTrackButton:
        return CanPasteTracks();
    case kAssignControllerButton:
        return CanAssignControllerToSelection();
    case kDeleteSubAnimsButton:
        return CanDeleteSelectedSubAnims();
    case kDeleteNoteTrackButton:
        return IsLastSelectedNoteTrack();
    case kRecoupleRangesButton:
        return AreAllSelectedControllers();
    case kAddVisibilityButton:
        return CanAddVisibilityTracks();
    case kDeleteVisibilityButton:
        return CanDeleteVisibilityTracks();
    case kPropertiesButton:
        return CanEditTrackProperties();
    case kOutOfRangeButton:
        return CanSetOutOfRange(kOutOfRangePlain);
    case kEaseOutOfRangeButton:
        return CanSetOutOfRange(kOutOfRangeEase);
    case kMultOutOfRangeButton:
        return CanSetOutOfRange(kOutOfRangeMult);
    case kApplyCurveButton:
        return CanApplyEaseOrMultCurve();
    case kDeleteCurvesButton:
        return CanDeleteEaseOrMultCurves();
    // Cutting starts with a copy, so both buttons depend on the same question.
    case kCutTimeButton:
    case kCopyTimeButton:
        return CanCopyTime();
    case kPasteTimeButton:
        return CanPasteTime();
    case kReduceKeysButton:
        return CanReduceKeys();
    default:
        return false;
    }
}

void TVWindow::UpdateTrackViewButtons()
{
    UpdateTimeRangeButtons();
    for (int id : kEnabledTools) {
        if (HasTool(id))
            EnableTool(id, CanRunTool(id));
    }
    if (editMode == kEditCurvesMode) {
        for (int id : kCurveModeTools) {
            if (HasTool(id))
                EnableTool(id, CanRunTool(id));
        }
        // Three outcomes: without ease curves the button is disabled and its check left alone,
        // with disabled curves it is checked, and otherwise it is unchecked.
        const int state = GetEaseCurveState();
        EnableTool(kEaseStateButton, state != kNoEaseCurves);
        if (state == kEaseCurvesDisabled)
            SetButtonCheck(kEaseStateButton, true);
        else if (state != kNoEaseCurves)
            SetButtonCheck(kEaseStateButton, false);
        // Makes the RefreshStatusEdits call further down read the keys again.
        m_statusValid = false;
        if (!modeSetting0) {
            for (auto& pane : m_trackPanes) {
                if (pane)
                    pane->UpdateValueScrollRange();
            }
            InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        }
    } else {
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
    }
    RefreshStatusEdits();
    // SendMessageA returns after the parent has handled the message, so the parent sees the new
    // button states and edits, and the plugins hear of the change after it.
    if (m_parent)
        SendMessageA(m_parent, kButtonsRefreshedMessage, 0, 0);
    for (TrackViewUtility* plugin : m_plugins)
        plugin->TrackSelectionChanged();
}

void TVWindow::UpdateTimeRangeButtons()
{
    if (editMode == kEditTimeMode) {
        // Both ends belong to the range, so equal ends count as 1 and are no span; 0 to 160 counts
        // 161. CollapseEditTime leaves such an empty range behind.
        const bool span = timeRange[1] - timeRange[0] + 1 > 1;
        for (int id : {350, 360})
            EnableTool(id, span && CanRunTool(id));
        // Asked without the span, so this tool can be enabled even when the range is collapsed.
        EnableTool(370, CanRunTool(370));
        EnableTool(400, span);
    }
    if (HasTool(630))
        EnableTool(630, CanRunTool(630));
    for (TrackViewUtility* plugin : m_plugins)
        plugin->TimeSpanChanged();
}

void TVWindow::UpdatePropertiesButton()
{
    // In the other modes the button is set by RefreshStatusEdits when it refills the edits.
    if (editMode == kEditCurvesMode && HasTool(kPropertiesButton))
        EnableTool(kPropertiesButton, CanEditTrackProperties());
}

void TVWindow::UpdateSlideKeysButton()
{
    if (IsSubtreeMode()) {
        EnableTool(kSlideKeysTool, false);
        // A disabled tool must not stay the current one, so the mode falls back to moving keys.
        // The test for a negative editMode guards the array index.
        if (editMode >= 0 && rememberedTool[editMode] == kSlideKeysTool)
            SetKeyTool(kMoveKeysTool);
    } else {
        EnableTool(kSlideKeysTool, true);
    }
}

void TVWindow::SetSelectionLock(bool on)
{
    selectionLocked = on ? 1 : 0;
    SetButtonCheck(kSelectionLockButton, on);
}

void TVWindow::SetModeToggleA(bool on)
{
    // An unchanged state returns early and saves the repaint of the key panes.
    if ((modeToggleA != 0) == on)
        return;
    modeToggleA = on ? 1 : 0;
    SetButtonCheck(kCurveToggleAButton, on);
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
}

DWORD TVWindow::GetKeyCopyFlags()
{
    DWORD flags = 0;
    // A button missing from both bars counts as not pressed and so sets its flag. With left
    // pressed and right not, the result is 2048; with neither pressed, 3072.
    if (!ButtonPressed(ToolButton(kKeepLeftKeysButton)))
        flags |= kLeftKeysStay;
    if (!ButtonPressed(ToolButton(kKeepRightKeysButton)))
        flags |= kRightKeysStay;
    return flags;
}

// ---- properties ----

namespace {

// The first selected row that decides whether properties can open.
int PropertiesRow(TrackList& list, int editMode)
{
    // n counts the selected rows, not the rows of the list; SelectedRow ends the search with a
    // negative answer.
    for (int n = 0;; ++n) {
        const int row = list.SelectedRow(n);
        if (row < 0)
            return -1;
        const TrackItem& item = list.GetTrackItem(row);
        if (!item.anim)
            continue;
        const int kind = item.anim->TrackParamsType();
        if (kind == kParamsWholeTrack)
            return row;
        if (kind != kParamsPerKey)
            continue;
        if (item.anim->GetInterface(kKeyControlInterface))
            return row;
        // A per-key track without the key control interface qualifies just as a note track, and
        // not in curves mode.
        if (item.IsNoteTrack() && editMode != kEditCurvesMode)
            return row;
    }
}

} // namespace

bool TVWindow::CanEditTrackProperties()
{
    if (editMode != kEditKeysMode && editMode != kEditCurvesMode)
        return false;
    TrackList& list = GetTrackList();
    if (list.CountSelectedTracks() > 1)
        return false;
    const int row = PropertiesRow(list, editMode);
    if (row < 0)
        return false;
    // Needs no null test, as PropertiesRow skips rows without an animatable.
    Animatable* anim = list.GetTrackItem(row).anim;
    if (anim->TrackParamsType() == kParamsPerKey && anim->GetInterface(kKeyControlInterface))
        return anim->NumSelKeys() > 0;
    return true;
}

void TVWindow::EditTrackProperties(int row, TimeValue t, bool fromPointer)
{
    if (editMode != kEditKeysMode && editMode != kEditCurvesMode)
        return;
    TrackList& list = GetTrackList();
    // A negative row asks for the one the selection gives. That can be -1 again, which the
    // validity test below catches.
    if (row < 0)
        row = PropertiesRow(list, editMode);
    if (!list.IsValidRow(row))
        return;
    // A copy, so the item stays usable if the track list changes while the properties are edited.
    const TrackItem item = list.GetTrackItem(row);
    if (!item.client || !item.anim)
        return;
    // With no key selected, the first is selected so that the editor has one to work on. Tracks
    // with no keys, or a negative count, are left alone.
    if (item.anim->GetInterface(kKeyControlInterface) && item.anim->NumSelKeys() == 0 && item.anim->NumKeys() > 0)
        item.anim->SelectKeyByIndex(0, TRUE);
    // One flag names the mode and one the origin: keys mode from the pointer gives 0x2 | 0x10 =
    // 0x12.
    DWORD flags = editMode == kEditKeysMode ? kEditFromKeysMode : kEditFromCurveMode;
    flags |= fromPointer ? kEditFromPointer : kEditFromCommand;
    // Note tracks and items with a negative subNum have no parameter to ask the client about, so
    // the editor gets a null dimension.
    ParamDimension* dim = item.IsNoteTrack() || item.subNum < 0 ? nullptr : item.client->GetParamDimension(item.subNum);
    CStr title = item.Name(false);
    item.anim->EditTrackParams(t, dim, title.data(), m_window, GetCOREInterface(), flags);
}

int TVWindow::GetPropertiesTooltipId()
{
    TrackList& list = GetTrackList();
    for (int n = 0;; ++n) {
        const int row = list.SelectedRow(n);
        if (row < 0)
            return kUniqueTipKeyed;
        Animatable* anim = list.GetTrackItem(row).anim;
        if (!anim)
            continue;
        // Tested first, so an animatable that answers both interfaces gets the keyed tip. Rows
        // that answer neither are passed over, and running out of rows gives the keyed tip too.
        if (anim->GetInterface(kKeyControlInterface))
            return kUniqueTipKeyed;
        if (anim->GetInterface(kPropertiesFirstInterface))
            return kUniqueTipOther;
    }
}
