// The one path through which the stand-in libraries show modal UI.  It goes
// through the program's modal-question seam, so a scripted run (tests)
// answers from the seam's queue, and in batch mode nothing is shown and the
// default answer comes back at once.
#pragma once

#include <baskel/BaskelExport.h>

#include <windows.h>

enum class StandinModalKind { MessageBox = 0, Dialog = 1 };

struct StandinModalArgs {
    HWND owner = nullptr;
    // Message boxes.
    const char* text = "";
    const char* caption = "";
    UINT style = MB_OK;
    // Dialogs.
    HINSTANCE instance = nullptr;
    const char* dialogTemplate = nullptr; // name or MAKEINTRESOURCEA(id)
    DLGPROC proc = nullptr;
    LPARAM param = 0;
};

// The message box button or the dialog result.
BASKEL_API INT_PTR StandinModal(StandinModalKind kind, const StandinModalArgs& args);

// Batch mode: no modal UI at all, every question takes its default answer.
BASKEL_API void SetStandinBatchMode(bool batch);
BASKEL_API bool GetStandinBatchMode();
// True when a stand-in may show or start real UI: not batch mode, not a
// scripted (test) run, not the static build.
BASKEL_API bool StandinCanShowUI();

// Test hook: queues the answer of the next question of that kind on the
// modal-question seam.
BASKEL_API void BaskelSetTestAnswer(StandinModalKind kind, INT_PTR value);
