/*
 * Runs a modal dialog whose working state lives in the file-level s_bkg, because the dialog
 * procedure is started without a user pointer. Opening copies the active viewport's settings into
 * the controls; later commands change only s_bkg, the controls and the active viewport until Apply
 * or OK. Those two write the image settings to the chosen viewports and the two swatch colours to
 * the scene's environment. RunViewportBkgDialog owns the BitmapInfo that s_bkg points to, so the
 * handlers depend on being run from inside its modal call.
 */
#include <viewport/ViewportBkgDialog.h>

#include <viewport/intern/ViewPanelIntern.h>

#include <scene/SceneServices.h>

#include <services/BitmapFileChooser.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <drawsy/UIColors.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pixmor/BitmapInfo.h>

#include <memory>
#include <string>

namespace {

constexpr int kBkgDialogId = 255;
constexpr int kBkgHelpType = 1;
constexpr int kBkgHelpTopic = 9240;
constexpr UINT kBkgFileDialogTitle = 20545;
constexpr UINT kBkgWarningCaption = 20546;
constexpr UINT kBkgBackgroundSwatchTitle = 30367;
constexpr UINT kBkgAmbientSwatchTitle = 30366;
constexpr int kViewportBackgroundUIColor = 41;

// The three kBkgMatch ids must stay consecutive and in this order: the aspect is stored as the
// offset from kBkgMatchViewport, so 1285 gives aspect 2. The radio pairs are also checked as
// ranges, first id to last.
enum BkgControl {
    kBkgAllViews = 1000,
    kBkgActiveOnly = 1001,
    kBkgUseEnvironmentCheck = 1002,
    kBkgDisplayCheck = 1003,
    kBkgNameText = 1036,
    kBkgFilesButton = 1256,
    kBkgDevicesButton = 1266,
    kBkgMatchViewport = 1283,
    kBkgMatchBitmap = 1284,
    kBkgMatchOutput = 1285,
    kBkgAnimateCheck = 1290,
    kBkgLockCheck = 1402,
    kBkgViewportCombo = 1595,
    kBkgBackgroundSwatch = 2120,
    kBkgAmbientSwatch = 2121,
    kBkgApply = 3,
};

constexpr int kBkgNameMax = 1024;
constexpr float kBkgByteScale = 255.0f;

// What the open dialog works on; one dialog at a time.
struct BkgDialogState {
    // Not owned. It follows the combo's choice, and is the one viewport changed when "all views"
    // is off.
    Viewport* edited = nullptr;
    // Borrowed from RunViewportBkgDialog and valid only while the dialog runs.
    BitmapInfo* info = nullptr;
    BOOL isDevice = FALSE;
    // 0 to 2, the offset of the checked radio button from kBkgMatchViewport. The lock is offered
    // only when this is not 0.
    int aspect = 0;
    BOOL useEnvironment = FALSE;
    // TRUE while a file or device chooser is up; OnBkgCommand then refuses commands.
    BOOL busy = FALSE;
    IColorSwatch* backgroundSwatch = nullptr;
    IColorSwatch* ambientSwatch = nullptr;
};
BkgDialogState s_bkg;

// Kept from one opening to the next.
BOOL s_bkgApplyToAll = FALSE;
// The environment's colour controllers, held while the dialog is confirmed.
Control* s_bkgBackgroundController = nullptr;
Control* s_bkgAmbientController = nullptr;
// The background colour last given to the viewports' colour.
bool s_bkgColourGiven = false;
Point3 s_bkgLastColour;

// An id that cannot be loaded gives an empty string, and text beyond 255 characters is cut.
// Callers pass c_str() of the temporary, which lives only until the end of that statement.
std::string BkgProgramString(UINT id)
{
    char text[256] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

int BkgColourByte(float value)
{
    const int byte = static_cast<int>(value * kBkgByteScale + 0.5f);
    return byte < 0 ? 0 : (byte > 255 ? 255 : byte);
}

COLORREF BkgColourRef(const Point3& colour)
{
    return RGB(BkgColourByte(colour.x), BkgColourByte(colour.y), BkgColourByte(colour.z));
}

// A missing swatch reads as black. Dividing by 255 makes this the inverse of BkgColourRef for
// whole bytes.
Point3 BkgSwatchColour(IColorSwatch* swatch)
{
    const COLORREF c = swatch ? swatch->GetColor() : 0;
    return Point3(GetRValue(c) / kBkgByteScale, GetGValue(c) / kBkgByteScale, GetBValue(c) / kBkgByteScale);
}

// The controller must not be null; both callers test it first. The value is the one at the current
// time, and the validity interval is discarded.
Point3 ControllerColour(Control* controller)
{
    Point3 colour(0.0f, 0.0f, 0.0f);
    Interval valid = FOREVER;
    controller->GetValue(CmdGetTime(), &colour, valid, CTRL_ABSOLUTE);
    return colour;
}

// Called on OK and Cancel but not on Apply, since the dialog stays open after Apply and still
// needs the controllers. Dropping them makes the next opening ask the environment again instead of
// using an old pointer.
void ForgetBkgControllers()
{
    s_bkgBackgroundController = nullptr;
    s_bkgAmbientController = nullptr;
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void CheckBox(HWND dialog, int id, BOOL on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// A viewport without a label still gets an (empty) entry. Combo positions have to equal viewport
// numbers, because OnBkgViewportChosen hands the selected position straight to
// SetActiveViewportIndex.
void FillViewportCombo(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, kBkgViewportCombo);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        const char* label = GetViewportName(GetLayoutViewport(i));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label ? label : ""));
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(GetActiveViewportIndex()), 0);
}

