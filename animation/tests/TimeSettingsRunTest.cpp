// The time settings in the real program's scene files: a private copy saves
// a new scene, and the files' chunk walker, run as an outside tool, reads
// the time configuration block in its order with the reset values.  The
// walker then writes other settings into that file (no menu of the program
// reaches them all yet); a fresh copy opens it and saves again, and the
// walker reads those settings back, with the time at the range start.
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A Linux folder the chunk walker reads, reached as Z:\tmp\...
class TimeRunHostFolder : public runtest::HostFolder {
  public:
    TimeRunHostFolder() : runtest::HostFolder("lumo-time") {}

    // The walker's --time lines for a saved file (or its answer to the
    // settings it was asked to write), with its exit code last.
    std::string Walker(const std::string& name, const std::string& settings = "") const
    {
        const std::string file = Unix(name);
        RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --time " + file + " " + settings + " > " +
                      file + ".txt 2>&1; echo exit $? >> " + file + ".txt");
        return lumotest::ReadFileBytes(File(lumotest::Widen(name + ".txt")));
    }
};

// Starts a copy on `scene` (none: a new scene) that saves to `saved` once
// start-up is complete, waits for the file and closes the copy.
void SaveThroughACopy(const std::wstring& scene, const std::wstring& saved)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(runtest::WriteAutorun(dir, "saveKivFile(" + runtest::ScriptString(saved) + ")\n"));
    ASSERT_TRUE(program.Start(scene.empty() ? L"" : L"\"" + scene + L"\""));
    EXPECT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(saved); }));
    EXPECT_EQ(0, runtest::CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
}

TEST(TimeSettingsRun, ANewSceneSavesTheResetSettingsAndAnOpenedFileBringsItsOwnBack)
{
    TimeRunHostFolder host;
    ASSERT_NO_FATAL_FAILURE(SaveThroughACopy(L"", host.File(L"new.lumo")));
    EXPECT_EQ("0x10 30\n0x20 0\n0x30 1\n0x40 1\n0x50 0\n0x60 16000\n0x70 0\n0x100\n0x110 0\n0x120 1\nexit 0\n",
              host.Walker("new.lumo"));

    // 25 frames per second, frames 100 to 200, time at frame 125, reverse,
    // no loop.
    ASSERT_EQ("exit 0\n", host.Walker("new.lumo", "0x10=25 0x50=19200 0x60=38400 0x70=24000 0x110=1 0x120=0"));
    ASSERT_NO_FATAL_FAILURE(SaveThroughACopy(host.File(L"new.lumo"), host.File(L"again.lumo")));
    EXPECT_EQ("0x10 25\n0x20 0\n0x30 1\n0x40 1\n0x50 19200\n0x60 38400\n0x70 19200\n0x100\n0x110 1\n0x120 0\nexit 0\n",
              host.Walker("again.lumo"));
}

} // namespace
