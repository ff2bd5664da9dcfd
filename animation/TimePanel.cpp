// The time panel's windows, its commands and its states.
#include <animation/TimePanel.h>
#include <modal/CallbackBoundary.h>

#include <animation/TimePanelResource.h>
#include <animation/TimeSlider.h>
#include <animation/intern/TimePanelIntern.h>

#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <orvane/AppServices.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <quenta/MacroRecorder.h>

#include <algorithm>

namespace {

// Help contexts.
constexpr DWORD kPanelToolbarHelp = 5800;
constexpr DWORD kAnimateHelp = 5810;

// Layout: the Animate button, then the two toolbars one above the other.
constexpr int kPanelMargin = 3;
// Animate covers x 3 to 51, so toolbars that start at 54 keep the same 3-pixel gap that separates
// the button from the panel's edge.
constexpr int kAnimateWidth = 48;
// OnSize takes this from the panel's height: a panel 50 high gives a button 43 high, from y 3 to
// 46, with 4 pixels left below it.
constexpr int kAnimateHeightLoss = 7;
constexpr int kToolbarLeft = 54;
// The first toolbar starts at 3 and is 22 high, so the second begins exactly where it ends. A
// change to kPanelMargin or kToolbarHeight has to be carried over here by hand.
constexpr int kToolbarTop2 = 25;
constexpr int kToolbarHeight = 22;
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kSeparatorWidth = 3;
constexpr int kWideSeparatorWidth = 4;
constexpr int kTimeFieldWidth = 69;
constexpr int kTimeFieldHeight = 21;
constexpr int kTimeTextLimit = 256;

// Key Mode Toggle's highlight: the colour manager's colour 38.
constexpr DWORD kKeyModeHighlightColor = 38;

// Commands the panel hands the main window carry code 1.
constexpr WORD kForwardedCode = 1;
// The redraw kind after a set-key commit or revert.
constexpr int kSetKeyRedrawKind = 2;

// Tooltip notifications the toolbars hand on.
const UINT kPanelTipGetText = static_cast<UINT>(-520);
const UINT kPanelTipShow = static_cast<UINT>(-521);
const UINT kPanelTipPop = static_cast<UINT>(-522);

// One row of the table below. CreateToolbars picks the rows by position, so reordering or
// inserting rows changes which button lands where.
struct PanelButton {
    int id;
    int type;
    int image;
    DWORD help;
};

// The toolbar buttons with their first images and help contexts.
constexpr PanelButton kPanelButtons[] = {
    {kTimePanelGoToStart, CBT_PUSH, 1, 5820},   {kTimePanelPrevious, CBT_PUSH, 3, 5830},
    {kTimePanelPlay, CBT_CHECK, 7, 5840},       {kTimePanelNext, CBT_PUSH, 11, 5850},
    {kTimePanelGoToEnd, CBT_PUSH, 15, 5860},    {kTimePanelKeyMode, CBT_CHECK, 17, 5870},
    {kTimePanelTimeConfig, CBT_PUSH, 19, 5890},
};

// Kept outside TimePanel, so a newly built panel starts its flyout at the entry last in use,
// through UpdatePlayButtonImages.
int s_playModeIndex = 0;
int s_pendingPlayModeIndex = kNoPendingPlayMode;
bool s_panelClassRegistered = false;
// Counts handled colour notifications, not image loads: a direct call to ReloadImages does not add
// to it.
int s_colorReloads = 0;

// The panel pointer travels as the last argument of CreateWindowExA and is stored in the window's
// extra bytes at WM_NCCREATE. From then on messages can reach the panel while its constructor is
// still inside CreateWindowExA, with m_window and the controls still null, so handlers must
// tolerate that.
TimePanel* PanelOf(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<TimePanel*>(GetWindowLongPtrA(window, 0));
}

LRESULT CALLBACK TimePanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TimePanel* panel = PanelOf(window, message, lParam);
    // Null before WM_NCCREATE has stored the pointer, and again once WM_NCDESTROY or
    // TimePanelDestroy has cleared it.
    if (!panel)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        return panel->OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return panel->OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_SIZE:
        panel->OnSize(HIWORD(lParam));
        return 0;
    case WM_DRAWITEM:
        panel->OnDrawAnimate(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case CC_EDIT_ENTER:
        panel->OnTimeEntered();
        return 0;
    // Covers a window destroyed from outside, for instance along with its parent. Only the link to
    // the panel is cut here; the panel keeps its stale handle, which is why TimePanelDestroy asks
    // IsWindow first.
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, 0, 0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The flag is set only when registration succeeds, so a failed attempt is repeated when the next
// panel is built.
void RegisterTimePanelClass(HINSTANCE instance)
{
    if (s_panelClassRegistered)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GuardedWindowProc<TimePanelProc>;
    // Reserves the slot at offset 0 that PanelOf reads and writes; without it the pointer could
    // not be stored.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = GetColorManager()->GetSysBrush(COLOR_BTNFACE);
    wc.lpszClassName = kTimePanelClass;
    s_panelClassRegistered = RegisterClassA(&wc) != 0;
}

void OnTimePanelUnitsChanged(void* param, NotifyInfo*)
{
    static_cast<TimePanel*>(param)->UpdateTimePanelTimeField();
}

void OnTimePanelColorsChanged(void* param, NotifyInfo*)
{
    ++s_colorReloads;
    static_cast<TimePanel*>(param)->ReloadImages();
}

// Created with width 0, because OnSize sets the real width as soon as the panel gets its size.
// Returns null on failure, which CreateToolbars checks.
HWND MakePanelToolbar(HWND panel, int y, HINSTANCE instance)
{
    HWND bar = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, kToolbarLeft, y, 0, kToolbarHeight,
                               panel, nullptr, instance, nullptr);
    if (bar)
        SetWindowContextHelpId(bar, kPanelToolbarHelp);
    return bar;
}

// Passes one image for all four image slots, so the button's picture does not follow its state by
// itself. Play and the step buttons get theirs changed later by UpdatePlayButtonImages and
// ApplyKeyModeImages.
ToolItem PanelButtonItem(const PanelButton& button)
{
    return ToolButtonItem(button.type, button.image, button.image, button.image, button.image, kTimePanelImageWidth,
                          kTimePanelImageHeight, kButtonWidth, kButtonHeight, button.id, 0, button.help);
}

} // namespace

