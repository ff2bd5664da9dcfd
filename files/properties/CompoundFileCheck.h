// A cheap check of a compound file's structure, made before the storage
// library reads the file.  The library trusts what the file says: an
// allocation-table chain that loops, or a directory whose sibling links
// lead back to an entry met before, makes it walk for ever, and a chain
// that runs past the end of a file cut short does as much harm.  Every
// opening of a file the user names (open, the file dialogs' preview,
// material libraries, the directories-only read) therefore goes through
// OpenCheckedStorage, and a file that fails is never handed on.
//
// What is checked, reading only the header, the allocation tables and the
// directory (a few bytes per sector of the file):
// - the header: signature, byte order, sector size 512 or 4096, mini
//   sector size 64, mini-stream cut-off 4096;
// - the extension table (DIFAT) and every allocation table and directory
//   chain: each sector inside the file, no chain that meets a sector twice;
// - the directory: the root first, every sibling and child index in range,
//   no entry reached twice from the root (so no cycle), every entry
//   reached in use with a name of at most 32 characters;
// - every stream reached: its chain (in the allocation table or, below the
//   cut-off, in the mini table within the mini stream) sound and long
//   enough for its size, so no size passes the file.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <string>
#include <vector>

namespace compoundfile {

// The bytes of a file, read at offsets.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual ULONGLONG Size() const = 0;
    // Reads `count` bytes at `offset`; false when they are not all there.
    virtual bool Read(ULONGLONG offset, void* buffer, size_t count) const = 0;
};

// A file's bytes in memory.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    ULONGLONG Size() const override { return m_bytes.size(); }
    bool Read(ULONGLONG offset, void* buffer, size_t count) const override;

  private:
    const std::vector<BYTE>& m_bytes;
};

// Empty when the structure is sound, else what is wrong with it (a short
// English text for the log).
std::string CheckCompoundFile(const ByteSource& source);
std::string CheckCompoundFile(const wchar_t* path);

// StgOpenStorage (no transaction, no exclusions) on a file that passed the
// check.  A file that cannot be read or fails the check answers
// STG_E_DOCFILECORRUPT (the reason in `fault`, when given) and leaves
// `storage` null.
HRESULT OpenCheckedStorage(const wchar_t* path, DWORD mode, IStorage** storage, std::string* fault = nullptr);

} // namespace compoundfile
