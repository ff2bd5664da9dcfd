// The open track views: window classes, the tree-entry slots, floating and
// embedded views, and the operations that reach every open view at once.
#include <modal/CallbackBoundary.h>
#include <animation/intern/TrackClipboard.h>
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewRuler.h>
#include <animation/intern/TrackViewWindow.h>
#include <animation/intern/ZIrodTrackViewHost.h>

#include <services/AppShellServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>

#include <orvane/controls/ColorMan.h>
#include <orvane/services/TrackView.h>

#include <algorithm>
#include <iterator>

namespace {

// Bits 1 to 15 belong to ordinary views; bit 0 to every secondary one.
constexpr DWORD kOrdinarySlots = 0xFFFE;
constexpr DWORD kSecondarySlot = 0x1;
constexpr int kPopUpHeight = 300;
constexpr DWORD kPopUpHelpId = 3459;
constexpr int kAppSmallIcon = 34;

// A set bit is a slot held by an ordinary view. Bit 0 is never set here, since the secondary views
// share it.
DWORD s_usedSlots = 0;
std::vector<TVWindow*> s_openViews;
// Frames of the floating views in the order they were opened. Each frame takes itself out when it
// is destroyed.
std::vector<HWND> s_popUps;
HWND s_lastActive = nullptr;
bool s_noEraseDrawing = true;
bool s_classesRegistered = false;
// One hidden window of each pane class, through which a colour change
// gives the class a new background brush.
const char* const kPaneClasses[] = {"TVLabelWindow", "TVTrackWindow", "TVSplitWindow", "TVTimeWindow"};
HWND s_classWindows[std::size(kPaneClasses)] = {};
constexpr DWORD kPaneClassColour = 39;

// Each pane class gets its own instance, with the member function that handles its messages fixed
// at compile time. The view travels from CreateWindowEx through the create parameters into the
// window's user data.
template <LRESULT (TVWindow::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK PaneProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    // The create parameters come with this message, so the view has to be stored now. Messages
    // that arrive earlier find no view and get the default handling.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* view = reinterpret_cast<TVWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Cuts the link to the view, so what still comes after this, such as WM_NCDESTROY, goes to the
    // default procedure and does not reach a view that may be gone.
    if (msg == WM_DESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    }
    // The handler runs only once the view knows this window as its own or as one of its panes.
    // Messages sent while the window is still being created, and those of the hidden class
    // windows, get the default handling.
    if (!view || (msg == WM_NCCREATE) || (view->Window() != window && view->ViewOfPane(window) < 0))
        return DefWindowProcA(window, msg, wp, lp);
    return (view->*Handler)(window, msg, wp, lp);
}

// The frame of a floating view.  Its user data is the view.
LRESULT CALLBACK PopUpProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    // OpenTrackViewFrame stores the view only after building it, so the messages of the frame's
    // own creation take the default path.
    auto* view = reinterpret_cast<TVWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!view)
        return DefWindowProcA(window, msg, wp, lp);
    switch (msg) {
    // The frame owns its view and deletes it here. The user data is cleared before the delete, so
    // messages set off by the view's destruction no longer find it.
    case WM_DESTROY:
        RemoveTrackViewPopUp(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete view;
        return 0;
    case WM_SIZE:
        // A minimised frame reports no useful client size, so the view keeps the size it had.
        if (wp != SIZE_MINIMIZED)
            MoveWindow(view->Window(), 0, 0, LOWORD(lp), HIWORD(lp), FALSE);
        return 0;
    // Activation hands the delete key, the track view keys and the current layout name to this
    // view. Deactivation gives back the keys and clears the last active view, but the current name
    // stays, so GetCurrentTrackViewName still answers with it.
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            TakeTrackViewDeleteKey(view->Window());
            ActivateTrackViewKeys(view->Window());
            SetLastActiveTrackView(view->Window());
            SetCurrentTrackViewName(view->layout);
        } else {
            ReleaseTrackViewDeleteKey(view->Window());
            DeactivateTrackViewKeys(view->Window());
            SetLastActiveTrackView(nullptr);
        }
        return 0;
    // A modal dialog disables the frame that owns it. Passing the state on disables the main
    // window for the same time and enables it again afterwards.
    case WM_ENABLE:
        if (HWND main = GetAppMainWindow())
            EnableWindow(main, static_cast<BOOL>(wp));
        return 0;
    case WM_QUERYOPEN:
        // A minimised view stays so while a long operation shows progress.
        return StatusInProgressMode() ? FALSE : TRUE;
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lp);
        getHelpSys()->help(HELP_TYPE_CONTEXT, info ? info->dwContextId : kPopUpHelpId);
        return TRUE;
    }
    // The frame receives the wheel message, so it is passed on under the view's own window handle,
    // which is the one OnViewMessage works with.
    case WM_MOUSEWHEEL:
        view->OnViewMessage(view->Window(), msg, wp, lp);
        return 1;
    default:
        return DefWindowProcA(window, msg, wp, lp);
    }
}

