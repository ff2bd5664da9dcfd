// The four pages of the Grid and Snap Settings floater.  Each page keeps
// its floater in its window's user data.
#include <modes/GridManager.h>
#include <modes/GridSnapFloater.h>
#include <modes/HomeGrid.h>
#include <modes/Playback.h>
#include <modes/SnapSettings.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/OsnapManager.h>

namespace {

constexpr int kPagesToolbarX = 5;
constexpr int kPagesToolbarY = 30;
constexpr int kPagesToolbarWidth = 255;
constexpr int kPagesToolbarHeight = 130;
constexpr COLORREF kPagesCustomHighlight = RGB(240, 240, 128);
constexpr int kPagesStrengthMin = 1;
constexpr int kPagesStrengthMax = 20;
constexpr int kPagesMarkerMin = 1;
constexpr int kPagesMarkerMax = 25;
constexpr float kPagesAngleMin = 0.5f;
constexpr float kPagesPercentMin = 1.0f;
constexpr float kPagesStepMax = 1000000.0f;
constexpr float kPagesStepScale = 0.1f;
constexpr float kPagesSpacingMin = 0.001f;
constexpr float kPagesSpacingMax = 10000000.0f;
constexpr int kPagesMajorMin = 2;
constexpr int kPagesMajorMax = 20;
constexpr int kPagesRedrawKind = 4;
constexpr float kPagesColourScale = 255.0f;
// The snap manager's option bits the Options page shows.
constexpr DWORD kPagesMarkerShown = 4;

GridSnapFloater* FloaterOfPage(HWND page)
{
    return reinterpret_cast<GridSnapFloater*>(GetWindowLongPtrA(page, GWLP_USERDATA));
}

// The page's floater, kept on initialisation; null before.
GridSnapFloater* KeepFloater(HWND page, UINT msg, LPARAM lParam)
{
    // Windows sends a dialog some messages, such as WM_SETFONT, before WM_INITDIALOG; the user
    // data is still zero then, and the page procedures return FALSE on the null. The lParam
    // carries a TabbedDialog pointer, so it is cast to that base first and then down to
    // GridSnapFloater.
    if (msg == WM_INITDIALOG)
        SetWindowLongPtrA(
            page, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(static_cast<GridSnapFloater*>(reinterpret_cast<TabbedDialog*>(lParam))));
    return FloaterOfPage(page);
}

void CheckButton(HWND page, int id, BOOL on)
{
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

float SpinnerFloat(HWND page, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    const float value = spinner ? spinner->GetFVal() : 0.0f;
    ReleaseISpinner(spinner);
    return value;
}

int SpinnerInt(HWND page, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    const int value = spinner ? spinner->GetIVal() : 0;
    ReleaseISpinner(spinner);
    return value;
}

// ---- Snaps ----

void BeginSnapsPage(HWND page, GridSnapFloater* floater)
{
    Interface* ip = GetCOREInterface();
    floater->toolbarWindow =
        CreateWindowExA(0, VERTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, kPagesToolbarX, kPagesToolbarY,
                        kPagesToolbarWidth, kPagesToolbarHeight, page, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (ip && floater->toolbarWindow)
        ip->RegisterDlgWnd(floater->toolbarWindow);
    ICustButton* custom = GetICustButton(GetDlgItem(page, kSnapsCustomButton));
    if (custom) {
        custom->SetType(CBT_CHECK);
        custom->SetHighlightColor(kPagesCustomHighlight);
        custom->SetCheck(TRUE);
        custom->SetTooltip(TRUE, getResMgr()->getString(kGridSnapCustomTip));
    }
    // Kept on the floater because it outlives this page: EndFloater releases it once the pages are
    // gone.
    floater->toolbar = floater->toolbarWindow ? GetIVertToolbar(floater->toolbarWindow) : nullptr;
    floater->categories = GetDlgItem(page, kSnapsCategoryList);
    SendMessageA(floater->categories, CB_RESETCONTENT, 0, 0);
    OsnapManager* manager = floater->manager;
    if (!manager)
        return;
    // The manager works with the toolbar, the button and the emptied category list until
    // EndSnapsPage calls EndUI. The selection is set afterwards because CB_RESETCONTENT above also
    // dropped the list's selection.
    manager->BeginUI(floater->toolbarWindow, custom, floater->categories);
    SendMessageA(floater->categories, CB_SETCURSEL, static_cast<WPARAM>(manager->GetCategory()), 0);
    // The core has no shortcuts for the page yet: a null table stays out.
    if (HACCEL accelerators = manager->GetAccelerators(); accelerators && ip)
        ip->PushAccelTable(page, accelerators);
}

// Runs while the page's child windows still exist, since WM_DESTROY reaches a parent before its
// children. The accelerator table is asked for again under the same test as in BeginSnapsPage, so
// a null table is neither pushed nor removed.
void EndSnapsPage(HWND page, GridSnapFloater* floater)
{
    Interface* ip = GetCOREInterface();
    OsnapManager* manager = floater->manager;
    if (manager) {
        if (HACCEL accelerators = manager->GetAccelerators(); accelerators && ip)
            ip->RemoveAccelTable(page, accelerators);
        manager->EndUI();
    }
    if (ip && floater->toolbarWindow)
        ip->UnRegisterDlgWnd(floater->toolbarWindow);
}

// Handles the clear button and the category list itself and hands other commands to the snap
// manager with their parameters unchanged. Without a manager the page ignores its commands.
void SnapsPageCommand(HWND page, GridSnapFloater* floater, WPARAM wParam, LPARAM lParam)
{
    OsnapManager* manager = floater->manager;
    if (!manager)
        return;
    const int id = LOWORD(wParam);
    if (id == kSnapsClearAll) {
        manager->ClearAllSnaps();
        return;
    }
    if (id == kSnapsCategoryList) {
        if (HIWORD(wParam) != CBN_SELCHANGE)
            return;
        const int chosen = static_cast<int>(SendMessageA(floater->categories, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives -1 when nothing is selected. Choosing the current category again is
        // passed over, so the page is repainted only on a real change.
        if (chosen >= 0 && chosen != manager->GetCategory()) {
            manager->ChangeCat(chosen);
            InvalidateRect(page, nullptr, TRUE);
        }
        return;
    }
    manager->ProcEvent(page, WM_COMMAND, wParam, lParam);
}

// ---- Options ----

struct OptionCheckRow {
    int control;
    DWORD shown;   // the bit the box shows
    DWORD flipped; // the bits a click flips
};

// The marker box is the uneven row: it shows bit 4, but a click sets or clears the whole of
// kOsnapDisplayBits. The other two rows show exactly what they flip.
const OptionCheckRow kOptionChecks[] = {
    {kOptionsMarkerDisplay, kPagesMarkerShown, kOsnapDisplayBits},
    {kOptionsAxisConstraints, kOsnapAxisConstraints, kOsnapAxisConstraints},
    {kOptionsSnapToFrozen, kOsnapSnapToFrozen, kOsnapSnapToFrozen},
};

// Colour parts are scaled from 0..1 to 0..255 and cut, not rounded: 0.5 gives 127.5 and so 127.
COLORREF HighlightColour(const OsnapManager* manager)
{
    const Color c = manager->gethilite();
    return RGB(static_cast<int>(c.r * kPagesColourScale), static_cast<int>(c.g * kPagesColourScale),
               static_cast<int>(c.b * kPagesColourScale));
}

// Runs on initialisation and again when the tab is shown, so values changed elsewhere meanwhile
// appear. Strength and the two steps come from SnapState and need no manager; without one, marker
// size shows its minimum and the swatch and check boxes are left alone.
void ShowOptions(HWND page, GridSnapFloater* floater)
{
    SnapState& snaps = GetSnapState();
    OsnapManager* manager = floater->manager;
    ReleaseISpinner(SetupIntSpinner(page, kOptionsStrengthSpinner, kOptionsStrengthEdit, kPagesStrengthMin,
                                    kPagesStrengthMax, snaps.GetStrength()));
    ReleaseISpinner(SetupIntSpinner(page, kOptionsMarkerSizeSpinner, kOptionsMarkerSizeEdit, kPagesMarkerMin,
                                    kPagesMarkerMax, manager ? manager->GetMarkerSize() : kPagesMarkerMin));
    ReleaseISpinner(SetupFloatSpinner(page, kOptionsAngleSpinner, kOptionsAngleEdit, kPagesAngleMin, kPagesStepMax,
                                      snaps.GetAngleStep(), kPagesStepScale));
    ReleaseISpinner(SetupFloatSpinner(page, kOptionsPercentSpinner, kOptionsPercentEdit, kPagesPercentMin,
                                      kPagesStepMax, snaps.GetPercentStep(), kPagesStepScale));
    if (!manager)
        return;
    ReleaseIColorSwatch(GetIColorSwatch(GetDlgItem(page, kOptionsHighlightSwatch), HighlightColour(manager),
                                        getResMgr()->getString(kGridSnapHighlightTitle)));
    for (const OptionCheckRow& row : kOptionChecks)
        CheckButton(page, row.control, manager->TestAFlag(row.shown));
}

// The shown bit alone decides the direction: if the marker bit is set, a click clears all of
// kOsnapDisplayBits, otherwise it sets them all. The box is then drawn from the manager's flag,
// not from the click. A control without a row does nothing.
void FlipOption(HWND page, OsnapManager* manager, int control)
{
    for (const OptionCheckRow& row : kOptionChecks) {
        if (row.control != control)
            continue;
        if (manager->TestAFlag(row.shown))
            manager->ClearAFlag(row.flipped);
        else
            manager->SetAFlag(row.flipped);
        CheckButton(page, row.control, manager->TestAFlag(row.shown));
    }
}

void OptionsSpinnerChanged(HWND page, OsnapManager* manager, int spinner)
{
    SnapState& snaps = GetSnapState();
    switch (spinner) {
    case kOptionsAngleSpinner:
        snaps.SetAngleStep(SpinnerFloat(page, spinner));
        break;
    case kOptionsPercentSpinner:
        snaps.SetPercentStep(SpinnerFloat(page, spinner));
        break;
    case kOptionsStrengthSpinner:
        snaps.SetStrength(SpinnerInt(page, spinner));
        break;
    case kOptionsMarkerSizeSpinner:
        if (manager)
            manager->SetMarkerSize(SpinnerInt(page, spinner));
        break;
    default:
        break;
    }
}

// The reverse of HighlightColour: each byte is divided by 255, so 255 becomes 1.0 and 51 becomes
// 0.2.
void OptionsColourChanged(HWND page, OsnapManager* manager)
{
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(page, kOptionsHighlightSwatch));
    if (!swatch || !manager)
        return;
    const COLORREF c = swatch->GetColor();
    ReleaseIColorSwatch(swatch);
    manager->sethilite(
        Color(GetRValue(c) / kPagesColourScale, GetGValue(c) / kPagesColourScale, GetBValue(c) / kPagesColourScale));
}

// ---- Home Grid ----

void ShowHomeGrid(HWND page)
{
    ISpinnerControl* spacing = SetupFloatSpinner(page, kHomeGridSpacingSpinner, kHomeGridSpacingEdit, kPagesSpacingMin,
                                                 kPagesSpacingMax, GetHomeGridSpacing());
    if (spacing) {
        // The edit field is linked anew as EDITTYPE_UNIVERSE, and the value is put in again
        // afterwards so that the field shows it in that form.
        spacing->LinkToEdit(GetDlgItem(page, kHomeGridSpacingEdit), EDITTYPE_UNIVERSE);
        spacing->SetAutoScale(TRUE);
        spacing->SetValue(GetHomeGridSpacing(), FALSE);
    }
    ReleaseISpinner(spacing);
    ReleaseISpinner(SetupIntSpinner(page, kHomeGridMajorSpinner, kHomeGridMajorEdit, kPagesMajorMin, kPagesMajorMax,
                                    GetHomeGridMajorLines()));
    CheckButton(page, kHomeGridInhibit, GetHomeGridInhibit());
    // The stored update choice is itself the id of a radio button, so it is used as it stands.
    CheckRadioButton(page, kGridUpdateActiveViewport, kGridUpdateAllViewports, GetSnapState().GetGridUpdateChoice());
}

bool AllViewportsChosen()
{
    return GetSnapState().GetGridUpdateChoice() == kGridUpdateAllViewports;
}

// Reads the whole page back and applies it in one call, so the controls and the stored update
// choice must already hold the new state when this runs.
void ApplyHomeGridPage(HWND page)
{
    ApplyHomeGridParams(SpinnerFloat(page, kHomeGridSpacingSpinner), SpinnerInt(page, kHomeGridMajorSpinner),
                        IsDlgButtonChecked(page, kHomeGridInhibit) == BST_CHECKED ? 1 : 0, AllViewportsChosen() ? 1 : 0,
                        1, 1);
}

// The viewports the update choice names are drawn anew.
void InvalidateChosenViewports()
{
    const bool all = AllViewportsChosen();
    StartRedrawTimer(0);
    // An inactive viewport is stepped over and does not end the walk, since the active one may
    // come later.
    while (Viewport* vp = NextViewportToRedraw()) {
        if (all || vp->active)
            InvalidateViewport(vp, 0);
    }
    EndRedrawTimer(0);
    RedrawViews(GetTimeAndPlayback().GetTime(), kPagesRedrawKind);
}

// Gets just the control id, without the notification code, so a WM_COMMAND from either edit field
// leads to a redraw whatever its cause. Ids outside the cases return before the redraw.
void HomeGridCommand(HWND page, int id)
{
    switch (id) {
    case kGridUpdateActiveViewport:
    case kGridUpdateAllViewports:
        CheckRadioButton(page, kGridUpdateActiveViewport, kGridUpdateAllViewports, id);
        // Clicking the choice already stored skips the store and the apply, but the viewports are
        // still redrawn below. A new choice is stored first because ApplyHomeGridPage reads it
        // back through AllViewportsChosen.
        if (id != GetSnapState().GetGridUpdateChoice()) {
            GetSnapState().SetGridUpdateChoice(id);
            ApplyHomeGridPage(page);
        }
        break;
    case kHomeGridInhibit:
        // The check mark is flipped by this code, and before the apply, which reads the box: a
        // checked box becomes unchecked and 0 is passed on.
        CheckButton(page, kHomeGridInhibit, IsDlgButtonChecked(page, kHomeGridInhibit) != BST_CHECKED);
        ApplyHomeGridPage(page);
        break;
    case kHomeGridSpacingEdit:
    case kHomeGridMajorEdit:
        break;
    default:
        return;
    }
    InvalidateChosenViewports();
}

// ---- User Grids ----

void ShowUserGrids(HWND page)
{
    // Options of 10, for example, are 2 + 8: auto-activation is checked, auto-deletion is not, and
    // the object-space button is chosen.
    const DWORD options = GridMgrOptions();
    CheckButton(page, kUserGridsAutoActivate, (options & kGridOptAutoActivation) != 0);
    CheckButton(page, kUserGridsAutoDelete, (options & kGridOptAutoDeletion) != 0);
    CheckRadioButton(page, kUserGridsWorldSpace, kUserGridsObjectSpace,
                     (options & kGridOptObjectSpaceAlign) ? kUserGridsObjectSpace : kUserGridsWorldSpace);
}

// The page holds no state of its own: a click toggles the manager's option, and ShowUserGrids then
// sets the controls from the stored bits.
void UserGridsCommand(HWND page, int id)
{
    const bool objectSpace = (GridMgrOptions() & kGridOptObjectSpaceAlign) != 0;
    switch (id) {
    case kUserGridsAutoActivate:
        GridMgrToggleAutoActivation();
        break;
    case kUserGridsAutoDelete:
        GridMgrToggleAutoDeletion();
        break;
    case kUserGridsWorldSpace:
    case kUserGridsObjectSpace:
        // Two buttons share one bit that can only be toggled here, so the toggle runs just when
        // the click disagrees with it. With the bit set, a click on object space compares true
        // with true and changes nothing, while a click on world space flips it.
        if ((id == kUserGridsObjectSpace) != objectSpace)
            GridMgrToggleObjectSpaceAlign();
        break;
    default:
        return;
    }
    ShowUserGrids(page);
}

} // namespace

// Unlike the other three pages, this one does not answer kTabbedPageShown: it is filled once at
// WM_INITDIALOG, and OnFloaterNotice has the manager update it later.
INT_PTR CALLBACK GridSnapSnapsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    GridSnapFloater* floater = KeepFloater(page, msg, lParam);
    if (!floater)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        BeginSnapsPage(page, floater);
        return TRUE;
    case WM_COMMAND:
        SnapsPageCommand(page, floater, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        EndSnapsPage(page, floater);
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK GridSnapOptionsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    GridSnapFloater* floater = KeepFloater(page, msg, lParam);
    if (!floater)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
    case kTabbedPageShown:
        ShowOptions(page, floater);
        return TRUE;
    case WM_COMMAND:
        // The page's edit fields send WM_COMMAND too; the notification code keeps their messages
        // out of FlipOption.
        if (HIWORD(wParam) == BN_CLICKED && floater->manager)
            FlipOption(page, floater->manager, LOWORD(wParam));
        return TRUE;
    case CC_SPINNER_CHANGE:
        OptionsSpinnerChanged(page, floater->manager, LOWORD(wParam));
        return TRUE;
    case CC_COLOR_CHANGE:
        OptionsColourChanged(page, floater->manager);
        return TRUE;
    default:
        return FALSE;
    }
}

// A spinner change applies the page's values at once, but InvalidateChosenViewports waits until
// the spinner button is released or Enter is pressed in an edit field.
INT_PTR CALLBACK GridSnapHomeGridPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!KeepFloater(page, msg, lParam))
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
    case kTabbedPageShown:
        ShowHomeGrid(page);
        return TRUE;
    case WM_COMMAND:
        HomeGridCommand(page, LOWORD(wParam));
        return TRUE;
    case CC_SPINNER_CHANGE:
        ApplyHomeGridPage(page);
        return TRUE;
    case CC_SPINNER_BUTTONUP:
    case CC_EDIT_ENTER:
        InvalidateChosenViewports();
        return TRUE;
    default:
        return FALSE;
    }
}

// Needs the floater only as a sign that WM_INITDIALOG has come; the settings themselves live in
// the grid manager.
INT_PTR CALLBACK GridSnapUserGridsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!KeepFloater(page, msg, lParam))
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
    case kTabbedPageShown:
        ShowUserGrids(page);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            UserGridsCommand(page, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
