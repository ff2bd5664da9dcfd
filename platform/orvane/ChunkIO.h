// One data chunk of bytes through the scene core's chunk streams.
#pragma once

#include <orvane/SceneFile.h>

#include <vector>

// Little-endian u32 fields inside chunk bodies.
inline void AppendU32LE(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

inline DWORD ReadU32LE(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// Largest chunk body read back; anything longer is a damaged file.
constexpr ULONG kMaxChunkBody = 16u << 20;

inline IOResult WriteBytesChunk(ISave* isave, USHORT id, const void* bytes, size_t count)
{
    isave->BeginChunk(id);
    ULONG written = 0;
    IOResult result = count == 0 ? IO_OK : isave->Write(bytes, static_cast<ULONG>(count), &written);
    isave->EndChunk();
    if (result != IO_OK || written != count)
        return IO_ERROR;
    return IO_OK;
}

inline IOResult WriteBytesChunk(ISave* isave, USHORT id, const std::vector<BYTE>& bytes)
{
    return WriteBytesChunk(isave, id, bytes.data(), bytes.size());
}

// Reads the body of the chunk that is open now.
inline IOResult ReadChunkBody(ILoad* iload, std::vector<BYTE>* out)
{
    ULONG length = iload->CurrentChunkLength();
    if (length > kMaxChunkBody)
        return IO_ERROR;
    out->assign(length, 0);
    ULONG got = 0;
    if (length > 0 && (iload->Read(out->data(), length, &got) != IO_OK || got != length))
        return IO_ERROR;
    return IO_OK;
}

// Reads chunks until the end of the enclosing one, handing the body of
// each chunk `id` to `take`; other chunks are skipped.
template <typename Take> IOResult ReadBytesChunks(ILoad* iload, USHORT id, Take take)
{
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        if (iload->CurrentChunkId() == id) {
            std::vector<BYTE> body;
            if (ReadChunkBody(iload, &body) != IO_OK || !take(body)) {
                iload->CloseChunk();
                return IO_ERROR;
            }
        }
        iload->CloseChunk();
    }
    return result == IO_END ? IO_OK : result;
}
