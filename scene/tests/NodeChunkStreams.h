// The in-memory chunk streams of the node chunk tests: MemorySave and
// MemoryLoad with the two text operations a node uses (UTF-16 without
// terminator, the rest of the chunk), a load root the test chooses, and a
// count of the reader's changed-data marks.
//
// FIXME: the text operations belong in platform/orvane/testing/
// MemoryChunks.h, whose MemorySave and MemoryLoad answer IO_ERROR for them;
// move them there and drop these two classes.
#pragma once

#include <orvane/testing/MemoryChunks.h>

#include <string>

namespace scenetest {

class TextMemorySave : public MemorySave {
  public:
    IOResult WriteWideFromNarrow(const char* text) override
    {
        const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (count <= 1)
            return count == 1 ? IO_OK : IO_ERROR;
        std::wstring wide(static_cast<size_t>(count), L'\0');
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], count);
        std::vector<BYTE> bytes;
        for (int i = 0; i < count - 1; ++i) {
            bytes.push_back(static_cast<BYTE>(wide[i]));
            bytes.push_back(static_cast<BYTE>(wide[i] >> 8));
        }
        ULONG written = 0;
        return Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    }
};

class TextMemoryLoad : public MemoryLoad {
  public:
    using MemoryLoad::MemoryLoad;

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
    void MarkObsoleteFile() override { ++changedMarks; }
    INode* LoadRootNode() override { return loadRoot; }

    INode* loadRoot = nullptr;
    int changedMarks = 0;

  private:
    std::string m_narrow;
};

} // namespace scenetest