int TimePanelColorReloadCount()
{
    return s_colorReloads;
}

int TimePanelGetPlayModeIndex()
{
    return s_playModeIndex;
}

// Stores the index without a range check and without touching the button; the flyout shows it
// after the next UpdatePlayButtonImages.
void TimePanelSetPlayModeIndex(int index)
{
    s_playModeIndex = index;
}

void TimePanelSetPendingPlayModeIndex(int index)
{
    s_pendingPlayModeIndex = index;
}

// Takes the pending index over once. With 0 current and 1 pending, the first call makes 1 current
// and clears the pending value, and a second call changes nothing. The button is not redrawn here.
void TimePanelApplyPendingPlayModeIndex()
{
    if (s_pendingPlayModeIndex == kNoPendingPlayMode)
        return;
    s_playModeIndex = s_pendingPlayModeIndex;
    s_pendingPlayModeIndex = kNoPendingPlayMode;
}

// If the window cannot be created, the object stays empty: its control pointers are null and
// m_registered is false, which the other methods test for. The controls must exist before the
// images and the time are filled in, as both updates return early without them.
TimePanel::TimePanel(HWND parent, DWORD style) : m_parent(parent)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    InitCustomControls(instance);
    RegisterTimePanelClass(instance);
    // Starts at size 0 until TimePanelMove places it. WS_CLIPCHILDREN keeps the panel's background
    // from being painted over the button and toolbars.
    m_window =
        CreateWindowExA(0, kTimePanelClass, "", style | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr, instance, this);
    if (!m_window)
        return;
    CreateAnimateButton(instance);
    CreateToolbars(instance);
    UpdatePlayButtonImages(FALSE);
    UpdateTimePanelTimeField();
    // Both are unhooked again in TimePanelDestroy.
    RegisterNotification(OnTimePanelUnitsChanged, this, NOTIFY_TIMEUNITS_CHANGE);
    RegisterNotification(OnTimePanelColorsChanged, this, NOTIFY_COLOR_CHANGE);
    m_registered = true;
}

TimePanel::~TimePanel()
{
    TimePanelDestroy();
}

