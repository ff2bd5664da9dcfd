/*
 * Builds the navigation panel's window and two toolbars, keeps the buttons in step with what the
 * active viewport looks through, and turns clicks into commands for the main window. The window
 * procedure finds its panel through a pointer in the window's extra bytes and hands it the size,
 * tooltip and command messages. BuildButtons reads the tables in ViewControlTables.cpp;
 * UpdateViewControlButtons discards the buttons and builds them again when the kind changes.
 * Flyout choices are stored as preferences by StoreFlyoutChoice and read back by FlyoutStart at
 * the next build.
 */
#include <viewport/ViewControlPanel.h>
#include <modal/CallbackBoundary.h>

#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportWnd.h>
#include <viewport/intern/ViewControlIntern.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kViewControlClass = "ViewControlPanel";
constexpr int kToolbarHelpContext = 8200;
constexpr int kNavIconW = 16;
constexpr int kNavIconH = 15;
constexpr int kNavImagesAtStart = 18;
constexpr int kNavButtonW = 23;
constexpr int kNavButtonH = 22;
constexpr int kRowSeparatorW = 3;
constexpr int kRowSeparatorH = 16;
// Row 0 covers y 3 to 24 and row 1 starts at 25, so a change to kRowHeight needs a new second top.
constexpr int kRowTops[2] = {3, 25};
constexpr int kRowHeight = 22;
constexpr int kTipMaxChars = 255;
constexpr int kPassedOnCode = 1;
constexpr int kStatusPromptForever = 0;
// Must equal the class's kPerspectiveViewType: m_viewType is initialised from that one and
// compared with this one.
constexpr int kPerspectiveView = 7;
constexpr int kZoomOutFactor = 2;
constexpr float kZoomInFactor = 0.5f;
constexpr int kRedrawAllViews = 2;
// The same number as the zoom button's tooltip string in kNavTips.
constexpr int kZoomUndoName = 20015;
// Set in the lParam of a forwarded command when Ctrl is held.
constexpr LPARAM kCtrlDownBit = 0x8000;
// The tooltip control's TTN_GETDISPINFOA, TTN_SHOW and TTN_POP codes. NMHDR's code is unsigned,
// hence the casts.
constexpr UINT kTipGetText = static_cast<UINT>(-520);
constexpr UINT kTipShow = static_cast<UINT>(-521);
constexpr UINT kTipPop = static_cast<UINT>(-522);

// The buttons whose pressed state carries between camera and light.
constexpr int kCarriedIds[] = {kNavDolly, kNavFieldOfView, kNavTruck, kNavOrbit};
// Indexed in step with kCarriedIds. It is file-level state, as is the zoom-click mode, so panels
// share both.
BYTE s_carriedPressed[std::size(kCarriedIds)] = {};
int s_zoomClickMode = 0;

bool IsNodeKind(int kind)
{
    return kind == kViewControlCamera || kind == kViewControlLight;
}

bool KeyDown(int key)
{
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    return GetKeyState(key) < 0;
}

void RegisterViewControlClass(HINSTANCE instance)
{
    static bool s_registered = false;
    if (s_registered)
        return;
    WNDCLASSA panel = {};
    panel.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = GuardedWindowProc<ViewControlPanelWndProc>;
    // Room for the ViewControlPanel pointer that CreateViewControlPanel stores at offset 0 and
    // ViewControlPanelWndProc reads.
    panel.cbWndExtra = sizeof(LONG_PTR);
    panel.hInstance = instance;
    panel.hCursor = LoadCursor(nullptr, IDC_ARROW);
    panel.hbrBackground = GetColorManager()->GetSysBrush(COLOR_BTNFACE);
    panel.lpszClassName = kViewControlClass;
    // A failed registration leaves the flag false, so the next panel tries again.
    s_registered = RegisterClassA(&panel) != 0;
}

