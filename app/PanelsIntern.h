// Private to the panels: the published interfaces of the status panel and the time
// slider.
#pragma once

#include <windows.h>

class FPInterfaceDesc;

// The published "statusPanel" and "timeSlider" interfaces, registered as
// core interfaces the first time they are asked for.
FPInterfaceDesc* ConstructStatusPanelInterface();
FPInterfaceDesc* ConstructTimeSliderInterface();

// Function ids of both interfaces.
constexpr int kPanelFnSetVisible = 0;
constexpr int kPanelFnIsVisible = 1;
