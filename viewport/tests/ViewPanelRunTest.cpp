// Real runs of the program whose panel can make no graphics window at all
// (the test hook of the graphics window library): the run must not end as a
// success.
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr long kExitNoGraphicsWindow = 3;
constexpr const wchar_t* kFailureEnvironment = L"LUMO_TEST_CREATEGW_FAILURE=1";
constexpr const char* kFailureText = "No graphics window could be created";

TEST(ViewPanelRun, NoGraphicsWindowEndsTheRunWithAFailureCode)
{
    struct Case {
        const wchar_t* plugins;
        const wchar_t* answers;
        bool asks;
    };
    // Batch mode ends silently; an interactive run says why first.
    const Case cases[] = {
        {L"TestPlugins.dlo BatchPlugin.dlu", L"", false},
        {L"TestPlugins.dlo", L"OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asks);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", c.plugins);
        ASSERT_TRUE(program.Start(L"", c.answers, kFailureEnvironment));
        EXPECT_EQ(kExitNoGraphicsWindow, program.Wait());
        const std::string transcript = program.Transcript();
        EXPECT_EQ(c.asks, transcript.find(kFailureText) != std::string::npos) << transcript;
    }
}

} // namespace
