// The Time Configuration dialog: frame rate, display, range and current
// time take effect at once; playback and key steps on OK.  What it changed
// is one undo step, "Time Paramters"; Cancel puts everything back.
#include <animation/TimeConfig.h>
#include <animation/TimeSettings.h>
#include <animation/intern/TimeConfigIntern.h>

#include <services/ModeServices.h>

#include <aidra/HelpSys.h>
#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/UIServices.h>

namespace timeconfig {
namespace {

constexpr int kBoldSpeedFontHeight = 15;

// A current rate that matches none of these is shown as custom, which is also the case that
// enables the rate field and its spinner.
const struct {
    int radio;
    int rate;
} kRatePresets[] = {{kNtscRadio, 30}, {kPalRadio, 25}, {kFilmRadio, 24}};

// Negative speeds are divisors: -4 belongs to the quarter-speed button and -2 to the half-speed
// one, while 1, 2 and 4 multiply.
const struct {
    int radio;
    int speed;
} kSpeedRadios[] = {{kSpeedQuarterRadio, -4},
                    {kSpeedHalfRadio, -2},
                    {kSpeedNormalRadio, 1},
                    {kSpeedDoubleRadio, 2},
                    {kSpeedFourRadio, 4}};

// The order is a contract: position i is key-step switch i and also undo bit kTimeParamKeySteps +
// i. Reordering one without the others would store a tick under the wrong setting.
const int kKeyStepChecks[] = {kUseTrackBarCheck, kSelectedOnlyCheck, kCurrentTransformCheck,
                              kPositionCheck,    kRotationCheck,     kScaleCheck};

// Lives on the stack of ShowTimeConfiguration for as long as the dialog is open. It owns the
// record until OK or Cancel takes it, and the font until WM_DESTROY. The chosen direction waits
// here because its buttons do not touch the scene before OK.
struct ConfigDialogState {
    TimeParamRestore* record = nullptr;
    int pendingDirection = 0;
    HFONT boldFont = nullptr;
    ISpinnerControl* fps = nullptr;
    ISpinnerControl* current = nullptr;
    RangeSpinners range;
    RangeFields fields;
    // The fields and the time when a spinner's button went down.
    RangeFields pressed;
    TimeValue pressedTime = 0;
};

ConfigDialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<ConfigDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Enable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// To be called before the setting changes. Capture does nothing once the bit is set, so repeated
// edits keep the first old value: going from 30 to 25 and then to 24 still undoes to 30. Setting
// the bit first would stop Capture from storing anything.
void CaptureAndMark(ConfigDialogState* state, int bit)
{
    state->record->Capture(bit);
    state->record->SetBit(bit);
}

// ---- frame rate ----

void ShowFpsIndex(HWND dialog, ConfigDialogState* state, int index)
{
    // The spinner runs over positions in the table of legal rates, while the edit box shows the
    // rate itself. The index is not checked here, so callers must pass one that lies inside the
    // table.
    if (state->fps)
        state->fps->SetValue(index, FALSE);
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, kFpsEdit)))
        edit->SetText(LegalFrameRateTable()[static_cast<size_t>(index)]);
}

// Brings the spinner's value into the table's range, so that callers can index with the result
// directly; a missing spinner gives the first rate.
int FpsIndex(ConfigDialogState* state)
{
    const int last = static_cast<int>(LegalFrameRateTable().size()) - 1;
    const int index = state->fps ? state->fps->GetIVal() : 0;
    return index < 0 ? 0 : (index > last ? last : index);
}

// Starts from the custom button and lets a matching preset replace it. The rate field and spinner
// are greyed for a preset, because there the radio button decides the rate.
void CheckRateRadio(HWND dialog, int rate)
{
    int radio = kCustomRadio;
    for (const auto& preset : kRatePresets) {
        if (preset.rate == rate)
            radio = preset.radio;
    }
    CheckRadioButton(dialog, kNtscRadio, kCustomRadio, radio);
    Enable(dialog, kFpsSpinner, radio == kCustomRadio);
    Enable(dialog, kFpsEdit, radio == kCustomRadio);
}

