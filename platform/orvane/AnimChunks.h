// The chunks an object chunk of a scene file carries for the core's part of
// an animatable, in this order: one NOTETRACK_CHUNK per note track (the
// track's Save), APPDATA_CHUNK (AnimAppData::Save) when there is
// application data, CUSTATTRIB_CHUNK (ReferenceMaker::Save, the custom
// attributes) when the container holds any.
#pragma once

#include <orvane/Reference.h>
#include <orvane/SceneFile.h>

const USHORT NOTETRACK_CHUNK = 0x2140;
const USHORT APPDATA_CHUNK = 0x2150;
const USHORT CUSTATTRIB_CHUNK = 0x21B0;

// Inside CUSTATTRIB_CHUNK: the list of the attributes' reference ids.
const USHORT CUSTATTRIB_LIST_CHUNK = 0x0010;
// Most custom attributes one object may carry in a file.
const ULONG MAX_CUST_ATTRIBS = 4096;

// Writes the three kinds of chunks for `obj`.
ORVANE_API IOResult SaveAnimatableChunks(ReferenceMaker* obj, ISave* isave);
// True for the ids above.
ORVANE_API bool IsAnimatableChunk(USHORT id);
// Reads the chunk open now (one of the ids above) into `obj`.  A damaged
// chunk gives IO_ERROR and adds nothing of itself.
ORVANE_API IOResult LoadAnimatableChunk(ReferenceMaker* obj, ILoad* iload);
