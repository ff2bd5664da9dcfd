// The main window's other messages: activation, painting the strips around
// the docked panels, tooltips and menu help in the prompt line, help,
// menus, size-move, palette and the named-selection list refreshes.
#include <app/MainWindowIntern.h>

#include <app/Application.h>
#include <app/KeyRouting.h>
#include <app/RecentFiles.h>
#include <app/UIExtension.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>

namespace {

constexpr int kMinTrackWidth = 480;
constexpr int kMinTrackHeight = 360;
constexpr int kStripColor = 15;
// Counts the terminating null, so the copy in OnTooltipText keeps at most 511 characters of the
// resource string, tooltip and prompt parts together.
constexpr size_t kTooltipTextSize = 512;
constexpr WPARAM kKeyboardPopupNavigation = 102;
// MNC_SELECT (3) in the high word with item position 2, as the program
// has always answered.
constexpr LRESULT kMenuCharResult = 196610;
// LOWORD item ids run from 0 to 65535, so -1 cannot clash with one. It tells ShowMenuItemHelp that
// the menu has closed, while 0 stands for an entry without help of its own.
constexpr int kMenuClosed = -1;
constexpr int kCreateModeClass = CREATE_COMMAND;

// Menu help: (command id, help id) pairs, searched in order; the last pair
// (0, 3000) ends the table and answers unlisted commands.
const int kMenuHelpTable[] = {
    40004, 3110, 40005, 3120, 40003, 3130, 40195, 3135, 40245, 3137, 40340, 3138, 40006, 3140, 40007, 3150, 40008, 3160,
    40010, 3180, 40011, 3190, 40085, 3200, 40047, 3210, 40086, 3230, 40209, 3245, 60222, 3250, 40374, 3255, 40013, 3260,
    40015, 3310, 40016, 3310, 40087, 3320, 40088, 3330, 40020, 3340, 40213, 3350, 40021, 3360, 40043, 3370, 40044, 3380,
    40109, 3392, 40110, 3390, 40111, 3390, 40112, 3394, 40131, 3402, 40132, 3404, 40092, 3412, 40093, 3420, 40113, 3440,
    40211, 3450, 40114, 3435, 60120, 3435, 40210, 3430, 40219, 3455, 40220, 3437, 30,    3471, 50048, 3465, 40022, 3470,
    40265, 3477, 40266, 3479, 40312, 3480, 40472, 3481, 40468, 3482, 40469, 3483, 40470, 3484, 40471, 3485, 40140, 3510,
    40142, 3520, 40143, 3530, 40141, 3540, 40145, 3550, 40146, 3570, 40144, 3560, 40104, 3610, 40101, 3610, 40227, 3620,
    40228, 3621, 40212, 3670, 40025, 3625, 40098, 3630, 40078, 3640, 40079, 3640, 40080, 3640, 40083, 3640, 40084, 3640,
    40173, 3640, 40095, 3650, 40321, 3652, 40337, 3654, 40105, 3660, 40313, 3662, 40276, 3664, 40139, 3680, 40249, 3682,
    40130, 3690, 40342, 3695, 40314, 3697, 40264, 3698, 40023, 3710, 40026, 3810, 40027, 3820, 40028, 3840, 40029, 3840,
    40031, 3800, 40032, 3800, 40033, 3870, 40170, 3880, 40171, 3890, 319,   3892, 50025, 3902, 40278, 3904, 40279, 3906,
    40280, 3908, 40281, 3908, 40282, 3908, 40283, 3908, 40284, 3908, 40285, 3908, 40286, 3908, 40287, 3908, 40288, 3908,
    40289, 3908, 40290, 3908, 40291, 3908, 40292, 3908, 40036, 4320, 40038, 4320, 40207, 4342, 40366, 4345, 40218, 4330,
    40365, 4344, 60220, 4340, 0,     3000,
};

// The text a tooltip shows lives until the next request.
char s_tooltipText[kTooltipTextSize];

// The cast is unchecked and a null interface stays null, so callers test the result before using
// it.
MenuManager* GetMenus()
{
    return static_cast<MenuManager*>(GetCOREInterface(MENU_MANAGER_INTERFACE_ID));
}

bool IsShownMinimized(HWND window)
{
    // GetWindowPlacement needs the length set beforehand. Because the rest starts at zero, a
    // failed call leaves showCmd at 0, which matches neither minimized value, and the window
    // counts as not minimized.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    return placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE;
}

// FillRect leaves out the right and bottom edges, so neighbouring strips can share a coordinate
// without overlapping. Empty or inverted strips, which come from an edge with no panels or a
// client area smaller than its panels, are skipped.
void FillStrip(HDC dc, HBRUSH brush, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    const RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, brush);
}

