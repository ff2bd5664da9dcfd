// The range fields both time dialogs keep in step, and the Re-scale Time
// dialog.
#include <animation/TimeConfig.h>
#include <animation/TimeSettings.h>
#include <animation/intern/TimeConfigIntern.h>

#include <services/ModeServices.h>

#include <aidra/HelpSys.h>
#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/UIServices.h>

#include <baskel/CStr.h>

namespace timeconfig {

// The smallest step of a range in ticks: a whole frame in the two frame displays, a single tick in
// the others. It follows the current display mode and frame rate, so it is asked for again at each
// use.
TimeValue RangeStep()
{
    const TimeDisp mode = GetTimeDisplayMode();
    return mode == DISPTIME_FRAMES || mode == DISPTIME_SMPTE ? GetTicksPerFrame() : 1;
}

// Derives length and count from the two ends. The count includes both end frames, hence one step
// more than the length: with a step of 160, a range from 0 to 1600 has length 1600 and count 1760,
// which is 11 frames.
RangeFields MeasureRange(TimeValue start, TimeValue end, TimeValue step)
{
    RangeFields fields;
    fields.start = start;
    fields.end = end;
    fields.length = end - start;
    fields.count = end - start + step;
    return fields;
}

// Keeps the end where it is unless the new start reaches it; then the end moves one step past the
// start. With 0 to 1600 and a step of 160, a start of 1600 gives 1600 to 1760.
RangeFields RangeAfterStart(RangeFields fields, TimeValue value, TimeValue step)
{
    const TimeValue end = value >= fields.end ? value + step : fields.end;
    return MeasureRange(value, end, step);
}

// The mirror of RangeAfterStart: an end at or before the start pushes the start one step below it.
// With a start of 0 and a step of 160, an end of 0 gives -160 to 0.
RangeFields RangeAfterEnd(RangeFields fields, TimeValue value, TimeValue step)
{
    const TimeValue start = fields.start >= value ? value - step : fields.start;
    return MeasureRange(start, value, step);
}

// The start stays and the end moves. A length below one tick becomes one step, so the range cannot
// become empty or run backwards.
RangeFields RangeAfterLength(RangeFields fields, TimeValue value, TimeValue step)
{
    const TimeValue length = value < 1 ? step : value;
    return MeasureRange(fields.start, fields.start + length, step);
}

// The start stays and the end follows from the count less one step. Two steps are the least,
// because a range of one step already counts both its ends: with a step of 160, a count of 160 is
// raised to 320 and the end lands at start + 160.
RangeFields RangeAfterCount(RangeFields fields, TimeValue value, TimeValue step)
{
    const TimeValue count = value <= 2 * step ? 2 * step : value;
    return MeasureRange(fields.start, fields.start + count - step, step);
}

// Prepares one time field and returns its interface for the caller to keep, or null when the
// control is missing. The users of RangeSpinners test for that null before each call.
ISpinnerControl* SetupTimeSpinner(HWND dialog, int spinner, int edit, int low, int high, TimeValue value)
{
    ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner));
    if (!control)
        return nullptr;
    control->SetScale(kTimeSpinnerScale);
    control->SetLimits(low, high, FALSE);
    control->LinkToEdit(GetDlgItem(dialog, edit), EDITTYPE_TIME);
    control->SetValue(static_cast<int>(value), FALSE);
    return control;
}

// The two ends may be negative, so their limits are symmetric about zero; length and count start
// at 0. Values too small for a valid range are raised later, in RangeAfterLength and
// RangeAfterCount.
void RangeSpinners::Setup(HWND dialog, TimeValue startTime, TimeValue endTime)
{
    const RangeFields fields = MeasureRange(startTime, endTime, RangeStep());
    start = SetupTimeSpinner(dialog, kStartSpinner, kStartEdit, -kNoTimeLimit, kNoTimeLimit, fields.start);
    end = SetupTimeSpinner(dialog, kEndSpinner, kEndEdit, -kNoTimeLimit, kNoTimeLimit, fields.end);
    length = SetupTimeSpinner(dialog, kLengthSpinner, kLengthEdit, 0, kNoTimeLimit, fields.length);
    count = SetupTimeSpinner(dialog, kCountSpinner, kCountEdit, 0, kNoTimeLimit, fields.count);
}

// Takes the four values as the controls hold them, without making them agree with each other; a
// missing spinner reads as 0.
RangeFields RangeSpinners::Read() const
{
    RangeFields fields;
    fields.start = start ? start->GetIVal() : 0;
    fields.end = end ? end->GetIVal() : 0;
    fields.length = length ? length->GetIVal() : 0;
    fields.count = count ? count->GetIVal() : 0;
    return fields;
}

