// The `cmdPanel` interface scripts reach the command panel through, and the
// rollup break threshold it publishes: how far (in pixels) a rollup column
// may run past its visible height before its last page moves on to the
// next column.  The threshold is kept in the ini file at once when set.
#pragma once

#include <orvane/BaseTypes.h>

const Interface_ID CMDPANEL_INTERFACE(0x411753f6, 0x69a93710);
const int kDefaultRollupThreshold = 50;

// The threshold; loaded from the ini file at the first call of
// LoadRollupThreshold.
int GetRollupThreshold();
// Stores the threshold and writes it to the ini file at once.
void SetRollupThreshold(int threshold);
// Reads the threshold once per process: the ini value when there is one,
// else the default, which is then written.
void LoadRollupThreshold();
