// The one road for every message box and modal dialog of the program.
//
// Interactively these functions show the real message box or dialog.  When
// scripted (tests, batch runs) every question takes its answer from a queue
// instead, and a question that finds the queue empty goes to the
// unexpected-question handler, so nothing ever waits for a person who is
// not there.  Every question asked is kept in a transcript that tests read.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

#ifdef LUMO_MODAL_BUILD
#define LUMO_MODAL_API __declspec(dllexport)
#else
#define LUMO_MODAL_API __declspec(dllimport)
#endif

enum class ModalKind { MessageBox = 0, Dialog = 1, OpenFile = 2, SaveFile = 3 };

struct ModalQuestion {
    ModalKind kind = ModalKind::MessageBox;
    std::wstring caption; // message box caption, file dialog title
    std::wstring text;    // message box text, dialog template ("#id" or name)
    UINT style = 0;       // MB_ flags of a message box
};

struct ModalAnswer {
    // Message boxes: the button id.  Dialogs: the command sent to the dialog
    // (IDOK, IDCANCEL, ...) when no driver is given.  File dialogs: nonzero
    // to accept `text` as the chosen file, 0 to cancel.
    INT_PTR result = IDOK;
    std::wstring text;
    // Dialogs: runs once the dialog is initialised, with the dialog's
    // window; it sets controls and must end the dialog (usually by sending
    // it WM_COMMAND IDOK).  File dialogs: given, the real dialog shows and
    // the driver runs once it is up (after the caller's hook has seen its
    // initialisation); the dialog's own answer is the result.
    std::function<void(HWND)> drive;
};

// The questions.  Same arguments and results as the Win32 calls they stand
// for.
LUMO_MODAL_API int ModalMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);
LUMO_MODAL_API int ModalMessageBoxA(HWND owner, const char* text, const char* caption, UINT style);
LUMO_MODAL_API INT_PTR ModalDialogBox(HINSTANCE instance, LPCWSTR dialogTemplate, HWND owner, DLGPROC proc,
                                      LPARAM param);
LUMO_MODAL_API INT_PTR ModalDialogBoxA(HINSTANCE instance, LPCSTR dialogTemplate, HWND owner, DLGPROC proc,
                                       LPARAM param);
// A system dialog the seam has no form of its own for (the compressor
// choice of Video for Windows): asked as a dialog question whose text is
// `name`.  Scripted, the answer's result is the answer and its text goes to
// `answerText` (when given); otherwise `show` runs the real dialog and its
// result is the answer.
LUMO_MODAL_API INT_PTR ModalSystemDialog(const wchar_t* name, std::wstring* answerText,
                                         const std::function<INT_PTR()>& show);
LUMO_MODAL_API BOOL ModalGetOpenFileName(OPENFILENAMEW* ofn);
LUMO_MODAL_API BOOL ModalGetSaveFileName(OPENFILENAMEW* ofn);
LUMO_MODAL_API BOOL ModalGetOpenFileNameA(OPENFILENAMEA* ofn);
LUMO_MODAL_API BOOL ModalGetSaveFileNameA(OPENFILENAMEA* ofn);

namespace Modal {

// Exit code of a process that met a question nobody scripted an answer for.
constexpr int kUnexpectedQuestionExitCode = 86;

// Answers the question when the queue is empty; its result is the answer.
using UnexpectedHandler = INT_PTR (*)(const ModalQuestion& question);

LUMO_MODAL_API void SetScripted(bool scripted);
LUMO_MODAL_API bool IsScripted();
LUMO_MODAL_API void QueueAnswer(const ModalAnswer& answer);
LUMO_MODAL_API void QueueAnswer(INT_PTR result);
LUMO_MODAL_API size_t PendingAnswers();
LUMO_MODAL_API void ClearAnswers();
// Returns the questions asked since the last call and forgets them.
LUMO_MODAL_API std::vector<ModalQuestion> TakeTranscript();
// Returns the previous handler.  The default one reports the question on
// standard error and ends the process with kUnexpectedQuestionExitCode.
LUMO_MODAL_API UnexpectedHandler SetUnexpectedHandler(UnexpectedHandler handler);
// A handler for batch runs: every message box takes its default button,
// every dialog is cancelled, every file dialog is cancelled.
LUMO_MODAL_API INT_PTR AnswerWithDefault(const ModalQuestion& question);

// Reads LUMO_MODAL_ANSWERS, a comma-separated list of answers ("OK", "YES",
// "NO", "CANCEL", "ABORT", "RETRY", "IGNORE" or a number), used by tests that
// run the real program: when the variable exists the seam is scripted and
// the listed answers are queued.  The word "DEFAULT" makes AnswerWithDefault
// the unexpected-question handler, so that every question after the queued
// ones takes its default at once.  Returns whether the variable existed.
// Such a program also appends every question it meets to the file named by
// LUMO_MODAL_TRANSCRIPT, when set: one line "kind|caption|text" each, with
// the text's line breaks written as "\n".
LUMO_MODAL_API bool ScriptFromEnvironment();

} // namespace Modal