// Rounds down to a whole frame, also below zero. The remainder of a negative number is negative in
// C++, so one more frame is taken off: with 160 ticks per frame, 250 gives 160 and -50 gives -160,
// where plain truncation would give 0.
TimeValue FrameBelow(TimeValue t)
{
    const TimeValue frame = GetTicksPerFrame();
    const TimeValue rest = t % frame;
    return rest < 0 ? t - rest - frame : t - rest;
}

// The fields from the range and the time as they now are.
void ShowRangeAndTime(ConfigDialogState* state)
{
    state->fields = MeasureRange(CmdGetAnimStart(), CmdGetAnimEnd(), RangeStep());
    state->range.Show(state->fields);
    if (state->current) {
        // The current time's limits follow the range before its value is set, so the value is
        // judged against the new range and not the old one.
        state->current->SetLimits(state->fields.start, state->fields.end, FALSE);
        state->current->SetValue(static_cast<int>(CmdGetTime()), FALSE);
    }
}

// After a rate change the range and the time land on whole frames in the
// frame displays.
void SnapToFrames(ConfigDialogState* state)
{
    const TimeDisp mode = GetTimeDisplayMode();
    if (mode == DISPTIME_FRAMES || mode == DISPTIME_SMPTE) {
        const TimeValue start = FrameBelow(CmdGetAnimStart());
        const TimeValue end = FrameBelow(CmdGetAnimEnd());
        // Rounding down can make both ends meet: with 160 ticks per frame, 10 to 100 becomes 0 to
        // 0, so the end is moved to 160. A range already on whole frames is not set again.
        if (start != CmdGetAnimStart() || end != CmdGetAnimEnd())
            SetAnimRangeInOrder(start, end > start ? end : start + GetTicksPerFrame());
        const TimeValue now = FrameBelow(CmdGetTime());
        if (now != CmdGetTime())
            CmdSetTime(now, 1, 1);
    }
    ShowRangeAndTime(state);
}

// The old rate must be captured before SetFrameRate replaces it. Snapping comes last because the
// length of a frame depends on the new rate.
void SetRate(ConfigDialogState* state, int rate)
{
    CaptureAndMark(state, kTimeParamFrameRate);
    SetFrameRate(rate);
    SnapToFrames(state);
}

void OnRatePreset(HWND dialog, ConfigDialogState* state, int rate)
{
    SetRate(state, rate);
    // Reads the rate back, so that the field and the radio buttons show the rate in force and not
    // merely the one asked for.
    ShowFpsIndex(dialog, state, LegalFrameRateIndex(GetFrameRate()));
    CheckRateRadio(dialog, GetFrameRate());
}

void OnCustomRate(HWND dialog, ConfigDialogState* state)
{
    // The custom button is checked directly and not through CheckRateRadio: the rate may still
    // equal a preset at this point, and that function would jump back to the preset's button.
    CheckRadioButton(dialog, kNtscRadio, kCustomRadio, kCustomRadio);
    Enable(dialog, kFpsSpinner, true);
    Enable(dialog, kFpsEdit, true);
    SetRate(state, LegalFrameRateTable()[static_cast<size_t>(FpsIndex(state))]);
}

void OnFpsSpinner(HWND dialog, ConfigDialogState* state)
{
    const int index = FpsIndex(state);
    ShowFpsIndex(dialog, state, index);
    SetRate(state, LegalFrameRateTable()[static_cast<size_t>(index)]);
}

void OnFpsEnter(HWND dialog, ConfigDialogState* state)
{
    ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, kFpsEdit));
    if (!edit)
        return;
    // The typed number is first turned into a legal rate and then looked up. Looking it up
    // directly would give index 0, the lowest rate, for a number that is not in the table.
    const int index = LegalFrameRateIndex(LegalFrameRate(edit->GetInt()));
    ShowFpsIndex(dialog, state, index);
    SetRate(state, LegalFrameRateTable()[static_cast<size_t>(index)]);
}

// ---- display, range and time ----

