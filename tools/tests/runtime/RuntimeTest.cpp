// Every module shares one C++ runtime: exceptions unwind across DLL
// borders and memory allocated in one module is freed in another.
#include <gtest/gtest.h>

#include "Catcher.h"
#include "Thrower.h"

TEST(SharedRuntime, ExceptionThrownInOneDllIsCaughtInAnother)
{
    EXPECT_EQ(42, CatchFromOtherDll(42));
}

TEST(SharedRuntime, ExceptionThrownInADllIsCaughtInTheProgram)
{
    try {
        ThrowFromDll(7);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("thrown in Thrower.dll", error.what());
        EXPECT_EQ(7, dynamic_cast<const ThrowerError&>(error).Code());
    }
}

TEST(SharedRuntime, MemoryCrossesModules)
{
    std::string* text = MakeStringInDll("a string long enough to live on the heap, not inline");
    text->append(" and grown here");
    EXPECT_EQ("a string long enough to live on the heap, not inline and grown here", *text);
    delete text;
}
