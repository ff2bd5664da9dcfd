/*
 * Checks that an oversized log is cut to its tail without reading the part thrown away, for sizes
 * on both sides of 2 and 4 GiB. GeneratedLog computes each byte from its offset, so gigabytes cost
 * neither disk nor memory and the expected byte at any offset is known. SizeTrimDue decides, then
 * CopySizeTrimmedTail reads the source and hands the kept bytes to a lambda that gathers them. The
 * source meanwhile notes where it was read and how much, for the closing checks.
 */
#include "../intern/LogTrim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const uint64_t kGiB = 1024ull * 1024 * 1024;
const uint64_t kLineLength = 100;

// A log of any size made up on demand: lines of kLineLength bytes, each
// line's bytes telling its number.  Counts what the trim reads.
class GeneratedLog : public LogTrimSource {
  public:
    explicit GeneratedLog(uint64_t size) : m_size(size) {}

    // Offset 99 gives a line end and offset 100 gives 'b'; the letters start again at 'a' after 26
    // lines.
    static char ByteAt(uint64_t offset)
    {
        if (offset % kLineLength == kLineLength - 1)
            return '\n';
        return static_cast<char>('a' + (offset / kLineLength) % 26);
    }

    uint64_t Size() override { return m_size; }
    bool SeekTo(uint64_t offset) override
    {
        // Clamped to the size so that the subtraction in Read cannot wrap.
        m_position = std::min(offset, m_size);
        m_firstRead = std::min(m_firstRead, m_position);
        return true;
    }
    size_t Read(char* buffer, size_t count) override
    {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_size - m_position));
        for (size_t i = 0; i < n; ++i)
            buffer[i] = ByteAt(m_position + i);
        m_position += n;
        bytesRead += n;
        return n;
    }

    uint64_t bytesRead = 0;
    uint64_t FirstRead() const { return m_firstRead; }

  private:
    uint64_t m_size;
    uint64_t m_position = 0;
    uint64_t m_firstRead = UINT64_MAX;
};

TEST(LogTrim, SizesOfAnyWidthAreComparedAndOnlyTheKeptTailIsRead)
{
    const uint64_t kLimit = 256 * 1024;
    struct Case {
        const char* what;
        uint64_t size;
        bool due;
    } cases[] = {
        {"excess 255", kLimit + 255, false},
        {"excess 256", kLimit + 256, true},
        {"2 GiB", 2 * kGiB, true},
        {"just past 2 GiB", 2 * kGiB + 1000, true},
        {"3 GiB", 3 * kGiB + 17, true},
        {"just under 4 GiB", 4 * kGiB - 1, true},
        {"past 4 GiB", 4 * kGiB + 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeTrimDue(c.size, kLimit), c.due);
        if (!c.due)
            continue;
        GeneratedLog log(c.size);
        std::string kept;
        ASSERT_TRUE(CopySizeTrimmedTail(log, kLimit, [&kept](const char* data, size_t count) {
            kept.append(data, count);
            return true;
        }));
        // Everything up to the end of the line that holds the excess byte
        // is dropped; the rest is kept as it was.
        const uint64_t excess = c.size - kLimit;
        // With an excess of 256 bytes, 256 / 100 + 1 = 3 lines go: cut is 300, and 262400 - 300 =
        // 262100 bytes stay.
        const uint64_t cut = (excess / kLineLength + 1) * kLineLength;
        ASSERT_EQ(kept.size(), c.size - cut);
        // 997 shares no factor with the line length, so the samples reach every column, line ends
        // included.
        for (uint64_t i = 0; i < kept.size(); i += 997)
            ASSERT_EQ(kept[i], GeneratedLog::ByteAt(cut + i)) << i;
        EXPECT_GE(log.FirstRead(), excess);
        EXPECT_LE(log.bytesRead, kept.size() + kMaxTrimLineLength);
    }
}

TEST(LogTrim, ALineLongerThanTheLookAheadIsCutAtItsEnd)
{
    // A source of one endless line.
    class OneLine : public GeneratedLog {
      public:
        using GeneratedLog::GeneratedLog;
        size_t Read(char* buffer, size_t count) override
        {
            const size_t n = GeneratedLog::Read(buffer, count);
            // The base Read still moves the position and counts the bytes; the fill then
            // overwrites its line ends.
            std::fill(buffer, buffer + n, 'x');
            return n;
        }
    } log(3 * kGiB);
    const uint64_t kLimit = 1024;
    std::string kept;
    ASSERT_TRUE(CopySizeTrimmedTail(log, kLimit, [&kept](const char* data, size_t count) {
        kept.append(data, count);
        return true;
    }));
    // No line end turns up, so the whole look-ahead is dropped from the 1024 bytes within the
    // limit.
    EXPECT_EQ(kept, std::string(kLimit - kMaxTrimLineLength, 'x'));
}

} // namespace
