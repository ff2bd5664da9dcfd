/*
 * Runs the listener window, which stacks a macro pane, an output pane and a one-line input pane,
 * and keeps a separate error log in memory. Creating the window builds the panes and hooks the
 * input pane, so that Return sends the typed line to the engine. Text from elsewhere enters
 * through the two append functions, which do nothing while the window is closed. The pane handles
 * are shared by the whole file and are valid only between the window's creation and its
 * destruction. The error log does not depend on the window.
 */
#include "intern/Listener.h"

#include "intern/Engine.h"
#include "intern/ScriptFont.h"

#include <modal/CallbackBoundary.h>

#include <windows.h>

namespace quenta {

namespace {

constexpr wchar_t kListenerClass[] = L"QuentaListener";
constexpr int kMacroPaneId = 1;
constexpr int kOutputPaneId = 2;
constexpr int kInputPaneId = 3;
constexpr int kInputHeight = 24;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
// Longest error log kept in memory; older text is dropped first.
constexpr size_t kMaxErrorLogBytes = 64 * 1024;

HWND s_window = nullptr;
HWND s_macroPane = nullptr;
HWND s_outputPane = nullptr;
HWND s_inputPane = nullptr;
// The edit control's own procedure, saved when the input pane is hooked; InputPaneProc passes on
// to it what it does not handle.
WNDPROC s_inputDefaultProc = nullptr;
std::string s_errorLog;

// Finds the module that contains this function, which for a DLL differs from the executable. The
// reference count is left unchanged, so the handle must not be freed.
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// Converts UTF-8 in two calls, the first to measure and the second to fill. Passing the explicit
// length leaves the terminator out of the count; empty text measures 0 and skips the second call.
std::wstring Widen(const std::string& text)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], n);
    }
    return out;
}

std::string Narrow(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], n, nullptr, nullptr);
    }
    return out;
}

void AppendToPane(HWND pane, const std::string& line)
{
    if (pane == nullptr) {
        return;
    }
    // Edit controls break lines at a carriage return and line feed pair.
    std::wstring text = Widen(line) + L"\r\n";
    int end = GetWindowTextLengthW(pane);
    // Selecting from the end to the end puts the caret there, so the replacement that follows
    // appends and overwrites nothing.
    SendMessageW(pane, EM_SETSEL, WPARAM(end), LPARAM(end));
    SendMessageW(pane, EM_REPLACESEL, FALSE, LPARAM(text.c_str()));
}

// Takes the line out of the input pane, echoes it to the output pane and runs it. The echo comes
// before the run, so the command stands above whatever it prints.
void RunInputLine()
{
    int length = GetWindowTextLengthW(s_inputPane);
    // GetWindowTextW also writes a terminator, hence the extra character, which is trimmed off
    // again afterwards.
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(s_inputPane, &text[0], length + 1);
    text.resize(size_t(length));
    SetWindowTextW(s_inputPane, L"");
    std::string line = Narrow(text);
    AppendToPane(s_outputPane, line);
    std::string error;
    Engine::Get().RunText(line, "listener", error);
}

LRESULT CALLBACK InputPaneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR && wParam == VK_RETURN) {
        RunInputLine();
        // Return is swallowed here, because a single-line edit control would answer it with a
        // beep.
        return 0;
    }
    return CallWindowProcW(s_inputDefaultProc, hwnd, msg, wParam, lParam);
}

// Gives the input pane a fixed strip at the bottom and splits the rest in two. At a client height
// of 425 the halves are 200 and 201, since the output pane takes the odd pixel.
void LayoutPanes(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    int half = (rc.bottom - kInputHeight) / 2;
    MoveWindow(s_macroPane, 0, 0, rc.right, half, TRUE);
    MoveWindow(s_outputPane, 0, half, rc.right, rc.bottom - kInputHeight - half, TRUE);
    MoveWindow(s_inputPane, 0, rc.bottom - kInputHeight, rc.right, kInputHeight, TRUE);
}

