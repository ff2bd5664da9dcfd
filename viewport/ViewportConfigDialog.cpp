// The Viewport Configuration dialog's frame and its rendering method page.
#include <viewport/ViewportConfigDialog.h>

#include <viewport/ViewChanges.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportSubsystem.h>

#include <scene/LightRefs.h>
#include <services/TabbedDialog.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>

namespace {

constexpr int kRenderPageTitle = 20008;
constexpr int kLayoutPageTitle = 20009;
constexpr DWORD kFrameHelp = 7000;
constexpr DWORD kRenderPageHelp = 7001;
constexpr DWORD kLayoutPageHelp = 7010;

// Controls of the rendering method page.
constexpr int kFirstLevelRadio = 1021;
// The eight level radios have consecutive ids, so a display level is an id minus kFirstLevelRadio:
// 1024 is level 3. The transparency radios work the same way from 2108 and give modes 0 to 2.
constexpr int kLastLevelRadio = 1028;
constexpr int kFirstTransparencyRadio = 2108;
constexpr int kLastTransparencyRadio = 2110;
// The three apply-to ids must stay consecutive and in this order: CheckRadioButton and
// OnRenderPageCommand treat them as one range, and s_method.applyTo holds the id itself.
constexpr int kApplyActive = 1000;
constexpr int kApplyAll = 1001;
constexpr int kApplyOthers = 1002;
constexpr int kEdgedFacesCheck = 1388;
constexpr int kTextureCorrectionCheck = 1389;
constexpr int kDisableTexturesCheck = 1341;
constexpr int kZBufferCheck = 1105;
constexpr int kTwoSidedCheck = 1004;
constexpr int kDefaultLightingCheck = 1327;
constexpr int kOneLightRadio = 1675;
constexpr int kTwoLightsRadio = 1676;
constexpr int kShadeSelectedCheck = 1630;
constexpr int kBracketsCheck = 1634;
constexpr int kSelectedEdgesCheck = 1674;
constexpr int kClippingCheck = 1635;
constexpr int kDisableViewCheck = 1114;
constexpr int kFastViewCheck = 1113;
constexpr int kNthFacesEdit = 1003;
constexpr int kNthFacesSpinner = 1110;
constexpr int kFovEdit = 1005;
constexpr int kFovSpinner = 1111;

// The values ApplyToViewport stores in a viewport's fields for options that are on.
// ReadFromViewport tests those fields just for nonzero.
constexpr int kEdgedFacesWord = 0x80;
constexpr int kTextureCorrectionWord = 0x40;
constexpr int kTexturesWord = 0x10;
constexpr int kZBufferWord = 0x20;
constexpr int kTwoSidedWord = 0x200;
constexpr int kShadeSelectedWord = 0x10000;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDefaultFovDegrees = 45.0f;
// The panel's frame leaves this many pixels under its tab control for the
// OK and Cancel buttons.
constexpr int kButtonStripMargin = 8;

// Null stands for the program's own panel, which GetViewportConfigPanel then looks up.
ViewPanel* s_panel = nullptr;
// A request for one opening; RunViewportConfigDialog sets it back to -1, meaning no request,
// before the dialog runs.
int s_startPage = -1;
// Written only when the frame is confirmed, so a cancelled opening leaves it alone.
int s_lastPage = 0;

// The rendering method page's working copy, kept between openings for the
// apply-to choice.
struct RenderMethod {
    int level = kDisplayLevelWireframe;
    int transparency = 0;
    bool edgedFaces = false;
    bool textureCorrection = false;
    bool texturesOn = true;
    bool zBuffer = false;
    bool twoSided = false;
    bool defaultLighting = false;
    bool oneLight = true;
    bool shadeSelected = false;
    bool brackets = true;
    bool selectedEdges = false;
    bool clipping = false;
    bool disabled = false;
    bool fastView = false;
    int nthFaces = 5;
    float fovDegrees = kDefaultFovDegrees;
    // Holds one of the apply-to control ids. ReadFromViewport does not touch it, which is how the
    // choice outlasts the dialog.
    int applyTo = kApplyActive;
};

// The page's messages pass their data through this one object: ReadControls fills it, SetControls
// shows it, and ApplyRenderMethod takes its settings from it and not from the controls.
RenderMethod s_method;

bool IsPerspectiveUserView(const Viewport* vp)
{
    return vp && vp->viewType == kViewPerspective;
}

// Replaces each field but applyTo with the viewport's present state. Two fields are flipped on the
// way, because the viewport stores them the other way round: suppressBrackets and enabled.
void ReadFromViewport(const Viewport& vp)
{
    s_method.level = vp.displayLevel;
    s_method.transparency = vp.transparencyMode;
    s_method.edgedFaces = vp.edgesOnShaded != 0;
    s_method.textureCorrection = vp.textureCorrection != 0;
    // Texture correction counts as textures being on, so a viewport with correction set and
    // textures 0 still opens with the disable box unticked.
    s_method.texturesOn = vp.textureCorrection != 0 || vp.textures != 0;
    s_method.zBuffer = vp.zBufferWireframe != 0;
    s_method.twoSided = vp.forceTwoSided != 0;
    s_method.defaultLighting = vp.useDefaultLights != 0;
    s_method.oneLight = vp.oneDefaultLight != 0;
    s_method.shadeSelected = vp.shadeSelectedFaces != 0;
    s_method.brackets = vp.suppressBrackets == 0;
    s_method.selectedEdges = vp.edgesOnSelected != 0;
    s_method.clipping = vp.clippingOn != 0;
    s_method.disabled = vp.enabled == 0;
    s_method.fastView = vp.fastView != 0;
    s_method.nthFaces = vp.fastViewNthFace;
    // Word 2 is the field of view in radians: 0.7854 shows as 45 degrees. For other kinds of view
    // the word is not read and the page gets the default.
    s_method.fovDegrees = IsPerspectiveUserView(&vp) ? vp.projWords[2] * kDegreesPerRadian : kDefaultFovDegrees;
}

void Check(HWND page, int id, bool on)
{
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void SetSpinnerValue(HWND page, int id, float value)
{
    // A spinner taken with GetISpinner is given back with ReleaseISpinner; when there is none,
    // nothing is set.
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id))) {
        spinner->SetValue(value, FALSE);
        ReleaseISpinner(spinner);
    }
}

