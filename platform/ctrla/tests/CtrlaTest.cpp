#include <ctrla/Ctrla.h>

#include <gtest/gtest.h>

#include <LumoTest.h>

namespace {

template <typename Fn> Fn Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The program finds the two entries by their undecorated names.
TEST(Ctrla, EntriesResolveByNameAndLoadAndDropTheScheme)
{
    HMODULE module = LoadLibraryW((lumotest::BinDir() + L"\\Ctrla.dll").c_str());
    ASSERT_NE(nullptr, module);
    auto init = Entry<CtrlaEntryFn>(module, CTRLA_INITIALIZE_ENTRY);
    auto shutdown = Entry<CtrlaEntryFn>(module, CTRLA_SHUTDOWN_ENTRY);
    auto loaded = Entry<BOOL(__cdecl*)()>(module, "CtrlaCustomUILoaded");
    ASSERT_TRUE(init && shutdown && loaded);

    shutdown(nullptr); // before any scheme: nothing to drop
    EXPECT_FALSE(loaded());
    init(GetModuleHandleW(nullptr));
    init(GetModuleHandleW(nullptr));
    EXPECT_TRUE(loaded());
    shutdown(GetModuleHandleW(nullptr));
    EXPECT_FALSE(loaded());
    shutdown(nullptr);
    FreeLibrary(module);
}

} // namespace
