// The preset dialog of the common page: one preset size edited on its own,
// following the preset's image-aspect lock, with Cancel putting the size
// back as it was.
#include <render/intern/RenderCommonPage.h>

#include <render/OutputFormats.h>
#include <render/RenderDialog.h>
#include <render/intern/ContextHelp.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <cstdio>

namespace {

constexpr int kPresetTemplate = 172;
constexpr int kPresetResourceModule = 3;
constexpr DWORD kPresetHelpContext = 11160;
constexpr int kPresetWidthSpin = 1298;
constexpr int kPresetWidthEdit = 1297;
constexpr int kPresetHeightSpin = 1300;
constexpr int kPresetHeightEdit = 1299;
constexpr int kPresetAspectSpin = 1302;
constexpr int kPresetAspectEdit = 1301;
constexpr int kPresetAspectLabel = 1563;
constexpr int kPresetGetCurrent = 1587;
constexpr int kPresetSizeMin = 1;
constexpr int kPresetSizeMax = 32768;
constexpr float kPresetSizeScale = 0.1f;
constexpr float kPresetAspectMin = 0.001f;
constexpr float kPresetAspectMax = 1000.0f;
constexpr float kPresetAspectScale = 0.001f;

// One of these lives on the stack of EditRenderPreset for as long as the modal dialog runs, and
// the dialog window holds only a pointer to it. `preset` is the caller's own object and is edited
// in place, so changes reach it before OK is pressed. `button` may be null.
struct PresetEdit {
    CustomPreset* preset;
    HWND button;
    // The preset as the dialog found it.  Cancel puts all of it back: Get
    // Current changes the aspects too, not only the size.
    CustomPreset opened;
};

// Null until OnPresetInit has stored the pointer. Windows sends a dialog some messages before
// WM_INITDIALOG, so the handlers test the result.
PresetEdit* EditOf(HWND dialog)
{
    return reinterpret_cast<PresetEdit*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

ISpinnerControl* PresetSpinner(HWND dialog, int id)
{
    return GetISpinner(GetDlgItem(dialog, id));
}

// Each spinner is looked up and tested separately, since OnPresetInit sets up no aspect spinner
// for a locked preset.
void ShowPresetSize(HWND dialog, const CustomPreset& preset)
{
    if (ISpinnerControl* spinner = PresetSpinner(dialog, kPresetWidthSpin))
        spinner->SetValue(preset.width, FALSE);
    if (ISpinnerControl* spinner = PresetSpinner(dialog, kPresetHeightSpin))
        spinner->SetValue(preset.height, FALSE);
    if (ISpinnerControl* spinner = PresetSpinner(dialog, kPresetAspectSpin))
        spinner->SetValue(preset.pixelAspect, FALSE);
}

void OnPresetInit(HWND dialog, PresetEdit* edit)
{
    // Stored before the spinners are set up, so that a message caused by the setup already finds
    // the record through EditOf.
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(edit));
    SetWindowContextHelpId(dialog, kPresetHelpContext);
    const CustomPreset& preset = *edit->preset;
    SetupIntSpinner(dialog, kPresetWidthSpin, kPresetWidthEdit, kPresetSizeMin, kPresetSizeMax, preset.width);
    SetupIntSpinner(dialog, kPresetHeightSpin, kPresetHeightEdit, kPresetSizeMin, kPresetSizeMax, preset.height);
    for (int id : {kPresetWidthSpin, kPresetHeightSpin}) {
        if (ISpinnerControl* spinner = PresetSpinner(dialog, id))
            spinner->SetScale(kPresetSizeScale);
    }
    if (preset.aspectLock) {
        // A locked preset keeps the aspect it was given; no spinner is
        // made, so OK leaves the aspect alone.
        for (int id : {kPresetAspectSpin, kPresetAspectEdit, kPresetAspectLabel})
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    } else {
        SetupFloatSpinner(dialog, kPresetAspectSpin, kPresetAspectEdit, kPresetAspectMin, kPresetAspectMax,
                          preset.pixelAspect, kPresetAspectScale);
    }
    CenterWindow(dialog, GetParent(dialog));
}

// Puts the changed side into the preset, then rewrites the spinners, because with the lock on
// SetPresetWidth and SetPresetHeight also change the other side. Any id but the two size spinners
// returns without touching the preset.
void OnPresetSpinner(HWND dialog, int id)
{
    PresetEdit* edit = EditOf(dialog);
    ISpinnerControl* spinner = PresetSpinner(dialog, id);
    if (!edit || !spinner)
        return;
    CustomPreset& preset = *edit->preset;
    if (id == kPresetWidthSpin)
        SetPresetWidth(preset, spinner->GetIVal());
    else if (id == kPresetHeightSpin)
        SetPresetHeight(preset, spinner->GetIVal());
    else
        return;
    ShowPresetSize(dialog, preset);
}

// Copies the render dialog's working size and both aspects as one set. The fields are assigned
// directly, not through SetPresetWidth, so the lock does not derive a side from a half-copied
// preset. The image aspect has no spinner here but steers later locked changes. The lock itself
// stays as it was.
void OnPresetGetCurrent(HWND dialog)
{
    PresetEdit* edit = EditOf(dialog);
    if (!edit)
        return;
    const RenderDialog& state = GetRenderDialog();
    CustomPreset& preset = *edit->preset;
    preset.width = state.m_workWidth;
    preset.height = state.m_workHeight;
    preset.pixelAspect = state.m_workPixelAspect;
    preset.imageAspect = state.m_workImageAspect;
    ShowPresetSize(dialog, preset);
}

// Takes the sides as the spinners show them and derives nothing: the lock was already applied in
// OnPresetSpinner. The button is labelled only here, so Cancel has no label to put back.
void OnPresetOk(HWND dialog)
{
    PresetEdit* edit = EditOf(dialog);
    if (!edit)
        return;
    CustomPreset& preset = *edit->preset;
    if (ISpinnerControl* spinner = PresetSpinner(dialog, kPresetWidthSpin))
        preset.width = spinner->GetIVal();
    if (ISpinnerControl* spinner = PresetSpinner(dialog, kPresetHeightSpin))
        preset.height = spinner->GetIVal();
    if (!preset.aspectLock) {
        if (ISpinnerControl* spinner = PresetSpinner(dialog, kPresetAspectSpin))
            preset.pixelAspect = spinner->GetFVal();
    }
    if (edit->button)
        LabelPresetButton(edit->button, preset.width, preset.height);
    EndDialog(dialog, IDOK);
}

// Spinner changes went straight into the caller's preset, so closing without this copy would keep
// them.
void OnPresetCancel(HWND dialog)
{
    if (PresetEdit* edit = EditOf(dialog)) {
        *edit->preset = edit->opened;
    }
    EndDialog(dialog, IDCANCEL);
}

INT_PTR CALLBACK PresetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (AnswerContextHelp(message, wParam, kPresetHelpContext))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        // lParam is the PresetEdit address that EditRenderPreset handed to the modal call.
        OnPresetInit(dialog, reinterpret_cast<PresetEdit*>(lParam));
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnPresetSpinner(dialog, LOWORD(wParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPresetGetCurrent:
            OnPresetGetCurrent(dialog);
            return TRUE;
        case IDOK:
            OnPresetOk(dialog);
            return TRUE;
        case IDCANCEL:
            OnPresetCancel(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

// Stores the width as given. With the lock on the height follows from the pixel and image aspects,
// and neither side is limited to the spinner range here.
void SetPresetWidth(CustomPreset& preset, int width)
{
    preset.width = width;
    if (preset.aspectLock)
        preset.height = HeightForWidth(width, preset.pixelAspect, preset.imageAspect);
}

// The mirror of SetPresetWidth: the height leads and a locked preset gets its width from it.
void SetPresetHeight(CustomPreset& preset, int height)
{
    preset.height = height;
    if (preset.aspectLock)
        preset.width = WidthForHeight(height, preset.pixelAspect, preset.imageAspect);
}

void LabelPresetButton(HWND button, int width, int height)
{
    // Two ints of at most 11 characters each, the x and the ending zero need 24 bytes, so 32 hold
    // any pair.
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", width, height);
    // A button that yields no custom button interface gets its label as ordinary window text.
    if (ICustButton* custom = GetICustButton(button))
        custom->SetText(text);
    else
        SetWindowTextA(button, text);
}

int EditRenderPreset(CustomPreset& preset, HWND owner, HWND button)
{
    // The third member copies the preset by value before the dialog can change it; this is what
    // Cancel restores.
    PresetEdit edit{&preset, button, preset};
    const INT_PTR answer =
        ModalDialogBoxA(getResMgr()->getHInst(kPresetResourceModule), MAKEINTRESOURCEA(kPresetTemplate), owner,
                        PresetDialogProc, reinterpret_cast<LPARAM>(&edit));
    // Any answer other than IDOK counts as not accepted.
    return answer == IDOK ? 1 : 0;
}
