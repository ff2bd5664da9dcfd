/*
 * Tests the layer that stands between a program and its modal message boxes, dialogs and file
 * pickers. A scripted test queues its answers first, because the call that asks the question
 * returns only once it is answered, and then compares the result and often the transcript of what
 * was asked. Answers, transcript, scripted mode and handlers outlive a single call, so a test that
 * swaps a handler puts one back before it ends. The CallbackBoundary tests throw from dialog
 * procedures, hooks and enumerations, and expect the exception to arrive in RecordFailure while
 * the dialog or window carries on.
 */
#include <gtest/gtest.h>

#include <thread>

#include <modal/ModalQuestion.h>
#include <modal/CallbackBoundary.h>

#include <dlgs.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "modal_tests_res.h"

namespace {

// A dialog whose OK copies the edit text into the caller's string.
INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The address of the caller's string arrives in lParam and is kept in DWLP_USER, because
        // the later WM_COMMAND does not carry it. The string must outlive the dialog, which holds
        // because ShowNameDialog blocks until the dialog closes.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, IDC_NAME, L"initial");
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Longer input is cut to 63 characters and a terminator.
            wchar_t text[64];
            GetDlgItemTextW(dialog, IDC_NAME, text, 64);
            *reinterpret_cast<std::wstring*>(GetWindowLongPtrW(dialog, DWLP_USER)) = text;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // Cancel leaves the caller's string alone, so a test can tell from the string which branch
        // ran.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// The caller's string is changed only when the dialog's own OK branch runs; the result is the id
// given to EndDialog, or whatever the layer answers in its place.
INT_PTR ShowNameDialog(std::wstring& name)
{
    return ModalDialogBox(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_DIALOG), nullptr, NameDialogProc,
                          reinterpret_cast<LPARAM>(&name));
}

TEST(ModalQuestion, MessageBoxesTakeQueuedAnswersInOrderAndAreTranscribed)
{
    // The two answers differ, so taking them in the wrong order would fail both comparisons below.
    Modal::QueueAnswer(IDNO);
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(IDNO, ModalMessageBox(nullptr, L"Save changes?", L"Lumo", MB_YESNOCANCEL));
    // The narrow call is transcribed as wide text, so both kinds of box are compared in the same
    // way.
    EXPECT_EQ(IDCANCEL, ModalMessageBoxA(nullptr, "Really?", "Caption", MB_OKCANCEL | MB_ICONERROR));

    auto asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(L"Save changes?", asked[0].text);
    EXPECT_EQ(L"Lumo", asked[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL), asked[0].style);
    EXPECT_EQ(L"Really?", asked[1].text);
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONERROR), asked[1].style);
    // Taking the transcript also empties it, so a second take finds nothing.
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

