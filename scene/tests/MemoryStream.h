// An in-memory chunk stream for Save/Load tests of the scene model.
//
// The bytes are laid out as in a scene file: each chunk is a u16 id and a
// u32 length, both little-endian, where the length counts the chunk's own
// 6-byte header; chunks nest.  MemoryStreamSave writes such bytes,
// MemoryStreamLoad reads them back (or any bytes a test builds by hand,
// including damaged ones).  Object references are not supported: RefIdOf
// answers -1 and ObjectById null.
#pragma once

#include <orvane/ChunkIO.h>
#include <orvane/SceneFile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {

constexpr ULONG kChunkHeaderSize = 6;

// Appends one chunk header + payload (tests building damaged files use it
// with a payload shorter or longer than a reader expects).
inline void AppendChunk(std::vector<BYTE>& out, USHORT id, const std::vector<BYTE>& payload)
{
    out.push_back(static_cast<BYTE>(id));
    out.push_back(static_cast<BYTE>(id >> 8));
    AppendU32LE(out, static_cast<DWORD>(payload.size()) + kChunkHeaderSize);
    out.insert(out.end(), payload.begin(), payload.end());
}

inline std::vector<BYTE> Int32Bytes(int value)
{
    std::vector<BYTE> bytes;
    AppendU32LE(bytes, static_cast<DWORD>(value));
    return bytes;
}

class MemoryStreamSave : public ISave {
  public:
    int RefIdOf(ReferenceTarget*) override { return -1; }
    void BeginChunk(USHORT id) override
    {
        m_open.push_back(bytes.size());
        const std::vector<BYTE> none;
        AppendChunk(bytes, id, none);
    }
    void EndChunk() override
    {
        if (m_open.empty())
            return;
        const size_t start = m_open.back();
        m_open.pop_back();
        std::vector<BYTE> length;
        AppendU32LE(length, static_cast<DWORD>(bytes.size() - start));
        std::copy(length.begin(), length.end(), bytes.begin() + start + 2);
    }
    int ChunkDepth() override { return static_cast<int>(m_open.size()); }
    IOResult Write(const void* buf, ULONG n, ULONG* written) override
    {
        const BYTE* p = static_cast<const BYTE*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        if (written)
            *written = n;
        return IO_OK;
    }
    IOResult WriteWideString(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteWideFromNarrow(const char*) override { return IO_ERROR; }
    IOResult WriteNarrowFromWide(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteNarrowString(const char* text) override
    {
        ULONG written = 0;
        return Write(text, static_cast<ULONG>(std::strlen(text) + 1), &written);
    }
    int FileKind() override { return 0; }
    int TargetVersion() override { return 0; }
    USHORT ClassIndexOf(ReferenceTarget*) override { return 0; }

    std::vector<BYTE> bytes;

  private:
    std::vector<size_t> m_open;
};

// Post-load callbacks are kept (not run, not owned) in `postLoad`; a test
// runs them with RunPostLoad.
class MemoryStreamLoad : public ILoad {
  public:
    explicit MemoryStreamLoad(std::vector<BYTE> data) : bytes(std::move(data)) {}

    ReferenceTarget* ObjectById(int) override { return nullptr; }
    IOResult BackpatchPointer(int, void**, DWORD) override { return IO_ERROR; }
    void SetLoadValue(int value) override { m_loadValue = value; }
    int LoadValue() override { return m_loadValue; }

    IOResult OpenChunk() override
    {
        const size_t limit = Limit();
        if (m_pos >= limit)
            return IO_END;
        if (limit - m_pos < kChunkHeaderSize)
            return IO_ERROR;
        const BYTE* p = bytes.data() + m_pos;
        Frame frame;
        frame.id = static_cast<USHORT>(p[0] | p[1] << 8);
        const ULONG length = ReadU32LE(p + 2);
        if (length < kChunkHeaderSize || length > limit - m_pos)
            return IO_ERROR;
        frame.start = m_pos + kChunkHeaderSize;
        frame.end = m_pos + length;
        m_frames.push_back(frame);
        m_pos = frame.start;
        return IO_OK;
    }
    USHORT CurrentChunkId() override { return m_frames.empty() ? 0 : m_frames.back().id; }
    int CurrentChunkKind() override { return DATA_CHUNK; }
    ULONG CurrentChunkLength() override
    {
        return m_frames.empty() ? 0 : static_cast<ULONG>(m_frames.back().end - m_frames.back().start);
    }
    int ChunkDepth() override { return static_cast<int>(m_frames.size()); }
    IOResult CloseChunk() override
    {
        if (m_frames.empty())
            return IO_ERROR;
        m_pos = m_frames.back().end;
        m_frames.pop_back();
        return IO_OK;
    }
    USHORT NextChunkId() override
    {
        if (Limit() - m_pos < kChunkHeaderSize || m_pos >= Limit())
            return 0;
        return static_cast<USHORT>(bytes[m_pos] | bytes[m_pos + 1] << 8);
    }
    IOResult Read(void* buf, ULONG n, ULONG* got) override
    {
        const size_t left = Limit() - m_pos;
        const ULONG count = n < left ? n : static_cast<ULONG>(left);
        if (count)
            std::memcpy(buf, bytes.data() + m_pos, count);
        m_pos += count;
        if (got)
            *got = count;
        return count == n ? IO_OK : IO_ERROR;
    }
    IOResult ReadWideString(wchar_t**) override { return IO_ERROR; }
    IOResult ReadWideAsNarrow(char**) override { return IO_ERROR; }
    IOResult ReadNarrowAsWide(wchar_t**) override { return IO_ERROR; }
    IOResult ReadNarrowString(char** buf) override
    {
        m_text.clear();
        char c = 0;
        ULONG got = 0;
        while (Read(&c, 1, &got) == IO_OK && c)
            m_text += c;
        if (c)
            return IO_ERROR;
        *buf = const_cast<char*>(m_text.c_str());
        return IO_OK;
    }
    void MarkObsoleteFile() override {}
    void AddPostLoadCallback(PostLoadCallback* cb) override { postLoad.push_back(cb); }
    const char* GetDir(int) override { return ""; }
    int FileKind() override { return 0; }
    INode* LoadRootNode() override { return nullptr; }
    ClassDesc* ClassOfIndex(USHORT) override { return nullptr; }
    DWORD FileVersion() override { return 0; }

    // Runs the kept post-load callbacks once, in the order they came.
    void RunPostLoad()
    {
        std::vector<PostLoadCallback*> callbacks;
        callbacks.swap(postLoad);
        for (PostLoadCallback* cb : callbacks)
            cb->proc(this);
    }

    std::vector<BYTE> bytes;
    std::vector<PostLoadCallback*> postLoad;

  private:
    struct Frame {
        USHORT id = 0;
        size_t start = 0;
        size_t end = 0;
    };
    size_t Limit() const { return m_frames.empty() ? bytes.size() : m_frames.back().end; }

    std::vector<Frame> m_frames;
    size_t m_pos = 0;
    int m_loadValue = 0;
    std::string m_text;
};

} // namespace scenetest