void SetSpinnerEnabled(HWND page, int spinnerId, int editId, bool on)
{
    EnableWindow(GetDlgItem(page, spinnerId), on);
    EnableWindow(GetDlgItem(page, editId), on);
}

// Writes the working copy into the controls, once at setup and again whenever the page is shown.
void SetControls(HWND page)
{
    CheckRadioButton(page, kFirstLevelRadio, kLastLevelRadio, kFirstLevelRadio + s_method.level);
    CheckRadioButton(page, kFirstTransparencyRadio, kLastTransparencyRadio,
                     kFirstTransparencyRadio + s_method.transparency);
    CheckRadioButton(page, kApplyActive, kApplyOthers, s_method.applyTo);
    Check(page, kEdgedFacesCheck, s_method.edgedFaces);
    Check(page, kTextureCorrectionCheck, s_method.textureCorrection);
    Check(page, kDisableTexturesCheck, !s_method.texturesOn);
    Check(page, kZBufferCheck, s_method.zBuffer);
    Check(page, kTwoSidedCheck, s_method.twoSided);
    Check(page, kDefaultLightingCheck, s_method.defaultLighting);
    CheckRadioButton(page, kOneLightRadio, kTwoLightsRadio, s_method.oneLight ? kOneLightRadio : kTwoLightsRadio);
    Check(page, kShadeSelectedCheck, s_method.shadeSelected);
    Check(page, kBracketsCheck, s_method.brackets);
    Check(page, kSelectedEdgesCheck, s_method.selectedEdges);
    Check(page, kClippingCheck, s_method.clipping);
    Check(page, kDisableViewCheck, s_method.disabled);
    Check(page, kFastViewCheck, s_method.fastView);
    SetSpinnerValue(page, kNthFacesSpinner, static_cast<float>(s_method.nthFaces));
    SetSpinnerValue(page, kFovSpinner, s_method.fovDegrees);
    ViewPanel* panel = GetViewportConfigPanel();
    // The field of view can be edited only while the active viewport is a perspective user view;
    // without a panel or viewport the spinner and its edit are disabled. ApplyRenderMethod makes
    // the same test before it uses the value.
    const bool perspective = IsPerspectiveUserView(panel ? panel->GetActiveViewport() : nullptr);
    SetSpinnerEnabled(page, kFovSpinner, kFovEdit, perspective);
}

