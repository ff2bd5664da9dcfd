// An in-memory chunk stream for the Save/Load tests of every library.
//
// The bytes are laid out as in a scene file: each chunk is a u16 id and a
// u32 length, both little-endian, where the length counts the chunk's own
// 6-byte header; chunks nest.  MemorySave writes such bytes, MemoryLoad
// reads them back (or any bytes a test builds by hand, damaged ones too).
// Objects have the reference ids a test hands out (MemorySave::ids,
// MemoryLoad::objects); post-load callbacks wait for RunPostLoad.
// MemorySave fails every write from a chosen one on (failFromWrite), for
// the writers' failure paths.
//
// Chunk and ChunksIn are a view of one level of the bytes, for tests that
// look at, damage or build chunks: a chunk's data is its whole body, so the
// chunks inside it are ChunksIn(chunk.data), and a container is built as
// {id, ChunkBytes(inner)}.  The bytes do not say which chunks are
// containers, so the loader calls every chunk a data chunk.
#pragma once

#include <orvane/ChunkIO.h>
#include <orvane/SceneFile.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

constexpr ULONG kChunkHeaderSize = 6;

struct Chunk {
    USHORT id = 0;
    std::vector<BYTE> data;
};
using Chunks = std::vector<Chunk>;

// Appends one chunk header + payload (tests building damaged files use it
// with a payload shorter or longer than a reader expects).
inline void AppendChunk(std::vector<BYTE>& out, USHORT id, const std::vector<BYTE>& payload)
{
    out.push_back(static_cast<BYTE>(id));
    out.push_back(static_cast<BYTE>(id >> 8));
    AppendU32LE(out, static_cast<DWORD>(payload.size()) + kChunkHeaderSize);
    out.insert(out.end(), payload.begin(), payload.end());
}

inline std::vector<BYTE> ChunkBytes(const Chunks& chunks)
{
    std::vector<BYTE> out;
    for (const Chunk& c : chunks)
        AppendChunk(out, c.id, c.data);
    return out;
}

// The chunks at the top of `bytes`, up to the first that is not whole.
inline Chunks ChunksIn(const std::vector<BYTE>& bytes)
{
    Chunks chunks;
    size_t at = 0;
    while (bytes.size() - at >= kChunkHeaderSize) {
        const ULONG length = ReadU32LE(bytes.data() + at + 2);
        if (length < kChunkHeaderSize || length > bytes.size() - at)
            break;
        const auto body = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        chunks.push_back({static_cast<USHORT>(bytes[at] | bytes[at + 1] << 8),
                          std::vector<BYTE>(body + kChunkHeaderSize, body + length)});
        at += length;
    }
    return chunks;
}

inline std::vector<BYTE> Int32Bytes(int value)
{
    std::vector<BYTE> bytes;
    AppendU32LE(bytes, static_cast<DWORD>(value));
    return bytes;
}