void OnDisplayMode(HWND dialog, ConfigDialogState* state, int mode)
{
    CaptureAndMark(state, kTimeParamDisplayMode);
    SetTimeDisplayMode(static_cast<TimeDisp>(mode));
    // The button is chosen from the mode read back after setting it. The display radio buttons
    // must have consecutive ids in the order of the mode values, since the mode is added to the
    // first id.
    CheckRadioButton(dialog, kFramesRadio, kFramesRadio + kDisplayRadioCount - 1, kFramesRadio + GetTimeDisplayMode());
    // The fields show times in the new form; a frame count's step follows.
    ShowRangeAndTime(state);
}

// The range and the time as the fields show them.
void ApplyRangeFields(ConfigDialogState* state)
{
    // The spinners and the time's limits are brought in line first, then the scene's range and
    // last its time, which is read from the time spinner after its limits have changed.
    state->range.Show(state->fields);
    if (state->current)
        state->current->SetLimits(state->fields.start, state->fields.end, TRUE);
    SetAnimRangeInOrder(state->fields.start, state->fields.end);
    CmdSetTime(state->current ? state->current->GetIVal() : state->fields.start, 1, 1);
}

void OnRangeSpinner(ConfigDialogState* state, int spinner)
{
    // One range edit can move both ends and the time, so the three are recorded together before
    // anything changes. A setting that ends up back at its old value loses its bit in Finish, so
    // marking too many does no harm.
    CaptureAndMark(state, kTimeParamStart);
    CaptureAndMark(state, kTimeParamEnd);
    CaptureAndMark(state, kTimeParamTime);
    if (state->range.Changed(spinner, &state->fields))
        ApplyRangeFields(state);
}

// Handles each step of a drag as well as single changes, so the scene follows the spinner while it
// moves. Ids other than the rate and the time go to the range code, where Changed turns away those
// it does not know.
void OnSpinnerChange(HWND dialog, ConfigDialogState* state, int spinner)
{
    if (spinner == kFpsSpinner) {
        OnFpsSpinner(dialog, state);
    } else if (spinner == kCurrentSpinner) {
        CaptureAndMark(state, kTimeParamTime);
        CmdSetTime(state->current->GetIVal(), 1, 1);
    } else {
        OnRangeSpinner(state, spinner);
    }
}

void OnSpinnerUp(ConfigDialogState* state, int spinner, bool cancelled)
{
    if (!cancelled || (spinner != kStartSpinner && spinner != kEndSpinner && spinner != kLengthSpinner))
        return;
    // The changes made during the drag have already reached the scene, so restoring the fields is
    // not enough: the range and the time are set back as well. The undo bits stay set, and Finish
    // sorts out what really changed.
    state->fields = state->pressed;
    state->range.Show(state->fields);
    if (state->current) {
        state->current->SetLimits(state->fields.start, state->fields.end, FALSE);
        state->current->SetValue(static_cast<int>(state->pressedTime), FALSE);
    }
    SetAnimRangeInOrder(state->fields.start, state->fields.end);
    CmdSetTime(state->pressedTime, 1, 1);
}

void OnRescale(HWND dialog, ConfigDialogState* state)
{
    // Captured without marking, because the inner dialog may be cancelled. The bits are set below
    // once it answers 1; if they were already set by an earlier edit, Capture keeps that earlier
    // undo value.
    state->record->Capture(kTimeParamStart);
    state->record->Capture(kTimeParamEnd);
    state->record->Capture(kTimeParamTime);
    if (ShowRescaleTime(dialog) == 1) {
        ShowRangeAndTime(state);
        state->record->SetBit(kTimeParamStart);
        state->record->SetBit(kTimeParamEnd);
        state->record->SetBit(kTimeParamTime);
    }
    // Makes this dialog the active window again after the inner one has closed.
    SetActiveWindow(dialog);
}

// ---- enabling ----

