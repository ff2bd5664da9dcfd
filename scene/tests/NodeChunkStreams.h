// The in-memory chunk streams of the node chunk tests: MemoryLoad with a
// load root the test chooses and a count of the reader's changed-data
// marks.
#pragma once

#include <orvane/testing/MemoryChunks.h>

namespace scenetest {

class RootedMemoryLoad : public MemoryLoad {
  public:
    using MemoryLoad::MemoryLoad;

    void MarkObsoleteFile() override { ++changedMarks; }
    INode* LoadRootNode() override { return loadRoot; }

    INode* loadRoot = nullptr;
    int changedMarks = 0;
};

} // namespace scenetest
