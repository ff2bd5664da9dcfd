// The material editor's track view: a "ZIrodTrackView" window holding a view
// rooted at the editor under a bar of three radio buttons that narrow what
// the view shows.
#pragma once

#include <windows.h>

class ITrackView;

// Passed by whoever creates a "ZIrodTrackView" window as its creation
// parameter; the window fills it in and keeps it until it is destroyed.
struct ZIrodTrackViewHost {
    HWND window = nullptr;
    HWND bar = nullptr;
    ITrackView* view = nullptr;
    int barHeight = 0;
};

constexpr int kZIrodBarDialog = 191;
constexpr int kZIrodShowAll = 1493;
constexpr int kZIrodMapsOnly = 1494;
constexpr int kZIrodParamsOnly = 1495;
// Sent to the parent as the host goes.
constexpr UINT kZIrodTrackViewClosed = 16201;

LRESULT CALLBACK ZIrodTrackViewWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// The radio button last chosen in any host; back to the first by a reset
// of the saved layouts.
int GetZIrodTrackViewPreset();
void ResetZIrodTrackViewPreset();
