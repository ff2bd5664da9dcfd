// Runs the real program under Wine, the way a user or a script starts it.
#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

namespace {

const char kVersionReport[] = "Lumo 3D\nRelease 4.200\nLanguage is English\n";

std::string Unix(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c != '\r')
            out.push_back(c);
    }
    return out;
}

TEST(ProgramRun, VersionReportGoesToTheNamedFile)
{
    lumotest::TempDir dir;
    std::wstring report = dir.File(L"report.txt");
    auto run = lumotest::RunProgram(L"Lumo.exe", L"/z \"" + report + L"\"");
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(kVersionReport, Unix(lumotest::ReadFileBytes(report)));
    EXPECT_EQ("", run.output);
}

TEST(ProgramRun, VersionReportGoesToStandardOutput)
{
    struct Case {
        const wchar_t* arguments;
    } cases[] = {
        {L"-Z"},
        {L"scene words /z"},
        // A file that cannot be opened falls back to standard output.
        {L"/z Q:\\no\\such\\folder\\report.txt"},
    };
    for (const Case& c : cases) {
        auto run = lumotest::RunProgram(L"Lumo.exe", c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(0u, run.exitCode) << c.arguments;
        EXPECT_EQ(kVersionReport, Unix(run.output));
    }
}

} // namespace