// The control id in the notification doubles as the string resource id. The string is copied into
// the static buffer because SplitTooltipText writes into it, and both the tooltip and the prompt
// then point into that one buffer.
LRESULT OnTooltipText(NMHDR* header)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    lstrcpynA(s_tooltipText, getResMgr()->getString(static_cast<UINT>(header->idFrom)), sizeof s_tooltipText);
    const char* prompt = SplitTooltipText(s_tooltipText);
    info->lpszText = s_tooltipText;
    // The prompt line changes only when an earlier TTN_SHOW has set the flag. Text requested
    // before the tooltip appears fills the tooltip alone.
    if (GetMainWindowState().tooltipShown)
        StatusDisplayTempPrompt(prompt, 0);
    return 0;
}

} // namespace

// Cuts the text at its first bar and returns the part behind it. "Open|Open a file" leaves "Open"
// in the buffer and returns "Open a file". Without a bar the text is unchanged and serves as both
// tooltip and prompt. The result points into the caller's buffer and lives no longer than it.
const char* SplitTooltipText(char* text)
{
    char* bar = strchr(text, '|');
    if (!bar)
        return text;
    *bar = '\0';
    return bar + 1;
}

LRESULT OnActivate(HWND window, WPARAM wParam, LPARAM lParam)
{
    const WORD state = LOWORD(wParam);
    // The high word is non-zero when the window is minimized. Such an activation must not take the
    // mouse capture back.
    const bool activated = (state == WA_ACTIVE || state == WA_CLICKACTIVE) && HIWORD(wParam) == 0;
    if (activated && CreateTaskActiveClass()) {
        // Capture is lost when another window takes over, so a creation under way gets it back
        // here. Other command modes are left alone, and DefWindowProc still runs in every case to
        // set the focus.
        CommandMode* mode = ModeStackGetTop();
        MouseManager* mouse = GetMouseManager();
        if (mode && mode->Class() == kCreateModeClass && mouse)
            mouse->RestoreCapture();
    }
    return DefWindowProcA(window, WM_ACTIVATE, wParam, lParam);
}

LRESULT OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    // The depth of one docked side is its reserved size plus the size of its panels. OnPaint uses
    // it for all four sides.
    auto edge = [frames](DWORD which) { return frames->GetReservedSize(which) + frames->GetPanelSize(which, FALSE); };
    const int top = edge(CUI_TOP_DOCK);
    const int left = edge(CUI_LEFT_DOCK);
    const int right = edge(CUI_RIGHT_DOCK);
    const int bottom = edge(CUI_BOTTOM_DOCK);
    HBRUSH brush = CreateSolidBrush(GetColorManager()->GetColor(ColorId(kStripColor)));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // The top and bottom strips span the full width, and the side strips fit between them. In a
    // 1000 by 700 client area with top 60, left 0, right 200 and bottom 80, the fills are
    // (0,0)-(1000,60), nothing on the left, (800,60)-(1000,620) and (0,620)-(1000,700). The middle
    // is not painted here.
    FillStrip(dc, brush, 0, 0, client.right, top);
    FillStrip(dc, brush, 0, top, left, client.bottom - bottom);
    FillStrip(dc, brush, client.right - right, top, client.right, client.bottom - bottom);
    FillStrip(dc, brush, 0, client.bottom - bottom, client.right, client.bottom);
    // The old pen goes back before EndPaint releases the context. The brush was never selected
    // into it, so it can be deleted straight away; it is created anew for each paint and would
    // leak otherwise.
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

LRESULT OnActivateApp(HWND window, WPARAM wParam)
{
    GetMainWindowState().appActive = static_cast<int>(wParam);
    // The flag is stored first because OnNcActivate reads it. A deactivation that arrived while
    // the flag was still set left the caption active; this posted message lets it be drawn again
    // with the new state.
    PostMessageA(window, WM_NCACTIVATE, wParam, 0);
    return 1;
}

// Returning 1 lets the activation change go ahead but skips DefWindowProc, which would draw the
// caption inactive. Once OnActivateApp has cleared appActive, the same message goes through.
LRESULT OnNcActivate(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The caption stays active while another window of the program is.
    if (wParam == 0 && GetMainWindowState().appActive)
        return 1;
    return DefWindowProcA(window, WM_NCACTIVATE, wParam, lParam);
}

LRESULT OnGetMinMaxInfo(HWND window, LPARAM lParam)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = kMinTrackWidth;
    info->ptMinTrackSize.y = kMinTrackHeight;
    return DefWindowProcA(window, WM_GETMINMAXINFO, 0, lParam);
}

// TTN_SHOW and TTN_POP keep the flag that OnTooltipText reads, and TTN_POP also takes the
// temporary prompt away. Other notifications answer 0.
LRESULT OnNotify(LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    MainWindowState& state = GetMainWindowState();
    switch (header->code) {
    case TTN_POP:
        state.tooltipShown = 0;
        StatusRemoveTempPrompt();
        break;
    case TTN_SHOW:
        state.tooltipShown = 1;
        break;
    case TTN_GETDISPINFOA:
        return OnTooltipText(header);
    }
    return 0;
}

