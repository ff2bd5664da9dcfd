// The warning before a change below a modifier that depends on the
// topology: the program's own dialog 219 (TopologyWarningDialog.rc, which
// the program's resource script includes), shown through the modal seam
// over the main window.
#pragma once

#include <windows.h>

constexpr int kTopologyWarningDialog = 219;
constexpr int kTopologyYes = 1;
// The default button.
constexpr int kTopologyNo = 2;
// The dependent modifier's name.
constexpr int kTopologyDependentName = 1250;
// Runs the Edit Hold command, then goes on.
constexpr int kTopologyHoldYes = 1648;
// "Do not show this message again": going on switches "TopoMessage" off.
constexpr int kTopologyDontShow = 1663;

// True to go on with the change.
BOOL ShowTopologyWarning(const char* dependentName);
