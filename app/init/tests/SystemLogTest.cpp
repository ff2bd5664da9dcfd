/*
 * Tests the log writer against real files in a temporary folder, with a fixed clock and a scripted
 * message box. The fixture's setup installs the host callbacks and points the log at that folder,
 * and each test then writes entries and compares the resulting bytes with text it builds itself.
 * Line lengths and dates are chosen so that the expected cut after a trim can be worked out by
 * hand. Message boxes are answered from a queue and read back from a transcript, so an answer has
 * to be queued before the entry that opens a box.
 */
#include <app/init/SystemLog.h>

#include <app/init/InitHost.h>

#include <testsupport/LumoTest.h>
#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <modal/ModalQuestion.h>
#include <gtest/gtest.h>

#include <winioctl.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using lumotest::Narrow;

namespace {

// Split at line feeds this gives three lines (blank, title, blank), which is why the first entry
// is looked for at index 3.
const char* const kHeader = "\r\n------------    lumo Log File   -------------\r\n\r\n";

// The time of day is fixed at 09:05:07, all single digits, so the expected stamps also check that
// hours, minutes and seconds are padded with zeros.
SYSTEMTIME Day(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 7;
    return time;
}

// The host takes a plain function without arguments, so the answer has to live outside the
// fixture. SetUp resets it, or a test that set it would change the ones after it.
bool s_batchMode = false;
bool TestBatchMode()
{
    return s_batchMode;
}

class SystemLogTest : public testing::Test {
  protected:
    void SetUp() override
    {
        s_batchMode = false;
        InitHost host;
        host.isBatchMode = TestBatchMode;
        SetInitHost(&host);
        m_log.SetLogPath(Path().c_str());
        // The clock reads m_now when it is called, so the age of an entry depends on the fixture's
        // date and not on the day the tests run.
        m_log.SetClock([this] { return m_now; });
    }
    void TearDown() override { SetInitHost(nullptr); }

    std::string Path() const { return Narrow(m_temp.File(L"lumo.log")); }
    std::string Contents() const { return lumotest::ReadFileBytes(m_temp.File(L"lumo.log")); }
    // The file is read as bytes, so getline removes just the line feed and a line written with CR
    // LF keeps its "\r". The expected texts therefore end in "\r".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(Contents());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Writes `count` dated lines of exactly `length` bytes each (with CR LF).
    std::string DatedLines(int count, size_t length, const char* date = "2026/12/01")
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::string line = std::string(date) + " 10:00:00 INF: line " + std::to_string(i) + " ";
            // Two bytes are left for CR LF: for length 100 the text is padded or cut to 98. A
            // length below 2 would wrap around.
            line.resize(length - 2, 'x');
            text += line + "\r\n";
        }
        return text;
    }

    // Declared before the log, so it is destroyed after it: the folder outlives the object that
    // writes into it.
    lumotest::TempDir m_temp;
    SystemLog m_log;
    SYSTEMTIME m_now = Day(2026, 12, 14);
};

TEST_F(SystemLogTest, WritesTheHeaderThenStampedTaggedEntries)
{
    // With all bits set no type is masked out, not even the bare 16 in the table, which is
    // expected to be tagged ERR.
    m_log.SetLogTypes(0xFFFFFFFF);
    struct Case {
        DWORD type;
        const char* tag;
    } cases[] = {{SYSLOG_ERROR, "ERR"}, {SYSLOG_WARN, "WRN"}, {SYSLOG_INFO, "INF"}, {SYSLOG_DEBUG, "DBG"}, {16, "ERR"}};
    for (const Case& c : cases)
        m_log.LogEntry(c.type, FALSE, nullptr, "entry %d", static_cast<int>(c.type));
    // User text goes in as an argument: a "%" in it is written unchanged.
    m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, "%s", "100% done %d\n");

    std::string contents = Contents();
    ASSERT_EQ(contents.substr(0, strlen(kHeader)), kHeader);
    std::vector<std::string> lines = Lines();
    // Three header lines, five entries from the table and the one with the user text. It is an
    // assertion because the indexes below, up to 8, rely on it.
    ASSERT_EQ(lines.size(), 3u + 6u);
    const std::regex stamp(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} (ERR|WRN|INF|DBG): .*\r$)");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::regex_match(lines[3 + i], stamp)) << lines[3 + i];
        EXPECT_EQ(lines[3 + i], "2026/12/14 09:05:07 " + std::string(cases[i].tag) + ": entry " +
                                    std::to_string(cases[i].type) + "\r");
    }
    // A text ending in a line break gets no second one.
    EXPECT_EQ(lines[8], "2026/12/14 09:05:07 INF: 100% done %d\r");
}

