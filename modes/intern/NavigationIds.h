// The undo names and redraw kinds the navigation drags, steps and zoom
// extents share.
#pragma once

// Resource strings naming view undo steps.
constexpr int kNavZoomUndo = 20015;
constexpr int kNavPanUndo = 20016;
constexpr int kNavRotateUndo = 20017;
constexpr int kNavExtentsUndo = 20018;
constexpr int kNavFOVUndo = 20063;

// RedrawViews kinds: while dragging, a quick full redraw, the final one.
constexpr int kNavRedrawInteractive = 0;
constexpr int kNavRedrawQuick = 2;
constexpr int kNavRedrawFinal = 8;

// A region or box fills this share of a perspective view: the eye stands
// at its size times this over the tangent of the field of view.
constexpr float kNavFramingFactor = 2.4f;