// The button is owner-drawn, so Windows sends the panel WM_DRAWITEM and OnDrawAnimate paints it,
// choosing its own caption rather than the window text given here.
void TimePanel::CreateAnimateButton(HINSTANCE instance)
{
    const CStr text = TimePanelString(IDS_TP_ANIMATE_TEXT);
    m_animateButton = CreateWindowExA(
        0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kPanelMargin, kPanelMargin, kAnimateWidth, 0, m_window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTimePanelAnimate)), instance, nullptr);
    if (!m_animateButton)
        return;
    SetWindowContextHelpId(m_animateButton, kAnimateHelp);
    // HookAnimateButton keeps the bare pointer to this text, so the string must be a member and
    // must not be reassigned while the button is hooked.
    m_animateTip = TimePanelString(IDS_TP_ANIMATE_TIP);
    HookAnimateButton(m_animateButton, m_animateTip.dataForWrite());
}

void TimePanel::CreateToolbars(HINSTANCE instance)
{
    m_toolbarWindow1 = MakePanelToolbar(m_window, kPanelMargin, instance);
    m_toolbarWindow2 = MakePanelToolbar(m_window, kToolbarTop2, instance);
    m_toolbar1 = m_toolbarWindow1 ? GetICustToolbar(m_toolbarWindow1) : nullptr;
    m_toolbar2 = m_toolbarWindow2 ? GetICustToolbar(m_toolbarWindow2) : nullptr;
    // With either toolbar missing neither is filled, and the button and field pointers stay null.
    if (!m_toolbar1 || !m_toolbar2)
        return;
    m_toolbar1->SetImage(TimePanelImages());
    m_toolbar2->SetImage(TimePanelImages());
    m_toolbar1->AddTool(ToolSeparatorItem(kSeparatorWidth));
    m_toolbar1->AddTool(PanelButtonItem(kPanelButtons[0]));
    m_toolbar1->AddTool(ToolSeparatorItem(kSeparatorWidth));
    // Rows 1 to 3 are previous, play and next, which sit together between the separators that set
    // off start and end.
    for (int i = 1; i <= 3; i++)
        m_toolbar1->AddTool(PanelButtonItem(kPanelButtons[i]));
    m_toolbar1->AddTool(ToolSeparatorItem(kSeparatorWidth));
    m_toolbar1->AddTool(PanelButtonItem(kPanelButtons[4]));

    m_toolbar2->AddTool(ToolSeparatorItem(kSeparatorWidth));
    m_toolbar2->AddTool(PanelButtonItem(kPanelButtons[5]));
    m_toolbar2->AddTool(ToolSeparatorItem(kSeparatorWidth));
    m_toolbar2->AddTool(ToolOtherItem(CUSTEDITWINDOWCLASS, kTimeFieldWidth, kTimeFieldHeight, kTimePanelTimeField,
                                      WS_CHILD | WS_VISIBLE));
    m_toolbar2->AddTool(ToolSeparatorItem(kWideSeparatorWidth));
    m_toolbar2->AddTool(PanelButtonItem(kPanelButtons[6]));

    // Each interface fetched here is held until TimePanelDestroy releases it.
    m_start = m_toolbar1->GetICustButton(kTimePanelGoToStart);
    m_previous = m_toolbar1->GetICustButton(kTimePanelPrevious);
    m_play = m_toolbar1->GetICustButton(kTimePanelPlay);
    m_next = m_toolbar1->GetICustButton(kTimePanelNext);
    m_end = m_toolbar1->GetICustButton(kTimePanelGoToEnd);
    m_keyMode = m_toolbar2->GetICustButton(kTimePanelKeyMode);
    m_timeConfig = m_toolbar2->GetICustButton(kTimePanelTimeConfig);
    m_timeField = m_toolbar2->GetICustEdit(kTimePanelTimeField);
    // Asks for right clicks to be reported, which OnCommand answers with the Time Configuration
    // dialog.
    for (ICustButton* button : {m_start, m_previous, m_play, m_next, m_end, m_keyMode, m_timeConfig}) {
        if (button)
            button->SetRightClickNotify(TRUE);
    }
    if (m_keyMode)
        m_keyMode->SetHighlightColorId(kKeyModeHighlightColor);
    if (m_timeField)
        m_timeField->WantReturn(TRUE);
}

