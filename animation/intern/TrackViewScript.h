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
