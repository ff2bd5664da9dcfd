// The MIDI time slider control's setup dialog (219 of resource module 3):
// the preset or custom type, the channel, the controller numbers and the
// jog's sensitivity.  A preset shows its own channel and numbers, greyed.
#include <animation/MidiControl.h>

#include <modal/ModalQuestion.h>

#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <lexari/ResourceManager.h>

namespace {

// Module index passed to the resource manager for both the dialog template and the two type names,
// so the strings and the template come from the same module.
constexpr int kMidiResourceModule = 3;
constexpr int kMidiSetupDialog = 219;
constexpr int kTypeCombo = 1667;
constexpr int kCustomText = 30820;
// The user sees channels 1 to 16, while the record counts from zero: Refresh adds 1 and ReadBack
// takes it off again, so a stored 0 is shown as 1 and a stored 15 as 16.
constexpr int kSetupMinChannel = 1;
constexpr int kSetupMaxChannel = 16;
constexpr float kChannelScale = 0.05f;
constexpr int kMaxController = 127;
constexpr int kSetupMaxSensitivity = 100;
constexpr float kControllerScale = 0.1f;

// Ties a spinner and its edit box to the member of the settings record they stand for. The member
// pointer lets the same loops set up, show and read back the controller numbers.
struct SpinnerField {
    int spinner;
    int edit;
    int MIDITimeSliderSettings::*field;
};
// The controller numbers, shown from the effective values, editable for
// the custom type only.
const SpinnerField kControllerFields[] = {
    {1669, 1668, &MIDITimeSliderSettings::start},   {1671, 1670, &MIDITimeSliderSettings::end},
    {1673, 1672, &MIDITimeSliderSettings::stop},    {1675, 1674, &MIDITimeSliderSettings::play},
    {1677, 1676, &MIDITimeSliderSettings::jog},     {1686, 1685, &MIDITimeSliderSettings::forward},
    {1690, 1689, &MIDITimeSliderSettings::backward}};
const SpinnerField kChannelField = {1692, 1691, &MIDITimeSliderSettings::channel};
// Kept apart from kControllerFields because the sensitivity stays editable for a preset too and
// has its own upper limit.
const SpinnerField kSensitivityField = {1679, 1678, &MIDITimeSliderSettings::sensitivity};

// The type goes into the record as soon as the list changes, so the type at opening is kept here
// for Cancel to put back. The other values reach the record in ReadBack, on OK.
struct SetupState {
    MIDITimeSliderSettings* settings;
    int openingType;
};

// Does nothing when the dialog has no such spinner. The interface is taken for this call and
// released before returning, so no pointer is kept between messages.
void SetUpSpinner(HWND dialog, const SpinnerField& f, int low, int high, float scale)
{
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, f.spinner))) {
        spinner->SetLimits(low, high, FALSE);
        spinner->SetScale(scale);
        spinner->LinkToEdit(GetDlgItem(dialog, f.edit), EDITTYPE_INT);
        ReleaseISpinner(spinner);
    }
}

void ShowValue(HWND dialog, const SpinnerField& f, int value, bool enabled)
{
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, f.spinner))) {
        spinner->SetValue(value, FALSE);
        spinner->Enable(enabled ? TRUE : FALSE);
        ReleaseISpinner(spinner);
    }
    // The edit box is enabled separately, and also when the spinner was not found, so the two do
    // not depend on each other.
    EnableWindow(GetDlgItem(dialog, f.edit), enabled ? TRUE : FALSE);
}

// Reads a spinner as a whole number. A missing spinner gives the fallback, for which ReadBack
// passes the value already stored, so that the setting keeps its value.
int ValueOf(HWND dialog, const SpinnerField& f, int fallback)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, f.spinner));
    if (!spinner)
        return fallback;
    const int value = spinner->GetIVal();
    ReleaseISpinner(spinner);
    return value;
}

