// Saving through the saver library: the real lumofsave.dll of the build
// folder writes a small scene; the order of notifications and callbacks
// around it, the failure paths and the load by full path.
#include "SaveTestSupport.h"

#include <orvane/INodeTab.h>
#include <orvane/services/SceneState.h>

namespace {

using savetest::Calls;
using SaveSceneTest = savetest::SaveFixture;
using savetest::IsCompoundFileWithScene;

TEST_F(SaveSceneTest, WritesTheSceneBetweenTheSaveNotifications)
{
    const std::string path = Target(L"scene.lumo");
    EXPECT_NE(0, SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0));
    EXPECT_EQ((Calls{"pre-save callbacks", "notify 13", "notify 14", "post-save callbacks"}), calls);
    EXPECT_TRUE(IsCompoundFileWithScene(path));
    EXPECT_FALSE(SceneFiles::GetLastSaveFailed());
    EXPECT_FALSE(SceneFiles::IsSavingScene());
    EXPECT_FALSE(SceneFiles::IsSaverLibraryLoaded());
    const std::string lines = macroRecorder->TakeLines();
    EXPECT_EQ(0u, lines.find("saveKivFile(\"")) << lines;
    EXPECT_NE(std::string::npos, lines.find("scene.lumo\")")) << lines;
    EXPECT_TRUE(log.entries.empty());
}

// The library stays mapped between saves (a fresh mapping costs more than
// a small save), so the next save's load only counts a reference; the
// callback object of a save is gone with it and the library keeps none.
TEST_F(SaveSceneTest, TheLibraryStaysMappedForTheNextSave)
{
    ASSERT_NE(0, SceneFiles::SaveSceneThroughSaver(Target(L"first.lumo").c_str(), SceneFiles::kWholeSceneSave, 0, 0));
    const HMODULE mapped = GetModuleHandleA("lumofsave.dll");
    ASSERT_NE(nullptr, mapped);
    using SaveToFile = int (*)(const char*, int, int, int);
    const auto saveToFile =
        reinterpret_cast<SaveToFile>(reinterpret_cast<void*>(GetProcAddress(mapped, "SaveToFileDLL")));
    ASSERT_NE(nullptr, saveToFile);
    EXPECT_EQ(0, saveToFile(Target(L"orphan.lumo").c_str(), SceneFiles::kWholeSceneSave, 0, 0))
        << "the library kept the callback object of the last save";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dir.File(L"orphan.lumo").c_str()));

    ASSERT_TRUE(SceneFiles::LoadSaverLibrary());
    EXPECT_EQ(mapped, GetModuleHandleA("lumofsave.dll"));
    SceneFiles::UnloadSaverLibrary();
    EXPECT_NE(0, SceneFiles::SaveSceneThroughSaver(Target(L"second.lumo").c_str(), SceneFiles::kWholeSceneSave, 0, 0));
    EXPECT_TRUE(IsCompoundFileWithScene(Target(L"second.lumo")));
}

TEST_F(SaveSceneTest, BracketsAnOlderFormatSaveWithItsOwnNotifications)
{
    SceneFiles::SaveSceneThroughSaver(Target(L"old.lumo").c_str(), SceneFiles::kWholeSceneSave, 0, 1);
    EXPECT_EQ((Calls{"pre-save callbacks", "notify 13", "notify 16", "notify 17", "notify 14", "post-save callbacks"}),
              calls);
}

// A partial save leaves the scene's modified state and file name alone.
TEST_F(SaveSceneTest, SavingSomeNodesKeepsTheSceneAsItWas)
{
    SceneFiles::ClearCurrentFileName();
    SetSaveRequiredFlag(1);
    INodeTab none;
    const std::string path = Target(L"part.lumo");
    EXPECT_NE(0, SceneFiles::SaveNodesToFile(none, path.c_str()));
    EXPECT_TRUE(IsCompoundFileWithScene(path));
    EXPECT_TRUE(IsSaveRequired());
    EXPECT_STREQ("", SceneFiles::GetSceneFileName());
    EXPECT_FALSE(SceneFiles::IsSaveMarkedOnly());
    EXPECT_EQ(0u, macroRecorder->TakeLines().find("saveNodes($"));
    SetSaveRequiredFlag(0);
}