// Step 4 of the opening: the edited viewport's settings into the controls.
void ReadEditedViewport(HWND dialog)
{
    ViewportBkgSettings settings;
    GetViewportBkgSettings(s_bkg.edited, &settings);
    const char* name = settings.fileName ? settings.fileName : "";
    SetDlgItemTextA(dialog, kBkgNameText, name);
    s_bkg.isDevice = settings.device;
    if (name[0] && !settings.device) {
        s_bkg.info->SetName(name);
        FetchBitmapImageInfo(*s_bkg.info);
    }
    // An aspect outside 0 to 2 falls back to 0, so the addition below cannot name a control
    // outside the radio group.
    s_bkg.aspect = settings.aspect >= 0 && settings.aspect <= 2 ? settings.aspect : 0;
    CheckRadioButton(dialog, kBkgMatchViewport, kBkgMatchOutput, kBkgMatchViewport + s_bkg.aspect);
    CheckBox(dialog, kBkgDisplayCheck, settings.display);
    CheckBox(dialog, kBkgAnimateCheck, settings.animate);
    // The lock shows as off for an environment background, matching EnableBkgControls, which
    // disables it in that case.
    CheckBox(dialog, kBkgLockCheck, !settings.useEnvironment && settings.lock);
    s_bkg.useEnvironment = settings.useEnvironment;
}

// Step 5 of the opening, redone whenever the environment choice changes.
void EnableBkgControls(HWND dialog)
{
    const BOOL hasMap = HasBackgroundMap();
    EnableWindow(GetDlgItem(dialog, kBkgUseEnvironmentCheck), hasMap);
    // Without a map the choice is dropped before the box and the dependent controls are set;
    // otherwise they would stay disabled behind a box the user cannot clear.
    if (!hasMap)
        s_bkg.useEnvironment = FALSE;
    CheckBox(dialog, kBkgUseEnvironmentCheck, s_bkg.useEnvironment);
    for (int id : {kBkgFilesButton, kBkgDevicesButton, kBkgMatchViewport, kBkgMatchBitmap})
        EnableWindow(GetDlgItem(dialog, id), !s_bkg.useEnvironment);
    EnableWindow(GetDlgItem(dialog, kBkgLockCheck), !s_bkg.useEnvironment && s_bkg.aspect != 0);
}

// Fetches the environment's controllers if none are held, so that ApplyBkgColours can write
// through them later. A controller already held supplies the colour shown; otherwise the
// background comes from the UI colour and the ambient from the environment.
void SetupBkgSwatches(HWND dialog)
{
    Point3 background;
    if (s_bkgBackgroundController) {
        background = ControllerColour(s_bkgBackgroundController);
    } else {
        s_bkgBackgroundController = GetEnvironmentBackgroundController();
        background = GetUIColor(kViewportBackgroundUIColor);
    }
    Point3 ambient;
    if (s_bkgAmbientController) {
        ambient = ControllerColour(s_bkgAmbientController);
    } else {
        s_bkgAmbientController = GetEnvironmentAmbientController();
        Interval valid = FOREVER;
        ambient = GetEnvironmentAmbient(CmdGetTime(), valid);
    }
    s_bkg.backgroundSwatch = GetIColorSwatch(GetDlgItem(dialog, kBkgBackgroundSwatch), BkgColourRef(background),
                                             BkgProgramString(kBkgBackgroundSwatchTitle).c_str());
    s_bkg.ambientSwatch = GetIColorSwatch(GetDlgItem(dialog, kBkgAmbientSwatch), BkgColourRef(ambient),
                                          BkgProgramString(kBkgAmbientSwatchTitle).c_str());
}