// A system dialog the seam cannot drive is answered from the queue, its text
// handed back, and never shown.
TEST(ModalQuestion, ASystemDialogTakesTheQueuedResultAndTextWithoutShowing)
{
    ModalAnswer chosen;
    chosen.result = IDOK;
    chosen.text = L"DIB ";
    Modal::QueueAnswer(chosen);
    bool shown = false;
    std::wstring text;
    // The callback stands for the real dialog. It returns IDCANCEL where the queue holds IDOK, so
    // running it would show in the result as well as in the flag.
    EXPECT_EQ(IDOK, ModalSystemDialog(L"ICCompressorChoose", &text, [&] {
                  shown = true;
                  return static_cast<INT_PTR>(IDCANCEL);
              }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(L"DIB ", text);
    auto asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::Dialog, asked[0].kind);
    EXPECT_EQ(L"ICCompressorChoose", asked[0].text);
}

// Shared by the tests that install RecordUnexpected; each sets the count to zero before the
// questions it counts.
int g_unexpectedCount = 0;
ModalQuestion g_lastUnexpected;

// Returns IDABORT because neither an MB_OK box nor the test dialogs can end with it by themselves,
// so seeing it proves that the result came from this handler.
INT_PTR RecordUnexpected(const ModalQuestion& question)
{
    ++g_unexpectedCount;
    g_lastUnexpected = question;
    return IDABORT;
}

TEST(ModalQuestion, EmptyQueueGoesToTheUnexpectedHandler)
{
    g_unexpectedCount = 0;
    // Nothing is queued here, so the box below has to fall through to the handler. The previous
    // handler goes back straight after the call, before the results are compared.
    Modal::UnexpectedHandler previous = Modal::SetUnexpectedHandler(RecordUnexpected);
    int answer = ModalMessageBox(nullptr, L"Nobody expects this", L"Lumo", MB_OK);
    Modal::SetUnexpectedHandler(previous);

    EXPECT_EQ(IDABORT, answer);
    EXPECT_EQ(1, g_unexpectedCount);
}

TEST(ModalQuestion, BatchHandlerTakesTheDefaultButton)
{
    // The expected id follows the order of the buttons: MB_ABORTRETRYIGNORE with MB_DEFBUTTON2
    // picks the second of Abort, Retry and Ignore, which is IDRETRY. Without an MB_DEFBUTTON flag
    // the first button counts.
    struct Case {
        UINT style;
        INT_PTR expected;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) {
        ModalQuestion question;
        // The icon bits share the style word with the button bits and must not change the answer.
        question.style = c.style | MB_ICONQUESTION;
        EXPECT_EQ(c.expected, Modal::AnswerWithDefault(question)) << "style " << std::hex << c.style;
    }
    // A dialog has no button style to read a default from, so it is answered with IDCANCEL.
    ModalQuestion dialog;
    dialog.kind = ModalKind::Dialog;
    EXPECT_EQ(IDCANCEL, Modal::AnswerWithDefault(dialog));
}

// A run that sweeps the program lists its few scripted answers and then
// "DEFAULT": the listed answers come first, every later question takes its
// default at once instead of ending the run.
TEST(ModalQuestion, DefaultWordAnswersEveryLaterQuestionWithItsDefault)
{
    Modal::UnexpectedHandler previous = Modal::SetUnexpectedHandler(RecordUnexpected);
    // The word is written in lower case here, so the match must not depend on case.
    SetEnvironmentVariableW(L"LUMO_MODAL_ANSWERS", L"NO,default");
    ASSERT_TRUE(Modal::ScriptFromEnvironment());
    // The script has been read by now; removing the variable keeps it from reaching a later call
    // that reads the environment.
    SetEnvironmentVariableW(L"LUMO_MODAL_ANSWERS", nullptr);
    g_unexpectedCount = 0;
    // The same question is asked twice: the listed NO answers the first, and the second gets the
    // first button, IDYES, because the list has run out.
    EXPECT_EQ(IDNO, ModalMessageBox(nullptr, L"Save changes?", L"Lumo", MB_YESNOCANCEL));
    EXPECT_EQ(IDYES, ModalMessageBox(nullptr, L"Save changes?", L"Lumo", MB_YESNOCANCEL));
    EXPECT_EQ(IDCANCEL, ModalMessageBox(nullptr, L"Really?", L"Lumo", MB_OKCANCEL | MB_DEFBUTTON2));
    std::wstring name = L"untouched";
    // The default for a dialog is IDCANCEL.
    EXPECT_EQ(IDCANCEL, ShowNameDialog(name));
    // A zero count shows that the defaults were given without calling the unexpected handler.
    EXPECT_EQ(0, g_unexpectedCount);
    EXPECT_EQ(0u, Modal::PendingAnswers());
    Modal::SetUnexpectedHandler(previous);
    Modal::TakeTranscript();
}

TEST(ModalQuestion, DialogAnswerRunsTheDialogsOwnCommandHandling)
{
    std::wstring name = L"untouched";
    // Cancel first: had the layer only returned the id without the dialog's own code running, this
    // half alone could not tell, so the OK below is needed too.
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(IDCANCEL, ShowNameDialog(name));
    EXPECT_EQ(L"untouched", name);

    // The string becomes "initial" only if WM_INITDIALOG filled the control and the IDOK branch
    // then copied it, so this proves that the real procedure ran in that order.
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(IDOK, ShowNameDialog(name));
    EXPECT_EQ(L"initial", name);

    auto asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(ModalKind::Dialog, asked[0].kind);
    // A template given by number is transcribed as a hash sign and its decimal id, here
    // IDD_NAME_DIALOG.
    EXPECT_EQ(L"#101", asked[0].text);
}

// Closes on OK alone, as some of the program's warnings do.
INT_PTR CALLBACK OkOnlyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    // TRUE for WM_INITDIALOG lets Windows set the first focus. IDCANCEL falls through to FALSE
    // here, which is what makes this dialog ignore that answer.
    return message == WM_INITDIALOG;
}

