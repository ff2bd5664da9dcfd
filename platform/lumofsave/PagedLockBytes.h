// The bytes under the compound file of a save: the temporary file, through
// a few pages of write-back cache.
//
// The compound-file layer grows a stream one sector at a time, reading and
// writing the allocation table and the stream's directory entry at each
// step.  Straight over a file every step is a few small file calls, which
// made a large save spend most of its time there.  Here the steps land in
// the cached pages (the file's end, its first page, the table sector of
// the region being written), and each page goes to the file once, whole,
// when it leaves the cache or at the end.  The cache is small and fixed,
// and its memory passes from one save's pages to the next, so a save of
// any size touches little fresh memory.
//
// Bytes past what was written read as zeros, as a file's do, so the file
// is byte for byte the one the layer writes over a file.
//
// A write the file refuses (a full disk) is never passed to the layer: it
// cannot take a failed write in the middle of growing its tables and ends
// the process.  The first refusal is kept, nothing more goes to the file,
// and the pages that leave the cache from then on stay in memory, so that
// the layer reads back what it wrote and finishes; Finish then fails.
#pragma once

#include <objidl.h>
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

class PagedLockBytes final : public ILockBytes {
  public:
    static constexpr ULONG kPageSize = 1u << 16;
    static constexpr int kPageCount = 8;

    // `file` (not owned) is open for reading and writing and empty.
    explicit PagedLockBytes(HANDLE file, ULONG pageSize = kPageSize, int pageCount = kPageCount);
    PagedLockBytes(const PagedLockBytes&) = delete;
    PagedLockBytes& operator=(const PagedLockBytes&) = delete;

    // Writes the pages still in the cache and sets the file's size; true
    // when the file holds every byte, false when any write was refused.
    // Call once the storage is released.
    bool Finish();
    // True once the file has refused a write.
    bool Failed() const { return m_failed; }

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
    static constexpr ULONGLONG kNoPage = ~0ull;

    struct Page {
        ULONGLONG index = kNoPage;
        ULONGLONG lastUse = 0;
        bool dirty = false;
        std::unique_ptr<BYTE[]> bytes;
    };

    ~PagedLockBytes();

    // The cached page `index`, loaded (or zeros past the file's end) when
    // missing; null when it cannot be read or memory runs out.
    Page* PageFor(ULONGLONG index);
    // Writes a dirty page to the file, or keeps its bytes in m_held once
    // the file has refused a write; false only when memory runs out.
    bool WriteBack(Page& page);
    // Zeros what lies at or past `from` in the cached pages.
    void ZeroFrom(ULONGLONG from);

    LONG m_refs = 1;
    HANDLE m_file;
    ULONG m_pageSize;
    std::vector<Page> m_pages;
    Page* m_last = nullptr;
    ULONGLONG m_clock = 0;
    // The size the layer sees, and the bytes the file holds.
    ULONGLONG m_size = 0;
    ULONGLONG m_fileSize = 0;
    // Set by the first write the file refuses; from then on dirty pages
    // that leave the cache are kept here by index instead.
    bool m_failed = false;
    std::map<ULONGLONG, std::unique_ptr<BYTE[]>> m_held;
};
