/*
 * Checks the hit log with counted hit data and made-up node pointers: hits come back newest first,
 * the smallest distance wins, and the log frees the data it was given on both clearing and
 * destruction. A separate table pins the filter bits.
 */
#include <orvane/interact/HitLog.h>

#include <gtest/gtest.h>

namespace {

int s_freed = 0;
class CountedData : public HitData {
  public:
    ~CountedData() override { ++s_freed; }
};

INode* FakeNode(int i)
{
    // Distinct non-null values for comparison only; never dereferenced.
    return reinterpret_cast<INode*>(static_cast<intptr_t>(i * 16));
}

TEST(HitLogTest, LogsNewestFirstFindsClosestAndFreesData)
{
    s_freed = 0;
    {
        HitLog log;
        EXPECT_EQ(log.ClosestHit(), nullptr);
        log.LogHit(FakeNode(1), nullptr, 9, 100, new CountedData);
        log.LogHit(FakeNode(2), nullptr, 3, 200);
        log.LogHit(FakeNode(3), nullptr, 3, 300, new CountedData);
        EXPECT_EQ(log.Count(), 3);
        EXPECT_EQ(log.First()->m_node, FakeNode(3));
        EXPECT_EQ(log.ClosestHit()->m_info, 300u); // the newest of equals
        log.Clear();
        EXPECT_EQ(log.First(), nullptr);
        EXPECT_EQ(s_freed, 2);
        // Left in the log so that its destructor has something to free.
        log.LogHit(FakeNode(4), nullptr, 1, 0, new CountedData);
    }
    EXPECT_EQ(s_freed, 3);
}

TEST(HitFlagsTest, SelectFilterBits)
{
    struct Case {
        int filter, bits;
    } cases[] = {{-1, 0x400}, {0, 0x400}, {1, 0x800}, {2, 0x10000}, {3, 0x2000}, {4, 0x1000}, {5, 0x4000}, {6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(HitFlagsForSelectFilter(c.filter), c.bits) << c.filter;
}

} // namespace
