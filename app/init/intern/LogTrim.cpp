/*
 * Decides when a log is oversized and streams its tail to a callback block by block.
 */
#include "LogTrim.h"

#include <vector>

namespace {

const size_t kCopyBlock = 64 * 1024;

} // namespace

bool SizeTrimDue(uint64_t size, uint64_t limitBytes)
{
    // Compared first because the unsigned difference would wrap for a size below the limit.
    return size > limitBytes && size - limitBytes > kMinTrimExcess;
}

bool CopySizeTrimmedTail(LogTrimSource& source, uint64_t limitBytes,
                         const std::function<bool(const char* data, size_t count)>& write)
{
    const uint64_t size = source.Size();
    if (size <= limitBytes)
        return true;
    // For 1000 bytes and a limit of 600, reading starts at 400; a line break 20 bytes further on
    // makes 421 the first byte kept.
    if (!source.SeekTo(size - limitBytes))
        return false;
    std::vector<char> block(kCopyBlock);
    size_t count = source.Read(block.data(), kMaxTrimLineLength);
    size_t skipped = 0;
    while (skipped < count && block[skipped] != '\n')
        ++skipped;
    // Past the line break, or the whole look-ahead when the line goes on.
    if (skipped < count)
        ++skipped;
    if (count > skipped && !write(block.data() + skipped, count - skipped))
        return false;
    while ((count = source.Read(block.data(), block.size())) > 0) {
        if (!write(block.data(), count))
            return false;
    }
    return true;
}
