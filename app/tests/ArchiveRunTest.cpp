// File Archive in the real program: the archiver the preferences name (the
// tests' stub archiver) packs the scene the program saved and the list of
// its files, the archive lands at the name typed in the real save dialog,
// and the run's folder is gone afterwards.
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

namespace {

constexpr WORD kArchiveCommand = 40085;

std::wstring ArchiveBuildFolder()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder = module;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

TEST(ArchiveRun, FileArchivePacksTheSavedSceneWithTheArchiverThePreferencesName)
{
    CoInitialize(nullptr);
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(WritePrivateProfileStringW(L"Performance", L"ArchiveProgram",
                                           (ArchiveBuildFolder() + L"files_stub_archiver.exe").c_str(),
                                           program.File(L"lumo.ini").c_str()));
    const std::wstring log = dir.File(L"archiver.log");
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"", L"", L"LUMO_STUB_ARCHIVER_LOG=" + log));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kArchiveCommand, 0), 0);
    const std::wstring archive = dir.File(L"packed.zip");
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Archive", archive)) << "no archive dialog";
    const std::wstring runFolder = dir.File(L"t$m$p$$$");
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(archive) && !runtest::FileExists(runFolder); }))
        << program.Transcript();
    const std::string packed = lumotest::ReadFileBytes(archive);
    EXPECT_EQ(packed.rfind("archive", 0), 0u) << packed;
    EXPECT_NE(packed.find("packed.lumo"), std::string::npos) << "the scene copy is listed first: " << packed;
    EXPECT_NE(packed.find("KIVFILES.TXT"), std::string::npos) << packed;
    EXPECT_NE(lumotest::ReadFileBytes(log).find("cwd=" + lumotest::Narrow(runFolder)), std::string::npos);
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
    CoUninitialize();
}

} // namespace
