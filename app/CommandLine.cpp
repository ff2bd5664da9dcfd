/*
 * Turns the program's argument words into a settings record and checks that the ini paths are
 * short enough to use. ParseCommandLine walks the words, handing switches to ApplySwitch, which
 * reports how far it read, and joining the rest into the scene file name. CommandLineFileNamesFit
 * parses into a record of its own, has FindOverlongFileName resolve the paths, and shows a message
 * box for the first one that is too long.
 */
#include <app/CommandLine.h>

#include <app/Application.h>
#include "resource.h"

#include <modal/ModalQuestion.h>
#include <pravel/ConfigManager.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include <app/init/PluginIni.h>

namespace {

bool IsSwitch(const char* word)
{
    return word && (word[0] == '/' || word[0] == '-');
}

char SwitchLetter(const char* word)
{
    // A lone "/" gives the terminator here, which matches no case in ApplySwitch.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(word[1])));
}

void AppendSceneWord(std::string& sceneFile, const char* word)
{
    if (!sceneFile.empty())
        sceneFile += ' ';
    sceneFile += word;
}

// Handles the switch at argv[i]; answers the index of the last word it
// consumed.
int ApplySwitch(int argc, char** argv, int i, CommandLineSettings& settings)
{
    const char* word = argv[i];
    const bool hasNext = i + 1 < argc;
    switch (SwitchLetter(word)) {
    // The argument is stepped over and not stored; left in place, it would be joined to the scene
    // file name.
    case 'a':
        return hasNext ? i + 1 : i;
    case 'c':
        if (!hasNext)
            return i;
        settings.hasUiConfigFile = true;
        settings.uiConfigFile = argv[i + 1];
        return i + 1;
    case 'd':
        settings.trackViewNoEraseOff = true;
        return i;
    case 'g':
        settings.solidBrushes = true;
        return i;
    case 'h':
        settings.askGraphicsDriver = true;
        return i;
    case 'i':
        if (!hasNext)
            return i;
        settings.hasIniFile = true;
        settings.iniFile = argv[i + 1];
        return i + 1;
    case 'l':
        settings.loadLastFile = true;
        return i;
    case 'm': {
        const char mode = word[1] ? static_cast<char>(std::tolower(static_cast<unsigned char>(word[2]))) : '\0';
        if (mode == 'a')
            settings.showCommand = SW_SHOWMAXIMIZED;
        else if (mode == 'i')
            settings.showCommand = SW_MINIMIZE;
        return i;
    }
    case 'p':
        if (!hasNext)
            return i;
        settings.pluginIniName = argv[i + 1];
        return i + 1;
    case 'u':
        if (!hasNext)
            return i;
        settings.startupUtility = argv[i + 1];
        // The second word is optional: in "/u tool x /l", x becomes the argument and /l is read as
        // the next switch. A scene name placed right after the utility is taken as its argument
        // too.
        if (i + 2 < argc && !IsSwitch(argv[i + 2])) {
            settings.startupUtilityArg = argv[i + 2];
            return i + 2;
        }
        return i + 1;
    case 'v':
        settings.displayDriver = DisplayDriverFromLetter(word[1] ? word[2] : '\0');
        return i;
    default:
        return i;
    }
}

} // namespace

int DisplayDriverFromLetter(char letter)
{
    // Needed before the searches below: strchr also finds the terminator, so '\0' would match the
    // first list and choose driver 0.
    if (letter == '\0')
        return kNoDisplayDriverChoice;
    if (std::strchr("0Ss", letter))
        return 0;
    if (std::strchr("15CcOo", letter))
        return 1;
    if (std::strchr("2Dd", letter))
        return 2;
    if (std::strchr("3Hh", letter))
        return 3;
    if (std::strchr("4Nn", letter))
        return 4;
    return kNoDisplayDriverChoice;
}

void ParseCommandLine(int argc, char** argv, CommandLineSettings& settings)
{
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!word)
            continue;
        // The loop's own increment moves past the last consumed word: "/i my.ini" at index 1
        // returns 2, and reading goes on at 3.
        if (IsSwitch(word))
            i = ApplySwitch(argc, argv, i, settings);
        else
            AppendSceneWord(settings.sceneFile, word);
    }
}

OverlongFileName FindOverlongFileName(const CommandLineSettings& settings, const std::string& programDir)
{
    OverlongFileName found;
    // The very ini file and plug-in ini path the program would go on with:
    // longer ones reach the file system cut or garbled.
    if (settings.hasIniFile) {
        const std::string path = ConfigManager(settings.iniFile.c_str()).getIniFile();
        // With MAX_PATH at 260 the limit is 259: a path of 259 characters passes, one of 260 is
        // reported.
        if (path.size() > kMaxPathText)
            return {'i', path};
    }
    // Checked even without /p, since the default name is resolved as well.
    const std::string path = PluginIni(programDir, settings.pluginIniName).ResolvedPath();
    if (path.size() > kMaxPathText)
        return {'p', path};
    return found;
}

bool CommandLineFileNamesFit(int argc, char** argv, const std::string& programDir)
{
    CommandLineSettings settings;
    ParseCommandLine(argc, argv, settings);
    const OverlongFileName overlong = FindOverlongFileName(settings, programDir);
    if (!overlong.switchLetter)
        return true;
    const char switchName[] = {'/', overlong.switchLetter, '\0'};
    const int kShownCharacters = 120;
    char text[1024] = "";
    snprintf(text, sizeof text, AppString(IDS_FILE_NAME_TOO_LONG), switchName, static_cast<int>(kMaxPathText),
             static_cast<int>(overlong.path.size()), kShownCharacters, overlong.path.c_str());
    ModalMessageBoxA(nullptr, text, AppString(IDS_PRODUCT_SHORT_NAME), MB_ICONEXCLAMATION);
    return false;
}
