/*
 * Moves values between dialog controls and plain variables, and paints owner-drawn list rows. The
 * check box functions first ask GetICustButton whether the control is a custom button; other
 * controls are handled through the standard button styles and messages. SetDlgItemFloat and
 * GetDlgItemFloat share one text size limit. The list functions work as a pair: the row height set
 * by CustListMeasureItem leaves room for the text CustListDrawItem centres in it.
 */
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/CustCtrl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The longest float text, a sign, 39 digits, the point and 9 decimals, takes 50 characters and so
// fits in kTextMax.
const int kMaxPrecision = 9;
const int kTextMax = 64;
const int kRowPadding = 2;
const COLORREF kAttentionText = RGB(200, 0, 0);

LONG_PTR ButtonKind(HWND hButton)
{
    return GetWindowLongPtrA(hButton, GWL_STYLE) & BS_TYPEMASK;
}

void SetButtonKind(HWND hButton, LONG_PTR kind)
{
    // Only the type bits are exchanged; the other style bits go back as they were.
    LONG_PTR style = (GetWindowLongPtrA(hButton, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | kind;
    SendMessageA(hButton, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
}

} // namespace

void SetCheckState(HWND hDlg, int id, int state)
{
    HWND hButton = GetDlgItem(hDlg, id);
    if (!hButton)
        return;
    if (ICustButton* custom = GetICustButton(hButton)) {
        custom->SetType(CBT_CHECK);
        // A custom button is only on or off, so an indeterminate state shows as checked here.
        custom->SetCheck(state == CHECKSTATE_OFF ? FALSE : TRUE);
        return;
    }
    // The box keeps its manner of working: an automatic one becomes automatic three-state, a
    // manual one stays manual.
    if (state == CHECKSTATE_INDETERMINATE) {
        if (ButtonKind(hButton) == BS_AUTOCHECKBOX)
            SetButtonKind(hButton, BS_AUTO3STATE);
        else if (ButtonKind(hButton) == BS_CHECKBOX)
            SetButtonKind(hButton, BS_3STATE);
        CheckDlgButton(hDlg, id, BST_INDETERMINATE);
        return;
    }
    CheckDlgButton(hDlg, id, state == CHECKSTATE_OFF ? BST_UNCHECKED : BST_CHECKED);
}

void MakeButton2State(HWND hButton)
{
    if (!IsWindow(hButton) || GetICustButton(hButton))
        return;
    LONG_PTR kind = ButtonKind(hButton);
    if (kind == BS_AUTO3STATE)
        SetButtonKind(hButton, BS_AUTOCHECKBOX);
    else if (kind == BS_3STATE)
        SetButtonKind(hButton, BS_CHECKBOX);
    if (SendMessageA(hButton, BM_GETCHECK, 0, 0) == BST_INDETERMINATE)
        SendMessageA(hButton, BM_SETCHECK, BST_UNCHECKED, 0);
}

void SetDlgItemFloat(HWND hDlg, int id, float value, int precision)
{
    if (precision < 0)
        precision = 0;
    if (precision > kMaxPrecision)
        precision = kMaxPrecision;
    char text[kTextMax] = {};
    snprintf(text, sizeof(text), "%.*f", precision, static_cast<double>(value));
    std::string shown = text;
    if (shown.find('.') != std::string::npos) {
        // With three decimals 2.5 goes from "2.500" to "2.5", and 3 from "3.000" through "3." to
        // "3". Text without a point, such as "100", keeps its zeros.
        shown.erase(shown.find_last_not_of('0') + 1);
        if (!shown.empty() && shown.back() == '.')
            shown.pop_back();
    }
    // A small negative value such as -0.0001 is rounded to "-0.000" and trimmed to "-0".
    if (shown == "-0")
        shown = "0";
    SetDlgItemTextA(hDlg, id, shown.c_str());
}

float GetDlgItemFloat(HWND hDlg, int id, BOOL* valid)
{
    char text[kTextMax] = {};
    GetDlgItemTextA(hDlg, id, text, sizeof(text));
    // strtod sets errno on a range error but does not clear it, so an old error would spoil the
    // test below.
    errno = 0;
    char* end = nullptr;
    double value = strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // Rejects empty text and trailing characters ("1.5x"); the limit lies just below the largest
    // float, so the cast cannot overflow.
    bool ok = end != text && end && *end == '\0' && errno == 0 && std::isfinite(value) && std::fabs(value) <= 3.4e38;
    if (valid)
        *valid = ok ? TRUE : FALSE;
    return ok ? static_cast<float>(value) : 0.0f;
}

void CustListDrawItem(HWND hList, DRAWITEMSTRUCT* dis, int style)
{
    if (!dis || dis->itemID == static_cast<UINT>(-1))
        return;
    IColorManager* colours = GetColorManager();
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    FillRect(dis->hDC, &dis->rcItem, colours->GetSysBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF text = colours->GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // The later test wins: a row both disabled and red is drawn red, even when selected.
    if (style & CUSTLIST_DISABLED)
        text = colours->GetSysColor(COLOR_GRAYTEXT);
    if (style & CUSTLIST_RED)
        text = kAttentionText;
    LRESULT length = SendMessageA(hList, LB_GETTEXTLEN, dis->itemID, 0);
    if (length > 0) {
        std::string buffer(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(hList, LB_GETTEXT, dis->itemID, reinterpret_cast<LPARAM>(&buffer[0]));
        SetBkMode(dis->hDC, TRANSPARENT);
        SetTextColor(dis->hDC, text);
        RECT rc = dis->rcItem;
        rc.left += kRowPadding;
        DrawTextA(dis->hDC, buffer.c_str(), -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (dis->itemState & ODS_FOCUS)
        DrawFocusRect(dis->hDC, &dis->rcItem);
}

void CustListMeasureItem(HWND hList, MEASUREITEMSTRUCT* mis)
{
    if (!mis)
        return;
    HDC dc = GetDC(hList);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(hList, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    // The old font must be back in the device context before it is released.
    SelectObject(dc, old);
    ReleaseDC(hList, dc);
    mis->itemHeight = static_cast<UINT>(tm.tmHeight + kRowPadding);
}