// Collects the check boxes, the light radios and the spinners. Level, transparency and the
// apply-to choice are not read here, because OnRenderPageCommand stores them at the click.
void ReadControls(HWND page)
{
    s_method.edgedFaces = Checked(page, kEdgedFacesCheck);
    s_method.textureCorrection = Checked(page, kTextureCorrectionCheck);
    s_method.texturesOn = !Checked(page, kDisableTexturesCheck);
    s_method.zBuffer = Checked(page, kZBufferCheck);
    s_method.twoSided = Checked(page, kTwoSidedCheck);
    s_method.defaultLighting = Checked(page, kDefaultLightingCheck);
    // The two light radios are one group, so the state of the first tells the other's.
    s_method.oneLight = Checked(page, kOneLightRadio);
    s_method.shadeSelected = Checked(page, kShadeSelectedCheck);
    s_method.brackets = Checked(page, kBracketsCheck);
    s_method.selectedEdges = Checked(page, kSelectedEdgesCheck);
    s_method.clipping = Checked(page, kClippingCheck);
    s_method.disabled = Checked(page, kDisableViewCheck);
    s_method.fastView = Checked(page, kFastViewCheck);
    // If the spinner cannot be had, the former value stays.
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, kNthFacesSpinner))) {
        s_method.nthFaces = spinner->GetIVal();
        ReleaseISpinner(spinner);
    }
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, kFovSpinner))) {
        s_method.fovDegrees = spinner->GetFVal();
        ReleaseISpinner(spinner);
    }
}

// Writes the working copy to one viewport. fieldOfView is the caller's finding about the active
// viewport; vp must also be a perspective user view before its field of view changes.
void ApplyToViewport(Viewport& vp, bool fieldOfView)
{
    SetViewportDisplayLevel(vp, s_method.level);
    vp.ResetDegradeTimes();
    vp.transparencyMode = s_method.transparency;
    vp.edgesOnShaded = s_method.edgedFaces ? kEdgedFacesWord : 0;
    vp.textureCorrection = s_method.textureCorrection ? kTextureCorrectionWord : 0;
    vp.textures = s_method.texturesOn ? kTexturesWord : 0;
    vp.zBufferWireframe = s_method.zBuffer ? kZBufferWord : 0;
    vp.forceTwoSided = s_method.twoSided ? kTwoSidedWord : 0;
    vp.shadeSelectedFaces = s_method.shadeSelected ? kShadeSelectedWord : 0;
    vp.suppressBrackets = s_method.brackets ? 0 : 1;
    vp.edgesOnSelected = s_method.selectedEdges ? 1 : 0;
    vp.clippingOn = s_method.clipping ? 1 : 0;
    vp.enabled = s_method.disabled ? 0 : 1;
    vp.configApplied = 1;
    vp.fastView = s_method.fastView ? 1 : 0;
    vp.fastViewNthFace = s_method.nthFaces;
    SetViewportDefaultLights(&vp, s_method.defaultLighting ? TRUE : FALSE);
    SetViewportOneDefaultLight(&vp, s_method.oneLight ? TRUE : FALSE);
    if (vp.gw) {
        // With default lighting on, the graphics window's light slots are all given null, from 0
        // up to getMaxLights.
        if (s_method.defaultLighting) {
            for (int slot = 0; slot < vp.gw->getMaxLights(); ++slot)
                vp.gw->setLight(slot, nullptr);
        }
        // The window gets 1 while fast view is off, although the viewport keeps the chosen count:
        // with 5 chosen it gets 5 when fast view is on and 1 when it is off.
        vp.gw->setNthFaces(s_method.fastView ? s_method.nthFaces : 1);
    }
    // The page works in degrees and the viewport in radians, so 45 goes on as about 0.7854.
    if (fieldOfView && IsPerspectiveUserView(&vp))
        SetViewportFOV(vp, s_method.fovDegrees * kRadiansPerDegree);
    InvalidateViewport(&vp, 0);
}

