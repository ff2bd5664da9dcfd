// What the editor object calls in the editor's parts still to come: its
// window and controls, options, sample scene, slot rendering, magnify
// windows, scene-material marks, navigation, parameter host and browser.
// Each body is neutral and says so once on the debug output.
#pragma once

#include <orvane/Interval.h>
#include <orvane/ids.h>

#include <windows.h>

class MtlBase;
class ReferenceTarget;
class Color;

// ---- window and controls ----
void ZirodRefreshButtons();
void ZirodRefreshNameDisplay();
void ZirodUpdateSceneStateText();
void ZirodDrawSlotFrame(int slot, BOOL selected);
void ZirodRedrawSlot(int slot);
void ZirodPaintEmptyParamArea();
void ZirodClearScrollOffsets();
void ZirodLoadZoomLevel();
void ZirodCreateButtonImages();
void ZirodRedrawAlertFrame();

// ---- options ----
void ZirodLoadOptions();
void ZirodWriteAmbientColor();
float ZirodBackgroundLevel();
int ZirodSampleRendererKind();
Color ZirodSampleAmbient();
void ZirodSyncAmbientFromScene();

// ---- sample scene and slot rendering ----
void ZirodConstructSampleScene();
void ZirodClearSampleObjects();
void ZirodSampleTakeMapScale();
void ZirodUpdateBrackets();

// ---- magnify windows ----
void ZirodCloseMagnifyWindows();
void ZirodFreeMagnifyRecords();
void ZirodRetitleMagnifyWindows();

// ---- scene materials and slot marks ----
void ZirodMarkSlotsBySceneUse();
void ZirodRefreshSlotState(int slot);
void ZirodSwitchOffViewportMapOf(PartID named);
// An older file's scene-material list moves into the scene's (after load).
void ZirodAdoptOldSceneMaterials();

// ---- putting materials into slots ----
// The undoable copy of the active slot's material; FALSE while it is not
// built (the editor then copies without an undo step).
BOOL ZirodMakeActiveSlotCopy();
void ZirodPutMtlToSlotUndoable(int slot, MtlBase* mtl);
BOOL ZirodOkMtlForScene(MtlBase* mtl);

// ---- navigation and the parameter host ----
void ZirodGoToSubAnimPath();
void ZirodGoToRefChain();
void ZirodRefreshParamPanels();
void ZirodDeleteAllRollupPages();
void ZirodSlotMapDisplayChanged();

// ---- selection ----
// The node selection as a reference target, which the editor holds while
// its window is open; null until the selection is one.
ReferenceTarget* ZirodNodeSelectionTarget();

// ---- browser ----
void ZirodMarkBrowserSceneListStale();
void ZirodRedrawBrowsers();
void ZirodSuppressBrowserNotifications(BOOL on);
