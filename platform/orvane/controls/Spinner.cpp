/*
 * Implements a pair of up and down arrows that step or drag a number, which a linked edit field
 * can show and change. Mouse input, typed text and calls from the program all end in Change, which
 * rounds, limits, stores and shows the value and then, if asked, tells the parent. A press runs
 * from OnButtonDown through OnMouseMove to OnButtonUp or Cancel, with m_tracking marking that it
 * is still open. Linking an edit sets the text format and resets whether values are whole, so it
 * belongs before the limits, as in the two Setup functions.
 */
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/TimeUnits.h>

#include "intern/ControlWindow.h"
#include "intern/EditLink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace orvane_controls;

namespace {

// Pixels the mouse must travel before a press becomes a drag.
const int kDragThreshold = 2;
// Auto-scale: one pixel moves the value by this share of its size.
const float kAutoScaleShare = 0.01f;
const float kLimitless = 3.0e37f;

// Trailing blanks are accepted but nothing else: "12 " gives 12, while "12.5" stops at the point
// and fails. The value may be written even on failure, so only the result tells whether to use it.
bool ParseInt(const char* text, float& value)
{
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text)
        return false;
    while (*end == ' ')
        ++end;
    value = static_cast<float>(v);
    return *end == '\0';
}

bool ParseFloat(const char* text, float& value)
{
    char* end = nullptr;
    double v = strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ')
        ++end;
    // A number too large for a double, such as 1e400, comes back as infinity and is refused here,
    // as are "inf" and "nan".
    if (*end != '\0' || !std::isfinite(v))
        return false;
    value = static_cast<float>(v);
    return true;
}

