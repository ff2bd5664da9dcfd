// The question whether a material or map dropped somewhere is to be used
// itself or as a copy.  The editor's drops and the browser's ask it.
#pragma once

#include <windows.h>

constexpr int kAnswerInstance = 1;
constexpr int kAnswerCopy = 2;
constexpr int kAnswerCancelled = -1;

// Dialog 104 of resource module 1, centred on `owner`: kAnswerInstance,
// kAnswerCopy or kAnswerCancelled.  The choice is remembered for the
// program run, also when the question is then cancelled.
int AskInstanceOrCopy(HWND owner);
