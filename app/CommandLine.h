// The command line as the application object reads it.  Words that begin
// with "/" or "-" are switches chosen by their second character in any
// case; the other words, joined with one blank, name the scene file.
#pragma once

#include <windows.h>

#include <string>

const char kDefaultPluginIniName[] = "plugin.ini";
// Display driver choice when no /v switch (or an unknown letter) was given.
const int kNoDisplayDriverChoice = -1;

struct CommandLineSettings {
    std::string sceneFile;
    bool hasUiConfigFile = false; // /c
    std::string uiConfigFile;
    bool trackViewNoEraseOff = false; // /d
    bool solidBrushes = false;        // /g
    bool askGraphicsDriver = false;   // /h
    bool hasIniFile = false;          // /i
    std::string iniFile;
    bool loadLastFile = false;                         // /l
    int showCommand = SW_SHOWDEFAULT;                  // /ma, /mi
    std::string pluginIniName = kDefaultPluginIniName; // /p
    std::string startupUtility;                        // /u
    std::string startupUtilityArg;                     // the word after the utility
    int displayDriver = kNoDisplayDriverChoice;        // /v
};

// Reads argv[1..argc-1] into `settings`, whose members hold the defaults on
// entry (the show command from WinMain among them).  A switch that needs an
// argument takes the next word whatever it is, and is ignored when it
// stands last; an unknown switch letter is ignored.
void ParseCommandLine(int argc, char** argv, CommandLineSettings& settings);

// The /v choice for the character after the switch letter.
int DisplayDriverFromLetter(char letter);

// The longest path the system's file calls take, in characters.
const size_t kMaxPathText = MAX_PATH - 1;

struct OverlongFileName {
    char switchLetter = 0; // 'i' or 'p'; 0 when every name fits
    std::string path;      // the path as the program would use it
};

// The first of the /i and /p files whose path, resolved as the program
// resolves it (relative names join the program folder `programDir`, which
// ends in a backslash), is longer than kMaxPathText.
OverlongFileName FindOverlongFileName(const CommandLineSettings& settings, const std::string& programDir);

// Start-up, before anything is written: a /i or /p file whose path is too
// long is refused with a message box, and the answer is false.
bool CommandLineFileNamesFit(int argc, char** argv, const std::string& programDir);
