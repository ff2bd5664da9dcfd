// "gridPrefs": the home grid's spacing and major-line count published to
// scripts as two properties.  InitCommandModes registers the interface with
// the scene core and the mode subsystem's shutdown takes it away again.
#pragma once

#include <orvane/FunctionPublishing.h>

const Interface_ID kGridPrefsInterfaceId(0x7CCC77F5, 0x344E7F37);

enum GridPrefsFunction {
    kGridPrefsGetSpacing = 0,
    kGridPrefsSetSpacing = 1,
    kGridPrefsGetMajorLines = 2,
    kGridPrefsSetMajorLines = 3,
};

// The published interface, loaded on first use.
FPInterfaceDesc& GetGridPrefsInterface();
void RegisterGridPrefs();
void UnregisterGridPrefs();