// A failed write still ends with 14 and the post-save callbacks, and is
// recorded: the script says what the user asked for.
TEST_F(SaveSceneTest, FailedWriteKeepsTheBracketAndSetsTheFailedFlag)
{
    EXPECT_EQ(0, SceneFiles::SaveSceneThroughSaver("C:\\no-such-folder-for-lumo\\scene.lumo",
                                                   SceneFiles::kWholeSceneSave, 0, 0));
    EXPECT_EQ((Calls{"pre-save callbacks", "notify 13", "notify 14", "post-save callbacks"}), calls);
    EXPECT_TRUE(SceneFiles::GetLastSaveFailed());
    EXPECT_FALSE(SceneFiles::IsSavingScene());
    EXPECT_FALSE(SceneFiles::IsSaverLibraryLoaded());
    EXPECT_EQ(1u, log.entries.size());
    EXPECT_NE(std::string::npos, macroRecorder->TakeLines().find("saveKivFile("));
}

// Without a scene the saver writes nothing: the file that was there stays
// as it was, and the failure is reported, never a success.
TEST_F(SaveSceneTest, ASaveWithoutASceneFailsAndKeepsTheFile)
{
    core.withScene = false;
    const std::string path = Target(L"kept.lumo");
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"kept.lumo"), "the user's file"));
    EXPECT_EQ(0, SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0));
    EXPECT_EQ("the user's file", lumotest::ReadFileBytes(dir.File(L"kept.lumo")));
    EXPECT_TRUE(SceneFiles::GetLastSaveFailed());
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("The file could not be written.", log.entries[0].text);
}

// A path without a file name is refused before anything starts, with a
// message: no notification, no file, nothing recorded.
TEST_F(SaveSceneTest, RefusesAPathWithoutAFileName)
{
    const std::string folderOnly = lumotest::Narrow(dir.Path()) + "\\";
    for (const std::string& path : {std::string(), folderOnly}) {
        SCOPED_TRACE("\"" + path + "\"");
        log.entries.clear();
        EXPECT_EQ(0, SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0));
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(SceneFiles::GetLastSaveFailed());
        EXPECT_FALSE(SceneFiles::IsSavingScene());
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("The scene was not saved: no file name was given.", log.entries[0].text);
        EXPECT_TRUE(log.entries[0].showBox);
        EXPECT_EQ("", macroRecorder->TakeLines());
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dir.File(L".lumo").c_str()));
}

// A program run from a network folder names it by a path that starts with
// two backslashes, not a drive: the saver is loaded from there all the
// same.  (Wine has no network shares; the "\\?\" form of the program's
// folder stands for one.)
TEST_F(SaveSceneTest, LoadsTheSaverFromAFolderNamedWithoutADrive)
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    folder = "\\\\?\\" + folder.substr(0, folder.find_last_of('\\'));
    core.programDir = folder;
    const std::string path = Target(L"network.lumo");
    EXPECT_NE(0, SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0));
    EXPECT_EQ(folder + "\\lumofsave.dll", SceneFiles::SaverLibraryPath());
    EXPECT_TRUE(IsCompoundFileWithScene(path));
    EXPECT_TRUE(log.entries.empty());
}

// The library is taken from the program's folder only: with none there, a
// copy in the current folder is never loaded and nothing is broadcast.
TEST_F(SaveSceneTest, NeverLoadsADecoyFromTheCurrentFolder)
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string realLibrary = module;
    realLibrary = realLibrary.substr(0, realLibrary.find_last_of('\\') + 1) + "lumofsave.dll";
    const std::string decoyFolder = lumotest::Narrow(dir.Path());
    ASSERT_TRUE(CopyFileA(realLibrary.c_str(), (decoyFolder + "\\lumofsave.dll").c_str(), FALSE));
    lumotest::TempDir emptyProgramDir;
    core.programDir = lumotest::Narrow(emptyProgramDir.Path());

    char previousDir[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previousDir);
    ASSERT_TRUE(SetCurrentDirectoryA(decoyFolder.c_str()));
    const int result = SceneFiles::SaveSceneThroughSaver(Target(L"decoy.lumo").c_str(), 1, 0, 0);
    // The real library may be mapped still from an earlier save; the decoy
    // never is.
    char loaded[MAX_PATH] = {};
    if (HMODULE mapped = GetModuleHandleA("lumofsave.dll"))
        GetModuleFileNameA(mapped, loaded, MAX_PATH);
    SetCurrentDirectoryA(previousDir);

    EXPECT_EQ(0, result);
    EXPECT_NE(0, _stricmp(loaded, (decoyFolder + "\\lumofsave.dll").c_str())) << loaded;
    EXPECT_EQ(core.programDir + "\\lumofsave.dll", SceneFiles::SaverLibraryPath());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(SceneFiles::GetLastSaveFailed());
    EXPECT_FALSE(SceneFiles::IsSavingScene());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dir.File(L"decoy.lumo").c_str()));
    // The save that could not start is reported, with where the library
    // was looked for.
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("The scene could not be saved: the saver library " + core.programDir +
                  "\\lumofsave.dll could not be loaded.",
              log.entries[0].text);
}

} // namespace
