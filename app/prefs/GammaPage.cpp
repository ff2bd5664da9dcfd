// The gamma page and the start-up read of the gamma settings.  The display
// gamma is matched by eye: a half-on pattern beside the grey that gamma
// correction makes of half brightness look alike when the gamma is right.
#include <modal/CallbackBoundary.h>
#include <app/prefs/GammaPreferences.h>
#include <app/prefs/PrefsPages.h>

#include <services/TabbedDialog.h>

#include <render/RenderGlobals.h>
#include <zirod/MtlEditor.h>

#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/GPort.h>
#include <orvane/controls/Gamma.h>
#include <orvane/ids.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace gammapage {
namespace {

// These ids tie the code to the controls of the page's dialog template, so the two must change
// together.
enum GammaControl {
    kEnableCheck = 1123,
    kDisplayEdit = 1124,
    kDisplaySpinner = 1125,
    kPatternSwatch = 1126,
    kGreySwatch = 1127,
    kAdoptCheck = 1128,
    kInputEdit = 1132,
    kInputSpinner = 1133,
    kOutputEdit = 1134,
    kOutputSpinner = 1135,
};

constexpr char kGammaSection[] = "Gamma";
constexpr float kGammaSpinnerMin = 0.01f;
constexpr float kGammaSpinnerMax = 5.0f;
constexpr float kGammaSpinnerScale = 0.01f;
constexpr float kHalfBrightness = 0.5f;
// Rows of a half-on 8 x 8 pattern, top first, leftmost pixel in the top bit.
const WORD kHalfOnPattern[8] = {0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC};

// The page's working copy. Spinner edits stay here until ApplyPage hands them to the gamma
// manager.
struct GammaValues {
    float display = kDefaultGamma;
    float input = kDefaultGamma;
    float output = kDefaultGamma;
    BOOL enable = FALSE;
    int portState = 0;
};

// One copy serves the page. SetUp refills it from the manager each time the page is created.
GammaValues s_values;
// The window procedure the swatches had before SetUp replaced it. One slot serves both, so both
// controls must be of the same window class.
WNDPROC s_staticProc = nullptr;

void PaintPattern(HWND swatch, HDC dc)
{
    RECT client;
    GetClientRect(swatch, &client);
    // Rows of a one-bit bitmap are padded to 16 bits, so each WORD is one row with its eight
    // pixels in the low byte. 0x33 sets pixels 2, 3, 6 and 7 and 0xCC sets pixels 0, 1, 4 and 5,
    // so half of each row is on.
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, kHalfOnPattern);
    HBRUSH pattern = CreatePatternBrush(bits);
    // A brush made from a one-bit bitmap takes its colours from the DC: clear bits get the text
    // colour and set bits the background colour.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    RECT inside = client;
    // Leaves one pixel on each side for the black frame drawn below.
    InflateRect(&inside, -1, -1);
    FillRect(dc, &inside, pattern);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Both objects are made anew at each paint, so they must go here or handles would pile up. The
    // stock brush is not deleted.
    DeleteObject(pattern);
    DeleteObject(bits);
}

// Fills with the grey for the page's pending display gamma, not the manager's, so the swatch
// follows the spinner before anything is applied.
void PaintGrey(HWND swatch, HDC dc)
{
    RECT client;
    GetClientRect(swatch, &client);
    // The grey is already corrected, so the manager is switched off while it is drawn. Its former
    // state must come back on every way out, or painting would change the user's setting.
    const BOOL enabled = gammaMgr.IsEnabled();
    gammaMgr.Enable(FALSE);
    const BYTE grey = gammaCorrect(kHalfBrightness, s_values.display);
    GPort* port = GetGPort();
    port->PrepDC(dc);
    port->FillRectColor(dc, client, RGB(grey, grey, grey));
    gammaMgr.Enable(enabled);
}

