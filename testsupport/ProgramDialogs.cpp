#include <testsupport/ProgramDialogs.h>

#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <cwchar>

namespace runtest {
namespace {

struct DialogSearch {
    DWORD process;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindDialogOfProcess(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<DialogSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = {};
    wchar_t title[256] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 256);
    if (process == search->process && IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 &&
        wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND WaitForDialog(const ProgramCopy& program, const wchar_t* title, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs && program.Running(); waited += kPollMs) {
        DialogSearch search{program.ProcessId(), title, nullptr};
        EnumWindows(FindDialogOfProcess, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(kPollMs);
    }
    return nullptr;
}

void PressButton(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

bool Settle(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kDialogWaitMs, &result) != 0;
}

} // namespace runtest