// A dialog that ignores its scripted answer is reported at once, named by
// its template and caption, and ends with the handler's result; one that
// closes on the answer is not reported.
TEST(ModalQuestion, ADialogIgnoringItsAnswerIsReportedByNameAtOnce)
{
    g_unexpectedCount = 0;
    Modal::UnexpectedHandler previous = Modal::SetUnexpectedHandler(RecordUnexpected);
    // OkOnlyDialogProc has no branch for IDCANCEL, so the dialog would stay open if the layer did
    // not step in.
    Modal::QueueAnswer(IDCANCEL);
    const INT_PTR ignored =
        ModalDialogBox(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_DIALOG), nullptr, OkOnlyDialogProc, 0);
    Modal::QueueAnswer(IDOK);
    const INT_PTR taken =
        ModalDialogBox(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_DIALOG), nullptr, OkOnlyDialogProc, 0);
    // Answer 0 sends no command: the dialog stays open for a test that acts
    // on it itself, here after a second and a half.
    Modal::QueueAnswer(0);
    // The dialog call blocks this thread, so another one has to close it. #32770 is the window
    // class of standard dialogs, and "Name" is the caption that the report below also expects.
    std::thread closer([] {
        Sleep(1500);
        PostMessageW(FindWindowW(L"#32770", L"Name"), WM_COMMAND, IDOK, 0);
    });
    const INT_PTR kept =
        ModalDialogBox(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_DIALOG), nullptr, OkOnlyDialogProc, 0);
    // Joined before any comparison, since destroying a thread that is still joinable ends the
    // program.
    closer.join();
    Modal::SetUnexpectedHandler(previous);

    EXPECT_EQ(IDABORT, ignored);
    EXPECT_EQ(IDOK, taken);
    EXPECT_EQ(IDOK, kept);
    // Three dialogs ran but only the first is reported: the second closed on its answer, and the
    // third was given 0, which asks nothing of it.
    EXPECT_EQ(1, g_unexpectedCount);
    EXPECT_EQ(ModalKind::Dialog, g_lastUnexpected.kind);
    EXPECT_EQ(L"Name", g_lastUnexpected.caption);
    // The number is the id that was ignored, IDCANCEL, which is 2.
    EXPECT_EQ(L"#101 ignored the scripted answer 2", g_lastUnexpected.text);
    Modal::TakeTranscript();
}

TEST(ModalQuestion, DialogDriverFillsControlsBeforeOk)
{
    ModalAnswer answer;
    // The driver works the open dialog itself instead of naming a result. Its text replaces the
    // "initial" set in WM_INITDIALOG, so getting "Box01" back also shows that it ran after
    // initialisation.
    answer.drive = [](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_NAME, L"Box01");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    std::wstring name;
    EXPECT_EQ(IDOK, ShowNameDialog(name));
    EXPECT_EQ(L"Box01", name);
}