// Shows the effective values; only the custom type may edit them.
void Refresh(HWND dialog, const MIDITimeSliderSettings& settings)
{
    // For a preset this replaces the channel and controller numbers by the preset's own in a copy;
    // the record's custom numbers stay as they were and show again when type 0 is chosen.
    const MIDITimeSliderSettings shown = MidiEffectiveSettings(settings);
    const bool custom = settings.type == 0;
    ShowValue(dialog, kChannelField, shown.channel + 1, custom);
    for (const SpinnerField& f : kControllerFields)
        ShowValue(dialog, f, shown.*f.field, custom);
    ShowValue(dialog, kSensitivityField, settings.sensitivity, true);
}

// Fills the controls before the dialog appears. The limits and edit links are set up first, then
// Refresh puts the values in.
void Open(HWND dialog, SetupState& state)
{
    HWND combo = GetDlgItem(dialog, kTypeCombo);
    ResourceManager* resources = getResMgr();
    // The order of these two additions matters: the list index is used directly as the type, so
    // the custom entry must be 0 and the preset 1. A sorted or reordered list would select the
    // wrong type.
    SendMessageA(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(resources->getString(kCustomText, kMidiResourceModule)));
    const int presetName = MidiPresetSettings().presetName;
    SendMessageA(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(resources->getString(presetName, kMidiResourceModule)));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(state.settings->type), 0);
    SetUpSpinner(dialog, kChannelField, kSetupMinChannel, kSetupMaxChannel, kChannelScale);
    for (const SpinnerField& f : kControllerFields)
        SetUpSpinner(dialog, f, 0, kMaxController, kControllerScale);
    SetUpSpinner(dialog, kSensitivityField, 0, kSetupMaxSensitivity, kControllerScale);
    Refresh(dialog, *state.settings);
    CenterWindow(dialog, GetParent(dialog));
}

// Moves the dialog's values into the record on OK. With a preset chosen the channel and number
// fields show the preset's values, so they are skipped; reading them would overwrite the stored
// custom numbers.
void ReadBack(HWND dialog, MIDITimeSliderSettings& settings)
{
    if (settings.type == 0) {
        // The fallback is raised by 1 to match what the spinner would show, so the subtraction
        // works for both cases: a stored channel 4 shows as 5 and comes back as 4.
        settings.channel = ValueOf(dialog, kChannelField, settings.channel + 1) - 1;
        for (const SpinnerField& f : kControllerFields)
            settings.*f.field = ValueOf(dialog, f, settings.*f.field);
    }
    settings.sensitivity = ValueOf(dialog, kSensitivityField, settings.sensitivity);
}

INT_PTR CALLBACK MidiSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG has stored the pointer; the test below
    // turns those away.
    auto* state = reinterpret_cast<SetupState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Open(dialog, *reinterpret_cast<SetupState*>(lParam));
        return TRUE;
    }
    if (message != WM_COMMAND || !state)
        return FALSE;
    switch (LOWORD(wParam)) {
    case kTypeCombo:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT chosen = SendMessageA(GetDlgItem(dialog, kTypeCombo), CB_GETCURSEL, 0, 0);
            // CB_ERR means nothing is selected; storing it would make -1 the type.
            if (chosen != CB_ERR) {
                state->settings->type = static_cast<int>(chosen);
                Refresh(dialog, *state->settings);
            }
        }
        return TRUE;
    case IDOK:
        ReadBack(dialog, *state->settings);
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        // Of the record's values, the type is the one that changes before OK, so restoring it
        // leaves the record as it was when the dialog opened.
        state->settings->type = state->openingType;
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int MidiSetupDialog(HWND parent, MIDITimeSliderSettings* settings)
{
    if (!settings)
        return 0;
    *settings = MidiControlSettings();
    // The caller's record has just been overwritten with the live settings, so after Cancel it
    // holds those and not what the caller passed in. The state can live on the stack because the
    // call returns after the dialog has closed.
    SetupState state = {settings, settings->type};
    const INT_PTR answer =
        ModalDialogBoxA(getResMgr()->getHInst(kMidiResourceModule), MAKEINTRESOURCEA(kMidiSetupDialog), parent,
                        MidiSetupProc, reinterpret_cast<LPARAM>(&state));
    // Any answer but the 1 given for IDOK, including a failure to open the dialog, counts as
    // Cancel.
    return answer == 1 ? 1 : 0;
}