// Writes the four fields together, including the one the user is editing, so that a value the
// range rules have corrected is seen at once.
void RangeSpinners::Show(const RangeFields& fields) const
{
    const std::pair<ISpinnerControl*, TimeValue> values[] = {
        {start, fields.start}, {end, fields.end}, {length, fields.length}, {count, fields.count}};
    for (const auto& value : values) {
        if (value.first)
            value.first->SetValue(static_cast<int>(value.second), FALSE);
    }
}

// Takes just the changed spinner's value from the controls and works out the others from the
// caller's last consistent fields. Answers false, leaving the fields alone, for a spinner that is
// not one of the four; the caller shows or applies the result itself.
bool RangeSpinners::Changed(int spinner, RangeFields* fields) const
{
    const RangeFields now = Read();
    const TimeValue step = RangeStep();
    switch (spinner) {
    case kStartSpinner:
        *fields = RangeAfterStart(*fields, now.start, step);
        return true;
    case kEndSpinner:
        *fields = RangeAfterEnd(*fields, now.end, step);
        return true;
    case kLengthSpinner:
        *fields = RangeAfterLength(*fields, now.length, step);
        return true;
    case kCountSpinner:
        *fields = RangeAfterCount(*fields, now.count, step);
        return true;
    default:
        return false;
    }
}

namespace {

// The Re-scale Time dialog's state: its spinners, the fields they show and
// those remembered when a spinner's button went down.
struct RescaleDialogState {
    RangeSpinners spinners;
    RangeFields fields;
    RangeFields pressed;
};

// Shows the scene's present range as plain text beside the editable new one. It is filled once at
// opening, as nothing in the dialog changes the scene before OK.
void ShowCurrentRangeText(HWND dialog)
{
    const TimeValue start = CmdGetAnimStart();
    const TimeValue end = CmdGetAnimEnd();
    const struct {
        int id;
        TimeValue value;
    } texts[] = {{kCurrentStartText, start},
                 {kCurrentEndText, end},
                 {kCurrentLengthText, end - start},
                 {kCurrentCountText, end - start + RangeStep()}};
    for (const auto& text : texts) {
        CStr shown;
        TimeToString(text.value, shown);
        SetDlgItemTextA(dialog, text.id, shown.data());
    }
}

void InitRescaleDialog(HWND dialog, RescaleDialogState* state)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    ShowCurrentRangeText(dialog);
    state->spinners.Setup(dialog, CmdGetAnimStart(), CmdGetAnimEnd());
    // Read back from the controls so that the first edit starts from what the spinners really
    // hold.
    state->fields = state->spinners.Read();
    CenterWindow(dialog, GetParent(dialog));
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

bool IsRangeDrag(int spinner)
{
    return spinner == kStartSpinner || spinner == kEndSpinner || spinner == kLengthSpinner;
}

// An end at or before the start becomes one tick after it, so the new range has a positive length:
// 0 to 0 is passed on as 0 to 1. The old range is read here, before RescaleTime changes it.
void ApplyRescale(const RangeFields& fields)
{
    const TimeValue end = fields.end <= fields.start ? fields.start + 1 : fields.end;
    RescaleTime(CmdGetAnimStart(), CmdGetAnimEnd(), fields.start, end);
}

INT_PTR CALLBACK RescaleTimeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<RescaleDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        InitRescaleDialog(dialog, reinterpret_cast<RescaleDialogState*>(lParam));
        return TRUE;
    // Remembers the fields at the start of a drag, since every change during the drag overwrites
    // them.
    case CC_SPINNER_BUTTONDOWN:
        if (state)
            state->pressed = state->fields;
        return TRUE;
    case CC_SPINNER_BUTTONUP:
        // A zero high word marks a cancelled drag. The fields go back to those of the button
        // press; the scene needs no repair because this dialog applies nothing until OK.
        if (state && HIWORD(wParam) == 0 && IsRangeDrag(LOWORD(wParam))) {
            state->fields = state->pressed;
            state->spinners.Show(state->fields);
        }
        return TRUE;
    case CC_SPINNER_CHANGE:
        if (state && state->spinners.Changed(LOWORD(wParam), &state->fields))
            state->spinners.Show(state->fields);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they must be masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kRescaleTimeHelp);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && state) {
            // Reads the controls and not the stored fields, so OK uses what the spinners hold at
            // that moment.
            ApplyRescale(state->spinners.Read());
            EndDialog(dialog, 1);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace
} // namespace timeconfig

INT_PTR ShowRescaleTime(HWND owner)
{
    timeconfig::RescaleDialogState state;
    return ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kRescaleTimeDialog), owner,
                           timeconfig::RescaleTimeDlgProc, reinterpret_cast<LPARAM>(&state));
}