TEST(ModalQuestion, FileDialogsReturnTheScriptedPath)
{
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = L"Open File";

    ModalAnswer chosen;
    // For a file dialog the result is the success flag, not a button id.
    chosen.result = 1;
    chosen.text = L"C:\\scenes\\bridge.lumo";
    Modal::QueueAnswer(chosen);
    ASSERT_TRUE(ModalGetOpenFileName(&ofn));
    EXPECT_STREQ(L"C:\\scenes\\bridge.lumo", file);
    // Both offsets count characters from the start of the path. "C:\scenes\" takes 0 to 9, so the
    // name starts at 10; "bridge." takes 10 to 16, so the extension starts at 17.
    EXPECT_EQ(10, ofn.nFileOffset);
    EXPECT_EQ(17, ofn.nFileExtension);

    // A result of 0 is a cancelled file dialog.
    Modal::QueueAnswer(0);
    EXPECT_FALSE(ModalGetSaveFileName(&ofn));

    // A buffer too small for the answer fails rather than truncating.
    char small[8] = "";
    OPENFILENAMEA narrow{};
    narrow.lStructSize = sizeof narrow;
    narrow.lpstrFile = small;
    narrow.nMaxFile = sizeof small;
    Modal::QueueAnswer(chosen);
    EXPECT_FALSE(ModalGetOpenFileNameA(&narrow));

    auto asked = Modal::TakeTranscript();
    // The failed call counts as well: a question is transcribed even when its answer cannot be
    // delivered.
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(ModalKind::OpenFile, asked[0].kind);
    EXPECT_EQ(L"Open File", asked[0].caption);
    EXPECT_EQ(ModalKind::SaveFile, asked[1].kind);
}

namespace filedrive {
// At namespace scope because the hook must convert to a plain function pointer and so cannot
// capture a local.
bool s_hookSawInit = false;
}

// The real dialog shows; the caller's hook sees its initialisation before
// the driver types a name and confirms.
TEST(ModalQuestion, AFileDialogDriverWorksTheRealDialogBehindTheCallersHook)
{
    filedrive::s_hookSawInit = false;
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = "Pick";
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOVALIDATE | OFN_HIDEREADONLY;
    ofn.lpfnHook = [](HWND, UINT message, WPARAM, LPARAM lParam) CALLBACK -> UINT_PTR {
        // CDN_INITDONE is sent once the dialog has finished arranging its controls.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE)
            filedrive::s_hookSawInit = true;
        return 0;
    };
    bool hookFirst = false;
    ModalAnswer typed;
    typed.drive = [&](HWND dialog) {
        // Copied at the moment the driver runs; reading the flag after the call would only show
        // that the hook ran at some time.
        hookFirst = filedrive::s_hookSawInit;
        // An Explorer-style dialog keeps the file name in edt1 or in the combo box cmb13,
        // depending on its layout, so both are set.
        SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>("picked.txt"));
        SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>("picked.txt"));
        // Posted rather than sent, so the driver has returned before the dialog starts to close.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(typed);
    ASSERT_TRUE(ModalGetOpenFileNameA(&ofn));
    EXPECT_TRUE(hookFirst);
    const std::string chosen = file;
    // The dialog returns a full path in a folder the test does not control, so only the last ten
    // characters, the length of "picked.txt", are compared. The size check keeps the unsigned
    // subtraction from wrapping on a shorter string.
    EXPECT_EQ("picked.txt", chosen.substr(chosen.size() > 10 ? chosen.size() - 10 : 0)) << chosen;
    // The caller's flags must read the same after the call, whatever the layer needed for its own
    // hook.
    EXPECT_EQ(static_cast<DWORD>(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOVALIDATE | OFN_HIDEREADONLY), ofn.Flags);
    Modal::TakeTranscript();
}

