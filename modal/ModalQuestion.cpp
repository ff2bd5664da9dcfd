#include <modal/ModalQuestion.h>

#include <modal/CallbackBoundary.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>

namespace {

struct SeamState {
    std::mutex lock;
    bool scripted = false;
    std::deque<ModalAnswer> answers;
    std::vector<ModalQuestion> transcript;
    Modal::UnexpectedHandler unexpected = nullptr;
};

SeamState& State()
{
    static SeamState state;
    return state;
}

// How long a scripted dialog may stay open after its driver ran before the
// seam treats it as stuck.  A plain answer (a command sent to the dialog)
// gets far less: a dialog that closes on it has done so, or has posted what
// closes it, by the time its queue runs dry, so what is still open a moment
// later ignored the answer, and every run that met it would otherwise wait
// the full time.
constexpr UINT kDialogWatchdogMs = 10000;
constexpr UINT kIgnoredAnswerMs = 1000;
constexpr UINT_PTR kWatchdogTimerId = 0x4C4D;
const wchar_t kDriveProp[] = L"LumoModalDrive";

std::wstring Widen(const char* text)
{
    if (!text)
        return std::wstring();
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(length - 1));
    return narrow;
}

std::wstring TemplateName(LPCWSTR dialogTemplate)
{
    if (IS_INTRESOURCE(dialogTemplate))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(dialogTemplate));
    return dialogTemplate;
}

std::wstring TemplateNameA(LPCSTR dialogTemplate)
{
    if (IS_INTRESOURCE(dialogTemplate))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(dialogTemplate));
    return Widen(dialogTemplate);
}

INT_PTR ReportAndExit(const ModalQuestion& question)
{
    fprintf(stderr, "unexpected modal question (kind %d): caption \"%s\", text \"%s\"\n",
            static_cast<int>(question.kind), Narrow(question.caption).c_str(), Narrow(question.text).c_str());
    fflush(stderr);
    ExitProcess(Modal::kUnexpectedQuestionExitCode);
}

// A program run by a test appends every question to the file named by
// LUMO_MODAL_TRANSCRIPT, one line each: kind, caption and text separated by
// "|", line breaks of the text written as "\n".  The test reads it back.
void AppendToTranscriptFile(const ModalQuestion& question)
{
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"LUMO_MODAL_TRANSCRIPT", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    FILE* file = _wfopen(path, L"ab");
    if (!file)
        return;
    std::string text = Narrow(question.text);
    std::string escaped;
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c != '\r')
            escaped += c;
    }
    fprintf(file, "%d|%s|%s\n", static_cast<int>(question.kind), Narrow(question.caption).c_str(), escaped.c_str());
    fclose(file);
}

// Records the question and, when scripted, finds its answer.  Answers false
// when the question must be shown for real.
bool ScriptedAnswer(const ModalQuestion& question, ModalAnswer& answer)
{
    SeamState& state = State();
    Modal::UnexpectedHandler handler;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.transcript.push_back(question);
        AppendToTranscriptFile(question);
        if (!state.scripted)
            return false;
        if (!state.answers.empty()) {
            answer = state.answers.front();
            state.answers.pop_front();
            return true;
        }
        handler = state.unexpected ? state.unexpected : ReportAndExit;
    }
    answer = ModalAnswer();
    answer.result = handler(question);
    return true;
}

// The dialog's own procedure, through the boundary: a failure it has
// handled answers FALSE (the message not handled).
INT_PTR CallUserProc(DLGPROC proc, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallbackBoundary<INT_PTR>([&] { return proc(dialog, message, wParam, lParam); }, FALSE);
}

Modal::CallbackFailureHandler s_callbackFailure = nullptr;

struct DriveContext {
    DLGPROC userProc;
    LPARAM userParam;
    ModalAnswer answer;
    UINT driveMessage;
    std::wstring templateName;
};

thread_local DriveContext* t_pendingDrive = nullptr;

