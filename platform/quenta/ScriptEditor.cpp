/*
 * Shows script text in plain top-level windows, each filled by one multi-line edit control.
 * OpenScriptEditor registers the window class when needed, creates the window and then fills its
 * pane. The window procedure adds a window to s_editors on WM_CREATE and removes it on WM_DESTROY,
 * and that list is what RefontEditorPanes and CloseScriptEditors work through.
 */
#include "intern/Listener.h"
#include "intern/ScriptFont.h"

#include <modal/CallbackBoundary.h>

#include <windows.h>

#include <vector>

namespace quenta {

namespace {

constexpr wchar_t kEditorClass[] = L"QuentaEditor";
constexpr int kEditorPaneId = 1;
constexpr int kEditorWidth = 640;
constexpr int kEditorHeight = 480;

std::vector<HWND> s_editors;

HINSTANCE EditorModule()
{
    HMODULE module = nullptr;
    // Looks the module up by an address inside it, which yields the module holding this code even
    // when that is a DLL. The reference count stays unchanged, so no FreeLibrary is owed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&EditorModule), &module);
    return module;
}

std::wstring WidenText(const std::string& text)
{
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // counted, and empty text gives n = 0 and an empty result.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], n);
    }
    return out;
}

void OnSize(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. The pane is
    // created with no size and gets its real one here.
    MoveWindow(GetDlgItem(hwnd, kEditorPaneId), 0, 0, rc.right, rc.bottom, TRUE);
}

void OnEditorCreate(HWND hwnd)
{
    HWND pane = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
        hwnd, reinterpret_cast<HMENU>(INT_PTR(kEditorPaneId)), EditorModule(), nullptr);
    if (pane != nullptr) {
        SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(ScriptFont()), FALSE);
    }
    s_editors.push_back(hwnd);
}

void ScriptEditorOnDestroy(HWND hwnd)
{
    for (auto it = s_editors.begin(); it != s_editors.end(); ++it) {
        if (*it == hwnd) {
            s_editors.erase(it);
            break;
        }
    }
}

LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        OnEditorCreate(hwnd);
        return 0;
    case WM_SIZE:
        OnSize(hwnd);
        return 0;
    case WM_DESTROY:
        ScriptEditorOnDestroy(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

bool RegisterEditorClass()
{
    WNDCLASSW wc = {};
    // The class stays registered after the first editor, and registering it again would fail.
    if (GetClassInfoW(EditorModule(), kEditorClass, &wc)) {
        return true;
    }
    wc.lpfnWndProc = GuardedWindowProc<EditorProc>;
    wc.hInstance = EditorModule();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kEditorClass;
    return RegisterClassW(&wc) != 0;
}

// Edit controls want CR LF line ends.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A line end that already has its CR is kept: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

} // namespace

void OpenScriptEditor(const std::string& path, const std::string& text)
{
    if (!RegisterEditorClass()) {
        return;
    }
    std::wstring title = path.empty() ? L"Untitled" : WidenText(path);
    HWND hwnd = CreateWindowExW(0, kEditorClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                kEditorWidth, kEditorHeight, nullptr, nullptr, EditorModule(), nullptr);
    if (hwnd == nullptr) {
        return;
    }
    // The pane exists by now, because WM_CREATE is handled before CreateWindowExW returns.
    SetWindowTextW(GetDlgItem(hwnd, kEditorPaneId), WidenText(WithCrLf(text)).c_str());
    ShowWindow(hwnd, SW_SHOW);
}

// The controls do not take ownership of the font, so the caller must keep it alive until they are
// given another or are destroyed.
void RefontEditorPanes(HFONT font)
{
    for (HWND hwnd : s_editors) {
        SendDlgItemMessageW(hwnd, kEditorPaneId, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

void CloseScriptEditors()
{
    // DestroyWindow sends WM_DESTROY before it returns, which erases from s_editors; looping over
    // the list itself would break its iterators.
    std::vector<HWND> open = s_editors;
    for (HWND hwnd : open) {
        DestroyWindow(hwnd);
    }
}

} // namespace quenta
