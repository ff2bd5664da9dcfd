/*
 * Presents an open file as the ILockBytes that structured storage builds a compound file on,
 * gathering its reads and writes in a few cached pages. ReadAt and WriteAt split each request at
 * page borders and get every piece from PageFor, which makes room by writing back the least
 * recently used page. m_size is the size the storage layer sees, while m_fileSize is how far the
 * file itself holds data. After a failed write, changed pages are kept in memory and Finish
 * reports the loss. Finish must follow the last write; the file handle is left open for the
 * caller.
 */
#include <lumofsave/PagedLockBytes.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

bool SeekFile(HANDLE file, ULONGLONG offset)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

// The page memory of the last set of pages, for the next: every save
// would otherwise take its pages afresh, the system mapping and zeroing
// them a page fault at a time, and give them back at its end.  One set
// at a time takes them; a set made meanwhile takes memory of its own.
struct SparePages {
    // Guards both fields below, as sets of pages may be made and destroyed on different threads.
    SRWLOCK lock = SRWLOCK_INIT;
    ULONG pageSize = 0;
    std::vector<std::unique_ptr<BYTE[]>> buffers;
};

SparePages& Spare()
{
    static SparePages s_spare;
    return s_spare;
}

} // namespace

// At least one page is made, since PageFor starts from m_pages[0]. Buffers taken over still hold
// old bytes; PageFor fills or clears them before use. Pages left without one get theirs on first
// need.
PagedLockBytes::PagedLockBytes(HANDLE file, ULONG pageSize, int pageCount)
    : m_file(file), m_pageSize(pageSize), m_pages(static_cast<size_t>(std::max(pageCount, 1)))
{
    SparePages& spare = Spare();
    AcquireSRWLockExclusive(&spare.lock);
    if (spare.pageSize == m_pageSize) {
        for (size_t i = 0; i < m_pages.size() && !spare.buffers.empty(); ++i) {
            m_pages[i].bytes = std::move(spare.buffers.back());
            spare.buffers.pop_back();
        }
    }
    ReleaseSRWLockExclusive(&spare.lock);
}

// Changed pages are not written here: what Finish has not written is dropped. The set that is not
// kept is freed with the local vector, after the lock is released.
PagedLockBytes::~PagedLockBytes()
{
    std::vector<std::unique_ptr<BYTE[]>> buffers;
    for (Page& page : m_pages) {
        if (page.bytes)
            buffers.push_back(std::move(page.bytes));
    }
    SparePages& spare = Spare();
    AcquireSRWLockExclusive(&spare.lock);
    // The larger set is kept; the other goes back to the system.
    if (buffers.size() >= spare.buffers.size()) {
        spare.buffers.swap(buffers);
        spare.pageSize = m_pageSize;
    }
    ReleaseSRWLockExclusive(&spare.lock);
}

// ---- IUnknown ----

