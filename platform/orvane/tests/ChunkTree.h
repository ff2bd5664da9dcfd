// A nested in-memory chunk stream for the tests of the core's Save and Load
// bodies: chunks hold bytes or further chunks, objects have reference ids
// the test hands out, and post-load callbacks wait for RunPostLoad.
#pragma once

#include <orvane/SceneFile.h>

#include <cstring>
#include <list>
#include <map>
#include <vector>

namespace orvtest {

// Saves into and loads from a tree of nodes instead of a file, so a test can run a save body and
// then inspect or replay what it wrote. TreeSave appends to the node at the end of its path,
// growing the tree under its public root. TreeLoad copies such a tree and walks it with a stack of
// cursors, one for each open chunk. The test fills `ids` before saving and `objects` before
// loading, since references are resolved only through those maps.
struct ChunkNode {
    USHORT id = 0;
    std::vector<BYTE> data;
    std::list<ChunkNode> children;

    ChunkNode* Find(USHORT childId)
    {
        for (ChunkNode& c : children) {
            if (c.id == childId)
                return &c;
        }
        return nullptr;
    }
};

class TreeSave : public ISave {
  public:
    TreeSave() { m_path.push_back(&root); }
    int RefIdOf(ReferenceTarget* t) override
    {
        auto it = ids.find(t);
        return it == ids.end() ? -1 : it->second;
    }
    void BeginChunk(USHORT id) override
    {
        // The children sit in a std::list, so the pointers in m_path stay valid as further
        // siblings are appended.
        m_path.back()->children.push_back(ChunkNode{id, {}, {}});
        m_path.push_back(&m_path.back()->children.back());
    }
    void EndChunk() override
    {
        // The root entry is never popped, so a surplus EndChunk does nothing and later writes
        // still have a target.
        if (m_path.size() > 1)
            m_path.pop_back();
    }
    int ChunkDepth() override { return static_cast<int>(m_path.size()) - 1; }
    IOResult Write(const void* buf, ULONG n, ULONG* written) override
    {
        const BYTE* p = static_cast<const BYTE*>(buf);
        // Bytes gather in one array per chunk, so their order relative to child chunks is not
        // kept.
        m_path.back()->data.insert(m_path.back()->data.end(), p, p + n);
        *written = n;
        return IO_OK;
    }
    // The string calls fail without storing anything; only raw bytes go through Write.
    IOResult WriteWideString(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteWideFromNarrow(const char*) override { return IO_ERROR; }
    IOResult WriteNarrowFromWide(const wchar_t*) override { return IO_ERROR; }
    IOResult WriteNarrowString(const char*) override { return IO_ERROR; }
    int FileKind() override { return 0; }
    int TargetVersion() override { return 0; }
    USHORT ClassIndexOf(ReferenceTarget*) override { return 0; }

    ChunkNode root;
    std::map<ReferenceTarget*, int> ids;

  private:
    std::vector<ChunkNode*> m_path;
};

class TreeLoad : public ILoad {
  public:
    explicit TreeLoad(const ChunkNode& top) : m_root(top) { m_stack.push_back({&m_root, m_root.children.begin(), 0}); }
    ReferenceTarget* ObjectById(int id) override
    {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
    IOResult BackpatchPointer(int, void**, DWORD) override { return IO_ERROR; }
    void SetLoadValue(int) override {}
    int LoadValue() override { return 0; }
    IOResult OpenChunk() override
    {
        Level& top = m_stack.back();
        if (top.next == top.node->children.end())
            return IO_END;
        // The parent's cursor moves on before the push, because push_back may reallocate m_stack
        // and leave `top` dangling.
        ChunkNode* child = &*top.next++;
        m_stack.push_back({child, child->children.begin(), 0});
        return IO_OK;
    }
    USHORT CurrentChunkId() override { return m_stack.back().node->id; }
    // A chunk holding both bytes and children reports as a container, and an empty one as data.
    int CurrentChunkKind() override { return m_stack.back().node->children.empty() ? DATA_CHUNK : CONTAINER_CHUNK; }
    ULONG CurrentChunkLength() override { return static_cast<ULONG>(m_stack.back().node->data.size()); }
    int ChunkDepth() override { return static_cast<int>(m_stack.size()) - 1; }
    IOResult CloseChunk() override
    {
        // Unread content is simply dropped: the parent's cursor already points past this chunk.
        if (m_stack.size() > 1)
            m_stack.pop_back();
        return IO_OK;
    }
    USHORT NextChunkId() override
    {
        Level& top = m_stack.back();
        // Peeks without advancing; 0 means no chunk is left, so a chunk with id 0 looks the same
        // as the end.
        return top.next == top.node->children.end() ? 0 : top.next->id;
    }
    IOResult Read(void* buf, ULONG n, ULONG* got) override
    {
        Level& top = m_stack.back();
        ULONG left = static_cast<ULONG>(top.node->data.size() - top.offset);
        *got = n < left ? n : left;
        std::memcpy(buf, top.node->data.data() + top.offset, *got);
        top.offset += *got;
        // A short read still delivers what is left: with 6 bytes, offset 4 and n = 4, it copies 2,
        // moves to the end and returns IO_ERROR.
        return *got == n ? IO_OK : IO_ERROR;
    }
    IOResult ReadWideString(wchar_t**) override { return IO_ERROR; }
    IOResult ReadWideAsNarrow(char**) override { return IO_ERROR; }
    IOResult ReadNarrowAsWide(wchar_t**) override { return IO_ERROR; }
    IOResult ReadNarrowString(char**) override { return IO_ERROR; }
    void MarkObsoleteFile() override {}
    void AddPostLoadCallback(PostLoadCallback* cb) override { m_callbacks.push_back(cb); }
    const char* GetDir(int) override { return ""; }
    int FileKind() override { return 0; }
    INode* LoadRootNode() override { return nullptr; }
    ClassDesc* ClassOfIndex(USHORT) override { return nullptr; }
    DWORD FileVersion() override { return 0; }

    // Runs (and so ends) every callback registered so far.
    void RunPostLoad()
    {
        std::vector<PostLoadCallback*> cbs;
        // Swapping first lets a callback register another during the run without disturbing the
        // loop; the new one waits for the next call.
        cbs.swap(m_callbacks);
        for (PostLoadCallback* cb : cbs)
            cb->proc(this);
    }
    int PendingCallbacks() const { return static_cast<int>(m_callbacks.size()); }

    std::map<int, ReferenceTarget*> objects;

  private:
    struct Level {
        ChunkNode* node;
        std::list<ChunkNode>::iterator next;
        size_t offset;
    };
    // A copy of the caller's tree; the pointers and iterators in m_stack refer to this copy, not
    // to the original.
    ChunkNode m_root;
    std::vector<Level> m_stack;
    std::vector<PostLoadCallback*> m_callbacks;
};

} // namespace orvtest
