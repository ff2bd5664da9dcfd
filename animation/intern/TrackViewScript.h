// The track views' scripting interfaces: `trackviews`, a core interface
// over the saved views, and the `TrackView` mixin of every ITrackView
// handle.
#pragma once

#include <orvane/FunctionPublishing.h>

class ITrackView;

// Registers `trackviews` with the core (once; at start-up).
void PublishTrackViewInterfaces();
// The handle's descriptor and dispatch.
FPInterfaceDesc* TrackViewMixinDescriptor();
int TrackViewMixinDispatch(ITrackView& view, FunctionID fid, FPValue& result, FPParams* params);
// ITrackView's SetFilter and ClearFilter for C++ callers: the filter names
// scripts use ("default", "noRedraw" and "all" among them) in one text,
// apart by spaces or commas.  A text that names no filter, or one that is
// not a filter's, changes nothing and answers false.
bool ApplyTrackViewFilterNames(ITrackView& view, const char* names, bool set);