TEST_F(SystemLogTest, MaskedTypesWriteNothingAndCreateNoFile)
{
    // 7 sets the three lowest bits. The debug type lies outside them and the information type used
    // further down lies inside.
    m_log.SetLogTypes(7);
    m_log.LogEntry(SYSLOG_DEBUG, FALSE, "title", "debug");
    EXPECT_EQ(GetFileAttributesA(Path().c_str()), INVALID_FILE_ATTRIBUTES);
    // The entry is still kept as the last one.
    EXPECT_STREQ(m_log.EntryText(), "debug");
    EXPECT_STREQ(m_log.EntryTitle(), "title");

    // A null text is expected to be replaced by resource string 50124, both in the kept entry and
    // in the file.
    m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, nullptr);
    EXPECT_STREQ(m_log.EntryText(), getResMgr()->getString(50124));
    EXPECT_EQ(Lines().back(), "2026/12/14 09:05:07 INF: " + std::string(getResMgr()->getString(50124)) + "\r");
}

TEST_F(SystemLogTest, ShowsABoxWithTheTypesIconUnlessQuietOrBatch)
{
    struct Case {
        DWORD type;
        UINT icon;
    } cases[] = {{SYSLOG_ERROR, MB_ICONERROR},
                 {SYSLOG_WARN, MB_ICONEXCLAMATION},
                 {SYSLOG_INFO, MB_ICONINFORMATION},
                 {SYSLOG_DEBUG, MB_ICONINFORMATION},
                 {3, MB_ICONINFORMATION}};
    for (const Case& c : cases) {
        // The answer must be waiting before the entry is logged, since the box opens inside
        // LogEntry.
        Modal::QueueAnswer(IDOK);
        m_log.LogEntry(c.type, TRUE, "Caption", "%s", "text");
        std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // Exactly one question per round also shows that taking the transcript empties it;
        // otherwise the second round would find two.
        ASSERT_EQ(asked.size(), 1u);
        // The style also carries the button bits, so it is reduced to the icon before comparing.
        EXPECT_EQ(asked[0].style & MB_ICONMASK, c.icon) << c.type;
        EXPECT_EQ(Narrow(asked[0].caption), "Caption");
        EXPECT_EQ(Narrow(asked[0].text), "text");
    }

    const size_t before = Lines().size();
    m_log.SetQuietMode(true);
    m_log.LogEntry(SYSLOG_ERROR, TRUE, "Caption", "quiet");
    // Quiet mode is switched off before batch mode goes on, so each is shown to hold back the box
    // by itself. Both entries still reach the file, hence the two extra lines.
    m_log.SetQuietMode(false);
    s_batchMode = true;
    m_log.LogEntry(SYSLOG_ERROR, TRUE, "Caption", "batch");
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    EXPECT_EQ(Lines().size(), before + 2);
}

TEST_F(SystemLogTest, TrimsBySizeOnlyBeyondTheMarginAndKeepsABackup)
{
    const size_t kLine = 100;
    // 262400 is 262144 + 256 and is the smallest size expected to be trimmed; one byte less must
    // leave the log alone.
    for (long size : {262400L, 262399L}) {
        SCOPED_TRACE(size);
        DeleteFileA(Path().c_str());
        std::string old = DatedLines(2624, kLine);
        // Changes nothing for 262400, which is 2624 lines of 100 bytes. For 262399 it drops the
        // final line feed.
        old.resize(size, '\n');
        lumotest::WriteFileBytes(m_temp.File(L"lumo.log"), old);
        // A backup is already there, so the test also covers its replacement by the whole old log.
        lumotest::WriteFileBytes(m_temp.File(L"lumo.bak"), "an older backup");
        m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, "new");
        std::string now = Contents();
        if (size == 262399L) {
            EXPECT_EQ(now.substr(0, old.size()), old);
            continue;
        }
        // Excess 256: lines are skipped until more than 256 bytes are gone.
        EXPECT_EQ(lumotest::ReadFileBytes(m_temp.File(L"lumo.bak")), old);
        EXPECT_EQ(now.substr(0, strlen(kHeader)), kHeader);
        // Two lines are 200 bytes, not yet more than 256; three are 300. So three lines go and
        // 262100 bytes stay behind the new header.
        EXPECT_EQ(now.substr(strlen(kHeader), old.size() - 3 * kLine), old.substr(3 * kLine));
        EXPECT_EQ(now.size(), strlen(kHeader) + old.size() - 3 * kLine + strlen("2026/12/14 09:05:07 INF: new\r\n"));
    }
}