class Spinner final : public ISpinnerControl, public EditCommitSink {
  public:
    explicit Spinner(HWND hwnd) : m_hwnd(hwnd) {}
    ~Spinner()
    {
        if (m_edit)
            DetachEditSink(m_edit, this);
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override
    {
        EnableWindow(m_hwnd, onOff);
        // The edit is a separate window and may already be destroyed while the spinner remains.
        if (IsWindow(m_edit))
            EnableWindow(m_edit, onOff);
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }

    float GetFVal() override { return m_value; }
    int GetIVal() override { return static_cast<int>(std::lround(m_value)); }
    void SetAutoScale(BOOL on) override { m_autoScale = on != FALSE; }
    void SetScale(float scale) override { m_scale = std::fabs(scale); }
    void SetValue(float value, int notify) override { Change(value, notify != 0, false); }
    void SetValue(int value, int notify) override { Change(static_cast<float>(value), notify != 0, false); }
    void SetLimits(int min, int max, int limitCurrent) override
    {
        // Whole limits make the spinner whole-numbered; the float overload leaves this setting as
        // it is.
        m_isInt = true;
        SetRange(static_cast<float>(min), static_cast<float>(max), limitCurrent != 0);
    }
    void SetLimits(float min, float max, int limitCurrent) override { SetRange(min, max, limitCurrent != 0); }
    void LinkToEdit(HWND hEdit, int editType) override;
    void SetIndeterminate(BOOL on) override
    {
        // The number is kept while the field is blank, and the next Change ends the state.
        m_indeterminate = on != FALSE;
        ShowValue();
    }
    BOOL IsIndeterminate() override { return m_indeterminate; }

    void OnEditCommit(HWND hEdit) override;

  private:
    void SetRange(float min, float max, bool limitCurrent);
    float Clamp(float v) const;
    float Step() const;
    void Change(float value, bool notify, bool dragging);
    void ShowValue();
    void Notify(UINT msg, int high) { NotifyParent(m_hwnd, msg, MAKEWPARAM(ControlId(m_hwnd), high), (LPARAM)m_hwnd); }
    void Cancel();
    void OnButtonDown(int y);
    void OnMouseMove(int y);
    void OnButtonUp();
    void OnPaint();

    HWND m_hwnd;
    HWND m_edit = nullptr;
    int m_editType = EDITTYPE_FLOAT;
    bool m_isInt = false;
    float m_value = 0.0f;
    float m_min = -kLimitless;
    float m_max = kLimitless;
    float m_scale = 1.0f;
    bool m_autoScale = false;
    bool m_indeterminate = false;
    // Press state: which half (+1 up, -1 down), start point and value.
    bool m_tracking = false;
    bool m_dragged = false;
    int m_half = 0;
    int m_startY = 0;
    float m_startValue = 0.0f;
};

// Reversed limits are swapped. Without limitCurrent, a value outside the new range stays until the
// next Change.
void Spinner::SetRange(float min, float max, bool limitCurrent)
{
    if (min > max)
        std::swap(min, max);
    m_min = min;
    m_max = max;
    if (limitCurrent)
        Change(m_value, false, false);
}

float Spinner::Clamp(float v) const
{
    if (m_editType == EDITTYPE_POS_UNIVERSE && v < 0.0f)
        v = 0.0f;
    if (v < m_min)
        return m_min;
    if (v > m_max)
        return m_max;
    return v;
}

// With auto-scale, a value of 500 and a scale of 0.1 give a step of 5, while a value of 2 falls
// back to 0.1. For whole numbers a scale of 0.1 rounds to 0 and is lifted to 1, so a click still
// moves the value.
float Spinner::Step() const
{
    float step = m_scale;
    if (m_autoScale)
        step = std::max(std::fabs(m_value) * kAutoScaleShare, m_scale);
    if (m_isInt)
        step = std::max(1.0f, std::round(step));
    return step;
}

void Spinner::Change(float value, bool notify, bool dragging)
{
    if (m_isInt)
        value = std::round(value);
    value = Clamp(value);
    // Leaving the indeterminate state counts as a change even if the number stays the same,
    // because the field goes from blank to filled.
    bool changed = value != m_value || m_indeterminate;
    m_value = value;
    m_indeterminate = false;
    // The edit is rewritten even when the number is unchanged, which turns a typed "007" into "7".
    // The new value is stored before Notify runs, so the parent can read it from its handler.
    ShowValue();
    if (notify && changed)
        Notify(CC_SPINNER_CHANGE, dragging ? 1 : 0);
}

void Spinner::ShowValue()
{
    ICustEdit* edit = GetICustEdit(m_edit);
    if (!edit)
        return;
    if (m_indeterminate) {
        edit->SetText("");
        return;
    }
    char text[64] = {};
    switch (m_editType) {
    case EDITTYPE_INT:
        snprintf(text, sizeof(text), "%d", GetIVal());
        break;
    case EDITTYPE_UNIVERSE:
    case EDITTYPE_POS_UNIVERSE:
        snprintf(text, sizeof(text), "%s", FormatUniverseValue(m_value).data());
        break;
    case EDITTYPE_TIME: {
        CStr t;
        TimeToString(GetIVal(), t);
        snprintf(text, sizeof(text), "%s", t.data());
        break;
    }
    default:
        snprintf(text, sizeof(text), "%.3f", m_value);
        break;
    }
    edit->SetText(text);
}

void Spinner::LinkToEdit(HWND hEdit, int editType)
{
    if (m_edit)
        DetachEditSink(m_edit, this);
    m_edit = GetICustEdit(hEdit) ? hEdit : nullptr;
    m_editType = editType;
    if (editType == EDITTYPE_INT || editType == EDITTYPE_TIME)
        m_isInt = true;
    else
        m_isInt = false;
    if (m_edit)
        AttachEditSink(m_edit, this);
    // Fits the value to the new type without telling the parent: 2.6 linked as EDITTYPE_INT
    // becomes 3.
    Change(m_value, false, false);
}

void Spinner::OnEditCommit(HWND hEdit)
{
    ICustEdit* edit = GetICustEdit(hEdit);
    if (!edit || hEdit != m_edit)
        return;
    char text[128] = {};
    edit->GetText(text, sizeof(text));
    float value = 0.0f;
    bool ok = false;
    switch (m_editType) {
    case EDITTYPE_INT:
        ok = ParseInt(text, value);
        break;
    case EDITTYPE_UNIVERSE:
    case EDITTYPE_POS_UNIVERSE: {
        BOOL valid = FALSE;
        value = DecodeUniverseValue(text, &valid);
        ok = valid != FALSE && std::isfinite(value);
        break;
    }
    case EDITTYPE_TIME: {
        TimeValue t = 0;
        ok = StringToTime(text, t) != FALSE;
        value = static_cast<float>(t);
        break;
    }
    default:
        ok = ParseFloat(text, value);
        break;
    }
    // A text that is not a number puts the current value back.
    if (!ok) {
        ShowValue();
        return;
    }
    Change(value, true, false);
}

void Spinner::OnButtonDown(int y)
{
    if (!IsWindowEnabled(m_hwnd))
        return;
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    // In a client area 21 pixels high, rows 0 to 9 count as up and 10 to 20 as down. OnPaint
    // splits at the same row, so the two must change together.
    m_half = y < (rc.bottom - rc.top) / 2 ? 1 : -1;
    m_tracking = true;
    m_dragged = false;
    m_startY = y;
    m_startValue = m_value;
    // Capture keeps the moves and the release coming after the pointer has left the control.
    SetCapture(m_hwnd);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    Notify(CC_SPINNER_BUTTONDOWN, 0);
}

void Spinner::OnMouseMove(int y)
{
    if (!m_tracking)
        return;
    // Window y grows downwards, so moving up makes dy positive. Up to 2 pixels are ignored; at 3
    // the drag starts and the full distance counts.
    int dy = m_startY - y;
    if (!m_dragged && std::abs(dy) <= kDragThreshold)
        return;
    m_dragged = true;
    // Counted from the value at the press, so small moves do not add up rounding errors. With a
    // start of 10 and a step of 0.5, 5 pixels up give 12.5.
    Change(m_startValue + static_cast<float>(dy) * Step(), true, true);
}

void Spinner::OnButtonUp()
{
    if (!m_tracking)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so enters Cancel.
    // With the flag still set, that would put the start value back and undo the drag.
    m_tracking = false;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (!m_dragged)
        Change(m_value + static_cast<float>(m_half) * Step(), true, false);
    m_half = 0;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    Notify(CC_SPINNER_BUTTONUP, 1);
}

// Right button during a press, Escape, or the capture taken away: the
// value goes back to where the press started.
void Spinner::Cancel()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    Change(m_startValue, true, false);
    m_half = 0;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // The high word 0 marks a cancelled press; OnButtonUp sends 1.
    Notify(CC_SPINNER_BUTTONUP, 0);
}

