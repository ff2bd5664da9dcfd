// The navigation preferences the procedures read (section "Performance"),
// and the toggle between one enlarged view and the layout.
#pragma once

#include <windows.h>

struct NavigationPreferences {
    int zoomAboutMouse = 1;
    int zoomAboutMousePersp = 0;
    int rotUseSelSet = 0; // 0 the view's centre, 1 the selection, 2 or more its sub-objects
    float vptSnapAngle = 1.0f;
    int perspZoomRegion = 0;
    int dollyMode = 0;
    BOOL useOrbit = TRUE;
    BOOL extUseSelSet = FALSE;
    BOOL extAllUseSelSet = FALSE;
};

NavigationPreferences& GetNavigationPreferences();

// The setters store the value and write its key at once, except the two
// zoom-about-mouse switches, whose keys the preferences dialog writes.
void SetZoomAboutMousePreference(int which, int on);
void SetRotUseSelSetPreference(int value);
void SetVptSnapAnglePreference(float degrees);
void SetPerspZoomRegionPreference(int on);
void SetDollyModePreference(int mode);
void SetUseOrbitPreference(BOOL on);
void SetExtUseSelSetPreference(BOOL on);
void SetExtAllUseSelSetPreference(BOOL on);
// "DollyMode" while the active view looks through a node with a target,
// else 0 (a node without a target can only move itself).
int GetEffectiveDollyMode();

// Stops playback, enlarges the active viewport or the first hosted window
// that may be enlarged, or restores the layout, and redraws.
void ToggleSingleView();
