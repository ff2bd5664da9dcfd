// The log's trim by size: which tail of an oversized log is kept.  The log
// is read through a source, so that the arithmetic of logs of 2 GiB and
// more is tested without writing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The trim waits until the file is more than this over its limit.
const uint64_t kMinTrimExcess = 255;
// The cut looks this far past the excess for the end of a line.
const size_t kMaxTrimLineLength = 255;

class LogTrimSource {
  public:
    virtual ~LogTrimSource() = default;
    virtual uint64_t Size() = 0;
    virtual bool SeekTo(uint64_t offset) = 0;
    // Up to `count` bytes from the current place; 0 at the end or on a
    // failure.
    virtual size_t Read(char* buffer, size_t count) = 0;
};

// True when a log of `size` bytes is over `limitBytes` by more than
// kMinTrimExcess.
bool SizeTrimDue(uint64_t size, uint64_t limitBytes);

// Hands `write` what the trim keeps: the lines after the one that holds the
// byte at the excess (size - limit), which are dropped with everything
// before them.  A line longer than kMaxTrimLineLength is cut there.
// Nothing before the excess is read, so the trim reads only what it keeps
// and at most one line more.  False when a read, a seek or `write` failed.
bool CopySizeTrimmedTail(LogTrimSource& source, uint64_t limitBytes,
                         const std::function<bool(const char* data, size_t count)>& write);
