// The status panel's windows: creation, layout, the separator and the
// panel's window procedure.
#include <status/StatusPanel.h>
#include <modal/CallbackBoundary.h>
#include <status/intern/StatusIntern.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <pravel/ConfigManager.h>

#include <algorithm>

namespace {

// Creates the status panel and its child windows, lays them out around a movable separator and
// routes the panel's messages. Create allows one panel at a time and publishes it in s_thePanel
// only after Build has made the window. The window stores the object's pointer, WindowProc passes
// messages to Proc, and WM_NCDESTROY deletes the object, so the window's life decides the panel's.
// Size changes and separator drags both end in Layout. A mouse hook on the main window's thread
// sends the cursor position to the panel for its readout.
const char kPanelClass[] = "StatusPanel";
const char kWindowStateSection[] = "WindowState";
const char kListenerWidthKey[] = "ListenerWidth";
constexpr DWORD kPanelHelpId = 5730;
constexpr int kSeparatorWidth = 4;
// Measured from the separator's left edge: the separator takes 4 pixels and leaves 2 free before
// the rows.
constexpr int kRowLeftGap = 6;
constexpr int kUpperRowTop = 2;
// The upper row starts at 2 and is 25 high, so the lower one follows directly at 27.
constexpr int kLowerRowTop = 27;
constexpr int kRowHeight = 25;
constexpr int kListenerMargin = 2;
// A separator drag reports x above this as a negative position.
constexpr int kNegativeXFrom = 35000;
constexpr int kWordWrap = 65535;
constexpr int kNotifyUnitsChanged = 1;

// Null until Build has finished and again after the destructor, so code that runs in between must
// accept a null panel.
StatusPanel* s_thePanel = nullptr;
bool s_classesRegistered = false;

LRESULT CALLBACK SeparatorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT rc;
        GetClientRect(window, &rc);
        FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Capture keeps the moves coming when the pointer leaves the 4-pixel strip during a drag.
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE: {
        StatusPanel* panel = StatusPanel::Get();
        if (!(wParam & MK_LBUTTON) || !panel)
            return 0;
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The separator moves with each step of the drag, so its own coordinates shift; the
        // panel's give a steady origin.
        MapWindowPoints(window, panel->Window(), &at, 1);
        int x = at.x & 0xFFFF;
        if (x > kNegativeXFrom)
            x -= kWordWrap;
        InvalidateRect(panel->Window(), nullptr, TRUE);
        // A drag past the panel's left edge stops at a width of 2. The upper limit is applied in
        // SetListenerWidth.
        panel->SetListenerWidth(std::max(x, kListenerMargin));
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterPanelClasses(HINSTANCE instance)
{
    if (s_classesRegistered)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = GetColorManager()->GetSysBrush(COLOR_BTNFACE);
    // The panel class starts with the default procedure; Build puts in the real one once the
    // object's pointer is stored.
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kPanelClass;
    // Room for the StatusPanel pointer that WindowProc reads at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    RegisterClassA(&wc);
    wc.lpfnWndProc = GuardedWindowProc<SeparatorProc>;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE));
    wc.lpszClassName = SEPWINDOWCLASS;
    wc.cbWndExtra = 0;
    RegisterClassA(&wc);
    s_classesRegistered = true;
}

void OnUnitsChanged(void* param, NotifyInfo*)
{
    static_cast<StatusPanel*>(param)->ShowGridSpacing();
}

// The value starts as the fallback, which is returned unchanged when there is no configuration
// manager.
int ConfigInt(const char* section, const char* key, int fallback)
{
    ConfigManager* config = getCfgMgr();
    int value = fallback;
    if (config) {
        config->setSection(section);
        config->getInt(key, &value);
    }
    return value;
}

} // namespace

StatusPanel* StatusPanel::Get()
{
    return s_thePanel;
}

// A second call returns the existing panel and ignores its arguments. Null means the window could
// not be created.
StatusPanel* StatusPanel::Create(HWND mainWindow, DWORD style)
{
    if (s_thePanel)
        return s_thePanel;
    auto* panel = new StatusPanel;
    panel->Build(mainWindow, style);
    // With no window there will be no WM_NCDESTROY to delete the object, so it is deleted here.
    if (!panel->m_window) {
        delete panel;
        return nullptr;
    }
    s_thePanel = panel;
    return panel;
}

