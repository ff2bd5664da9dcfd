// In-memory scene-file writer and reader: a flat list of chunks, enough to
// run the engine's save and load operations without the scene-file code.
#pragma once

#include <orvane/SceneFile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

struct MemChunk {
    USHORT id;
    std::string data;
};

class MemorySave : public ISave {
  public:
    int RefIdOf(ReferenceTarget*) override { return -1; }
    void BeginChunk(USHORT id) override
    {
        chunks.push_back(MemChunk{id, std::string()});
        m_open = true;
    }
    void EndChunk() override { m_open = false; }
    int ChunkDepth() override { return m_open ? 1 : 0; }
    IOResult Write(const void* buf, ULONG nbytes, ULONG* nwritten) override
    {
        std::string& target = m_open ? chunks.back().data : raw;
        target.append(static_cast<const char*>(buf), nbytes);
        *nwritten = nbytes;
        return IO_OK;
    }
    IOResult WriteWideString(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteWideFromNarrow(const char*) override { return IO_ERROR; }
    IOResult WriteNarrowFromWide(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteNarrowString(const char*) override { return IO_ERROR; }
    int FileKind() override { return 0; }
    int TargetVersion() override { return 0; }
    USHORT ClassIndexOf(ReferenceTarget*) override { return 0; }

    std::vector<MemChunk> chunks;
    std::string raw; // data written outside any chunk of its own

  private:
    bool m_open = false;
};

class MemoryLoad : public ILoad {
  public:
    // Either a list of chunks to open, or the data of a chunk the caller
    // has already opened.
    explicit MemoryLoad(std::vector<MemChunk> list) : m_chunks(std::move(list)) {}
    explicit MemoryLoad(const std::string& openChunkData) : m_current(MemChunk{0, openChunkData}), m_inChunk(true) {}

    ReferenceTarget* ObjectById(int) override { return nullptr; }
    IOResult BackpatchPointer(int, void**, DWORD) override { return IO_ERROR; }
    void SetLoadValue(int) override {}
    int LoadValue() override { return 0; }
    IOResult OpenChunk() override
    {
        if (m_next >= m_chunks.size()) {
            return IO_END;
        }
        m_current = m_chunks[m_next++];
        m_pos = 0;
        m_inChunk = true;
        return IO_OK;
    }
    USHORT CurrentChunkId() override { return m_current.id; }
    int CurrentChunkKind() override { return DATA_CHUNK; }
    ULONG CurrentChunkLength() override { return ULONG(m_current.data.size()); }
    int ChunkDepth() override { return m_inChunk ? 1 : 0; }
    IOResult CloseChunk() override
    {
        m_inChunk = false;
        return IO_OK;
    }
    USHORT NextChunkId() override { return m_next < m_chunks.size() ? m_chunks[m_next].id : 0; }
    IOResult Read(void* buf, ULONG nbytes, ULONG* nread) override
    {
        size_t n = std::min<size_t>(nbytes, m_current.data.size() - m_pos);
        std::memcpy(buf, m_current.data.data() + m_pos, n);
        m_pos += n;
        *nread = ULONG(n);
        return n == nbytes ? IO_OK : IO_ERROR;
    }
    IOResult ReadWideString(wchar_t**) override { return IO_ERROR; }
    IOResult ReadWideAsNarrow(char**) override { return IO_ERROR; }
    IOResult ReadNarrowAsWide(wchar_t**) override { return IO_ERROR; }
    IOResult ReadNarrowString(char**) override { return IO_ERROR; }
    void MarkObsoleteFile() override {}
    void AddPostLoadCallback(PostLoadCallback*) override {}
    const char* GetDir(int) override { return ""; }
    int FileKind() override { return 0; }
    INode* LoadRootNode() override { return nullptr; }
    ClassDesc* ClassOfIndex(USHORT) override { return nullptr; }
    DWORD FileVersion() override { return 0; }

  private:
    std::vector<MemChunk> m_chunks;
    size_t m_next = 0;
    MemChunk m_current{0, std::string()};
    size_t m_pos = 0;
    bool m_inChunk = false;
};
