// Real runs of a private copy of the program: the plug-in ini file and the
// loading order, the directory keys of the ini file, the log lines of a
// missing directory, start-up on a full disk and the start-ups that must
// end with a reason.
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using lumotest::Narrow;
using lumotest::Widen;

namespace {

// The box of a start-up without a plug-in directory, as the transcript
// holds it.
const char kNoPluginDirQuestion[] = "|No plug-in directory was found|No plug-in directory was found:ZEVOKIV\\n\\n";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// In the expected loading order, which the tests rely on: they copy by falling index and build the
// expected list by rising index.
const char* const kPatternFiles[] = {
    "PatternDlu.dlu", "PatternDlo.dlo", "PatternDlm.dlm", "PatternDlc.dlc", "PatternDli.dli",
    "PatternDlt.dlt", "PatternDle.dle", "PatternDlv.dlv", "PatternDlk.dlk", "PatternDlb.dlb",
    "PatternDlf.dlf", "PatternDlr.dlr", "PatternBmf.bmf", "PatternBmi.bmi", "PatternBms.bms",
    "PatternGup.gup", "PatternDlh.dlh", "PatternDln.dln", "PatternDla.dla", "PatternDls.dls",
};

// Returns void because ASSERT_TRUE needs that. A failed copy ends only this function; the calling
// test is marked as failed but runs on.
void CopyPattern(const char* file, const std::wstring& folder)
{
    const std::wstring from = lumotest::BinDir() + L"\\patternplugins\\" + Widen(file);
    ASSERT_TRUE(CopyFileW(from.c_str(), (folder + L"\\" + Widen(file)).c_str(), FALSE)) << file;
}

// Empty lines are kept, so positions in the result match those in the file: "a\r\n\r\nb\r\n" gives
// "a", "" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Checked for emptiness first, as back() needs at least one character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The last line of the log that is not empty (entries may end in blank
// lines).
std::string LastLogEntry(const ProgramCopy& program)
{
    const std::vector<std::string> log = Lines(lumotest::ReadFileBytes(program.File(L"lumo.log")));
    // Walks from the end; a log that is empty or holds only blank lines gives "".
    for (auto line = log.rbegin(); line != log.rend(); ++line) {
        if (!line->empty())
            return *line;
    }
    return "";
}

// Gives the exit code of a program that came up and was then closed. The results -2 (not started)
// and -3 (no main window) are kept apart from it, so a comparison with 0 fails with a telling
// number.
long RunUntilWindowAndClose(ProgramCopy& program, const std::wstring& arguments, const std::wstring& answers,
                            const std::wstring& environment = L"")
{
    if (!program.Start(arguments, answers, environment))
        return -2;
    HWND window = program.WaitForMainWindow();
    if (!window)
        return -3;
    // Posted and not sent, so the test does not hang in a window procedure that is slow to answer.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return program.Wait();
}

TEST(StartupSettingsRun, PluginDirectoriesLoadInListOrderAndPatternOrder)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    // This library shares the folder with the pattern files but is not in the expected list, so
    // the load log must not mention it.
    program.AddPlugins(L"first", L"TestPlugins.dlo");
    CreateDirectoryW(program.File(L"second").c_str(), nullptr);
    // Copied from last to first, so that the order of creation cannot pass for the pattern order.
    for (int i = 19; i >= 0; --i)
        CopyPattern(kPatternFiles[i], program.File(L"first"));
    CopyPattern("PatternDls.dls", program.File(L"second"));
    CopyPattern("PatternDlu.dlu", program.File(L"second"));
    const std::string root = Narrow(dir.Path());
    // A relative /p name is found in the program's folder.
    lumotest::WriteFileBytes(program.File(L"order.ini"), "[Directories]\r\nFirst=" + root +
                                                             "\\first\r\nSecond=" + root + "\\second\\\r\n[Help]\r\n");

    const std::wstring loadLog = program.File(L"loaded.txt");
    // The environment variable names the file from which the order of loading is read back after
    // the run.
    ASSERT_EQ(RunUntilWindowAndClose(program, L"/p order.ini", L"", L"LUMO_PATTERN_LOAD_LOG=" + loadLog), 0)
        << program.Transcript();