// Throws from its handler of WM_USER, which it posts to itself on
// opening before pressing OK.
INT_PTR CALLBACK ThrowingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // Posted messages keep their order, so the throwing WM_USER is handled before the OK that
        // closes the dialog.
        PostMessageW(dialog, WM_USER, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    if (message == WM_USER)
        throw std::runtime_error("a handler failed");
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

// Written by RecordFailure; a test clears the count before the step it measures.
int s_failures = 0;
std::string s_failure;

// Must be called while an exception is being handled: the bare throw raises that exception again
// so that its text can be read, and with none in flight it would end the program.
void RecordFailure()
{
    try {
        throw;
    } catch (const std::exception& e) {
        s_failure = e.what();
    }
    ++s_failures;
}

// An exception thrown by a dialog's handler reaches the program's failure
// handler, interactive or scripted, and the dialog goes on to its answer.
TEST(ModalQuestion, AHandlersExceptionGoesToTheFailureHandlerAndTheDialogGoesOn)
{
    Modal::SetCallbackFailureHandler(RecordFailure);
    // The order matters: the last pass leaves scripted mode on, as the tests that queue answers
    // need it.
    for (bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "scripted" : "interactive");
        s_failures = 0;
        s_failure.clear();
        Modal::SetScripted(scripted);
        // The interactive pass queues nothing and closes through the OK that the dialog posts to
        // itself.
        if (scripted)
            Modal::QueueAnswer(IDOK);
        EXPECT_EQ(IDOK, ModalDialogBox(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_DIALOG), nullptr,
                                       ThrowingDialogProc, 0));
        EXPECT_EQ(1, s_failures);
        EXPECT_EQ("a handler failed", s_failure);
    }
    Modal::TakeTranscript();
    Modal::SetCallbackFailureHandler(nullptr);
}

namespace modeless {
// Filled by RecordingThrowingProc in order of arrival, so the test can compare the whole sequence.
std::vector<UINT> s_seen;
LPARAM s_initParam = 0;
} // namespace modeless

// Records what it hears; throws from its handlers of WM_SETFONT (which
// comes before WM_INITDIALOG, while the dialog is made) and WM_USER.
INT_PTR CALLBACK RecordingThrowingProc(HWND, UINT message, WPARAM, LPARAM lParam)
{
    // Recorded before any throw below, so a message that fails is still listed. WM_USER + 1 is
    // recorded without throwing, to show that messages still arrive after a failure.
    if (message == WM_SETFONT || message == WM_INITDIALOG || message == WM_USER || message == WM_USER + 1 ||
        message == WM_NCDESTROY)
        modeless::s_seen.push_back(message);
    if (message == WM_INITDIALOG) {
        modeless::s_initParam = lParam;
        return TRUE;
    }
    if (message == WM_SETFONT || message == WM_USER)
        throw std::runtime_error("a modeless handler failed");
    return FALSE;
}

// A modeless dialog's procedure hears every message, the caller's parameter
// with WM_INITDIALOG, and its failures, before and after WM_INITDIALOG, go
// to the failure handler while the dialog lives on.
TEST(CallbackBoundary, AModelessDialogsFailuresGoToTheHandlerAndTheDialogLivesOn)
{
    Modal::SetCallbackFailureHandler(RecordFailure);
    s_failures = 0;
    modeless::s_seen.clear();
    HWND dialog = ModelessDialogW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_DIALOG), nullptr,
                                  RecordingThrowingProc, 1234);
    // The WM_SETFONT failure has already happened by now, and it must not stop the dialog from
    // being made.
    ASSERT_TRUE(dialog != nullptr);
    EXPECT_EQ(1234, modeless::s_initParam);
    // One failure so far, from WM_SETFONT; the WM_USER sent below brings the count to two.
    EXPECT_EQ(1, s_failures);
    SendMessageW(dialog, WM_USER, 0, 0);
    EXPECT_EQ(2, s_failures);
    EXPECT_EQ("a modeless handler failed", s_failure);
    EXPECT_TRUE(IsWindow(dialog));
    SendMessageW(dialog, WM_USER + 1, 0, 0);
    DestroyWindow(dialog);
    const std::vector<UINT> expected = {WM_SETFONT, WM_INITDIALOG, WM_USER, WM_USER + 1, WM_NCDESTROY};
    EXPECT_EQ(expected, modeless::s_seen);
    Modal::SetCallbackFailureHandler(nullptr);
}

