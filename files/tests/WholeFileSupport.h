// The streams of whole compound files for the scene file tests: read from
// disk through Wine's reader, and put back into a compound file in memory.
#pragma once

#include <testsupport/LumoTest.h>

#include <objbase.h>
#include <objidl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace wholefile {

using Bytes = std::vector<BYTE>;
using Streams = std::map<std::wstring, Bytes>;

// Collects the names of the top-level elements, which ReadFile then opens one by one through
// ReadStream; MemoryFile does the reverse. The element type isn't checked, so a sub-storage would
// be listed too and come out of ReadFile with no bytes. A failed enumeration gives an empty set.
inline std::set<std::wstring> StreamNames(IStorage* storage)
{
    std::set<std::wstring> names;
    IEnumSTATSTG* elements = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return names;
    STATSTG stat = {};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        names.insert(stat.pwcsName);
        // Next allocates the name for the caller; the set holds its own copy by now.
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
    return names;
}

// A stream that can't be opened gives the same empty result as one of zero length.
inline Bytes ReadStream(IStorage* storage, const std::wstring& name)
{
    Bytes bytes;
    IStream* stream = nullptr;
    if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
        return bytes;
    BYTE block[4096];
    ULONG got = 0;
    // The end shows as a read of no bytes, not as a failure: 5000 bytes arrive as 4096, 904, then
    // 0.
    while (SUCCEEDED(stream->Read(block, sizeof block, &got)) && got > 0)
        bytes.insert(bytes.end(), block, block + got);
    stream->Release();
    return bytes;
}

// Every stream of a compound file on disk.
inline Streams ReadFile(const std::string& path)
{
    Streams streams;
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                              &storage)))
        return streams;
    for (const std::wstring& name : StreamNames(storage))
        streams[name] = ReadStream(storage, name);
    storage->Release();
    return streams;
}

// A compound file in memory holding the given streams.
class MemoryFile {
  public:
    explicit MemoryFile(const Streams& streams)
    {
        // TRUE ties the memory block to m_bytes, which frees it at its last release.
        CreateILockBytesOnHGlobal(nullptr, TRUE, &m_bytes);
        StgCreateDocfileOnILockBytes(m_bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m_storage);
        for (const auto& [name, bytes] : streams) {
            IStream* stream = nullptr;
            if (FAILED(m_storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                               &stream)))
                continue;
            ULONG written = 0;
            // An empty entry still leaves a stream of zero length in the file.
            if (!bytes.empty())
                stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
            stream->Release();
        }
    }
    ~MemoryFile()
    {
        if (m_storage)
            m_storage->Release();
        if (m_bytes)
            m_bytes->Release();
    }
    // A copy would release both interfaces a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Borrowed: no reference is added, so use it only while this object lives.
    IStorage* Get() const { return m_storage; }

  private:
    ILockBytes* m_bytes = nullptr;
    IStorage* m_storage = nullptr;
};

} // namespace wholefile
