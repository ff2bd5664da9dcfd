// The render dialog's common parameters page: the settings of the current
// mode shown and edited on the page, written back at each commit.
#pragma once

#include <windows.h>

#include <commctrl.h>

struct CustomPreset;

INT_PTR CALLBACK RenderPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The current mode's settings into the page's controls.
void RenderPageFill(HWND page);
// The page's controls into the current mode's settings; 0, after saying
// so, when the frame list does not parse.
int CommitRenderPage(HWND page);
void UpdateActiveSegmentText(HWND page);
// The lock buttons' images, made from module 3's bitmaps on first use and
// kept for the program's run; null when they cannot be made.
HIMAGELIST RenderLockImages();
// Gives a lock or copy button image `index` of the lock images in every
// state.
void SetLockButtonImage(HWND button, int index);

// The page's size and aspect rules, shared with the tests: the other side
// of a locked image aspect, rounded as the page rounds (add 0.5, truncate).
int HeightForWidth(int width, float pixelAspect, float imageAspect);
int WidthForHeight(int height, float pixelAspect, float imageAspect);

// A preset's size rules: with its image-aspect lock on, the other side
// follows the edited one.
void SetPresetWidth(CustomPreset& preset, int width);
void SetPresetHeight(CustomPreset& preset, int height);
// "%dx%d" on a preset button.
void LabelPresetButton(HWND button, int width, int height);
// The preset dialog over `preset`; 1 on OK, after relabelling `button`
// (may be null).  Cancel leaves the preset's size as it was.
int EditRenderPreset(CustomPreset& preset, HWND owner, HWND button);