// The order matters: the edited viewport is set before its settings are read, and reading them
// sets the aspect and environment choice that EnableBkgControls depends on.
void OnBkgInit(HWND dialog)
{
    s_bkg.busy = FALSE;
    s_bkg.edited = GetActiveViewport();
    CenterWindow(dialog, GetParent(dialog));
    FillViewportCombo(dialog);
    CheckRadioButton(dialog, kBkgAllViews, kBkgActiveOnly, s_bkgApplyToAll ? kBkgAllViews : kBkgActiveOnly);
    ReadEditedViewport(dialog);
    EnableBkgControls(dialog);
    SetupBkgSwatches(dialog);
}

// A cancelled chooser leaves the name and device flag alone. A chosen file also ticks the display
// box, so that applying shows it; the viewport itself is untouched until then.
void OnBkgFiles(HWND dialog)
{
    s_bkg.busy = TRUE;
    if (ChooseBitmapInputFile(dialog, *s_bkg.info, BkgProgramString(kBkgFileDialogTitle).c_str())) {
        SetDlgItemTextA(dialog, kBkgNameText, s_bkg.info->Name());
        s_bkg.isDevice = FALSE;
        FetchBitmapImageInfo(*s_bkg.info);
        CheckBox(dialog, kBkgDisplayCheck, TRUE);
    }
    s_bkg.busy = FALSE;
}

// Works like OnBkgFiles, but shows the device's name, sets the device flag and fetches no image
// information.
void OnBkgDevices(HWND dialog)
{
    s_bkg.busy = TRUE;
    if (ChooseBitmapInputDevice(dialog, *s_bkg.info)) {
        SetDlgItemTextA(dialog, kBkgNameText, s_bkg.info->Device());
        s_bkg.isDevice = TRUE;
        CheckBox(dialog, kBkgDisplayCheck, TRUE);
    }
    s_bkg.busy = FALSE;
}

