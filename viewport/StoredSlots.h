// The slot views of the layout that is not shown (the stored layout): one
// record per layout and slot, with the name of a hosted window and the
// number of the camera or spot light a node view looks through.  The scene
// file keeps them, so that a file holds both layouts.
#pragma once

#include <services/Viewport.h>

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <string>

constexpr int kLayoutCount = 2;
// The view types of hosted slots: a track view, LiveShade, and from the
// last on the registered plug-in view windows.
constexpr int kSlotTrackView = 11;
constexpr int kSlotLiveShade = 15;
constexpr int kSlotFirstPluginView = 16;

struct StoredSlotRecord {
    int level = 0;
    int orthographic = 1;
    int viewType = 0;
    Matrix3 tm;
    Point3 focus{0.0f, 0.0f, 0.0f};
    float fovOrZoom = 0.0f; // zoom when orthographic, field of view when perspective
    float focalDistance = 0.0f;
};

struct StoredLayoutSlots {
    StoredSlotRecord records[kLayoutCount][kViewportSlotCount];
    std::string hostedNames[kLayoutCount][kViewportSlotCount];
    // The n-th camera (view type 8) or spot light (12) of the scene.
    int nodeNumbers[kLayoutCount][kViewportSlotCount] = {};

    // Layout B's slots as a new panel has them: a track view, the top view,
    // the default perspective view and, when `lastSlotToo`, the left view.
    void SetLayoutBDefaults(bool lastSlotToo);
    // The views the viewports of a layout show now, kept for when that
    // layout is the stored one; hosted slots keep their hosted entries.
    void Capture(int layout, int slot, const Viewport& vp);
};