HRESULT PagedLockBytes::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILockBytes)) {
        *object = static_cast<ILockBytes*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG PagedLockBytes::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

ULONG PagedLockBytes::Release()
{
    // The count is held in a local because the member is gone once the object is deleted.
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

// ---- the pages ----

bool PagedLockBytes::WriteBack(Page& page)
{
    // True means the slot may be reused: the page was unchanged, is now in the file, or has moved
    // to m_held. It does not mean that the file is good; m_failed tells that.
    if (!page.dirty)
        return true;
    if (!m_failed) {
        // With 4096-byte pages and m_size 10000, page 2 starts at 8192 and writes 1808 bytes. Page
        // 3 starts past the size, so its length is 0.
        const ULONGLONG start = page.index * m_pageSize;
        // Nothing past the size the layer sees goes to the file.
        const DWORD length = static_cast<DWORD>(std::min<ULONGLONG>(m_pageSize, std::max(m_size, start) - start));
        DWORD written = 0;
        if (length == 0 || (SeekFile(m_file, start) && WriteFile(m_file, page.bytes.get(), length, &written, nullptr) &&
                            written == length)) {
            // Pages are evicted in no file order, so writing an earlier page must not lower the
            // size.
            m_fileSize = std::max(m_fileSize, start + length);
            page.dirty = false;
            return true;
        }
        m_failed = true;
    }
    // The save is lost, but the layer must still read back what it wrote.
    try {
        m_held[page.index] = std::move(page.bytes);
    } catch (const std::bad_alloc&) {
        // The map entry is made before the buffer moves, so on this path the page still has its
        // bytes and stays dirty.
        return false;
    }
    page.index = kNoPage;
    page.dirty = false;
    return true;
}

PagedLockBytes::Page* PagedLockBytes::PageFor(ULONGLONG index)
{
    ++m_clock;
    // Quick path for runs of small requests within one page. Comparing the index also rejects a
    // slot that was emptied since.
    if (m_last && m_last->index == index) {
        m_last->lastUse = m_clock;
        return m_last;
    }
    Page* victim = &m_pages[0];
    for (Page& page : m_pages) {
        if (page.index == index) {
            page.lastUse = m_clock;
            return m_last = &page;
        }
        if (page.lastUse < victim->lastUse)
            victim = &page;
    }
    if (!WriteBack(*victim))
        return nullptr;
    // Emptied before refilling, so a failed read below cannot leave the slot passing for its old
    // page.
    victim->index = kNoPage;
    // A held page is newer than the file's copy, so it is looked for first. It comes back dirty,
    // because the file never received it.
    const auto kept = m_held.find(index);
    if (kept != m_held.end()) {
        victim->bytes = std::move(kept->second);
        m_held.erase(kept);
        victim->dirty = true;
    } else {
        if (!victim->bytes)
            victim->bytes.reset(new (std::nothrow) BYTE[m_pageSize]);
        if (!victim->bytes)
            return nullptr;
        const ULONGLONG start = index * m_pageSize;
        // Only bytes the file holds are read: with m_fileSize 10000 and 4096-byte pages, page 2
        // reads 1808 and the other 2288 are cleared. Without that, a reused buffer would show old
        // data.
        const DWORD held = static_cast<DWORD>(std::min<ULONGLONG>(m_pageSize, std::max(m_fileSize, start) - start));
        DWORD got = 0;
        if (held > 0 &&
            (!SeekFile(m_file, start) || !ReadFile(m_file, victim->bytes.get(), held, &got, nullptr) || got != held))
            return nullptr;
        std::memset(victim->bytes.get() + held, 0, m_pageSize - held);
    }
    victim->index = index;
    victim->lastUse = m_clock;
    return m_last = victim;
}

void PagedLockBytes::ZeroFrom(ULONGLONG from)
{
    auto zero = [this, from](ULONGLONG index, BYTE* bytes) {
        const ULONGLONG start = index * m_pageSize;
        if (start + m_pageSize <= from)
            return;
        // Cutting at 5000 with 4096-byte pages leaves page 0 alone, clears page 1 from byte 904
        // and clears later pages whole.
        const ULONG in = static_cast<ULONG>(std::max(from, start) - start);
        std::memset(bytes + in, 0, m_pageSize - in);
    };
    for (Page& page : m_pages) {
        if (page.index != kNoPage)
            zero(page.index, page.bytes.get());
    }
    for (auto& kept : m_held)
        zero(kept.first, kept.second.get());
}

bool PagedLockBytes::Finish()
{
    std::vector<Page*> order;
    for (Page& page : m_pages)
        order.push_back(&page);
    // In file order, so the last writes run forward through the file.
    std::sort(order.begin(), order.end(), [](const Page* a, const Page* b) { return a->index < b->index; });
    for (Page* page : order) {
        // WriteBack also succeeds when it only moved the page to memory, so m_failed is checked as
        // well.
        if (!WriteBack(*page) || m_failed)
            return false;
    }
    // The file may be longer or shorter than m_size, for instance after SetSize grew it without a
    // write, so its end is set explicitly.
    return !m_failed && SeekFile(m_file, m_size) && SetEndOfFile(m_file);
}

// ---- ILockBytes ----

HRESULT PagedLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    ULONGLONG at = offset.QuadPart;
    // A read past the end is cut short and still succeeds: with m_size 10000, 4096 bytes asked for
    // at 9000 give 1000, and at 10000 give none.
    const ULONG total = at < m_size ? static_cast<ULONG>(std::min<ULONGLONG>(count, m_size - at)) : 0;
    BYTE* out = static_cast<BYTE*>(buffer);
    for (ULONG done = 0; done < total;) {
        Page* page = PageFor(at / m_pageSize);
        if (!page)
            return STG_E_READFAULT;
        const ULONG in = static_cast<ULONG>(at % m_pageSize);
        const ULONG take = std::min(m_pageSize - in, total - done);
        std::memcpy(out + done, page->bytes.get() + in, take);
        done += take;
        at += take;
    }
    if (read)
        *read = total;
    return S_OK;
}

HRESULT PagedLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    ULONGLONG at = offset.QuadPart;
    // True only when the end of the range wraps around 64 bits.
    if (at + count < at)
        return STG_E_MEDIUMFULL;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    for (ULONG done = 0; done < count;) {
        Page* page = PageFor(at / m_pageSize);
        if (!page)
            return STG_E_WRITEFAULT;
        const ULONG into = static_cast<ULONG>(at % m_pageSize);
        const ULONG take = std::min(m_pageSize - into, count - done);
        std::memcpy(page->bytes.get() + into, in + done, take);
        page->dirty = true;
        done += take;
        at += take;
        // Size and count advance page by page, so if a later page fails they cover exactly the
        // bytes taken so far.
        m_size = std::max(m_size, at);
        if (written)
            *written = done;
    }
    return S_OK;
}

HRESULT PagedLockBytes::Flush()
{
    // Changed pages stay in the cache here; they reach the file on eviction or in Finish.
    return S_OK;
}

HRESULT PagedLockBytes::SetSize(ULARGE_INTEGER size)
{
    // Growing needs no work on pages or file, as PageFor clears whatever lies past m_fileSize.
    if (size.QuadPart < m_size) {
        // Bytes cut off read as zeros should the size grow again.
        ZeroFrom(size.QuadPart);
        if (m_fileSize > size.QuadPart) {
            // Past m_fileSize the file reads as zeros whether or not it was
            // cut, so a refused cut only loses the save.
            if (!m_failed && (!SeekFile(m_file, size.QuadPart) || !SetEndOfFile(m_file)))
                m_failed = true;
            m_fileSize = size.QuadPart;
        }
    }
    m_size = size.QuadPart;
    return S_OK;
}

HRESULT PagedLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    // The bytes belong to this save alone.
    return STG_E_INVALIDFUNCTION;
}

HRESULT PagedLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT PagedLockBytes::Stat(STATSTG* stat, DWORD)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    // The cleared structure also leaves the name pointer null, so the caller has no string to
    // free.
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = m_size;
    stat->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    return S_OK;
}
