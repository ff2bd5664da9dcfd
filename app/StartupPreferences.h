// The preferences read near the end of initialisation: every key of the
// ini file that exists goes to the setter of the part that owns it, in a
// fixed order; a key that does not exist (or holds no number) leaves the
// owner's default.  A few items are applied whether or not their key exists
// (the plug-in keys switch, the custom object colours, the unit display
// record, the gizmo's restore axis and the default class filters).
#pragma once

void ReadStartupPreferences();
