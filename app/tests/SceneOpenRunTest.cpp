// Runs private copies of the real program on a scene file named on the
// command line that cannot be read: the user is told through the modal
// seam (batch runs only log it) and the program goes on and ends cleanly.
// A good file opening is checked by the crash test on its recovery file.
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

namespace {

const char kSceneOpenRunSceneLoadFailed[] = "The scene named on the command line could not be opened.";

bool SceneOpenRunContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Waits, at most ten seconds, until the run has met a question.
bool WaitForQuestion(const ProgramCopy& program)
{
    for (int i = 0; i < 100 && program.Transcript().empty(); ++i)
        Sleep(100);
    return !program.Transcript().empty();
}

// A compound file without any of a scene file's streams.
bool WriteEmptyCompoundFile(const std::wstring& path)
{
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        return false;
    storage->Commit(STGC_DEFAULT);
    storage->Release();
    return true;
}

// Not a compound file at all, and a compound file without streams (read
// after the file was opened): each is reported once with its path.
TEST(SceneOpenRun, DamagedCommandLineFileIsReportedAndTheRunGoesOn)
{
    for (const bool compound : {false, true}) {
        SCOPED_TRACE(compound ? "compound file without streams" : "not a compound file");
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", L"TestPlugins.dlo");
        const std::wstring scene = dir.File(L"damaged.lumo");
        if (compound)
            ASSERT_TRUE(WriteEmptyCompoundFile(scene));
        else
            ASSERT_TRUE(lumotest::WriteFileBytes(scene, "this is not a scene file"));
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,NO"));
        ASSERT_TRUE(WaitForQuestion(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
        const std::string report = "|Error: " + lumotest::Narrow(scene) + "\\n\n";
        const std::string transcript = program.Transcript();
        EXPECT_EQ(0u, transcript.find("0|")) << transcript;
        EXPECT_TRUE(SceneOpenRunContains(transcript, report)) << transcript;

        HWND window = program.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.Wait());
        EXPECT_EQ(transcript.size(), program.Transcript().find(report) + report.size()) << program.Transcript();
    }
}

// In batch mode nobody is asked: the report goes to the log and the run
// ends by itself.
TEST(SceneOpenRun, BatchRunLogsTheDamagedFileAndEnds)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo BatchPlugin.dlu");
    const std::wstring scene = dir.File(L"damaged.lumo");
    ASSERT_TRUE(lumotest::WriteFileBytes(scene, "this is not a scene file"));
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    EXPECT_EQ(0, program.Wait());
    EXPECT_EQ("", program.Transcript());
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_TRUE(SceneOpenRunContains(log, "Error: " + lumotest::Narrow(scene))) << log;
    EXPECT_TRUE(SceneOpenRunContains(log, kSceneOpenRunSceneLoadFailed)) << log;
}

} // namespace
