// Whole-file reads and replacements: bytes as they are, a target held open
// for a moment, and a failed replacement that leaves the old file and no
// temporary file behind.
#include <gtest/gtest.h>

#include <baskel/FileContents.h>

#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>

#include <string>
#include <thread>

using lumotest::Narrow;

namespace {

// Checks whole-file reading and replacing against real files in temporary folders. The tests write
// a file, call the function, then compare the error code and the bytes left on disk. HasTempFiles
// looks for any *.tmp in the folder, which shows whether a replacement cleaned up after itself, on
// success as well as on failure.
bool HasTempFiles(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

TEST(BaskelFileContents, ReadsEveryByteAndRefusesHugeFiles)
{
    lumotest::TempDir dir;
    // Carriage return, line feed and 0x1A would be changed or end the read in text mode. The
    // literal is split after \x1A because the 'c' would otherwise be read as another hex digit.
    const std::string bytes = std::string("a\r\nb\x1A"
                                          "c\n") +
                              std::string(3000, 'x');
    lumotest::WriteFileBytes(dir.File(L"f.ini"), bytes);
    // Starts with old contents, so the comparison also shows that the read replaces the string and
    // does not append to it.
    std::string read = "stale";
    EXPECT_EQ(ERROR_SUCCESS, ReadFileContents(Narrow(dir.File(L"f.ini")).c_str(), &read, bytes.size()));
    EXPECT_EQ(bytes, read);
    // The limit is inclusive: the exact size passes, one byte less is refused and empties the
    // output.
    EXPECT_EQ(ERROR_FILE_TOO_LARGE, ReadFileContents(Narrow(dir.File(L"f.ini")).c_str(), &read, bytes.size() - 1));
    EXPECT_EQ("", read);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadFileContents(Narrow(dir.File(L"none.ini")).c_str(), &read, 100));
}

// A reader holding the file open without sharing its deletion makes the
// replacement wait for it, not fail and lose the new contents.
TEST(BaskelFileContents, ATargetHeldOpenForAMomentIsReplacedOnceLetGo)
{
    lumotest::TempDir dir;
    const std::wstring path = dir.File(L"held.ini");
    lumotest::WriteFileBytes(path, "old");
    // FILE_SHARE_DELETE is left out on purpose: while this handle is open, Windows refuses to
    // delete or rename over the file.
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    // Lets go after 200 ms, while the main thread is normally already inside ReplaceFileContents.
    std::thread letGo([reader] {
        Sleep(200);
        CloseHandle(reader);
    });
    const FileReplaceResult result = ReplaceFileContents(Narrow(path).c_str(), std::string("new"));
    // Joined before the checks, so the handle is closed by the time the file is read and the
    // folder removed.
    letGo.join();
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), result.error);
    EXPECT_EQ("new", lumotest::ReadFileBytes(path));
    EXPECT_FALSE(HasTempFiles(dir.Path()));
}

TEST(BaskelFileContents, AFailedReplacementLeavesTheOldFile)
{
    lumotest::TempDir dir;
    FullDisk disk;
    // In this table created and error are separate: on the full disk the result still reports
    // created, although the replacement fails.
    struct Case {
        const char* what;
        std::wstring folder;
        bool fill;
        bool created;
        DWORD error;
    } cases[] = {
        {"room enough", dir.Path(), false, true, ERROR_SUCCESS},
        {"a missing folder", dir.File(L"missing"), false, false, ERROR_PATH_NOT_FOUND},
        {"a full disk", disk.Path(), true, true, ERROR_DISK_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The full-disk case comes last: skipping it skips nothing else.
        if (c.fill && !disk.Mounted()) {
            GTEST_SKIP() << "no tmpfs could be mounted (the full-disk case needs root)";
        }
        const std::wstring target = c.folder + L"\\plugin.ini";
        const std::string old = "[Directories]\r\nMine=C:\\mine\r\n";
        // The old contents must be written before the disk is filled, or there would be no room
        // for them.
        lumotest::WriteFileBytes(target, old);
        if (c.fill) {
            ASSERT_TRUE(disk.Fill());
        }
        const std::string bytes(5000, 'n');
        const FileReplaceResult result = ReplaceFileContents(Narrow(target).c_str(), bytes);
        EXPECT_EQ(c.error, result.error) << Win32ErrorText(result.error);
        EXPECT_EQ(c.created, result.created);
        if (c.created) {
            // After a failure the target must still hold the old bytes, not a shortened mix of the
            // two.
            EXPECT_EQ(c.error == ERROR_SUCCESS ? bytes : old, lumotest::ReadFileBytes(target));
        }
        EXPECT_FALSE(HasTempFiles(c.folder));
    }
}

} // namespace
