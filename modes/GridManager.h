// The construction grids: the grid manager's options and the grid display
// switch the home grid reads in perspective views.
#pragma once

#include <windows.h>

// The grid manager's option bits.
constexpr DWORD kGridOptFloating = 1;
constexpr DWORD kGridOptAutoActivation = 2;
constexpr DWORD kGridOptAutoDeletion = 4;
constexpr DWORD kGridOptObjectSpaceAlign = 8;
constexpr DWORD kGridOptLift = 16;

DWORD GridMgrOptions();
void GridMgrClearOptions(DWORD bits);
// Switches AutoGrid on or off; answers the new state.
BOOL GridMgrToggleFloating();
int GridMgrGetDisplaySwitch();
void GridMgrSetDisplaySwitch(int on);