void RegisterOne(const char* name, UINT style, WNDPROC proc, HBRUSH background, int windowExtra, bool icon)
{
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.cbWndExtra = windowExtra;
    wc.lpszClassName = name;
    if (icon)
        wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAppSmallIcon));
    RegisterClassA(&wc);
}

// The background each pane class takes from the current colours.
HBRUSH PaneClassBrush(size_t pane)
{
    // The cases follow the order of kPaneClasses: 0 is the label pane, 2 the splitter, and the key
    // and time panes share the default. Without a colour manager the system button face stands in.
    IColorManager* colours = GetColorManager();
    switch (pane) {
    case 0:
        return GetTrackViewLabelBrush();
    case 2:
        return colours ? colours->GetSysBrush(COLOR_BTNFACE) : GetSysColorBrush(COLOR_BTNFACE);
    default:
        return colours ? colours->GetBrush(ColorId(kPaneClassColour)) : GetSysColorBrush(COLOR_BTNFACE);
    }
}

} // namespace

bool RegisterTrackViewClasses()
{
    if (s_classesRegistered) {
        // DestroyTrackViewClassWindows takes the hidden windows away but leaves the classes
        // registered. A missing first window shows that this happened, and the brushes have to be
        // set again.
        if (!s_classWindows[0])
            RenewTrackViewClassBrushes();
        return true;
    }
    if (IsAppBatchMode())
        return false;
    // The pane classes start without a background; RenewTrackViewClassBrushes supplies it at the
    // end, and again after each colour change.
    RegisterOne("TVLabelWindow", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                GuardedWindowProc<PaneProc<&TVWindow::OnLabelMessage>>, nullptr, 0, false);
    RegisterOne("TVTrackWindow", CS_DBLCLKS, GuardedWindowProc<PaneProc<&TVWindow::OnKeyMessage>>, nullptr, 0, false);
    RegisterOne("TVWindow", CS_DBLCLKS, GuardedWindowProc<PaneProc<&TVWindow::OnViewMessage>>, nullptr, 0, true);
    RegisterOne("TVPopUp", CS_DBLCLKS, GuardedWindowProc<PopUpProc>, nullptr, sizeof(LONG_PTR), true);
    RegisterOne("ZIrodTrackView", CS_DBLCLKS, GuardedWindowProc<ZIrodTrackViewWndProc>, PaneClassBrush(1),
                sizeof(LONG_PTR), true);
    RegisterTrackViewRulerClasses();
    // Has to be set before the renewal below, which returns at once while the flag is false.
    s_classesRegistered = true;
    RenewTrackViewClassBrushes();
    return true;
}

