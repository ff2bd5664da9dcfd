// Operations on the clips of the core's key tracks.
#pragma once

#include <orvane/AnimTrack.h>
#include <orvane/Export.h>

#include <tessal/Quat.h>

// Turns every key of a position track's clip after the first about the
// first key's value by `turn`; FALSE (and nothing changed) when the clip is
// not one of the core's position tracks or holds no key.
ORVANE_API BOOL TurnPositionClip(TrackClipObject* clip, const Quat& turn);
