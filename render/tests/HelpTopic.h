// The topic a window's context-help command (the system menu's "?") asks
// the help system for; -1 when it asks for none.
#pragma once

#include <aidra/HelpSys.h>

#include <windows.h>

#include <vector>

inline long long HelpTopicAsked(HWND window)
{
    getHelpSys()->clearRecordedCalls();
    SendMessageA(window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    const std::vector<HelpCall> calls = getHelpSys()->getRecordedCalls();
    if (calls.size() != 1 || calls[0].type != HELP_TYPE_CONTEXT)
        return -1;
    return static_cast<long long>(calls[0].data);
}