// Panes start with no size; LayoutPanes places them when the parent receives WM_SIZE.
HWND MakePane(HWND parent, int id, DWORD extraStyle)
{
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | extraStyle, 0, 0, 0,
                           0, parent, reinterpret_cast<HMENU>(INT_PTR(id)), ThisModule(), nullptr);
}

void OnCreate(HWND hwnd)
{
    DWORD readOnlyMulti = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
    s_macroPane = MakePane(hwnd, kMacroPaneId, readOnlyMulti);
    s_outputPane = MakePane(hwnd, kOutputPaneId, readOnlyMulti);
    s_inputPane = MakePane(hwnd, kInputPaneId, 0);
    // The panes must exist by now, because RefontListenerPanes skips null handles.
    RefontListenerPanes(ScriptFont());
    s_inputDefaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(s_inputPane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<InputPaneProc>)));
}

// Forgets the handles, so that later appends are ignored and the next ShowListenerWindow builds a
// new window. s_inputDefaultProc keeps its value, because child windows are destroyed after this
// message and the input pane still needs it for its last messages.
void OnDestroy()
{
    s_window = nullptr;
    s_macroPane = nullptr;
    s_outputPane = nullptr;
    s_inputPane = nullptr;
}

LRESULT CALLBACK ListenerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        OnCreate(hwnd);
        return 0;
    case WM_SIZE:
        LayoutPanes(hwnd);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Registering the same class name twice fails, so an existing registration counts as success. This
// is what lets the window be opened again after it was closed.
bool RegisterListenerClass()
{
    WNDCLASSW wc = {};
    if (GetClassInfoW(ThisModule(), kListenerClass, &wc)) {
        return true;
    }
    wc.lpfnWndProc = GuardedWindowProc<ListenerProc>;
    wc.hInstance = ThisModule();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // Windows takes a system colour as a class brush when its index is raised by one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kListenerClass;
    return RegisterClassW(&wc) != 0;
}

} // namespace

void RefontListenerPanes(HFONT font)
{
    for (HWND pane : {s_macroPane, s_outputPane, s_inputPane}) {
        if (pane != nullptr) {
            SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
}

// Brings an existing window to the front or creates it. If registration or creation fails,
// s_window stays null and a later call tries again.
void ShowListenerWindow()
{
    if (s_window != nullptr) {
        ShowWindow(s_window, SW_SHOW);
        SetForegroundWindow(s_window);
        return;
    }
    if (!RegisterListenerClass()) {
        return;
    }
    s_window = CreateWindowExW(0, kListenerClass, L"Listener", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               kWindowWidth, kWindowHeight, nullptr, nullptr, ThisModule(), nullptr);
    if (s_window != nullptr) {
        ShowWindow(s_window, SW_SHOW);
    }
}

// DestroyWindow sends WM_DESTROY before it returns, and that clears s_window, so a second call
// does nothing.
void CloseListenerWindow()
{
    if (s_window != nullptr) {
        DestroyWindow(s_window);
    }
}

void ListenerAppendOutput(const std::string& text)
{
    AppendToPane(s_outputPane, text);
}

void ListenerAppendMacro(const std::string& line)
{
    AppendToPane(s_macroPane, line);
}

// Adds one line, then trims from the front. With 65,530 bytes stored, a 10-byte text and its
// newline make 65,541, so the oldest 5 bytes go; the cut may fall inside a line.
void AppendErrorLog(const std::string& text)
{
    s_errorLog += text;
    s_errorLog += '\n';
    if (s_errorLog.size() > kMaxErrorLogBytes) {
        s_errorLog.erase(0, s_errorLog.size() - kMaxErrorLogBytes);
    }
}

// Hands over the log and leaves it empty.
std::string TakeErrorLog()
{
    std::string out;
    out.swap(s_errorLog);
    return out;
}

} // namespace quenta
