/*
 * Runs a dialog that edits the length display settings, and maps screen points onto construction
 * planes. The dialog fills its controls from the current DispInfo and greys those that don't fit
 * the chosen type. On OK or the close box it reads the controls back over a fresh copy of the
 * settings, makes them current, writes them to the configuration and ends; IDCANCEL ends it with
 * nothing stored. The two mapping functions at the end share no state with the dialog.
 */
#include <modes/UnitsSetup.h>

#include <modes/HomeGrid.h>

#include <services/FileServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/services/UnitChoices.h>

#include <baskel/DebugPrint.h>
#include <modal/ModalQuestion.h>
#include <pravel/ConfigManager.h>
#include <lexari/ResourceManager.h>

#include <tessal/Matrix3.h>
#include <tessal/Ray.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The place in this table is the display type that CheckedType returns and DispInfo stores. The
// ids must also stay consecutive, because OnCommand and CheckRadioButton treat them as a range.
constexpr int kTypeRadios[] = {1000, 1001, 1002, 1003};
constexpr int kFeetRadio = 1607;
constexpr int kInchesRadio = 1608;
constexpr int kDefaultUnitLabel = 1609;
constexpr int kMetricList = 1157;
constexpr int kUSList = 1158;
constexpr int kFractionList = 1159;
constexpr int kUnitList = 1160;
constexpr int kCustomValueEdit = 1004;
constexpr int kCustomNameEdit = 1005;
// The custom name keeps up to 31 characters.
constexpr int kCustomNameMax = 32;

constexpr int kUnitsPerformanceSection = 20167;
constexpr int kUnitsConfigWriteType = 1;

// The US displays whose fractions can be chosen, and those that show feet
// with inches (so a bare number needs a default unit).
bool UsesFraction(int usDisp)
{
    // The numbers are positions in the US list. Display 4 uses both a fraction and a default unit,
    // 5 a default unit alone.
    return usDisp == 0 || usDisp == 2 || usDisp == 4;
}

bool ShowsFeetAndInches(int usDisp)
{
    return usDisp == 4 || usDisp == 5;
}

// Refills a combo box from a first/next pair that ends with null. The position of a name is the
// value stored in DispInfo, so the box must keep the names in the order they are added.
void FillList(HWND dialog, int id, const char* (*first)(), const char* (*next)(), int selected)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const char* name = first(); name; name = next())
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int Selection(HWND dialog, int id)
{
    const LRESULT sel = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    // An empty selection counts as the first entry, which keeps CB_ERR (-1) out of the settings.
    return sel == CB_ERR ? 0 : static_cast<int>(sel);
}

int CheckedType(HWND dialog)
{
    for (int i = 0; i < 4; ++i) {
        if (IsDlgButtonChecked(dialog, kTypeRadios[i]) == BST_CHECKED)
            return i;
    }
    return UNITDISP_GENERIC;
}

// Derives the enabling from the controls themselves, so it must run after a type or US display has
// been set. A greyed control keeps its value, and OnApply still stores it.
void ApplyEnabling(HWND dialog)
{
    const int type = CheckedType(dialog);
    const int usDisp = Selection(dialog, kUSList);
    const bool us = type == UNITDISP_US;
    const bool custom = type == UNITDISP_CUSTOM;
    EnableWindow(GetDlgItem(dialog, kMetricList), type == UNITDISP_METRIC);
    EnableWindow(GetDlgItem(dialog, kUSList), us);
    EnableWindow(GetDlgItem(dialog, kFractionList), us && UsesFraction(usDisp));
    for (int id : {kDefaultUnitLabel, kFeetRadio, kInchesRadio})
        EnableWindow(GetDlgItem(dialog, id), us && ShowsFeetAndInches(usDisp));
    for (int id : {kCustomNameEdit, kCustomValueEdit, kUnitList})
        EnableWindow(GetDlgItem(dialog, id), custom);
}

void OnInit(HWND dialog)
{
    DispInfo info;
    GetUnitDisplayInfo(&info);
    // The mask keeps a stored type within the four buttons.
    CheckRadioButton(dialog, kTypeRadios[0], kTypeRadios[3], kTypeRadios[info.dispType & 3]);
    CheckRadioButton(dialog, kFeetRadio, kInchesRadio,
                     GetUSDefaultUnit() == US_DEFAULT_UNIT_INCHES ? kInchesRadio : kFeetRadio);
    FillList(dialog, kMetricList, GetFirstMetricDisp, GetNextMetricDisp, info.metricDisp);
    FillList(dialog, kUSList, GetFirstUSDisp, GetNextUSDisp, info.usDisp);
    FillList(dialog, kFractionList, GetFirstFraction, GetNextFraction, info.usFrac);
    FillList(dialog, kUnitList, GetFirstUnitName, GetNextUnitName, info.customUnit);
    char value[64];
    std::snprintf(value, sizeof value, "%g", info.customValue);
    SetDlgItemTextA(dialog, kCustomValueEdit, value);
    SendDlgItemMessageA(dialog, kCustomNameEdit, EM_LIMITTEXT, kCustomNameMax - 1, 0);
    SetDlgItemTextA(dialog, kCustomNameEdit, info.customName.data());
    ApplyEnabling(dialog);
}

