// The editor's window: the scrollable area of the 24 sample slots above the
// name field, the type button and the area of the parameter pages.  It is
// modeless, owned by the main window, and keeps its place in the ini file.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

constexpr const char* kZirodWindowClass = "ZirodEditorWindow";
constexpr const char* kZirodSlotAreaClass = "ZirodSlotArea";

// Control ids of the window.
constexpr int kZirodNameCombo = 1024;
constexpr int kZirodTypeButton = 1127;
constexpr int kZirodSubSlotLabel = 1146;
constexpr int kZirodSceneStateText = 1021;
constexpr int kZirodSlotAreaId = 1300;
constexpr int kZirodParamFrameId = 1301;
constexpr int kZirodVScrollId = 1302;
constexpr int kZirodHScrollId = 1303;
constexpr int kZirodPutToSceneButton = 1073;
constexpr int kZirodAssignButton = 1074;
constexpr int kZirodResetButton = 1075;
constexpr int kZirodPutToLibraryButton = 1077;
constexpr int kZirodOptionsButton = 1095;
constexpr int kZirodSelectByMtlButton = 1096;
constexpr int kZirodPickButton = 1101;

// The slots always form 6 columns and 4 rows; a zoom level shows part of it.
constexpr int kZirodGridColumns = 6;
constexpr int kZirodGridRows = 4;

struct ZirodSlotLayout {
    int zoomLevel = 0;
    int cols = 3;
    int rows = 2;
    int slotW = 0;
    int slotH = 0;
    int scrollRangeX = 0;
    int scrollRangeY = 0;
    POINT scrollOffset[3] = {{0, 0}, {0, 0}, {0, 0}};

    void SetZoom(int level);
    // From the slot area's window size.
    void Layout(int areaWidth, int areaHeight);
    // In slot-area coordinates before scrolling.
    RECT SlotRect(int slot) const;
    // Moved by the level's scroll offset; empty when out of the client area.
    RECT ScreenRect(int slot, int clientWidth, int clientHeight) const;
    // The slot whose box, 3 pixels in from each side, holds the point; -1.
    int SlotAt(POINT point, int clientWidth, int clientHeight) const;
    // Moves the level's scroll offset so that the slot is wholly visible.
    void ScrollIntoView(int slot, int clientWidth, int clientHeight);
};

// The editor's answer to a time change: the parameter pages hear of it and
// the stale slots are drawn again (all of them unless only the active one
// is updated).
void ZirodWindowSetTime(TimeValue t, int force);

// Shows another zoom level (nothing when it is the current one): the slot
// area is laid out again with the active slot in view, and the level is
// written to the ini file.
void ZirodChangeZoom(int level);

// Carries out a notification of one of the editor window's controls.
void MtlEditorCommand(HWND window, int id, HWND control, int code);

// Opens the editor window, or restores and raises it when it is open.
void ZirodOpenEditorWindow();
HWND ZirodSlotArea();
// One tip per visible slot, naming its material; laid out again whenever
// the slots move.
void ZirodAddSlotTips();
HWND ZirodSlotTips();
ZirodSlotLayout& ZirodLayout();
