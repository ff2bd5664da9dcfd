// The selection-side actions of the transform and pick modes' selection
// processor: hit testing with hit cycling, selecting and deselecting what
// was hit, clearing, selecting children, the cursor and the end-of-drag
// notice.  The processor (in modes/) owns the state they read and change
// (`SelProcState`: its selection override and its gizmo mark) and reaches
// them through services/SelectServices.h.
//
// Hit cycling: repeated single clicks within kHitCycleReach pixels of the
// previous one (in x and in y) advance the viewport's hit-cycling index, so
// they pick successive nodes under the cursor; any other hit test resets
// it.  The last point is shared by all processors.
#pragma once

#include <services/SelectServices.h>

#include <tessal/IPoint2.h>

class ViewExp;

// Undo name of Select Children from a double click.
constexpr int kSelectChildrenUndoString = 20070;
constexpr int kHitCycleReach = 5;

namespace Selection {

// The hit-cycling index after a hit test of `type` at `point`, `last` being
// the previous hit test's point.
int NextHitCycleIndex(int index, const IPoint2& last, const IPoint2& point, int type, int flags);
// Back to no previous point (-1, -1), as at start-up.
void ResetSelProcLastPoint();

void SelProcEndDrag(SelProcState& state);
BOOL SelProcHitTest(SelProcState& state, ViewExp* vpt, IPoint2* p, int type, int flags);
int SelProcHitCount(ViewExp* vpt);
HCURSOR SelProcCursor();
void SelProcSelect(SelProcState& state, ViewExp* vpt, BOOL all, BOOL clear, BOOL invert);
void SelProcDeselect(SelProcState& state, ViewExp* vpt, BOOL all);
void SelProcClear(SelProcState& state);
void SelProcSelectChildren(SelProcState& state, ViewExp* vpt);

} // namespace Selection
