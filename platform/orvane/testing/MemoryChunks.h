// A flat, in-memory chunk stream for the Save/Load tests of any library:
// top-level chunks only, each an id and its bytes.
#pragma once

#include <orvane/SceneFile.h>

#include <cstring>
#include <utility>
#include <vector>

using Chunks = std::vector<std::pair<USHORT, std::vector<BYTE>>>;

class MemorySave : public ISave {
  public:
    int RefIdOf(ReferenceTarget*) override { return -1; }
    void BeginChunk(USHORT id) override { chunks.push_back({id, {}}); }
    void EndChunk() override {}
    int ChunkDepth() override { return 0; }
    IOResult Write(const void* buf, ULONG n, ULONG* written) override
    {
        const BYTE* p = static_cast<const BYTE*>(buf);
        chunks.back().second.insert(chunks.back().second.end(), p, p + n);
        *written = n;
        return IO_OK;
    }
    IOResult WriteWideString(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteWideFromNarrow(const char*) override { return IO_ERROR; }
    IOResult WriteNarrowFromWide(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteNarrowString(const char*) override { return IO_ERROR; }
    int FileKind() override { return 0; }
    int TargetVersion() override { return 0; }
    USHORT ClassIndexOf(ReferenceTarget*) override { return 0; }
    Chunks chunks;
};

class MemoryLoad : public ILoad {
  public:
    explicit MemoryLoad(Chunks c) : chunks(std::move(c)) {}
    ReferenceTarget* ObjectById(int) override { return nullptr; }
    IOResult BackpatchPointer(int, void**, DWORD) override { return IO_ERROR; }
    void SetLoadValue(int) override {}
    int LoadValue() override { return 0; }
    IOResult OpenChunk() override
    {
        if (m_next >= chunks.size())
            return IO_END;
        m_open = m_next++;
        m_offset = 0;
        return IO_OK;
    }
    USHORT CurrentChunkId() override { return chunks[m_open].first; }
    int CurrentChunkKind() override { return DATA_CHUNK; }
    ULONG CurrentChunkLength() override { return static_cast<ULONG>(chunks[m_open].second.size()); }
    int ChunkDepth() override { return 1; }
    IOResult CloseChunk() override { return IO_OK; }
    USHORT NextChunkId() override { return m_next < chunks.size() ? chunks[m_next].first : 0; }
    IOResult Read(void* buf, ULONG n, ULONG* got) override
    {
        const std::vector<BYTE>& body = chunks[m_open].second;
        ULONG left = static_cast<ULONG>(body.size() - m_offset);
        *got = n < left ? n : left;
        std::memcpy(buf, body.data() + m_offset, *got);
        m_offset += *got;
        return *got == n ? IO_OK : IO_ERROR;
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
    Chunks chunks;

  private:
    size_t m_next = 0;
    size_t m_open = 0;
    size_t m_offset = 0;
};
