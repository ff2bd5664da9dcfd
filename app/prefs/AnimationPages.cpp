// The inverse-kinematics and animation pages.  Their settings belong to the
// command modes (the animation preferences) and the time slider (MIDI);
// the pages only show and hand them back.  The sound plug-in is the one
// choice that takes effect at once: it replaces a scene object, which no
// later Cancel could give back.
#include <app/prefs/ClassDefaults.h>
#include <app/prefs/PrefsPages.h>

#include <app/Application.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ViewportServices.h>

#include <modes/AnimPrefs.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/controls/CustCtrl.h>

#include <string>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace animpages {
namespace {

enum IKControl {
    kSecondaryCheck = 1002,
    kConstrainKidsCheck = 1015,
    kSolverPosEdit = 1218,
    kSolverPosSpinner = 1219,
    kSolverRotEdit = 1220,
    kSolverRotSpinner = 1221,
    kSolverIterEdit = 1222,
    kSolverIterSpinner = 1223,
    kDragPosEdit = 1224,
    kDragPosSpinner = 1225,
    kDragRotEdit = 1226,
    kDragRotSpinner = 1227,
    kDragIterEdit = 1228,
    kDragIterSpinner = 1229,
};

// Ids are unique only within one page's dialog: 1146 is a button here and a spinner on the files
// page. The three bracket radio ids must stay consecutive, because SetUpAnimation passes the first
// and last of them to CheckRadioButton as a range.
enum AnimationControl {
    kBracketAllRadio = 1027,
    kBracketSelectedRadio = 1028,
    kBracketNoneRadio = 1029,
    kUseXformCheck = 1030,
    kPositionCheck = 1031,
    kRotationCheck = 1032,
    kScaleCheck = 1033,
    kLocalCenterCheck = 1102,
    kSoundButton = 1141,
    kSoundName = 1144,
    kDefaultsButton = 1145,
    kResetDefaultsButton = 1146,
    kMidiSetupButton = 1234,
    kMidiOnCheck = 1235,
};

// The bound applies to the number shown in the field, so for the two rotation thresholds it counts
// degrees.
constexpr float kThresholdMax = 1e8f;
constexpr float kThresholdScale = 0.001f;
constexpr int kIterationsMax = 100000000;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kSoundTitleString = 30331;
constexpr int kResetQuestionString = 30329;
constexpr int kResetCaptionString = 30330;
constexpr ULONG kSoundSuperClass = 0xD00;

// ---- inverse kinematics ----

void SetUpFloat(HWND page, int spinner, int edit, float value)
{
    // The spinner interface is needed only for the setup itself, so it is released at once. Later
    // reads find the control again through its id.
    ReleaseISpinner(SetupFloatSpinner(page, spinner, edit, 0.0f, kThresholdMax, value, kThresholdScale));
}

// The lower limit of 1 keeps an iteration count from reaching zero. The setup call takes no scale
// here, so the scale is set on the returned interface, which may be null.
void SetUpInt(HWND page, int spinner, int edit, int value)
{
    ISpinnerControl* control = SetupIntSpinner(page, spinner, edit, 1, kIterationsMax, value);
    if (control)
        control->SetScale(0.1f);
    ReleaseISpinner(control);
}

// Fills the controls straight from the live preferences and keeps no copy. Until ApplyIK reads
// them back, the controls alone hold the user's edits, so dropping the page leaves the preferences
// as they were.
void SetUpIK(HWND page)
{
    const AnimationPreferences& p = GetAnimationPreferences();
    SetUpFloat(page, kSolverPosSpinner, kSolverPosEdit, p.GetIKSolverPosThresh());
    SetUpFloat(page, kSolverRotSpinner, kSolverRotEdit, p.GetIKSolverRotThresh() * kDegreesPerRadian);
    SetUpInt(page, kSolverIterSpinner, kSolverIterEdit, p.GetIKSolverIterations());
    SetUpFloat(page, kDragPosSpinner, kDragPosEdit, p.GetIKInteractivePosThresh());
    SetUpFloat(page, kDragRotSpinner, kDragRotEdit, p.GetIKInteractiveRotThresh() * kDegreesPerRadian);
    SetUpInt(page, kDragIterSpinner, kDragIterEdit, p.GetIKInteractiveIterations());
    CheckBox(page, kSecondaryCheck, p.GetIKUseSecondaryThresh());
    // A ticked box means the flag is set, with no inversion here or in ApplyIK. The two lines have
    // to stay in step.
    CheckBox(page, kConstrainKidsCheck, p.GetIKDontConstrainKids());
}

// The mirror of SetUpIK: each value is read from the spinner or box that was filled from it, and
// the rotation thresholds go back to radians.
void ApplyIK(HWND page)
{
    AnimationPreferences& p = GetAnimationPreferences();
    p.SetIKSolverPosThresh(SpinnerFloat(page, kSolverPosSpinner));
    p.SetIKSolverRotThresh(SpinnerFloat(page, kSolverRotSpinner) * kRadiansPerDegree);
    p.SetIKSolverIterations(SpinnerInt(page, kSolverIterSpinner));
    p.SetIKInteractivePosThresh(SpinnerFloat(page, kDragPosSpinner));
    p.SetIKInteractiveRotThresh(SpinnerFloat(page, kDragRotSpinner) * kRadiansPerDegree);
    p.SetIKInteractiveIterations(SpinnerInt(page, kDragIterSpinner));
    p.SetIKUseSecondaryThresh(IsChecked(page, kSecondaryCheck));
    p.SetIKDontConstrainKids(IsChecked(page, kConstrainKidsCheck));
    // Comes after all the setters, so that what is saved is the complete new set.
    p.SaveIK();
}

// The show and read-back slots are empty because set-up fills the controls directly and apply
// reads them directly. The last slot is empty too, as no control on this page needs an answer of
// its own.
const PageSteps kIKSteps = {SetUpIK, nullptr, nullptr, ApplyIK, nullptr};

// ---- animation ----

// The page's own MIDI record, handed over at apply only when its setup
// dialog changed it.
struct AnimationValues {
    MIDITimeSliderSettings midi = {};
    bool midiChanged = false;
};

// Outlives the page window, so whatever must not carry over to the next opening has to be reset in
// SetUpAnimation.
AnimationValues s_animation;

const int kBracketChecks[] = {kPositionCheck, kRotationCheck, kScaleCheck};

// The channel boxes can be used only while the transform box is clear. Disabling leaves their
// ticks alone: with Position ticked and then the transform box ticked, Position goes grey, yet
// ApplyAnimation still stores its flag.
void EnableBracketChannels(HWND page)
{
    const BOOL free = !IsChecked(page, kUseXformCheck);
    for (int id : kBracketChecks)
        EnableWindow(GetDlgItem(page, id), free);
}

// Without a core interface or a sound object the name stays empty, and the text is set all the
// same, so that an earlier name does not linger.
void ShowSoundName(HWND page)
{
    Interface* core = GetCOREInterface();
    SoundObj* sound = core ? core->GetSceneSoundObject() : nullptr;
    CStr name;
    if (sound)
        sound->GetClassName(name);
    SetDlgItemTextA(page, kSoundName, name.data());
}

void SetUpAnimation(HWND page)
{
    const AnimationPreferences& p = GetAnimationPreferences();
    const int mode = p.GetKeyBracketMode();
    // A mode that is neither "all" nor "selected" shows as "none".
    CheckRadioButton(page, kBracketAllRadio, kBracketNoneRadio,
                     mode == kKeyBracketAll        ? kBracketAllRadio
                     : mode == kKeyBracketSelected ? kBracketSelectedRadio
                                                   : kBracketNoneRadio);
    const int flags = p.GetKeyBracketFlags();
    CheckBox(page, kPositionCheck, (flags & kKeyChannelPosition) != 0);
    CheckBox(page, kRotationCheck, (flags & kKeyChannelRotation) != 0);
    CheckBox(page, kScaleCheck, (flags & kKeyChannelScale) != 0);
    CheckBox(page, kUseXformCheck, p.GetKeyBracketsUseXform());
    // Reads the transform box rather than the preference, so it must follow the line that ticks
    // that box.
    EnableBracketChannels(page);
    CheckBox(page, kLocalCenterCheck, p.GetLocalCenterAnimate());
    CheckBox(page, kMidiOnCheck, IsMIDIControlEnabled());
    // Clears a change left from an earlier opening of the page, which would otherwise be handed
    // over at the next apply. Only the flag is reset; the record keeps its contents.
    s_animation.midiChanged = false;
    ShowSoundName(page);
}

void ApplyAnimation(HWND page)
{
    AnimationPreferences& p = GetAnimationPreferences();
    p.SetKeyBracketMode(IsChecked(page, kBracketAllRadio)        ? kKeyBracketAll
                        : IsChecked(page, kBracketSelectedRadio) ? kKeyBracketSelected
                                                                 : kKeyBracketNone);
    p.SetKeyBracketsUseXform(IsChecked(page, kUseXformCheck));
    p.SetLocalCenterAnimate(IsChecked(page, kLocalCenterCheck));
    // The flags are built afresh from the three boxes and not merged with the stored ones.
    // Position and Scale ticked give kKeyChannelPosition | kKeyChannelScale.
    p.SetKeyBracketFlags((IsChecked(page, kPositionCheck) ? kKeyChannelPosition : 0) |
                         (IsChecked(page, kRotationCheck) ? kKeyChannelRotation : 0) |
                         (IsChecked(page, kScaleCheck) ? kKeyChannelScale : 0));
    // The viewports are invalidated after the preferences are set, so a redraw finds the new
    // values. A layout slot may have no viewport and is then passed over.
    const int views = GetNumViewports();
    for (int i = 0; i < views; ++i)
        if (Viewport* vp = GetLayoutViewport(i))
            InvalidateViewport(vp, 0);
    if (s_animation.midiChanged)
        SetMIDISettings(s_animation.midi);
    // Set whether or not the record changed, and after it, so that switching MIDI on finds the new
    // settings in place.
    SetMIDIControlEnabled(IsChecked(page, kMidiOnCheck));
}

// Acts on the scene directly, without waiting for ApplyAnimation. If the user picks nothing, the
// present sound object and its name stay.
void ChooseSound(HWND page)
{
    ClassDesc* chosen = ChoosePluginClass(page, getResMgr()->getString(kSoundTitleString), kSoundSuperClass, nullptr);
    if (!chosen)
        return;
    // The cast to SoundObj holds only because the chooser was limited to kSoundSuperClass;
    // widening that choice would make it invalid.
    auto* sound = static_cast<SoundObj*>(static_cast<ReferenceTarget*>(chosen->Create(FALSE)));
    if (Interface* core = GetCOREInterface())
        core->SetSoundObject(sound);
    ShowSoundName(page);
}

void AskResetClassDefaults(HWND page)
{
    ResourceManager* resources = getResMgr();
    // Copied before the caption is fetched, so that the question does not depend on what the
    // second getString call does with the first one's text.
    const std::string question = resources->getString(kResetQuestionString);
    if (ModalMessageBoxA(page, question.c_str(), resources->getString(kResetCaptionString),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ClassDirectory* directory = GetSecondWord();
    if (!directory)
        return;
    // Resets the same classes that the defaults dialog lists, since both use ClassesWithDefaults.
    // This happens as soon as the user answers Yes, not at apply.
    for (ClassDesc* cd : ClassesWithDefaults(*directory))
        cd->ResetClassParams(FALSE);
}

// Handles the controls that must react while the page is open. The other boxes and radios return
// FALSE here and are simply read at apply.
INT_PTR AnimationMessage(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case kUseXformCheck:
        EnableBracketChannels(page);
        return TRUE;
    case kSoundButton:
        ChooseSound(page);
        return TRUE;
    case kMidiSetupButton:
        s_animation.midiChanged = ShowMIDISetupDialog(page, &s_animation.midi) != 0;
        return TRUE;
    case kDefaultsButton:
        RunClassDefaultsDialog(page);
        return TRUE;
    case kResetDefaultsButton:
        AskResetClassDefaults(page);
        return TRUE;
    default:
        return FALSE;
    }
}

// As on the IK page, the controls hold the edits between set-up and apply; the message step is
// added for the buttons and the transform box.
const PageSteps kAnimationSteps = {SetUpAnimation, nullptr, nullptr, ApplyAnimation, AnimationMessage};

} // namespace
} // namespace animpages

INT_PTR CALLBACK IKPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(animpages::kIKSteps, page, msg, wParam, lParam);
}

INT_PTR CALLBACK AnimationPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(animpages::kAnimationSteps, page, msg, wParam, lParam);
}

} // namespace prefs
