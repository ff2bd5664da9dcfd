// Compressed streams over an OLE IStream.
//
// Scene files keep each stream either plain or as one gzip member (RFC
// 1952), so outside tools can inflate an extracted stream.  Callers import
// the four entry points by ordinal; the ordinals are part of the contract
// and never change (1 and 5 stay unused).
//
// Reading is tolerant: a stream counts as compressed only when it begins
// with the gzip magic and deflate method (1F 8B 08) and inflates as one
// complete member whose CRC-32 and length trailer match and which ends the
// stream.  Anything else, including plain data that merely begins with
// the magic, is handed back byte for byte.
//
// One handle serves one direction.  The IStream stays the caller's: the
// library adds no reference and never releases it, so the stream must
// outlive the handle.  Handles are not shared between threads.
#pragma once

#include <objidl.h>

#ifdef ZSTREAM_BUILD
#define ZSTREAM_API __declspec(dllexport)
#else
#define ZSTREAM_API __declspec(dllimport)
#endif

enum ZStreamOrdinal {
    kZStreamOrdinalOpen = 2,
    kZStreamOrdinalRead = 3,
    kZStreamOrdinalWrite = 4,
    kZStreamOrdinalClose = 6,
};

extern "C" {

// Opens a handle over `stream` at its current position.  `mode` is "wb" or
// "rb"; `name` and `reserved` are accepted for the caller's convenience and
// not used.  Null on failure.
ZSTREAM_API void* __cdecl ZStreamOpen(IStream* stream, const wchar_t* name, int reserved, const char* mode);

// Inflated (or passed-through) bytes copied into `buffer`: 0 at the end,
// negative on error or on a handle opened for writing.  A compressed
// stream whose inflated copy would pass the inflate limit (2 GiB, more
// than a scene file's chunks can address) fails with a negative read; the
// open check stops inflating at the limit too.
ZSTREAM_API int __cdecl ZStreamRead(void* handle, void* buffer, int count);

// Bytes accepted; fewer than `count` means the stream failed.
ZSTREAM_API int __cdecl ZStreamWrite(void* handle, const void* buffer, int count);

// Finishes a written stream (the trailer is written here) and frees the
// handle.  0 on success, nonzero when anything failed on the way.
ZSTREAM_API int __cdecl ZStreamClose(void* handle);

// Sets the inflate limit in bytes for every later open and read, and
// answers the previous one.  For tests, which cannot afford 2 GiB; exported
// by name only, outside the ordinal contract.
ZSTREAM_API unsigned long long __cdecl ZStreamSetInflateLimit(unsigned long long limit);
}

typedef void*(__cdecl* ZStreamOpenFn)(IStream*, const wchar_t*, int, const char*);
typedef int(__cdecl* ZStreamReadFn)(void*, void*, int);
typedef int(__cdecl* ZStreamWriteFn)(void*, const void*, int);
typedef int(__cdecl* ZStreamCloseFn)(void*);
typedef unsigned long long(__cdecl* ZStreamSetInflateLimitFn)(unsigned long long);
