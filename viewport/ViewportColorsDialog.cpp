/*
 * Edits one ambient colour through six spinners and a swatch, held in the file-level s_ambient
 * from WM_INITDIALOG to WM_DESTROY. Opening fills them from the first layout viewport. A change to
 * one group of controls is then converted to bytes and written to the others. The red, green and
 * blue spinners are what counts at the end: ApplyAmbient reads only them and passes the colour to
 * the scene's lights, after which RunViewportColorsDialog redraws the viewports.
 */
#include <viewport/ViewportColorsDialog.h>

#include <viewport/intern/ViewPanelIntern.h>

#include <scene/LightRefs.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

namespace {

constexpr int kViewportColorsDialogId = 267;
constexpr int kAmbientSwatch = 1039;
constexpr int kByteMax = 255;
// One 255th, which turns a spinner's byte back into a fraction.
constexpr float kByteFraction = 0.003921569f;

// The spinners in their order: red, green, blue, then hue, saturation and
// value.
enum AmbientSpinner { kRed, kGreen, kBlue, kHue, kSaturation, kValue, kAmbientSpinnerCount };
// Both tables are indexed by AmbientSpinner and must keep its order; spinner 1018, for example,
// belongs to edit field 1017.
constexpr int kAmbientSpinnerIds[kAmbientSpinnerCount] = {1018, 1022, 1024, 1077, 1075, 1073};
constexpr int kAmbientEditIds[kAmbientSpinnerCount] = {1017, 1021, 1023, 1078, 1076, 1074};

// The open dialog's controls; one dialog at a time.
struct AmbientControls {
    ISpinnerControl* spinners[kAmbientSpinnerCount] = {};
    IColorSwatch* swatch = nullptr;
};
AmbientControls s_ambient;

// Truncates instead of rounding, then clamps: 0.5 gives 127.5 and so 127, 1.5 gives 382 and is
// held at 255, and negative fractions end at 0.
int AmbientByte(float fraction)
{
    const int value = static_cast<int>(fraction * kByteMax);
    return value < 0 ? 0 : (value > kByteMax ? kByteMax : value);
}

// A spinner that could not be obtained reads as 0, so the colour is still defined.
int AmbientSpinnerValue(int which)
{
    return s_ambient.spinners[which] ? s_ambient.spinners[which]->GetIVal() : 0;
}

void SetAmbientSpinner(int which, int value)
{
    if (s_ambient.spinners[which])
        s_ambient.spinners[which]->SetValue(value, FALSE);
}

COLORREF AmbientSpinnerColour()
{
    return RGB(AmbientSpinnerValue(kRed), AmbientSpinnerValue(kGreen), AmbientSpinnerValue(kBlue));
}

void SetAmbientHSVFromRGB(COLORREF colour)
{
    int h = 0, s = 0, v = 0;
    RGBtoHSV(colour, &h, &s, &v);
    SetAmbientSpinner(kHue, h);
    SetAmbientSpinner(kSaturation, s);
    SetAmbientSpinner(kValue, v);
}

void SetAmbientRGB(COLORREF colour)
{
    SetAmbientSpinner(kRed, GetRValue(colour));
    SetAmbientSpinner(kGreen, GetGValue(colour));
    SetAmbientSpinner(kBlue, GetBValue(colour));
}

// The pointer is stored even when null; the helpers above test for that. The limits of 0 to 255
// matter because RGB() keeps only the low byte of each part.
void SetupColorSpinner(HWND dialog, int which, int value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kAmbientSpinnerIds[which]));
    s_ambient.spinners[which] = spinner;
    if (!spinner)
        return;
    spinner->SetLimits(0, kByteMax, FALSE);
    spinner->SetValue(value, FALSE);
    spinner->SetScale(1.0f);
    spinner->LinkToEdit(GetDlgItem(dialog, kAmbientEditIds[which]), EDITTYPE_INT);
}

void OnAmbientInit(HWND dialog)
{
    CenterWindow(dialog, GetParent(dialog));
    float colour[3] = {0.0f, 0.0f, 0.0f};
    // Without a first viewport the dialog opens on black.
    if (Viewport* first = GetLayoutViewport(0)) {
        for (int i = 0; i < 3; ++i)
            colour[i] = first->ambientLight[i];
    }
    for (int i = kRed; i <= kBlue; ++i)
        SetupColorSpinner(dialog, i, AmbientByte(colour[i]));
    const COLORREF bytes = RGB(AmbientByte(colour[0]), AmbientByte(colour[1]), AmbientByte(colour[2]));
    s_ambient.swatch = GetIColorSwatch(GetDlgItem(dialog, kAmbientSwatch), bytes, "");
    const Point3 hsv = RGBToHSVFractions(colour[0], colour[1], colour[2]);
    SetupColorSpinner(dialog, kHue, AmbientByte(hsv.x));
    SetupColorSpinner(dialog, kSaturation, AmbientByte(hsv.y));
    SetupColorSpinner(dialog, kValue, AmbientByte(hsv.z));
}

