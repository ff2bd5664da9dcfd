/* Asks for transparent huge pages for a compiler's large heap mappings.
 *
 * Loaded into the build's processes by tools/build.sh (LD_PRELOAD).  On a
 * virtual machine a first touch of a 4 KB page can cost 10 us: a test batch
 * compile touches some 700 MB of heap, 250,000 page faults, a seventh of its
 * time.  Where the kernel gives huge pages only to the mappings that ask
 * (transparent_hugepage set to madvise), GCC's collector never asks: it maps
 * its pages itself.  This asks for it on every anonymous mapping of 2 MB or
 * more; malloc's own mappings ask through glibc's tunable
 * glibc.malloc.hugetlb=1, set beside it.  The advice changes nothing a
 * process sees, and a kernel without huge pages refuses it harmlessly.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/mman.h>

typedef void* (*MmapFunction)(void*, size_t, int, int, int, off_t);

static const size_t kHugePageSize = (size_t)2 << 20;

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset)
{
    static MmapFunction next;
    if (!next)
        next = (MmapFunction)dlsym(RTLD_NEXT, "mmap");
    void* mapped = next(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED && (flags & MAP_ANONYMOUS) && length >= kHugePageSize)
        madvise(mapped, length, MADV_HUGEPAGE);
    return mapped;
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off_t offset)
    __attribute__((alias("mmap")));
