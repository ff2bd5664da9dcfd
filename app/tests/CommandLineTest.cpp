/*
 * Checks how a command line turns into CommandLineSettings and how overlong ini paths are picked
 * out of the result. Parse cuts a line into words and gives them to ParseCommandLine as an
 * argument vector. The first two tests compare the settings field by field; the last passes them
 * on to FindOverlongFileName together with a program folder.
 */
#include <app/CommandLine.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on blanks and parses, with argv[0] standing for the program.
CommandLineSettings Parse(const std::string& line)
{
    std::vector<std::string> words{"Lumo.exe"};
    // Runs of blanks collapse and quotes mean nothing here, so a word in these tests cannot
    // contain a blank. The two blanks in "my  scene.lumo" come back as one because the parser
    // joins the scene words itself.
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    // The pointers lead into the strings of words, so that vector must be complete before this
    // loop and must not grow afterwards.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    CommandLineSettings settings;
    ParseCommandLine(static_cast<int>(argv.size()), argv.data(), settings);
    return settings;
}

TEST(CommandLine, SwitchesAndSceneWords)
{
    // A driver of -1 means none was chosen. In "/u util arg x" the utility takes util and arg,
    // which leaves x as the scene; in "/u util -v3" the word after util is a switch, so the
    // argument stays empty and the driver becomes 3. The word after /a is swallowed, and a /p or
    // /u at the end of the line changes nothing. Case does not matter, nor whether a switch starts
    // with a dash or a slash.
    struct Case {
        const char* line;
        const char* scene;
        const char* pluginIni;
        const char* utility;
        const char* utilityArg;
        int driver;
        int show;
    } cases[] = {
        {"my  scene.lumo", "my scene.lumo", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"-MA a b", "a b", "plugin.ini", "", "", -1, SW_SHOWMAXIMIZED},
        {"/mi", "", "plugin.ini", "", "", -1, SW_MINIMIZE},
        {"/mb", "", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/a skipped scene", "scene", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/p", "", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/P /other.ini", "", "/other.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/u util -v3", "", "plugin.ini", "util", "", 3, SW_SHOWDEFAULT},
        {"/u util arg x", "x", "plugin.ini", "util", "arg", -1, SW_SHOWDEFAULT},
        {"/u", "", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/vX", "", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/v", "", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
        {"/vs", "", "plugin.ini", "", "", 0, SW_SHOWDEFAULT},
        {"/vo", "", "plugin.ini", "", "", 1, SW_SHOWDEFAULT},
        {"/VD", "", "plugin.ini", "", "", 2, SW_SHOWDEFAULT},
        {"/vn", "", "plugin.ini", "", "", 4, SW_SHOWDEFAULT},
        {"/q /y scene", "scene", "plugin.ini", "", "", -1, SW_SHOWDEFAULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CommandLineSettings s = Parse(c.line);
        EXPECT_EQ(c.scene, s.sceneFile);
        EXPECT_EQ(c.pluginIni, s.pluginIniName);
        EXPECT_EQ(c.utility, s.startupUtility);
        EXPECT_EQ(c.utilityArg, s.startupUtilityArg);
        EXPECT_EQ(c.driver, s.displayDriver);
        EXPECT_EQ(c.show, s.showCommand);
    }
}

TEST(CommandLine, ArgumentSwitchesTakeTheNextWordWhateverItIs)
{
    // /c takes "/l", /i takes "-h" and /p takes "/g", so only the last four words act as switches.
    // That is why /l and /g appear a second time.
    CommandLineSettings s = Parse("/c /l /i -h /p /g /d /h /l /g");
    EXPECT_TRUE(s.hasUiConfigFile);
    EXPECT_EQ("/l", s.uiConfigFile);
    EXPECT_TRUE(s.hasIniFile);
    EXPECT_EQ("-h", s.iniFile);
    EXPECT_EQ("/g", s.pluginIniName);
    EXPECT_TRUE(s.trackViewNoEraseOff);
    EXPECT_TRUE(s.askGraphicsDriver);
    EXPECT_TRUE(s.loadLastFile);
    EXPECT_TRUE(s.solidBrushes);
    EXPECT_EQ("", s.sceneFile);

    // With no word left to take, /c leaves its flag unset and does not reach back for the scene.
    CommandLineSettings last = Parse("scene /c");
    EXPECT_FALSE(last.hasUiConfigFile);
    EXPECT_EQ("scene", last.sceneFile);
}

TEST(CommandLine, IniAndPluginIniPathsLongerThanTheSystemTakesAreFound)
{
    // Absolute names are used as given; a relative /p name joins the
    // program folder.
    const std::string fits = "c:\\" + std::string(kMaxPathText - 3, 'a');
    // The 3 characters of "c:\" and kMaxPathText - 3 letters make exactly kMaxPathText, the
    // longest path that passes; one more letter is too long.
    const std::string tooLong = fits + "a";
    const std::string programDir = "c:\\" + std::string(200, 'p') + "\\";
    // The folder is 3 + 200 + 1 = 204 characters long, so folder and name together come to
    // kMaxPathText + 1. Dropping one letter with substr(1) makes the joined path just fit.
    const std::string relative(kMaxPathText - programDir.size() + 1, 'r');
    struct Case {
        std::string line;
        char letter;
        std::string path;
    } cases[] = {
        {"/i " + fits + " /p " + fits, 0, ""},
        {"/i " + tooLong, 'i', tooLong},
        {"/p " + tooLong, 'p', tooLong},
        {"/p " + relative, 'p', programDir + relative},
        {"/p " + relative.substr(1), 0, ""},
        {"/p " + tooLong + " /i " + tooLong, 'i', tooLong},
        {"scene" + tooLong, 0, ""},
    };
    // A letter of 0 means nothing was too long. When both paths are, /i is reported even if /p
    // comes first on the line, and the length of a scene name is not looked at.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        const OverlongFileName found = FindOverlongFileName(Parse(c.line), programDir);
        EXPECT_EQ(c.letter, found.switchLetter);
        EXPECT_EQ(c.path, found.path);
    }
}

} // namespace
