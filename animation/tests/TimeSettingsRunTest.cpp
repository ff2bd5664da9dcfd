// The time settings in the real program's scene files: a private copy saves
// a new scene, and the files' chunk walker, run as an outside tool, reads
// the time configuration block in its order with the reset values.  The
// walker then writes other settings into that file (no menu of the program
// reaches them all yet); a fresh copy opens it and saves again, and the
// walker reads those settings back, with the time at the range start.
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr DWORD kTimeRunPollMs = 100;
constexpr DWORD kTimeRunWaitMs = 60000;

bool TimeRunWaitUntil(const std::function<bool()>& done)
{
    for (DWORD waited = 0; waited < kTimeRunWaitMs; waited += kTimeRunPollMs) {
        if (done())
            return true;
        Sleep(kTimeRunPollMs);
    }
    return done();
}

std::string TimeRunScriptString(const std::wstring& text)
{
    std::string quoted = "\"";
    for (char c : lumotest::Narrow(text)) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A Linux folder the chunk walker reads, reached as Z:\tmp\...
class TimeRunHostFolder {
  public:
    TimeRunHostFolder()
        : m_unix("/tmp/lumo-time-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount())),
          m_path(L"Z:" + lumotest::Widen(m_unix))
    {
        for (wchar_t& c : m_path)
            c = c == L'/' ? L'\\' : c;
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TimeRunHostFolder() { RunLinuxShell("rm -rf " + m_unix); }
    TimeRunHostFolder(const TimeRunHostFolder&) = delete;
    TimeRunHostFolder& operator=(const TimeRunHostFolder&) = delete;

    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

    // The walker's --time lines for a saved file (or its answer to the
    // settings it was asked to write), with its exit code last.
    std::string Walker(const std::string& name, const std::string& settings = "") const
    {
        const std::string file = m_unix + "/" + name;
        RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --time " + file + " " + settings + " > " +
                      file + ".txt 2>&1; echo exit $? >> " + file + ".txt");
        return lumotest::ReadFileBytes(File(lumotest::Widen(name + ".txt")));
    }

  private:
    std::string m_unix;
    std::wstring m_path;
};

// Starts a copy on `scene` (none: a new scene) that saves to `saved` once
// start-up is complete, waits for the file and closes the copy.
void SaveThroughACopy(const std::wstring& scene, const std::wstring& saved)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    CreateDirectoryW(dir.File(L"scripts").c_str(), nullptr);
    CreateDirectoryW(dir.File(L"scripts\\autorun").c_str(), nullptr);
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"scripts\\autorun\\test.ks"),
                                         "saveKivFile(" + TimeRunScriptString(saved) + ")\n"));
    ASSERT_TRUE(program.Start(scene.empty() ? L"" : L"\"" + scene + L"\""));
    EXPECT_TRUE(TimeRunWaitUntil([&] { return GetFileAttributesW(saved.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    if (HWND window = program.WaitForMainWindow())
        PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait());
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
