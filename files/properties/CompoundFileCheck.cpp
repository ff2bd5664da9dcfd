/*
 * Decides whether a compound file's tables and links hold together before StgOpenStorage is given
 * the file. A Checker pulls bytes from a ByteSource, in memory or on disk, and goes through the
 * header, the allocation table, the directory, the mini table and finally the entries. Each step
 * fills fields that later steps index with, so their order matters. Ordinary and mini sectors
 * share one chain follower. The first step to fail ends the run with its text, which
 * OpenCheckedStorage turns into an error code.
 */
#include <files/properties/CompoundFileCheck.h>

#include <cstring>

namespace compoundfile {

namespace {

// The header (its first 512 bytes; a 4096-byte sector pads it with zeros).
constexpr size_t kHeaderSize = 512;
constexpr BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kByteOrderAt = 0x1C;
constexpr size_t kSectorShiftAt = 0x1E;
constexpr size_t kMiniShiftAt = 0x20;
constexpr size_t kFatCountAt = 0x2C;
constexpr size_t kFirstDirectoryAt = 0x30;
constexpr size_t kCutOffAt = 0x38;
constexpr size_t kFirstMiniFatAt = 0x3C;
constexpr size_t kMiniFatCountAt = 0x40;
constexpr size_t kFirstDifatAt = 0x44;
constexpr size_t kDifatCountAt = 0x48;
constexpr size_t kHeaderDifatAt = 0x4C;
// The list fills the header to its end: 0x4C is 76, and 76 + 109 * 4 = 512.
constexpr DWORD kHeaderDifatEntries = 109;
constexpr WORD kByteOrder = 0xFFFE;
// Sector sizes are stored as powers of two: 9 means 512 bytes, 12 means 4096 and the mini sector's
// 6 means 64.
constexpr WORD kSmallSectorShift = 9;
constexpr WORD kLargeSectorShift = 12;
constexpr WORD kMiniSectorShift = 6;
constexpr DWORD kMiniCutOff = 4096;

// Sector numbers with a meaning of their own.
constexpr DWORD kEndOfChain = 0xFFFFFFFE;
// Stands in a directory link that leads nowhere.
constexpr DWORD kNoStream = 0xFFFFFFFF;

// A directory entry.
constexpr size_t kEntrySize = 128;
constexpr size_t kNameLengthAt = 0x40;
constexpr size_t kTypeAt = 0x42;
constexpr size_t kLeftAt = 0x44;
constexpr size_t kRightAt = 0x48;
constexpr size_t kChildAt = 0x4C;
constexpr size_t kStartAt = 0x74;
constexpr size_t kSizeAt = 0x78;
constexpr size_t kMaxNameBytes = 64;
constexpr BYTE kStorageEntry = 1;
constexpr BYTE kStreamEntry = 2;
constexpr BYTE kRootEntry = 5;

// Put together byte by byte, lowest first, so the field needs no alignment in the buffer.
DWORD U32(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 | static_cast<DWORD>(at[2]) << 16 |
           static_cast<DWORD>(at[3]) << 24;
}

WORD U16(const BYTE* at)
{
    return static_cast<WORD>(at[0] | at[1] << 8);
}

// One check of one file.  Each step answers false with `m_fault` set.
class Checker {
  public:
    explicit Checker(const ByteSource& source) : m_source(source) {}

    std::string Run()
    {
        // The && chain stops at the first failure, so no step runs on fields that an earlier one
        // left unfilled.
        if (ReadHeader() && ReadAllocationTable() && ReadDirectory() && ReadMiniTable() && WalkDirectory())
            return std::string();
        return m_fault;
    }

  private:
    bool Fail(const char* fault)
    {
        m_fault = fault;
        return false;
    }

    bool ReadHeader()
    {
        if (m_source.Size() < kHeaderSize || !m_source.Read(0, m_header, kHeaderSize))
            return Fail("shorter than a compound file's header");
        if (std::memcmp(m_header, kSignature, sizeof kSignature) != 0 || U16(m_header + kByteOrderAt) != kByteOrder)
            return Fail("not a compound file");
        const WORD shift = U16(m_header + kSectorShiftAt);
        if ((shift != kSmallSectorShift && shift != kLargeSectorShift) ||
            U16(m_header + kMiniShiftAt) != kMiniSectorShift || U32(m_header + kCutOffAt) != kMiniCutOff)
            return Fail("sector sizes out of the format");
        m_sectorSize = 1u << shift;
        // The header takes the first sector; a last sector cut short
        // still counts, reading as zeros.
        const ULONGLONG body = m_source.Size() > m_sectorSize ? m_source.Size() - m_sectorSize : 0;
        // Rounds up. With 512-byte sectors, a file of 1300 bytes has 788 after the header's
        // sector, and (788 + 511) / 512 gives 2 sectors, the last one partly filled.
        const ULONGLONG sectors = (body + m_sectorSize - 1) / m_sectorSize;
        // Keeps each real sector number below the end-of-chain mark and lets the count fit a
        // DWORD.
        if (sectors >= kEndOfChain)
            return Fail("larger than the format allows");
        m_fileSectors = static_cast<DWORD>(sectors);
        return true;
    }

