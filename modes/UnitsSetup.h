// The Units Setup dialog, which chooses how lengths are displayed and
// keeps the choice in the ini file, and the mappings of screen points onto
// the construction plane the status panel and the grid drawing use.
#pragma once

#include <windows.h>

#include <orvane/TimeUnits.h>

#include <tessal/IPoint2.h>
#include <tessal/Point3.h>

class Viewport;

constexpr int kUnitsSetupDialog = 173;

INT_PTR CALLBACK UnitsSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog through the modal seam.
void RunUnitsSetupDialog(HWND owner, HINSTANCE instance);

// The point on the active construction plane under a screen point; false
// outside the active viewport unless its window holds the mouse capture
// (and without an active viewport, with the origin).
BOOL CursorWorldPoint(const IPoint2& screen, Point3& out);
// Where the ray through the point meets the home grid's plane; the origin
// when the ray runs along the plane.
Point3 IntersectHomeGridPlane(const Viewport& vp, const IPoint2& screen);