// A file dialog shown for real: the caller's hook runs behind the seam's,
// so its failure reaches the handler and the dialog ends as the hook asked.
TEST(CallbackBoundary, AFileDialogHooksFailureGoesToTheHandler)
{
    Modal::SetCallbackFailureHandler(RecordFailure);
    // Scripted mode is switched off so that the real dialog opens; it is switched on again right
    // after the call.
    Modal::SetScripted(false);
    s_failures = 0;
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    ofn.lpfnHook = [](HWND hook, UINT message, WPARAM, LPARAM lParam) CALLBACK -> UINT_PTR {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE) {
            // The hook's window is a child of the dialog, so the cancel goes to the parent. It is
            // posted before the throw, since nothing after the throw would run and the dialog
            // would stay open.
            PostMessageA(GetParent(hook), WM_COMMAND, IDCANCEL, 0);
            throw std::runtime_error("a file hook failed");
        }
        return 0;
    };
    // Kept for the comparison below, because the layer puts its own hook in the structure during
    // the call.
    const LPOFNHOOKPROC hook = ofn.lpfnHook;
    EXPECT_FALSE(ModalGetOpenFileNameA(&ofn));
    Modal::SetScripted(true);
    EXPECT_EQ(1, s_failures);
    EXPECT_EQ("a file hook failed", s_failure);
    EXPECT_EQ(hook, ofn.lpfnHook) << "the caller's hook is put back";
    Modal::TakeTranscript();
    Modal::SetCallbackFailureHandler(nullptr);
}

namespace guarded {
int s_calls = 0;
}

LRESULT CALLBACK ThrowingHook(int, WPARAM, LPARAM)
{
    ++guarded::s_calls;
    throw std::runtime_error("a hook failed");
}

BOOL CALLBACK ThrowingEnum(HWND, LPARAM)
{
    ++guarded::s_calls;
    throw std::runtime_error("an enumeration failed");
}

// A hook's failure lets the event pass; an enumeration's ends it.
TEST(CallbackBoundary, HooksAndEnumerationsPassTheirFailuresToTheHandler)
{
    Modal::SetCallbackFailureHandler(RecordFailure);
    s_failures = 0;
    // Two hidden windows on this thread: the first receives the message for the hook, and both
    // give the enumeration more than one window to visit.
    HWND first = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(first && second);

    guarded::s_calls = 0;
    // The guarded procedure is passed as a template argument, since Windows takes a plain function
    // pointer with no room for extra state.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, GuardedHookProc<ThrowingHook>, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook != nullptr);
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"heard"));
    UnhookWindowsHookEx(hook);
    // Other messages may be sent on this thread while the hook is set, so the number of calls has
    // only a lower bound, but each call must give exactly one failure.
    EXPECT_LE(1, guarded::s_calls);
    EXPECT_EQ(guarded::s_calls, s_failures);
    wchar_t text[16] = L"";
    GetWindowTextW(first, text, 16);
    EXPECT_STREQ(L"heard", text) << "the message reached the window";

    guarded::s_calls = 0;
    s_failures = 0;
    EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId(), GuardedEnumProc<ThrowingEnum>, 0));
    // At least two windows exist, so a single call proves that the failure stopped the
    // enumeration.
    EXPECT_EQ(1, guarded::s_calls);
    EXPECT_EQ(1, s_failures);
    EXPECT_EQ("an enumeration failed", s_failure);
    DestroyWindow(first);
    DestroyWindow(second);
    Modal::SetCallbackFailureHandler(nullptr);
}

} // namespace
