// Small chunks of one value, as the render data writes them: the value's
// bytes in the machine's (little-endian) order, ints and floats 4 bytes,
// byte flags 1.  Writers keep the first error; readers check the length.
#pragma once

#include <orvane/SceneFile.h>

#include <cstring>

class ChunkWriter {
  public:
    explicit ChunkWriter(ISave* isave) : m_isave(isave) {}

    template <typename Value> void Value1(USHORT id, const Value& value) { Bytes(id, &value, sizeof value); }
    // An empty chunk, written only when the flag is set.
    void Flag(USHORT id, int flag)
    {
        if (flag)
            Bytes(id, nullptr, 0);
    }
    void Bytes(USHORT id, const void* data, ULONG size)
    {
        m_isave->BeginChunk(id);
        Write(data, size);
        m_isave->EndChunk();
    }
    void Write(const void* data, ULONG size)
    {
        if (m_result != IO_OK || size == 0)
            return;
        ULONG written = 0;
        if (m_isave->Write(data, size, &written) != IO_OK || written != size)
            m_result = IO_ERROR;
    }
    void Keep(IOResult result)
    {
        if (m_result == IO_OK && result != IO_OK)
            m_result = result;
    }
    IOResult Result() const { return m_result; }

  private:
    ISave* m_isave;
    IOResult m_result = IO_OK;
};

// Reads one value from the open chunk; IO_ERROR when the chunk holds fewer
// bytes than the value.
template <typename Value> IOResult ReadChunkValue(ILoad* iload, Value* value)
{
    Value read;
    ULONG got = 0;
    const IOResult result = iload->Read(&read, sizeof read, &got);
    if (result != IO_OK || got != sizeof read)
        return IO_ERROR;
    *value = read;
    return IO_OK;
}