// Gives the working copy to the slots that applyTo picks. ReadControls has to run first, or edits
// still in the controls are missed.
void ApplyRenderMethod()
{
    ViewPanel* panel = GetViewportConfigPanel();
    if (!panel)
        return;
    const int active = panel->GetActiveViewportIndex();
    // The field of view goes only to perspective user views, and only when
    // the active viewport is one (the page showed the spinner).
    const bool fieldOfView = IsPerspectiveUserView(panel->GetActiveViewport());
    for (int i = 0; i < kViewportSlotCount; ++i) {
        const bool isActive = i == active;
        // With slot 2 active, kApplyActive skips every slot but 2 and kApplyOthers skips just 2;
        // kApplyAll matches neither test and skips none.
        if ((s_method.applyTo == kApplyActive && !isActive) || (s_method.applyTo == kApplyOthers && isActive))
            continue;
        if (Viewport* vp = panel->GetViewport(i))
            ApplyToViewport(*vp, fieldOfView);
    }
    // Runs once, after the chosen viewports have their new lighting settings.
    ResetLightEntryValidity();
}

// Reads the active viewport into the working copy before the spinners are set up, because both
// take their starting values from it. With no viewport, the values left from before are shown.
void InitRenderPage(HWND page)
{
    ViewPanel* panel = GetViewportConfigPanel();
    if (Viewport* vp = panel ? panel->GetActiveViewport() : nullptr)
        ReadFromViewport(*vp);
    // The interface is released at once, since later calls fetch the spinner again by its id. The
    // count runs from 1 to 100.
    if (ISpinnerControl* spinner = SetupIntSpinner(page, kNthFacesSpinner, kNthFacesEdit, 1, 100, s_method.nthFaces))
        ReleaseISpinner(spinner);
    if (ISpinnerControl* spinner =
            SetupFloatSpinner(page, kFovSpinner, kFovEdit, 1.0f, 180.0f, s_method.fovDegrees, 1.0f))
        ReleaseISpinner(spinner);
    // Comes last because it writes to the spinners set up above.
    SetControls(page);
}

// Stores radio clicks in the working copy as they happen and passes the edit fields' notifications
// on to their spinners. Other ids change nothing here, among them the IDCANCEL that CancelPages
// sends; check boxes wait for ReadControls.
void OnRenderPageCommand(HWND page, int id, int code)
{
    if (id >= kFirstLevelRadio && id <= kLastLevelRadio)
        s_method.level = id - kFirstLevelRadio;
    else if (id >= kFirstTransparencyRadio && id <= kLastTransparencyRadio)
        s_method.transparency = id - kFirstTransparencyRadio;
    else if (id >= kApplyActive && id <= kApplyOthers)
        s_method.applyTo = id;
    else if (id == kNthFacesEdit || id == kFovEdit)
        SendDlgItemMessageA(page, id == kNthFacesEdit ? kNthFacesSpinner : kFovSpinner, WM_COMMAND,
                            MAKEWPARAM(id, code), 0);
}