// Whether the active viewport's camera or light has a target.
bool ActiveViewNodeHasTarget()
{
    Viewport* vp = GetActiveViewport();
    return vp && vp->viewNode && vp->viewNode->GetTarget();
}

// Turns the table's start code into the flyout entry to show first, read from the stored
// preference. It is the counterpart of StoreFlyoutChoice, so the two must agree on what each entry
// number means.
int FlyoutStart(NavFlyoutStart start)
{
    switch (start) {
    case NavFlyoutStart::kNone:
        return 0;
    case NavFlyoutStart::kExtUseSelSet:
        return GetExtUseSelSet() ? 1 : 0;
    case NavFlyoutStart::kExtAllUseSelSet:
        return GetExtAllUseSelSet() ? 1 : 0;
    case NavFlyoutStart::kPerspZoomRegion:
        return GetPerspZoomRegion();
    case NavFlyoutStart::kRotUseSelSet:
        return GetRotUseSelSet() ? 1 : 0;
    case NavFlyoutStart::kDollyMode:
        return GetDollyMode();
    case NavFlyoutStart::kOrbit:
        // Inverted on purpose: entry 0 of the orbit flyout means orbit is on, matching
        // SetUseOrbit(entry == 0).
        return GetUseOrbit() ? 0 : 1;
    }
    return 0;
}

} // namespace

ViewControlPanel::~ViewControlPanel()
{
    // Also cleans up after a creation that stopped halfway, since the teardown tests each handle
    // first.
    DestroyViewControlPanel();
}

bool ViewControlPanel::CreateViewControlPanel(HWND parent, DWORD style)
{
    // A new panel starts with no carried pressed buttons.
    std::fill(std::begin(s_carriedPressed), std::end(s_carriedPressed), BYTE{0});
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    RegisterViewControlClass(instance);
    InitCustomControls(instance);
    m_images = ImageList_Create(kNavIconW, kNavIconH, ILC_COLOR24 | ILC_MASK, kNavImagesAtStart, 0);
    LoadNavigationIcons(m_images);
    // The window starts with no size; MoveViewControlPanel gives it one, and the WM_SIZE that
    // follows lays out the rows.
    m_window = CreateWindowExA(0, kViewControlClass, "", style, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (!m_window)
        return false;
    // Until this line the extra bytes are zero, so messages sent during creation go to
    // DefWindowProc and not to a half-built panel.
    SetWindowLongPtrA(m_window, 0, reinterpret_cast<LONG_PTR>(this));
    for (int row = 0; row < 2; ++row) {
        m_rowWindows[row] = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window,
                                            nullptr, instance, nullptr);
        m_toolbars[row] = GetICustToolbar(m_rowWindows[row]);
        // What was made so far stays in the members for DestroyViewControlPanel to release.
        if (!m_toolbars[row])
            return false;
        SetWindowContextHelpId(m_rowWindows[row], kToolbarHelpContext);
        m_toolbars[row]->SetSetting(FALSE);
        m_toolbars[row]->SetImage(m_images);
    }
    // Set before BuildButtons, which picks the table and the region zoom variant from these two
    // members.
    m_kind = kViewControlOrdinary;
    m_viewType = kPerspectiveViewType;
    BuildButtons();
    return true;
}