// The notifications go first, so that no callback arrives with a panel whose controls are already
// released. The destructor runs this again after an explicit call; the cleared flags and null
// handles then skip the unhooking and the window steps.
void TimePanel::TimePanelDestroy()
{
    if (m_registered) {
        UnRegisterNotification(OnTimePanelUnitsChanged, this, NOTIFY_TIMEUNITS_CHANGE);
        UnRegisterNotification(OnTimePanelColorsChanged, this, NOTIFY_COLOR_CHANGE);
        m_registered = false;
    }
    // Takes back a prompt still on the status line, since no tooltip message will reach the panel
    // later to do it.
    HideTipPrompt();
    // The loop goes over the addresses of the members, so that the members themselves become null
    // and not just copies.
    for (ICustButton** button : {&m_start, &m_previous, &m_play, &m_next, &m_end, &m_keyMode, &m_timeConfig}) {
        ReleaseICustButton(*button);
        *button = nullptr;
    }
    ReleaseICustEdit(m_timeField);
    m_timeField = nullptr;
    ReleaseICustToolbar(m_toolbar1);
    ReleaseICustToolbar(m_toolbar2);
    m_toolbar1 = m_toolbar2 = nullptr;
    if (m_animateButton && IsWindow(m_animateButton))
        UnhookAnimateButton(m_animateButton);
    if (m_window && IsWindow(m_window)) {
        // Cuts the link before DestroyWindow, so the messages sent during destruction go to
        // DefWindowProcA and not to a panel already taken apart.
        SetWindowLongPtrA(m_window, 0, 0);
        DestroyWindow(m_window);
    }
    // The toolbars and the Animate button are child windows and go with the panel window, so only
    // their handles need clearing.
    m_window = m_toolbarWindow1 = m_toolbarWindow2 = m_animateButton = nullptr;
}

// Does not lay out the children itself: a changed size makes Windows send WM_SIZE, and OnSize
// moves them.
void TimePanel::TimePanelMove(int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_window)
        MoveWindow(m_window, x, y, width, height, TRUE);
}

void TimePanel::OnSize(int height)
{
    RECT client = {};
    GetClientRect(m_window, &client);
    const int width = client.right - client.left;
    if (m_animateButton)
        MoveWindow(m_animateButton, kPanelMargin, kPanelMargin, kAnimateWidth, height - kAnimateHeightLoss, TRUE);
    if (m_toolbarWindow1)
        MoveWindow(m_toolbarWindow1, kToolbarLeft, kPanelMargin, width, kToolbarHeight, TRUE);
    if (m_toolbarWindow2)
        MoveWindow(m_toolbarWindow2, kToolbarLeft, kToolbarTop2, width, kToolbarHeight, TRUE);
}

// For Animate the state argument is ignored. The button is only repainted, and OnDrawAnimate reads
// the application's mode, so the mode must be changed before this call. Ids other than Animate and
// play have no effect.
void TimePanel::SetTimePanelButtonState(int id, int state)
{
    if (id == kTimePanelAnimate) {
        if (m_animateButton) {
            InvalidateRect(m_animateButton, nullptr, FALSE);
            // Paints at once instead of waiting for the next WM_PAINT.
            UpdateWindow(m_animateButton);
        }
        TimeSliderRefreshAnimateColor();
    } else if (id == kTimePanelPlay && m_play) {
        m_play->SetCheck(state ? TRUE : FALSE);
    }
}

// Animate is answered from the application's mode, play and Key Mode from the check of their
// buttons. Other ids and missing buttons give 0.
int TimePanel::GetTimePanelButtonState(int id)
{
    switch (id) {
    case kTimePanelPlay:
        return m_play ? m_play->IsChecked() : 0;
    case kTimePanelAnimate:
        return GetAppAnimateMode();
    case kTimePanelKeyMode:
        return m_keyMode ? m_keyMode->IsChecked() : 0;
    default:
        return 0;
    }
}

void TimePanel::ResetTimePanelButtons()
{
    if (m_play)
        m_play->SetCurFlyOff(0, FALSE);
    // The index must be reset before the next call, because UpdatePlayButtonImages selects
    // s_playModeIndex again and would bring the old entry back.
    s_playModeIndex = m_play ? m_play->GetCurFlyOff() : 0;
    UpdatePlayButtonImages(FALSE);
    if (m_keyMode && m_keyMode->IsChecked()) {
        m_keyMode->SetCheck(FALSE);
        ApplyKeyModeImages();
    }
    TimeSlider::ResetCreateKeyOptions();
}

void TimePanel::UpdateTimePanelTimeField()
{
    if (!m_timeField)
        return;
    CStr text;
    TimeToString(CmdGetTime(), text);
    m_timeField->SetText(text);
}

