#include <modes/ViewNavigation.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>

namespace {

// A full redraw of every view.
constexpr int kRedrawAll = 2;

NavigationPreferences s_navigationPreferences;

} // namespace

NavigationPreferences& GetNavigationPreferences()
{
    return s_navigationPreferences;
}

void ToggleSingleView()
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    if (GetActiveViewportIndex() >= 0) {
        ToggleMaximizeViewport();
    } else {
        // FIXME: enlarging a hosted window needs the slot's hosted object and
        // its serial.
        DebugPrint("FIXME: command modes: ToggleSingleView of a hosted window is not done\n");
    }
    InvalidateViewport(GetActiveViewport(), 0);
    RedrawViews(CmdGetTime(), kRedrawAll);
}
