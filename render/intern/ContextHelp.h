// The render dialogs' help: the system menu's context-help command asks
// the help system for the dialog's topic.
#pragma once

#include <aidra/HelpSys.h>

#include <windows.h>

// True, after asking for `topic`, when the message is that command.
inline bool AnswerContextHelp(UINT message, WPARAM wParam, DWORD topic)
{
    if (message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_CONTEXTHELP)
        return false;
    getHelpSys()->help(HELP_TYPE_CONTEXT, topic);
    return true;
}
