// The current picker class, the hue / saturation / value conversion and the
// core's own picker: a dialog with red, green, blue, hue, saturation and
// value spinners over a swatch, used modeless by CreateColorPicker and
// modal (through the modal-question seam) by HSVDlg_Do.
#include <modal/CallbackBoundary.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ClassDesc.h>

#include "../intern/Builtins.h"

#include "intern/ControlWindow.h"
#include "resource.h"

#include <modal/ModalQuestion.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

// Hue is kept in a byte, so one step is about 1.41 degrees: step 85 is 120 degrees, and step 255
// is 360, the same red as step 0.
const double kDegreesPerHueStep = 360.0 / 255.0;
const int kByteMax = 255;

// The picker class in force, owned here through SetCurColPick; null means the core's own dialog is
// used.
ColPick* s_curColPick = nullptr;
// Where a picker opens when its caller gives no position. Each core picker stores its last
// position here as its window is destroyed.
IPoint2 s_initPos(0, 0);

int ClampByte(int v)
{
    return std::max(0, std::min(kByteMax, v));
}

struct SpinnerIds {
    int edit;
    int spin;
};
const SpinnerIds kRgbIds[3] = {
    {IDC_CP_RED_EDIT, IDC_CP_RED_SPIN}, {IDC_CP_GREEN_EDIT, IDC_CP_GREEN_SPIN}, {IDC_CP_BLUE_EDIT, IDC_CP_BLUE_SPIN}};
const SpinnerIds kHsvIds[3] = {
    {IDC_CP_HUE_EDIT, IDC_CP_HUE_SPIN}, {IDC_CP_SAT_EDIT, IDC_CP_SAT_SPIN}, {IDC_CP_VAL_EDIT, IDC_CP_VAL_SPIN}};

// What an object-colour picker's "Add Color" button sends its parent, the
// colour in wParam.
const UINT kAddColorMessage = 3345;

// One open picker dialog (modeless or modal).
class DefaultPicker final : public ColorPicker {
  public:
    DefaultPicker(DWORD colour, HSVCallback* callback, const char* title, bool modal)
        : m_colour(colour), m_original(colour), m_callback(callback), m_title(title ? title : ""), m_modal(modal)
    {
    }

    void ModifyColor(DWORD colour) override
    {
        // The mask drops the top byte, which is not part of a red, green, blue value. This method
        // does not call the callback itself.
        m_colour = colour & 0xFFFFFF;
        ShowColor(0);
    }
    void SetNewColor(DWORD colour, const char* title) override
    {
        // The new colour also becomes the one that Cancel goes back to.
        m_original = colour;
        if (title) {
            m_title = title;
            SetWindowTextA(m_hwnd, title);
        }
        ModifyColor(colour);
    }
    DWORD GetColor() override { return m_colour; }
    IPoint2 GetPosition() override
    {
        RECT rc = {};
        GetWindowRect(m_hwnd, &rc);
        return IPoint2(rc.left, rc.top);
    }
    void Destroy() override
    {
        // While a window exists, destroying it is enough, as a modeless picker is deleted in
        // WM_NCDESTROY. Without one, after a modal run or a failed creation, the object must be
        // deleted here.
        if (IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
        else
            delete this;
    }
    void InstallNewCB(DWORD colour, HSVCallback* callback, const char* title) override
    {
        // The callback is replaced before the colour, so later changes go to the new one; the old
        // one gets no closing call.
        m_callback = callback;
        SetNewColor(colour, title);
    }
    HWND GetHwnd() override { return m_hwnd; }

    static INT_PTR CALLBACK DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    // Private, so that outside code ends a picker through Destroy and cannot delete it under a
    // live window.
    ~DefaultPicker() = default;
    void OnInit(HWND hwnd, IPoint2* pos);
    // Shows m_colour everywhere but in the spinner family that changed it
    // (1 RGB, 2 HSV, 0 none).
    void ShowColor(int changed);
    void OnSpinner(int id, bool dragging);
    bool OnCommand(int id);
    void Finish(bool accept);

    HWND m_hwnd = nullptr;
    DWORD m_colour;
    // The colour that Finish reports again when the user cancels.
    DWORD m_original;
    HSVCallback* m_callback;
    std::string m_title;
    // Decides who frees the object: DlgProc for a modeless picker, RunCorePicker for a modal one.
    bool m_modal;
    // Set while ShowColor fills the controls, so that a nested call returns at once.
    bool m_showing = false;

  public:
    // Points to the caller's variable and is read only while the dialog is being set up.
    IPoint2* m_startPos = nullptr;
    // An object-colour picker shows "Add Color", which hands the colour to
    // the parent window.
    bool m_objectColor = false;
    HWND m_parent = nullptr;
};

ISpinnerControl* SpinnerOf(HWND dlg, int id)
{
    return GetISpinner(GetDlgItem(dlg, id));
}

void DefaultPicker::OnInit(HWND hwnd, IPoint2* pos)
{
    // Stored first, since ShowColor does nothing while m_hwnd is null.
    m_hwnd = hwnd;
    SetWindowTextA(hwnd, m_title.c_str());
    for (int i = 0; i < 3; ++i) {
        SetupIntSpinner(hwnd, kRgbIds[i].spin, kRgbIds[i].edit, 0, kByteMax, 0);
        SetupIntSpinner(hwnd, kHsvIds[i].spin, kHsvIds[i].edit, 0, kByteMax, 0);
    }
    ShowWindow(GetDlgItem(hwnd, IDC_CP_ADD_COLOR), m_objectColor ? SW_SHOW : SW_HIDE);
    IPoint2 at = pos ? *pos : s_initPos;
    // SWP_NOSIZE makes the two zero sizes ignored, so the dialog keeps the size of its template.
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowColor(0);
}

void DefaultPicker::ShowColor(int changed)
{
    if (!m_hwnd || m_showing)
        return;
    m_showing = true;
    int rgb[3] = {GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)};
    int hsv[3] = {0, 0, 0};
    RGBtoHSV(m_colour, &hsv[0], &hsv[1], &hsv[2]);
    for (int i = 0; i < 3; ++i) {
        // The family the user edits is left alone because its numbers may not survive the
        // conversion. Hue 100, saturation 0, value 80 gives RGB(80, 80, 80), which converts back
        // to hue 0; writing that would wipe out the hue just entered.
        ISpinnerControl* rgbSpin = changed != 1 ? SpinnerOf(m_hwnd, kRgbIds[i].spin) : nullptr;
        ISpinnerControl* hsvSpin = changed != 2 ? SpinnerOf(m_hwnd, kHsvIds[i].spin) : nullptr;
        if (rgbSpin)
            rgbSpin->SetValue(rgb[i], FALSE);
        if (hsvSpin)
            hsvSpin->SetValue(hsv[i], FALSE);
    }
    if (IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(m_hwnd, IDC_CP_SWATCH)))
        swatch->SetColor(m_colour, FALSE);
    m_showing = false;
}

