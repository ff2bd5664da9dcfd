/*
 * Looks for a URL in the system's internet cache by walking the entries and comparing their source
 * URLs. IsUrlInInternetCache chooses between the installed calls and the system's, and
 * SearchUrlCache reads the entries one after another into a single buffer that can grow. A missing
 * library, a failed call or a lack of memory gives false, just like an absent URL.
 */
#include <app/UrlCache.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr DWORD kUrlCacheEntryBytes = 8192;

const UrlCacheCalls* s_urlCacheCalls = nullptr;

// The system's calls, loaded once; all null when the library is missing.
const UrlCacheCalls& SystemUrlCacheCalls()
{
    static const UrlCacheCalls calls = [] {
        UrlCacheCalls loaded{};
        // The library is never freed, because the pointers kept in `calls` lead into it.
        HMODULE library = LoadLibraryA("wininet.dll");
        if (!library)
            return loaded;
        loaded.findFirst = reinterpret_cast<decltype(loaded.findFirst)>(
            reinterpret_cast<void*>(GetProcAddress(library, "FindFirstUrlCacheEntryA")));
        loaded.findNext = reinterpret_cast<decltype(loaded.findNext)>(
            reinterpret_cast<void*>(GetProcAddress(library, "FindNextUrlCacheEntryA")));
        loaded.findClose = reinterpret_cast<decltype(loaded.findClose)>(
            reinterpret_cast<void*>(GetProcAddress(library, "FindCloseUrlCache")));
        return loaded;
    }();
    return calls;
}

class UrlCacheEntryBuffer {
  public:
    UrlCacheEntryBuffer() : m_bytes(kUrlCacheEntryBytes) {}
    INTERNET_CACHE_ENTRY_INFOA* Entry() { return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(m_bytes.data()); }
    DWORD Size() const { return static_cast<DWORD>(m_bytes.size()); }
    // After a call that failed for want of room: grows to the size asked.
    void Grow(DWORD asked) { m_bytes.assign(asked > kUrlCacheEntryBytes ? asked : kUrlCacheEntryBytes, 0); }

  private:
    std::vector<BYTE> m_bytes;
};

bool UrlCacheEntryHasUrl(INTERNET_CACHE_ENTRY_INFOA* entry, const char* url)
{
    return entry->lpszSourceUrlName && std::strcmp(entry->lpszSourceUrlName, url) == 0;
}

// Runs `fetch(entry, size)` and, when the entry did not fit, once more
// into a buffer of the size asked.
template <typename Fetch> bool FetchUrlCacheEntry(UrlCacheEntryBuffer& buffer, Fetch fetch)
{
    // `size` goes in as the room available and comes back as the room needed: an entry of 12000
    // bytes fails at 8192 and is fetched again with 12000.
    DWORD size = buffer.Size();
    if (fetch(buffer.Entry(), &size))
        return true;
    // Any other error ends the fetch, including the one that marks the end of the enumeration.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    buffer.Grow(size);
    size = buffer.Size();
    // Entry() is asked again because growing may have moved the bytes.
    return fetch(buffer.Entry(), &size);
}

bool SearchUrlCache(const UrlCacheCalls& calls, const char* url)
{
    UrlCacheEntryBuffer buffer;
    HANDLE find = nullptr;
    const bool first = FetchUrlCacheEntry(buffer, [&](INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size) {
        find = calls.findFirst(nullptr, entry, size);
        return find != nullptr;
    });
    if (!first)
        return false;
    // Closes the search on every way out, including a failed allocation while the buffer grows. It
    // is created only after the first fetch succeeded, when there is a handle to close.
    struct EnumerationCloser {
        const UrlCacheCalls& calls;
        HANDLE find;
        ~EnumerationCloser() { calls.findClose(find); }
    } closer{calls, find};
    // The first entry came with the handle, so it is compared before findNext overwrites the
    // buffer.
    bool found = UrlCacheEntryHasUrl(buffer.Entry(), url);
    while (!found && FetchUrlCacheEntry(buffer, [&](INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size) {
        return calls.findNext(find, entry, size) != FALSE;
    }))
        found = UrlCacheEntryHasUrl(buffer.Entry(), url);
    return found;
}

} // namespace

bool IsUrlInInternetCache(const char* url)
{
    const UrlCacheCalls& calls = s_urlCacheCalls ? *s_urlCacheCalls : SystemUrlCacheCalls();
    if (!url || !calls.findFirst || !calls.findNext || !calls.findClose)
        return false;
    try {
        return SearchUrlCache(calls, url);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void SetUrlCacheCalls(const UrlCacheCalls* calls)
{
    // Only the pointer is kept, so the caller's table must outlive its use here.
    s_urlCacheCalls = calls;
}
