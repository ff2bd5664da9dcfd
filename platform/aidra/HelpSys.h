// The help system.  One object (getHelpSys()), main thread only.
//
// help() answers an int and records every call (type, data) in a list that
// tests read.  In scripted (test) and batch runs it opens nothing; outside
// them a .chm file (type 9) is opened with the system's viewer when one
// exists, and the other types are logged.
//
// While a help window has the focus the library switches the program's
// keyboard accelerators off through the functions handed to
// setExportedFunctionPointers, and on again when the help window loses it.
#pragma once

#include <windows.h>

#include <vector>

#if defined(AIDRA_BUILD)
#define AIDRA_API __declspec(dllexport)
#else
#define AIDRA_API __declspec(dllimport)
#endif

// The two field getters are exported by the program itself.
#if defined(LUMO_PROGRAM_EXPORTS)
#define AIDRA_PROGRAM_API __declspec(dllexport)
#else
#define AIDRA_PROGRAM_API
#endif

// help() types.
constexpr int HELP_TYPE_CONTEXT = 1;  // data: context topic id
constexpr int HELP_TYPE_QUIT = 2;     // close the help system
constexpr int HELP_TYPE_CONTENTS = 3; // data 0
constexpr int HELP_TYPE_CHM = 9;      // data: address of a .chm path (char*)
constexpr int HELP_TYPE_SCRIPT = 11;  // data: scripting reference topic 0, 1 or 2

typedef void (*AccelSwitchFn)();
typedef BOOL (*AccelQueryFn)();

struct HelpCall {
    int type;
    DWORD_PTR data;
};

class HelpSys {
  public:
    HelpSys() = default;
    HelpSys(const HelpSys&) = delete;
    HelpSys& operator=(const HelpSys&) = delete;

    // The scene core's EnableAccelerators, DisableAccelerators and
    // AcceleratorsEnabled, in that order.
    AIDRA_API void setExportedFunctionPointers(AccelSwitchFn enableFn, AccelSwitchFn disableFn, AccelQueryFn enabledFn);
    // The window help is shown for (the main window).
    AIDRA_API void setHelpHWnd(HWND window);
    AIDRA_PROGRAM_API HWND getHelpHWnd() { return m_helpWnd; }
    // Context-help mode: on while the user picks an item to get help on.
    AIDRA_API void setClickHelp(int on);
    AIDRA_PROGRAM_API int getClickHelp() { return m_clickHelp; }

    // Answers 1 when the type is known (and, for type 9, the data names a
    // .chm path), else 0.
    AIDRA_API int help(int type, DWORD_PTR data);

    // A help window gained (TRUE) or lost (FALSE) the keyboard focus.
    AIDRA_API void helpWindowFocus(BOOL gotFocus);

    // Test hooks: the calls since the last clear.
    AIDRA_API std::vector<HelpCall> getRecordedCalls() const;
    AIDRA_API void clearRecordedCalls();

  private:
    void RestoreAccelerators();

    HWND m_helpWnd = nullptr;
    int m_clickHelp = 0;
    AccelSwitchFn m_enableFn = nullptr;
    AccelSwitchFn m_disableFn = nullptr;
    AccelQueryFn m_enabledFn = nullptr;
    bool m_switchedOff = false;
    std::vector<HelpCall> m_calls;
};

AIDRA_API HelpSys* getHelpSys();

// The help id of `cmd` in a table of (command, help id) pairs that ends
// with a pair whose command is 0; the end pair's help id when cmd is not
// listed; 0 for a null table.
AIDRA_API int CIDtoHID(int cmd, const int* table);

// Gives the controls of a dialog their context help ids: (control id,
// help id) pairs ending with a 0 control id.
AIDRA_API void SetDialogHelpIDs(HWND dialog, const DWORD* ids);