// Moves the window so that its centre meets its owner's, without changing its size, z-order or
// activation.
void CentreOverOwner(HWND window)
{
    HWND owner = GetWindow(window, GW_OWNER);
    // A window without an owner is centred over its parent; with neither it stays where it is.
    if (!owner)
        owner = GetParent(window);
    RECT mine;
    RECT theirs;
    GetWindowRect(window, &mine);
    if (!owner || !GetWindowRect(owner, &theirs))
        return;
    // An owner starting at 100 and 800 wide with a dialog 400 wide gives 100 + 400 / 2 = 300. For
    // a dialog wider than its owner the difference is negative, and the dialog sticks out equally
    // on both sides.
    const int x = theirs.left + ((theirs.right - theirs.left) - (mine.right - mine.left)) / 2;
    const int y = theirs.top + ((theirs.bottom - theirs.top) - (mine.bottom - mine.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lets the pages that have a window hear IDCANCEL before the frame ends. The rendering method page
// has nothing to undo, as it writes to viewports only on its apply message.
void CancelPages(HWND frame)
{
    if (TabbedDialog* tabs = TabbedDialog::Of(frame)) {
        for (int i = 0; i < tabs->PageCount(); ++i) {
            if (HWND page = tabs->PageWindow(i))
                SendMessageA(page, WM_COMMAND, IDCANCEL, 0);
        }
    }
}

} // namespace

// The pointer is stored and not owned, so the panel must stay valid until another one or null is
// set.
void SetViewportConfigPanel(ViewPanel* panel)
{
    s_panel = panel;
}

ViewPanel* GetViewportConfigPanel()
{
    return s_panel ? s_panel : GetViewPanel();
}

void SetViewportConfigStartPage(int page)
{
    s_startPage = page;
}

int RunViewportConfigDialog(HWND owner, HINSTANCE instance)
{
    ResourceManager* resources = getResMgr();
    TabbedDialog tabs;
    tabs.Init(owner, instance, kViewportConfigFrame, ViewportConfigFrameDlgProc, FALSE, kFrameHelp);
    tabs.AddPage(resources->getString(kRenderPageTitle), TCIF_TEXT, 0, kRenderMethodPage, ViewportConfigPage,
                 kRenderPageHelp);
    tabs.AddPage(resources->getString(kLayoutPageTitle), TCIF_TEXT, 0, kLayoutPage, ViewportLayoutPageDlgProc,
                 kLayoutPageHelp);
    const bool fromStartPage = s_startPage >= 0;
    const int start = fromStartPage ? s_startPage : s_lastPage;
    // Cleared before the modal run, so the request is spent even if the user cancels.
    s_startPage = -1;
    const INT_PTR result = tabs.RunTabbedDialog(start);
    // Zero and negative results both count as not confirmed; OK ends the frame with 1.
    return result > 0 ? static_cast<int>(result) : 0;
}

INT_PTR CALLBACK ViewportConfigFrameDlgProc(HWND frame, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CentreOverOwner(frame);
        if (TabbedDialog* tabs = TabbedDialog::Of(frame))
            tabs->LeaveRoomForButtons(kButtonStripMargin);
        return TRUE;
    case WM_COMMAND: {
        TabbedDialog* tabs = TabbedDialog::Of(frame);
        if (LOWORD(wParam) == IDOK && tabs) {
            // The page in front has not been hidden yet, so its edits are still in its controls.
            // This message makes it read them into the working copy, and must come before
            // ApplyPages uses that copy.
            SendMessageA(tabs->PageWindow(tabs->CurrentPage()), kTabbedPageHidden, 0, 0);
            tabs->ApplyPages();
            s_lastPage = tabs->CurrentPage();
            EndDialog(frame, 1);
            return TRUE;
        }
        CancelPages(frame);
        EndDialog(frame, 0);
        return TRUE;
    }
    case WM_CLOSE:
        CancelPages(frame);
        EndDialog(frame, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Hidden moves the controls into s_method and shown moves it back, so edits survive a change of
// tab. Apply then writes s_method to the viewports, which stay untouched until that message.
INT_PTR CALLBACK ViewportConfigPage(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitRenderPage(page);
        return TRUE;
    case kTabbedPageShown:
        SetControls(page);
        return TRUE;
    case kTabbedPageHidden:
        ReadControls(page);
        return TRUE;
    case kTabbedPageApply:
        ApplyRenderMethod();
        return TRUE;
    case WM_COMMAND:
        OnRenderPageCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
