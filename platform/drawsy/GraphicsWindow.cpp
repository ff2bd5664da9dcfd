#include "GraphicsWindow.h"

#include <baskel/DebugPrint.h>

DRAWSY_API GraphicsWindow* createGW(HWND, GWinSetup&)
{
    // FIXME: the software renderer is not built yet; every driver type
    // answers "no window" until it is.
    static bool s_logged = false;
    if (!s_logged) {
        s_logged = true;
        DebugPrint("Drawsy: createGW has no renderer yet\n");
    }
    return nullptr;
}
