// The main window procedure: one line per message, each handled in the file
// of its concern (see MainWindowIntern.h).
#include <app/MainWindow.h>

#include <app/CrashGuard.h>
#include <app/MainWindowIntern.h>
#include <app/MainWindowOps.h>
#include <app/Startup.h>
#include <app/commands/CommandDispatch.h>

#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <shellapi.h>

namespace {

constexpr WPARAM kEscapeKey = 27;

// The one state object that the handlers in the other files share through GetMainWindowState;
// being static, it starts with the defaults of MainWindowState, such as appActive 1.
MainWindowState s_state;

// A case that returns hands its handler's answer straight to Windows, so default processing
// happens only if that handler asks for it. A case that breaks, and a message not listed here,
// goes on to DefWindowProcA at the end.
LRESULT HandleMainMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // The batch flag is in place before another instance can find the
        // window: it is found from here on, while WM_CREATE builds the panels.
        SetWindowLongPtrA(window, 0,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams));
        // The default must still run here: it answers TRUE and stores the window's title, while an
        // answer of 0 would make the window's creation fail.
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CREATE:
        return OnCreate(window);
    case kStartupMessage:
        return OnStartup(window);
    case kStartupCompleteMessage:
        return OnStartupComplete();
    case WM_SIZE:
        return OnSize(window, wParam, lParam);
    case WM_TIMER:
        return OnTimer(window, wParam);
    case kUpdateXRefScenesMessage:
    case kUpdateXRefFilesMessage:
        return OnXRefUpdate(window, message);
    case kTimeSliderDragBegin:
    case kTimeSliderDragStep:
    case kTimeSliderDragEnd:
        return OnTimeSliderDrag(message, lParam);
    case WM_CLOSE:
        return OnClose(window);
    case WM_DESTROY:
        return OnDestroy(window);
    case WM_COMMAND:
        return DispatchMainCommand(window, wParam, lParam);
    case WM_ACTIVATE:
        return OnActivate(window, wParam, lParam);
    case WM_ENABLE:
        return OnEnable(window, wParam);
    case WM_PAINT:
        return OnPaint(window);
    // A nonzero answer lets the Windows session end; OnQueryEndSession gives 0 while a save is
    // still required, which refuses it.
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ACTIVATEAPP:
        return OnActivateApp(window, wParam);
    case WM_NCACTIVATE:
        return OnNcActivate(window, wParam, lParam);
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(window, lParam);
    case WM_NOTIFY:
        return OnNotify(lParam);
    case WM_HELP:
        return OnHelp(lParam);
    case WM_CHAR:
        // Escape only raises the flag; like any other character it then goes on to default
        // processing.
        if (wParam == kEscapeKey)
            StatusSetCancelFlag(TRUE);
        break;
    case WM_SYSCOMMAND:
        // While progress mode is on, system menu and caption commands are swallowed, so SC_CLOSE
        // never turns into WM_CLOSE. A WM_CLOSE posted directly, as OnEnable does, still reaches
        // OnClose.
        if (StatusIsProgressMode())
            return 0;
        break;
    case WM_INITMENU:
        return OnInitMenu(window, wParam);
    case WM_MENUSELECT:
        return OnMenuSelect(window, wParam, lParam);
    case WM_MENUCHAR:
        return OnMenuChar(window, wParam);
    case WM_RBUTTONDOWN:
        return OnRightButtonDown(window, wParam, lParam);
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        return OnSizeMove(window, message, wParam, lParam);
    case WM_DROPFILES:
        HandleDroppedFiles(window, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTEISCHANGING:
    case WM_PALETTECHANGED:
        return OnPalette(window, message, wParam, lParam);
    case kNamedSelListRefresh:
    case kNamedSubObjSelListRefresh:
        return OnNamedSelListRefresh(message);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

MainWindowState& GetMainWindowState()
{
    return s_state;
}

void ResetMainWindowState()
{
    // Assigns new defaults into the same object, so references handed out earlier stay valid and
    // see the reset values.
    s_state = MainWindowState();
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer Windows gets is the one CallbackBoundary returns. Messages sent from inside a
    // handler, such as the WM_NCPAINT of OnSize, enter here again before the outer one has
    // finished, so handlers must expect nested calls.
    return CallbackBoundary<LRESULT>([&] { return HandleMainMessage(window, message, wParam, lParam); });
}