void EnablePlayback(HWND dialog)
{
    // Speed applies to real-time playback, direction and looping to the other kind, so one group
    // is greyed whenever the other is available. Greyed controls keep their state and are still
    // read on OK.
    const bool realTime = Checked(dialog, kRealTimeCheck);
    for (const auto& speed : kSpeedRadios)
        Enable(dialog, speed.radio, realTime);
    for (int i = 0; i < kDirectionCount; ++i)
        Enable(dialog, kForwardRadio + i, !realTime);
    Enable(dialog, kLoopCheck, !realTime);
}

void EnableKeySteps(HWND dialog)
{
    // Using the track bar greys the other five switches; using the current transform greys just
    // position, rotation and scale. Must run again whenever either of these two boxes changes.
    const bool trackBar = Checked(dialog, kUseTrackBarCheck);
    const bool transform = Checked(dialog, kCurrentTransformCheck);
    Enable(dialog, kSelectedOnlyCheck, !trackBar);
    Enable(dialog, kCurrentTransformCheck, !trackBar);
    for (int id : {kPositionCheck, kRotationCheck, kScaleCheck})
        Enable(dialog, id, !trackBar && !transform);
}

// ---- opening ----

void InitRateAndDisplay(HWND dialog, ConfigDialogState* state)
{
    state->fps = GetISpinner(GetDlgItem(dialog, kFpsSpinner));
    if (state->fps) {
        state->fps->SetScale(1.0f);
        // The limits are table positions, from 0 to the last index, and not frame rates.
        state->fps->SetLimits(0, static_cast<int>(LegalFrameRateTable().size()) - 1, FALSE);
    }
    ShowFpsIndex(dialog, state, LegalFrameRateIndex(GetFrameRate()));
    CheckRateRadio(dialog, GetFrameRate());
    CheckRadioButton(dialog, kFramesRadio, kFramesRadio + kDisplayRadioCount - 1, kFramesRadio + GetTimeDisplayMode());
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, kFpsEdit)))
        edit->WantReturn(TRUE);
}

void InitRangeAndTime(HWND dialog, ConfigDialogState* state)
{
    state->range.Setup(dialog, CmdGetAnimStart(), CmdGetAnimEnd());
    // Taken from the spinners, so the fields match what the controls hold; they then give the
    // limits of the current-time spinner.
    state->fields = state->range.Read();
    state->current =
        SetupTimeSpinner(dialog, kCurrentSpinner, kCurrentEdit, state->fields.start, state->fields.end, CmdGetTime());
}

void InitPlayback(HWND dialog, ConfigDialogState* state)
{
    // A window does not take ownership of a font sent with WM_SETFONT, so the handle is kept in
    // the state and deleted when the dialog is destroyed.
    state->boldFont =
        CreateFontA(kBoldSpeedFontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, nullptr);
    SendDlgItemMessageA(dialog, kSpeedNormalRadio, WM_SETFONT, reinterpret_cast<WPARAM>(state->boldFont), FALSE);
    state->pendingDirection = CmdGetPlaybackDirection();
    CheckDlgButton(dialog, kRealTimeCheck, CmdGetRealTimePlayback() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kActiveOnlyCheck, CmdGetPlayActiveOnly() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kLoopCheck, CmdGetPlaybackLoop() ? BST_CHECKED : BST_UNCHECKED);
    const int speed = CmdGetPlaybackSpeed();
    for (const auto& radio : kSpeedRadios)
        CheckDlgButton(dialog, radio.radio, radio.speed == speed ? BST_CHECKED : BST_UNCHECKED);
    // A direction outside the row of buttons leaves them all unchecked; it stays in
    // pendingDirection and is written back unchanged on OK unless the user picks another.
    if (state->pendingDirection >= 0 && state->pendingDirection < kDirectionCount)
        CheckRadioButton(dialog, kForwardRadio, kForwardRadio + kDirectionCount - 1,
                         kForwardRadio + state->pendingDirection);
    EnablePlayback(dialog);
    for (int i = 0; i < kKeyStepSwitchCount; ++i)
        CheckDlgButton(dialog, kKeyStepChecks[i], GetKeyStepSwitch(i) ? BST_CHECKED : BST_UNCHECKED);
    EnableKeySteps(dialog);
}

