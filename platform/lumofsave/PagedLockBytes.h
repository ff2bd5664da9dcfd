// The bytes under the compound file of a save, kept in memory while the
// streams are written and put into the file in one go at the end.
//
// The compound-file layer grows a stream one sector at a time, reading and
// writing the allocation table at each step; against a file every step is
// a pair of file calls, which made a large save spend most of its time
// there.  In memory each step is a copy.
//
// The bytes live in fixed-size pages, so growing never moves what is
// there.  Past `memoryLimit` bytes the pages go into the file and every
// later call goes to the file directly, as a file-backed store would; a
// save never needs more memory than the limit for the file's bytes.
//
// Bytes a size change adds read as zeros, as a file's do, so the file
// written is byte for byte the one the layer writes over a file.
#pragma once

#include <objidl.h>
#include <windows.h>

#include <memory>
#include <vector>

class PagedLockBytes final : public ILockBytes {
  public:
    static constexpr ULONG kPageSize = 1u << 20;

    // `file` (not owned) is open for reading and writing and empty.
    PagedLockBytes(HANDLE file, ULONGLONG memoryLimit);
    PagedLockBytes(const PagedLockBytes&) = delete;
    PagedLockBytes& operator=(const PagedLockBytes&) = delete;

    // Puts the bytes still in memory into the file; true when the file
    // holds every byte.  Call once the storage is released.
    bool Finish();
    bool Spilled() const { return m_spilled; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ILockBytes
    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;

  private:
    ~PagedLockBytes();

    // Makes room for `size` bytes: pages in memory, or the file once the
    // limit is passed.  False when neither can hold them.
    bool Reserve(ULONGLONG size);
    bool Spill();
    bool FileWriteAt(ULONGLONG offset, const void* buffer, ULONG count);
    bool FileReadAt(ULONGLONG offset, void* buffer, ULONG count, ULONG* read);
    void ZeroRange(ULONGLONG from, ULONGLONG to);
    void CopyIn(ULONGLONG offset, const BYTE* bytes, ULONG count);
    void CopyOut(ULONGLONG offset, BYTE* bytes, ULONG count) const;

    LONG m_refs = 1;
    HANDLE m_file;
    ULONGLONG m_limit;
    ULONGLONG m_size = 0;
    bool m_spilled = false;
    std::vector<std::unique_ptr<BYTE[]>> m_pages;
};