void WarnBkgName(HWND dialog, const char* name)
{
    ModalMessageBoxA(dialog, name, BkgProgramString(kBkgWarningCaption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Applies the image settings to one viewport; false when its image could
// not be taken or shown (the user was told).
bool ApplyBkgToViewport(HWND dialog, Viewport* vp, const char* name)
{
    MarkBackgroundDirty(vp);
    ViewportSetBkgAspect(vp, s_bkg.aspect);
    // Setting the lock on and off first puts the image back where the
    // view's zoom and pan place it before the chosen state applies.
    SetBkgLockZoomPan(vp, TRUE);
    SetBkgLockZoomPan(vp, FALSE);
    SetBkgLockZoomPan(vp, Checked(dialog, kBkgLockCheck));
    ViewportSetBkgAnimate(vp, Checked(dialog, kBkgAnimateCheck));
    ViewportSetBkgOutOfRange(vp, 0, 0);
    ViewportSetBkgOutOfRange(vp, 1, 0);
    ViewportSetBkgDeviceFlag(vp, s_bkg.isDevice);
    ViewportSetBkgUseEnvironment(vp, s_bkg.useEnvironment);
    ViewportSetBkgDeviceData(vp, static_cast<int>(s_bkg.info->GetPiDataSize()), s_bkg.info->GetPiData());
    bool ok = true;
    ViewportBkgSettings settings;
    GetViewportBkgSettings(vp, &settings);
    // The name is set only when it differs from the viewport's own, with a null name counting as
    // empty. Reapplying other settings therefore neither sets the same image again nor repeats a
    // warning about it.
    if (lstrcmpA(name, settings.fileName ? settings.fileName : "") != 0 && !ViewportSetBkgFileName(vp, name)) {
        WarnBkgName(dialog, name);
        ok = false;
    }
    // Tried even when the name was refused, so the remaining settings and the redraw still happen.
    if (!ViewportSetBkgDisplay(vp, Checked(dialog, kBkgDisplayCheck))) {
        WarnBkgName(dialog, name);
        ok = false;
    }
    InvalidateViewport(vp, 0);
    return ok;
}

void ApplyBkgColours()
{
    const TimeValue t = CmdGetTime();
    Point3 background = BkgSwatchColour(s_bkg.backgroundSwatch);
    SetEnvironmentBackground(t, background);
    if (s_bkgBackgroundController)
        s_bkgBackgroundController->SetValue(t, &background, 0, CTRL_ABSOLUTE);
    // The viewports' colour is sent the first time and after that only on a change. The exact
    // comparison works because both colours come from swatch bytes divided by 255.
    if (!s_bkgColourGiven || !(background == s_bkgLastColour)) {
        SetViewportBackgroundColor(BkgColourRef(background));
        s_bkgLastColour = background;
        s_bkgColourGiven = true;
    }
    Point3 ambient = BkgSwatchColour(s_bkg.ambientSwatch);
    if (s_bkgAmbientController)
        s_bkgAmbientController->SetValue(t, &ambient, 0, CTRL_ABSOLUTE);
}

// Shared by Apply and OK. The colours are applied even when an image was refused, because they
// belong to the scene and not to a viewport.
bool ApplyBkg(HWND dialog)
{
    char name[kBkgNameMax + 1] = "";
    GetDlgItemTextA(dialog, kBkgNameText, name, sizeof name);
    bool ok = true;
    for (int i = 0; i < kViewportSlotCount; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        // The call stands left of && on purpose: the other way round, one failed viewport would
        // keep the later ones from being applied.
        if (vp && (s_bkgApplyToAll || vp == s_bkg.edited))
            ok = ApplyBkgToViewport(dialog, vp, name) && ok;
    }
    ApplyBkgColours();
    RedrawViews(CmdGetTime(), kRedrawAllViews);
    return ok;
}

void OnBkgViewportChosen(HWND dialog)
{
    const LRESULT index = SendDlgItemMessageA(dialog, kBkgViewportCombo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected.
    if (index < 0)
        return;
    // Takes effect at once, and Cancel does not switch back. Control changes not yet applied are
    // replaced by the new viewport's settings, while the swatches keep their colours.
    SetActiveViewportIndex(static_cast<int>(index));
    s_bkg.edited = GetActiveViewport();
    ReadEditedViewport(dialog);
    EnableBkgControls(dialog);
}

void OnBkgCommand(HWND dialog, int id, int code)
{
    // This covers OK and Cancel too, so the dialog cannot end while a chooser is still using
    // s_bkg.info.
    if (s_bkg.busy) {
        MessageBeep(MB_OK);
        return;
    }
    switch (id) {
    case kBkgFilesButton:
        OnBkgFiles(dialog);
        return;
    case kBkgDevicesButton:
        OnBkgDevices(dialog);
        return;
    case kBkgMatchViewport:
    case kBkgMatchBitmap:
    case kBkgMatchOutput:
        s_bkg.aspect = id - kBkgMatchViewport;
        EnableWindow(GetDlgItem(dialog, kBkgLockCheck), !s_bkg.useEnvironment && s_bkg.aspect != 0);
        return;
    case kBkgUseEnvironmentCheck:
        s_bkg.useEnvironment = Checked(dialog, kBkgUseEnvironmentCheck);
        EnableBkgControls(dialog);
        return;
    case kBkgAllViews:
    case kBkgActiveOnly:
        s_bkgApplyToAll = id == kBkgAllViews;
        return;
    case kBkgViewportCombo:
        if (code == CBN_SELCHANGE)
            OnBkgViewportChosen(dialog);
        return;
    // The result is ignored: the dialog stays open either way, and the user has already been told
    // of a failure.
    case kBkgApply:
        ApplyBkg(dialog);
        return;
    case IDOK:
        // A name that could not be taken keeps the dialog open, so the
        // user can choose again.
        if (ApplyBkg(dialog)) {
            ForgetBkgControllers();
            EndDialog(dialog, 1);
        }
        return;
    // Discards only what was not applied; changes made earlier with Apply stay.
    case IDCANCEL:
        ForgetBkgControllers();
        EndDialog(dialog, 0);
        return;
    default:
        return;
    }
}

// Runs on WM_DESTROY, after OK has read the colours from the swatches.
void ReleaseBkgSwatches()
{
    ReleaseIColorSwatch(s_bkg.backgroundSwatch);
    ReleaseIColorSwatch(s_bkg.ambientSwatch);
    s_bkg.backgroundSwatch = nullptr;
    s_bkg.ambientSwatch = nullptr;
}

} // namespace

int RunViewportBkgDialog(HWND owner, HINSTANCE instance)
{
    auto info = std::make_unique<BitmapInfo>();
    // Cleared before the info pointer is set, and again after the dialog so that no pointer to the
    // destroyed BitmapInfo remains. The all-views choice sits outside the struct and survives
    // both.
    s_bkg = BkgDialogState();
    s_bkg.info = info.get();
    const INT_PTR result = ModalDialogBoxA(instance, MAKEINTRESOURCEA(kBkgDialogId), owner, ViewportBkgDlgProc, 0);
    s_bkg = BkgDialogState();
    // Only OK ends the dialog with 1, so Cancel and a dialog that could not be created both answer
    // 0.
    if (result != 1)
        return 0;
    RedrawViews(CmdGetTime(), kRedrawAllViews);
    return 1;
}

INT_PTR CALLBACK ViewportBkgDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnBkgInit(dialog);
        return TRUE;
    case WM_COMMAND:
        OnBkgCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so they are masked
        // off: 0xF183 compares as 0xF180. Other system commands return FALSE and get their default
        // handling.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(kBkgHelpType, kBkgHelpTopic);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        ReleaseBkgSwatches();
        return FALSE;
    default:
        (void)lParam;
        return FALSE;
    }
}

void SetBkgApplyToAll(BOOL on)
{
    // Any nonzero value is stored as TRUE.
    s_bkgApplyToAll = on ? TRUE : FALSE;
}
