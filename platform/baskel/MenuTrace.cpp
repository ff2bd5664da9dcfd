/*
 * Prints menu items as debug lines of path, id, text and state when LUMO_MENU_TRACE starts with 1.
 * TraceMenu walks a menu and its popups through TraceLevel, TraceMenuItem looks up a single
 * command, and both end in PrintItem.
 */
#include <baskel/MenuTrace.h>

#include <baskel/DebugPrint.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kMenuTextMax = 256;
// Deeper popups than this are not walked: a menu that holds itself as a
// popup would otherwise never end.
constexpr int kMenuDepthMax = 8;
const char kPathSeparator[] = " > ";

// A text without its access marks and its shortcut.
std::string PlainText(const char* text)
{
    std::string plain;
    for (const char* at = text; *at && *at != '\t'; ++at) {
        // Drops a single mark but keeps the first of a doubled one: "&Open\tCtrl+O" becomes "Open"
        // and "A && B" becomes "A & B".
        if (*at == '&' && at[1] != '&')
            continue;
        plain += *at;
    }
    return plain;
}

void PrintItem(const char* path, UINT id, const char* text, UINT state)
{
    DebugPrint("menu: %s|%u|%s|%s|%s\n", PlainText(path).c_str(), id, PlainText(text).c_str(),
               (state & (MF_GRAYED | MF_DISABLED)) ? "grayed" : "enabled", (state & MF_CHECKED) ? "checked" : "-");
}

void TraceLevel(const std::string& path, HMENU menu, int depth)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[kMenuTextMax] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        // Separators and items that cannot be read are skipped without ending the walk.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR))
            continue;
        if (info.hSubMenu) {
            // The caller starts at depth 0, so popups are followed down to depth 8; a popup itself
            // gets no line of its own.
            if (depth < kMenuDepthMax)
                TraceLevel(path + kPathSeparator + PlainText(text), info.hSubMenu, depth + 1);
            continue;
        }
        PrintItem(path.c_str(), info.wID, text, info.fState);
    }
}

} // namespace

BOOL MenuTraceOn()
{
    // Read once, at the first call; later changes to the environment have no effect.
    static const BOOL on = [] {
        const char* value = std::getenv("LUMO_MENU_TRACE");
        return value && *value == '1';
    }();
    return on;
}

void TraceMenuItem(const char* path, HMENU menu, UINT id)
{
    if (!MenuTraceOn() || !menu)
        return;
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // GetMenuState answers -1 when the menu has no such command, and then nothing is printed.
    if (state == static_cast<UINT>(-1))
        return;
    char text[kMenuTextMax] = "";
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    PrintItem(path ? path : "", id, text, state);
}

void TraceMenu(const char* path, HMENU menu)
{
    if (!MenuTraceOn() || !menu)
        return;
    DebugPrint("menu-prepared: %s\n", PlainText(path ? path : "").c_str());
    TraceLevel(path ? path : "", menu, 0);
}
