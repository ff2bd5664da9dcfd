/*
 * Loads the library anew for each test and calls it only through entries looked up by name, as the
 * program does. The view test is one sequence: fill the slots, be refused, free a slot, then flush
 * and open again.
 */
#include <flockr/Flockr.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

namespace {

template <typename Fn> Fn Entry(HMODULE module, const char* name)
{
    // The step through void* keeps compilers from warning about a cast between unlike function
    // types.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class FlockrTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_module = LoadLibraryW((lumotest::BinDir() + L"\\Flockr.dll").c_str());
        ASSERT_NE(nullptr, m_module);
    }
    void TearDown() override { FreeLibrary(m_module); }
    HMODULE m_module = nullptr;
};

TEST_F(FlockrTest, EveryEntryResolvesByItsUndecoratedName)
{
    for (const char* name :
         {FLOCKR_MAKE_WRANGLER, FLOCKR_GET_WRANGLER_CD, FLOCKR_FLUSH_ALL, FLOCKR_RESET, FLOCKR_DO_PARTICLE_VIEW}) {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, Entry<void*>(m_module, name));
    }
}

TEST_F(FlockrTest, ViewsStopAtTheLimitAndFlushClosesThemAll)
{
    auto doView = Entry<FlockrDoViewFn>(m_module, FLOCKR_DO_PARTICLE_VIEW);
    auto flush = Entry<FlockrVoidFn>(m_module, FLOCKR_FLUSH_ALL);
    auto reset = Entry<FlockrVoidFn>(m_module, FLOCKR_RESET);
    auto make = Entry<FlockrVoidFn>(m_module, FLOCKR_MAKE_WRANGLER);
    ASSERT_TRUE(doView && flush && reset && make);
    make();

    for (int i = 0; i < kFlockrMaxViews; ++i)
        EXPECT_EQ(1, doView(nullptr, -1, nullptr)) << i;
    // With kFlockrMaxViews at 4, this fifth call finds no free slot.
    EXPECT_EQ(0, doView(nullptr, -1, nullptr));
    EXPECT_NE(nullptr, lumotest::FindProcessWindow(GetCurrentProcessId(), FLOCKR_VIEW_CLASS));

    // A view the user closed frees its place.
    DestroyWindow(lumotest::FindProcessWindow(GetCurrentProcessId(), FLOCKR_VIEW_CLASS));
    EXPECT_EQ(1, doView(nullptr, -1, nullptr));

    flush();
    reset();
    EXPECT_EQ(nullptr, lumotest::FindProcessWindow(GetCurrentProcessId(), FLOCKR_VIEW_CLASS));
    EXPECT_EQ(1, doView(nullptr, -1, nullptr));
    // The window procedure lives in the library, so its windows must be gone before TearDown
    // unloads it.
    flush();
}

} // namespace