std::wstring WindowCaption(HWND window)
{
    wchar_t caption[256] = L"";
    GetWindowTextW(window, caption, 256);
    return caption;
}

// A scripted dialog still open after its answer: the question names the
// dialog (template and caption) and what it was answered, and goes to the
// unexpected-question handler, whose result ends the dialog.  A program
// run by a test also writes it to its transcript file, which the test
// shows when it fails.
INT_PTR ReportStuckDialog(HWND dialog, const DriveContext& context)
{
    ModalQuestion stuck;
    stuck.kind = ModalKind::Dialog;
    stuck.caption = WindowCaption(dialog);
    if (context.answer.drive)
        stuck.text = context.templateName + L" is still open after its scripted driver ran";
    else
        stuck.text = context.templateName + L" ignored the scripted answer " + std::to_wstring(context.answer.result);
    SeamState& state = State();
    Modal::UnexpectedHandler handler;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        AppendToTranscriptFile(stuck);
        handler = state.unexpected ? state.unexpected : ReportAndExit;
    }
    return handler(stuck);
}

UINT DriveMessage()
{
    static UINT message = RegisterWindowMessageW(L"LumoModalDriveDialog");
    return message;
}

// Stands between the dialog manager and the dialog's own procedure while a
// scripted answer drives the dialog.
INT_PTR CALLBACK DrivenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* context = static_cast<DriveContext*>(GetPropW(dialog, kDriveProp));
    if (message == WM_INITDIALOG) {
        context = reinterpret_cast<DriveContext*>(lParam);
        SetPropW(dialog, kDriveProp, context);
        INT_PTR result = CallUserProc(context->userProc, dialog, message, wParam, context->userParam);
        PostMessageW(dialog, context->driveMessage, 0, 0);
        return result;
    }
    if (!context)
        context = t_pendingDrive;
    if (!context)
        return FALSE;
    if (message == context->driveMessage) {
        if (context->answer.drive) {
            SetTimer(dialog, kWatchdogTimerId, kDialogWatchdogMs, nullptr);
            context->answer.drive(dialog);
        } else {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(context->answer.result, BN_CLICKED), 0);
            // Answer 0 is no command: it keeps the dialog open for a test
            // that acts on it itself, which gets a driven dialog's time.
            SetTimer(dialog, kWatchdogTimerId, context->answer.result == 0 ? kDialogWatchdogMs : kIgnoredAnswerMs,
                     nullptr);
        }
        return TRUE;
    }
    if (message == WM_TIMER && wParam == kWatchdogTimerId) {
        KillTimer(dialog, kWatchdogTimerId);
        EndDialog(dialog, ReportStuckDialog(dialog, *context));
        return TRUE;
    }
    INT_PTR result = CallUserProc(context->userProc, dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        RemovePropW(dialog, kDriveProp);
    return result;
}

// An interactive dialog: the dialog manager calls this procedure, which
// passes every message to the dialog's own through the boundary.
struct GuardContext {
    DLGPROC userProc;
    LPARAM userParam;
};

const wchar_t kGuardProp[] = L"LumoModalGuard";
thread_local GuardContext* t_pendingGuard = nullptr;

INT_PTR CALLBACK BoundaryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* context = static_cast<GuardContext*>(GetPropW(dialog, kGuardProp));
    if (message == WM_INITDIALOG) {
        context = reinterpret_cast<GuardContext*>(lParam);
        SetPropW(dialog, kGuardProp, context);
        return CallUserProc(context->userProc, dialog, message, wParam, context->userParam);
    }
    // Messages before WM_INITDIALOG (the font) come while the dialog is made.
    if (!context)
        context = t_pendingGuard;
    if (!context)
        return FALSE;
    INT_PTR result = CallUserProc(context->userProc, dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        RemovePropW(dialog, kGuardProp);
    return result;
}

template <typename ShowDialog> INT_PTR GuardDialog(DLGPROC proc, LPARAM param, ShowDialog show)
{
    GuardContext context{proc, param};
    GuardContext* outer = t_pendingGuard;
    t_pendingGuard = &context;
    INT_PTR result = show(reinterpret_cast<LPARAM>(&context));
    t_pendingGuard = outer;
    return result;
}

