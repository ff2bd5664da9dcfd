// The navigation preferences the navigation panel's flyouts and the start-up
// set, and the toggle between one enlarged view and the layout.
#pragma once

#include <windows.h>

struct NavigationPreferences {
    int dollyMode = 0;
    BOOL useOrbit = TRUE;
    int perspZoomRegion = 0;
    BOOL rotUseSelSet = FALSE;
};

NavigationPreferences& GetNavigationPreferences();

// Stops playback, enlarges the active viewport or restores the layout, and
// redraws.
void ToggleSingleView();
