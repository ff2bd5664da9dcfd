// The modifier stack's warnings: before a change below a modifier that
// depends on the topology, the program's own dialog 219
// (TopologyWarningDialog.rc); before a stack is collapsed, its dialogs 249
// and 250 (CollapseWarningDialogs.rc).  The program's resource script
// includes both files; each dialog is shown through the modal seam over the
// main window.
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

constexpr int kCollapseAllWarningDialog = 249;
constexpr int kCollapseToWarningDialog = 250;
// Dialog 250: the name of the topmost modifier collapsed.
constexpr int kCollapseModifierName = 1272;

// True to collapse.  `modifierName` null: the whole stack (dialog 249);
// otherwise up to and including that modifier (dialog 250).  Going on with
// the box checked switches "CollapseMessage" off.
BOOL ShowCollapseWarning(const char* modifierName);
