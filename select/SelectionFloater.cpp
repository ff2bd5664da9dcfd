// The selection floater: the Select Objects procedure on a state of its
// own, in a modeless window that refreshes after every selection change
// and remembers where it stood.
#include <select/SelectionFloater.h>

#include <modal/CallbackBoundary.h>
#include <select/NodeSelection.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>

namespace SelectByName {

namespace {

// Runs one modeless window on the Select Objects procedure, with a State held by a
// SelectionFloater object. ShowSelectionFloater creates the object first, then the window, whose
// WM_INITDIALOG hands that State to DialogProc. Selection changes reach NotifyRefChanged, which
// only invalidates a corner; the WM_PAINT that follows issues the refresh command. Closing deletes
// the object while its window still exists, because the destructor reads the window's position,
// and then destroys the window. The position is kept both in the configuration and in
// g_lastPosition.
constexpr int IDS_FLOATER_CAPTION = 20805;
constexpr int IDS_FLOATER_CLOSE = 10177;
constexpr const char* kPositionSection = "WindowState";
constexpr const char* kPositionKey = "SelectionFloaterPos";
constexpr int kPositionValues = 2;
// The corner the selection's changes invalidate; the paint that follows
// refreshes the list once, however many changes came before it.
constexpr RECT kRefreshCorner = {0, 0, 10, 10};

SelectionFloater* g_floater = nullptr;
// -1, -1 stands for no position yet, so PlaceFloater tests both coordinates: -1, 40 still counts
// as a position.
POINT g_lastPosition = {-1, -1};

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

POINT TopLeft(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top};
}

// Stores the top left corner in screen coordinates; the size is not kept.
void WritePosition(HWND window)
{
    const POINT at = TopLeft(window);
    const int values[kPositionValues] = {at.x, at.y};
    if (ConfigManager* config = getCfgMgr()) {
        config->setSection(kPositionSection);
        config->putIntArray(kPositionKey, values, kPositionValues);
    }
}

bool ReadPosition(POINT& at)
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return false;
    config->setSection(kPositionSection);
    int values[kPositionValues] = {};
    // The count goes in as the room in values and comes back as the number read; fewer than two
    // numbers count as no position, and the caller's point stays untouched.
    int count = kPositionValues;
    if (!config->getIntArray(kPositionKey, values, &count) || count < kPositionValues)
        return false;
    at = {values[0], values[1]};
    return true;
}

void MoveTo(HWND window, POINT at)
{
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreOverParent(HWND window)
{
    HWND parent = GetWindow(window, GW_OWNER);
    RECT area{};
    if (parent)
        GetWindowRect(parent, &area);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT own{};
    GetWindowRect(window, &own);
    // For an owner spanning 100 to 1100 and a window 300 wide, x is 100 + (1000 - 300) / 2 = 450.
    MoveTo(window, {area.left + ((area.right - area.left) - (own.right - own.left)) / 2,
                    area.top + ((area.bottom - area.top) - (own.bottom - own.top)) / 2});
}

// The configured position wins over the one remembered in this run, and centring is the last
// resort.
void PlaceFloater(HWND window)
{
    POINT at{};
    if (ReadPosition(at)) {
        MoveTo(window, at);
        g_lastPosition = at;
    } else if (g_lastPosition.x != -1 || g_lastPosition.y != -1) {
        MoveTo(window, g_lastPosition);
    } else {
        CentreOverParent(window);
    }
}

void CloseFloaterWindow(HWND window)
{
    // The delete must precede DestroyWindow, since the destructor measures the window. The State
    // goes with the object, so DWLP_USER is cleared next and messages sent during destruction find
    // a null state.
    if (g_floater && g_floater->Window() == window)
        delete g_floater;
    SetWindowLongPtrA(window, DWLP_USER, 0);
    if (Interface* ip = GetCOREInterface())
        ip->UnRegisterDlgWnd(window);
    DestroyWindow(window);
}

INT_PTR CALLBACK FloaterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* floater = reinterpret_cast<SelectionFloater*>(lParam);
        floater->SetWindow(window);
        if (Interface* ip = GetCOREInterface())
            ip->RegisterDlgWnd(window);
        SetWindowTextA(window, getResMgr()->getString(IDS_FLOATER_CAPTION));
        PlaceFloater(window);
        SetDlgItemTextA(window, IDCANCEL, getResMgr()->getString(IDS_FLOATER_CLOSE));
        return DialogProc(window, message, wParam, reinterpret_cast<LPARAM>(&floater->DialogState()));
    }
    case WM_PAINT: {
        // The state is null before initialisation and after closing. The updating test keeps a
        // paint that arrives during a list update from starting another one.
        const State* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, DWLP_USER));
        if (state && !state->updating)
            DialogProc(window, WM_COMMAND, Ids::kRefreshCommand, 0);
        return FALSE;
    }
    case WM_COMMAND:
        // Only the close button is taken here; other commands fall through to the shared procedure
        // below.
        if (LOWORD(wParam) != IDCANCEL)
            break;
        CloseFloaterWindow(window);
        return TRUE;
    case WM_CLOSE:
        CloseFloaterWindow(window);
        return TRUE;
    case WM_EXITSIZEMOVE:
        WritePosition(window);
        return TRUE;
    default:
        break;
    }
    return DialogProc(window, message, wParam, lParam);
}

} // namespace

SelectionFloater::SelectionFloater()
{
    m_state.options = SharedOptions();
    m_state.floater = this;
    MakeRefByID(FOREVER, 0, Selection::GetSelectionSet());
}

SelectionFloater::~SelectionFloater()
{
    if (m_window) {
        g_lastPosition = TopLeft(m_window);
        WritePosition(m_window);
    }
    // References are dropped here rather than in the base destructor, where the overrides of
    // GetReference and SetReference would no longer be reached.
    DeleteAllRefsFromMe();
    if (g_floater == this)
        g_floater = nullptr;
    SharedOptions() = m_state.options;
}

RefResult SelectionFloater::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message)
{
    // m_window is null until WM_INITDIALOG, so earlier notifications are ignored.
    if ((message == REFMSG_CHANGE || message == REFMSG_SEL_SET_CHANGED) && m_window)
        InvalidateRect(m_window, &kRefreshCorner, FALSE);
    return REF_SUCCEED;
}

HWND FloaterWindow()
{
    return g_floater ? g_floater->Window() : nullptr;
}

void ShowSelectionFloater()
{
    if (HWND window = FloaterWindow()) {
        ShowWindow(window, SW_SHOWNORMAL);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    HINSTANCE instance = getResMgr()->getHInst();
    InitCustomControls(instance);
    g_floater = new SelectionFloater;
    HWND window = ModelessDialogA(instance, MAKEINTRESOURCEA(Ids::kTemplate), MainWindow(), FloaterProc,
                                  reinterpret_cast<LPARAM>(g_floater));
    if (!window) {
        // The destructor also clears g_floater, so the next call starts afresh.
        delete g_floater;
        return;
    }
    ShowWindow(window, SW_SHOW);
}

void UpdateSelectionFloater()
{
    if (HWND window = FloaterWindow())
        InvalidateRect(window, &kRefreshCorner, FALSE);
}

void CloseSelectionFloater()
{
    // Sent rather than posted, so the floater is gone when this returns.
    if (HWND window = FloaterWindow())
        SendMessageA(window, WM_CLOSE, 0, 0);
}

void ResetLastFloaterPosition()
{
    g_lastPosition = {-1, -1};
}

} // namespace SelectByName
