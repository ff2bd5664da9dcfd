/*
 * Switches the transform gizmo's axis tripod on or off and stores the new state in the
 * configuration. Whether it is shown is asked of the gizmo itself; the stored value is written
 * here but not read. Both switches invalidate or update the axes before changing the hidden flag.
 */
#include <select/AxisTripod.h>

#include <services/ModeServices.h>

#include <pravel/ConfigManager.h>

namespace {

constexpr char kSection[] = "Performance";
constexpr char kShowAxisIconKey[] = "ShowAxisIcon";
constexpr int kNoHighlight = 0;

void RememberTripod(int shown)
{
    ConfigManager* config = getCfgMgr();
    config->setSection(kSection);
    config->putInt(kShowAxisIconKey, shown);
}

} // namespace

namespace Selection {

void HideAxisTripod()
{
    InvalidateTransformAxes();
    GizmoSetTripodHidden(TRUE);
    RememberTripod(0);
}

void ShowAxisTripod()
{
    if (GizmoIsDisplayed())
        GizmoSetHighlightAxis(kNoHighlight, FALSE);
    else
        InvalidateTransformAxes();
    GizmoSetTripodHidden(FALSE);
    RememberTripod(1);
}

BOOL IsAxisTripodShown()
{
    return !GizmoIsTripodHidden();
}

void ClearGizmoHighlight()
{
    if (GizmoIsDisplayed())
        GizmoSetHighlightAxis(kNoHighlight, FALSE);
}

} // namespace Selection