    // A sector of the file, the part past its end read as zeros.
    bool ReadSector(DWORD sector, std::vector<BYTE>* bytes)
    {
        // Zeroed before the read, so the missing part of a short last sector needs no further
        // care.
        bytes->assign(m_sectorSize, 0);
        if (sector >= m_fileSectors)
            return false;
        // Sector 0 follows the header's sector, so with 512-byte sectors sector 1 starts at 1024.
        // The widening comes before the multiplication, which could pass 32 bits.
        const ULONGLONG offset = (static_cast<ULONGLONG>(sector) + 1) * m_sectorSize;
        // Cannot wrap, as a sector below m_fileSectors starts before the end of the file. In the
        // 1300-byte file, sector 1 has 276 bytes left.
        const ULONGLONG left = m_source.Size() - offset;
        const size_t count = left < m_sectorSize ? static_cast<size_t>(left) : m_sectorSize;
        return m_source.Read(offset, bytes->data(), count);
    }

    DWORD EntriesPerSector() const { return m_sectorSize / sizeof(DWORD); }

    // The allocation table's sectors: the header's list, then the chain of
    // extension sectors, each ending in the number of the next.
    bool ReadAllocationTable()
    {
        const DWORD count = U32(m_header + kFatCountAt);
        // Also bounds the memory reserved below: the table takes one sector's worth of bytes for
        // each sector counted here.
        if (count > m_fileSectors)
            return Fail("more allocation-table sectors than the file holds");
        std::vector<DWORD> tableSectors;
        for (DWORD i = 0; i < count && i < kHeaderDifatEntries; ++i)
            tableSectors.push_back(U32(m_header + kHeaderDifatAt + i * sizeof(DWORD)));
        DWORD extension = U32(m_header + kFirstDifatAt);
        const DWORD extensions = U32(m_header + kDifatCountAt);
        std::vector<bool> seen(m_fileSectors, false);
        std::vector<BYTE> bytes;
        for (DWORD read = 0; tableSectors.size() < count; ++read) {
            // Reached only when the header's 109 numbers are not enough. The seen list stops a
            // chain that leads back to itself, and the header's extension count limits its length.
            if (read >= extensions || extension >= m_fileSectors || seen[extension] || !ReadSector(extension, &bytes))
                return Fail("the allocation table's extension chain is broken");
            seen[extension] = true;
            // The last slot is the link to the next extension sector, so a 512-byte sector gives
            // 127 table sectors out of its 128 numbers.
            for (DWORD i = 0; i + 1 < EntriesPerSector() && tableSectors.size() < count; ++i)
                tableSectors.push_back(U32(bytes.data() + i * sizeof(DWORD)));
            extension = U32(bytes.data() + (EntriesPerSector() - 1) * sizeof(DWORD));
        }
        m_table.reserve(static_cast<size_t>(count) * EntriesPerSector());
        // The sectors are joined in list order, which makes m_table[n] the number of the sector
        // that follows sector n.
        for (DWORD sector : tableSectors) {
            if (sector >= m_fileSectors || !ReadSector(sector, &bytes))
                return Fail("an allocation-table sector lies past the end of the file");
            for (DWORD i = 0; i < EntriesPerSector(); ++i)
                m_table.push_back(U32(bytes.data() + i * sizeof(DWORD)));
        }
        // Zero means not met by any chain, as the first stamp handed out is 1.
        m_sectorStamps.assign(m_fileSectors, 0);
        return true;
    }

    // Follows a chain through `table` from `start`; every link below
    // `limit`, none met twice (`stamps` remembers the chain that met each).
    bool Follow(DWORD start, const std::vector<DWORD>& table, DWORD limit, std::vector<DWORD>& stamps,
                std::vector<DWORD>* chain)
    {
        chain->clear();
        // A new number for each chain makes the marks of earlier chains stale at once, without
        // clearing the whole array for every stream.
        const DWORD stamp = ++m_chainStamp;
        for (DWORD link = start; link != kEndOfChain; link = table[link]) {
            // Both bounds are needed, as the table can be longer or shorter than the limit.
            // Special marks other than the end of chain are too large and fail here as well. From
            // 5, with table[5] = 7 and table[7] the end mark, the chain is 5, 7.
            if (link >= limit || link >= table.size() || stamps[link] == stamp)
                return false;
            stamps[link] = stamp;
            chain->push_back(link);
        }
        return true;
    }

