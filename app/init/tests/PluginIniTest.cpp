/*
 * Checks how the list of plug-in directories and help entries is parsed, included, written back
 * and created, and in which order the libraries it leads to are loaded. The tests write ini files
 * into a temporary folder, let PluginIni read them, and compare its entries as ordered name and
 * value pairs. Loading runs mostly against in-memory folders whose callbacks count listings and
 * compare each load with the newest log entry; one test uses DllDir and real libraries instead.
 * The log has to be handed over with SetLog before the calls whose entries are checked.
 */
#include <app/init/PluginIni.h>

#include <testsupport/LumoTest.h>
#include <lexari/ResourceManager.h>
#include <orvane/DllDir.h>
#include <orvane/testing/RecordingLog.h>

#include <modal/ModalQuestion.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using lumotest::Narrow;
using lumotest::Widen;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Text files are written by the program in text mode.
std::string OnDisk(const std::string& text)
{
    std::string result;
    for (char c : text) {
        // "H=v\n" becomes "H=v\r\n", the bytes a text mode stream leaves on disk under Windows.
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// Each test gets a fresh fixture and so its own empty folder. Dirs and Help turn the indexed
// getters into lists, so that one comparison covers count, order, names and values.
class PluginIniTest : public testing::Test {
  protected:
    // Ends in a backslash, so file names are appended directly.
    std::string Dir() const { return Narrow(m_temp.Path()) + "\\"; }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        // The bytes go out unchanged, which lets a test choose its own line ends and control
        // characters.
        lumotest::WriteFileBytes(Widen(Dir() + name), bytes);
        return Dir() + name;
    }
    static Entries Dirs(const PluginIni& ini)
    {
        Entries entries;
        for (int i = 0; i < ini.GetPluginDirCount(); ++i)
            entries.emplace_back(ini.GetPluginDirName(i), ini.GetPluginDirPath(i));
        return entries;
    }
    static Entries Help(const PluginIni& ini)
    {
        Entries entries;
        for (int i = 0; i < ini.GetHelpEntryCount(); ++i)
            entries.emplace_back(ini.GetHelpEntryName(i), ini.GetHelpEntryValue(i));
        return entries;
    }

    lumotest::TempDir m_temp;
};

TEST_F(PluginIniTest, ParsesLinesAsTheFileFormatSays)
{
    // The expected directory paths end in exactly one backslash whether the file gave one or not,
    // while help values stay without. Section names count only in their exact spelling: after
    // [Help], a line [directories] changes nothing and A=x is still a help entry. Trimming a value
    // stops at its first character, so "!" survives alone but goes from the end of "c:\a !!".
    struct Case {
        const char* what;
        std::string file;
        Entries dirs;
        Entries help;
    } cases[] = {
        {"comment lines", ";A=c:\\a\nB=c:\\b\n", {{"B", "c:\\b\\"}}, {}},
        {"section name is exact", "[Help]\n[directories]\nA=x\n", {}, {{"A", "x"}}},
        {"lines before any section", "A=c:\\a\n[Help]\nH=h\n", {{"A", "c:\\a\\"}}, {{"H", "h"}}},
        {"blanks in a name are kept", " My dir =c:\\d\n", {{" My dir ", "c:\\d\\"}}, {}},
        {"trailing controls, blanks and ! cut", "A=c:\\a \t!!\x01\n", {{"A", "c:\\a\\"}}, {}},
        {"first value character kept", "A=!\n[Help]\nH= \n", {{"A", "!\\"}}, {{"H", " "}}},
        {"lines without = ignored", "[Directories]\nnothing here\nA=c:\\a\n", {{"A", "c:\\a\\"}}, {}},
        {"CR LF line ends", "[Directories]\r\nA=c:\\a\r\n[Help]\r\nH=v\r\n", {{"A", "c:\\a\\"}}, {{"H", "v"}}},
        {"trailing backslash or not", "A=c:\\p\nB=c:\\p\\\n", {{"A", "c:\\p\\"}, {"B", "c:\\p\\"}}, {}},
        {"name up to the first =", "A=B=c:\\x\n", {{"A", "B=c:\\x\\"}}, {}},
        {"other bracketed lines", "[Help]\n[Other]=x\n", {}, {{"[Other]", "x"}}},
        {"a long comment stays a comment", ";" + std::string(1100, 'c') + "Z=c:\\z\nB=c:\\b\n", {{"B", "c:\\b\\"}}, {}},
        {"a long line is read whole",
         "A=c:\\" + std::string(1100, 'd') + "\n",
         {{"A", "c:\\" + std::string(1100, 'd') + "\\"}},
         {}},
        {"Ctrl-Z is an ordinary byte",
         "A=c:\\a\x1A\n\x1A"
         "B=c:\\b\n",
         {{"A", "c:\\a\\"},
          {"\x1A"
           "B",
           "c:\\b\\"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so that entries of the case before cannot appear in the
        // comparison.
        PluginIni ini(Dir(), "");
        ini.ReadPluginIni(Write("case.ini", c.file).c_str());
        EXPECT_EQ(Dirs(ini), c.dirs);
        EXPECT_EQ(Help(ini), c.help);
    }
}

TEST_F(PluginIniTest, IncludedDirectoriesComeAtOnceAndReadingGoesOn)
{
    Write("sub.ini", "C=c:\\c\n[Help]\nSubHelp=s\n");
    // Relative include names are read like the main file's: program folder.
    Write("plugin.ini",
          "A=c:\\a\n[Include]\nI1=sub.ini\nI2=missing.ini\nI3=" + Dir() + "abs.ini\n[Directories]\nB=c:\\b\n");
    Write("abs.ini", "D=c:\\d\n");
    PluginIni ini(Dir(), "plugin.ini");
    ASSERT_TRUE(ini.ReadOrCreate());
    // C and D stand where their include lines were, ahead of B. The file sub.ini ends inside
    // [Help], yet I2 and I3 still act as includes, so the section of the including file must
    // survive the included one. The missing file adds nothing and does not stop the reading.
    EXPECT_EQ(Dirs(ini), (Entries{{"A", "c:\\a\\"}, {"C", "c:\\c\\"}, {"D", "c:\\d\\"}, {"B", "c:\\b\\"}}));
    EXPECT_EQ(Help(ini), (Entries{{"SubHelp", "s"}}));
}

TEST_F(PluginIniTest, IncludeCyclesEndAndNestingIsBounded)
{
    Write("self.ini", "S=c:\\s\n[Include]\nme=SELF.INI\n");
    PluginIni self(Dir(), "self.ini");
    self.ReadPluginIni(self.ResolvedPath().c_str());
    // The include spells the name in capitals; S listed once means that the file was recognised as
    // the one already being read.
    EXPECT_EQ(Dirs(self), (Entries{{"S", "c:\\s\\"}}));

    Write("a.ini", "A=c:\\a\n[Include]\nb=b.ini\n");
    Write("b.ini", "B=c:\\b\n[Include]\na=a.ini\n");
    PluginIni pair(Dir(), "a.ini");
    pair.ReadPluginIni(pair.ResolvedPath().c_str());
    // a.ini leads to b.ini, whose include of a.ini must not add A a second time.
    EXPECT_EQ(Dirs(pair), (Entries{{"A", "c:\\a\\"}, {"B", "c:\\b\\"}}));

    // A chain of distinct files: only kMaxIncludeDepth of them are read.
    const int kChain = kMaxIncludeDepth + 4;
    // Every file adds one directory and names the next file, so the directory count equals the
    // number of files read. As no name repeats, the chain can be stopped early only by the depth
    // limit, not by the cycle check.
    for (int i = 0; i < kChain; ++i) {
        std::string n = std::to_string(i);
        Write("chain" + n + ".ini",
              "D" + n + "=c:\\" + n + "\n[Include]\nnext=chain" + std::to_string(i + 1) + ".ini\n");
    }
    PluginIni chain(Dir(), "chain0.ini");
    chain.ReadPluginIni(chain.ResolvedPath().c_str());
    EXPECT_EQ(chain.GetPluginDirCount(), kMaxIncludeDepth);
}

TEST_F(PluginIniTest, WritesBackFlattenedToTheNamedFile)
{
    Write("inc.ini", "C=c:\\c\n");
    // /p with an absolute path: read from and written to that path.
    std::string path = Write("custom.ini", "A=c:\\a\n[Help]\nH=v\n[Include]\ni=" + Dir() + "inc.ini\n");
    // The folder given here plays no part, because the file name is already absolute.
    PluginIni ini("c:\\elsewhere\\", path);
    ASSERT_EQ(ini.ResolvedPath(), path);
    ASSERT_TRUE(ini.ReadOrCreate());
    // The added path ends in a line feed, which must not reach the file, where it would break the
    // entry in two.
    ini.AddPluginDir("N", "d:\\n\n");
    ASSERT_TRUE(ini.WritePluginIni());
    // C now stands among the file's own directories and the [Include] section is gone, so reading
    // the result again needs no inc.ini.
    EXPECT_EQ(lumotest::ReadFileBytes(Widen(path)),
              OnDisk("[Directories]\nA=c:\\a\\\nC=c:\\c\\\nN=d:\\n\\\n[Help]\nH=v\n"));
}

TEST_F(PluginIniTest, CreatesTheDefaultFileWhenNoneExists)
{
    ResourceManager* res = getResMgr();
    PluginIni ini(Dir(), "");
    // An empty name selects plugin.ini in the program folder.
    ASSERT_EQ(ini.ResolvedPath(), Dir() + "plugin.ini");
    ASSERT_TRUE(ini.ReadOrCreate());
    std::string first = res->getString(21091), second = res->getString(21092);
    EXPECT_EQ(first, "Standard plug-ins");
    EXPECT_EQ(lumotest::ReadFileBytes(Widen(Dir() + "plugin.ini")),
              OnDisk("[Directories]\n" + first + "=" + Dir() + res->getString(20620) + "\n" + second + "=" + Dir() +
                     res->getString(20301) + "\n[Help]\n"));
    // The entries in memory carry a closing backslash; the second path, for one, stands in the
    // file without it.
    EXPECT_EQ(Dirs(ini), (Entries{{first, Dir() + "plugins\\"}, {second, Dir() + res->getString(20301) + "\\"}}));
}

// Plug-in folders in memory: counts the listings and records each load
// with the log entry that came just before it.
struct FakeFolders {
    // Keyed by the directory exactly as the loader passes it, closing backslash included:
    // "c:\\one\\" and not "c:\\one".
    std::map<std::string, std::vector<std::string>> files;
    // Has to be set before any load, as loadLibrary looks through it without a null check.
    RecordingLog* log = nullptr;
    // Counted by spelling, so two spellings of one folder would show up as two keys.
    std::map<std::string, int> listings;
    std::vector<std::string> loads;
    // Goes false at the first load that was not announced and is not set again, so one check at
    // the end covers all loads.
    bool eachNamedBeforeLoad = true;

    // Both callbacks hold a pointer to this object, which therefore has to outlive the returned
    // calls and stay where it is.
    PluginLoadCalls Calls()
    {
        PluginLoadCalls calls;
        calls.listFolder = [this](const std::string& directory) {
            ++listings[directory];
            return files[directory];
        };
        calls.loadLibrary = [this](const std::string& path) {
            loads.push_back(path);
            // The emptiness test comes first because back() on an empty vector is undefined.
            if (log->entries.empty() || log->entries.back().text != "Loading plug-in " + path ||
                log->entries.back().type != SYSLOG_DEBUG)
                eachNamedBeforeLoad = false;
        };
        return calls;
    }
    int TotalListings() const
    {
        int total = 0;
        for (const auto& folder : listings)
            total += folder.second;
        return total;
    }
};

TEST_F(PluginIniTest, AFileNeitherReadNorCreatedFailsStartupWithALogEntry)
{
    RecordingLog log;
    // The folder part does not exist, so the file can be neither opened nor created.
    PluginIni ini(Dir(), "no such folder\\plugin.ini");
    ini.SetLog(&log);
    EXPECT_FALSE(ini.ReadOrCreate());
    EXPECT_EQ(ini.GetPluginDirCount(), 0);
    FakeFolders folders;
    folders.log = &log;
    // With no directories in the list, nothing is listed and the result is 0. Running this before
    // the log is examined makes the count of two entries cover both calls.
    EXPECT_EQ(ini.LoadPlugins(folders.Calls()), 0);
    EXPECT_EQ(folders.TotalListings(), 0);
    // First why the default file could not be made, then the start-up error.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].type, SYSLOG_WARN);
    EXPECT_FALSE(log.entries[0].showBox);
    // Only the start of the text is compared; what follows the colon is left open.
    EXPECT_EQ(log.entries[0].text.find("Cannot write " + ini.ResolvedPath() + ": "), 0u) << log.entries[0].text;
    const std::string text = getResMgr()->getString(20549);
    EXPECT_EQ(log.entries[1].type, SYSLOG_ERROR);
    EXPECT_TRUE(log.entries[1].showBox);
    EXPECT_EQ(log.entries[1].title, text);
    EXPECT_EQ(log.entries[1].text, text + ":ZEVOKIV\n\n");
}

TEST_F(PluginIniTest, LoadsFolderByFolderAndPatternByPatternNamingEachLibraryFirst)
{
    RecordingLog log;
    PluginIni ini(Dir(), "");
    ini.SetLog(&log);
    ini.AddPluginDir("one", "c:\\one");
    ini.AddPluginDir("two", "c:\\two\\");
    FakeFolders folders;
    folders.log = &log;
    // Mixes upper and lower case with names that must be left out: c.txt and x.dlx match no
    // pattern, and e.dlu.old has a pattern's extension only in its middle.
    folders.files["c:\\one\\"] = {"a.dlo", "A.DLU", "b.dlo", "b.dlu", "c.txt", "d.dls", "e.dlu.old", "x.dlx"};
    folders.files["c:\\two\\"] = {"z.dlu"};
    EXPECT_EQ(ini.LoadPlugins(folders.Calls()), 1);
    // The pattern decides before the name: both dlu files precede a.dlo, although a.dlo is listed
    // first. The second folder's dlu still waits until the first folder is finished.
    EXPECT_EQ(folders.loads, (std::vector<std::string>{"c:\\one\\A.DLU", "c:\\one\\b.dlu", "c:\\one\\a.dlo",
                                                       "c:\\one\\b.dlo", "c:\\one\\d.dls", "c:\\two\\z.dlu"}));
    EXPECT_TRUE(folders.eachNamedBeforeLoad);
    EXPECT_EQ(log.entries.size(), folders.loads.size());
    // One listing for each folder has to serve every pattern; listing again for each pattern would
    // raise this count.
    EXPECT_EQ(folders.TotalListings(), 2);
}

TEST_F(PluginIniTest, ListsEachFolderOnceHoweverOftenTheListNamesIt)
{
    const int kEntries = 10000;
    struct Case {
        const char* what;
        std::function<std::string(int)> path;
        // How many different folders the 10,000 entries really name, and so how many listings and
        // loads are allowed.
        int folders;
    } cases[] = {
        {"10,000 folders", [](int i) { return "c:\\plugins\\f" + std::to_string(i); }, kEntries},
        {"one folder named 10,000 times",
         [](int i) {
             // Letter case, closing backslashes, "." and ".." differ, but all four spellings lead
             // to c:\plugins\one.
             const char* const spellings[] = {"c:\\plugins\\one", "C:\\PLUGINS\\ONE\\", "c:\\plugins\\x\\..\\one",
                                              "c:\\plugins\\.\\one\\\\"};
             return std::string(spellings[i % 4]);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingLog log;
        PluginIni ini(Dir(), "");
        ini.SetLog(&log);
        for (int i = 0; i < kEntries; ++i)
            ini.AddPluginDir(std::to_string(i).c_str(), c.path(i).c_str());
        FakeFolders folders;
        folders.log = &log;
        // Each stored spelling gets the library, so a folder loaded again under another spelling
        // would show up as an extra load.
        for (int i = 0; i < kEntries; ++i)
            folders.files[ini.GetPluginDirPath(i)] = {"lib.dlo"};
        EXPECT_EQ(ini.LoadPlugins(folders.Calls()), 1);
        EXPECT_EQ(folders.TotalListings(), c.folders);
        // The total above counts repeats and this counts different keys; both being equal to the
        // folder count means one listing for each.
        EXPECT_EQ(static_cast<int>(folders.listings.size()), c.folders);
        EXPECT_EQ(static_cast<int>(folders.loads.size()), c.folders);
        ASSERT_FALSE(folders.loads.empty());
        // The load uses the first spelling in the list, here c:\plugins\one\lib.dlo in the second
        // case.
        EXPECT_EQ(folders.loads.front(), c.path(0) + "\\lib.dlo");
    }
}

// The real loader over two folders of the pattern libraries: the first
// folder is loaded whole, pattern by pattern, before the second.
TEST_F(PluginIniTest, RealLoaderFollowsTheDirectoryAndPatternOrder)
{
    const std::wstring source = lumotest::BinDir() + L"\\patternplugins\\";
    // Stands in the order in which the patterns are expected to load; the expected list below is
    // built from it.
    const std::string extensions[kPluginPatternCount] = {"dlu", "dlo", "dlm", "dlc", "dli", "dlt", "dle",
                                                         "dlv", "dlk", "dlb", "dlf", "dlr", "bmf", "bmi",
                                                         "bms", "gup", "dlh", "dln", "dla", "dls"};
    // "dlu" gives "PatternDlu.dlu".
    auto fileName = [](const std::string& ext) {
        return "Pattern" + std::string(1, static_cast<char>(toupper(ext[0]))) + ext.substr(1) + "." + ext;
    };
    CreateDirectoryA((Dir() + "first").c_str(), nullptr);
    CreateDirectoryA((Dir() + "second").c_str(), nullptr);
    // Copied in reverse so that the folder's own order cannot be what we see.
    for (int i = kPluginPatternCount - 1; i >= 0; --i) {
        std::string name = fileName(extensions[i]);
        ASSERT_TRUE(CopyFileW((source + Widen(name)).c_str(), Widen(Dir() + "first\\" + name).c_str(), FALSE)) << name;
    }
    // Again copied against the expected order, in which dlu comes before dls.
    for (const char* ext : {"dls", "dlu"}) {
        std::string name = fileName(ext);
        ASSERT_TRUE(CopyFileW((source + Widen(name)).c_str(), Widen(Dir() + "second\\" + name).c_str(), FALSE));
    }
    PluginIni ini(Dir(), "");
    ini.AddPluginDir("first", (Dir() + "first").c_str());
    ini.AddPluginDir("second", (Dir() + "second").c_str());
    DllDir dllDir;
    ASSERT_EQ(ini.LoadPlugins(dllDir), 1);
    std::vector<std::string> loaded;
    // Cutting off Dir() with its backslash leaves "first" or "second". substr throws if a
    // directory is shorter than that prefix.
    for (int i = 0; i < dllDir.Count(); ++i)
        loaded.push_back(dllDir[i].directory.substr(Dir().size()) + "\\" + dllDir[i].fileName);
    std::vector<std::string> expected;
    for (const std::string& ext : extensions)
        expected.push_back("first\\" + fileName(ext));
    expected.push_back("second\\" + fileName("dlu"));
    expected.push_back("second\\" + fileName("dls"));
    EXPECT_EQ(loaded, expected);
}

} // namespace