    std::vector<std::string> expected;
    for (const char* file : kPatternFiles)
        expected.push_back("first\\" + std::string(file));
    expected.push_back("second\\PatternDlu.dlu");
    expected.push_back("second\\PatternDls.dls");
    std::vector<std::string> loaded;
    // Dropping the root and its backslash turns a full path into "first\PatternDlu.dlu". A line
    // too short for that is kept whole, so it appears in the comparison and does not make substr
    // throw.
    for (const std::string& line : Lines(lumotest::ReadFileBytes(loadLog)))
        loaded.push_back(line.size() > root.size() + 1 ? line.substr(root.size() + 1) : line);
    EXPECT_EQ(loaded, expected);
    // The list named by /p must not gain the default directories, and the check below makes sure
    // that no default plugin.ini appeared beside it.
    EXPECT_FALSE(Contains(lumotest::ReadFileBytes(program.File(L"order.ini")), "plugins"));
    EXPECT_EQ(GetFileAttributesW(program.File(L"plugin.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(StartupSettingsRun, DirectoryKeysAreSettledAndMissingFoldersLogged)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    const std::string root = Narrow(dir.Path());
    // Never created, so the Scenes key names a folder that is missing throughout the run.
    const std::string missing = root + "\\no such folder";
    lumotest::WriteFileBytes(program.File(L"settings.ini"), "[Directories]\r\nScenes=" + missing +
                                                                "\r\nImport=imported\r\n[WindowState]\r\n" +
                                                                kNamedGraphicsDriverKeys);

    // Two missing folders, one dialog: the scenes key and the bare name.
    ASSERT_EQ(RunUntilWindowAndClose(program, L"/i settings.ini", L"OK"), 0) << program.Transcript();

    const std::string ini = lumotest::ReadFileBytes(program.File(L"settings.ini"));
    // The bare name "imported" is completed with the program folder when the file is written back.
    EXPECT_TRUE(Contains(ini, "Import=" + root + "\\imported")) << ini;
    // The file had no Fonts key: both the key and, as checked further down, the folder itself must
    // have been made.
    EXPECT_TRUE(Contains(ini, "Fonts=" + root + "\\fonts")) << ini;
    // The user's path stays in the file although its folder is missing.
    EXPECT_TRUE(Contains(ini, "Scenes=" + missing)) << ini;
    EXPECT_TRUE(Contains(ini, "[BitmapDirs]")) << ini;
    EXPECT_FALSE(Contains(ini, "[XrefDirs]")) << ini;
    const DWORD fonts = GetFileAttributesW(program.File(L"fonts").c_str());
    // The comparison with INVALID_FILE_ATTRIBUTES is needed because that value has all bits set
    // and would pass the directory test.
    EXPECT_TRUE(fonts != INVALID_FILE_ATTRIBUTES && (fonts & FILE_ATTRIBUTE_DIRECTORY));

    const std::vector<std::string> transcript = Lines(program.Transcript());
    // A dialog takes one line of the transcript, so a single line means that both folders were
    // reported together. It has to be an ASSERT, as the checks below index into the vector.
    ASSERT_EQ(transcript.size(), 1u) << program.Transcript();
    EXPECT_TRUE(Contains(transcript[0], "|Missing Directory|")) << transcript[0];
    EXPECT_TRUE(Contains(transcript[0], missing)) << transcript[0];
    EXPECT_TRUE(Contains(transcript[0], root + "\\imported")) << transcript[0];
    const std::vector<std::string> log = Lines(lumotest::ReadFileBytes(program.File(L"lumo.log")));
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[1], "------------    lumo Log File   -------------");
    // Stays empty if no INF line names the folder, and then the check for "Scenes" fails.
    std::string scenesLine;
    for (const std::string& line : log) {
        if (Contains(line, " INF: ") && Contains(line, missing))
            scenesLine = line;
    }
    EXPECT_TRUE(Contains(scenesLine, "Scenes")) << lumotest::ReadFileBytes(program.File(L"lumo.log"));
}

// Start-up meets a disk without room, once for a file that does not exist yet and once for one
// that holds the user's settings. The first must not be left behind as an empty file and the
// second must keep every byte; both times the log has to name the file.
TEST(StartupSettingsRun, AFullDiskAtStartupCostsTheUserNoFile)
{
    FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs could be mounted (the full-disk case needs root)";
    // The user's settings over whole pages, with the last section last.
    const std::string user = FullDisk::FillingPages(std::string("[Directories]\r\nScenes=C:\\\r\n[WindowState]\r\n") +
                                                        kNamedGraphicsDriverKeys,
                                                    "[Mine]\r\nLast=section\r\n");
    ASSERT_TRUE(lumotest::WriteFileBytes(disk.File(L"lumo.ini"), user));
    // Comes after the settings file is written, which needs the space that this takes away.
    ASSERT_TRUE(disk.Fill());

    // Each case puts one of the two ini files on the full disk and the other into the program
    // copy, so only one write can fail for lack of room. The first case loses its directory list
    // with plugin.ini and ends with the box. The second finds its plug-ins through order.ini and
    // has to come up normally.
    struct Case {
        const char* what;
        std::wstring pluginIni; // relative names are the program copy's
        std::wstring lumoIni;
        std::wstring unwritten;
        std::string left; // what the unwritten file holds after the run ("": none)
        bool startsUp;    // false: no plug-in directory, so start-up ends with its box
    } cases[] = {
        {"first start: the default plugin.ini", disk.File(L"plugin.ini"), L"settings.ini", disk.File(L"plugin.ini"), "",
         false},
        {"directory keys added to lumo.ini", L"order.ini", disk.File(L"lumo.ini"), disk.File(L"lumo.ini"), user, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so lumo.log holds the entries of one run.
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", L"TestPlugins.dlo");
        lumotest::WriteFileBytes(program.File(L"order.ini"),
                                 "[Directories]\r\nMain=" + Narrow(program.File(L"plugins")) + "\r\n");

        // The absolute path leads to the full disk; a bare name is looked up in the program copy.
        const std::wstring arguments = L"/p " + c.pluginIni + L" /i " + c.lumoIni;
        if (c.startsUp) {
            ASSERT_EQ(RunUntilWindowAndClose(program, arguments, L""), 0) << program.Transcript();
        } else {
            // No main window is expected here, so the test only answers the one box and waits for
            // the program to end by itself.
            ASSERT_TRUE(program.Start(arguments, L"OK"));
            EXPECT_EQ(program.Wait(), 0);
            EXPECT_TRUE(Contains(program.Transcript(), kNoPluginDirQuestion)) << program.Transcript();
        }

        const DWORD attributes = GetFileAttributesW(c.unwritten.c_str());
        // An empty expectation means that the file must not exist at all; a file of zero length
        // fails too.
        if (c.left.empty())
            EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
        else
            EXPECT_EQ(lumotest::ReadFileBytes(c.unwritten), c.left);
        const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
        // The log lies in the program copy's folder and not on the full disk, so this entry can
        // still be written.
        EXPECT_TRUE(Contains(log, "Cannot write " + Narrow(c.unwritten) + ": ")) << log;
    }
}

TEST(StartupSettingsRun, APluginIniNeitherReadNorCreatedIsLoggedAndShownBeforeTheExit)
{
    // Both cases block reading and creating alike: a folder already occupies the name, or the
    // folder that would hold the file is absent.
    struct Case {
        const char* what;
        const wchar_t* folderInTheWay;
        const wchar_t* arguments;
    } cases[] = {
        {"a folder named plugin.ini", L"plugin.ini", L""},
        {"/p naming a missing folder", nullptr, L"/p nowhere\\plugin.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        // Usable plug-ins are present in the default place, yet without a directory list the
        // program must not fall back on them.
        program.AddPlugins(L"plugins", L"TestPlugins.dlo");
        if (c.folderInTheWay) {
            ASSERT_TRUE(CreateDirectoryW(program.File(c.folderInTheWay).c_str(), nullptr));
        }
        ASSERT_TRUE(program.Start(c.arguments, L"OK"));
        // An exit code of 0 shows that the program ended in order after the box was answered.
        EXPECT_EQ(program.Wait(), 0);
        EXPECT_EQ(lumotest::FindProcessWindow(program.ProcessId(), L"ZEVOKIV"), nullptr);
        EXPECT_TRUE(Contains(program.Transcript(), kNoPluginDirQuestion)) << program.Transcript();
        // The error text itself ends in blank lines, which is why the helper skips them.
        const std::string last = LastLogEntry(program);
        EXPECT_TRUE(Contains(last, " ERR: No plug-in directory was found:ZEVOKIV")) << last;
    }
}

// Because a library is logged before it is loaded, the entry on disk survives the fault and names
// the culprit. This holds only while each entry reaches the file before the load begins; text
// still buffered in the process would be lost with it.
TEST(StartupSettingsRun, APluginThatFaultsWhileLoadingIsTheLastLibraryTheLogNames)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo FaultOnLoad.dlo");
    // The dlu pattern comes before dlo, so this library is loaded ahead of the faulty one and
    // shows that the log was already being filled.
    CopyPattern("PatternDlu.dlu", program.File(L"plugins"));
    ASSERT_TRUE(program.Start(L""));
    // The program goes down as any unhandled fault takes it down.
    EXPECT_EQ(program.Wait(), 1) << program.Transcript();
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    const std::string plugins = Narrow(program.File(L"plugins"));
    EXPECT_TRUE(Contains(log, " DBG: Loading plug-in " + plugins + "\\PatternDlu.dlu")) << log;
    EXPECT_TRUE(Contains(LastLogEntry(program), " DBG: Loading plug-in " + plugins + "\\FaultOnLoad.dlo")) << log;
}

// Root is not stopped by permissions, so the read-only program folder is
// made of things in the way: a file where each default folder would go and
// a folder where each file would go.
TEST(StartupSettingsRun, AProgramFolderWhereNothingCanBeMadeAsksOnceThenEndsWithAReason)
{
    // The folders that start-up would create by itself; each has to turn up in the dialog, so a
    // new default folder needs an entry here as well to be covered.
    const wchar_t* const kDefaultFolders[] = {L"fonts",       L"scenes",  L"import",    L"export",  L"help",
                                              L"expressions", L"maps",    L"plugcfg",   L"startup", L"drivers",
                                              L"autoback",    L"matlibs", L"downloads", L"proxies"};
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    // All obstacles must be in place before Start, or the program would create the real folders
    // and files.
    for (const wchar_t* folder : kDefaultFolders)
        ASSERT_TRUE(lumotest::WriteFileBytes(program.File(folder), "in the way"));
    // With lumo.log blocked as well there is no log to read, so the checks rest on the transcript
    // and the exit code.
    for (const wchar_t* file : {L"plugin.ini", L"lumo.ini", L"lumo.log"})
        ASSERT_TRUE(CreateDirectoryW(program.File(file).c_str(), nullptr));

    // One answer for each of the two dialogs, in the order in which they appear.
    ASSERT_TRUE(program.Start(L"", L"OK,OK"));
    EXPECT_EQ(program.Wait(), 0);
    const std::vector<std::string> transcript = Lines(program.Transcript());
    ASSERT_EQ(transcript.size(), 2u) << program.Transcript();
    EXPECT_TRUE(Contains(transcript[0], "|Missing Directory|")) << transcript[0];
    // The transcript holds a line break as a backslash and an n. Including it in the search ties
    // the match to the end of the path, so a longer name that starts the same way does not count.
    for (const wchar_t* folder : kDefaultFolders)
        EXPECT_TRUE(Contains(transcript[0], Narrow(program.File(folder)) + "\\n")) << Narrow(folder);
    EXPECT_TRUE(Contains(transcript[1], kNoPluginDirQuestion)) << transcript[1];
}

} // namespace