template <typename ShowDialog>
INT_PTR DriveDialog(DLGPROC proc, LPARAM param, const ModalAnswer& answer, const std::wstring& templateName,
                    ShowDialog show)
{
    DriveContext context{proc, param, answer, DriveMessage(), templateName};
    DriveContext* outer = t_pendingDrive;
    t_pendingDrive = &context;
    INT_PTR result = show(reinterpret_cast<LPARAM>(&context));
    t_pendingDrive = outer;
    return result;
}

template <typename Ofn, typename Char>
BOOL AnswerFileDialog(Ofn* ofn, const ModalAnswer& answer, const std::basic_string<Char>& path)
{
    if (!answer.result)
        return FALSE;
    if (!ofn->lpstrFile || ofn->nMaxFile <= path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    path.copy(ofn->lpstrFile, path.size());
    ofn->lpstrFile[path.size()] = 0;
    size_t slash = path.find_last_of(static_cast<Char>('\\'));
    ofn->nFileOffset = static_cast<WORD>(slash == std::basic_string<Char>::npos ? 0 : slash + 1);
    size_t dot = path.find_last_of(static_cast<Char>('.'));
    ofn->nFileExtension =
        static_cast<WORD>(dot == std::basic_string<Char>::npos || dot < ofn->nFileOffset ? 0 : dot + 1);
    return TRUE;
}

// A file dialog's hook runs behind one of the seam's own, which passes
// every call through the boundary; a scripted file dialog with a driver
// shows the real dialog, and that hook hands it to the driver once it is up.
struct FileHookContext {
    LPOFNHOOKPROC userHook;
    const ModalAnswer* answer; // null: not driven
    bool driven;
};

thread_local FileHookContext* t_fileHook = nullptr;

UINT_PTR CALLBACK BoundaryFileHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam)
{
    FileHookContext* context = t_fileHook;
    if (!context)
        return 0;
    const LPOFNHOOKPROC userHook = context->userHook;
    const UINT_PTR result =
        userHook ? CallbackBoundary<UINT_PTR>([&] { return userHook(hook, message, wParam, lParam); }, 0) : 0;
    if (context->answer && !context->driven && message == WM_NOTIFY &&
        reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE) {
        context->driven = true;
        context->answer->drive(GetParent(hook));
    }
    return result;
}

// Shows the dialog with the seam's hook in front of the caller's: with a
// driver, always (an explorer dialog, so that it hears CDN_INITDONE);
// without one, only where the caller has a hook, in the caller's style.
template <typename Ofn, typename ShowDialog> BOOL HookFileDialog(Ofn* ofn, const ModalAnswer* answer, ShowDialog show)
{
    const DWORD flags = ofn->Flags;
    const LPOFNHOOKPROC hook = ofn->lpfnHook;
    const bool callerHook = (flags & OFN_ENABLEHOOK) && hook;
    if (!answer && !callerHook)
        return show();
    FileHookContext context{callerHook ? hook : nullptr, answer, false};
    FileHookContext* outer = t_fileHook;
    t_fileHook = &context;
    if (answer)
        ofn->Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn->lpfnHook = BoundaryFileHook;
    const BOOL chosen = show();
    ofn->Flags = flags;
    ofn->lpfnHook = hook;
    t_fileHook = outer;
    return chosen;
}

ModalQuestion FileQuestion(ModalKind kind, const wchar_t* title)
{
    ModalQuestion question;
    question.kind = kind;
    question.caption = title ? title : L"";
    return question;
}

// The word of LUMO_MODAL_ANSWERS that answers every question after the
// listed ones with its default, for runs that sweep the whole program.
const wchar_t kAnswerDefaultsWord[] = L"DEFAULT";

