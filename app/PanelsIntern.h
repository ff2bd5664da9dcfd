// Private to the panels: the action manager's keyboard file step of panel
// creation, and the published interfaces of the status panel and the time
// slider.
#pragma once

#include <windows.h>

class FPInterfaceDesc;

// FIXME: the action manager's keyboard files are not in the program yet;
// this declaration and KeyboardFilePlaceholder.cpp go when app/actions/
// declares ApplyKeyboardFile.
BOOL ApplyKeyboardFile();

// The published "statusPanel" and "timeSlider" interfaces, registered as
// core interfaces the first time they are asked for.
FPInterfaceDesc* ConstructStatusPanelInterface();
FPInterfaceDesc* ConstructTimeSliderInterface();

// Function ids of both interfaces.
constexpr int kPanelFnSetVisible = 0;
constexpr int kPanelFnIsVisible = 1;