void RenewTrackViewClassBrushes()
{
    if (!s_classesRegistered)
        return;
    for (size_t i = 0; i < std::size(kPaneClasses); ++i) {
        // Created without create parameters, so PaneProc finds no view and leaves the window to
        // the default procedure. A window that exists already is used again.
        if (!s_classWindows[i])
            s_classWindows[i] = CreateWindowExA(0, kPaneClasses[i], "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                                GetModuleHandleA(nullptr), nullptr);
        if (s_classWindows[i])
            SetClassLongPtrA(s_classWindows[i], GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(PaneClassBrush(i)));
    }
}

void DestroyTrackViewClassWindows()
{
    for (HWND& window : s_classWindows) {
        if (!window)
            continue;
        // The label brush goes with the images: no class keeps it.
        SetClassLongPtrA(window, GCLP_HBRBACKGROUND, 0);
        DestroyWindow(window);
        // The null handle lets RegisterTrackViewClasses see that the windows must be made again.
        window = nullptr;
    }
}

// Reads the brush back from the class itself. The answer is null for a name outside kPaneClasses
// and while the hidden window does not exist.
HBRUSH GetTrackViewClassBrush(const char* className)
{
    for (size_t i = 0; i < std::size(kPaneClasses); ++i) {
        if (lstrcmpA(kPaneClasses[i], className) == 0)
            return s_classWindows[i] ? reinterpret_cast<HBRUSH>(GetClassLongPtrA(s_classWindows[i], GCLP_HBRBACKGROUND))
                                     : nullptr;
    }
    return nullptr;
}

// True while at least one of the fifteen ordinary slots is free. Secondary views do not count
// towards the limit.
bool CanOpenTrackView()
{
    return (s_usedSlots & kOrdinarySlots) != kOrdinarySlots;
}

DWORD TakeTreeEntrySlot(DWORD flags)
{
    if (flags & kTrackViewSecondary)
        return kSecondarySlot;
    // Takes the lowest free slot: with 0x2 and 0x4 in use the answer is 0x8. The loop ends when
    // the bit leaves the mask at 0x10000, and 0 then means that no slot is left.
    for (DWORD bit = 0x2; bit & kOrdinarySlots; bit <<= 1) {
        if (!(s_usedSlots & bit)) {
            s_usedSlots |= bit;
            return bit;
        }
    }
    return 0;
}

void ReturnTreeEntrySlot(DWORD slot, DWORD flags)
{
    // The secondary slot is shared and was never marked as used, so there is nothing to give back.
    if (!(flags & kTrackViewSecondary))
        s_usedSlots &= ~slot;
}

void AddOpenTrackView(TVWindow* view)
{
    s_openViews.push_back(view);
}

void RemoveOpenTrackView(TVWindow* view)
{
    auto it = std::find(s_openViews.begin(), s_openViews.end(), view);
    if (it != s_openViews.end())
        s_openViews.erase(it);
}

// Hands out the live list, not a copy: opening or closing a view while walking it invalidates the
// walker's iterators.
const std::vector<TVWindow*>& OpenTrackViews()
{
    return s_openViews;
}

int GetOpenTrackViewCount()
{
    return static_cast<int>(s_openViews.size());
}

void SetLastActiveTrackView(HWND window)
{
    s_lastActive = window;
}

HWND GetLastActiveTrackView()
{
    return s_lastActive;
}

bool GetTrackViewNoEraseDrawing()
{
    return s_noEraseDrawing;
}

void SetTrackViewNoEraseDrawingOption(bool on)
{
    s_noEraseDrawing = on;
}

TVWindow* TrackViewFromWindow(HWND window)
{
    if (!window || !IsWindow(window))
        return nullptr;
    char name[32] = {};
    // The class is checked before the user data is read, because other windows keep something else
    // there. A pane handle gives null too, and so does a frame whose view is not yet stored or
    // already gone.
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "TVWindow") != 0 && lstrcmpA(name, "TVPopUp") != 0)
        return nullptr;
    return reinterpret_cast<TVWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

TVWindow* FindOpenTrackView(const TrackViewLayout* record)
{
    for (TVWindow* view : s_openViews) {
        // A null record matches nothing; otherwise it would find a view that has lost its own
        // record.
        if (record && view->layout == record)
            return view;
    }
    return nullptr;
}

