// What the editor object calls in the editor's parts still to come: its
// window and controls, options, sample scene, slot rendering, magnify
// windows, scene-material marks, parameter host and browser.
// Each body is neutral and says so once on the debug output.
#pragma once

#include <orvane/Interval.h>
#include <orvane/ids.h>

#include <windows.h>

class MtlBase;
class ReferenceTarget;
class Color;

// ---- window and controls ----
void ZirodRefreshNameDisplay();
void ZirodUpdateSceneStateText();
void ZirodDrawSlotFrame(int slot, BOOL selected);
void ZirodRedrawSlot(int slot);
void ZirodPaintEmptyParamArea();
void ZirodClearScrollOffsets();
void ZirodLoadZoomLevel();
void ZirodRedrawAlertFrame();
// Draws the slot's corner marks at once (the mark changed).
void ZirodRedrawSlotMarks(int slot);
// Invalidates the slot's box in the slot area.
void ZirodInvalidateSlotArea(int slot);

// ---- sample scene and slot rendering ----
void ZirodConstructSampleScene();
void ZirodClearSampleObjects();
void ZirodSampleTakeMapScale();

// ---- magnify windows ----
void ZirodOpenMagnifyWindow(int slot);
void ZirodCloseMagnifyWindows();
void ZirodFreeMagnifyRecords();
void ZirodRetitleMagnifyWindows();

// ---- browser (MtlBrowser.cpp) ----
void ZirodMarkBrowserSceneListStale();
void ZirodRedrawBrowsers();
void ZirodSuppressBrowserNotifications(BOOL on);
