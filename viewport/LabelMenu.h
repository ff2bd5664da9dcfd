// The label menu of a viewport (the first popup of the viewport menus'
// template): opened by a right click on the label, prepared whenever a menu
// the viewport window owns opens, and the commands of those menus.
#pragma once

#include <windows.h>

class Viewport;

constexpr int kViewportMenusTemplateId = 152;
// The label menu holds the views popup at this position; the object
// right-click menus hold none.
constexpr int kLabelMenuViewsPosition = 13;
// Commands of plug-ins' right-click menus.
constexpr UINT kFirstRightClickCommand = 12345;
constexpr UINT kLastRightClickCommand = 13344;

// Tracks the label menu at the window's top-left corner plus (x - 2, y).
void OpenLabelMenu(HWND window, int x, int y);
// Checks, grays and names the items of a popup for the viewport; the label
// menu (the one with the views popup) also gets its views and its "Select"
// items.  Edged faces stay available above level 3 only with `noDegrade`.
void PrepareLabelMenu(Viewport& vp, BOOL noDegrade, HMENU menu);
// A command of a menu the viewport's window owns; the main window (the
// window's root) carries out the ones that are its own.
void RunLabelMenuCommand(Viewport& vp, HWND window, UINT id);
// "Other: <level>" for the levels without an item of their own, else the
// prefix alone.  Overwritten by each call.
const char* GetDisplayLevelMenuText(int level);
void ToggleViewportClipping(Viewport& vp);