// A sparse file: only its last lines take room on disk.
TEST_F(SystemLogTest, ALogOfSeveralGigabytesIsTrimmedToItsTail)
{
    // 3221225472 bytes is more than a signed 32-bit number can hold, so a size kept in a long
    // would turn negative.
    const LONGLONG kSize = 3LL * 1024 * 1024 * 1024;
    // 300000 bytes, more than the 262144 that may stay, so the cut falls inside the tail: 300000 -
    // 262144 = 37856, which lies in the line starting at 37800. The first line kept starts at
    // 37900.
    const std::string tail = DatedLines(3000, 100);
    HANDLE file = CreateFileW(m_temp.File(L"lumo.log").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER start{};
    start.QuadPart = kSize - static_cast<LONGLONG>(tail.size());
    DWORD written = 0;
    const bool made = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
                      WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
    // Closed before the result is asserted: the file was opened without sharing, so the log could
    // not open it while this handle lives.
    CloseHandle(file);
    ASSERT_TRUE(made);

    m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, "new");
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(m_temp.File(L"lumo.log").c_str(), GetFileExInfoStandard, &data));
    // The size is asserted before Contents() is called, so a log left untrimmed fails here instead
    // of being read into memory whole.
    ASSERT_EQ(data.nFileSizeHigh, 0u);
    ASSERT_LT(data.nFileSizeLow, 1024u * 1024u);
    // The excess falls in line 378 of the tail: it goes with all before it.
    EXPECT_EQ(Contents(), kHeader + tail.substr(379 * 100) + "2026/12/14 09:05:07 INF: new\r\n");
    ASSERT_TRUE(GetFileAttributesExW(m_temp.File(L"lumo.bak").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, kSize);
}

TEST_F(SystemLogTest, AFailedMoveToTheBackupSkipsTheTrimming)
{
    std::string old = DatedLines(3000, 100);
    lumotest::WriteFileBytes(m_temp.File(L"lumo.log"), old);
    // A folder in the backup's place can be neither deleted nor replaced.
    ASSERT_TRUE(CreateDirectoryW(m_temp.File(L"lumo.bak").c_str(), nullptr));
    m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, "new");
    // 300000 bytes is well over the limit, yet all of it must survive and the new entry still be
    // added: without a backup nothing may be cut.
    EXPECT_EQ(Contents().substr(0, old.size()), old);
    EXPECT_GT(Contents().size(), old.size());
}

TEST_F(SystemLogTest, TrimsByDaysWhenTheOldestEntryIsTooOld)
{
    m_log.SetLongevity(kLogTrimByDays);
    // 30 days before 2026/12/14 is 2026/11/14.
    const std::string old30 = DatedLines(1, 60, "2026/11/14");
    const std::string old29 = DatedLines(1, 60, "2026/11/15");
    const std::string old31 = DatedLines(1, 60, "2026/11/13");

    // The oldest entry is exactly 30 days old, which is not yet too old, so the log is expected to
    // stay whole. No day count was set, so this rests on the default.
    std::string whole = std::string(kHeader) + old30 + "an undated line\r\n" + old29;
    lumotest::WriteFileBytes(m_temp.File(L"lumo.log"), whole);
    m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, "new");
    EXPECT_EQ(Contents().substr(0, whole.size()), whole);

    // One entry of 31 days starts the trimming, and then the 30-day entry goes too: the first line
    // kept is the one of 29 days. The undated line has no age of its own and goes with the entries
    // before it.
    std::string trimmed = std::string(kHeader) + old31 + old30 + "an undated line\r\n" + old29;
    lumotest::WriteFileBytes(m_temp.File(L"lumo.log"), trimmed);
    m_log.LogEntry(SYSLOG_INFO, FALSE, nullptr, "new");
    EXPECT_EQ(Contents(), std::string(kHeader) + old29 + "2026/12/14 09:05:07 INF: new\r\n");
    EXPECT_EQ(lumotest::ReadFileBytes(m_temp.File(L"lumo.bak")), trimmed);
}

TEST_F(SystemLogTest, SettingsGoThroughTheIniOnlyWhenSavedAndLoaded)
{
    ConfigManager config(Narrow(m_temp.File(L"settings.ini")).c_str());
    m_log.SetConfig(&config);
    m_log.SetLogTypes(3);
    m_log.SetLongevity(kLogTrimByDays);
    m_log.SetLogDays(12);
    m_log.SetLogSize(99);
    // The setters alone must not touch the disk; the file may appear only with the save below.
    EXPECT_EQ(GetFileAttributesW(m_temp.File(L"settings.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    m_log.SaveLogSettings();

    // A second log object has none of the values set above, so what it answers after loading must
    // have come through the configuration.
    SystemLog fresh;
    fresh.SetConfig(&config);
    fresh.LoadLogSettings();
    EXPECT_EQ(fresh.GetLogTypes(), 3u);
    EXPECT_EQ(fresh.GetLongevity(), kLogTrimByDays);
    EXPECT_EQ(fresh.GetLogDays(), 12u);
    EXPECT_EQ(fresh.GetLogSize(), 99u);
    // Reads the mask without the log's help, to show that it is stored under the section and key
    // named by strings 50144 and 50145.
    config.setSection(getResMgr()->getString(50144));
    int mask = 0;
    EXPECT_TRUE(config.getInt(getResMgr()->getString(50145), &mask));
    EXPECT_EQ(mask, 3);
}

} // namespace
