// Render regions and view parameters: the rectangles of region (render
// type 1), crop (4) and blow-up (2) renders in the frame parameter record,
// the region of the selected objects as fractions of the rendered frame, and
// the view parameter record of a viewport or of a camera or light node.
//
// Region fractions are four floats in the order top, left, bottom, right,
// each a fraction (0 to 1) of the rendered frame as the viewport shows it.
#pragma once

#include <orvane/services/Render.h>

#include <windows.h>

class INode;
class Viewport;

// The render box of a blow-up of the selected objects: its aspect, its size
// in pixels and its region fractions (top, left, bottom, right).
struct RenderBoxValues {
    float aspect = 1.0f;
    int width = 512;
    int height = 512;
    int aspectLock = 1;
    float region[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// The render box dialog (template 1048 of resource module 1): the box's
// aspect, its width and height (1 to 65535) and the aspect lock; with the
// lock on, a width change sets the height from the aspect and the other way
// round, and turning the lock on recomputes the width.  OK stores width,
// height and lock into the RenderBoxValues given as the dialog parameter.
INT_PTR CALLBACK RenderBoxDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over `owner` through the modal seam; TRUE after OK.
BOOL RunRenderBoxDialog(HWND owner, RenderBoxValues& box);

// Fills the region (and for a blow-up the centre and factors) of `frame`
// from the render type, width and height of `rend`.  A rectangle (left, top,
// right, bottom in output pixels) given for a region or crop is taken as it
// stands; otherwise the fractions come from the selected objects (`selected`)
// or the view's region, rounded and clamped to the output.  A blow-up needs
// a view: the box's fractions with `selected`, else the view's blow-up
// fractions.  Views (0) and selected renders (3) change nothing.
void ComputeRenderRegion(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect,
                         BOOL selected, const RenderBoxValues& box);

// The same for callers that choose the selected-objects flag themselves: a
// blow-up takes a given rectangle as its region (centre and factors from
// it), and a blow-up of the selected objects is refused (assertion report
// "renddlg", nothing filled) since that needs the render box.
void RenderDlgComputeRegionEx(FrameRendParams& frame, const RendParams& rend, Viewport* view, const RECT* rect,
                              BOOL selected);

// The screen box of the selected nodes at the current time: minimum x,
// minimum y, maximum x, maximum y; false for no selection or an empty box.
bool SelectionScreenBox(Viewport* view, float box[4]);
// The fractions (top, left, bottom, right) that enclose the selected nodes
// as `view` shows them at the current time; the whole frame (0, 0, 1, 1)
// with nothing selected or nothing visible.
void ComputeSelectedRegion(Viewport* view, float fractions[4]);

// Fills `record` from a viewport and answers the node it looks through (a
// camera or a light).  With such a node the record is left to the renderer,
// which projects from the node; otherwise the viewport's projection is
// filled in.  A null view answers null and leaves the record.
INode* SetupViewParamsFromView(ViewParams& record, Viewport* view);

// Fills `record` from a camera or light node at t; for any other object
// only the near and far ranges are set.
void GetViewParamsFromNode(INode* node, ViewParams& record, TimeValue t);
