// The standard command modes: one static object per command id that menus,
// toolbars, shortcuts and scripts select (move, rotate, the three scales,
// select, link, bind, the view and camera navigation modes, play animation
// and the null mode).  Their mouse procedures do nothing yet; the Parts
// that own them (transforms, navigation, the click procedure) fill them in.
// The objects' constructors call nothing outside this file, as they run
// before the program's main function.
#pragma once

#include <orvane/interact/CommandMode.h>

// The standard mode of a command id; null for any other id.  Ids 1-6 answer
// the current entry of the override table (initially the defaults).
CommandMode* GetStdCommandModeObject(int id);
// The default working mode of a mode class (3 rotate, 4 scale, 5 uniform
// scale, 6 squash, 7 select, any other class move), never an override.
CommandMode* GetDefaultModeOfClass(int modeClass);

// The procedures of the middle and right buttons.
MouseCallBack* GetMiddlePanProc();
MouseCallBack* GetRightClickProc();