// Rebuilds both flyout entries from the playback settings and then selects the current one again.
void TimePanel::UpdatePlayButtonImages(BOOL pressedLook)
{
    if (!m_play)
        return;
    const BOOL realTime = CmdGetRealTimePlayback();
    const int speed = CmdGetPlaybackSpeed();
    // The pressed look applies only while nothing plays: a click during playback gets the normal
    // images even though OnCommand passes TRUE.
    const BOOL pressed = pressedLook && !CmdIsAnimPlaying();
    FlyOffData entries[2] = {};
    for (int entry = 0; entry < 2; entry++) {
        const PlayFlyoutImages images = PlayButtonImages(entry, realTime, speed, pressed);
        entries[entry] = FlyOffData{images.normal, images.pressed, images.normal, images.pressed};
    }
    Interface* core = GetCOREInterface();
    const int delay = core ? core->GetFlyOffTime() : 0;
    m_play->SetFlyOff(2, entries, delay, s_playModeIndex, FLY_UP);
    m_play->SetCurFlyOff(s_playModeIndex, FALSE);
}

void TimePanel::EnableAnimateButton(BOOL enable)
{
    if (m_animateButton)
        EnableWindow(m_animateButton, enable);
}

BOOL TimePanel::IsAnimateButtonEnabled()
{
    return m_animateButton && IsWindowEnabled(m_animateButton);
}

