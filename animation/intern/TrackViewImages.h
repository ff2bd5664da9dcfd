// What every track view draws with, loaded once for the program: three icon
// strips (the label pane's track icons, the toolbar's tools, the status
// bar's), the out-of-range pictures and their buttons, the track view menu
// and the cursors, and the label panes' background brush.  The icon strips
// come from icon files of the current scheme; a scheme without them gets
// drawn pictures.
#pragma once

#include <windows.h>
#include <commctrl.h>

enum class TrackViewCursor {
    KeyMove,    // cursor 120 of resource module 3
    RangeStart, // 118
    RangeEnd,   // 119
    Pan,        // 190 of the default module
    Zoom,       // 191
    ZoomRegion, // 193
    CopyKeys,   // 104 of resource module 3
};

// Once; later calls do nothing.
void LoadTrackViewImages();
// The UI colours changed: the icon strips are read again, the pane classes
// take brushes of the new colours and every open view repaints from
// scratch.
void ReloadTrackViewImages();
// At exit.
void ReleaseTrackViewImages();

HIMAGELIST GetTrackViewTrackIcons();
HIMAGELIST GetTrackViewToolImageList();
HIMAGELIST GetTrackViewStatusImages();
HIMAGELIST GetTrackViewOutOfRangeImages();
HIMAGELIST GetTrackViewOutOfRangeButtons();
// The window colour; the images own it and renew it on a colour change.
HBRUSH GetTrackViewLabelBrush();
// Null when menu 105 could not be loaded.
HMENU GetTrackViewMenu();
HCURSOR GetTrackViewCursor(TrackViewCursor which);
// Text 30186, the name of a track without a sub-animatable name.
const char* GetUnnamedTrackText();

// A pane point into its parent's client coordinates.
void MapPanePointToParent(HWND pane, int& x, int& y);

// Image counts a scheme's icon file must at least give, else the pictures
// are drawn.
constexpr int kTrackIconCount = 15;
constexpr int kToolImageCount = 107;
constexpr int kStatusImageCount = 22;
