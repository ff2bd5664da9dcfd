// Reads every chunk up to the end of the enclosing one and hands each id
// and body to `take`, which answers false for a body it cannot accept.
#pragma once

#include <orvane/ChunkIO.h>

namespace orvane {

template <typename Take> IOResult ReadEachChunk(ILoad* iload, Take take)
{
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        USHORT id = iload->CurrentChunkId();
        std::vector<BYTE> body;
        bool good = ReadChunkBody(iload, &body) == IO_OK && take(id, body);
        iload->CloseChunk();
        if (!good)
            return IO_ERROR;
    }
    return result == IO_END ? IO_OK : result;
}

} // namespace orvane
