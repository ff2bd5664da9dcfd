// A small seeded mutator of compound files for the damaged-file tests: it
// finds a file's directory entries and allocation-table chains and damages
// them the ways seen in the field (sibling links that loop, chains that
// loop or run past the end, files cut short, runs of random bytes over the
// allocation table or the directory).
#pragma once

#include <windows.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace damaged {

using Bytes = std::vector<BYTE>;

constexpr size_t kEntrySize = 128;
constexpr size_t kLeftAt = 0x44;
constexpr size_t kRightAt = 0x48;
constexpr size_t kChildAt = 0x4C;
constexpr size_t kStartAt = 0x74;
constexpr size_t kSizeAt = 0x78;
constexpr DWORD kEndOfChain = 0xFFFFFFFE;
constexpr DWORD kNoEntry = 0xFFFFFFFF;
constexpr DWORD kRootEntry = 0;

inline DWORD U32At(const Bytes& bytes, size_t at)
{
    DWORD value = 0;
    if (at + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

inline void PutU32(Bytes& bytes, size_t at, DWORD value)
{
    if (at + sizeof value <= bytes.size())
        std::memcpy(bytes.data() + at, &value, sizeof value);
}

inline Bytes FromString(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline std::string ToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Where the parts of a sound compound file are.
class Layout {
  public:
    explicit Layout(const Bytes& bytes) : m_bytes(bytes)
    {
        m_sectorSize = 1u << (bytes.size() > 0x1F ? bytes[0x1E] : 9);
        FollowChain(U32At(bytes, 0x30), &m_directory);
    }

    size_t SectorOffset(DWORD sector) const { return (static_cast<size_t>(sector) + 1) * m_sectorSize; }
    // The allocation table's first sector.
    size_t TableOffset() const { return SectorOffset(U32At(m_bytes, 0x4C)); }
    size_t TableEntryOffset(DWORD sector) const { return TableOffset() + sector * sizeof(DWORD); }
    size_t DirectoryOffset() const { return SectorOffset(m_directory.empty() ? 0 : m_directory[0]); }

    size_t EntryOffset(DWORD index) const
    {
        const DWORD perSector = m_sectorSize / kEntrySize;
        if (index / perSector >= m_directory.size())
            return 0;
        return SectorOffset(m_directory[index / perSector]) + (index % perSector) * kEntrySize;
    }

    // The index of the entry named `name`, or kNoEntry.
    DWORD Find(const std::wstring& name) const
    {
        const DWORD count = static_cast<DWORD>(m_directory.size() * (m_sectorSize / kEntrySize));
        for (DWORD index = 0; index < count; ++index) {
            const size_t at = EntryOffset(index);
            const size_t bytes = name.size() * sizeof(wchar_t);
            if (m_bytes[at + 0x40] == bytes + sizeof(wchar_t) && std::memcmp(&m_bytes[at], name.data(), bytes) == 0)
                return index;
        }
        return kNoEntry;
    }

    // The entry whose left, right or child link names `index`.
    DWORD LinkTo(DWORD index) const
    {
        const DWORD count = static_cast<DWORD>(m_directory.size() * (m_sectorSize / kEntrySize));
        for (DWORD other = 0; other < count; ++other) {
            for (size_t field : {kLeftAt, kRightAt, kChildAt}) {
                if (U32At(m_bytes, EntryOffset(other) + field) == index)
                    return other;
            }
        }
        return kNoEntry;
    }

    // The sectors of the stream of entry `index` (one of at least 4096
    // bytes, so in the allocation table).
    std::vector<DWORD> Chain(DWORD index) const
    {
        std::vector<DWORD> chain;
        FollowChain(U32At(m_bytes, EntryOffset(index) + kStartAt), &chain);
        return chain;
    }

  private:
    void FollowChain(DWORD start, std::vector<DWORD>* chain) const
    {
        for (DWORD sector = start; sector != kEndOfChain && chain->size() < m_bytes.size() / m_sectorSize;
             sector = U32At(m_bytes, TableEntryOffset(sector)))
            chain->push_back(sector);
    }

    const Bytes& m_bytes;
    DWORD m_sectorSize = 512;
    std::vector<DWORD> m_directory;
};

// The damage itself.  Each answers false when the file lacks what it needs.

inline bool SetLink(Bytes& bytes, const std::wstring& entry, size_t field, DWORD value)
{
    const Layout layout(bytes);
    const DWORD index = layout.Find(entry);
    if (index == kNoEntry)
        return false;
    PutU32(bytes, layout.EntryOffset(index) + field, value);
    return true;
}

// The entry's left sibling becomes the entry that links to it, so the walk
// from there comes back.
inline bool LinkBack(Bytes& bytes, const std::wstring& entry)
{
    const Layout layout(bytes);
    const DWORD index = layout.Find(entry);
    const DWORD parent = index == kNoEntry ? kNoEntry : layout.LinkTo(index);
    if (parent == kNoEntry || parent == kRootEntry)
        return false;
    PutU32(bytes, layout.EntryOffset(index) + kLeftAt, parent);
    return true;
}

// The stream's last sector leads back to its first.
inline bool LoopChain(Bytes& bytes, const std::wstring& entry)
{
    const Layout layout(bytes);
    const DWORD index = layout.Find(entry);
    const std::vector<DWORD> chain = index == kNoEntry ? std::vector<DWORD>() : layout.Chain(index);
    if (chain.size() < 2)
        return false;
    PutU32(bytes, layout.TableEntryOffset(chain.back()), chain.front());
    return true;
}

inline bool SetStreamSize(Bytes& bytes, const std::wstring& entry, DWORD size)
{
    const Layout layout(bytes);
    const DWORD index = layout.Find(entry);
    if (index == kNoEntry)
        return false;
    PutU32(bytes, layout.EntryOffset(index) + kSizeAt, size);
    return true;
}

inline bool Cut(Bytes& bytes, size_t size)
{
    if (size >= bytes.size())
        return false;
    bytes.resize(size);
    return true;
}

inline bool RandomRun(Bytes& bytes, size_t at, size_t count, unsigned seed)
{
    if (at >= bytes.size())
        return false;
    std::mt19937 random(seed);
    for (size_t i = at; i < at + count && i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(random());
    return true;
}

} // namespace damaged