void WriteKeys(const DispInfo& info, int usDefault)
{
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kUnitsPerformanceSection));
    config->putInt("USDefaultUnit", usDefault, kUnitsConfigWriteType);
    config->putInt("UnitDispType", info.dispType, kUnitsConfigWriteType);
    config->putInt("UnitDispMetricType", info.metricDisp, kUnitsConfigWriteType);
    config->putInt("UnitDispUSType", info.usDisp, kUnitsConfigWriteType);
    config->putInt("UnitDispUSFraction", info.usFrac, kUnitsConfigWriteType);
    config->putString("UnitDispCustomName", info.customName.data(), kUnitsConfigWriteType);
    config->putFloat("UnitDispCustomValue", info.customValue, kUnitsConfigWriteType);
    config->putInt("UnitDispCustomUnit", info.customUnit, kUnitsConfigWriteType);
}

// A custom value of 0 or less (or no number) would divide every length
// shown in custom units by it: the value before stays.
void ReadCustomValue(HWND dialog, DispInfo& info)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, kCustomValueEdit, text, sizeof text);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // A number followed by other text is taken up to that text: "2.5x" gives 2.5. Text without a
    // leading number leaves end at the start and is refused, as are infinities and NaN.
    if (end != text && std::isfinite(value) && value > 0.0)
        info.customValue = static_cast<float>(value);
    else
        DebugPrint("units: the custom value \"%s\" is refused; %g stays\n", text, info.customValue);
}

void OnApply(HWND dialog)
{
    const int usDefault =
        IsDlgButtonChecked(dialog, kInchesRadio) == BST_CHECKED ? US_DEFAULT_UNIT_INCHES : US_DEFAULT_UNIT_FEET;
    SetUSDefaultUnit(usDefault);
    DispInfo info;
    // Starting from the current settings gives ReadCustomValue an old value to keep when it
    // refuses the text.
    GetUnitDisplayInfo(&info);
    info.dispType = CheckedType(dialog);
    info.metricDisp = Selection(dialog, kMetricList);
    info.usDisp = Selection(dialog, kUSList);
    info.usFrac = Selection(dialog, kFractionList);
    info.customUnit = Selection(dialog, kUnitList);
    ReadCustomValue(dialog, info);
    char name[kCustomNameMax] = "";
    GetDlgItemTextA(dialog, kCustomNameEdit, name, kCustomNameMax);
    info.customName = name;
    SetUnitDisplayInfo(&info);
    WriteKeys(info, usDefault);
    EndDialog(dialog, IDOK);
}

void OnCommand(HWND dialog, int id, int code)
{
    if (id >= kTypeRadios[0] && id <= kTypeRadios[3]) {
        CheckRadioButton(dialog, kTypeRadios[0], kTypeRadios[3], id);
        ApplyEnabling(dialog);
    } else if (id == kFeetRadio || id == kInchesRadio) {
        CheckRadioButton(dialog, kFeetRadio, kInchesRadio, id);
    } else if (id == kUSList && (code == CBN_SELCHANGE || code == CBN_CLOSEUP)) {
        // The US display decides whether the fraction list and the default unit apply, so a new
        // choice there needs the enabling worked out again.
        ApplyEnabling(dialog);
    } else if (id == IDOK) {
        OnApply(dialog);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
}

} // namespace

INT_PTR CALLBACK UnitsSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        return TRUE;
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // The close box keeps the changes, as OK does.
        OnApply(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

void RunUnitsSetupDialog(HWND owner, HINSTANCE instance)
{
    ModalDialogBoxA(instance, MAKEINTRESOURCEA(kUnitsSetupDialog), owner, UnitsSetupDlgProc, 0);
}

BOOL CursorWorldPoint(const IPoint2& screen, Point3& out)
{
    // The result is set before the checks, so a caller that ignores FALSE still reads a defined
    // point. Outside the window the point on the plane is worked out all the same, and only the
    // return value tells the difference.
    out = Point3(0.0f, 0.0f, 0.0f);
    Viewport* vp = GetActiveViewport();
    const int slot = GetActiveViewportIndex();
    HWND window = slot >= 0 ? GetViewportWindow(slot) : nullptr;
    if (!vp || !window)
        return FALSE;
    POINT local{screen.x, screen.y};
    ScreenToClient(window, &local);
    Point3 onPlane;
    GetPointOnConstructionPlane(vp, IPoint2(local.x, local.y), &onPlane);
    Matrix3 plane;
    GetActiveConstructionTM(plane);
    out = onPlane * plane;
    const bool inside = local.x >= 0 && local.x < vp->width && local.y >= 0 && local.y < vp->height;
    return inside || GetCapture() == window;
}

// Works in the plane's own space, where the plane is z = 0. A ray from (0, 0, 10) along (1, 0, -2)
// gets there after 5 steps, at (5, 0, 0). The point goes to the viewport as given, without the
// ScreenToClient step that CursorWorldPoint makes.
Point3 IntersectHomeGridPlane(const Viewport& vp, const IPoint2& screen)
{
    Ray ray;
    vp.MapScreenToViewRay(static_cast<float>(screen.x), static_cast<float>(screen.y), ray);
    const Matrix3 plane = GetHomeGridPlaneTM(vp);
    const Matrix3 toPlane = Inverse(plane);
    const Point3 origin = ray.p * toPlane;
    // A direction has no position, so the translation must stay out of it.
    const Point3 dir = toPlane.VectorTransform(ray.dir);
    if (dir.z == 0.0f)
        return Point3(0.0f, 0.0f, 0.0f);
    const Point3 onPlane = origin + (-origin.z / dir.z) * dir;
    // Setting z to exactly 0 drops the rounding error before the way back to world space.
    return Point3(onPlane.x, onPlane.y, 0.0f) * plane;
}