void InitConfigDialog(HWND dialog, ConfigDialogState* state)
{
    // Stored first, so that messages caused by the setup below already find the state.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    InitRateAndDisplay(dialog, state);
    InitRangeAndTime(dialog, state);
    InitPlayback(dialog, state);
    CenterWindow(dialog, GetParent(dialog));
    // Starts with no bits set; the handlers fill it as the user changes things. OnOk or OnCancel
    // takes it out of the state and ends its life or passes it on.
    state->record = new TimeParamRestore;
}

// ---- closing ----

// Captures a setting, writes the dialog's value and marks it when it changed.
void TakeOnOk(TimeParamRestore* record, int bit, int value, void (*write)(int value), bool boolean)
{
    // The old value has to be captured before the write, and the bit is set afterwards if the two
    // differ. For switches just zero and non-zero are compared, so a stored 2 and a ticked box's 1
    // count as equal and leave no undo entry.
    record->Capture(bit);
    const int before = record->UndoValue(bit);
    write(value);
    if (boolean ? (before != 0) != (value != 0) : before != value)
        record->SetBit(bit);
}

int CheckedSpeed(HWND dialog)
{
    for (const auto& radio : kSpeedRadios) {
        if (Checked(dialog, radio.radio))
            return radio.speed;
    }
    // With no button checked, as when the speed in use has none, the present speed is returned, so
    // OK leaves it unchanged.
    return CmdGetPlaybackSpeed();
}

void OnOk(HWND dialog, ConfigDialogState* state)
{
    TimeParamRestore* record = state->record;
    // Detached from the state before anything else. EndDialog leads to WM_DESTROY, whose OnCancel
    // would otherwise find the record and put every change back.
    state->record = nullptr;
    TakeOnOk(
        record, kTimeParamRealTime, Checked(dialog, kRealTimeCheck), [](int on) { CmdSetRealTimePlayback(on); }, true);
    TakeOnOk(
        record, kTimeParamActiveOnly, Checked(dialog, kActiveOnlyCheck), [](int on) { CmdSetPlayActiveOnly(on); },
        true);
    TakeOnOk(
        record, kTimeParamLoop, Checked(dialog, kLoopCheck), [](int on) { CmdSetPlaybackLoop(on); }, true);
    TakeOnOk(record, kTimeParamDirection, state->pendingDirection, CmdSetPlaybackDirection, false);
    TakeOnOk(record, kTimeParamSpeed, CheckedSpeed(dialog), CmdSetPlaybackSpeed, false);
    // TakeOnOk accepts a plain function pointer, and a lambda converts to one only if it captures
    // nothing. The switch number therefore cannot come from the loop, and each switch has its own
    // writer.
    static void (*const kKeyStepWriters[])(int) = {
        [](int on) { SetKeyStepSwitch(0, on); }, [](int on) { SetKeyStepSwitch(1, on); },
        [](int on) { SetKeyStepSwitch(2, on); }, [](int on) { SetKeyStepSwitch(3, on); },
        [](int on) { SetKeyStepSwitch(4, on); }, [](int on) { SetKeyStepSwitch(5, on); }};
    for (int i = 0; i < kKeyStepSwitchCount; ++i)
        TakeOnOk(record, kTimeParamKeySteps + i, Checked(dialog, kKeyStepChecks[i]), kKeyStepWriters[i], true);
    // Takes the redo values, so it must come after the last write and before the record goes into
    // the hold. It also drops settings that have returned to their old value.
    record->Finish(false);
    // Direction and speed take effect, but no undo brings them back.
    record->Forget(kTimeParamDirection);
    record->Forget(kTimeParamSpeed);
    // Nothing left to undo: the record is deleted here, and no empty step appears in the undo
    // list.
    if (record->Empty()) {
        delete record;
        return;
    }
    theHold.Begin();
    // From here the hold keeps the record, so it is not deleted in this function.
    theHold.Put(record);
    theHold.Accept(kTimeParamUndoName);
}