LRESULT OnHelp(LPARAM lParam)
{
    auto* info = reinterpret_cast<HELPINFO*>(lParam);
    HelpSys* help = getHelpSys();
    // For a menu item iCtrlId is the command id, which the table turns into a help id: 40004 opens
    // 3110. Anything else uses its own context id, and a zero id falls back to the contents page.
    if (info->iContextType == HELPINFO_MENUITEM)
        return help->help(HELP_TYPE_CONTEXT, static_cast<DWORD_PTR>(CIDtoHID(info->iCtrlId, kMenuHelpTable)));
    if (info->dwContextId)
        return help->help(HELP_TYPE_CONTEXT, info->dwContextId);
    return help->help(HELP_TYPE_CONTENTS, 0);
}

LRESULT OnInitMenu(HWND window, WPARAM wParam)
{
    // Under Wine TranslateAccelerator sends WM_INITMENU before the command
    // of a routed keystroke: the menu is not opening.
    if (GetKeyRouting().translating)
        return 0;
    // A non-zero answer means the extension has dealt with this menu, so the item refresh and the
    // redraw of the menu bar are skipped.
    if (UIExtensionHandleMenuInit(reinterpret_cast<HMENU>(wParam)))
        return 0;
    MenuManager* menus = GetMenus();
    if (MainMenuBar* bar = menus ? menus->GetMainMenuBar() : nullptr)
        bar->RefreshItemStates();
    DrawMenuBar(window);
    return 0;
}

LRESULT OnMenuSelect(HWND window, WPARAM wParam, LPARAM lParam)
{
    const UINT flags = HIWORD(wParam);
    const int item = LOWORD(wParam);
    // Windows reports a closed menu as flags 0xFFFF with a null menu handle. This test has to come
    // first, since 0xFFFF has every flag bit set and would otherwise pass for a separator.
    if (flags == 0xFFFF && lParam == 0) {
        ShowMenuItemHelp(kMenuClosed, "");
    } else if (flags & MF_SEPARATOR) {
        ShowMenuItemHelp(0, "");
    } else if (flags & MF_POPUP) {
        // For a popup the low word is a position in the menu and not a command id, so no help text
        // is looked up. A popup reached by keyboard also posts the navigation message that
        // OnMenuChar uses.
        if (!(flags & MF_MOUSESELECT)) {
            PostMessageA(window, kMenuNavigationMessage, kKeyboardPopupNavigation, 0);
            ShowMenuItemHelp(0, "");
            return 0;
        }
        ShowMenuItemHelp(0, "");
    } else if (flags & MF_SYSMENU) {
        ShowMenuItemHelp(0, "");
        return 0;
    } else {
        MenuManager* menus = GetMenus();
        ShowMenuItemHelp(item, menus ? menus->GetMenuToolTip(item) : "");
    }
    return 0;
}

LRESULT OnMenuChar(HWND window, WPARAM wParam)
{
    PostMessageA(window, kMenuNavigationMessage, wParam, 0);
    return kMenuCharResult;
}

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a point left of or above the client area stays
// negative. With a frame of 4 and a caption of 19, a click at (10, 20) is passed on as (14, 43).
LRESULT OnRightButtonDown(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The CUI menu takes window coordinates: past the frame and caption.
    POINT point = {GET_X_LPARAM(lParam) + GetSystemMetrics(SM_CXFRAME),
                   GET_Y_LPARAM(lParam) + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION)};
    GetCUIFrameMgr()->ProcessCUIMenu(window, point);
    return DefWindowProcA(window, WM_RBUTTONDOWN, wParam, lParam);
}

LRESULT OnSizeMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Any message other than WM_ENTERSIZEMOVE clears the flag. It is set before the message is
    // forwarded, so the view panel already finds the new state.
    GetMainWindowState().sizeMove = message == WM_ENTERSIZEMOVE;
    if (HWND panel = GetViewPanelWindow())
        SendMessageA(panel, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT OnPalette(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND panel = GetViewPanelWindow();
    // The view panel handles palette messages and its result is dropped. Without a panel, or while
    // the window is minimized, the default handling runs.
    if (panel && !IsShownMinimized(window)) {
        SendMessageA(panel, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Each message counts only at its own level: the node list is refilled at sub-object level 0, the
// sub-object list at any other. A message that arrives after the level has changed is dropped.
LRESULT OnNamedSelListRefresh(UINT message)
{
    const bool subObject = TaskGetSubObjectLevel() != 0;
    if (message == kNamedSelListRefresh && !subObject)
        NamedSelSetFillToolbarList();
    else if (message == kNamedSubObjSelListRefresh && subObject)
        TaskFillNamedSelList();
    return 0;
}
