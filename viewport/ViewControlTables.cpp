// The navigation panel's fixed tables.
#include <viewport/ViewControlPanel.h>
#include <viewport/intern/ViewControlIntern.h>

#include <orvane/controls/CustCtrl.h>

#include <iterator>

namespace {

constexpr int kNavLightKind = kViewControlLight;
// Must agree with kPerspectiveView in ViewControlPanel.cpp, whose m_viewType is passed in here.
constexpr int kNavPerspectiveView = 7;

// Places: 50013 (ordinary) and 159 (camera, light) share the first.
constexpr int kNavPlaceIds[kViewControlPlaceCount] = {
    kNavZoom,           kNavZoomAll, kNavRegionZoom, kNavZoomExtents, kNavPan,   kNavArcRotate, kNavMaximize,
    kNavZoomExtentsAll, kNavDolly,   kNavTruck,      kNavPerspective, kNavOrbit, kNavPanCamera, kNavRoll,
};

// Tooltip strings: by flyout entry where the entry matters.
struct NavTip {
    int id;
    // The entry is the button's current flyout position, 0 for a button without a flyout.
    int camera[3]; // by flyout entry (one value when the entry does not matter)
    int light[3];
};

// An ordinary view reads the light column, so buttons of the ordinary set need the same numbers in
// both. Region zoom is absent because NavTooltipStringId answers it first.
constexpr NavTip kNavTips[] = {
    {kNavZoomAll, {20050, 20050, 20050}, {20050, 20050, 20050}},
    {kNavDolly, {20057, 20875, 20876}, {20102, 20875, 20877}},
    {kNavTruck, {20059, 20059, 20059}, {20154, 20154, 20154}},
    {kNavPerspective, {20058, 20058, 20058}, {20101, 20101, 20101}},
    {kNavOrbit, {20061, 20060, 20060}, {20158, 20162, 20162}}, // entry 0 reads as 157
    {kNavPanCamera, {20061, 20061, 20061}, {20158, 20158, 20158}},
    {kNavRoll, {20062, 20062, 20062}, {20306, 20306, 20306}},
    {kNavFieldOfView, {20063, 20063, 20063}, {20103, 20103, 20103}},
    {kNavZoom, {20015, 20015, 20015}, {20015, 20015, 20015}},
    {kNavZoomExtents, {20051, 20480, 20480}, {20051, 20480, 20480}},
    {kNavPan, {20054, 20054, 20054}, {20054, 20054, 20054}},
    {kNavArcRotate, {20055, 20482, 60017}, {20055, 20482, 60017}},
    {kNavMaximize, {20056, 20056, 20056}, {20056, 20056, 20056}},
    {kNavZoomExtentsAll, {20052, 20481, 20481}, {20052, 20481, 20481}},
};
constexpr int kRegionZoomTip = 20053;
constexpr int kFieldOfViewTip = 20063;

struct NavCursor {
    int id;
    int cursor;
};

// The zoom extents buttons and maximize have no entry: they are push buttons.
constexpr NavCursor kNavCursors[] = {
    {kNavZoomAll, 192}, {kNavDolly, 195},      {kNavTruck, 196}, {kNavPerspective, 201},
    {kNavOrbit, 199},   {kNavPanCamera, 200},  {kNavRoll, 198},  {kNavFieldOfView, 197},
    {kNavZoom, 191},    {kNavRegionZoom, 193}, {kNavPan, 190},   {kNavArcRotate, 194},
};
constexpr int kLightPerspectiveCursor = 308;
constexpr int kLightFieldOfViewCursor = 309;
constexpr int kRegionZoomCursor = 193;

} // namespace

// Columns: row, id, button type, icon, light icon, help, light help, flyout icons, flyout count
// and the preference that picks the first entry. Rows of the table are added to the toolbar in
// this order.
const NavButtonSpec kOrdinaryNavButtons[kNavButtonsPerKind] = {
    {0, kNavZoom, CBT_CHECK, 1, 0, 8201, 0, {}, 0, NavFlyoutStart::kNone},
    {0, kNavZoomAll, CBT_CHECK, 3, 0, 8202, 0, {}, 0, NavFlyoutStart::kNone},
    {0, kNavZoomExtents, CBT_PUSH, 5, 0, 8203, 0, {5, 7}, 2, NavFlyoutStart::kExtUseSelSet},
    {0, kNavZoomExtentsAll, CBT_PUSH, 9, 0, 8205, 0, {9, 11}, 2, NavFlyoutStart::kExtAllUseSelSet},
    // Perspective views: icon 25, help 8208 and a flyout (ViewControlPanel.cpp).
    {1, kNavRegionZoom, CBT_CHECK, 13, 0, 8207, 0, {25, 13}, 2, NavFlyoutStart::kPerspZoomRegion},
    {1, kNavPan, CBT_CHECK, 15, 0, 8209, 0, {}, 0, NavFlyoutStart::kNone},
    {1, kNavArcRotate, CBT_CHECK, 17, 0, 8210, 0, {17, 19, 21}, 3, NavFlyoutStart::kRotUseSelSet},
    {1, kNavMaximize, CBT_PUSH, 23, 0, 8212, 0, {}, 0, NavFlyoutStart::kNone},
};