int ParseAnswerWord(const std::wstring& word)
{
    static const struct {
        const wchar_t* name;
        int id;
    } kNames[] = {{L"OK", IDOK},         {L"CANCEL", IDCANCEL}, {L"ABORT", IDABORT}, {L"RETRY", IDRETRY},
                  {L"IGNORE", IDIGNORE}, {L"YES", IDYES},       {L"NO", IDNO}};
    for (const auto& name : kNames) {
        if (_wcsicmp(word.c_str(), name.name) == 0)
            return name.id;
    }
    return _wtoi(word.c_str());
}

} // namespace

int ModalMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)
{
    ModalQuestion question;
    question.kind = ModalKind::MessageBox;
    question.text = text ? text : L"";
    question.caption = caption ? caption : L"";
    question.style = style;
    ModalAnswer answer;
    if (ScriptedAnswer(question, answer))
        return static_cast<int>(answer.result);
    return MessageBoxW(owner, text, caption, style);
}

int ModalMessageBoxA(HWND owner, const char* text, const char* caption, UINT style)
{
    std::wstring wideText = Widen(text);
    std::wstring wideCaption = Widen(caption);
    return ModalMessageBox(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, style);
}

INT_PTR ModalDialogBox(HINSTANCE instance, LPCWSTR dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    ModalQuestion question;
    question.kind = ModalKind::Dialog;
    question.text = TemplateName(dialogTemplate);
    ModalAnswer answer;
    if (!ScriptedAnswer(question, answer))
        return GuardDialog(proc, param, [&](LPARAM context) {
            return DialogBoxParamW(instance, dialogTemplate, owner, BoundaryDialogProc, context);
        });
    return DriveDialog(proc, param, answer, question.text, [&](LPARAM context) {
        return DialogBoxParamW(instance, dialogTemplate, owner, DrivenDialogProc, context);
    });
}

INT_PTR ModalSystemDialog(const wchar_t* name, std::wstring* answerText, const std::function<INT_PTR()>& show)
{
    ModalQuestion question;
    question.kind = ModalKind::Dialog;
    question.text = name ? name : L"";
    ModalAnswer answer;
    if (!ScriptedAnswer(question, answer))
        return show();
    if (answerText)
        *answerText = answer.text;
    return answer.result;
}

INT_PTR ModalDialogBoxA(HINSTANCE instance, LPCSTR dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    ModalQuestion question;
    question.kind = ModalKind::Dialog;
    question.text = TemplateNameA(dialogTemplate);
    ModalAnswer answer;
    if (!ScriptedAnswer(question, answer))
        return GuardDialog(proc, param, [&](LPARAM context) {
            return DialogBoxParamA(instance, dialogTemplate, owner, BoundaryDialogProc, context);
        });
    return DriveDialog(proc, param, answer, question.text, [&](LPARAM context) {
        return DialogBoxParamA(instance, dialogTemplate, owner, DrivenDialogProc, context);
    });
}

BOOL ModalGetOpenFileName(OPENFILENAMEW* ofn)
{
    ModalAnswer answer;
    if (!ScriptedAnswer(FileQuestion(ModalKind::OpenFile, ofn->lpstrTitle), answer))
        return HookFileDialog(ofn, nullptr, [ofn] { return GetOpenFileNameW(ofn); });
    if (answer.drive)
        return HookFileDialog(ofn, &answer, [ofn] { return GetOpenFileNameW(ofn); });
    return AnswerFileDialog(ofn, answer, answer.text);
}

BOOL ModalGetSaveFileName(OPENFILENAMEW* ofn)
{
    ModalAnswer answer;
    if (!ScriptedAnswer(FileQuestion(ModalKind::SaveFile, ofn->lpstrTitle), answer))
        return HookFileDialog(ofn, nullptr, [ofn] { return GetSaveFileNameW(ofn); });
    if (answer.drive)
        return HookFileDialog(ofn, &answer, [ofn] { return GetSaveFileNameW(ofn); });
    return AnswerFileDialog(ofn, answer, answer.text);
}

