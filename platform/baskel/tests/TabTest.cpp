// Tab: growth, insertion and deletion keep the order; a bad index fires the
// "tab" line 117 report and touches nothing.
#include <gtest/gtest.h>

#include <baskel/Tab.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One call of the assert hook, kept so that a test can check what was reported after the faulty
// access has returned.
struct Report {
    int line;
    std::string file;
};
std::vector<Report> g_reports;

// Matches the hook's plain function signature, which carries no object, so reports reach the tests
// through the namespace-level g_reports. The file name is copied into a std::string and does not
// depend on the caller's buffer.
void Capture(int line, const char* file)
{
    g_reports.push_back({line, file});
}

class BaskelTab : public testing::Test {
  protected:
    // Clears reports left by an earlier test and keeps the previous hook, which TearDown puts back
    // so that Capture does not stay installed.
    void SetUp() override
    {
        g_reports.clear();
        m_old = SetAssertHook(Capture);
    }
    void TearDown() override { SetAssertHook(m_old); }

    static std::vector<int> Values(const Tab<int>& t)
    {
        std::vector<int> v;
        for (int i = 0; i < t.Count(); i++)
            v.push_back(t[i]);
        return v;
    }

    AssertHook m_old = nullptr;
};

TEST_F(BaskelTab, AppendInsertDeleteKeepOrder)
{
    Tab<int> t;
    const int first[] = {1, 2, 3};
    EXPECT_EQ(0, t.Append(3, first, 5));
    // The third argument of Append is spare room on top of what is needed: 3 elements + 5 = 8.
    EXPECT_EQ(8, t.Capacity());
    const int more[] = {4, 5};
    EXPECT_EQ(3, t.Append(2, more, 10));
    // 3 + 2 = 5 elements still fit in 8, so the grow step of 10 is not used.
    EXPECT_EQ(8, t.Capacity());
    const int mid[] = {10, 11};
    EXPECT_EQ(1, t.Insert(1, 2, mid));
    EXPECT_EQ((std::vector<int>{1, 10, 11, 2, 3, 4, 5}), Values(t));
    // Delete returns the count that is left, 7 - 3 = 4, while Append and Insert return the index
    // of the first new element.
    EXPECT_EQ(4, t.Delete(2, 3));
    EXPECT_EQ((std::vector<int>{1, 10, 4, 5}), Values(t));
    EXPECT_EQ(0, t.Insert(0, 1, first + 2));
    EXPECT_EQ(3, t[0]);
    EXPECT_TRUE(g_reports.empty());

    // Many single appends with the grow steps used by callers.
    Tab<int> big;
    // Passes the address of the loop variable, so the checks below hold only if Append copies the
    // value during the call.
    for (int i = 0; i < 1000; i++)
        big.Append(1, &i, i % 2 ? 100 : 25);
    EXPECT_EQ(1000, big.Count());
    EXPECT_EQ(999, big[999]);
    EXPECT_EQ(500, big[500]);
}

TEST_F(BaskelTab, CountResizeShrinkAndSort)
{
    Tab<int> t;
    t.SetCount(4);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Values(t));
    t[0] = 9;
    t[1] = 3;
    t[2] = 7;
    t[3] = 1;
    t.Sort([](const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); });
    EXPECT_EQ((std::vector<int>{1, 3, 7, 9}), Values(t));
    t.Resize(20);
    EXPECT_EQ(20, t.Capacity());
    EXPECT_EQ(4, t.Count());
    // Shrink cuts the capacity to the count, ZeroCount keeps the storage, and Init gives it up.
    t.Shrink();
    EXPECT_EQ(4, t.Capacity());
    t.ZeroCount();
    EXPECT_EQ(0, t.Count());
    EXPECT_EQ(4, t.Capacity());
    t.Init();
    EXPECT_EQ(0, t.Capacity());

    Tab<int> a;
    a.SetCount(2);
    a[1] = 5;
    Tab<int> b = a;
    b[1] = 6;
    EXPECT_EQ(5, a[1]);
}

TEST_F(BaskelTab, BadIndexReportsTabLine117AndTouchesNothing)
{
    Tab<double> t;
    const double values[] = {1.5, 2.5};
    t.Append(2, values);
    struct Case {
        const char* what;
        void (*act)(Tab<double>&);
    } cases[] = {
        {"read past end", [](Tab<double>& tab) { EXPECT_EQ(0.0, tab[2]); }},
        {"write negative", [](Tab<double>& tab) { tab[-1] = 99.0; }},
        {"addr", [](Tab<double>& tab) { EXPECT_EQ(nullptr, tab.Addr(7)); }},
        {"delete too many", [](Tab<double>& tab) { EXPECT_EQ(2, tab.Delete(1, 5)); }},
        {"insert past end", [](Tab<double>& tab) { EXPECT_EQ(-1, tab.Insert(3, 1, nullptr)); }},
    };
    for (const Case& c : cases) {
        g_reports.clear();
        c.act(t);
        // Must be an ASSERT, because the next lines read g_reports[0].
        ASSERT_EQ(1u, g_reports.size()) << c.what;
        EXPECT_EQ(117, g_reports[0].line) << c.what;
        EXPECT_EQ("tab", g_reports[0].file) << c.what;
        EXPECT_EQ(2, t.Count()) << c.what;
        EXPECT_EQ(1.5, t[0]) << c.what;
        EXPECT_EQ(2.5, t[1]) << c.what;
    }
    // The scratch element handed out for a bad write never leaks into reads.
    t[5] = 42.0;
    EXPECT_EQ(0.0, t[5]);
}

TEST_F(BaskelTab, StorageMayBeFreedThroughTheAllocator)
{
    void* block = nullptr;
    ASSERT_EQ(1, TBSetCount(&block, 3, sizeof(int), 10));
    const TabHeader* header = static_cast<TabHeader*>(block);
    EXPECT_EQ(3, header->count);
    // Here the last argument is the total capacity, 10 and not 3 + 10, unlike the spare room given
    // to Append.
    EXPECT_EQ(10, header->capacity);
    ASSERT_EQ(1, TBSetCount(&block, 0, sizeof(int), 0));
    EXPECT_EQ(nullptr, block);
    ASSERT_EQ(1, TBSetCount(&block, 1, sizeof(int), 1));
    zfree(&block);
    EXPECT_EQ(nullptr, block);
    // 0x7fffffff elements of 16 bytes come to 34,359,738,352 bytes, more than 32 bits can hold;
    // the call returns 0 and leaves the pointer null.
    EXPECT_EQ(0, TBSetCount(&block, 0x7fffffff, 16, 0));
    EXPECT_EQ(nullptr, block);
}

} // namespace
