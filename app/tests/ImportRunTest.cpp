// Importing and exporting in the real program, nothing scripted, the file
// typed into the real file dialogs.  The test format library allows
// deferred loading (on by default): the program maps it only when the file
// is chosen.  File Import: the test importer
// library reads a list of node names into the fixture scene, whose Box01
// clashes and is renamed in the real name-conflict dialog; the scene the
// program then holds is read back from its hold file.  File Export: the
// test exporter writes the fixture's node names, read back by a python
// reader.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <fstream>
#include <string>

namespace {

using namespace runids;

constexpr WORD kImportCommand = 40010;
constexpr WORD kExportCommand = 40011;
constexpr int kNewNameEdit = 1005;
const wchar_t kImportHoldFile[] = L"autoback\\hold.lumo";

// Starts a copy on the fixture scene with the test format library and
// nothing scripted; answers its main window.
HWND StartOnFixture(lumotest::TempDir& dir, ProgramCopy& program, std::string* error)
{
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"scene.lumo", error);
    if (scene.empty())
        return nullptr;
    program.AddPlugins(L"plugins", std::wstring(fixture::kReportPlugins) + L" TestImporters.dli");
    program.LeaveQuestionsUnscripted();
    if (!program.Start(L"\"" + scene + L"\""))
        return nullptr;
    HWND window = program.WaitForMainWindow();
    return window && runtest::Settle(window) ? window : nullptr;
}

// Whether the process has the module of that file name mapped.
bool HasModule(DWORD processId, const wchar_t* name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32W module = {};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module))
        found = lstrcmpiW(module.szModule, name) == 0;
    CloseHandle(snapshot);
    return found;
}

// The library is listed only from its class list until a format of it is
// chosen.
const wchar_t kFormatLibrary[] = L"TestImporters.dli";

std::wstring DialogText(HWND dialog, int control)
{
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, control, text, 256);
    return text;
}

TEST(ImportRun, FileImportReadsTheNodesAndRenamesAClashInTheRealDialogs)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring list = dir.File(L"nodes.tnl");
    std::ofstream(lumotest::Narrow(list)) << "Imported\r\nBox01\r\n";
    ProgramCopy program(dir);
    HWND window = StartOnFixture(dir, program, &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(HasModule(program.ProcessId(), L"Lumo.exe")) << "no module list of the program";
    EXPECT_FALSE(HasModule(program.ProcessId(), kFormatLibrary)) << "loaded at start-up";
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kImportCommand, 0), 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Select File to Import", list)) << "no file dialog";

    HWND conflict = runtest::WaitForDialog(program, L"Import Name Conflict");
    ASSERT_NE(conflict, nullptr) << "no name-conflict dialog";
    EXPECT_EQ(DialogText(conflict, kNewNameEdit), L"Box03") << "the fixture has Box01 and Box02";
    runtest::PressButton(conflict, IDOK);
    ASSERT_TRUE(runtest::Settle(window));
    EXPECT_TRUE(HasModule(program.ProcessId(), kFormatLibrary)) << "not loaded for the import";
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kHoldCommand, 0), 0);
    ASSERT_TRUE(runtest::Settle(window));
    program.Wait(1000); // ended unasked: closing would ask about the changed scene

    const std::string report = fixture::SceneReport(program.File(kImportHoldFile), &error);
    EXPECT_TRUE(error.empty()) << error;
    for (const char* line : {"Imported parent=- object=Test Box", "Box03 parent=- object=Test Box",
                             "Box01 parent=- object=Test Box", "Box02 parent=Box01"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

TEST(ImportRun, FileExportWritesTheNodeNamesAnOutsideReaderReads)
{
    lumotest::TempDir dir;
    runtest::HostFolder host("lumo-export");
    std::string error;
    ProgramCopy program(dir);
    HWND window = StartOnFixture(dir, program, &error);
    ASSERT_NE(window, nullptr) << error;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kExportCommand, 0), 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Select File to Export", host.File(L"nodes.tnl")))
        << "no file dialog";
    ASSERT_TRUE(runtest::WaitUntil([&host] { return runtest::FileExists(host.File(L"nodes.tnl")); }));
    ASSERT_TRUE(runtest::Settle(window));
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();

    ASSERT_TRUE(RunLinuxShell(std::string("python3 ") + READ_NODE_LIST + " " + host.Unix("nodes.tnl") + " > " +
                              host.Unix("read.txt") + " 2>&1; echo exit $? >> " + host.Unix("read.txt")));
    EXPECT_EQ(lumotest::ReadFileBytes(host.File(L"read.txt")),
              "nodes 5\nBox01\nBox02\nBent01\nMesh01\nMesh02\nexit 0\n");
}

} // namespace