void PaintSwatch(HWND swatch, HDC dc)
{
    if (GetDlgCtrlID(swatch) == kPatternSwatch)
        PaintPattern(swatch, dc);
    else
        PaintGrey(swatch, dc);
}

// Takes over the painting of the two static controls and passes other messages to the procedure
// they had before.
LRESULT CALLBACK SwatchProc(HWND swatch, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Both painters cover the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(swatch, &paint);
        PaintSwatch(swatch, dc);
        EndPaint(swatch, &paint);
        return 0;
    }
    // Here the caller supplies the DC in wParam, so there is no BeginPaint and EndPaint pair.
    case WM_PRINTCLIENT:
        PaintSwatch(swatch, reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return CallWindowProcA(s_staticProc, swatch, msg, wParam, lParam);
    }
}

// The gamma fields follow the enable box. The adopt box and the swatches are left as they are.
void EnableGammaControls(HWND page)
{
    const BOOL on = IsChecked(page, kEnableCheck);
    for (int id : {kDisplaySpinner, kInputSpinner, kOutputSpinner}) {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
        if (spinner)
            spinner->Enable(on);
        ReleaseISpinner(spinner);
    }
    for (int id : {kDisplayEdit, kInputEdit, kOutputEdit})
        EnableWindow(GetDlgItem(page, id), on);
}

void SetUp(HWND page)
{
    ReleaseISpinner(SetupFloatSpinner(page, kDisplaySpinner, kDisplayEdit, kGammaSpinnerMin, kGammaSpinnerMax,
                                      gammaMgr.GetDisplayGamma(), kGammaSpinnerScale));
    ReleaseISpinner(SetupFloatSpinner(page, kInputSpinner, kInputEdit, kGammaSpinnerMin, kGammaSpinnerMax,
                                      gammaMgr.GetFileInGamma(), kGammaSpinnerScale));
    ReleaseISpinner(SetupFloatSpinner(page, kOutputSpinner, kOutputEdit, kGammaSpinnerMin, kGammaSpinnerMax,
                                      gammaMgr.GetFileOutGamma(), kGammaSpinnerScale));
    for (int id : {kPatternSwatch, kGreySwatch}) {
        HWND swatch = GetDlgItem(page, id);
        WNDPROC old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(swatch, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<SwatchProc>)));
        // If the swatch already has our procedure, keeping it as the old one would make SwatchProc
        // call itself without end.
        if (old != GuardedWindowProc<SwatchProc>)
            s_staticProc = old;
    }
    CheckBox(page, kEnableCheck, gammaMgr.IsEnabled());
    CheckBox(page, kAdoptCheck, GetAdoptFileGamma());
    EnableGammaControls(page);
    // Taken from the manager rather than read back from the spinners, so values nobody touched
    // compare equal in ApplyPage's exact float tests.
    s_values.display = gammaMgr.GetDisplayGamma();
    s_values.input = gammaMgr.GetFileInGamma();
    s_values.output = gammaMgr.GetFileOutGamma();
    s_values.enable = gammaMgr.IsEnabled();
    s_values.portState = GetGPort()->GetState();
    InvalidateRect(GetDlgItem(page, kGreySwatch), nullptr, FALSE);
}

// Keeps s_values in step with the spinners as they move. Only the display gamma changes the grey
// swatch, so only it asks for a repaint.
void OnSpinner(HWND page, int id)
{
    if (id == kDisplaySpinner) {
        s_values.display = SpinnerFloat(page, kDisplaySpinner);
        InvalidateRect(GetDlgItem(page, kGreySwatch), nullptr, FALSE);
    } else if (id == kInputSpinner) {
        s_values.input = SpinnerFloat(page, kInputSpinner);
    } else if (id == kOutputSpinner) {
        s_values.output = SpinnerFloat(page, kOutputSpinner);
    }
}

} // namespace