    bool FollowSectors(DWORD start, std::vector<DWORD>* chain)
    {
        return Follow(start, m_table, m_fileSectors, m_sectorStamps, chain);
    }

    bool ReadDirectory()
    {
        std::vector<DWORD> chain;
        // A start that is already the end mark gives an empty chain without an error. It is
        // refused here because Entry(0) is read next and needs at least one sector.
        if (!FollowSectors(U32(m_header + kFirstDirectoryAt), &chain) || chain.empty())
            return Fail("the directory's chain is broken");
        std::vector<BYTE> bytes;
        for (DWORD sector : chain) {
            if (!ReadSector(sector, &bytes))
                return Fail("the directory lies past the end of the file");
            m_directory.insert(m_directory.end(), bytes.begin(), bytes.end());
        }
        m_entries = static_cast<DWORD>(m_directory.size() / kEntrySize);
        if (Entry(0)[kTypeAt] != kRootEntry)
            return Fail("the directory does not start with the root");
        return true;
    }

    // The caller keeps `index` below m_entries; nothing is checked here.
    const BYTE* Entry(DWORD index) const { return m_directory.data() + static_cast<size_t>(index) * kEntrySize; }

    // The root entry's stream is the mini stream; the mini table's own
    // chain is in the allocation table.
    bool ReadMiniTable()
    {
        const BYTE* root = Entry(0);
        std::vector<DWORD> chain;
        // Must be set before any small stream is checked, as StreamCovered takes the limit for
        // mini sectors from it.
        m_miniStreamSize = U32(root + kSizeAt);
        // The mini stream lies in ordinary sectors whatever its size, hence false even below the
        // cut-off.
        if (!StreamCovered(U32(root + kStartAt), m_miniStreamSize, false))
            return Fail("the mini stream is broken");
        const DWORD count = U32(m_header + kMiniFatCountAt);
        // An empty chain is accepted here, unlike the directory's. The mini table then stays
        // empty, and any small stream that has bytes fails later.
        if (count > m_fileSectors || !FollowSectors(U32(m_header + kFirstMiniFatAt), &chain))
            return Fail("the mini table's chain is broken");
        std::vector<BYTE> bytes;
        for (DWORD sector : chain) {
            if (!ReadSector(sector, &bytes))
                return Fail("the mini table lies past the end of the file");
            for (DWORD i = 0; i < EntriesPerSector(); ++i)
                m_miniTable.push_back(U32(bytes.data() + i * sizeof(DWORD)));
        }
        m_miniStamps.assign(m_miniTable.size(), 0);
        return true;
    }

    // A stream of `size` bytes from `start`: its chain is sound and holds
    // at least its size.
    bool StreamCovered(DWORD start, ULONGLONG size, bool mini)
    {
        // An empty stream owns no sectors, so its start is not looked at.
        if (size == 0)
            return true;
        std::vector<DWORD> chain;
        // More sectors than the size needs are accepted, fewer are not: two of 512 bytes cover
        // 1024 bytes but not 1025.
        if (!mini)
            return FollowSectors(start, &chain) && chain.size() * static_cast<ULONGLONG>(m_sectorSize) >= size;
        // The number of 64-byte pieces in the mini stream, rounded up: 100 bytes give (100 + 63)
        // >> 6 = 2, so only links 0 and 1 are valid.
        const DWORD miniSectors = (m_miniStreamSize + (1u << kMiniSectorShift) - 1) >> kMiniSectorShift;
        return Follow(start, m_miniTable, miniSectors, m_miniStamps, &chain) &&
               (static_cast<ULONGLONG>(chain.size()) << kMiniSectorShift) >= size;
    }

    // Every entry reached from the root, each once.
    bool WalkDirectory()
    {
        std::vector<bool> reached(m_entries, false);
        reached[0] = true;
        // The links still to visit are kept in a list rather than on the call stack, so a long run
        // of siblings costs no recursion.
        std::vector<DWORD> pending{U32(Entry(0) + kLeftAt), U32(Entry(0) + kRightAt), U32(Entry(0) + kChildAt)};
        while (!pending.empty()) {
            const DWORD index = pending.back();
            pending.pop_back();
            if (index == kNoStream)
                continue;
            if (index >= m_entries)
                return Fail("a directory link points past the directory");
            // Refusing a second visit also ends the loop, as each entry adds its three links only
            // once.
            if (reached[index])
                return Fail("the directory's links meet an entry twice");
            reached[index] = true;
            const BYTE* entry = Entry(index);
            const BYTE type = entry[kTypeAt];
            const WORD nameBytes = U16(entry + kNameLengthAt);
            // The length counts bytes of two-byte characters, so it must be even; 64 bytes are 32
            // characters. A second root type met below the root fails here too.
            if ((type != kStorageEntry && type != kStreamEntry) || nameBytes > kMaxNameBytes || nameBytes % 2 != 0)
                return Fail("a directory entry reached from the root is not in use");
            // StreamOfEntry has already set the fault text.
            if (type == kStreamEntry && !StreamOfEntry(entry))
                return false;
            if (type == kStreamEntry && U32(entry + kChildAt) != kNoStream)
                return Fail("a stream has children");
            pending.push_back(U32(entry + kLeftAt));
            pending.push_back(U32(entry + kRightAt));
            pending.push_back(U32(entry + kChildAt));
        }
        return true;
    }

