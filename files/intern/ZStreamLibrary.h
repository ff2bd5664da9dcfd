// The compressed-stream library (Zstream.dll), loaded once from the
// program's own folder by full path and used through its ordinals.
#pragma once

#include <zstream/ZStream.h>

struct ZStreamCalls {
    ZStreamOpenFn open = nullptr;
    ZStreamReadFn read = nullptr;
    ZStreamWriteFn write = nullptr;
    ZStreamCloseFn close = nullptr;
};

// Null when the library or one of its entries cannot be found.
const ZStreamCalls* GetZStreamCalls();
