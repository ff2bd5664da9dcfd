#include <lumofsave/PagedLockBytes.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool SeekFile(HANDLE file, ULONGLONG offset)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

} // namespace

PagedLockBytes::PagedLockBytes(HANDLE file, ULONGLONG memoryLimit) : m_file(file), m_limit(memoryLimit) {}

PagedLockBytes::~PagedLockBytes() = default;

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
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

// ---- the bytes ----

bool PagedLockBytes::Reserve(ULONGLONG size)
{
    if (m_spilled)
        return true;
    if (size > m_limit)
        return Spill();
    const size_t pages = static_cast<size_t>((size + kPageSize - 1) / kPageSize);
    try {
        while (m_pages.size() < pages)
            m_pages.emplace_back(new BYTE[kPageSize]());
    } catch (const std::bad_alloc&) {
        // Memory ran out before the limit: the file takes the bytes.
        return Spill();
    }
    return true;
}

bool PagedLockBytes::Spill()
{
    for (ULONGLONG at = 0; at < m_size; at += kPageSize) {
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(kPageSize, m_size - at));
        if (!FileWriteAt(at, m_pages[static_cast<size_t>(at / kPageSize)].get(), count))
            return false;
    }
    std::vector<std::unique_ptr<BYTE[]>>().swap(m_pages);
    m_spilled = true;
    return true;
}

bool PagedLockBytes::FileWriteAt(ULONGLONG offset, const void* buffer, ULONG count)
{
    DWORD written = 0;
    return SeekFile(m_file, offset) && WriteFile(m_file, buffer, count, &written, nullptr) && written == count;
}

bool PagedLockBytes::FileReadAt(ULONGLONG offset, void* buffer, ULONG count, ULONG* read)
{
    DWORD got = 0;
    const bool ok = SeekFile(m_file, offset) && ReadFile(m_file, buffer, count, &got, nullptr);
    *read = got;
    return ok;
}

void PagedLockBytes::ZeroRange(ULONGLONG from, ULONGLONG to)
{
    while (from < to) {
        const ULONG in = static_cast<ULONG>(from % kPageSize);
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(kPageSize - in, to - from));
        const size_t page = static_cast<size_t>(from / kPageSize);
        if (page < m_pages.size())
            std::memset(m_pages[page].get() + in, 0, count);
        from += count;
    }
}

void PagedLockBytes::CopyIn(ULONGLONG offset, const BYTE* bytes, ULONG count)
{
    while (count > 0) {
        const ULONG in = static_cast<ULONG>(offset % kPageSize);
        const ULONG take = std::min(kPageSize - in, count);
        std::memcpy(m_pages[static_cast<size_t>(offset / kPageSize)].get() + in, bytes, take);
        offset += take;
        bytes += take;
        count -= take;
    }
}

void PagedLockBytes::CopyOut(ULONGLONG offset, BYTE* bytes, ULONG count) const
{
    while (count > 0) {
        const ULONG in = static_cast<ULONG>(offset % kPageSize);
        const ULONG take = std::min(kPageSize - in, count);
        std::memcpy(bytes, m_pages[static_cast<size_t>(offset / kPageSize)].get() + in, take);
        offset += take;
        bytes += take;
        count -= take;
    }
}

bool PagedLockBytes::Finish()
{
    if (m_spilled)
        return true;
    const bool ok = Spill();
    return ok && SeekFile(m_file, m_size) && SetEndOfFile(m_file);
}

// ---- ILockBytes ----

HRESULT PagedLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read)
{
    ULONG got = 0;
    if (read)
        *read = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    if (m_spilled) {
        if (!FileReadAt(offset.QuadPart, buffer, count, &got))
            return STG_E_READFAULT;
    } else if (offset.QuadPart < m_size) {
        got = static_cast<ULONG>(std::min<ULONGLONG>(count, m_size - offset.QuadPart));
        CopyOut(offset.QuadPart, static_cast<BYTE*>(buffer), got);
    }
    if (read)
        *read = got;
    return S_OK;
}

HRESULT PagedLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    const ULONGLONG end = offset.QuadPart + count;
    if (end < offset.QuadPart || !Reserve(std::max(end, m_size)))
        return STG_E_MEDIUMFULL;
    if (m_spilled) {
        if (!FileWriteAt(offset.QuadPart, buffer, count))
            return STG_E_WRITEFAULT;
    } else {
        CopyIn(offset.QuadPart, static_cast<const BYTE*>(buffer), count);
    }
    m_size = std::max(end, m_size);
    if (written)
        *written = count;
    return S_OK;
}

HRESULT PagedLockBytes::Flush()
{
    return S_OK;
}

HRESULT PagedLockBytes::SetSize(ULARGE_INTEGER size)
{
    if (!Reserve(std::max(size.QuadPart, m_size)))
        return STG_E_MEDIUMFULL;
    if (m_spilled) {
        if (!SeekFile(m_file, size.QuadPart) || !SetEndOfFile(m_file))
            return STG_E_MEDIUMFULL;
    } else if (size.QuadPart < m_size) {
        // Bytes cut off read as zeros should the size grow again.
        ZeroRange(size.QuadPart, m_size);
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
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = m_size;
    stat->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    return S_OK;
}
