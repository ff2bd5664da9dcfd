// The saver library against a recording callback object: the order of its
// calls, the stop at the first failure with one report, the target file
// kept whole and no temporary file left behind.
#include <lumofsave/SaveCallbackInterface.h>
#include <lumofsave/testing/RecordingSaveCallback.h>

#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

using lumofsavetest::RecordingSaveCallback;

namespace {

template <typename Fn> Fn Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::vector<std::wstring> FolderListing(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0)
            names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// The bytes of the file's stream "Scene", or "" when it has none.
std::string SceneStreamOf(const std::wstring& path)
{
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)))
        return "";
    std::string bytes;
    IStream* stream = nullptr;
    if (SUCCEEDED(storage->OpenStream(L"Scene", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        char buffer[64] = {};
        ULONG got = 0;
        stream->Read(buffer, sizeof buffer, &got);
        bytes.assign(buffer, got);
        stream->Release();
    }
    storage->Release();
    return bytes;
}

class LumofsaveTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_module = LoadLibraryW((lumotest::BinDir() + L"\\lumofsave.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        m_setInterface = Entry<SetSaveInterfaceProc>(m_module, kSetSaveInterfaceName);
        m_save = Entry<SaveToFileDLLProc>(m_module, kSaveToFileDLLName);
        ASSERT_NE(m_setInterface, nullptr);
        ASSERT_NE(m_save, nullptr);
        m_setInterface(&m_callbacks);
        m_target = m_dir.File(L"House.lumo");
    }
    void TearDown() override
    {
        if (m_setInterface)
            m_setInterface(nullptr);
        if (m_module)
            FreeLibrary(m_module);
    }
    int Save(int a = 1, int previous = 0) { return m_save(lumotest::Narrow(m_target).c_str(), a, 0, previous); }

    HMODULE m_module = nullptr;
    SetSaveInterfaceProc m_setInterface = nullptr;
    SaveToFileDLLProc m_save = nullptr;
    RecordingSaveCallback m_callbacks;
    lumotest::TempDir m_dir;
    std::wstring m_target;
};

TEST_F(LumofsaveTest, AWholeSceneSaveCallsBackInOrderAndWritesTheFile)
{
    m_callbacks.playing = TRUE;
    EXPECT_NE(Save(), 0);
    const std::vector<std::string> kExpected = {
        "IsPlaying",
        "StopPlayback",
        "IsAutoBackupEnabled",
        "SetAutoBackupEnabled 0",
        "CreateSceneSaver",
        "GetScene",
        "WriteSceneStream Scene 8192 0",
        "WriteConfigStream",
        "WriteClassData",
        "WriteLibraryDirectory",
        "WriteClassDirectory",
        "WriteFileProperties",
        "GetSaverFileOption",
        "SetSaveRequired 0",
        "ResetUndoCount",
        "SetAutoBackupEnabled 1",
    };
    EXPECT_EQ(m_callbacks.calls, kExpected);
    EXPECT_EQ(SceneStreamOf(m_target),
              std::string(lumofsavetest::kSceneStreamBytes, sizeof lumofsavetest::kSceneStreamBytes));
    EXPECT_EQ(FolderListing(m_dir.Path()), std::vector<std::wstring>{L"House.lumo"});
}

TEST_F(LumofsaveTest, APartialSaveLeavesTheSaveStateAloneAndThePreviousFormatAsksForVersion2000)
{
    m_callbacks.autoBackup = FALSE;
    EXPECT_NE(Save(0, 1), 0);
    EXPECT_EQ(m_callbacks.CallsStartingWith("WriteSceneStream"),
              std::vector<std::string>{"WriteSceneStream Scene 8192 2000"});
    EXPECT_TRUE(m_callbacks.CallsStartingWith("SetSaveRequired").empty());
    EXPECT_TRUE(m_callbacks.CallsStartingWith("ResetUndoCount").empty());
    EXPECT_TRUE(m_callbacks.CallsStartingWith("StopPlayback").empty());
    EXPECT_EQ(m_callbacks.calls.back(), "SetAutoBackupEnabled 0");
}

// Every way a save can fail: one report, no writer after the failing one,
// the old file as it was, nothing else left in the folder.
TEST_F(LumofsaveTest, AFailedSaveReportsOnceAndKeepsThePreviousFile)
{
    const struct {
        const char* failing; // the operation that fails
        const char* lastCall;
        bool throws; // it throws rather than answering an error
    } kRows[] = {
        {"CreateSceneSaver", "CreateSceneSaver", false},
        {"WriteSceneStream", "WriteSceneStream Scene 8192 0", false},
        {"WriteConfigStream", "WriteConfigStream", false},
        {"WriteClassData", "WriteClassData", false},
        {"WriteLibraryDirectory", "WriteLibraryDirectory", false},
        {"WriteClassDirectory", "WriteClassDirectory", false},
        {"WriteFileProperties", "WriteFileProperties", false},
        {"WriteSceneStream", "WriteSceneStream Scene 8192 0", true},
        {"WriteClassDirectory", "WriteClassDirectory", true},
    };
    const std::string kOldBytes = "the user's previous file";
    for (const auto& row : kRows) {
        SCOPED_TRACE(std::string(row.failing) + (row.throws ? " throws" : ""));
        ASSERT_TRUE(lumotest::WriteFileBytes(m_target, kOldBytes));
        m_callbacks.calls.clear();
        m_callbacks.errorReports = 0;
        m_callbacks.results.clear();
        m_callbacks.saverMade = std::string(row.failing) != "CreateSceneSaver";
        m_callbacks.results[row.failing] = row.throws ? 0 : 2;
        m_callbacks.throwingWriter = row.throws ? row.failing : "";

        EXPECT_EQ(Save(), 0);
        EXPECT_EQ(m_callbacks.errorReports, 1);
        std::vector<std::string>& calls = m_callbacks.calls;
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[calls.size() - 3], row.lastCall);
        EXPECT_EQ(calls[calls.size() - 2], "ReportWriteError");
        EXPECT_EQ(calls.back(), "SetAutoBackupEnabled 1");
        EXPECT_TRUE(m_callbacks.CallsStartingWith("SetSaveRequired").empty());
        EXPECT_EQ(lumotest::ReadFileBytes(m_target), kOldBytes);
        EXPECT_EQ(FolderListing(m_dir.Path()), std::vector<std::wstring>{L"House.lumo"});
    }
}