void OnCancel(ConfigDialogState* state)
{
    // Reached twice when the user presses Cancel, from the command and again from WM_DESTROY, and
    // once after OK. In the later calls the record is gone and nothing is done.
    if (!state->record)
        return;
    // Puts the recorded settings back straight away; the record has then done its work and never
    // enters the undo list.
    state->record->Finish(true);
    delete state->record;
    state->record = nullptr;
}

// ---- messages ----

bool OnConfigCommand(HWND dialog, ConfigDialogState* state, int id)
{
    // Matches the control id against the presets first, then against rows of radio buttons, whose
    // ids must be consecutive because the offset from the first is the value. Returns false for an
    // id it does not handle.
    for (const auto& preset : kRatePresets) {
        if (preset.radio == id) {
            OnRatePreset(dialog, state, preset.rate);
            return true;
        }
    }
    if (id >= kFramesRadio && id < kFramesRadio + kDisplayRadioCount) {
        OnDisplayMode(dialog, state, id - kFramesRadio);
    } else if (id >= kForwardRadio && id < kForwardRadio + kDirectionCount) {
        // Merely remembered; OnOk writes it, so Cancel has no direction to restore.
        state->pendingDirection = id - kForwardRadio;
    } else if (id == kCustomRadio) {
        OnCustomRate(dialog, state);
    } else if (id == kRealTimeCheck) {
        EnablePlayback(dialog);
    } else if (id == kUseTrackBarCheck || id == kCurrentTransformCheck) {
        EnableKeySteps(dialog);
    } else if (id == kRescaleButton) {
        OnRescale(dialog, state);
    } else if (id == IDOK) {
        // The controls are read while the dialog still exists, and the record leaves the state
        // before EndDialog starts the closing.
        OnOk(dialog, state);
        EndDialog(dialog, 1);
    } else if (id == IDCANCEL) {
        OnCancel(state);
        EndDialog(dialog, 0);
    } else {
        return false;
    }
    return true;
}

INT_PTR CALLBACK TimeConfigDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ConfigDialogState* state = StateOf(dialog);
    if (message == WM_INITDIALOG) {
        InitConfigDialog(dialog, reinterpret_cast<ConfigDialogState*>(lParam));
        return TRUE;
    }
    if (!state)
        return FALSE;
    switch (message) {
    case CC_SPINNER_BUTTONDOWN:
        // Both are kept because a cancelled drag must restore the time too: moving an end of the
        // range also sets the time.
        state->pressed = state->fields;
        state->pressedTime = CmdGetTime();
        return TRUE;
    case CC_SPINNER_BUTTONUP:
        // A high word of zero means that the drag was cancelled.
        OnSpinnerUp(state, LOWORD(wParam), HIWORD(wParam) == 0);
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnSpinnerChange(dialog, state, LOWORD(wParam));
        return TRUE;
    case CC_EDIT_ENTER:
        if (LOWORD(wParam) == kFpsEdit)
            OnFpsEnter(dialog, state);
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kTimeConfigHelp);
        return TRUE;
    case WM_COMMAND:
        // Edit and spinner notifications arrive as WM_COMMAND as well; only clicks go on, so a
        // change of focus or text in a field is not taken for a command.
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        return OnConfigCommand(dialog, state, LOWORD(wParam)) ? TRUE : FALSE;
    case WM_DESTROY:
        // Closed without OK or Cancel: as Cancel.
        OnCancel(state);
        // The window is going away, so the font is no longer needed by the button that used it.
        if (state->boldFont)
            DeleteObject(state->boldFont);
        state->boldFont = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace
} // namespace timeconfig

INT_PTR ShowTimeConfiguration(HWND owner)
{
    // Running playback would keep moving the time while the dialog shows it, records it for undo
    // and sets it.
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    // A local is enough, since the call below returns after the dialog has closed and the dialog's
    // pointer to it is then out of use.
    timeconfig::ConfigDialogState state;
    return ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTimeConfigDialog), owner,
                           timeconfig::TimeConfigDlgProc, reinterpret_cast<LPARAM>(&state));
}
