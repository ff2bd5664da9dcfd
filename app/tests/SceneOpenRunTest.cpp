// Runs private copies of the real program on a scene file named on the
// command line that cannot be read: the user is told through the modal
// seam (batch runs only log it) and the program goes on and ends cleanly.
// A good file opening is checked by the crash test on its recovery file.
#include <files/tests/DamagedCompoundFiles.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <functional>
#include <string>

namespace {

const char kSceneOpenRunSceneLoadFailed[] = "The scene named on the command line could not be opened.";

bool SceneOpenRunContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Waits, at most a minute, until the run has met a question.
bool WaitForQuestion(const ProgramCopy& program)
{
    for (int i = 0; i < 600 && program.Transcript().empty(); ++i)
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

// Compound files whose directory links or allocation chain loop made the
// storage library walk for ever: each, made from the fixture scene, is
// refused with the file-open report, the program goes on and closes, and
// the file is left as it was.
TEST(SceneOpenRun, DamagedCompoundFilesAreRefusedWithoutAHang)
{
    struct Case {
        const char* name;
        std::function<bool(damaged::Bytes&)> damage;
    } cases[] = {
        {"a right sibling that is the root",
         [](damaged::Bytes& b) { return damaged::SetLink(b, L"ClassData", damaged::kRightAt, damaged::kRootEntry); }},
        {"a left sibling that leads back", [](damaged::Bytes& b) { return damaged::LinkBack(b, L"Config"); }},
        {"a stream's chain that loops", [](damaged::Bytes& b) { return damaged::LoopChain(b, L"Scene"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", fixture::kPlugins);
        std::string error;
        const std::wstring scene = fixture::CopyScene(dir.Path(), L"damaged.lumo", &error);
        ASSERT_FALSE(scene.empty()) << error;
        damaged::Bytes bytes = damaged::FromString(lumotest::ReadFileBytes(scene));
        ASSERT_TRUE(c.damage(bytes));
        ASSERT_TRUE(lumotest::WriteFileBytes(scene, damaged::ToString(bytes)));
        ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,NO"));
        ASSERT_TRUE(WaitForQuestion(program)) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
        const std::string report = "|Error: " + lumotest::Narrow(scene) + "\\n\n";
        EXPECT_TRUE(SceneOpenRunContains(program.Transcript(), report)) << program.Transcript();
        HWND window = program.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.Wait());
        EXPECT_TRUE(SceneOpenRunContains(lumotest::ReadFileBytes(program.File(L"lumo.log")), "is damaged"));
        EXPECT_EQ(damaged::ToString(bytes), lumotest::ReadFileBytes(scene));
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
