// "Add Default Lights to Scene": the viewports' two default lights made
// into scene lights (dialog 386 of the program's own resources).
#pragma once

#include <windows.h>

constexpr int kDefaultKeyLight = 0;
constexpr int kDefaultFillLight = 1;

// Makes the key (0) or fill (1) light a node of the scene, its distance
// from the origin scaled by `scale` (1.0 puts the key light at
// (-900, -1000, 1500)).  False when the light class is missing.
bool AddDefaultLightToScene(int which, float scale);

// Runs dialog 386 over `owner`, its template from `instance`.
INT_PTR RunAddDefaultLightsDialog(HWND owner, HINSTANCE instance);
INT_PTR CALLBACK AddDefaultLightsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog's distance scale, kept for the run.
float GetDefaultLightsDistanceScale();
void SetDefaultLightsDistanceScale(float scale);
