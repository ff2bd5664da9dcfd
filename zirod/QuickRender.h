// The editor's own quick sample renderer: an analytic sphere drawn straight
// into a slot's 24-bit buffer, one shading call per covered pixel, with no
// scene and no renderer; and the walks that prepare a material tree for a
// render of its own (the flat map render uses them too).
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class MtlBase;
class RendProgressCallback;

// Renders `mtl` (shown for the slot whose top material is `slotMtl`, which
// gives the tiling, backlight and background flags) into the bottom-up
// buffer.  False when `progress` stopped it.
bool ZirodRenderSampleSphere(MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width, int height,
                             RendProgressCallback* progress, float sampleSize);

// The sphere of a `width` x `height` picture: its radius and the covered
// columns and rows, both ends included.
struct ZirodSphereBounds {
    float radius;
    int x0, x1, y0, y1;
};
ZirodSphereBounds ZirodSampleSphereBounds(int width, int height);

// Each runs once on every material and map of the tree, even where one is
// shared by several parents (the walk marks what it visited with A_WORK4
// and clears the marks afterwards).
void ZirodMtlTreeRenderBegin(MtlBase* mtl, TimeValue t);
void ZirodMtlTreeRenderEnd(MtlBase* mtl, TimeValue t);
void ZirodMtlTreeLoadMapFiles(TimeValue t, MtlBase* mtl);
