// The navigation panel's fixed tables: button sets per kind, button places,
// tooltip strings, cursors, and the button pictures.
#pragma once

#include <windows.h>
#include <commctrl.h>

// How a flyout's first entry is chosen when the buttons are built.
enum class NavFlyoutStart {
    kNone,
    kExtUseSelSet,
    kExtAllUseSelSet,
    kPerspZoomRegion,
    kRotUseSelSet,
    kDollyMode,
    kOrbit,
};

// One button of a kind's set.  `lightIcon` and `lightHelp` are the light
// kind's (0: as the camera's).
struct NavButtonSpec {
    int row; // 0 or 1
    int id;
    int type; // CBT_CHECK or CBT_PUSH
    int icon;
    int lightIcon;
    int help;
    int lightHelp;
    int flyIcons[3];
    int flyCount;
    NavFlyoutStart start;
};

constexpr int kNavButtonsPerKind = 8;
extern const NavButtonSpec kOrdinaryNavButtons[kNavButtonsPerKind];
extern const NavButtonSpec kNodeNavButtons[kNavButtonsPerKind];

// The place of a button id (50013 and 159 share place 0); -1 for ids
// without a place.
int NavButtonPlace(int id);
// The resource string of a button's tooltip for the kind, view type,
// current flyout entry and the "PerspZoomRegion" preference; 0 for ids
// without a tooltip.
int NavTooltipStringId(int id, int kind, int viewType, int flyEntry, int perspZoomRegion);
// The resource cursor id of a button's mode; 0 for the standard arrow.
int NavCursorId(int id, int kind, int viewType, int perspZoomRegion);
// The button pictures at their icon indexes: the "ViewControls" icon file
// when a scheme has one, else the panel's own pictures.
void LoadNavigationIcons(HIMAGELIST images);