// Builds a floating view in a fixed order: frame, layout record, view. Null is returned in batch
// mode, when the ordinary slots are used up, or when the classes, the frame or the record cannot
// be had.
HWND OpenTrackViewFrame(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex)
{
    if (IsAppBatchMode() || !CanOpenTrackView())
        return nullptr;
    if (!RegisterTrackViewClasses())
        return nullptr;
    RECT panel = {0, 0, 640, 480};
    if (HWND viewPanel = GetViewPanelWindow())
        GetWindowRect(viewPanel, &panel);
    // The width is taken after this shift, so the right edge stays in line with the panel. The
    // fallback panel of 0 to 640 gives a left edge of -1 and a width of 641.
    panel.left -= 1;
    // Asked for its side effect: the environment makes its renderer.
    RenderEnvGetCurrentRenderer();
    HWND frame =
        CreateWindowExA(0, "TVPopUp", "", WS_POPUP | WS_OVERLAPPEDWINDOW, panel.left, panel.top,
                        panel.right - panel.left, kPopUpHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!frame)
        return nullptr;
    SetWindowContextHelpId(frame, kPopUpHelpId);
    if (HWND main = GetAppMainWindow()) {
        const auto icon = static_cast<LPARAM>(GetClassLongPtrA(main, GCLP_HICONSM));
        if (icon)
            SendMessageA(frame, WM_SETICON, ICON_SMALL, icon);
    }
    // Asked for only once the frame exists, because index 0 adds a new entry to the saved table
    // and a failed frame would leave that entry behind.
    TrackViewLayout* record = GetTrackViewLayoutRecord(layoutIndex);
    if (!record) {
        // No view is attached yet, so PopUpProc destroys the frame by the default path and has
        // nothing to delete.
        DestroyWindow(frame);
        return nullptr;
    }
    SetWindowTextA(frame, record->name.data());
    auto* view = new TVWindow(root, frame, flags | kTrackViewShowsName, option, record);
    // From here on PopUpProc acts on the frame's messages. The size message of the creation has
    // passed by then, so the view is fitted to the client area by hand.
    SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    RECT client;
    GetClientRect(frame, &client);
    MoveWindow(view->Window(), 0, 0, client.right, client.bottom, TRUE);
    ShowWindow(frame, SW_SHOW);
    s_popUps.push_back(frame);
    return frame;
}

ITrackView* CreateEmbeddedTrackViewHandle(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex)
{
    // A secondary view takes no slot of its own and can open even when the ordinary ones are used
    // up.
    if (!(flags & kTrackViewSecondary) && !CanOpenTrackView())
        return nullptr;
    RenderEnvGetCurrentRenderer();
    if (!RegisterTrackViewClasses())
        return nullptr;
    // Every embedded view on the reserved entry gets a record of its own, so
    // one view's selection does not wipe another's.
    std::unique_ptr<TrackViewLayout> own;
    TrackViewLayout* record = nullptr;
    if (layoutIndex == -2) {
        own = std::make_unique<TrackViewLayout>();
        record = own.get();
    } else {
        record = GetTrackViewLayoutRecord(layoutIndex);
        flags |= kTrackViewShowsName;
    }
    if (!record)
        return nullptr;
    auto* view = new TVWindow(root, parent, flags, option, record);
    // Passes ownership of a private record to the view. For a record from the saved table own is
    // empty, and the table remains the owner.
    view->AdoptRecord(std::move(own));
    ITrackView* handle = NewTrackViewHandle(view, true);
    view->SetOwningHandle(handle);
    return handle;
}

ITrackView* TrackViewHandleOfWindow(HWND window)
{
    TVWindow* view = TrackViewFromWindow(window);
    return view ? view->CachedHandle() : nullptr;
}

ITrackView* TrackViewHandleOfLayout(int index)
{
    if (index < 0)
        return nullptr;
    // The public index leaves out the reserved entry, so 0 means table entry 1. The lookup also
    // stamps the record as the last used. An index past the end gives a null record, which matches
    // no view.
    TrackViewLayout* record = GetTrackViewLayoutRecord(index + 1);
    TVWindow* view = FindOpenTrackView(record);
    return view ? view->CachedHandle() : nullptr;
}

// A scene load, a reset and the exit come here: the copied track goes too.
void DestroyAllTrackViewPopUps()
{
    // A copy is needed because each DestroyWindow removes its frame from s_popUps through
    // WM_DESTROY. The frames go in reverse order, the last opened first.
    std::vector<HWND> frames = s_popUps;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        DestroyWindow(*it);
    SetTrackClipboardTrack(nullptr);
}

void RemoveTrackViewPopUp(HWND window)
{
    s_popUps.erase(std::remove(s_popUps.begin(), s_popUps.end(), window), s_popUps.end());
}

const std::vector<HWND>& TrackViewPopUps()
{
    return s_popUps;
}
