// What the time panel's files share.
#pragma once

#include <animation/TimePanel.h>

#include <windows.h>
#include <commctrl.h>

// The button pictures: 16 x 15, indices 0-28 of the icon file "TimePanel".
constexpr int kTimePanelImageWidth = 16;
constexpr int kTimePanelImageHeight = 15;
constexpr int kTimePanelImageCount = 29;

// Images of the step buttons, without and with key mode.
constexpr int kPreviousFrameImage = 3;
constexpr int kPreviousKeyImage = 5;
constexpr int kNextFrameImage = 11;
constexpr int kNextKeyImage = 13;

// The panel's shared image list (made at the first use) and its reload.
HIMAGELIST TimePanelImages();
void LoadTimePanelImages(HIMAGELIST images);

// A text of the program's own string table ("" when missing).
CStr TimePanelString(int id);

// The Animate button: its subclass relays the mouse to its tooltip, made
// with `tipText` (which must outlive the hook) when the mouse first comes
// to the button, and reports right clicks to the panel.
void HookAnimateButton(HWND button, char* tipText);
void UnhookAnimateButton(HWND button);

// The dialog base unit width the Animate caption follows.
int TimePanelBaseUnitWidth();
// How often a panel reloaded its images on the colour notification (tests
// check that a destroyed panel hears nothing).
int TimePanelColorReloadCount();
