// Material library files in the real program: at start-up the material
// editor fills its sample slots from the library file "Zirod.mat" of the
// library folder, read through the program's library load.  The test
// writes that file with two of the test plug-in's materials; the scene the
// program then holds, read by the outside chunk walker, keeps them.
#include <files/MaterialLibrary.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/ids.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

namespace {

constexpr WORD kLibraryHoldCommand = 40087;
const Class_ID kLibraryMaterialClass(0x7E570003, 0);

std::string BuildFolder()
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Writes a library of the test plug-in's materials, one per name.
bool WriteTestLibrary(const std::string& path, std::initializer_list<const char*> names)
{
    DllDir dir;
    dir.AddBuiltinClasses();
    if (!dir.LoadADll((BuildFolder() + "TestPlugins.dlo").c_str()))
        return false;
    RegisterDllDirWithCore(&dir);
    ClassDesc* cd = dir.ClassDir().FindClass(MATERIAL_CLASS_ID, kLibraryMaterialClass);
    MtlBaseLib library;
    for (const char* name : names) {
        auto* material = cd ? static_cast<MtlBase*>(cd->Create(FALSE)) : nullptr;
        if (material) {
            material->SetName(name);
            library.Add(material);
        }
    }
    const bool written =
        library.Count() == static_cast<int>(names.size()) && SceneFiles::SaveMatLibFile(path.c_str(), &library) == 1;
    library.DeleteAll();
    RegisterDllDirWithCore(nullptr);
    return written;
}

TEST(MaterialLibraryRun, TheEditorsSlotsComeFromTheLibraryFileAtStartUp)
{
    CoInitialize(nullptr);
    lumotest::TempDir dir;
    runtest::HostFolder host("lumo-library");
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(CreateDirectoryW(program.File(L"matlibs").c_str(), nullptr));
    ASSERT_TRUE(WriteTestLibrary(lumotest::Narrow(program.File(L"matlibs\\Zirod.mat")), {"Brick", "Glass"}));
    // The report is written once start-up is complete, the editor's slots
    // filled from the library by then.
    const std::wstring report = dir.File(L"scene-report.txt");
    ASSERT_TRUE(program.Start(L"", L"", L"LUMO_SCENE_REPORT=" + report));
    ASSERT_TRUE(runtest::WaitUntil([&report] { return runtest::FileExists(report); })) << program.Transcript();
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    const std::wstring hold = program.File(L"autoback\\hold.lumo");
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kLibraryHoldCommand, 0), 0);
    ASSERT_TRUE(runtest::WaitUntil([&hold] { return runtest::FileExists(hold); }));
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();
    ASSERT_TRUE(CopyFileW(hold.c_str(), host.File(L"hold.lumo").c_str(), FALSE));

    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --objects " +
                              host.Unix("hold.lumo") + " > " + host.Unix("objects.txt") + " 2>&1; echo exit $? >> " +
                              host.Unix("objects.txt")));
    const std::string objects = "\n" + lumotest::ReadFileBytes(host.File(L"objects.txt"));
    EXPECT_NE(objects.find("exit 0\n"), std::string::npos) << objects;
    EXPECT_NE(objects.find("\n2 Test Material\n"), std::string::npos) << objects;
    CoUninitialize();
}

// File Open Material Library and Save As, asked by a plug-in through the
// application interface: the real dialogs read a library file and write it
// under a new name, which becomes the library's path; the outside walker
// finds both materials in the written file.
TEST(MaterialLibraryRun, TheLibraryDialogsOpenAFileAndSaveItUnderANewName)
{
    CoInitialize(nullptr);
    lumotest::TempDir dir;
    runtest::HostFolder host("lumo-library-save");
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring source = dir.File(L"two.mat");
    ASSERT_TRUE(WriteTestLibrary(lumotest::Narrow(source), {"Brick", "Glass"}));
    const std::wstring report = dir.File(L"library.txt");
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"", L"", L"LUMO_FIXTURE_MATLIB=" + report));
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Open Material Library", source)) << "no open dialog";
    const std::wstring saved = host.File(L"saved.mat");
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Save Material Library", saved)) << "no save dialog";
    ASSERT_TRUE(runtest::WaitUntil([&report] { return runtest::FileExists(report); }));
    EXPECT_EQ(lumotest::ReadFileBytes(report), "matlib " + lumotest::Narrow(saved) + "\n");
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();

    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --library " +
                              host.Unix("saved.mat") + " > " + host.Unix("objects.txt") + " 2>&1; echo exit $? >> " +
                              host.Unix("objects.txt")));
    const std::string objects = "\n" + lumotest::ReadFileBytes(host.File(L"objects.txt"));
    EXPECT_NE(objects.find("exit 0\n"), std::string::npos) << objects;
    EXPECT_NE(objects.find("\n2 Test Material\n"), std::string::npos) << objects;
    CoUninitialize();
}

} // namespace
