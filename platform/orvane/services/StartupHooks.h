// Start-up and shutdown hooks of the core that the program calls in a fixed
// order around plug-in loading.  Their bodies are empty: the core has no
// object data readers, object converters or named-selection clip boards
// to set up or free.
#pragma once

#include <orvane/Export.h>

// Before plug-ins load / after they are unloaded.
ORVANE_API void InitObjectDataReaders();
ORVANE_API void DestroyObjectDataReaders();
ORVANE_API void UnregisterObjectConverters();
ORVANE_API void RegisterNamedSelClipsForReset();
ORVANE_API void UnRegisterNamedSelClipsForReset();

// The shape-object globals (ShapeObjectInit, ShapeObjectUninit,
// SetShapeObjectCCSThreshold) live with the shapes: <orvane/builtin/Shape.h>.