// Takes things down in reverse order of use: buttons, toolbars, window, then the image list the
// toolbars draw from. Each member is nulled, so a second call does nothing.
void ViewControlPanel::DestroyViewControlPanel()
{
    ReleaseButtons();
    for (ICustToolbar*& toolbar : m_toolbars) {
        if (toolbar)
            ReleaseICustToolbar(toolbar);
        toolbar = nullptr;
    }
    if (m_window) {
        // DestroyWindow sends further messages; with the pointer cleared they no longer reach this
        // object.
        SetWindowLongPtrA(m_window, 0, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = nullptr;
}

// Must run before the toolbars delete their tools or are released, so that no entry of m_buttons
// outlives its tool.
void ViewControlPanel::ReleaseButtons()
{
    for (ICustButton*& button : m_buttons) {
        if (button)
            ReleaseICustButton(button);
        button = nullptr;
    }
}

void ViewControlPanel::AddButton(ICustToolbar* toolbar, int id, int type, int icon, int help)
{
    // The icon serves both the released and pressed looks, and the one after it is the greyed
    // form: icon 27 gives 27, 27, 28, 28.
    toolbar->AddTool(ToolButtonItem(type, icon, icon, icon + 1, icon + 1, kNavIconW, kNavIconH, kNavButtonW,
                                    kNavButtonH, id, 0, help));
    ICustButton* button = toolbar->GetICustButton(id);
    const int place = NavButtonPlace(id);
    // Only a button with a place in m_buttons can be found again by GetViewControlButton.
    if (!button || place < 0)
        return;
    m_buttons[place] = button;
    button->SetHighlightColor(GetColorManager()->GetColor(ColorId(kColorButtonHighlight)));
    // Without this the button sends no BN_RIGHTCLICK, which OnCommand needs for the configuration
    // and the zoom step.
    button->SetRightClickNotify(TRUE);
}

// Gives the button its flyout. The button must already have been added; an id without a button or
// an empty list is ignored. The icon array holds at most three entries, the longest flyout in the
// tables.
void ViewControlPanel::SetFlyout(int id, const int* icons, int count, int initial)
{
    ICustButton* button = GetViewControlButton(id);
    if (!button || count <= 0)
        return;
    FlyOffData data[3] = {};
    for (int i = 0; i < count && i < 3; ++i)
        data[i] = {icons[i], icons[i], icons[i] + 1, icons[i] + 1};
    Interface* core = GetCOREInterface();
    button->SetFlyOff(count, data, core ? core->GetFlyOffTime() : 0, initial, FLY_UP);
    button->SetFlyOffSetting(1);
    button->SetCurFlyOff(button->GetCurFlyOff(), FALSE);
}

// Adds one kind's eight buttons to toolbars that hold no tools yet, in table order, each to the
// row its spec names.
void ViewControlPanel::BuildButtons()
{
    const bool node = IsNodeKind(m_kind);
    const bool light = m_kind == kViewControlLight;
    const NavButtonSpec* set = node ? kNodeNavButtons : kOrdinaryNavButtons;
    for (ICustToolbar* toolbar : m_toolbars)
        toolbar->AddTool(ToolSeparatorItem(kRowSeparatorW, kRowSeparatorH));
    for (int i = 0; i < kNavButtonsPerKind; ++i) {
        const NavButtonSpec& spec = set[i];
        // A zero light icon or help means the light shares the camera's. For kNavPerspective a
        // camera gets icon 29 and a light 39.
        int icon = light && spec.lightIcon ? spec.lightIcon : spec.icon;
        int help = light && spec.lightHelp ? spec.lightHelp : spec.help;
        int flyCount = spec.flyCount;
        // In a perspective view this button starts with icon 25 and offers field of view or region
        // zoom; elsewhere it is a plain region zoom, icon 13, without a flyout.
        if (spec.id == kNavRegionZoom) {
            const bool perspective = m_viewType == kPerspectiveView;
            icon = perspective ? spec.flyIcons[0] : spec.icon;
            help = perspective ? 8208 : spec.help;
            flyCount = perspective ? flyCount : 0;
        }
        // Without a target only the plain dolly entry (icon 27) is offered, not dolly target (43)
        // or dolly both (45).
        if (spec.id == kNavDolly && m_kind == kViewControlCamera && !ActiveViewNodeHasTarget())
            flyCount = 1;
        AddButton(m_toolbars[spec.row], spec.id, spec.type, icon, help);
        if (flyCount)
            SetFlyout(spec.id, spec.flyIcons, flyCount, FlyoutStart(spec.start));
    }
}

// Another camera of the same kind may differ in having a target, so the entry count is worked out
// again. The dolly is taken by index and must stay first in kNodeNavButtons.
void ViewControlPanel::RefreshDollyFlyout()
{
    const NavButtonSpec& dolly = kNodeNavButtons[0];
    SetFlyout(kNavDolly, dolly.flyIcons, ActiveViewNodeHasTarget() ? dolly.flyCount : 1, GetDollyMode());
}

void ViewControlPanel::UpdateViewControlButtons(int kind, int viewType)
{
    if (!IsNodeKind(kind))
        kind = kViewControlOrdinary;
    // Nothing is remembered without a window; CreateViewControlPanel starts from the ordinary set
    // anyway.
    if (!m_window)
        return;
    // Keeping the buttons also keeps their pressed state. An ordinary view does not take this
    // path, because its region zoom button depends on the view type.
    if (kind == m_kind && IsNodeKind(kind)) {
        m_viewType = viewType;
        RefreshDollyFlyout();
        return;
    }
    // Read while the old buttons and the old m_kind still stand. Coming from an ordinary view the
    // states become 0, so they carry only on a direct change between camera and light.
    for (size_t i = 0; i < std::size(kCarriedIds); ++i)
        s_carriedPressed[i] = IsNodeKind(m_kind) && IsViewControlButtonPressed(kCarriedIds[i]) ? 1 : 0;
    ReleaseButtons();
    for (ICustToolbar* toolbar : m_toolbars)
        toolbar->DeleteAllTools();
    m_viewType = viewType;
    m_kind = kind;
    BuildButtons();
    if (IsNodeKind(kind))
        for (size_t i = 0; i < std::size(kCarriedIds); ++i)
            if (ICustButton* button = GetViewControlButton(kCarriedIds[i]))
                button->SetCheck(s_carriedPressed[i]);
    // The rebuilt maximize button starts released, so its state is restored from the layout.
    if (IsViewLayoutMaximized())
        SetViewControlButtonState(kNavMaximize, 1);
    ResetModeCursor();
}

// The mode's cursor is set again by a mouse move over the active viewport
// at the cursor's position.
void ViewControlPanel::ResetModeCursor()
{
    // Ended first, so that the mouse move sent below is not taken during a synthetic drag.
    if (GetViewportInputState().syntheticDragOn)
        SetSyntheticMouseDrag(0);
    HWND label = GetViewportWindow(GetActiveViewportIndex());
    if (!label)
        return;
    POINT at = {};
    GetCursorPos(&at);
    ScreenToClient(label, &at);
    // The modifier keys are passed along as a real mouse move would carry them.
    const WPARAM keys = (KeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (KeyDown(VK_CONTROL) ? MK_CONTROL : 0);
    SendMessageA(label, WM_MOUSEMOVE, keys, MAKELPARAM(at.x, at.y));
}

void ViewControlPanel::SetViewControlButtonState(int id, int pressed)
{
    ICustButton* button = GetViewControlButton(id);
    if (!button)
        return;
    button->SetHighlightColor(GetColorManager()->GetColor(ColorId(kColorButtonHighlight)));
    button->SetCheck(pressed ? TRUE : FALSE);
}

BOOL ViewControlPanel::IsViewControlButtonPressed(int id)
{
    ICustButton* button = GetViewControlButton(id);
    return button ? button->IsChecked() : FALSE;
}

ICustButton* ViewControlPanel::GetViewControlButton(int id)
{
    const int place = NavButtonPlace(id);
    // The place may hold null: kNavPanCamera has one, but neither table has a button for it.
    return place < 0 ? nullptr : m_buttons[place];
}

HCURSOR ViewControlPanel::GetNavigationCursor(int id) const
{
    const int cursor = NavCursorId(id, m_kind, m_viewType, GetPerspZoomRegion());
    // Buttons that start no mode have cursor 0 and get the arrow, as does a cursor that fails to
    // load.
    HCURSOR loaded = cursor ? getResMgr()->getCursor(cursor) : nullptr;
    return loaded ? loaded : LoadCursor(nullptr, IDC_ARROW);
}

void ViewControlPanel::MoveViewControlPanel(int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_window)
        MoveWindow(m_window, x, y, width, height, TRUE);
}

void ViewControlPanel::SetZoomClickMode(int mode)
{
    s_zoomClickMode = mode;
}

// Both rows take the new client width, the low word of lParam; their tops and height are fixed.
LRESULT ViewControlPanel::OnSize(LPARAM lParam)
{
    for (int row = 0; row < 2; ++row)
        MoveWindow(m_rowWindows[row], 0, kRowTops[row], LOWORD(lParam), kRowHeight, TRUE);
    return 0;
}

const char* ViewControlPanel::TooltipText(int id)
{
    ICustButton* button = GetViewControlButton(id);
    const int entry = button ? button->GetCurFlyOff() : 0;
    const int stringId = NavTooltipStringId(id, m_kind, m_viewType, entry, GetPerspZoomRegion());
    return stringId ? getResMgr()->getString(stringId) : nullptr;
}

// Serves the toolbars' tooltips. A string such as "Zoom|Drag to zoom" is split at the bar: "Zoom"
// goes into the tip and "Drag to zoom" to the status line.
LRESULT ViewControlPanel::OnNotify(LPARAM lParam)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return 0;
    if (header->code == kTipPop) {
        m_tipShowing = false;
        StatusRemoveTempPrompt();
        return 0;
    }
    if (header->code == kTipShow) {
        m_tipShowing = true;
        return 0;
    }
    if (header->code != kTipGetText)
        return DefWindowProcA(m_window, WM_NOTIFY, 0, lParam);
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    HWND tool = reinterpret_cast<HWND>(header->idFrom);
    // A tooltip may identify its tool by window handle instead of number; the control id is then
    // taken from that window.
    const int id = IsWindow(tool) ? GetDlgCtrlID(tool) : static_cast<int>(header->idFrom);
    const char* text = TooltipText(id);
    if (!text)
        text = info->lpszText ? info->lpszText : "";
    const std::string whole = std::string(text).substr(0, kTipMaxChars);
    const size_t bar = whole.find('|');
    // Without a bar, find gives npos and substr keeps the whole text.
    m_tipText = whole.substr(0, bar);
    // The prompt is shown only between the show and pop notifications; the pop removes it.
    if (m_tipShowing)
        StatusDisplayTempPrompt(bar == std::string::npos ? whole.c_str() : whole.c_str() + bar + 1,
                                kStatusPromptForever);
    // The tooltip reads this pointer after the handler returns, so the text lives in a member and
    // not in a local.
    info->lpszText = const_cast<char*>(m_tipText.c_str());
    return 0;
}

void ViewControlPanel::StoreFlyoutChoice(int id)
{
    // The caller must have checked that the id has a button.
    const int entry = GetViewControlButton(id)->GetCurFlyOff();
    switch (id) {
    case kNavDolly:
        SetDollyMode(entry);
        break;
    case kNavOrbit:
        SetUseOrbit(entry == 0);
        break;
    case kNavRegionZoom:
        // Only the perspective form of this button has a flyout, so other views leave the
        // preference alone.
        if (m_viewType == kPerspectiveView)
            SetPerspZoomRegion(entry);
        break;
    case kNavArcRotate:
        SetRotUseSelSet(entry);
        break;
    case kNavZoomExtents:
        SetExtUseSelSet(entry);
        break;
    case kNavZoomExtentsAll:
        SetExtAllUseSelSet(entry);
        break;
    default:
        break;
    }
}

// One zoom step without a mode: out with zoom-click mode 1 or (mode 0) Alt,
// else in.  The zoom button steps the active viewport, zoom all every shown
// one; camera, light and other node views are left alone (grid views zoom).
void ViewControlPanel::ZoomStep(int id)
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    const int count = id == kNavZoom ? 1 : GetNumViewports();
    const bool out = s_zoomClickMode == 1 || (s_zoomClickMode == 0 && KeyDown(VK_MENU));
    StartRedrawTimer(kRedrawAllViews);
    for (int i = 0; i < count; ++i) {
        Viewport* vp = NextViewportToRedraw();
        if (!vp)
            break;
        if (vp->viewType >= kViewCamera && vp->viewType != kViewGrid)
            continue;
        // The before and after records bracket the change so that undo covers the whole step.
        RecordViewUndo(*vp, kViewUndoBefore, kZoomUndoName);
        if (vp->viewType == kPerspectiveView) {
            Matrix3 tm = vp->worldToView;
            // With a translation of (0, 0, -200), d is 200: out adds -200 and gives -400, in adds
            // 100 and gives -100, so the distance doubles or halves.
            const float d = Length(tm.GetTrans());
            tm.Translate(Point3(0.0f, 0.0f, out ? -d : d * 0.5f));
            vp->SetViewportTM(tm);
        } else {
            ZoomViewport(*vp, out ? static_cast<float>(kZoomOutFactor) : kZoomInFactor);
        }
        RecordViewUndo(*vp, kViewUndoAfter, kZoomUndoName);
        InvalidateViewport(vp, 0);
    }
    RedrawViews(CmdGetTime(), kRedrawAllViews);
}

