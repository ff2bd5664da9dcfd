// The standard command modes: one static object per command id that menus,
// toolbars, shortcuts and scripts select (move, rotate, the three scales,
// select, link, bind, the view and camera navigation modes, play animation
// and the null mode).  The transform modes hand their drags through a
// selection processor to the transform procedure; select only selects;
// link and bind drag from the selection to a target; a click in play or
// null mode activates the viewport; navigation is a hook until its
// procedures land.  The objects' constructors call
// nothing outside their own objects, as they run before the program's main
// function.
#pragma once

#include <orvane/interact/CommandMode.h>

// The standard mode of a command id; null for any other id.  Ids 1-6 answer
// the current entry of the override table (initially the defaults).
CommandMode* GetStdCommandModeObject(int id);
// The default working mode of a mode class (3 rotate, 4 scale, 5 uniform
// scale, 6 squash, 7 select, any other class move), never an override.
CommandMode* GetDefaultModeOfClass(int modeClass);

// Puts a panel's own working modes in place of the standard ones: six
// modes in the order move, rotate, scale, uniform scale, squash, select (a
// null entry: not available, the null mode stands in and its button is
// disabled); null puts the standard modes back.  A current working mode is
// replaced by its new entry.
void SetTransformModeOverrides(CommandMode* const* record);

// The procedures of the middle and right buttons.
MouseCallBack* GetMiddlePanProc();
MouseCallBack* GetRightClickProc();