// A scene larger than the pages the save caches, saved onto a disk that
// fills on the way or is full from the start: the save fails with one
// report, the process goes on, the previous file stays and no temporary
// file is left.
TEST_F(LumofsaveTest, ASaveOntoAFullDiskIsReportedAndKeepsThePreviousFile)
{
    const struct {
        const char* what;
        bool fill;
    } kRows[] = {{"room for half the file", false}, {"no room", true}};
    const std::string kOldBytes = "the user's previous file";
    m_callbacks.largeSceneBytes = 1500 * 1024;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        FullDisk disk(768);
        if (!disk.Mounted()) {
            GTEST_SKIP() << "no tmpfs could be mounted (a full disk needs root)";
        }
        m_target = disk.File(L"House.lumo");
        ASSERT_TRUE(lumotest::WriteFileBytes(m_target, kOldBytes));
        if (row.fill) {
            ASSERT_TRUE(disk.Fill());
        }
        m_callbacks.errorReports = 0;
        EXPECT_EQ(Save(), 0);
        EXPECT_EQ(m_callbacks.errorReports, 1);
        EXPECT_EQ(lumotest::ReadFileBytes(m_target), kOldBytes);
        disk.Free();
        std::vector<std::wstring> left = FolderListing(disk.Path());
        left.erase(std::remove(left.begin(), left.end(), L".mounted"), left.end());
        EXPECT_EQ(left, std::vector<std::wstring>{L"House.lumo"});
    }
}