    bool StreamOfEntry(const BYTE* entry)
    {
        // A 512-byte-sector file keeps only the low half of the size.
        ULONGLONG size = U32(entry + kSizeAt);
        // With 4096-byte sectors the high half counts too, so a size past 4 GB is compared in full
        // with its chain.
        if (m_sectorSize != 1u << kSmallSectorShift)
            size |= static_cast<ULONGLONG>(U32(entry + kSizeAt + sizeof(DWORD))) << 32;
        // The size alone chooses the table: 4095 bytes are looked up in the mini table, 4096 in
        // the allocation table.
        if (!StreamCovered(U32(entry + kStartAt), size, size < kMiniCutOff))
            return Fail("a stream's chain is broken or shorter than its size");
        return true;
    }

    // Only a reference, so the source must outlive the checker.
    const ByteSource& m_source;
    BYTE m_header[kHeaderSize] = {};
    DWORD m_sectorSize = 0;
    DWORD m_fileSectors = 0;
    std::vector<DWORD> m_table;
    std::vector<DWORD> m_miniTable;
    std::vector<DWORD> m_sectorStamps;
    std::vector<DWORD> m_miniStamps;
    // Shared by both stamp arrays; it only grows, so a chain's number is not mixed up with an
    // earlier one's.
    DWORD m_chainStamp = 0;
    std::vector<BYTE> m_directory;
    DWORD m_entries = 0;
    DWORD m_miniStreamSize = 0;
    std::string m_fault;
};

// A file on disk, read through Win32 at offsets.
class FileSource : public ByteSource {
  public:
    // Sharing for writing lets a file be checked while another program has it open to write. A
    // failed open is not reported here: the size stays 0 and Opened answers false.
    explicit FileSource(const wchar_t* path)
        : m_file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        LARGE_INTEGER size = {};
        if (m_file != INVALID_HANDLE_VALUE && GetFileSizeEx(m_file, &size))
            m_size = static_cast<ULONGLONG>(size.QuadPart);
    }
    ~FileSource() override
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool Opened() const { return m_file != INVALID_HANDLE_VALUE; }
    ULONGLONG Size() const override { return m_size; }
    bool Read(ULONGLONG offset, void* buffer, size_t count) const override
    {
        LARGE_INTEGER at = {};
        at.QuadPart = static_cast<LONGLONG>(offset);
        DWORD got = 0;
        // Each read sets the position first, so reads do not depend on their order. A read that
        // comes back short counts as failed.
        return offset + count <= m_size && SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) &&
               ReadFile(m_file, buffer, static_cast<DWORD>(count), &got, nullptr) && got == count;
    }

  private:
    HANDLE m_file;
    ULONGLONG m_size = 0;
};

} // namespace

bool MemorySource::Read(ULONGLONG offset, void* buffer, size_t count) const
{
    // Compares with what is left instead of adding, so a huge count cannot wrap: of 10 bytes,
    // offset 8 leaves 2, and a count of 3 is refused.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset)
        return false;
    std::memcpy(buffer, m_bytes.data() + offset, count);
    return true;
}

std::string CheckCompoundFile(const ByteSource& source)
{
    return Checker(source).Run();
}

// A file that cannot be opened gets a text of its own, so callers see it as one more failed check.
std::string CheckCompoundFile(const wchar_t* path)
{
    FileSource file(path);
    if (!file.Opened())
        return "the file cannot be read";
    return CheckCompoundFile(file);
}

HRESULT OpenCheckedStorage(const wchar_t* path, DWORD mode, IStorage** storage, std::string* fault)
{
    *storage = nullptr;
    if (!path)
        return STG_E_INVALIDNAME;
    // The check's own handle is closed by the time this returns, so it does not stand in the way
    // of the opening below.
    const std::string reason = CheckCompoundFile(path);
    if (!reason.empty()) {
        // Written only when the check fails. On success, or when StgOpenStorage itself fails, the
        // caller's text is left as it was.
        if (fault)
            *fault = reason;
        return STG_E_DOCFILECORRUPT;
    }
    const HRESULT result = StgOpenStorage(path, nullptr, mode, nullptr, 0, storage);
    // Callers can go by the pointer alone, as any failure leaves it null.
    if (FAILED(result))
        *storage = nullptr;
    return result;
}

} // namespace compoundfile
