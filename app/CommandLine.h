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