BOOL ModalGetOpenFileNameA(OPENFILENAMEA* ofn)
{
    std::wstring title = Widen(ofn->lpstrTitle);
    ModalAnswer answer;
    if (!ScriptedAnswer(FileQuestion(ModalKind::OpenFile, title.c_str()), answer))
        return HookFileDialog(ofn, nullptr, [ofn] { return GetOpenFileNameA(ofn); });
    if (answer.drive)
        return HookFileDialog(ofn, &answer, [ofn] { return GetOpenFileNameA(ofn); });
    return AnswerFileDialog(ofn, answer, Narrow(answer.text));
}

BOOL ModalGetSaveFileNameA(OPENFILENAMEA* ofn)
{
    std::wstring title = Widen(ofn->lpstrTitle);
    ModalAnswer answer;
    if (!ScriptedAnswer(FileQuestion(ModalKind::SaveFile, title.c_str()), answer))
        return HookFileDialog(ofn, nullptr, [ofn] { return GetSaveFileNameA(ofn); });
    if (answer.drive)
        return HookFileDialog(ofn, &answer, [ofn] { return GetSaveFileNameA(ofn); });
    return AnswerFileDialog(ofn, answer, Narrow(answer.text));
}

namespace Modal {

void SetScripted(bool scripted)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().scripted = scripted;
}

bool IsScripted()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().scripted;
}

void QueueAnswer(const ModalAnswer& answer)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().answers.push_back(answer);
}

void QueueAnswer(INT_PTR result)
{
    ModalAnswer answer;
    answer.result = result;
    QueueAnswer(answer);
}

size_t PendingAnswers()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().answers.size();
}

void ClearAnswers()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().answers.clear();
}

std::vector<ModalQuestion> TakeTranscript()
{
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<ModalQuestion> taken;
    taken.swap(State().transcript);
    return taken;
}

UnexpectedHandler SetUnexpectedHandler(UnexpectedHandler handler)
{
    std::lock_guard<std::mutex> guard(State().lock);
    UnexpectedHandler previous = State().unexpected;
    State().unexpected = handler;
    return previous;
}

INT_PTR AnswerWithDefault(const ModalQuestion& question)
{
    if (question.kind != ModalKind::MessageBox)
        return question.kind == ModalKind::Dialog ? IDCANCEL : 0;
    // The buttons of each MB_ type, in order; MB_DEFBUTTONn picks one.
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},                 // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},         // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},                // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},      // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    UINT type = question.style & MB_TYPEMASK;
    UINT button = (question.style & MB_DEFMASK) >> 8;
    if (type >= sizeof kButtons / sizeof kButtons[0] || button > 2)
        return IDOK;
    return kButtons[type][button];
}

bool ScriptFromEnvironment()
{
    wchar_t buffer[1024];
    SetLastError(0);
    DWORD length = GetEnvironmentVariableW(L"LUMO_MODAL_ANSWERS", buffer, 1024);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return false;
    if (length >= 1024)
        length = 0;
    std::wstring list(buffer, length);
    SetScripted(true);
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos)
            comma = list.size();
        std::wstring word = list.substr(start, comma - start);
        if (_wcsicmp(word.c_str(), kAnswerDefaultsWord) == 0)
            SetUnexpectedHandler(AnswerWithDefault);
        else if (!word.empty())
            QueueAnswer(static_cast<INT_PTR>(ParseAnswerWord(word)));
        start = comma + 1;
    }
    return true;
}

} // namespace Modal

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        Modal::ScriptFromEnvironment();
    return TRUE;
}

void Modal::SetCallbackFailureHandler(CallbackFailureHandler handler)
{
    s_callbackFailure = handler;
}

void Modal::HandleCallbackFailure()
{
    if (s_callbackFailure) {
        s_callbackFailure();
        return;
    }
    OutputDebugStringA("LumoModal: an exception left a procedure the system called; ending the process\n");
    fprintf(stderr, "an exception left a procedure the system called\n");
    fflush(stderr);
    std::terminate();
}