// Needs s_values as SetUp and OnSpinner left them; only the check boxes are read from the page
// here.
void ApplyPage(HWND page)
{
    s_values.enable = IsChecked(page, kEnableCheck);
    const BOOL adopt = IsChecked(page, kAdoptCheck);
    // Both sides are reduced to true or false first, since a BOOL may hold any nonzero value for
    // true.
    const bool enableChanged = (s_values.enable != FALSE) != (gammaMgr.IsEnabled() != FALSE);
    // The comparisons must come before the setters below, which would make both sides equal.
    // Switching correction on or off counts as a change even when the gammas stay the same.
    const bool displayChanged = enableChanged || s_values.display != gammaMgr.GetDisplayGamma();
    const bool fileChanged = enableChanged || s_values.input != gammaMgr.GetFileInGamma();
    gammaMgr.Enable(s_values.enable);
    gammaMgr.SetDisplayGamma(s_values.display);
    gammaMgr.SetFileInGamma(s_values.input);
    gammaMgr.SetFileOutGamma(s_values.output);
    SetAdoptFileGamma(adopt);
    ConfigManager* config = getCfgMgr();
    {
        // The braces end this batch before the redraws below start.
        ConfigBatch batch(*config);
        config->setSection(kGammaSection);
        config->putInt("Enable", s_values.enable);
        config->putInt("LoadEnableState", adopt);
        // The gammas are read back from the manager, so the ini gets the values it holds and not
        // the page's copy.
        config->putFloat("DisplayGamma", gammaMgr.GetDisplayGamma());
        config->putFloat("InputGamma", gammaMgr.GetFileInGamma());
        config->putFloat("OutputGamma", gammaMgr.GetFileOutGamma());
    }
    // A change of the enable box sets both flags and takes this branch. The other branch is
    // reached only when the input gamma changed while enable and display gamma stayed. A new
    // output gamma alone is stored without telling anyone.
    if (displayChanged) {
        if (MtlEditor* editor = GetTheMtlEditor())
            editor->MtlEditorRebuildSample();
        if (TheManager)
            TheManager->DisplayGammaChanged();
        RefreshAllColorSwatches();
    } else if (fileChanged) {
        BroadcastNotification(NOTIFY_BITMAP_CHANGED);
    }
    GetGPort()->RestoreState(s_values.portState);
}

namespace {

INT_PTR OtherMessage(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == CC_SPINNER_CHANGE) {
        OnSpinner(page, LOWORD(wParam));
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == kEnableCheck) {
        EnableGammaControls(page);
        return TRUE;
    }
    return FALSE;
}

// There is no show or read-back step: SetUp fills the controls, OnSpinner tracks the gammas and
// ApplyPage reads the check boxes itself.
const PageSteps kSteps = {SetUp, nullptr, nullptr, ApplyPage, OtherMessage};

} // namespace

} // namespace gammapage

INT_PTR CALLBACK GammaPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(gammapage::kSteps, page, msg, wParam, lParam);
}

} // namespace prefs

// The page must have been set up before this call, because the gammas come from s_values and not
// from the controls.
void ApplyGammaPage(HWND page)
{
    prefs::gammapage::ApplyPage(page);
}

void ReadGammaPreferences()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(prefs::gammapage::kGammaSection);
    // One variable serves the three reads. Each setter runs only after its own read succeeded, so
    // a missing key never passes on the value before it.
    float gamma = 0.0f;
    if (config->getFloat("DisplayGamma", &gamma))
        gammaMgr.SetDisplayGamma(gamma);
    if (config->getFloat("InputGamma", &gamma))
        gammaMgr.SetFileInGamma(gamma);
    if (config->getFloat("OutputGamma", &gamma))
        gammaMgr.SetFileOutGamma(gamma);
    int value = 0;
    if (config->getInt("Enable", &value))
        gammaMgr.Enable(value);
    // This key holds the state of the adopt box, as ApplyPage writes it.
    if (config->getInt("LoadEnableState", &value))
        SetAdoptFileGamma(value);
}
