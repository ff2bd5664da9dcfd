// What the select-by-name dialog does while a command mode waits for a node
// to be picked: link to a parent, bind to a space warp, pick a reference
// coordinate system, serve a plug-in's pick mode or bind an IK follow
// object, each with its own title, button, filter and action.
#pragma once

class HitByNameDlgCallback;

// The callback for the command mode `modeId` (link 100, space-warp bind
// 110, reference system pick 700, the interface's pick mode 710, the
// Hierarchy task's IK bind 0xFFFF3001); null for any other mode.  The
// pick-mode one takes the current pick mode and the active viewport as they
// are at this call.
HitByNameDlgCallback* PickByNameCallbackForMode(int modeId);
