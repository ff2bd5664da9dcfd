// Track view tree entries of an animatable.  Each track view owns one bit
// of `views`; kind 0 is the entry of a node's child nodes, any other kind
// the entry of the sub-animatables.  The state lives in the animatable's
// property list, so no class grows, and is not saved with the animatable:
// the saved track view layouts carry it.
#pragma once

#include <orvane/AnimProperty.h>
#include <orvane/Export.h>

#include <vector>

class Animatable;

const DWORD PROPID_TRACKVIEW = 17;

class ORVANE_API TrackViewEntries : public AnimProperty {
  public:
    DWORD ID() override { return PROPID_TRACKVIEW; }
    DWORD open[2] = {0, 0};
    DWORD selected = 0;
    // Function-curve selection: the animatable's own curve, and the
    // sub-curves of its sub-animatables by number.
    bool curveSelected = false;
    std::vector<int> selectedSubCurves;
};

ORVANE_API void OpenTreeEntry(Animatable* anim, int kind, DWORD views);
ORVANE_API void CloseTreeEntry(Animatable* anim, int kind, DWORD views);
// Whether the entry is open in any of `views`.
ORVANE_API BOOL IsTreeEntryOpen(Animatable* anim, int kind, DWORD views);
// The per-view selection bit a track view parks its selection in while it
// rebuilds part of its rows.
ORVANE_API void SetSelInTrackView(Animatable* anim, DWORD views, BOOL on);
ORVANE_API BOOL GetSelInTrackView(Animatable* anim, DWORD views);
// Function-curve selection, shared by every track view: a controller's own
// curve, or the curve a client shows for its sub-animatable `subNum`.
ORVANE_API void SelectCurve(Animatable* anim, BOOL on);
ORVANE_API BOOL IsCurveSelected(Animatable* anim);
ORVANE_API void SelectSubCurve(Animatable* client, int subNum, BOOL on);
ORVANE_API BOOL IsSubCurveSelected(Animatable* client, int subNum);
