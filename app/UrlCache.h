// Whether a URL is in the system's internet cache, searched entry by
// entry.  The cache is reached through three calls that tests replace.
#pragma once

#include <windows.h>
#include <wininet.h>

struct UrlCacheCalls {
    HANDLE(WINAPI* findFirst)(const char* pattern, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size);
    BOOL(WINAPI* findNext)(HANDLE find, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size);
    BOOL(WINAPI* findClose)(HANDLE find);
};

// True when an entry's source URL equals `url` exactly.  An entry larger
// than the buffer, the first one too, is fetched again into a buffer of the
// size the cache asks for.
bool IsUrlInInternetCache(const char* url);

// Replaces the system's calls (null restores them).
void SetUrlCacheCalls(const UrlCacheCalls* calls);