void Spinner::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    int mid = (rc.bottom - rc.top) / 2;
    RECT up = {rc.left, rc.top, rc.right, mid};
    RECT down = {rc.left, mid, rc.right, rc.bottom};
    UINT disabled = IsWindowEnabled(m_hwnd) ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | disabled | (m_half > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | disabled | (m_half < 0 ? DFCS_PUSHED : 0));
    EndPaint(m_hwnd, &ps);
}

LRESULT Spinner::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Under capture the pointer may be above the window: a y of -5 arrives as 65531, and the
        // cast to short makes it -5 again.
        OnButtonDown(static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp();
        return 0;
    case WM_RBUTTONDOWN:
    case WM_CAPTURECHANGED:
        Cancel();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            Cancel();
        return 0;
    case WM_ERASEBKGND:
        // OnPaint covers both halves, so erasing first would only add flicker.
        return 1;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

} // namespace

namespace orvane_controls {

bool RegisterSpinner()
{
    return RegisterControlClass(SPINNERWINDOWCLASS, ControlWndProc<Spinner>, nullptr);
}

} // namespace orvane_controls

ISpinnerControl* GetISpinner(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, SPINNERWINDOWCLASS))
        return nullptr;
    return ObjectOf<Spinner>(hCtrl);
}

void ReleaseISpinner(ISpinnerControl*) {}

// Linking comes first because it resets the whole-number setting, and the limits come before the
// value so that the value is clamped to them. None of these calls notifies the parent. Null means
// spinId is not a spinner; a wrong editId only leaves the spinner unlinked.
ISpinnerControl* SetupIntSpinner(HWND hDlg, int spinId, int editId, int min, int max, int value)
{
    ISpinnerControl* spin = GetISpinner(GetDlgItem(hDlg, spinId));
    if (!spin)
        return nullptr;
    spin->LinkToEdit(GetDlgItem(hDlg, editId), EDITTYPE_INT);
    spin->SetLimits(min, max, FALSE);
    spin->SetValue(value, FALSE);
    return spin;
}

ISpinnerControl* SetupFloatSpinner(HWND hDlg, int spinId, int editId, float min, float max, float value, float scale)
{
    ISpinnerControl* spin = GetISpinner(GetDlgItem(hDlg, spinId));
    if (!spin)
        return nullptr;
    spin->LinkToEdit(GetDlgItem(hDlg, editId), EDITTYPE_FLOAT);
    spin->SetLimits(min, max, FALSE);
    spin->SetScale(scale);
    spin->SetValue(value, FALSE);
    return spin;
}