void DefaultPicker::OnSpinner(int id, bool dragging)
{
    int values[3] = {0, 0, 0};
    bool rgb = id == IDC_CP_RED_SPIN || id == IDC_CP_GREEN_SPIN || id == IDC_CP_BLUE_SPIN;
    const SpinnerIds* ids = rgb ? kRgbIds : kHsvIds;
    // The message names one spinner, but a colour needs all three of its family, so they are read
    // together. A spinner that cannot be found counts as 0.
    for (int i = 0; i < 3; ++i) {
        ISpinnerControl* spin = SpinnerOf(m_hwnd, ids[i].spin);
        values[i] = spin ? ClampByte(spin->GetIVal()) : 0;
    }
    m_colour = rgb ? RGB(values[0], values[1], values[2]) : HSVtoRGB(values[0], values[1], values[2]);
    ShowColor(rgb ? 1 : 2);
    // The second argument is FALSE while the user is still dragging and TRUE once the value is
    // settled.
    if (m_callback)
        m_callback->ColorChanged(m_colour, dragging ? FALSE : TRUE);
}

void DefaultPicker::Finish(bool accept)
{
    if (m_callback) {
        if (accept) {
            m_callback->OnOK();
        } else {
            // Cancelling first reports the original colour as a settled change, so a caller that
            // followed the edits live is put back before it hears OnCancel.
            m_colour = m_original;
            m_callback->ColorChanged(m_colour, TRUE);
            m_callback->OnCancel();
        }
    }
    // The callback has been told by now, because for a modeless picker DestroyWindow leads to
    // WM_NCDESTROY, which deletes this object. No member may be used after this point, and
    // OnCommand and DlgProc keep to that.
    if (m_modal)
        EndDialog(m_hwnd, accept ? IDOK : IDCANCEL);
    else
        DestroyWindow(m_hwnd);
}

bool DefaultPicker::OnCommand(int id)
{
    if (id == IDC_CP_ADD_COLOR) {
        // The dialog stays open after handing over the colour, so several can be added in turn.
        if (m_objectColor && m_parent)
            SendMessageA(m_parent, kAddColorMessage, m_colour, 0);
        return true;
    }
    if (id != IDOK && id != IDCANCEL)
        return false;
    Finish(id == IDOK);
    return true;
}