// Updates only the other group and the swatch, never the group that was moved. Converting back
// would disturb the user's entry: at value 0 each hue gives black, from which the hue cannot be
// recovered.
void OnAmbientSpinnerChange(int id)
{
    const bool hsv =
        id == kAmbientSpinnerIds[kHue] || id == kAmbientSpinnerIds[kSaturation] || id == kAmbientSpinnerIds[kValue];
    if (hsv) {
        const COLORREF colour = static_cast<COLORREF>(
            HSVtoRGB(AmbientSpinnerValue(kHue), AmbientSpinnerValue(kSaturation), AmbientSpinnerValue(kValue)));
        SetAmbientRGB(colour);
        if (s_ambient.swatch)
            s_ambient.swatch->SetColor(colour);
        return;
    }
    const COLORREF colour = AmbientSpinnerColour();
    if (s_ambient.swatch)
        s_ambient.swatch->SetColor(colour);
    SetAmbientHSVFromRGB(colour);
}

// The swatch is the source here, so both spinner groups are rewritten from its colour.
void OnAmbientSwatchPicked()
{
    if (!s_ambient.swatch)
        return;
    const COLORREF colour = s_ambient.swatch->GetColor();
    SetAmbientRGB(colour);
    SetAmbientHSVFromRGB(colour);
}

void ApplyAmbient(HWND dialog)
{
    // Whole bytes become fractions again: 255 gives 1.0 and 51 gives 0.2.
    const Point3 colour(AmbientSpinnerValue(kRed) * kByteFraction, AmbientSpinnerValue(kGreen) * kByteFraction,
                        AmbientSpinnerValue(kBlue) * kByteFraction);
    // Without scene lights the colour is dropped, but the dialog still closes as confirmed.
    if (LightRefs* lights = GetSceneLightRefs())
        lights->SetViewportsAmbient(colour);
    EndDialog(dialog, 1);
}

// Called on WM_DESTROY, which follows EndDialog, so ApplyAmbient can still read the spinners.
// Clearing the pointers makes later helper calls do nothing or read 0.
void ReleaseAmbientControls()
{
    for (ISpinnerControl*& spinner : s_ambient.spinners) {
        ReleaseISpinner(spinner);
        spinner = nullptr;
    }
    ReleaseIColorSwatch(s_ambient.swatch);
    s_ambient.swatch = nullptr;
}

} // namespace

// The conversion works on bytes, so results come in steps of 1/255 and inputs outside 0 to 1 are
// clamped first by AmbientByte.
Point3 RGBToHSVFractions(float red, float green, float blue)
{
    int h = 0, s = 0, v = 0;
    RGBtoHSV(RGB(AmbientByte(red), AmbientByte(green), AmbientByte(blue)), &h, &s, &v);
    return Point3(h * kByteFraction, s * kByteFraction, v * kByteFraction);
}

INT_PTR RunViewportColorsDialog(HWND owner, HINSTANCE instance)
{
    const INT_PTR result =
        ModalDialogBoxA(instance, MAKEINTRESOURCEA(kViewportColorsDialogId), owner, ViewportColorsDlgProc, 0);
    // ApplyAmbient ends the dialog with 1 and Cancel with 0; a negative result is passed on
    // without a redraw. Empty layout slots are skipped.
    if (result > 0) {
        for (int i = 0; i < kViewportSlotCount; ++i) {
            if (Viewport* vp = GetLayoutViewport(i))
                InvalidateViewport(vp, 0);
        }
        RedrawViews(CmdGetTime(), kRedrawAllViews);
    }
    return result;
}

INT_PTR CALLBACK ViewportColorsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnAmbientInit(dialog);
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnAmbientSpinnerChange(LOWORD(wParam));
        return TRUE;
    case CC_COLOR_CHANGE:
        // A colour change whose high word is 0 is accepted but leaves the spinners as they are.
        if (LOWORD(wParam) == kAmbientSwatch && HIWORD(wParam))
            OnAmbientSwatchPicked();
        return TRUE;
    // Closing the window confirms the colour just as OK does; only Cancel discards it.
    case WM_CLOSE:
        ApplyAmbient(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            ApplyAmbient(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        ReleaseAmbientControls();
        return FALSE;
    default:
        return FALSE;
    }
}