// The button type is a number in the low bits of the style, not a set of flags. The old type is
// therefore masked out first: type 4 combined with BS_OWNERDRAW, which is 11, would give 15.
void TimePanel::UpdateAnimateButton()
{
    if (!m_animateButton)
        return;
    LONG style = GetWindowLongA(m_animateButton, GWL_STYLE);
    SetWindowLongA(m_animateButton, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    InvalidateRect(m_animateButton, nullptr, FALSE);
}

// Reads the check of the Key Mode button, so callers change the check first. A missing button
// counts as key mode off.
void TimePanel::ApplyKeyModeImages()
{
    const bool keyMode = m_keyMode && m_keyMode->IsChecked();
    const int previous = keyMode ? kPreviousKeyImage : kPreviousFrameImage;
    const int next = keyMode ? kNextKeyImage : kNextFrameImage;
    HIMAGELIST images = TimePanelImages();
    if (m_previous)
        m_previous->SetImage(images, previous, previous, previous, previous, kTimePanelImageWidth,
                             kTimePanelImageHeight);
    if (m_next)
        m_next->SetImage(images, next, next, next, next, kTimePanelImageWidth, kTimePanelImageHeight);
}

// Works on the list from TimePanelImages, the one the toolbars were given, so they need only a
// refresh and no new SetImage. The redraw includes the Animate button, which looks up its system
// colours each time it is painted.
void TimePanel::ReloadImages()
{
    LoadTimePanelImages(TimePanelImages());
    for (ICustToolbar* bar : {m_toolbar1, m_toolbar2}) {
        if (bar)
            bar->Refresh();
    }
    if (m_window)
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Waits until the main window has handled the command. Play, for example, is sent as 65536 + 50021
// = 115557, with the panel's window as sender instead of the button.
void TimePanel::ForwardToMain(int id)
{
    if (m_parent)
        SendMessageA(m_parent, WM_COMMAND, MAKEWPARAM(id, kForwardedCode), reinterpret_cast<LPARAM>(m_window));
}

LRESULT TimePanel::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Tested before the general right-click case, because in set-key mode a right click on Animate
    // reverts keys instead of opening the dialog.
    if (id == kTimePanelAnimate) {
        OnAnimateCommand(code);
        return 0;
    }
    if (code == BN_RIGHTCLICK) {
        ShowTimeConfigDialog();
        return 0;
    }
    switch (id) {
    // The keyboard command has to flip the check itself; in the next case the click has already
    // flipped the check button, so only the images follow.
    case kTimePanelKeyModeToggleCommand:
        if (m_keyMode)
            m_keyMode->SetCheck(!m_keyMode->IsChecked());
        ApplyKeyModeImages();
        return 0;
    case kTimePanelKeyMode:
        ApplyKeyModeImages();
        return 0;
    // Swallowed here so that it is not forwarded; a typed time arrives as CC_EDIT_ENTER and goes
    // to OnTimeEntered.
    case kTimePanelTimeField:
        return 0;
    case kTimePanelTimeConfig:
        if (CmdIsAnimPlaying())
            CmdStopAnimPlayback();
        ShowTimeConfigDialog();
        return 0;
    case kTimePanelPlay:
        // Choosing a flyout entry records it and then carries on like a click, so it also sends
        // the play command. Other notification codes stop here.
        if (code == BN_FLYOFF && m_play)
            s_playModeIndex = m_play->GetCurFlyOff();
        else if (code != BN_CLICKED)
            return 0;
        // Done before forwarding, because the images depend on whether playback is running at the
        // moment of the click.
        UpdatePlayButtonImages(TRUE);
        ForwardToMain(id);
        return 0;
    default:
        if (code == BN_CLICKED)
            ForwardToMain(id);
        return 0;
    }
}

// In set-key mode a plain click commits the set keys, while a Shift click or a right click reverts
// them. Whatever the branch or code, the focus goes back to the parent window at the end.
void TimePanel::OnAnimateCommand(int code)
{
    if (GetModeServices().GetSetKeyMode()) {
        const bool click = code == BN_CLICKED;
        if (click || code == BN_RIGHTCLICK) {
            // GetKeyState is negative while the key is down, so zero or more means Shift is up.
            if (click && GetKeyState(VK_SHIFT) >= 0)
                CommitSetKeys();
            else
                RevertSetKeys();
            RedrawViews(CmdGetTime(), kSetKeyRedrawKind);
        }
    } else if (code == BN_CLICKED) {
        ForwardToMain(kTimePanelAnimate);
    } else if (code == BN_RIGHTCLICK) {
        ShowTimeConfigDialog();
    }
    if (m_parent)
        SetFocus(m_parent);
}

void TimePanel::OnTimeEntered()
{
    if (!m_timeField)
        return;
    // One byte more than the limit given to GetText, which leaves room for the terminating zero.
    char text[kTimeTextLimit + 1] = {};
    m_timeField->GetText(text, kTimeTextLimit);
    TimeValue t = 0;
    if (!StringToTime(text, t)) {
        // Text that is not a time is replaced by the current time, and the scene's time stays as
        // it was.
        UpdateTimePanelTimeField();
        return;
    }
    // Holds the time within the animation range: with a range of 0 to 16000, 20000 becomes 16000
    // and -500 becomes 0. The macro recorder below gets this limited value, not the typed one.
    t = std::max(CmdGetAnimStart(), std::min(t, CmdGetAnimEnd()));
    CmdSetTime(t, 1, 1);
    if (macroRecorder)
        macroRecorder->Assign("sliderTime", mr_time, t);
}

// Collected afresh for each tooltip request, so the text follows the state at that moment.
TimePanelTipState TimePanel::CurrentTipState()
{
    TimePanelTipState state;
    state.keyMode = m_keyMode ? m_keyMode->IsChecked() : FALSE;
    state.playing = CmdIsAnimPlaying();
    state.flyoutEntry = m_play ? m_play->GetCurFlyOff() : 0;
    state.realTime = CmdGetRealTimePlayback();
    state.speed = CmdGetPlaybackSpeed();
    return state;
}

LRESULT TimePanel::OnNotify(NMHDR* header)
{
    if (!header)
        return 0;
    if (header->code == kPanelTipGetText) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        // The tooltip identifies its tool by window handle, so idFrom is turned back into a
        // control id here.
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
        CStr prompt;
        SplitTimePanelTip(TimePanelTipText(id, CurrentTipState()), m_tipText, prompt);
        // Kept until the show notification, which carries no text of its own.
        m_tipPrompt = prompt;
        // The tooltip reads this pointer after the handler has returned, so the text lives in a
        // member. Without a text buffer, the structure's own szText is used.
        info->lpszText = m_tipText.dataForWrite() ? m_tipText.dataForWrite() : info->szText;
        return 0;
    }
    if (header->code == kPanelTipShow)
        ShowTipPrompt(m_tipPrompt);
    else if (header->code == kPanelTipPop)
        HideTipPrompt();
    return 0;
}

// Removes the earlier prompt first, so the panel has at most one on the status line. An empty
// prompt therefore just clears the old one.
void TimePanel::ShowTipPrompt(const char* prompt)
{
    HideTipPrompt();
    if (!prompt || !*prompt)
        return;
    StatusPushPrompt(prompt);
    m_promptShown = true;
}

// Pops only what ShowTipPrompt pushed, so repeated calls do not remove a prompt that belongs to
// someone else.
void TimePanel::HideTipPrompt()
{
    if (!m_promptShown)
        return;
    m_promptShown = false;
    StatusPopPrompt();
}