TEST_F(LumofsaveTest, AFileThatCannotBeMadeOrMovedIsReportedAndLeavesNothing)
{
    // The target is a folder: the finished file cannot take its place.
    ASSERT_TRUE(CreateDirectoryW(m_target.c_str(), nullptr));
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(m_callbacks.errorReports, 1);
    EXPECT_EQ(FolderListing(m_dir.Path()), std::vector<std::wstring>{L"House.lumo"});
    EXPECT_EQ(GetFileAttributesW(m_target.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    RemoveDirectoryW(m_target.c_str());

    // A folder that does not exist: no file is made at all.
    m_callbacks.calls.clear();
    m_target = m_dir.File(L"missing\\House.lumo");
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(m_callbacks.errorReports, 2);
    EXPECT_TRUE(m_callbacks.CallsStartingWith("CreateSceneSaver").empty());
}

TEST_F(LumofsaveTest, TheSaverOptionKeepsTheReplacedFileInTheBackupFolder)
{
    lumotest::TempDir backups;
    m_callbacks.backupDir = lumotest::Narrow(backups.Path());
    ASSERT_TRUE(lumotest::WriteFileBytes(m_target, "version one"));

    m_callbacks.saverOption = 0;
    EXPECT_NE(Save(), 0);
    EXPECT_TRUE(FolderListing(backups.Path()).empty());

    ASSERT_TRUE(lumotest::WriteFileBytes(m_target, "version two"));
    m_callbacks.saverOption = 1;
    EXPECT_NE(Save(), 0);
    EXPECT_EQ(lumotest::ReadFileBytes(backups.File(L"House.lumo.bak")), "version two");
    EXPECT_FALSE(SceneStreamOf(m_target).empty());
}

// The temporary names a save tries first (from the process id) are taken
// by files of the user's, which the save must pass over and leave as they
// were.
TEST_F(LumofsaveTest, ASavePassesOverTemporaryNamesAlreadyTaken)
{
    constexpr unsigned kTaken = 40;
    std::vector<std::wstring> taken;
    for (unsigned i = 0; i < kTaken; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"lsv%X.tmp", (GetCurrentProcessId() + i) % 0xFFFF + 1);
        taken.push_back(name);
        ASSERT_TRUE(lumotest::WriteFileBytes(m_dir.File(name), "taken"));
    }

    EXPECT_NE(Save(), 0);
    EXPECT_FALSE(SceneStreamOf(m_target).empty());
    EXPECT_EQ(FolderListing(m_dir.Path()).size(), taken.size() + 1);
    for (const std::wstring& name : taken)
        EXPECT_EQ(lumotest::ReadFileBytes(m_dir.File(name)), "taken");
}

// Dates the file's last write an hour back.
bool MakeOld(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ull * 10000000ull;
    FILETIME old;
    old.dwLowDateTime = time.LowPart;
    old.dwHighDateTime = time.HighPart;
    const bool set = SetFileTime(file, nullptr, nullptr, &old) != 0;
    CloseHandle(file);
    return set;
}

// What saves that never ended leave in the folder (an empty file, a
// compound file cut off before or after its first page was written) goes
// at the next save there.  Files that only share the pattern stay: one a
// save holds open, one written in the last minute (a save of another
// process about to move it into place), one of other bytes, and names the
// saver never gives.
TEST_F(LumofsaveTest, TheNextSaveRemovesTheTemporaryFilesOfSavesThatNeverEnded)
{
    ASSERT_NE(Save(), 0);
    const std::string compound = lumotest::ReadFileBytes(m_target);
    ASSERT_FALSE(compound.empty());
    const struct {
        const wchar_t* name;
        std::string bytes;
        bool old;
        bool held;
        bool stays;
    } kRows[] = {
        {L"lsv1.tmp", "", true, false, false},
        {L"lsvab.tmp", std::string(512, '\0') + compound.substr(512), true, false, false},
        {L"lsvFFFF.tmp", compound.substr(0, 1000), true, false, false},
        {L"lsv2.tmp", "", true, true, true},
        {L"lsv3.tmp", compound, false, false, true},
        {L"lsv4.tmp", "the user's notes", true, false, true},
        {L"lsv12345.tmp", "", true, false, true},
        {L"lsvx1.tmp", "", true, false, true},
    };
    std::vector<HANDLE> held;
    for (const auto& row : kRows) {
        const std::wstring path = m_dir.File(row.name);
        ASSERT_TRUE(lumotest::WriteFileBytes(path, row.bytes));
        if (row.old) {
            ASSERT_TRUE(MakeOld(path));
        }
        if (row.held) {
            held.push_back(
                CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
        }
    }

    EXPECT_NE(Save(), 0);
    for (HANDLE file : held)
        CloseHandle(file);
    for (const auto& row : kRows) {
        SCOPED_TRACE(lumotest::Narrow(row.name));
        const std::wstring path = m_dir.File(row.name);
        EXPECT_EQ(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES, row.stays);
        if (row.stays) {
            EXPECT_TRUE(lumotest::ReadFileBytes(path) == row.bytes);
        }
    }
}

TEST_F(LumofsaveTest, WithoutACallbackObjectNothingIsWritten)
{
    m_setInterface(nullptr);
    EXPECT_EQ(Save(), 0);
    EXPECT_TRUE(m_callbacks.calls.empty());
    EXPECT_TRUE(FolderListing(m_dir.Path()).empty());
}

} // namespace