void StatusPanel::Build(HWND mainWindow, DWORD style)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    m_main = mainWindow;
    InitCustomControls(instance);
    RegisterPanelClasses(instance);
    m_window = CreateWindowExA(0, kPanelClass, "", style | WS_CLIPCHILDREN, 0, 0, 0, 0, mainWindow, nullptr, instance,
                               nullptr);
    if (!m_window)
        return;
    // The pointer is stored before the procedure is swapped, so the first message WindowProc gets
    // already finds its panel.
    SetWindowLongPtrA(m_window, 0, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<WindowProc>));
    SetWindowContextHelpId(m_window, kPanelHelpId);
    m_separator =
        CreateWindowExA(0, SEPWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window, nullptr, instance, nullptr);
    // The type-in is made before the rows, and gets its edits and spinners further down, when the
    // upper row exists.
    m_typeIn = std::make_unique<StatusTransformTypeIn>(m_window);
    m_listenerWidth = ConfigInt(kWindowStateSection, kListenerWidthKey, m_listenerWidth);
    // Read once, here; while it is off, SetFpsField ignores the readouts.
    m_showFps = ConfigInt("Performance", "ShowFPS", 0) != 0;
    m_images = MakeStatusImages();
    BuildUpperRow();
    BuildLowerRow();
    BuildProgressWindows();
    // The hook covers only the main window's thread, so it needs no module handle.
    m_hook =
        SetWindowsHookExA(WH_MOUSE, GuardedHookProc<MouseHook>, nullptr, GetWindowThreadProcessId(mainWindow, nullptr));
    PushPrompt(StatusText(kFirstPromptText).c_str());
    if (m_upper) {
        HWND edits[3] = {};
        HWND spinners[3] = {};
        for (int axis = 0; axis < 3; ++axis) {
            edits[axis] = m_upper->GetItemHwnd(statusids::kTypeInEdits[axis]);
            spinners[axis] = m_upper->GetItemHwnd(statusids::kTypeInSpinners[axis]);
        }
        m_typeIn->SetControls(edits, spinners);
    }
    // The destructor must unregister with the same three values, or the callback would be left
    // with a pointer to a deleted panel.
    RegisterNotification(OnUnitsChanged, this, kNotifyUnitsChanged);
    Interface* core = GetCOREInterface();
    // Checked means window selection, the opposite of crossing; TooltipText reads the check the
    // same way.
    SetButtonCheck(statusids::kCrossingButton, core && !core->GetCrossing());
}

// Also runs for a panel whose window was never created, hence the tests before each release.
StatusPanel::~StatusPanel()
{
    m_typeIn.reset();
    UnRegisterNotification(OnUnitsChanged, this, kNotifyUnitsChanged);
    StopPollThread();
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    if (m_upper)
        ReleaseICustToolbar(m_upper);
    if (m_lower)
        ReleaseICustToolbar(m_lower);
    if (m_images)
        ImageList_Destroy(m_images);
    if (s_thePanel == this)
        s_thePanel = nullptr;
}

void StatusPanel::SuspendTypeIn(bool on)
{
    // The flag is kept here as well because ShowCursorPosition reads it and stops updating the
    // fields while it is set.
    m_typeInSuspended = on;
    if (m_typeIn)
        m_typeIn->SetSuspended(on);
}

void StatusPanel::SetTypeInAbsolute(bool absolute)
{
    if (m_typeIn)
        m_typeIn->SetAbsolute(absolute);
    // The button shows offset mode, so absolute leaves it unchecked.
    SetButtonCheck(statusids::kTypeInModeButton, absolute ? FALSE : TRUE);
}

// ---- layout ----

void StatusPanel::SetRect(int x, int y, int width, int height)
{
    // MoveWindow sends WM_SIZE before it returns when the size changes, and Layout then replaces
    // m_width with the client width, raised to the minimum if needed.
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    MoveWindow(m_window, x, y, width, height, TRUE);
}

void StatusPanel::Layout(int width)
{
    // A narrower window is laid out at the minimum width, and its right end is cut off.
    m_width = std::max(width, statusids::kMinimumWidth);
    RECT client{};
    GetClientRect(m_window, &client);
    const int height = client.bottom;
    // With a width of 1000 and a listener of 200, the separator stands at 200 and both rows start
    // at 206 and are 794 wide.
    const int rowWidth = m_width - m_listenerWidth - kRowLeftGap;
    MoveWindow(m_separator, m_listenerWidth, 0, kSeparatorWidth, height, TRUE);
    MoveWindow(m_upperWindow, m_listenerWidth + kRowLeftGap, kUpperRowTop, rowWidth, kRowHeight, TRUE);
    MoveWindow(m_lowerWindow, m_listenerWidth + kRowLeftGap, kLowerRowTop, rowWidth, kRowHeight, TRUE);
    if (m_listener)
        MoveWindow(m_listener, kListenerMargin, kListenerMargin, m_listenerWidth - 2 * kListenerMargin,
                   height - 2 * kListenerMargin, TRUE);
}