// Shared by cameras and lights; a nonzero light icon or light help replaces the camera's.
// RefreshDollyFlyout takes entry 0 as the dolly, so that one must stay first.
const NavButtonSpec kNodeNavButtons[kNavButtonsPerKind] = {
    // The dolly flyout's entry count follows the camera's target.
    {0, kNavDolly, CBT_CHECK, 27, 0, 8213, 0, {27, 43, 45}, 3, NavFlyoutStart::kDollyMode},
    {0, kNavPerspective, CBT_CHECK, 29, 39, 8214, 8219, {}, 0, NavFlyoutStart::kNone},
    {0, kNavRoll, CBT_CHECK, 31, 0, 8215, 0, {}, 0, NavFlyoutStart::kNone},
    {0, kNavZoomExtentsAll, CBT_PUSH, 9, 0, 8205, 0, {9, 11}, 2, NavFlyoutStart::kExtAllUseSelSet},
    {1, kNavFieldOfView, CBT_CHECK, 25, 41, 8208, 8220, {}, 0, NavFlyoutStart::kNone},
    {1, kNavTruck, CBT_CHECK, 33, 0, 8216, 0, {}, 0, NavFlyoutStart::kNone},
    {1, kNavOrbit, CBT_CHECK, 37, 0, 8218, 0, {37, 35}, 2, NavFlyoutStart::kOrbit},
    {1, kNavMaximize, CBT_PUSH, 23, 0, 8212, 0, {}, 0, NavFlyoutStart::kNone},
};

// Gives the id's index in ViewControlPanel's m_buttons, or -1 for an unknown id, which callers
// must test.
int NavButtonPlace(int id)
{
    // Sharing is possible because no button set holds both ids. It also means that asking for
    // either id finds whichever of the two is present.
    if (id == kNavFieldOfView)
        return 0;
    for (int place = 0; place < kViewControlPlaceCount; ++place)
        if (kNavPlaceIds[place] == id)
            return place;
    return -1;
}

// Returns 0 for an id without a tip, and the panel then falls back to the text the tooltip already
// has.
int NavTooltipStringId(int id, int kind, int viewType, int flyEntry, int perspZoomRegion)
{
    // The tip follows the stored choice: in a perspective view preference 0 gives 20063, field of
    // view, and 1 gives 20053, region zoom.
    if (id == kNavRegionZoom)
        return viewType == kNavPerspectiveView && !perspZoomRegion ? kFieldOfViewTip : kRegionZoomTip;
    for (const NavTip& tip : kNavTips) {
        if (tip.id != id)
            continue;
        // An entry outside 0 to 2 reads as 0, which keeps the index inside the arrays. A light's
        // orbit button at entry 1 gives 20162.
        const int entry = flyEntry < 0 || flyEntry > 2 ? 0 : flyEntry;
        return kind == kViewControlCamera ? tip.camera[entry] : tip.light[entry];
    }
    return 0;
}

// The special cases come before the table, since kNavCursors holds one cursor per id and cannot
// tell kinds or views apart.
int NavCursorId(int id, int kind, int viewType, int perspZoomRegion)
{
    if (id == kNavPerspective && kind == kNavLightKind)
        return kLightPerspectiveCursor;
    if (id == kNavFieldOfView) {
        if (kind == kNavLightKind)
            return kLightFieldOfViewCursor;
        // In a perspective view the field of view id shows the region cursor while region zoom is
        // the stored choice; otherwise it falls through to 197 in the table.
        if (viewType == kNavPerspectiveView && perspZoomRegion)
            return kRegionZoomCursor;
    }
    for (const NavCursor& entry : kNavCursors)
        if (entry.id == id)
            return entry.cursor;
    // Zero tells GetNavigationCursor to use the arrow.
    return 0;
}
