// The fixture of the node chunk tests: the scene fixture with a recording
// core log, and saving and loading nodes over the in-memory chunk streams
// the way the scene file does (a loaded node is made by the Node class
// descriptor in loading mode, its references are set by the test).
#pragma once

#include "NodeChunkStreams.h"
#include "SceneFixture.h"

#include <scene/NodeChunks.h>
#include <scene/NodeProperties.h>

#include <orvane/Log.h>
#include <orvane/testing/RecordingLog.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// A payload of little-endian 32-bit words.
inline std::vector<BYTE> Words(std::initializer_list<DWORD> words)
{
    std::vector<BYTE> bytes;
    for (DWORD w : words)
        AppendU32LE(bytes, w);
    return bytes;
}

inline std::vector<BYTE> Floats(std::initializer_list<float> values)
{
    std::vector<BYTE> bytes;
    for (float v : values) {
        DWORD bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        AppendU32LE(bytes, bits);
    }
    return bytes;
}

class NodeChunkFixture : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        SetCoreLog(&m_log);
    }
    void TearDown() override
    {
        SetCoreLog(nullptr);
        SceneFixture::TearDown();
    }

    // The node's chunk run; `ids` are the reference ids the writer knows.
    static std::vector<BYTE> SaveRun(Node* node, const std::map<ReferenceTarget*, int>& ids = {})
    {
        MemorySave save;
        save.ids = ids;
        EXPECT_EQ(IO_OK, node->Save(&save));
        return save.bytes;
    }

    // A reader over `bytes` whose load root is the scene's root.
    std::unique_ptr<RootedMemoryLoad> Reader(const std::vector<BYTE>& bytes)
    {
        auto load = std::make_unique<RootedMemoryLoad>(bytes);
        load->loadRoot = m_root;
        return load;
    }

    // A node made as the scene file makes one and loaded from the reader.
    static Node* LoadRun(RootedMemoryLoad& load)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(TRUE));
        EXPECT_EQ(IO_OK, node->Load(&load));
        return node;
    }

    // Loads a run built chunk by chunk, gives the node an object (as the
    // scene file would from its reference) and runs the post-load passes.
    Node* LoadChunks(const Chunks& chunks)
    {
        auto load = Reader(ChunkBytes(chunks));
        Node* node = LoadRun(*load);
        node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
        load->RunPostLoad();
        m_changedMarks = load->changedMarks;
        return node;
    }

    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedEntry& entry : m_log.entries)
            texts.push_back(entry.text);
        return texts;
    }

    RecordingLog m_log;
    int m_changedMarks = 0;
};

} // namespace scenetest
