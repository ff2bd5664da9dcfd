// The configuration manager on per-test ini files: write-through, presence
// semantics, value forms, limits and bad values.
#include <gtest/gtest.h>

#include <pravel/ConfigManager.h>

#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>

#include <string>

namespace {

// The members are built in declaration order: the path needs the directory, and the manager needs
// the path. Reordering them would use a member before it exists. GoogleTest builds a new fixture
// for every test, so no values carry over.
class PravelConfig : public testing::Test {
  protected:
    PravelConfig() : m_path(lumotest::Narrow(m_dir.File(L"test.ini"))), m_cfg(m_path.c_str()) {}

    // Reads the file itself rather than asking the manager, so a value that is merely held in
    // memory does not pass for a written one.
    std::string FileText() const { return lumotest::ReadFileBytes(m_dir.File(L"test.ini")); }

    lumotest::TempDir m_dir;
    std::string m_path;
    ConfigManager m_cfg;
};

TEST_F(PravelConfig, SettersWriteThroughAtOnce)
{
    m_cfg.setSection("Performance");
    ASSERT_TRUE(m_cfg.putInt("UndoLevels", 20));
    EXPECT_NE(std::string::npos, FileText().find("[Performance]"));
    EXPECT_NE(std::string::npos, FileText().find("UndoLevels=20"));
    const int size[2] = {800, 600};
    m_cfg.putIntArray("WindowSize", size, 2);
    EXPECT_NE(std::string::npos, FileText().find("WindowSize=800,600"));
    m_cfg.putString("Dir1", "C:\\scenes");
    EXPECT_NE(std::string::npos, FileText().find("Dir1=C:\\scenes"));
    // An outside reader sees the value right away.
    char outside[64] = "";
    // The Win32 reader parses the file on its own, which checks the text form as well as the
    // timing of the write.
    GetPrivateProfileStringA("Performance", "UndoLevels", "", outside, sizeof outside, m_path.c_str());
    EXPECT_STREQ("20", outside);
    EXPECT_STREQ(m_path.c_str(), m_cfg.getIniFile());
}

TEST_F(PravelConfig, ReadersTakeValuesOnlyWhenTheKeyExists)
{
    m_cfg.setSection("WindowState");
    int value = 1016;
    EXPECT_FALSE(m_cfg.getInt("SmallBlockHeapThreshold", &value));
    EXPECT_EQ(1016, value);
    // Choosing a section does not create it; it comes into being with the first value put into it.
    EXPECT_FALSE(m_cfg.sectionExists("WindowState"));
    // A stored 0 must be told apart from a missing key, so the reader has to answer TRUE and
    // replace 1016.
    m_cfg.putInt("SmallBlockHeapThreshold", 0);
    EXPECT_TRUE(m_cfg.sectionExists("WindowState", 1));
    EXPECT_TRUE(m_cfg.sectionExists("windowstate"));
    EXPECT_TRUE(m_cfg.keyExists("SmallBlockHeapThreshold"));
    EXPECT_TRUE(m_cfg.getInt("SmallBlockHeapThreshold", &value, 2));
    EXPECT_EQ(0, value);

    char text[16] = "default";
    // The defaults are values that a reader clearing its output on failure would visibly destroy.
    float f = 2.5f;
    BOOL b = TRUE;
    int arr[2] = {7, 7};
    int count = 2;
    EXPECT_FALSE(m_cfg.getString("Missing", text, sizeof text));
    EXPECT_FALSE(m_cfg.getFloat("Missing", &f));
    EXPECT_FALSE(m_cfg.getBool("Missing", &b));
    EXPECT_FALSE(m_cfg.getIntArray("Missing", arr, &count));
    EXPECT_STREQ("default", text);
    EXPECT_EQ(2.5f, f);
    EXPECT_TRUE(b);
    EXPECT_EQ(7, arr[0]);
    EXPECT_EQ(2, count);

    // An empty stored string still counts as present.
    m_cfg.putString("Empty", "");
    // The buffer still holds "default" here, so the check below also proves that the empty value
    // was copied.
    EXPECT_TRUE(m_cfg.getString("Empty", text, sizeof text));
    EXPECT_STREQ("", text);
}

TEST_F(PravelConfig, BadValuesLeaveTheDefault)
{
    m_cfg.setSection("S");
    // The first value starts with digits but has a tail, the second exceeds the int maximum of
    // 2147483647, the third has one bad element and the fourth a second point. None may be taken
    // in part.
    m_cfg.putString("Int", "12abc");
    m_cfg.putString("Big", "99999999999999");
    m_cfg.putString("List", "1,x,3");
    m_cfg.putString("Float", "1.5.2");
    int value = 5;
    EXPECT_FALSE(m_cfg.getInt("Int", &value));
    EXPECT_FALSE(m_cfg.getInt("Big", &value));
    EXPECT_EQ(5, value);
    int arr[3] = {0, 0, 0};
    int count = 3;
    EXPECT_FALSE(m_cfg.getIntArray("List", arr, &count));
    EXPECT_EQ(3, count);
    // The list's first element, 1, is valid by itself, yet it must not be stored when a later one
    // fails.
    EXPECT_EQ(0, arr[0]);
    float f = 4.0f;
    EXPECT_FALSE(m_cfg.getFloat("Float", &f));
    EXPECT_EQ(4.0f, f);
    // A null key or a null destination is answered with FALSE, not treated as a precondition.
    EXPECT_FALSE(m_cfg.getInt(nullptr, &value));
    EXPECT_FALSE(m_cfg.getInt("Int", nullptr));
    // The blanks are written raw and dropped by the reader, so the number parses as 42.
    m_cfg.putString("Spaced", " 42 ");
    EXPECT_TRUE(m_cfg.getInt("Spaced", &value));
    EXPECT_EQ(42, value);
}

TEST_F(PravelConfig, ArrayCountsReportWhatTheFileHolds)
{
    m_cfg.setSection("S");
    const int three[3] = {1, -2, 3};
    m_cfg.putIntArray("Pos", three, 3);
    int two[2] = {0, 0};
    // The capacity of 2 goes in and the file's count of 3 comes out. A caller must therefore not
    // use the returned count as the number of stored elements without limiting it to the capacity.
    int count = 2;
    EXPECT_TRUE(m_cfg.getIntArray("Pos", two, &count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(1, two[0]);
    EXPECT_EQ(-2, two[1]);
    int four[4] = {0, 0, 0, 0};
    // With max given, the incoming count plays no part: 0 goes in, yet three values are stored.
    count = 0;
    EXPECT_TRUE(m_cfg.getIntArray("Pos", four, &count, 4));
    EXPECT_EQ(3, count);
    EXPECT_EQ(3, four[2]);

    // These fractions are exact in binary, and 1.0f is written as "1" without a point.
    const float rgb[3] = {0.5f, 0.25f, 1.0f};
    m_cfg.putFloatArray("Color", rgb, 3);
    float back[3] = {};
    count = 3;
    EXPECT_TRUE(m_cfg.getFloatArray("Color", back, &count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(0.25f, back[1]);
    EXPECT_NE(std::string::npos, FileText().find("Color=0.5,0.25,1"));
}

TEST_F(PravelConfig, StringsAreCutToTheBuffer)
{
    m_cfg.setSection("S");
    const std::string longText(600, 'a');
    m_cfg.putString("Long", longText.c_str());
    // Size 1 has room for the terminator alone and still succeeds with an empty text; 1024 exceeds
    // the 600 characters, so nothing is cut.
    const int sizes[] = {1, 32, 63, 512, 1024};
    for (int size : sizes) {
        // The filler makes a missing terminator show: the text would then run on to the string's
        // own end and be one character too long.
        std::string buf(static_cast<size_t>(size), 'z');
        ASSERT_TRUE(m_cfg.getString("Long", &buf[0], size)) << size;
        // For size 512 this gives 511; for 1024 it gives 600.
        const size_t want = static_cast<size_t>(size - 1) < longText.size() ? size - 1 : longText.size();
        EXPECT_EQ(want, std::string(buf.c_str()).size()) << size;
    }
}

TEST_F(PravelConfig, FloatsRoundTripInShortestForm)
{
    m_cfg.setSection("Units");
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0017453292f, "0.0017453292"}, {1.0f, "1"}, {-0.1f, "-0.1"}, {1e-10f, "1e-10"}, {123456.5f, "123456.5"}};
    for (const auto& c : cases) {
        m_cfg.putFloat("Scale", c.value);
        float back = 0.0f;
        ASSERT_TRUE(m_cfg.getFloat("Scale", &back));
        // Compared exactly, not within a tolerance. -0.1f is not exactly one tenth, but "-0.1"
        // must still read back to the very same float.
        EXPECT_EQ(c.value, back) << c.text;
        EXPECT_EQ(c.text, FormatIniFloat(c.value));
    }
    // The decimal point is always '.', and '.'-texts read back whatever the
    // thread locale.
    float parsed = 0.0f;
    EXPECT_TRUE(ParseIniFloat("2.75", &parsed));
    EXPECT_EQ(2.75f, parsed);
    // A comma separates array elements, so it can't also serve as a decimal point.
    EXPECT_FALSE(ParseIniFloat("2,75", &parsed));
}

TEST_F(PravelConfig, KeysCanBeRemoved)
{
    m_cfg.setSection("Filelist");
    m_cfg.putString("File1", "a.lum");
    m_cfg.putString("File2", "b.lum");
    EXPECT_TRUE(m_cfg.deleteKey("File2"));
    // Checked through the manager here and in the file's bytes below, since the two could differ
    // if the removal were not written.
    EXPECT_FALSE(m_cfg.keyExists("File2"));
    EXPECT_TRUE(m_cfg.keyExists("File1"));
    EXPECT_EQ(std::string::npos, FileText().find("File2"));
}

TEST_F(PravelConfig, FileSwitchKeepsTheDefaultFileApart)
{
    // The heap threshold is read from the default file before /i applies:
    // switching the file must not change what the default file name is.
    const std::string defaultFile = ConfigManager::getDefaultIniFile();
    // This manager switches names but is never given a value, so the test writes nothing to the
    // program folder's file through it.
    ConfigManager cfg;
    EXPECT_EQ(defaultFile, cfg.getIniFile());
    EXPECT_NE(std::string::npos, defaultFile.rfind("\\lumo.ini"));
    cfg.setIniFile("other.ini");
    // Cutting at the last backslash gives the folder against which a relative name must resolve.
    // The full path further down must be taken unchanged.
    const std::string folder = defaultFile.substr(0, defaultFile.rfind('\\'));
    EXPECT_EQ(folder + "\\other.ini", cfg.getIniFile());
    cfg.setIniFile(m_path.c_str());
    EXPECT_EQ(m_path, cfg.getIniFile());
    EXPECT_EQ(defaultFile, ConfigManager::getDefaultIniFile());
    cfg.setIniFile(nullptr);
    EXPECT_EQ(defaultFile, cfg.getIniFile());

    // Two managers on two files keep their own values.
    m_cfg.setSection("S");
    m_cfg.putInt("K", 1);
    // The narrowed path is a temporary that ends with this statement; the manager keeps the name
    // in its own string.
    ConfigManager second(lumotest::Narrow(m_dir.File(L"second.ini")).c_str());
    second.setSection("S");
    int v = 0;
    // Same section and key as in the first manager, so a value found here would mean that the
    // files' contents were mixed.
    EXPECT_FALSE(second.getInt("K", &v));
    EXPECT_EQ(getCfgMgr(), getCfgMgr());
}

} // namespace

namespace {

// What the user had: comments, a blank line, an unknown line, a comment
// longer than any line buffer naming a key, a Ctrl-Z byte, other sections
// and no line end at the close.
std::string UserFile()
{
    // The literal is split after \x1A because 'b' is a hex digit and would otherwise be read as
    // part of the escape. The line "not an entry" ends in a bare "\n", so the cases can tell
    // whether mixed line ends survive.
    return "; my settings\r\n[Directories]\r\nScenes = \"C:\\my scenes\" \r\n;" + std::string(2000, 'c') +
           "Fonts=C:\\commented\r\nnot an entry\n\r\n[Other]\r\nKey=a\x1A" + "b\r\n[Last]\r\nKept=1";
}

} // namespace

TEST_F(PravelConfig, EditsLeaveEveryOtherLineAsItWas)
{
    lumotest::WriteFileBytes(m_dir.File(L"test.ini"), UserFile());
    // The lower-case name must find [Directories].
    m_cfg.setSection("directories");
    char text[64] = "";
    // The value is followed by a blank after its closing quote, so the blanks have to go before
    // the quotes can be recognized as a pair.
    ASSERT_TRUE(m_cfg.getString("scenes", text, sizeof text));
    EXPECT_STREQ("C:\\my scenes", text);
    // The comment's tail is no entry, whatever its length.
    EXPECT_FALSE(m_cfg.keyExists("Fonts"));
    m_cfg.setSection("Other");
    ASSERT_TRUE(m_cfg.getString("Key", text, sizeof text));
    EXPECT_STREQ("a\x1A"
                 "b",
                 text);

    // Each case holds the whole expected file, so a change to any other byte fails too. The new
    // Fonts line ends in "\r\n" although the line above it has a bare "\n", and the blank line
    // before [Other] stays below it. The changed key appears as KEY, the spelling passed in, not
    // the file's Key.
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value; // null: delete
        std::string file;
    } cases[] = {
        {"a new key goes after the section's last line", "Directories", "Fonts", "C:\\f",
         "; my settings\r\n[Directories]\r\nScenes = \"C:\\my scenes\" \r\n;" + std::string(2000, 'c') +
             "Fonts=C:\\commented\r\nnot an entry\nFonts=C:\\f\r\n\r\n[Other]\r\nKey=a\x1A" + "b\r\n[Last]\r\nKept=1"},
        {"a changed key keeps its place and line end", "Other", "KEY", "z",
         "; my settings\r\n[Directories]\r\nScenes = \"C:\\my scenes\" \r\n;" + std::string(2000, 'c') +
             "Fonts=C:\\commented\r\nnot an entry\n\r\n[Other]\r\nKEY=z\r\n[Last]\r\nKept=1"},
        {"a key in the last section ends the open line", "Last", "New", "2",
         "; my settings\r\n[Directories]\r\nScenes = \"C:\\my scenes\" \r\n;" + std::string(2000, 'c') +
             "Fonts=C:\\commented\r\nnot an entry\n\r\n[Other]\r\nKey=a\x1A" + "b\r\n[Last]\r\nKept=1\r\nNew=2\r\n"},
        {"a new section goes at the end", "New", "K", "v", UserFile() + "\r\n[New]\r\nK=v\r\n"},
        {"a deleted key takes only its line", "Directories", "Scenes", nullptr,
         "; my settings\r\n[Directories]\r\n;" + std::string(2000, 'c') +
             "Fonts=C:\\commented\r\nnot an entry\n\r\n[Other]\r\nKey=a\x1A" + "b\r\n[Last]\r\nKept=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the file so that the cases don't depend on each other. The manager is kept, so
        // it must also notice that the file changed under it.
        lumotest::WriteFileBytes(m_dir.File(L"test.ini"), UserFile());
        m_cfg.setSection(c.section);
        ASSERT_TRUE(c.value ? m_cfg.putString(c.key, c.value) : m_cfg.deleteKey(c.key));
        EXPECT_EQ(c.file, FileText());
    }
}

TEST_F(PravelConfig, BatchesWriteTheFileOnceAndManagersShareIt)
{
    m_cfg.setSection("S");
    m_cfg.putInt("Before", 1);
    ConfigManager other(m_path.c_str());
    other.setSection("S");
    const std::string before = FileText();
    // The counter covers the whole process, so the test compares against a starting value instead
    // of a fixed number.
    const long writes = IniFileWriteCount();
    {
        ConfigBatch batch(m_cfg);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(m_cfg.putInt(("K" + std::to_string(i)).c_str(), i));
        // A batch of the second manager on the same file nests inside the first, because batches
        // count per file.
        ConfigBatch inner(other);
        EXPECT_TRUE(other.deleteKey("Before"));
        // Succeeds without writing, as the outer batch is still open; the checks below confirm
        // that the bytes and the counter have not moved.
        EXPECT_TRUE(inner.end());
        int value = 0;
        // The value was put through m_cfg and is read through the other manager while it exists in
        // memory alone.
        EXPECT_TRUE(other.getInt("K19", &value));
        EXPECT_EQ(19, value);
        EXPECT_EQ(before, FileText());
        EXPECT_EQ(writes, IniFileWriteCount());
        // The outermost end writes the changes of both managers. It also marks the guard as ended,
        // so its destructor does not end the batch a second time.
        EXPECT_TRUE(batch.end());
    }
    // Twenty puts and one removal add up to a single write.
    EXPECT_EQ(writes + 1, IniFileWriteCount());
    EXPECT_NE(std::string::npos, FileText().find("K19=19"));
    EXPECT_EQ(std::string::npos, FileText().find("Before"));

    // A change made outside the program is read again.
    lumotest::WriteFileBytes(m_dir.File(L"test.ini"), "[S]\r\nOutside=7\r\n");
    int value = 0;
    EXPECT_TRUE(other.getInt("Outside", &value));
    EXPECT_EQ(7, value);
    // K19 was known to both managers before the file was replaced, so this fails if m_cfg answers
    // from what it read earlier.
    EXPECT_FALSE(m_cfg.keyExists("K19"));
}

TEST_F(PravelConfig, AFailedWriteLeavesTheFileAsItWas)
{
    FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs could be mounted (the full-disk case needs root)";
    const std::wstring path = disk.File(L"lumo.ini");
    const std::string user = FullDisk::FillingPages(UserFile() + "\r\n", "[Mine]\r\nLast=section\r\n");
    ASSERT_TRUE(lumotest::WriteFileBytes(path, user));
    ConfigManager cfg(lumotest::Narrow(path).c_str());
    cfg.setSection("Directories");
    // The disk is filled after the ini file and the manager are in place, so the failure falls on
    // the write under test.
    ASSERT_TRUE(disk.Fill());

    EXPECT_FALSE(cfg.putString("Fonts", "C:\\fonts"));
    EXPECT_EQ(ERROR_DISK_FULL, cfg.getLastWriteError());
    // A value whose write failed must not linger in memory, or readers would see something the
    // file lacks.
    EXPECT_FALSE(cfg.keyExists("Fonts"));
    cfg.beginBatch();
    // Inside a batch the put succeeds even on a full disk, since nothing is written yet. The
    // failure appears at endBatch, so callers that batch must check that result.
    EXPECT_TRUE(cfg.putString("Fonts", "C:\\fonts"));
    EXPECT_FALSE(cfg.endBatch());
    EXPECT_FALSE(cfg.keyExists("Fonts"));
    EXPECT_EQ(user, lumotest::ReadFileBytes(path));
    WIN32_FIND_DATAW found;
    // FindFirstFileW gives this value when nothing matches, which shows that the failed writes
    // left no temporary file behind.
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileW(disk.File(L"*.tmp").c_str(), &found));

    disk.Free();
    // The same manager must recover once there is room, and the good write resets the stored
    // error.
    EXPECT_TRUE(cfg.putString("Fonts", "C:\\fonts"));
    EXPECT_EQ(ERROR_SUCCESS, cfg.getLastWriteError());
    // The section at the very end of the file shows that the write after the failures did not cut
    // it short.
    EXPECT_NE(std::string::npos, lumotest::ReadFileBytes(path).find("Last=section"));
}

TEST_F(PravelConfig, AFileThatCannotBeReadIsNeverWrittenOver)
{
    m_cfg.setSection("S");
    ASSERT_TRUE(m_cfg.putInt("Mine", 1));
    // The outside line makes the manager's earlier contents out of date. Writing from those would
    // lose Outside=2, so the manager has to read the file again first.
    const std::string user = FileText() + "Outside=2\r\n";
    lumotest::WriteFileBytes(m_dir.File(L"test.ini"), user);
    // Another program holds the changed file without sharing it.
    HANDLE held = CreateFileW(m_dir.File(L"test.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(m_cfg.putInt("Mine", 3));
    EXPECT_EQ(ERROR_SHARING_VIOLATION, m_cfg.getLastWriteError());
    // The handle must be closed before the next line, because the test's own read would be refused
    // as well.
    CloseHandle(held);
    EXPECT_EQ(user, FileText());
    // With the file readable again the same put succeeds, and the outside line must survive it.
    EXPECT_TRUE(m_cfg.putInt("Mine", 3));
    EXPECT_NE(std::string::npos, FileText().find("Outside=2"));
}