class MemorySave : public ISave {
  public:
    int RefIdOf(ReferenceTarget* target) override
    {
        auto it = ids.find(target);
        return it == ids.end() ? -1 : it->second;
    }
    void BeginChunk(USHORT id) override
    {
        m_open.push_back(bytes.size());
        AppendChunk(bytes, id, {});
        KeepLengths();
    }
    void EndChunk() override
    {
        if (!m_open.empty())
            m_open.pop_back();
    }
    int ChunkDepth() override { return static_cast<int>(m_open.size()); }
    IOResult Write(const void* buf, ULONG n, ULONG* written) override
    {
        if (failFromWrite >= 0 && writes >= failFromWrite) {
            ++writes;
            if (written)
                *written = 0;
            return IO_ERROR;
        }
        ++writes;
        const BYTE* p = static_cast<const BYTE*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        KeepLengths();
        if (written)
            *written = n;
        return IO_OK;
    }
    IOResult WriteWideString(const wchar_t*) override { return IO_ERROR; }
    // UTF-16 without terminator: the chunk's length ends the text.
    IOResult WriteWideFromNarrow(const char* text) override
    {
        const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (count <= 1)
            return count == 1 ? IO_OK : IO_ERROR;
        std::wstring wide(static_cast<size_t>(count), L'\0');
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], count);
        std::vector<BYTE> pairs;
        for (int i = 0; i < count - 1; ++i) {
            pairs.push_back(static_cast<BYTE>(wide[i]));
            pairs.push_back(static_cast<BYTE>(wide[i] >> 8));
        }
        ULONG written = 0;
        return Write(pairs.data(), static_cast<ULONG>(pairs.size()), &written);
    }
    IOResult WriteNarrowFromWide(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteNarrowString(const char* text) override
    {
        ULONG written = 0;
        return Write(text, static_cast<ULONG>(std::strlen(text) + 1), &written);
    }
    int FileKind() override { return 0; }
    int TargetVersion() override { return 0; }
    USHORT ClassIndexOf(ReferenceTarget*) override { return 0; }

    Chunks TopChunks() const { return ChunksIn(bytes); }

    std::vector<BYTE> bytes;
    std::map<ReferenceTarget*, int> ids;
    // Write calls so far; from call number `failFromWrite` on (counted
    // from 0) every Write fails, as on a full disk.  -1: none fails.
    int writes = 0;
    int failFromWrite = -1;

  private:
    // The open chunks' lengths always count what is written so far, so a
    // test may look at the bytes before the saver ends its chunks.
    void KeepLengths()
    {
        for (size_t start : m_open) {
            std::vector<BYTE> length;
            AppendU32LE(length, static_cast<DWORD>(bytes.size() - start));
            std::memcpy(bytes.data() + start + 2, length.data(), length.size());
        }
    }

    std::vector<size_t> m_open;
};

// Post-load callbacks are kept (not run, not owned) until RunPostLoad.
class MemoryLoad : public ILoad {
  public:
    explicit MemoryLoad(std::vector<BYTE> data) : bytes(std::move(data)) {}
    explicit MemoryLoad(const Chunks& chunks) : bytes(ChunkBytes(chunks)) {}

    ReferenceTarget* ObjectById(int id) override
    {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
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
        if (m_pos >= Limit() || Limit() - m_pos < kChunkHeaderSize)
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
    // The rest of the chunk as UTF-16, answered in the ANSI code page.
    IOResult ReadWideAsNarrow(char** buf) override
    {
        std::wstring wide;
        BYTE pair[2];
        ULONG got = 0;
        while (Read(pair, 2, &got) == IO_OK)
            wide += static_cast<wchar_t>(pair[0] | pair[1] << 8);
        if (got != 0)
            return IO_ERROR;
        const int count = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
        m_narrow.assign(static_cast<size_t>(count > 0 ? count : 1), '\0');
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &m_narrow[0], count, nullptr, nullptr);
        *buf = &m_narrow[0];
        return IO_OK;
    }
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
    void AddPostLoadCallback(PostLoadCallback* cb) override { m_postLoad.push_back(cb); }
    const char* GetDir(int) override { return ""; }
    int FileKind() override { return 0; }
    INode* LoadRootNode() override { return nullptr; }
    ClassDesc* ClassOfIndex(USHORT) override { return nullptr; }
    DWORD FileVersion() override { return fileVersion; }

    // Runs the kept post-load callbacks once, in the order they came.
    void RunPostLoad()
    {
        std::vector<PostLoadCallback*> callbacks;
        callbacks.swap(m_postLoad);
        for (PostLoadCallback* cb : callbacks)
            cb->proc(this);
    }
    int PendingCallbacks() const { return static_cast<int>(m_postLoad.size()); }

    std::vector<BYTE> bytes;
    std::map<int, ReferenceTarget*> objects;
    // The save version the loader reports.
    DWORD fileVersion = 0;

  private:
    struct Frame {
        USHORT id = 0;
        size_t start = 0;
        size_t end = 0;
    };
    size_t Limit() const { return m_frames.empty() ? bytes.size() : m_frames.back().end; }

    std::vector<Frame> m_frames;
    std::vector<PostLoadCallback*> m_postLoad;
    size_t m_pos = 0;
    int m_loadValue = 0;
    std::string m_narrow;
    std::string m_text;
};