// Handles right-clicks here, stores a flyout choice, then forwards the button to the main window.
// The choice is stored before forwarding, so the command's handler already sees the new
// preference.
LRESULT ViewControlPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    HWND mainWindow = GetParent(m_window);
    const bool ctrl = KeyDown(VK_CONTROL);
    if (code == BN_RIGHTCLICK) {
        const bool zoomButton = id == kNavZoom || id == kNavZoomAll;
        // With Ctrl alone in mode 0 the step zooms in, with Alt it zooms out. A nonzero zoom-click
        // mode steps without any key.
        if (zoomButton && (ctrl || KeyDown(VK_MENU) || s_zoomClickMode != 0))
            ZoomStep(id);
        else
            SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(kViewportConfigCommand, kPassedOnCode), 0);
        return 0;
    }
    ICustButton* button = GetViewControlButton(id);
    const bool flyout = code == BN_FLYOFF && button;
    if (flyout)
        StoreFlyoutChoice(id);
    const LPARAM ctrlBit = ctrl ? kCtrlDownBit : 0;
    LPARAM passed = lParam;
    switch (id) {
    case kNavDolly:
    case kNavOrbit:
    case kNavRegionZoom:
    case kNavArcRotate:
        // A flyout pick keeps the button's own lParam; a plain click carries only the Ctrl bit.
        passed = flyout ? lParam : ctrlBit;
        break;
    case kNavZoomExtents:
        // A pick from this flyout sends 0, so Ctrl has no effect on it.
        passed = flyout ? 0 : ctrlBit;
        break;
    case kNavZoomExtentsAll:
        passed = ctrlBit;
        break;
    default:
        break;
    }
    SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(id, kPassedOnCode), passed);
    return DefWindowProcA(m_window, WM_COMMAND, wParam, lParam);
}

LRESULT ViewControlPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        return OnSize(lParam);
    case WM_NOTIFY:
        return OnNotify(lParam);
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ViewControlPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* panel = reinterpret_cast<ViewControlPanel*>(GetWindowLongPtrA(window, 0));
    // Null before creation has stored the pointer and after DestroyViewControlPanel has cleared
    // it.
    if (!panel)
        return DefWindowProcA(window, message, wParam, lParam);
    return panel->WndProc(message, wParam, lParam);
}