INT_PTR CALLBACK DefaultPicker::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DefaultPicker* self = reinterpret_cast<DefaultPicker*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<DefaultPicker*>(lParam);
        // Ties the object to the window, so that later messages find it.
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        self->OnInit(hwnd, self->m_startPos);
        return TRUE;
    }
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is attached yet.
    if (!self)
        return FALSE;
    switch (msg) {
    case CC_SPINNER_CHANGE:
        self->OnSpinner(LOWORD(wParam), HIWORD(wParam) != 0);
        return TRUE;
    case WM_COMMAND:
        return self->OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
    case WM_CLOSE:
        self->Finish(false);
        return TRUE;
    case WM_DESTROY: {
        // The window still has its rectangle here, so this is the place to read the position for
        // the next picker and for the callback.
        IPoint2 pos = self->GetPosition();
        SetCPInitPos(pos);
        if (self->m_callback)
            self->m_callback->BeingDestroyed(pos);
        return TRUE;
    }
    case WM_NCDESTROY:
        // The last message of the window. The pointer is cleared before the object goes, so
        // nothing can reach a deleted picker through it.
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        if (!self->m_modal)
            delete self;
        return FALSE;
    }
    return FALSE;
}

} // namespace

ColPick* GetCurColPick()
{
    return s_curColPick;
}

void SetCurColPick(ColPick* picker)
{
    ColPick* previous = s_curColPick;
    // Takes ownership of the new picker and releases the old one. The new pointer is in place
    // before DeleteThis runs, so a call back into GetCurColPick does not meet the dying object.
    // Setting the same picker again changes nothing, and null goes back to the core's dialog.
    s_curColPick = picker;
    if (previous && previous != picker)
        previous->DeleteThis();
}

namespace {

ColorPicker* OpenCorePicker(HWND parent, DWORD colour, IPoint2* pos, HSVCallback* callback, const char* title,
                            BOOL isObjectColor)
{
    InitCustomControls(CoreModule());
    DefaultPicker* picker = new DefaultPicker(colour & 0xFFFFFF, callback, title, false);
    picker->m_startPos = pos;
    picker->m_objectColor = isObjectColor != FALSE;
    picker->m_parent = parent;
    HWND hwnd = ModelessDialogA(CoreModule(), MAKEINTRESOURCEA(IDD_ORV_COLORPICKER), parent, DefaultPicker::DlgProc,
                                reinterpret_cast<LPARAM>(picker));
    if (!hwnd) {
        // No dialog came up, so Destroy takes its delete branch and the object is not leaked.
        picker->Destroy();
        return nullptr;
    }
    // The position belongs to the caller and may be gone once this function returns.
    picker->m_startPos = nullptr;
    ShowWindow(hwnd, SW_SHOW);
    return picker;
}

int RunCorePicker(HWND parent, DWORD* colour, IPoint2* pos, HSVCallback* callback, const char* title)
{
    InitCustomControls(CoreModule());
    // A modal picker outlives its window (DlgProc leaves it alone) so the
    // chosen colour can be read after the dialog ended.
    DefaultPicker* picker = new DefaultPicker(*colour & 0xFFFFFF, callback, title, true);
    picker->m_startPos = pos;
    INT_PTR result = ModalDialogBoxA(CoreModule(), MAKEINTRESOURCEA(IDD_ORV_COLORPICKER), parent,
                                     DefaultPicker::DlgProc, reinterpret_cast<LPARAM>(picker));
    bool accepted = result == IDOK;
    // The caller's colour is written on OK only; after Cancel or a failed dialog it keeps its old
    // value.
    if (accepted)
        *colour = picker->GetColor();
    picker->Destroy();
    return accepted ? TRUE : FALSE;
}

// The core's own picker as a picker class, so that the preferences can
// list it beside the plug-ins' and choose it back.
class CorePickerClass final : public ColPick {
  public:
    int ModalColorPicker(HWND parent, DWORD* colour, IPoint2* pos, HSVCallback* callback, const char* title) override
    {
        return colour ? RunCorePicker(parent, colour, pos, callback, title) : FALSE;
    }
    ColorPicker* CreateColorPicker(HWND parent, DWORD colour, IPoint2* pos, HSVCallback* callback, const char* title,
                                   BOOL isObjectColor) override
    {
        // Opens the dialog directly. Going through CreateColorPicker would lead back here without
        // end whenever this class is the current picker.
        return OpenCorePicker(parent, colour, pos, callback, title, isObjectColor);
    }
    const char* ClassName() override { return kCorePickerName; }
    Class_ID ClassID() override { return CORE_COLPICK_CLASS_ID; }
    void DeleteThis() override { delete this; }