void StatusPanel::SetListenerWidth(int width)
{
    // In a panel 1000 wide, a request for 1200 becomes 994, which leaves the rows no width but
    // never a negative one. The limited value is the one saved, at every step of a drag.
    m_listenerWidth = std::min(width, m_width - kRowLeftGap);
    Layout(m_width);
    if (ConfigManager* config = getCfgMgr()) {
        config->setSection(kWindowStateSection);
        config->putInt(kListenerWidthKey, m_listenerWidth);
    }
}

void StatusPanel::SetListenerWindow(HWND window)
{
    // Null detaches the listener and leaves the layout as it is.
    m_listener = window;
    if (window)
        Layout(m_width);
}

// The time panel and the view controls are shown and hidden together with this panel.
void StatusPanel::SetVisible(BOOL visible)
{
    const int show = visible ? SW_SHOW : SW_HIDE;
    ShowWindow(m_window, show);
    if (HWND time = TimePanelGetWindow())
        ShowWindow(time, show);
    if (HWND navigation = ViewControlPanelGetWindow())
        ShowWindow(navigation, show);
    RecalcMainLayout();
    if (Interface* core = GetCOREInterface())
        core->ForceCompleteRedraw(FALSE);
}

BOOL StatusPanel::IsVisible() const
{
    return IsWindowVisible(m_window);
}

void StatusPanel::ToggleListenerFocus()
{
    // From the listener the focus goes to the active viewport, and from anywhere else to the
    // listener. Without an active viewport it stays where it is.
    if (m_listener && GetFocus() == m_listener) {
        const int slot = GetActiveViewportIndex();
        if (HWND view = slot >= 0 ? GetViewportWindow(slot) : nullptr)
            SetFocus(view);
        return;
    }
    if (m_listener)
        SetFocus(m_listener);
}

// ---- the window procedure ----

LRESULT CALLBACK StatusPanel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* panel = reinterpret_cast<StatusPanel*>(GetWindowLongPtrA(window, 0));
    if (!panel)
        return DefWindowProcA(window, message, wParam, lParam);
    // This is the last message a window gets. The stored pointer is cleared before the delete so
    // that nothing can reach the object through the window, and the default call uses only the
    // parameters. Pointers from Get() must not be kept beyond this.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        delete panel;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return panel->Proc(message, wParam, lParam);
}

LRESULT StatusPanel::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The low word is the new client width; Layout asks the window for the height itself.
        Layout(LOWORD(lParam));
        return 0;
    case WM_PAINT:
        PaintProgressText();
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(lParam);
    case WM_TIMER:
        OnTempPromptTimer();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        // Stock brushes belong to the system, so no one has to delete this one.
        return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
    case WM_LBUTTONDOWN:
        SetFocus(m_window);
        return 0;
    case WM_RBUTTONDOWN:
        SetFocus(m_window);
        WriteDisplayDriverValue(m_displayDriverValue);
        return 0;
    case statusids::kCursorMessage:
        // Screen coordinates from MouseHook. They travel as full values, not packed words, so -100
        // on a monitor to the left comes back as -100.
        ShowCursorPosition(POINT{static_cast<LONG>(wParam), static_cast<LONG>(lParam)});
        return 0;
    case WM_DESTROY:
        // The type-in lets its fields go while they still exist.
        m_typeIn.reset();
        return 0;
    case statusids::kTypeInRefreshMessage:
        if (m_typeIn)
            m_typeIn->Refresh(false);
        return 0;
    case statusids::kTypeInTabMessage:
        // lParam holds a window handle, and wParam is 1 for one of the two tab directions.
        if (m_typeIn)
            m_typeIn->Tab(reinterpret_cast<HWND>(lParam), wParam == 1);
        return 0;
    // A spinner drag arrives as button down, changes and button up, which become Begin, Change and
    // End. The low word of the last two names the spinner.
    case CC_SPINNER_BUTTONDOWN:
        if (m_typeIn)
            m_typeIn->Begin();
        return 0;
    case CC_SPINNER_CHANGE:
        if (m_typeIn)
            m_typeIn->Change(LOWORD(wParam), HIWORD(wParam) != 0);
        return 0;
    case CC_SPINNER_BUTTONUP:
        // The spinner reports 0 in the high word when it was cancelled.
        if (m_typeIn)
            m_typeIn->End(LOWORD(wParam), HIWORD(wParam) == 0);
        return 0;
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT CALLBACK StatusPanel::MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    StatusPanel* panel = s_thePanel;
    if (code >= 0 && panel && lParam) {
        const POINT at = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt;
        // SendMessage returns only when the readout is updated, so this work is part of handling
        // each mouse message on the thread.
        SendMessageA(panel->m_window, statusids::kCursorMessage, static_cast<WPARAM>(at.x), at.y);
    }
    // The chain is continued in every case, so the hook never swallows a mouse message.
    return CallNextHookEx(panel ? panel->m_hook : nullptr, code, wParam, lParam);
}
