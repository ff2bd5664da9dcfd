// What the editor object calls in the editor's other parts: its window
// and controls, options, sample scene, slot rendering, scene-material
// marks, parameter host and browser, declared here so that the editor
// object needs none of their headers.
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

// ---- browser (MtlBrowser.cpp) ----
void ZirodMarkBrowserSceneListStale();
void ZirodRedrawBrowsers();
void ZirodSuppressBrowserNotifications(BOOL on);
