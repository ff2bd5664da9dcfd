// File Reset: the scene emptied and every tool, dialog and panel that keeps
// scene state put back to its start-up state, then the start-up scene
// loaded when there is one.  Also the debug listing of the nodes' group
// flags.
#pragma once

#include <windows.h>

#include <string>

class INode;

namespace SceneFiles {

constexpr int kResetQuestionDialog = 456;
constexpr DWORD kResetHelpId = 9050;

// With `noQuestion` 0 the user is asked first and "No" changes nothing.
// Answers 0.
int ResetSceneCommand(int noQuestion);
// The question's procedure: ends with 1 for "Yes", 2 for "No".
INT_PTR CALLBACK ResetQuestionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The start-up scene's full path.
const char* StartupScenePath();

// Lists every scene node on the debug output, indented by depth, with its
// flag words and group state: one NodeGroupFlagsLine each.
void DumpNodeGroupFlags();
std::string NodeGroupFlagsLine(INode* node);

} // namespace SceneFiles