    static constexpr const char* kCorePickerName = "Default Color Picker";
};

// Its descriptor: Create answers a ColPick, as every picker class's does.
class CorePickerDesc final : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // The result travels as void*, so it is converted to ColPick* first, the type the receiver
    // will cast it back to. The receiver owns the new object and frees it with DeleteThis.
    void* Create(BOOL) override { return static_cast<ColPick*>(new CorePickerClass); }
    const char* ClassName() override { return CorePickerClass::kCorePickerName; }
    SClass_ID SuperClassID() override { return COLPICK_CLASS_ID; }
    Class_ID ClassID() override { return CORE_COLPICK_CLASS_ID; }
    const char* Category() override { return ""; }
};

CorePickerDesc g_corePickerDesc;

} // namespace

namespace orvane {

void AppendColorPickerClasses(std::vector<ClassDesc*>& list)
{
    // The list gets the address of a static object, which must not be deleted.
    list.push_back(&g_corePickerDesc);
}

} // namespace orvane

ColorPicker* CreateColorPicker(HWND parent, DWORD colour, IPoint2* pos, HSVCallback* callback, const char* title,
                               BOOL isObjectColor)
{
    if (s_curColPick)
        return s_curColPick->CreateColorPicker(parent, colour, pos, callback, title, isObjectColor);
    return OpenCorePicker(parent, colour, pos, callback, title, isObjectColor);
}

int HSVDlg_Do(HWND parent, DWORD* colour, IPoint2* pos, HSVCallback* callback, const char* title)
{
    // Checked before the choice of picker, so a plug-in's class is not handed a null colour from
    // here.
    if (!colour)
        return FALSE;
    if (s_curColPick)
        return s_curColPick->ModalColorPicker(parent, colour, pos, callback, title);
    return RunCorePicker(parent, colour, pos, callback, title);
}

IPoint2 GetCPInitPos()
{
    return s_initPos;
}

void SetCPInitPos(IPoint2& pos)
{
    s_initPos = pos;
}

void RGBtoHSV(DWORD rgb, int* h, int* s, int* v)
{
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    int hi = std::max(r, std::max(g, b));
    int lo = std::min(r, std::min(g, b));
    int delta = hi - lo;
    double degrees = 0.0;
    if (delta > 0) {
        // The largest channel picks the third of the colour circle, and the difference of the
        // other two moves within it. Adding 6 before fmod keeps reds that lean to blue positive:
        // RGB(255, 0, 128) gives about 5.5, so 330 degrees and hue 234. A grey has no difference
        // to divide by and keeps hue 0.
        if (hi == r)
            degrees = 60.0 * std::fmod((g - b) / static_cast<double>(delta) + 6.0, 6.0);
        else if (hi == g)
            degrees = 60.0 * ((b - r) / static_cast<double>(delta) + 2.0);
        else
            degrees = 60.0 * ((r - g) / static_cast<double>(delta) + 4.0);
    }
    int hue = static_cast<int>(std::lround(degrees / kDegreesPerHueStep));
    if (h)
        *h = hue > kByteMax ? 0 : hue;
    // RGB(200, 100, 100) has a difference of 100 against a maximum of 200, so 127.5, rounded to
    // 128. Black is answered as 0 to avoid dividing by zero. Any of the three result pointers may
    // be null.
    if (s)
        *s = hi == 0 ? 0 : static_cast<int>(std::lround(kByteMax * delta / static_cast<double>(hi)));
    if (v)
        *v = hi;
}

DWORD HSVtoRGB(int h, int s, int v)
{
    h = ClampByte(h);
    s = ClampByte(s);
    v = ClampByte(v);
    // Without saturation the hue has no effect, and the result is a plain grey.
    if (s == 0)
        return RGB(v, v, v);
    // The remainder turns step 255, a full circle, back to the start, so it gives the same red as
    // step 0.
    double degrees = std::fmod(h * kDegreesPerHueStep, 360.0);
    double sector = degrees / 60.0;
    int i = static_cast<int>(sector);
    double f = sector - i;
    double sat = s / static_cast<double>(kByteMax);
    // p is the lowest channel, q one that falls across the sector and t one that rises. Hue 0,
    // saturation 128, value 200 gives p and t of 100 and q of 200, so case 0 returns RGB(200, 100,
    // 100), the colour RGBtoHSV makes those numbers from.
    int p = static_cast<int>(std::lround(v * (1.0 - sat)));
    int q = static_cast<int>(std::lround(v * (1.0 - sat * f)));
    int t = static_cast<int>(std::lround(v * (1.0 - sat * (1.0 - f))));
    switch (i) {
    case 0:
        return RGB(v, t, p);
    case 1:
        return RGB(q, v, p);
    case 2:
        return RGB(p, v, t);
    case 3:
        return RGB(p, q, v);
    case 4:
        return RGB(t, p, v);
    default:
        return RGB(v, p, q);
    }
}
