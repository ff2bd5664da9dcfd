// The display floater (Tools > Display Floater): a modeless window with the
// Display task's hide and freeze commands on one page and the selection's
// display properties with the hide-by-category switches on the other.  It
// decides nothing itself: every click goes to the Display task under the
// id of the task's own control, and the floater only shows the states,
// re-read at the next paint after the task or the selection changed.
#pragma once

#include <windows.h>

// Opens the floater, or shows and raises the one that is open.
void OpenDisplayFloaterWindow();
// Closes it when it is open.
void CloseDisplayFloaterWindow();
// Marks the shown states stale; the next paint reads them again.
void UpdateDisplayFloaterWindow();
// The pressed states of the hide, freeze and unfreeze by hit buttons.
void SetDisplayFloaterPickStates(int hide, int freeze, int unfreeze);
// The floater's window; null while it is closed.
HWND DisplayFloaterWindow();

// The template (resource module 2) and its controls, for the tests.
constexpr int kDisplayFloaterTemplate = 122;
constexpr int kDisplayFloaterModule = 2;

enum DisplayFloaterControl : int {
    kFloaterTabs = 1220,
    kFloaterHideSelected = 1213,
    kFloaterHideUnselected = 1214,
    kFloaterHideByName = 1218,
    kFloaterHideByHit = 1219,
    kFloaterUnhideAll = 1215,
    kFloaterUnhideByName = 1216,
    kFloaterFreezeSelected = 1206,
    kFloaterFreezeUnselected = 1210,
    kFloaterFreezeByName = 1211,
    kFloaterFreezeByHit = 1212,
    kFloaterUnfreezeAll = 1207,
    kFloaterUnfreezeByName = 1208,
    kFloaterUnfreezeByHit = 1209,
    kFloaterHideFrozen = 1246,
    kFloaterGeometry = 1015,
    kFloaterShapes = 1016,
    kFloaterLights = 1018,
    kFloaterCameras = 1019,
    kFloaterHelpers = 1020,
    kFloaterSpaceWarps = 1017,
    kFloaterBones = 1217,
    kFloaterCategoriesAll = 1201,
    kFloaterCategoriesNone = 1202,
    kFloaterCategoriesInvert = 1203,
    kFloaterFilters = 1355,
    kFloaterDisplayAsBox = 1379,
    kFloaterFrozenInGray = 1352,
    kFloaterBackfaceCull = 1004,
    kFloaterEdgesOnly = 1380,
    kFloaterVertexTicks = 1381,
    kFloaterTrajectory = 1382,
    kFloaterSeeThrough = 1239,
    kFloaterIgnoreExtents = 1257,
};
