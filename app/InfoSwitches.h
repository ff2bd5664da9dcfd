#pragma once

#include <windows.h>

// The release number written by the version report.
constexpr double kLumoRelease = 4.2;

// Scans the command-line words for the information switches that end the
// program before it starts.  `/z [file]` writes the version report to the
// file, or to standard output when no file follows or it cannot be opened.
// Answers true when such a switch was handled and the program must end.
bool HandleInfoSwitches(HINSTANCE instance, int argc, char** argv);
