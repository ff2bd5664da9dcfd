// The viewports' ambient colour (dialog 267 of the program's own
// resources): red, green and blue spinners kept in step with hue,
// saturation and value ones and a swatch; OK and the close box hand the
// colour to the four viewports.
#pragma once

#include <tessal/Point3.h>

#include <windows.h>

// Runs dialog 267 over `owner`, its template from `instance`; a confirmed
// dialog redraws the four viewports whole.  Answers the dialog's result.
INT_PTR RunViewportColorsDialog(HWND owner, HINSTANCE instance);
INT_PTR CALLBACK ViewportColorsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Hue, saturation and value as fractions of the colour given as fractions,
// through the bytes the core's conversion takes.
Point3 RGBToHSVFractions(float red, float green, float blue);
